// Simple controls of the headless model: CButton (push buttons, check boxes with two or three
// states, radio buttons in groups, push-like, bitmap and owner-drawn buttons), CEdit (text with a
// selection) and CStatic. What the user does (ClickByUser, TypeByUser) sends the notification to
// the parent dialog: BN_CLICKED, EN_CHANGE. A disabled or hidden control ignores the user.
#pragma once

#include <ostream>

#include "mfc/wnd.h"

class CBitmap;

class TQMFC CButton : public CWnd {
public:
  BOOL Create(LPCTSTR caption, DWORD style, const CRect& rect, CWnd* parent, UINT id);
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
  // The picture of a BS_BITMAP button; answers the previous one.
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
  // A click: the button takes the focus; an automatic check box toggles (a three-state one goes
  // unchecked, checked, indeterminate), an automatic radio button is checked and clears the other
  // radio buttons of its group (from the WS_GROUP button before it to the next WS_GROUP); then
  // BN_CLICKED goes to the parent.
  BOOL ClickByUser();
  bool IsCheckKind() const;   // a check box or radio button, push-like or not
  bool IsRadio() const;
  // Owner drawing (BS_OWNERDRAW): the parent gets WM_DRAWITEM and reflects it here.
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // What the button shows: its text, or for an owner-drawn one the texts it draws.
  std::string Shown();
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
