// CMenu: a popup menu of the Windows stand-in's menus (win/menus.h) held by an object. The object
// destroys the menu it holds when it goes away, unless the menu was detached. TrackPopupMenu
// takes the choice from the answer queue as win/menus.h describes; without TPM_RETURNCMD the
// chosen command goes to the window as WM_COMMAND.
#pragma once

#include "mfc/wnd.h"
#include "win/menus.h"

class TQMFC CMenu {
public:
  CMenu() = default;
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }

  BOOL CreatePopupMenu();
  BOOL Attach(HMENU menu);
  HMENU Detach();
  BOOL DestroyMenu();
  // MF_STRING, MF_SEPARATOR, MF_GRAYED; MF_POPUP with the submenu's handle as the id (the submenu
  // then belongs to this menu).
  BOOL AppendMenu(UINT flags, UINT_PTR idOrSubmenu = 0, LPCTSTR text = nullptr);
  UINT EnableMenuItem(UINT item, UINT enable);
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
  // The command chosen with TPM_RETURNCMD (0: none), else nonzero when one went to the window.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, const CRect* rect = nullptr);
};
