// Intrinsic controls without text editing: Frame, Label, Line, CheckBox, OptionButton,
// CommandButton, Image, and the range controls HScrollBar and Slider.
#include "forms/controls.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/keys.h"

namespace forms {

// --- Frame ----------------------------------------------------------------------------------------------

Frame::Frame(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::Frame) {}

FORMS_PROPERTY_TABLE(Frame, Control, FORMS_FRAME_PROPERTIES)

// --- Label ----------------------------------------------------------------------------------------------

Label::Label(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::Label) {}

FORMS_PROPERTY_TABLE(Label, Control, FORMS_LABEL_PROPERTIES)

void Label::fit() {
  // Without AutoSize the label keeps the size it was given, and nothing is measured.
  if (!props_.AutoSize) return;
  const TextExtent e = MeasureText(GetFont(), props_.Caption);
  // MeasureText answers in pixels and Move takes twips, at 15 to the pixel: a text of 40 by 13
  // pixels gives 600 by 195. The top left corner stays where it is.
  Move(Left(), Top(), e.width * 15.0, e.height * 15.0);
}

// The base stores the font before fit() runs, because fit() measures with GetFont() and would
// otherwise size the label for the old font.
void Label::SetFont(const Font& f) {
  Control::SetFont(f);
  fit();
}

// --- Line -----------------------------------------------------------------------------------------------

Line::Line(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::Line) {}

FORMS_PROPERTY_TABLE(Line, Control, FORMS_LINE_PROPERTIES)

// --- CheckBox -------------------------------------------------------------------------------------------

CheckBox::CheckBox(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::CheckBox) {}

FORMS_PROPERTY_TABLE(CheckBox, Control, FORMS_CHECKBOX_PROPERTIES)

void CheckBox::SetValue(int v) {
  // The three states are 0, 1 and 2. Anything else raises before value_ is touched.
  if (v < 0 || v > 2) RaiseInvalidProperty();
  if (v == value_) return;
  // Stored before OnClick, so that a handler reads the new state. A handler that sets the same
  // value again stops at the test above and does not loop.
  value_ = v;
  OnClick();
}

// A user click alternates between checked and unchecked, and the third state goes to checked. It
// passes through SetValue, so clicks and assignments by code raise the same event.
void CheckBox::UserClickAction() { SetValue(value_ == vbChecked ? vbUnchecked : vbChecked); }

void CheckBox::DefaultKeyPress(int keyAscii) {
  if (keyAscii == ' ') UserClickAction();
}

// --- OptionButton ---------------------------------------------------------------------------------------

OptionButton::OptionButton(Form& form, std::string name, Control* container)
    : Control(form, std::move(name), container, ControlKind::OptionButton) {}

FORMS_PROPERTY_TABLE(OptionButton, Control, FORMS_OPTIONBUTTON_PROPERTIES)

void OptionButton::SetValue(bool v) {
  // Clearing an option raises no click and leaves the others alone, so a group can end up with no
  // option set.
  if (!v) {
    value_ = false;
    return;
  }
  if (value_) return;
  // A group is the options that share a container. With A and B in one frame and C in another,
  // choosing B clears A and leaves C. The flags are written directly, before value_ is set, so
  // that OnClick finds this option as the single one set in its group.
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
  // Built from the tab order rather than the controls list, so the arrows follow the order the Tab
  // key uses. Options that cannot take the focus now are passed over.
  for (Control* c : Parent().TabOrder())
    if (c->Kind() == ControlKind::OptionButton && c->Container() == Container() && c->CanFocusNow())
      group.push_back(static_cast<OptionButton*>(c));
  auto it = std::find(group.begin(), group.end(), this);
  // This option is missing from the group when it cannot take the focus itself, and a group of one
  // has nowhere to move.
  if (it == group.end() || group.size() < 2) return;
  const bool forward = keyCode == vbKeyDown || keyCode == vbKeyRight;
  size_t at = static_cast<size_t>(it - group.begin());
  // A step back is written as size - 1 steps forward, which keeps the unsigned index from going
  // below zero. In a group of three, Up from index 0 gives (0 + 2) % 3 = 2, the last one.
  OptionButton* next = group[(at + (forward ? 1 : group.size() - 1)) % group.size()];
  next->SetFocus();
  next->SetValue(true);
}

// --- CommandButton --------------------------------------------------------------------------------------

CommandButton::CommandButton(Form& form, std::string name, Control* container)
    : Control(form, std::move(name), container, ControlKind::CommandButton) {}

FORMS_PROPERTY_TABLE(CommandButton, Control, FORMS_COMMANDBUTTON_PROPERTIES)

void CommandButton::SetDefault(bool d) {
  // One button per form can be the default, whatever its container, so setting it clears the flag
  // on the others. Passing false changes this button alone and may leave the form without a
  // default.
  if (d)
    for (Control* c : Parent().Controls())
      if (c != this && c->Kind() == ControlKind::CommandButton) static_cast<CommandButton*>(c)->default_ = false;
  default_ = d;
}

void CommandButton::SetCancel(bool c) {
  // The same rule as for the default button, kept in a separate flag: one button can be both.
  if (c)
    for (Control* o : Parent().Controls())
      if (o != this && o->Kind() == ControlKind::CommandButton) static_cast<CommandButton*>(o)->cancel_ = false;
  cancel_ = c;
}

// Nothing is stored: assigning true acts as a click each time, and assigning false does nothing.
void CommandButton::SetValue(bool v) {
  if (v) OnClick();
}

void CommandButton::DefaultKeyPress(int keyAscii) {
  if (keyAscii == ' ') OnClick();
}

// --- Image ----------------------------------------------------------------------------------------------

Image::Image(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::Image) {}

FORMS_PROPERTY_TABLE(Image, Control, FORMS_IMAGE_PROPERTIES,
                     {"Picture", [](const Control& c) {
                        // The picture is reported as its handle in decimal. The cast holds because
                        // this table belongs to Image.
                        return std::to_string(static_cast<const Image&>(c).GetPicture().Handle());
                      }})

void Image::SetPicture(Picture p) {
  // Stored first, since the size below is read from picture_ after p has been moved from. Without
  // Stretch the control takes the picture's size, so 32 pixels become 480 twips. An empty picture
  // leaves the size as it was.
  picture_ = std::move(p);
  if (!props_.Stretch && !picture_.Empty()) Move(Left(), Top(), picture_.Width() * 15.0, picture_.Height() * 15.0);
}

// --- HScrollBar and Slider -----------------------------------------------------------------------------

template <class K, class T>
T RangeControl<K, T>::clamp(T v) const {
  // min_ may be larger than max_, and std::clamp needs its bounds in order. With min_ 10 and max_
  // 0, a value of 12 becomes 10.
  return std::clamp(v, std::min(min_, max_), std::max(min_, max_));
}

template <class K, class T>
void RangeControl<K, T>::SetMin(T v) {
  if (v < K::kLowest || v > K::kHighest) RaiseInvalidProperty();
  min_ = v;
  // The value is pulled into the new range. With value 50 and max 100, a new min of 60 makes it 60
  // and raises one OnChange; a value still inside raises nothing.
  SetValue(clamp(value_));
}

template <class K, class T>
void RangeControl<K, T>::SetMax(T v) {
  if (v < K::kLowest || v > K::kHighest) RaiseInvalidProperty();
  max_ = v;
  SetValue(clamp(value_));
}

template <class K, class T>
void RangeControl<K, T>::SetValue(T v) {
  // A value out of range is an error here, not clamped. The callers in this class clamp before
  // they call.
  if (v != clamp(v)) RaiseInvalidProperty();
  if (v == value_) return;
  value_ = v;
  OnChange();
}

template <class K, class T>
void RangeControl<K, T>::UserScroll(T value) {
  // Scrolling by the user takes the focus where possible, clamps instead of raising, and reports
  // OnScroll and then OnChange. Both handlers see the new value, and a scroll that ends where it
  // began reports nothing.
  RequireUsable();
  if (CanFocusNow() && !HasFocus()) SetFocus();
  value = clamp(value);
  if (value == value_) return;
  value_ = value;
  OnScroll();
  OnChange();
}

template <class K, class T>
void RangeControl<K, T>::DefaultKeyDown(int keyCode, int shift) {
  (void)shift;
  const K& self = static_cast<const K&>(*this);
  // Where the kind asks for it, the keys follow a reversed range: with min_ 10, max_ 0 and a small
  // change of 1, Right takes 5 to 4. Otherwise Right adds, whichever end is larger.
  const T dir = K::kKeysFollowDirection && min_ > max_ ? -1 : 1;
  T v = value_;
  switch (keyCode) {
    case vbKeyRight: case vbKeyDown: v += dir * self.SmallChange(); break;
    case vbKeyLeft: case vbKeyUp: v -= dir * self.SmallChange(); break;
    case vbKeyPageDown: v += dir * self.LargeChange(); break;
    case vbKeyPageUp: v -= dir * self.LargeChange(); break;
    case vbKeyHome: v = min_; break;
    case vbKeyEnd: v = max_; break;
    default: return;
  }
  // A step past an end stops at that end. Keys go through SetValue, so they raise OnChange without
  // OnScroll.
  SetValue(clamp(v));
}

// The template bodies live in this source file, so other files link against these two
// instantiations. A further range control needs its own line here.
template class RangeControl<HScrollBar, int>;
template class RangeControl<Slider, long>;

HScrollBar::HScrollBar(Form& form, std::string name, Control* container)
    : RangeControl(form, std::move(name), container, ControlKind::HScrollBar, 32767) {}

FORMS_PROPERTY_TABLE(HScrollBar, Control, FORMS_HSCROLLBAR_PROPERTIES)

Slider::Slider(Form& form, std::string name, Control* container)
    : RangeControl(form, std::move(name), container, ControlKind::Slider, 10) {}

FORMS_PROPERTY_TABLE(Slider, Control, FORMS_SLIDER_PROPERTIES)

}  // namespace forms
