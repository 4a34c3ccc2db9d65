// The control base: registration with the form, geometry, focus, late-bound properties through
// the property tables, user clicks and mouse actions; control arrays.
#include "forms/control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "forms/form.h"
#include "forms/keys.h"
#include "forms/runtime.h"
#include "forms/tooltip.h"
#include "forms/winproc.h"
#include "win/recorder.h"
#include "win/paths.h"
#include "window_table.h"

namespace forms {

// --- Helpers -----------------------------------------------------------------------------------------

std::string BoolText(bool b) { return b ? "True" : "False"; }

// The two words are matched without regard to case; other text must be a number, with nonzero as
// true. Thus "-1" is true, "0" is false, and empty text raises a type mismatch through
// ParseNumber.
bool ParseBool(std::string_view v) {
  if (win::equalsNoCase(v, "True")) return true;
  if (win::equalsNoCase(v, "False")) return false;
  return ParseNumber(v) != 0;
}

// Strict conversion: spaces at both ends are ignored, but the rest must be a number in full, so
// "12" passes and "12abc" raises a type mismatch.
double ParseNumber(std::string_view v) {
  std::string s(v);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t start = s.find_first_not_of(' ');
  if (start == std::string::npos) throw Error(kTypeMismatch, "Type mismatch");
  s = s.substr(start);
  // True counts as -1, the Basic value with all bits set, not 1.
  if (win::equalsNoCase(s, "True")) return -1;
  if (win::equalsNoCase(s, "False")) return 0;
  // Basic hexadecimal: "&HFF" gives 255. A bare "&H" is too short for this branch and fails in the
  // decimal one.
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
    char* end = nullptr;
    unsigned long long x = std::strtoull(s.c_str() + 2, &end, 16);
    // One closing & is accepted as the Long suffix. The value is read as unsigned, so
    // "&H80000000&" gives 2147483648, not a negative number.
    if (*end != '\0' && !(*end == '&' && end[1] == '\0')) throw Error(kTypeMismatch, "Type mismatch");
    return static_cast<double>(x);
  }
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0') throw Error(kTypeMismatch, "Type mismatch");
  return d;
}

// Whole numbers below 1e15 are printed without a decimal point or exponent, so 3.0 gives "3".
// Others get 15 significant digits, which hides binary rounding: 0.1 + 0.2 prints as "0.3".
std::string NumberText(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// --- Control -----------------------------------------------------------------------------------------

const PropertyRow* PropertyTable::find(std::string_view name) const {
  // The search goes from the most derived table up through its parents, so a row in a derived
  // table hides one of the same name in the base. Names ignore case.
  for (const PropertyTable* t = this; t; t = t->parent)
    for (const PropertyRow& r : t->rows)
      if (win::equalsNoCase(r.name, name)) return &r;
  return nullptr;
}

Control::Control(Form& form, std::string name, Control* container, ControlKind kind)
    : form_(&form), name_(std::move(name)), kind_(kind), container_(container) {
  // A container must belong to the same form. The check comes before registration, so a
  // constructor that throws here leaves no pointer behind in the form.
  if (container_ && &container_->Parent() != form_) RaiseInvalidCall();
  // Initial size and colours come from the traits of the control's kind, and kinds that can hold
  // focus start as tab stops.
  const KindTraits& t = Traits();
  width_ = t.width;
  height_ = t.height;
  foreColor_ = t.foreColor;
  backColor_ = t.backColor;
  tabStop_ = Has(kHoldsFocus);
  registerSelf();
}

// Copies the design properties but not the array index, owning array, window handle, window parent
// or z-order. The copy counts as created at run time and registers itself with the same form.
Control::Control(const Control& o)
    : form_(o.form_), name_(o.name_), kind_(o.kind_), designTime_(false), container_(o.container_), tag_(o.tag_),
      visible_(o.visible_), enabled_(o.enabled_), tabStop_(o.tabStop_), left_(o.left_), top_(o.top_),
      width_(o.width_), height_(o.height_), toolTipText_(o.toolTipText_), foreColor_(o.foreColor_),
      backColor_(o.backColor_), font_(o.font_), mousePointer_(o.mousePointer_), mouseIcon_(o.mouseIcon_) {
  registerSelf();
}

void Control::registerSelf() { form_->addControl(this); }

// Uses the form, so the form must still exist when its controls are destroyed.
Control::~Control() { form_->removeControl(this); }

// A negative index marks a control outside any array. The member with index 2 of an array named
// Command1 yields "Command1(2)".
std::string Control::Path() const {
  return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")";
}

void Control::SetContainer(Control* container) {
  if (container) {
    if (!container->IsContainer() || &container->Parent() != form_) RaiseInvalidProperty();
    // Climbs from the new container to the top. If this control holds a frame, moving it into that
    // frame would meet the control itself and is refused, since a cycle would make the walks over
    // container_ endless.
    for (Control* c = container; c; c = c->container_)
      if (c == this) RaiseInvalidProperty();  // not into itself
  }
  container_ = container;
}

void Control::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  // The test is on the active control, not on this one, because hiding a container also hides a
  // focused control inside it. Both focus pointers are cleared together.
  if (!v && form_->active_ && !form_->active_->CanFocusNow()) form_->active_ = form_->focused_ = nullptr;
}

void Control::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (!e && form_->active_ && !form_->active_->CanFocusNow()) form_->active_ = form_->focused_ = nullptr;
}

// A control counts as visible when every link up to a loaded, visible form is visible. A window
// parent, once set, replaces the container in this chain, and EffectivelyEnabled follows the same
// order.
bool Control::EffectivelyVisible() const {
  if (!visible_) return false;
  if (windowParent_) return windowParent_->EffectivelyVisible();
  if (windowParentForm_) return windowParentForm_->IsLoaded() && windowParentForm_->visible_;
  if (container_) return container_->EffectivelyVisible();
  return form_->IsLoaded() && form_->visible_;
}

bool Control::EffectivelyEnabled() const {
  if (!enabled_) return false;
  if (windowParent_) return windowParent_->EffectivelyEnabled();
  if (windowParentForm_) return windowParentForm_->enabled_;
  if (container_) return container_->EffectivelyEnabled();
  return form_->enabled_;
}

// The form whose window really holds this control. After SetWindowParent it can differ from form_,
// which stays the owner.
Form& Control::hostForm() const {
  if (windowParent_) return windowParent_->hostForm();
  return windowParentForm_ ? *windowParentForm_ : *form_;
}

long Control::SetWindowParent(Control* parent, Form* parentForm) {
  // Climbs by window parent where one is set and by container otherwise, the same chain the
  // visibility test follows, so that recursion cannot loop.
  for (Control* c = parent; c; c = c->windowParent_ ? c->windowParent_ : c->container_)
    if (c == this) RaiseInvalidCall();  // not into itself
  // Reports the handle of the window parent being replaced, or 0 when the control had none.
  // Passing null for both parents returns the control to its container.
  long previous = 0;
  if (windowParent_) previous = windowParent_->hwnd_;
  else if (windowParentForm_) previous = windowParentForm_->hwnd_;
  windowParent_ = parent;
  windowParentForm_ = parentForm;
  return previous;
}

double Control::Left() const {
  if (!HasPosition()) RaiseNotSupported();
  return left_;
}
double Control::Top() const {
  if (!HasPosition()) RaiseNotSupported();
  return top_;
}
double Control::Width() const {
  if (!HasSize()) RaiseNotSupported();
  return width_;
}
double Control::Height() const {
  if (!HasSize()) RaiseNotSupported();
  return height_;
}

// All checks come before the first assignment, so a refused move changes nothing. A kind without a
// size can still be moved if the caller passes its current width and height.
void Control::Move(double left, double top, double width, double height) {
  if (!HasPosition()) RaiseNotSupported();
  if ((width != width_ || height != height_) && !HasSize()) RaiseNotSupported();
  if (width < 0 || height < 0) RaiseInvalidProperty();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

// Works out screen pixels from twips at 15 per pixel. With a window parent the position counts
// from that parent's corner; otherwise the offsets of all containers are added to the form's
// client origin.
Control::Rect Control::ScreenRect() const {
  long x = 0, y = 0;
  double ox = 0, oy = 0;
  if (windowParent_) {
    const Rect p = windowParent_->ScreenRect();
    x = p.left;
    y = p.top;
  } else if (windowParentForm_) {
    windowParentForm_->ClientOriginPixels(x, y);
  } else {
    form_->ClientOriginPixels(x, y);
    for (const Control* c = container_; c; c = c->container_) {
      ox += c->left_;
      oy += c->top_;
    }
  }
  Rect r;
  // Twips are summed before rounding, so errors do not pile up with nesting: 100 + 100 gives 13
  // pixels, while rounding each part would give 14.
  r.left = x + std::lround((ox + left_) / 15.0);
  r.top = y + std::lround((oy + top_) / 15.0);
  // Width is rounded by itself and added to the rounded left edge, so the pixel size does not vary
  // with the position.
  r.right = r.left + std::lround(width_ / 15.0);
  r.bottom = r.top + std::lround(height_ / 15.0);
  return r;
}

Font& Control::GetFont() {
  if (!HasFont()) RaiseNotSupported();
  return font_;
}
const Font& Control::GetFont() const {
  if (!HasFont()) RaiseNotSupported();
  return font_;
}
void Control::SetFont(const Font& f) {
  if (!HasFont()) RaiseNotSupported();
  font_ = f;
}

void Control::SetMousePointer(int p) {
  if (p < 0 || (p > 15 && p != 99)) RaiseInvalidProperty();
  mousePointer_ = p;
}

long Control::hWnd() {
  if (!IsWindowed()) RaiseNotSupported();
  form_->touch();
  // The handle is created on first request and then kept, so 0 means none has been asked for yet.
  if (hwnd_ == 0) hwnd_ = form_->GetRuntime().NewHandle();
  return hwnd_;
}

bool Control::hasTabIndex() const { return Has(kHasTabIndex); }

// The index is counted, not stored: it is the number of controls with a tab index that come
// earlier in the form's tab order. Controls without one may sit between them and are skipped.
int Control::TabIndex() const {
  if (!hasTabIndex()) RaiseNotSupported();
  int i = 0;
  for (Control* c : form_->tabOrder_) {
    if (c == this) return i;
    if (c->hasTabIndex()) ++i;
  }
  RaiseNotSupported();
}

void Control::SetTabIndex(int i) {
  if (!hasTabIndex()) RaiseNotSupported();
  if (i < 0) RaiseInvalidProperty();
  auto& order = form_->tabOrder_;
  // Taken out first, so the count below runs over the other controls, and so that no iterator is
  // held across the erase.
  order.erase(std::find(order.begin(), order.end(), this));
  // Before the control that now holds tab index i (the others shift up by one).
  auto at = order.begin();
  // Example: in A, B, C, moving A to 1 leaves B, C; the loop stops at C and the result is B, A, C.
  // An index past the last one reaches the end and appends.
  int k = 0;
  for (; at != order.end(); ++at) {
    if (!(*at)->hasTabIndex()) continue;
    if (k == i) break;
    ++k;
  }
  order.insert(at, this);
}

bool Control::CanFocusNow() const {
  return CanHoldFocus() && EffectivelyVisible() && EffectivelyEnabled();
}

void Control::SetFocus() {
  form_->touch();
  if (!CanFocusNow()) RaiseInvalidCall();
  Runtime& rt = form_->GetRuntime();
  // The owning form is activated first, because HasFocus requires both an active form and an
  // active control.
  if (rt.ActiveForm() != form_) rt.Activate(form_);
  form_->setActive(this);
}

bool Control::HasFocus() const {
  return form_->active_ == this && form_->GetRuntime().ActiveForm() == form_;
}

void Control::ZOrder(int position) {
  long top = 0, bottom = 0;
  for (Control* c : form_->controls_)
    if (c->container_ == container_) {
      top = std::max(top, c->z_);
      bottom = std::min(bottom, c->z_);
    }
  // Siblings are the controls with the same container. With z values 0, 3 and -2, position 0 gives
  // 4 and puts the control in front; any other position gives -3 and puts it at the back.
  z_ = position == 0 ? top + 1 : bottom - 1;
}

// Counts the siblings with a higher z, so 0 is the front.
int Control::ZPosition() const {
  int above = 0;
  for (Control* c : form_->controls_)
    if (c != this && c->container_ == container_ && c->z_ > z_) ++above;
  return above;
}

std::string Control::GetProperty(std::string_view name) const {
  const PropertyRow* r = Properties().find(name);
  // An unknown name, a row that cannot be read and a capability this kind lacks all end in the
  // same error. SetProperty applies the same rule to writing.
  if (!r || !r->get || !Has(r->needs)) RaiseNotSupported();
  return r->get(*this);
}

void Control::SetProperty(std::string_view name, std::string_view value) {
  const PropertyRow* r = Properties().find(name);
  if (!r || !r->set || !Has(r->needs)) RaiseNotSupported();
  r->set(*this, value);
}

namespace {

// A font property by name: read from the control's font, written as a changed copy.
template <auto Get, auto Set>
PropertyRow FontRow(const char* name) {
  // The accessors are template arguments, so the two lambdas capture nothing. Controls without a
  // font are turned away by GetFont itself.
  PropertyRow r;
  r.name = name;
  r.get = [](const Control& c) { return prop::toText((c.GetFont().*Get)()); };
  r.set = [](Control& c, std::string_view v) {
    // Changes a copy and stores it through SetFont, so text that cannot be converted leaves the
    // control's font as it was.
    Font f = c.GetFont();
    (f.*Set)(prop::fromText<typename prop::SetterArg<decltype(Set)>::type>(v));
    c.SetFont(f);
  };
  return r;
}

}  // namespace

const PropertyTable& Control::Table() {
  using C = Control;
  using prop::row;
  // Built once, on first use. The null parent makes this the end of the chain that
  // PropertyTable::find walks.
  static const PropertyTable table{nullptr, {
      //   name                                                                   needs
      row<C, &C::Name>("Name"),
      {"Index",
       [](const Control& c) {
         if (c.Index() < 0) RaiseNotSupported();
         return std::to_string(c.Index());
       }},
      row<C, &C::Tag, &C::SetTag>("Tag"),
      row<C, &C::Visible, &C::SetVisible>("Visible"),
      row<C, &C::Enabled, &C::SetEnabled>("Enabled"),
      row<C, &C::Left, &C::SetLeft>("Left"),
      row<C, &C::Top, &C::SetTop>("Top"),
      row<C, &C::Width, &C::SetWidth>("Width"),
      row<C, &C::Height, &C::SetHeight>("Height"),
      row<C, &C::TabIndex, &C::SetTabIndex>("TabIndex"),
      row<C, &C::TabStop, &C::SetTabStop>("TabStop",                             kHoldsFocus),
      row<C, &C::ToolTipText, &C::SetToolTipText>("ToolTipText",                 kWindowed),
      row<C, &C::ForeColor, &C::SetForeColor>("ForeColor",                       kHasFont),
      row<C, &C::BackColor, &C::SetBackColor>("BackColor",                       kHasFont),
      row<C, &C::MousePointer, &C::SetMousePointer>("MousePointer",              kHasSize),
      {"hWnd", [](const Control& c) { return std::to_string(const_cast<Control&>(c).hWnd()); }},
      FontRow<&Font::Name, &Font::SetName>("FontName"),
      FontRow<&Font::Size, &Font::SetSize>("FontSize"),
      FontRow<&Font::Bold, &Font::SetBold>("FontBold"),
      FontRow<&Font::Italic, &Font::SetItalic>("FontItalic"),
  }};
  return table;
}

// --- User actions ------------------------------------------------------------------------------------

void Control::RequireUsable() const {
  // Simulated input must not reach a control that a user could not reach, so a hidden or disabled
  // container or form raises here too.
  if (!EffectivelyVisible() || !EffectivelyEnabled())
    throw Error(kInvalidProcedureCall, "'" + form_->Name() + "." + Path() + "' is hidden or disabled");
}

// Simulated clicks land in the middle of the control, in twips from its own corner, or at 0,0 for
// kinds without a size.
void Control::ClickPoint(double& x, double& y) const {
  x = HasSize() ? width_ / 2 : 0;
  y = HasSize() ? height_ / 2 : 0;
}

void Control::ScaleToPixels(double x, double y, double& px, double& py) const {
  px = x / 15.0;
  py = y / 15.0;
}

void Control::UserClick() {
  RequireUsable();
  double x, y;
  ClickPoint(x, y);
  UserMouse(MouseAction::Down, vbLeftButton, 0, x, y);
  // The mouse down handler may have unloaded the form; the release and the click are then dropped.
  if (!form_->IsLoaded()) return;
  UserMouse(MouseAction::Up, vbLeftButton, 0, x, y);
  UserClickAction();
}

// The order is press, release, click, double click, release. The second press arrives as the
// double click, not as another mouse down. Each step can run handlers that hide, disable or
// unload, hence the repeated tests.
void Control::UserDblClick() {
  RequireUsable();
  double x, y;
  ClickPoint(x, y);
  UserMouse(MouseAction::Down, vbLeftButton, 0, x, y);
  if (!StillUsable()) return;
  UserMouse(MouseAction::Up, vbLeftButton, 0, x, y);
  if (!StillUsable()) return;
  UserClickAction();
  if (!StillUsable()) return;
  OnDblClick();
  // A handler may have closed the window: the last button release then goes nowhere.
  if (StillUsable()) UserMouse(MouseAction::Up, vbLeftButton, 0, x, y);
}

// The same test as RequireUsable but without raising. The owning form is checked separately,
// because a control with a window parent takes its visibility from another form.
bool Control::StillUsable() const {
  return form_->IsLoaded() && EffectivelyVisible() && EffectivelyEnabled();
}

void Control::UserRightClick(int shift) {
  RequireUsable();
  double x, y;
  ClickPoint(x, y);
  UserMouse(MouseAction::Down, vbRightButton, shift, x, y);
  if (StillUsable()) UserMouse(MouseAction::Up, vbRightButton, shift, x, y);
}

bool Control::UserHover() {
  RequireUsable();
  double x, y;
  ClickPoint(x, y);
  UserMouse(MouseAction::Move, 0, 0, x, y);
  // Tooltips attached to the window come first, and the ToolTipText property is used when none was
  // shown. The result tells whether a tip appeared.
  if (IsWindowed() && ShowTooltipsFor(hWnd()) > 0) return true;
  if (toolTipText_.empty()) return false;
  win::recorder().record("tooltip", {{"window", Path()}, {"text", toolTipText_}, {"style", "plain"}});
  return true;
}

void Control::UserMouse(MouseAction action, int button, int shift, double x, double y) {
  RequireUsable();
  Runtime& rt = form_->GetRuntime();
  double px, py;
  ScaleToPixels(x, y, px, py);
  Rect r = ScreenRect();
  // The cursor is placed before any handler runs, so code that reads its position finds it over
  // the control.
  rt.SetCursorPos(r.left + std::lround(px), r.top + std::lround(py));
  if (action == MouseAction::Down && button == vbRightButton && IsWindowed()) {
    // The press goes through the window's procedure (which may keep it from the control).
    WindowTable& t = rt.Windows();
    // The message below carries 0 as its last argument, so the position and shift state are left
    // in the window table before it is sent.
    t.pressX = x;
    t.pressY = y;
    t.pressShift = shift;
    long keys = MK_RBUTTON;
    if (shift & vbShiftMask) keys |= MK_SHIFT;
    if (shift & vbCtrlMask) keys |= MK_CONTROL;
    SendMessage(hWnd(), WM_RBUTTONDOWN, keys, 0);
  } else if (action == MouseAction::Down) {
    // Other presses call the default handling directly, without a message.
    DefaultMouseDown(button, shift, x, y);
  } else if (action == MouseAction::Move) {
    OnMouseMove(button, shift, x, y);
  } else {
    OnMouseUp(button, shift, x, y);
  }
}

void Control::DefaultMouseDown(int button, int shift, double x, double y) {
  Runtime& rt = form_->GetRuntime();
  Form& host = hostForm();
  // Activates the form that displays the control, which need not be the one that owns it.
  if (rt.ActiveForm() != &host) rt.Activate(&host);
  // Focus moves before OnMouseDown, so the handler finds the control already focused. A control
  // shown on another form gets the event without taking focus.
  if (&host == form_ && CanFocusNow() && !HasFocus()) form_->setActive(this);
  OnMouseDown(button, shift, x, y);
}

// --- Control arrays ----------------------------------------------------------------------------------

ControlArrayBase::ControlArrayBase(Form& form, std::string name) : form_(&form), name_(std::move(name)) {
  form_->addArray(this);
}

ControlArrayBase::~ControlArrayBase() {
  // Members go first, because each one unregisters from the form in its destructor while the array
  // is still listed there.
  members_.clear();
  form_->removeArray(this);
}

// The bounds are the lowest and highest keys in use, and gaps are allowed: members 0, 2 and 5 give
// bounds 0 and 5. An empty array raises instead of returning a number.
int ControlArrayBase::LBound() const {
  if (members_.empty()) RaiseArrayElementMissing(0);
  return members_.begin()->first;
}

int ControlArrayBase::UBound() const {
  if (members_.empty()) RaiseArrayElementMissing(0);
  return members_.rbegin()->first;
}

// A separate list, so a caller can unload members while looping over it.
std::vector<int> ControlArrayBase::Indexes() const {
  std::vector<int> out;
  for (const auto& [i, m] : members_) out.push_back(i);
  return out;
}

Control& ControlArrayBase::Member(int index) const {
  auto it = members_.find(index);
  if (it == members_.end()) RaiseArrayElementMissing(index);
  return *it->second;
}

void ControlArrayBase::adopt(int index, std::unique_ptr<Control> member, bool designTime) {
  member->index_ = index;
  member->array_ = this;
  member->designTime_ = designTime;
  // Members added at run time start hidden and in front of their siblings, while design-time ones
  // keep their own settings.
  if (!designTime) {
    member->visible_ = false;
    member->ZOrder(0);
  }
  Control& ref = *member;
  members_[index] = std::move(member);
  // Runs last, when the member has its index and is stored in the array, so installers can reach
  // it through Member.
  runInstallers(ref);
}

const Control& ControlArrayBase::templateMember() const {
  if (members_.empty()) RaiseArrayElementMissing(0);
  return *members_.begin()->second;
}

void ControlArrayBase::runInstallers(Control& member) {
  for (auto& f : installers_) f(member);
}

void ControlArrayBase::Unload(int index) {
  auto it = members_.find(index);
  if (it == members_.end()) RaiseArrayElementMissing(index);
  // Members placed at design time stay for the life of the array; those loaded at run time may be
  // unloaded singly.
  if (it->second->designTime_) RaiseCantUnloadDesignTime();
  members_.erase(it);
}

void ControlArrayBase::UnloadRunTimeMembers() {
  for (auto it = members_.begin(); it != members_.end();) {
    // erase returns the next iterator, so the loop steps forward only when nothing was erased.
    if (!it->second->designTime_) it = members_.erase(it);
    else ++it;
  }
}

}  // namespace forms
