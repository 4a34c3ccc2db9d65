// Intrinsic controls without text editing: Frame, Label, Line, CheckBox, OptionButton,
// CommandButton, Image, HScrollBar, Slider.
#include "forms/controls.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/keys.h"

namespace forms {

// --- Frame ----------------------------------------------------------------------------------------------

Frame::Frame(Form& form, std::string name, Control* container) : Control(form, std::move(name), container) {
  Move(0, 0, 1815, 1215);
  SetTabStop(false);
}

void Frame::SetBorderStyle(int s) {
  if (s != 0 && s != 1) RaiseInvalidProperty();
  borderStyle_ = s;
}

bool Frame::GetProp(std::string_view n, std::string& out) const {
  if (n == "caption") out = caption_;
  else if (n == "borderstyle") out = std::to_string(borderStyle_);
  else return Control::GetProp(n, out);
  return true;
}

bool Frame::SetProp(std::string_view n, std::string_view v) {
  if (n == "caption") SetCaption(std::string(v));
  else if (n == "borderstyle") SetBorderStyle(static_cast<int>(ParseNumber(v)));
  else return Control::SetProp(n, v);
  return true;
}

// --- Label ----------------------------------------------------------------------------------------------

Label::Label(Form& form, std::string name, Control* container) : Control(form, std::move(name), container) {
  Move(0, 0, 1215, 255);
  SetTabStop(false);
}

void Label::fit() {
  if (!autoSize_) return;
  const TextExtent e = MeasureText(GetFont(), caption_);
  Move(Left(), Top(), e.width * 15.0, e.height * 15.0);
}

void Label::SetCaption(std::string c) {
  caption_ = std::move(c);
  fit();
}

void Label::SetAutoSize(bool a) {
  autoSize_ = a;
  fit();
}

void Label::SetAlignment(int a) {
  if (a < 0 || a > 2) RaiseInvalidProperty();
  alignment_ = a;
}

void Label::SetFont(const Font& f) {
  Control::SetFont(f);
  fit();
}

bool Label::GetProp(std::string_view n, std::string& out) const {
  if (n == "caption") out = caption_;
  else if (n == "autosize") out = BoolText(autoSize_);
  else if (n == "alignment") out = std::to_string(alignment_);
  else if (n == "wordwrap") out = BoolText(wordWrap_);
  else return Control::GetProp(n, out);
  return true;
}

bool Label::SetProp(std::string_view n, std::string_view v) {
  if (n == "caption") SetCaption(std::string(v));
  else if (n == "autosize") SetAutoSize(ParseBool(v));
  else if (n == "alignment") SetAlignment(static_cast<int>(ParseNumber(v)));
  else if (n == "wordwrap") SetWordWrap(ParseBool(v));
  else return Control::SetProp(n, v);
  return true;
}

// --- Line -----------------------------------------------------------------------------------------------

Line::Line(Form& form, std::string name, Control* container) : Control(form, std::move(name), container) {
  SetTabStop(false);
}

void Line::SetBorderWidth(int w) {
  if (w < 1 || w > 8192) RaiseInvalidProperty();
  borderWidth_ = w;
}

bool Line::GetProp(std::string_view n, std::string& out) const {
  if (n == "x1") out = NumberText(x1_);
  else if (n == "y1") out = NumberText(y1_);
  else if (n == "x2") out = NumberText(x2_);
  else if (n == "y2") out = NumberText(y2_);
  else if (n == "bordercolor") out = std::to_string(borderColor_);
  else if (n == "borderwidth") out = std::to_string(borderWidth_);
  else return Control::GetProp(n, out);
  return true;
}

bool Line::SetProp(std::string_view n, std::string_view v) {
  if (n == "x1") SetX1(ParseNumber(v));
  else if (n == "y1") SetY1(ParseNumber(v));
  else if (n == "x2") SetX2(ParseNumber(v));
  else if (n == "y2") SetY2(ParseNumber(v));
  else if (n == "bordercolor") SetBorderColor(static_cast<Color>(ParseNumber(v)));
  else if (n == "borderwidth") SetBorderWidth(static_cast<int>(ParseNumber(v)));
  else return Control::SetProp(n, v);
  return true;
}

// --- CheckBox -------------------------------------------------------------------------------------------

CheckBox::CheckBox(Form& form, std::string name, Control* container) : Control(form, std::move(name), container) {
  Move(0, 0, 1215, 255);
}

void CheckBox::SetValue(int v) {
  if (v < 0 || v > 2) RaiseInvalidProperty();
  if (v == value_) return;
  value_ = v;
  OnClick();
}

void CheckBox::UserClickAction() { SetValue(value_ == vbChecked ? vbUnchecked : vbChecked); }

void CheckBox::DefaultKeyPress(int keyAscii) {
  if (keyAscii == ' ') UserClickAction();
}

bool CheckBox::GetProp(std::string_view n, std::string& out) const {
  if (n == "caption") out = caption_;
  else if (n == "value") out = std::to_string(value_);
  else return Control::GetProp(n, out);
  return true;
}

bool CheckBox::SetProp(std::string_view n, std::string_view v) {
  if (n == "caption") SetCaption(std::string(v));
  else if (n == "value") SetValue(static_cast<int>(ParseNumber(v)));
  else return Control::SetProp(n, v);
  return true;
}

// --- OptionButton ---------------------------------------------------------------------------------------

OptionButton::OptionButton(Form& form, std::string name, Control* container)
    : Control(form, std::move(name), container) {
  Move(0, 0, 1215, 255);
}

void OptionButton::SetValue(bool v) {
  if (!v) {
    value_ = false;
    return;
  }
  if (value_) return;
  for (Control* c : Parent().Controls())
    if (c != this && c->Kind() == ControlKind::OptionButton && c->Container() == Container())
      static_cast<OptionButton*>(c)->value_ = false;
  value_ = true;
  OnClick();
}

void OptionButton::UserClickAction() { SetValue(true); }

void OptionButton::DefaultKeyDown(int keyCode, int shift) {
  (void)shift;
  if (keyCode != vbKeyDown && keyCode != vbKeyRight && keyCode != vbKeyUp && keyCode != vbKeyLeft) return;
  // Arrow keys move to the next option of the group and mark it.
  std::vector<OptionButton*> group;
  for (Control* c : Parent().TabOrder())
    if (c->Kind() == ControlKind::OptionButton && c->Container() == Container() && c->CanFocusNow())
      group.push_back(static_cast<OptionButton*>(c));
  auto it = std::find(group.begin(), group.end(), this);
  if (it == group.end() || group.size() < 2) return;
  const bool forward = keyCode == vbKeyDown || keyCode == vbKeyRight;
  size_t at = static_cast<size_t>(it - group.begin());
  OptionButton* next = group[(at + (forward ? 1 : group.size() - 1)) % group.size()];
  next->SetFocus();
  next->SetValue(true);
}

bool OptionButton::GetProp(std::string_view n, std::string& out) const {
  if (n == "caption") out = caption_;
  else if (n == "value") out = BoolText(value_);
  else return Control::GetProp(n, out);
  return true;
}

bool OptionButton::SetProp(std::string_view n, std::string_view v) {
  if (n == "caption") SetCaption(std::string(v));
  else if (n == "value") SetValue(ParseBool(v));
  else return Control::SetProp(n, v);
  return true;
}

// --- CommandButton --------------------------------------------------------------------------------------

CommandButton::CommandButton(Form& form, std::string name, Control* container)
    : Control(form, std::move(name), container) {
  Move(0, 0, 1215, 375);
}

void CommandButton::SetDefault(bool d) {
  if (d)
    for (Control* c : Parent().Controls())
      if (c != this && c->Kind() == ControlKind::CommandButton) static_cast<CommandButton*>(c)->default_ = false;
  default_ = d;
}

void CommandButton::SetCancel(bool c) {
  if (c)
    for (Control* o : Parent().Controls())
      if (o != this && o->Kind() == ControlKind::CommandButton) static_cast<CommandButton*>(o)->cancel_ = false;
  cancel_ = c;
}

void CommandButton::SetValue(bool v) {
  if (v) OnClick();
}

void CommandButton::DefaultKeyPress(int keyAscii) {
  if (keyAscii == ' ') OnClick();
}

bool CommandButton::GetProp(std::string_view n, std::string& out) const {
  if (n == "caption") out = caption_;
  else if (n == "default") out = BoolText(default_);
  else if (n == "cancel") out = BoolText(cancel_);
  else if (n == "value") out = BoolText(false);
  else return Control::GetProp(n, out);
  return true;
}

bool CommandButton::SetProp(std::string_view n, std::string_view v) {
  if (n == "caption") SetCaption(std::string(v));
  else if (n == "default") SetDefault(ParseBool(v));
  else if (n == "cancel") SetCancel(ParseBool(v));
  else if (n == "value") SetValue(ParseBool(v));
  else return Control::SetProp(n, v);
  return true;
}

// --- Image ----------------------------------------------------------------------------------------------

Image::Image(Form& form, std::string name, Control* container) : Control(form, std::move(name), container) {
  SetTabStop(false);
}

void Image::SetPicture(Picture p) {
  picture_ = std::move(p);
  if (!stretch_ && !picture_.Empty()) Move(Left(), Top(), picture_.Width() * 15.0, picture_.Height() * 15.0);
}

bool Image::GetProp(std::string_view n, std::string& out) const {
  if (n == "stretch") out = BoolText(stretch_);
  else if (n == "picture") out = std::to_string(picture_.Handle());
  else return Control::GetProp(n, out);
  return true;
}

bool Image::SetProp(std::string_view n, std::string_view v) {
  if (n == "stretch") SetStretch(ParseBool(v));
  else return Control::SetProp(n, v);
  return true;
}

// --- HScrollBar -----------------------------------------------------------------------------------------

HScrollBar::HScrollBar(Form& form, std::string name, Control* container)
    : Control(form, std::move(name), container) {
  Move(0, 0, 1215, 255);
}

int HScrollBar::clamp(int v) const {
  return std::clamp(v, std::min(min_, max_), std::max(min_, max_));
}

void HScrollBar::SetMin(int v) {
  if (v < -32768 || v > 32767) RaiseInvalidProperty();
  min_ = v;
  SetValue(clamp(value_));
}

void HScrollBar::SetMax(int v) {
  if (v < -32768 || v > 32767) RaiseInvalidProperty();
  max_ = v;
  SetValue(clamp(value_));
}

void HScrollBar::SetValue(int v) {
  if (v != clamp(v)) RaiseInvalidProperty();
  if (v == value_) return;
  value_ = v;
  OnChange();
}

void HScrollBar::SetSmallChange(int v) {
  if (v < 0 || v > 32767) RaiseInvalidProperty();
  smallChange_ = v;
}

void HScrollBar::SetLargeChange(int v) {
  if (v < 0 || v > 32767) RaiseInvalidProperty();
  largeChange_ = v;
}

void HScrollBar::UserScroll(int value) {
  RequireUsable();
  if (CanFocusNow() && !HasFocus()) SetFocus();
  value = clamp(value);
  if (value == value_) return;
  value_ = value;
  OnScroll();
  OnChange();
}

void HScrollBar::DefaultKeyDown(int keyCode, int shift) {
  (void)shift;
  const int dir = min_ <= max_ ? 1 : -1;
  int v = value_;
  switch (keyCode) {
    case vbKeyRight: case vbKeyDown: v += dir * smallChange_; break;
    case vbKeyLeft: case vbKeyUp: v -= dir * smallChange_; break;
    case vbKeyPageDown: v += dir * largeChange_; break;
    case vbKeyPageUp: v -= dir * largeChange_; break;
    case vbKeyHome: v = min_; break;
    case vbKeyEnd: v = max_; break;
    default: return;
  }
  SetValue(clamp(v));
}

bool HScrollBar::GetProp(std::string_view n, std::string& out) const {
  if (n == "min") out = std::to_string(min_);
  else if (n == "max") out = std::to_string(max_);
  else if (n == "value") out = std::to_string(value_);
  else if (n == "smallchange") out = std::to_string(smallChange_);
  else if (n == "largechange") out = std::to_string(largeChange_);
  else return Control::GetProp(n, out);
  return true;
}

bool HScrollBar::SetProp(std::string_view n, std::string_view v) {
  if (n == "min") SetMin(static_cast<int>(ParseNumber(v)));
  else if (n == "max") SetMax(static_cast<int>(ParseNumber(v)));
  else if (n == "value") SetValue(static_cast<int>(ParseNumber(v)));
  else if (n == "smallchange") SetSmallChange(static_cast<int>(ParseNumber(v)));
  else if (n == "largechange") SetLargeChange(static_cast<int>(ParseNumber(v)));
  else return Control::SetProp(n, v);
  return true;
}

// --- Slider ---------------------------------------------------------------------------------------------

Slider::Slider(Form& form, std::string name, Control* container) : Control(form, std::move(name), container) {
  Move(0, 0, 2400, 630);
}

void Slider::SetMin(long v) {
  min_ = v;
  if (value_ < std::min(min_, max_) || value_ > std::max(min_, max_))
    SetValue(std::clamp(value_, std::min(min_, max_), std::max(min_, max_)));
}

void Slider::SetMax(long v) {
  max_ = v;
  if (value_ < std::min(min_, max_) || value_ > std::max(min_, max_))
    SetValue(std::clamp(value_, std::min(min_, max_), std::max(min_, max_)));
}

void Slider::SetValue(long v) {
  if (v < std::min(min_, max_) || v > std::max(min_, max_)) RaiseInvalidProperty();
  if (v == value_) return;
  value_ = v;
  OnChange();
}

void Slider::UserScroll(long value) {
  RequireUsable();
  if (CanFocusNow() && !HasFocus()) SetFocus();
  value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  if (value == value_) return;
  value_ = value;
  OnScroll();
  OnChange();
}

void Slider::DefaultKeyDown(int keyCode, int shift) {
  (void)shift;
  long v = value_;
  switch (keyCode) {
    case vbKeyRight: case vbKeyDown: v += smallChange_; break;
    case vbKeyLeft: case vbKeyUp: v -= smallChange_; break;
    case vbKeyPageDown: v += largeChange_; break;
    case vbKeyPageUp: v -= largeChange_; break;
    case vbKeyHome: v = min_; break;
    case vbKeyEnd: v = max_; break;
    default: return;
  }
  SetValue(std::clamp(v, std::min(min_, max_), std::max(min_, max_)));
}

bool Slider::GetProp(std::string_view n, std::string& out) const {
  if (n == "min") out = std::to_string(min_);
  else if (n == "max") out = std::to_string(max_);
  else if (n == "value") out = std::to_string(value_);
  else return Control::GetProp(n, out);
  return true;
}

bool Slider::SetProp(std::string_view n, std::string_view v) {
  if (n == "min") SetMin(static_cast<long>(ParseNumber(v)));
  else if (n == "max") SetMax(static_cast<long>(ParseNumber(v)));
  else if (n == "value") SetValue(static_cast<long>(ParseNumber(v)));
  else return Control::SetProp(n, v);
  return true;
}

}  // namespace forms
