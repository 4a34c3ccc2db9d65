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
  // A click: the button takes the focus, a check box toggles; then BN_CLICKED goes to the parent.
  BOOL ClickByUser();
};

// An edit box tells its parent when it gets and loses the focus (EN_SETFOCUS, EN_KILLFOCUS); a
// key pressed in it (WM_KEYDOWN of a letter, digit or space, without Ctrl or Alt) replaces the
// selection with that character, as the character message that follows it would.
class TQMFC CEdit : public CWnd {
public:
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  void SetSel(int start, int end, BOOL noScroll = FALSE);   // end -1: to the end of the text
  void GetSel(int& start, int& end) const;
  // The character limit (0: none); a longer text is cut when typed.
  void SetLimitText(UINT limit);
  UINT GetLimitText() const;
  // Length of the text (one line here); the line index is ignored.
  int LineLength(int line = -1) const;
  // The user clicks into the box (it takes the focus) and replaces the text as typed; EN_CHANGE.
  BOOL TypeByUser(LPCTSTR text);

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

class TQMFC CStatic : public CWnd {
public:
  BOOL Create(LPCTSTR text, DWORD style, const CRect& rect, CWnd* parent, UINT id = 0xFFFF);
};
