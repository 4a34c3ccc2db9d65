// CToolBar with its CToolBarCtrl, and the image lists (CImageList of CBitmap strips) a toolbar shows.
// Buttons come from a toolbar resource (0 = separator); a button can be hidden, disabled or
// turned into a separator. A user's click sends WM_COMMAND with the button's command to the
// owner; asking for a tooltip sends TTN_NEEDTEXT with the command as idFrom to the owner.
#pragma once

#include "mfc/gdi.h"
#include "mfc/resources.h"
#include "mfc/wnd.h"

#define TBSTYLE_BUTTON 0x0000u
#define TBSTYLE_SEP 0x0001u
#define TBSTYLE_TOOLTIPS 0x0100u
#define TBSTYLE_FLAT 0x0800u
#define TBBS_BUTTON TBSTYLE_BUTTON
#define TBBS_SEPARATOR TBSTYLE_SEP
#define CBRS_ALIGN_TOP 0x1000u
#define CBRS_TOOLTIPS 0x0010u
#define CBRS_FLYBY 0x0800u
#define AFX_IDW_TOOLBAR 0xE800

#define ILC_MASK 0x0001u
#define ILC_COLOR24 0x0018u

#define TTN_NEEDTEXT (0u - 520u)
#define TTN_GETDISPINFO TTN_NEEDTEXT

struct TOOLTIPTEXT {
  NMHDR hdr;
  LPSTR lpszText;     // the owner points this at its text, or fills szText
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
};
typedef TOOLTIPTEXT NMTTDISPINFO;
typedef TOOLTIPTEXT* LPTOOLTIPTEXT;

class TQMFC CImageList {
public:
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // Adds the images of a bitmap strip (its width / cx) with a transparent colour; answers the
  // index of the first image added, -1 on failure.
  int Add(CBitmap* bitmap, COLORREF mask);
  int GetImageCount() const { return m_count; }
  CSize GetImageSize() const { return m_size; }
  UINT GetFlags() const { return m_flags; }
  COLORREF GetMaskColor() const { return m_mask; }

private:
  CSize m_size;
  UINT m_flags = 0;
  int m_count = 0;
  COLORREF m_mask = 0;
  bool m_created = false;
};

class TQMFC CToolBarCtrl : public CWnd {
public:
  BOOL HideButton(UINT command, BOOL hide = TRUE);
  BOOL EnableButton(UINT command, BOOL enable = TRUE);
  BOOL IsButtonHidden(UINT command) const;
  BOOL IsButtonEnabled(UINT command) const;
  int GetButtonCount() const;
  CImageList* SetImageList(CImageList* list);
  CImageList* SetHotImageList(CImageList* list);
  CImageList* SetDisabledImageList(CImageList* list);
  CImageList* GetImageList() const { return m_normal; }
  CImageList* GetHotImageList() const { return m_hot; }
  CImageList* GetDisabledImageList() const { return m_disabled; }

private:
  CImageList* m_normal = nullptr;
  CImageList* m_hot = nullptr;
  CImageList* m_disabled = nullptr;
};

class TQMFC CToolBar : public CWnd {
public:
  // A toolbar child of the parent, laid along the top of its client area.
  BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT id = AFX_IDW_TOOLBAR);
  // Loads the buttons of a toolbar resource; the toolbar is the button height + 10 pixels high.
  BOOL LoadToolBar(UINT resourceId);
  CToolBarCtrl& GetToolBarCtrl() const;
  int GetCount() const;
  UINT GetItemID(int index) const;
  int CommandToIndex(UINT command) const;
  void SetButtonInfo(int index, UINT command, UINT style, int image);

  // What the user does: a click on a visible, enabled button of an enabled toolbar sends
  // WM_COMMAND to the owner (answers whether it did); the tooltip asks the owner.
  BOOL ClickButtonByUser(UINT command);
  CString ToolTipByUser(UINT command);

private:
  mutable CToolBarCtrl m_ctrl;
};
