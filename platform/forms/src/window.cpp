// Window functions over the runtime's handles.
#include "forms/window.h"

#include <cmath>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/runtime.h"

namespace forms {

// Forms and controls are looked up by the same kind of handle, so either one makes it a window.
bool IsWindowHandle(long hwnd) {
  Runtime& rt = Runtime::Current();
  return rt.ControlOfHandle(hwnd) || rt.FormOfHandle(hwnd);
}

// An unknown handle and a control kind without text here both give an empty text, so the result
// does not tell them from an empty box.
std::string GetWindowText(long hwnd) {
  Runtime& rt = Runtime::Current();
  if (Form* f = rt.FormOfHandle(hwnd)) return f->Caption();
  Control* c = rt.ControlOfHandle(hwnd);
  if (!c) return "";
  switch (c->Kind()) {
    case ControlKind::TextBox: return static_cast<TextBox*>(c)->Text();
    case ControlKind::ComboBox: return static_cast<ComboBox*>(c)->Text();
    case ControlKind::CommandButton: return static_cast<CommandButton*>(c)->Caption();
    case ControlKind::CheckBox: return static_cast<CheckBox*>(c)->Caption();
    case ControlKind::OptionButton: return static_cast<OptionButton*>(c)->Caption();
    case ControlKind::Frame: return static_cast<Frame*>(c)->Caption();
    default: return "";
  }
}

// Returns true only when a text was handed on; an unknown handle or another control kind changes
// nothing and gives false.
bool SetWindowText(long hwnd, std::string_view text) {
  Runtime& rt = Runtime::Current();
  if (Form* f = rt.FormOfHandle(hwnd)) {
    f->SetCaption(std::string(text));
    return true;
  }
  Control* c = rt.ControlOfHandle(hwnd);
  if (!c) return false;
  switch (c->Kind()) {
    case ControlKind::TextBox: static_cast<TextBox*>(c)->SetText(text); return true;
    case ControlKind::ComboBox: {
      auto* cb = static_cast<ComboBox*>(c);
      // The text of a dropdown list comes from its items, so it cannot be set freely.
      if (cb->Style() == vbComboDropdownList) return false;
      cb->SetText(text);
      return true;
    }
    case ControlKind::CommandButton: static_cast<CommandButton*>(c)->SetCaption(std::string(text)); return true;
    case ControlKind::CheckBox: static_cast<CheckBox*>(c)->SetCaption(std::string(text)); return true;
    case ControlKind::OptionButton: static_cast<OptionButton*>(c)->SetCaption(std::string(text)); return true;
    case ControlKind::Frame: static_cast<Frame*>(c)->SetCaption(std::string(text)); return true;
    default: return false;
  }
}

// Leaves rect untouched when it returns false.
bool GetWindowRect(long hwnd, ScreenRectangle& rect) {
  Runtime& rt = Runtime::Current();
  if (Form* f = rt.FormOfHandle(hwnd)) {
    rect.left = std::lround(f->Left() / 15.0);
    rect.top = std::lround(f->Top() / 15.0);
    // A form is measured in twips, 15 to a pixel. The far edges are rounded from the sum, not from
    // a rounded width: Left 22 and Width 22 give 44 / 15, so 3, where rounding each first would
    // give 1 + 1 = 2.
    rect.right = std::lround((f->Left() + f->Width()) / 15.0);
    rect.bottom = std::lround((f->Top() + f->Height()) / 15.0);
    return true;
  }
  Control* c = rt.ControlOfHandle(hwnd);
  if (!c) return false;
  // A control's rectangle is copied as it comes, without the twip conversion used for forms.
  const Control::Rect r = c->ScreenRect();
  rect = {r.left, r.top, r.right, r.bottom};
  return true;
}

void GetCursorPos(long& x, long& y) {
  Runtime& rt = Runtime::Current();
  x = rt.CursorX();
  y = rt.CursorY();
}

bool ShowComboDropDown(long hwnd) {
  Control* c = Runtime::Current().ControlOfHandle(hwnd);
  if (!c || c->Kind() != ControlKind::ComboBox) return false;
  // Only the control's drop-down event is raised here; the selection is not touched.
  static_cast<ComboBox*>(c)->OnDropDown();
  return true;
}

}  // namespace forms
