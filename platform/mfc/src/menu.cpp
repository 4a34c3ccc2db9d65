// CMenu over the Windows stand-in's popup menus.
#include "mfc/menu.h"

// Owns at most one popup menu handle: CreatePopupMenu or Attach takes one only while none is held,
// Detach gives it up without destroying it, and the destructor destroys what is left.
CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::CreatePopupMenu() {
  if (m_hMenu) return FALSE;
  m_hMenu = ::CreatePopupMenu();
  return m_hMenu != nullptr;
}

BOOL CMenu::Attach(HMENU menu) {
  // A handle that win::menuItems does not find is refused too.
  if (m_hMenu || !win::menuItems(menu)) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() { return std::exchange(m_hMenu, nullptr); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // The member is cleared first, so a later call, the destructor's included, finds nothing to
  // destroy.
  return ::DestroyMenu(std::exchange(m_hMenu, nullptr));
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrSubmenu, LPCTSTR text) { return ::AppendMenu(m_hMenu, flags, idOrSubmenu, text); }

UINT CMenu::EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }

int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }

UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, const CRect*) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, wnd ? wnd->m_hWnd : nullptr, nullptr);
}
