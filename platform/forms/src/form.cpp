// Forms: life cycle (Initialize, Load, Show, Hide, QueryUnload, Unload), geometry with nested
// Resize, properties, the controls collection, focus and tab order.
#include "forms/form.h"

#include <algorithm>
#include <cmath>

#include "forms/controls.h"
#include "forms/menu.h"
#include "forms/runtime.h"
#include "win/paths.h"

namespace forms {

namespace {
// Sizes are in twips, 15 to the pixel, so the menu bar's 20 pixels are 300.
constexpr double kMenuBarTwips = 20 * 15;
constexpr double kScreenWidthTwips = 1280 * 15;
constexpr double kWorkHeightTwips = (1024 - 30) * 15;  // above the task bar
}  // namespace

Form::Form(std::string name) : Form(std::move(name), Runtime::Current()) {}

Form::Form(std::string name, Runtime& runtime) : runtime_(&runtime), name_(std::move(name)) {
  // The caption starts out as the name, and both are set before the runtime is told of the form.
  caption_ = name_;
  runtime_->formCreated(this);
}

Form::~Form() {
  // Controls that are members of the derived form are gone already; arrays unregister themselves.
  runtime_->formDestroyed(this);
}

// --- Life cycle ----------------------------------------------------------------------------------------

void Form::Load() {
  // loading_ also stops a Load that is called again from within OnInitialize, when loaded_ is not
  // yet set.
  if (loaded_ || loading_) return;
  loading_ = true;
  // OnInitialize runs once for the object. Loading the form again after Unload raises OnLoad but
  // not this.
  if (!initialized_) {
    initialized_ = true;
    OnInitialize();
  }
  // Set before OnLoad, so that a handler which uses its own form finds it loaded and does not
  // start another load.
  loaded_ = true;
  runtime_->formLoaded(this);
  // The handle is given out once and kept when the form is unloaded and loaded again.
  if (hwnd_ == 0) hwnd_ = runtime_->NewHandle();
  try {
    OnLoad();
  } catch (...) {
    // Cleared here as well, so that an error from the handler does not leave the form marked as
    // loading.
    loading_ = false;
    throw;
  }
  loading_ = false;
}

// Returns false when a handler refuses. OnQueryUnload and then OnUnload can each set cancel, and
// no state of the form is changed here until both have agreed. A form that is not loaded counts as
// done.
bool Form::Unload(int unloadMode) {
  if (!loaded_) return true;
  int cancel = 0;
  OnQueryUnload(cancel, unloadMode);
  if (cancel) return false;
  OnUnload(cancel);
  if (cancel) return false;
  // Noted before the form is taken down, since the choice of the next form below depends on it.
  const bool wasActive = runtime_->ActiveForm() == this;
  visible_ = false;
  // The focus is dropped without raising OnLostFocus.
  active_ = focused_ = nullptr;
  for (ControlArrayBase* a : arrays_) a->UnloadRunTimeMembers();
  loaded_ = false;
  // The next Show then raises OnResize again, as on the first one.
  shownOnce_ = false;
  runtime_->formUnloaded(this);
  if (wasActive) {
    // The owner comes next if it is up. Otherwise it is the last visible form in the runtime's
    // list, or none. This form cannot be picked, because visible_ is already false.
    Form* next = owner_;
    if (!next || !next->loaded_ || !next->visible_) {
      next = nullptr;
      for (auto it = runtime_->Forms().rbegin(); it != runtime_->Forms().rend(); ++it)
        if ((*it)->visible_) { next = *it; break; }
    }
    runtime_->Activate(next);
  }
  return true;
}

void Form::Show(int modal, Form* owner) {
  touch();
  // A call without an owner keeps the one from an earlier call.
  if (owner) owner_ = owner;
  visible_ = true;
  if (!shownOnce_) {
    shownOnce_ = true;
    // The first Show after a load raises OnResize, with visible_ already set, so layout code runs
    // before the form is activated.
    OnResize();
  }
  if (!loaded_ || !visible_) return;  // a handler unloaded or hid it
  runtime_->Activate(this);
  // A form that already has an active control keeps it when shown again.
  if (!active_) focusFirst();
  if (modal) {
    // Noted before the modal loop, because a handler may change owner_ by calling Show with
    // another owner.
    Form* previous = owner_;
    // Counted, not flagged, so that modal calls can nest. Both ways out of RunModal take the count
    // down again.
    ++modalDepth_;
    try {
      runtime_->RunModal(*this);
    } catch (...) {
      --modalDepth_;
      throw;
    }
    --modalDepth_;
    // The owner gets the activation back if it is still up after the modal form has ended.
    if (previous && previous->loaded_ && previous->visible_) runtime_->Activate(previous);
  }
}

// The form stays loaded, with its controls and its active control kept. If it was the active form,
// the activation passes on by the same order as in Unload.
void Form::Hide() {
  touch();
  if (!visible_) return;
  visible_ = false;
  if (runtime_->ActiveForm() == this) {
    Form* next = owner_ && owner_->loaded_ && owner_->visible_ ? owner_ : nullptr;
    if (!next)
      for (auto it = runtime_->Forms().rbegin(); it != runtime_->Forms().rend(); ++it)
        if ((*it)->visible_ && *it != this) { next = *it; break; }
    runtime_->Activate(next);
  }
}

void Form::focusFirst() {
  // The first pass honors TabStop. The second takes any control that can have the focus, so a form
  // whose controls all have TabStop off still gets an active one.
  for (Control* c : tabOrder_)
    if (c->CanFocusNow() && c->TabStop()) {
      setActive(c);
      return;
    }
  for (Control* c : tabOrder_)
    if (c->CanFocusNow()) {
      setActive(c);
      return;
    }
}

// --- Geometry ----------------------------------------------------------------------------------------

double Form::borderX() const {
  // Both sides together, in twips: 120 for a sizable form and 90 for a fixed one.
  switch (borderStyle_) {
    case vbBSNone: return 0;
    case vbSizable:
    case vbSizableToolWindow: return 8 * 15;
    default: return 6 * 15;
  }
}

// Top and bottom border together with the caption, which is 19 pixels high, or 15 on tool windows.
// A sizable form has 27 pixels, or 405 twips.
double Form::borderY() const {
  switch (borderStyle_) {
    case vbBSNone: return 0;
    case vbSizable: return (8 + 19) * 15;
    case vbSizableToolWindow: return (8 + 15) * 15;
    case vbFixedToolWindow: return (6 + 15) * 15;
    default: return (6 + 19) * 15;
  }
}

void Form::setSize(double left, double top, double width, double height) {
  touch();
  // Both checks come before any field is written, so a refused call leaves the geometry whole.
  if (width < 0 || height < 0) RaiseInvalidProperty();
  if (windowState_ != vbNormal) Raise(384, "A form can't be moved or sized while minimized or maximized");
  const bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  // Raised after all four fields are stored, so a handler sees the new geometry. It may resize the
  // form again from inside, and the nesting ends once a call leaves the size the same. A mere move
  // raises nothing.
  if (resized) OnResize();
}

// A maximized form hangs half a border over the screen edge: -60 twips for a sizable one. left_
// and top_ keep the normal position meanwhile.
double Form::Left() { touch(); return windowState_ == vbMaximized ? -borderX() / 2 : left_; }
double Form::Top() { touch(); return windowState_ == vbMaximized ? -borderX() / 2 : top_; }
double Form::Width() {
  touch();
  // The screen plus the overhanging border: 19200 + 120 = 19320 for a sizable form, so ScaleWidth
  // comes back to 19200.
  if (windowState_ == vbMaximized) return kScreenWidthTwips + borderX();
  if (windowState_ == vbMinimized) return 160 * 15;
  return width_;
}
double Form::Height() {
  touch();
  if (windowState_ == vbMaximized) return kWorkHeightTwips + borderX();
  if (windowState_ == vbMinimized) return borderY();
  return height_;
}
// touch() comes first although setSize calls it too, because the other three values are read from
// the fields before setSize starts.
void Form::SetLeft(double v) { touch(); setSize(v, top_, width_, height_); }
void Form::SetTop(double v) { touch(); setSize(left_, v, width_, height_); }
void Form::SetWidth(double v) { touch(); setSize(left_, top_, v, height_); }
void Form::SetHeight(double v) { touch(); setSize(left_, top_, width_, v); }
void Form::Move(double left, double top, double width, double height) { setSize(left, top, width, height); }
void Form::Move(double left, double top) { touch(); setSize(left, top, width_, height_); }

int Form::WindowState() { touch(); return windowState_; }
void Form::SetWindowState(int s) {
  touch();
  if (s < vbNormal || s > vbMaximized) RaiseInvalidProperty();
  if (s == windowState_) return;
  // The normal position and size are left in their fields, so going back to normal restores them.
  windowState_ = s;
  OnResize();
}

double Form::ScaleWidth() {
  touch();
  if (windowState_ == vbMinimized) return 0;
  // The inner width stops at 0 when the form is narrower than its borders.
  return std::max(0.0, Width() - borderX());
}

double Form::ScaleHeight() {
  touch();
  if (windowState_ == vbMinimized) return 0;
  bool menuBar = false;
  // One visible top-level menu is enough for the bar, which takes 300 twips however many there
  // are. Submenus do not count.
  for (Menu* m : Menus())
    if (!m->ParentMenu() && m->Visible()) menuBar = true;
  return std::max(0.0, Height() - borderY() - (menuBar ? kMenuBarTwips : 0));
}

void Form::ClientOriginPixels(long& x, long& y) {
  // Half of borderX is one side, and also the top border's share, so this leaves top border and
  // caption: 345 twips, or 23 pixels, when sizable. Maximized, the client area without a menu bar
  // starts at pixel (0, 19).
  const double bx = borderX() / 2, captionAndTop = borderY() - borderX() / 2;
  bool menuBar = false;
  for (Menu* m : Menus())
    if (!m->ParentMenu() && m->Visible()) menuBar = true;
  x = std::lround((Left() + bx) / 15.0);
  y = std::lround((Top() + captionAndTop + (menuBar ? kMenuBarTwips : 0)) / 15.0);
}

// --- Properties --------------------------------------------------------------------------------------

std::string Form::Caption() { touch(); return caption_; }
void Form::SetCaption(std::string c) { touch(); caption_ = std::move(c); }
bool Form::Visible() { touch(); return visible_; }
// Goes through Show and Hide, so setting the property has the same events and changes of
// activation as calling them.
void Form::SetVisible(bool v) {
  if (v) Show();
  else Hide();
}
bool Form::Enabled() { touch(); return enabled_; }
void Form::SetEnabled(bool e) { touch(); enabled_ = e; }
bool Form::KeyPreview() { touch(); return keyPreview_; }
void Form::SetKeyPreview(bool k) { touch(); keyPreview_ = k; }
int Form::BorderStyle() { touch(); return borderStyle_; }
void Form::SetBorderStyle(int s) {
  touch();
  if (s < 0 || s > 5) RaiseInvalidProperty();
  borderStyle_ = s;
}
bool Form::ControlBox() { touch(); return controlBox_; }
void Form::SetControlBox(bool b) { touch(); controlBox_ = b; }
bool Form::MinButton() { touch(); return minButton_; }
void Form::SetMinButton(bool b) { touch(); minButton_ = b; }
bool Form::MaxButton() { touch(); return maxButton_; }
void Form::SetMaxButton(bool b) { touch(); maxButton_ = b; }
bool Form::ShowInTaskbar() { touch(); return showInTaskbar_; }
void Form::SetShowInTaskbar(bool b) { touch(); showInTaskbar_ = b; }
int Form::StartUpPosition() { touch(); return startUpPosition_; }
void Form::SetStartUpPosition(int p) { touch(); startUpPosition_ = p; }
int Form::MousePointer() { touch(); return mousePointer_; }
void Form::SetMousePointer(int p) {
  touch();
  if (p < 0 || (p > 15 && p != 99)) RaiseInvalidProperty();
  mousePointer_ = p;
}
Picture Form::Icon() { touch(); return icon_; }
void Form::SetIcon(Picture p) { touch(); icon_ = std::move(p); }
Font& Form::GetFont() { touch(); return font_; }
void Form::SetFont(const Font& f) { touch(); font_ = f; }
Color Form::BackColor() { touch(); return backColor_; }
void Form::SetBackColor(Color c) { touch(); backColor_ = c; }
Color Form::ForeColor() { touch(); return foreColor_; }
void Form::SetForeColor(Color c) { touch(); foreColor_ = c; }
std::string Form::Tag() { touch(); return tag_; }
void Form::SetTag(std::string t) { touch(); tag_ = std::move(t); }
long Form::hWnd() { touch(); return hwnd_; }

double Form::TextWidth(std::string_view text) { touch(); return MeasureText(font_, text).width * 15.0; }
double Form::TextHeight(std::string_view text) { touch(); return MeasureText(font_, text).height * 15.0; }

void Form::ZOrder(int position) {
  touch();
  // Position 0 brings the form forward by activating it. Other positions leave the activation as
  // it is.
  if (position == 0) runtime_->Activate(this);
}

void Form::SetFocus() {
  touch();
  // A hidden or disabled form cannot take the focus, and asking for it is an error.
  if (!visible_ || !enabled_) RaiseInvalidCall();
  runtime_->Activate(this);
}

// --- Controls ------------------------------------------------------------------------------------------

void Form::addControl(Control* c) {
  // Both lists hold plain pointers, so a control must be taken out with removeControl before it
  // goes away. New controls go to the end of the tab order.
  controls_.push_back(c);
  tabOrder_.push_back(c);
}

void Form::removeControl(Control* c) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
  tabOrder_.erase(std::remove(tabOrder_.begin(), tabOrder_.end(), c), tabOrder_.end());
  // Cleared without raising OnLostFocus, so that neither pointer outlives the control.
  if (active_ == c) active_ = nullptr;
  if (focused_ == c) focused_ = nullptr;
}

void Form::addArray(ControlArrayBase* a) { arrays_.push_back(a); }
void Form::removeArray(ControlArrayBase* a) {
  arrays_.erase(std::remove(arrays_.begin(), arrays_.end(), a), arrays_.end());
}

ControlArrayBase* Form::FindArray(std::string_view name) const {
  for (ControlArrayBase* a : arrays_)
    if (win::equalsNoCase(a->Name(), name)) return a;
  return nullptr;
}

// The lookup that does not raise: null stands for an unknown name, a missing array member, an
// array without an index, or a single control with one. A negative index means that none was
// given.
Control* Form::TryFindControl(std::string_view name, int index) const {
  if (ControlArrayBase* a = FindArray(name)) {
    if (index < 0 || !a->Exists(index)) return nullptr;
    return &a->Member(index);
  }
  if (index >= 0) return nullptr;
  for (Control* c : controls_)
    if (!c->InArray() && win::equalsNoCase(c->Name(), name)) return c;
  return nullptr;
}

// The same search as TryFindControl, but each kind of mismatch raises its own error. Arrays are
// looked at first, and their members are skipped in the loop, so a shared name does not reach a
// member without its index.
Control& Form::FindControl(std::string_view name, int index) const {
  if (ControlArrayBase* a = FindArray(name)) {
    if (index < 0) Raise(344, "Must specify index for object array");
    return a->Member(index);
  }
  for (Control* c : controls_)
    if (!c->InArray() && win::equalsNoCase(c->Name(), name)) {
      if (index >= 0) Raise(343, "Object not an array");
      return *c;
    }
  RaiseControlNotFound(std::string(name));
}

std::vector<Menu*> Form::Menus() const {
  std::vector<Menu*> out;
  for (Control* c : controls_)
    if (c->Kind() == ControlKind::Menu) out.push_back(static_cast<Menu*>(c));
  return out;
}

// active_ is the control chosen on the form, and focused_ is the one that was last told it has the
// focus. The two differ while the handlers run. A null control takes the focus away.
void Form::setActive(Control* c) {
  if (c == active_ && c == focused_) return;
  Control* old = focused_;
  // Set before OnLostFocus, so that a handler which moves the focus shows up as a change in
  // active_.
  active_ = c;
  if (old && old != c) {
    focused_ = nullptr;
    old->OnLostFocus();
    if (active_ != c) return;  // the handler moved the focus elsewhere
  }
  // The lost-focus handler may have removed c from the form, so it is looked up again before it is
  // used.
  if (c && focused_ != c && std::find(controls_.begin(), controls_.end(), c) != controls_.end()) {
    focused_ = c;
    c->OnGotFocus();
  }
}

Control* Form::NextInTabOrder(Control* from, bool backwards) const {
  std::vector<Control*> order = tabOrder_;
  if (backwards) std::reverse(order.begin(), order.end());
  auto start = std::find(order.begin(), order.end(), from);
  const size_t n = order.size();
  // A start that is not in the order counts as the last place, so the search begins with the first
  // control.
  size_t at = start == order.end() ? n - 1 : static_cast<size_t>(start - order.begin());
  // Wraps around and tries the start itself last, so a sole tab stop is its own successor. With A,
  // B, C and a start at C, forward tries (2 + 1) % 3 = 0, which is A. An empty order skips the
  // loop and gives null.
  for (size_t k = 1; k <= n; ++k) {
    Control* c = order[(at + k) % n];
    if (c->CanFocusNow() && c->TabStop()) return c;
  }
  return nullptr;
}

}  // namespace forms
