// Window functions over the runtime's window handles (hWnd of forms and windowed controls): the
// window text (a form's caption, the edit text of a text box or combo box, the caption of a
// button, check box, option or frame), the window rectangle in screen pixels (edges included,
// as GetWindowRect gives them), the mouse cursor position, and opening a combo box's list.
#pragma once

#include <string>
#include <string_view>

namespace forms {

struct ScreenRectangle {
  long left = 0, top = 0, right = 0, bottom = 0;
};

bool IsWindowHandle(long hwnd);
// "" for an unknown handle or a window without text.
std::string GetWindowText(long hwnd);
// Sets the text as WM_SETTEXT does (a text box's or editable combo box's Change follows); false
// for an unknown handle or a drop-down list.
bool SetWindowText(long hwnd, std::string_view text);
bool GetWindowRect(long hwnd, ScreenRectangle& rect);
void GetCursorPos(long& x, long& y);
// CB_SHOWDROPDOWN: the combo box's DropDown event; false for a handle that is no combo box.
bool ShowComboDropDown(long hwnd);

}  // namespace forms
