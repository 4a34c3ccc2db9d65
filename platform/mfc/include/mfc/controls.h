// Simple controls of the headless model: CButton (push buttons and check boxes), CEdit (text with
// a selection) and CStatic. What the user does (ClickByUser, TypeByUser) sends the notification
// to the parent dialog: BN_CLICKED, EN_CHANGE. A disabled or hidden control ignores the user.
#pragma once

#include "mfc/wnd.h"

class TQMFC CButton : public CWnd {
public:
  BOOL Create(LPCTSTR caption, DWORD style, const CRect& rect, CWnd* parent, UINT id);
  int GetCheck() const;
  void SetCheck(int check);
  // A click: a check box toggles first; then BN_CLICKED goes to the parent.
  BOOL ClickByUser();
};

class TQMFC CEdit : public CWnd {
public:
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  void SetSel(int start, int end, BOOL noScroll = FALSE);   // end -1: to the end of the text
  void GetSel(int& start, int& end) const;
  // Replaces the text as typed and sends EN_CHANGE.
  BOOL TypeByUser(LPCTSTR text);
};

class TQMFC CStatic : public CWnd {
public:
  BOOL Create(LPCTSTR text, DWORD style, const CRect& rect, CWnd* parent, UINT id = 0xFFFF);
};
