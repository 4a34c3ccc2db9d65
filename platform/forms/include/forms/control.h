// The base of every control: name and array index, container, twips geometry, visibility and
// enabled state, tab order, colours and font, window handle, focus, late-bound properties by
// name, the events every control kind shares, and the user actions a script performs (a click
// moves the focus first, then MouseDown, MouseUp, Click). Control arrays hold members by index,
// design-time ones and members loaded at run time from the template (the lowest index).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/color.h"
#include "forms/error.h"
#include "forms/event.h"
#include "forms/font.h"
#include "forms/picture.h"
#include "forms/property.h"

namespace forms {

class Form;
class ControlArrayBase;

// Tag type of the cloning constructors of control kinds (used by ControlArray::Load).
struct CloneTag {};

enum class ControlKind {
  Frame, Label, Line, TextBox, ComboBox, ListBox, CheckBox, OptionButton, CommandButton, Image,
  PictureBox, HScrollBar, Slider, Timer, Toolbar, TabStrip, ImageList, CommonDialog, Menu, Grid,
  ListView, TreeView, RichTextBox, WebBrowser,
};

// What a kind is, as data: its type name, its KindTrait bits and its defaults.
struct KindTraits {
  ControlKind kind;
  const char* typeName;    // what a TypeOf test sees ("ComboBox", "TextBox", ...)
  unsigned traits;         // KindTrait bits
  double width, height;    // default size in twips
  Color foreColor, backColor;
};
const KindTraits& TraitsOf(ControlKind kind);

class Control {
 public:
  // A control of `kind` on `form`, inside `container` (nullptr: the form itself; the container
  // must be a Frame, PictureBox or Toolbar), with the kind's default size, colours and TabStop.
  Control(Form& form, std::string name, Control* container, ControlKind kind);
  virtual ~Control();
  Control& operator=(const Control&) = delete;

  ControlKind Kind() const { return kind_; }
  const KindTraits& Traits() const { return TraitsOf(kind_); }
  // The type name a TypeOf test sees ("ComboBox", "TextBox", ...).
  const char* TypeName() const { return Traits().typeName; }
  bool IsKind(ControlKind k) const { return Kind() == k; }
  bool Has(unsigned trait) const { return (Traits().traits & trait) == trait; }

  Form& Parent() const { return *form_; }
  const std::string& Name() const { return name_; }
  // Index in its control array; -1 for a control that is not an array member.
  int Index() const { return index_; }
  bool InArray() const { return array_ != nullptr; }
  // "Name" or "Name(Index)".
  std::string Path() const;

  Control* Container() const { return container_; }
  void SetContainer(Control* container);
  bool IsContainer() const { return Has(kContainer); }

  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool e);
  // Visible (enabled) itself and through every container, on a loaded form.
  bool EffectivelyVisible() const;
  bool EffectivelyEnabled() const;

  // Which common properties the kind has: a position (Left/Top), a size (Width/Height), a font.
  // Using one it lacks raises Object doesn't support this property or method.
  bool HasPosition() const { return Has(kHasPosition); }
  bool HasSize() const { return Has(kHasSize); }
  bool HasFont() const { return Has(kHasFont); }

  // Geometry in twips, relative to the container.
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;
  void SetLeft(double v) { Move(v, top_, width_, height_); }
  void SetTop(double v) { Move(left_, v, width_, height_); }
  void SetWidth(double v) { Move(left_, top_, v, height_); }
  void SetHeight(double v) { Move(left_, top_, width_, v); }
  virtual void Move(double left, double top, double width, double height);
  void Move(double left, double top) { Move(left, top, width_, height_); }
  // The control's rectangle on the screen in pixels (edges inclusive as GetWindowRect gives them:
  // right = left + width in pixels).
  struct Rect {
    long left = 0, top = 0, right = 0, bottom = 0;
  };
  Rect ScreenRect() const;

  int TabIndex() const;
  void SetTabIndex(int i);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool t) { tabStop_ = t; }
  const std::string& ToolTipText() const { return toolTipText_; }
  void SetToolTipText(std::string t) { toolTipText_ = std::move(t); }
  Color ForeColor() const { return foreColor_; }
  virtual void SetForeColor(Color c) { foreColor_ = c; }
  Color BackColor() const { return backColor_; }
  virtual void SetBackColor(Color c) { backColor_ = c; }
  Font& GetFont();
  const Font& GetFont() const;
  virtual void SetFont(const Font& f);
  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int p);
  const Picture& MouseIcon() const { return mouseIcon_; }
  void SetMouseIcon(Picture p) { mouseIcon_ = std::move(p); }
  // The window handle; windowless controls (Label, Line, Image, Timer, Menu, ImageList,
  // CommonDialog) raise Object doesn't support this property or method. Reading it loads the
  // form.
  long hWnd();
  bool IsWindowed() const { return Has(kWindowed); }
  // Whether the control kind can hold the focus at all.
  bool CanHoldFocus() const { return Has(kHoldsFocus); }
  // Whether it can take the focus now: it can hold focus, and it is effectively visible and
  // enabled on a visible form.
  bool CanFocusNow() const;
  // Moves the focus here (LostFocus of the control that had it, then GotFocus). Raises Invalid
  // procedure call when the control cannot take the focus now.
  void SetFocus();
  bool HasFocus() const;
  // Position 0 brings it to the front of its container, 1 sends it to the back.
  void ZOrder(int position = 0);
  int ZPosition() const;  // 0 = front
  virtual void Refresh() {}

  // Late-bound properties by name (without case) through the kind's property table: the text
  // form of the value. Missing ones (and read-only ones set) raise Object doesn't support this
  // property or method (438).
  std::string GetProperty(std::string_view name) const;
  void SetProperty(std::string_view name, std::string_view value);
  // The properties of the kind (each kind's table chains to this one).
  static const PropertyTable& Table();
  virtual const PropertyTable& Properties() const { return Table(); }

  // --- User actions -------------------------------------------------------------------------------
  // A click as a person makes it: the focus moves here (controls that hold focus), MouseDown,
  // MouseUp, then the kind's click behaviour (a check box toggles, an option is marked...).
  virtual void UserClick();
  // Down, up, Click, DblClick, up; the steps after a handler closed the window are dropped.
  virtual void UserDblClick();
  // False once a handler unloaded the form, or hid or disabled the control.
  bool StillUsable() const;
  // A right-button press and release in the middle (Shift, Ctrl held as given).
  void UserRightClick(int shift = 0);
  // The mouse moves onto the middle and rests there: MouseMove, then the tips serving the
  // control's window show (forms/tooltip.h), else its ToolTipText as a plain tip. Answers
  // whether a tip showed.
  bool UserHover();
  enum class MouseAction { Down, Move, Up };
  // A mouse event at (x, y) in the control's scale units (twips for most controls, the user scale
  // for picture boxes); a Down moves the focus here first. Moves the virtual cursor.
  void UserMouse(MouseAction action, int button, int shift, double x, double y);
  // The press itself once the window's procedure let it through: the host form is activated,
  // the focus moves here, MouseDown.
  void DefaultMouseDown(int button, int shift, double x, double y);

  // Makes the control's window a child of another window (a control of any form, or a form):
  // its place is then relative to that window and it is seen only with it. Answers the
  // previous parent window's handle (0 for its container or form as designed).
  long SetWindowParent(Control* parent, Form* parentForm);

  // --- Events every kind shares -------------------------------------------------------------------
  Event<> OnClick;
  Event<> OnDblClick;
  Event<> OnGotFocus;
  Event<> OnLostFocus;
  Event<int&, int&> OnKeyDown;   // KeyCode, Shift (by reference: a handler may change or drop them)
  Event<int&, int&> OnKeyUp;
  Event<int&> OnKeyPress;        // KeyAscii
  Event<int, int, double, double> OnMouseDown;  // Button, Shift, X, Y
  Event<int, int, double, double> OnMouseMove;
  Event<int, int, double, double> OnMouseUp;

  // Key handling after the handlers (the form's key pipeline calls these): text editing, list
  // and tab navigation... Return true when the key was used.
  virtual void DefaultKeyDown(int keyCode, int shift) { (void)keyCode; (void)shift; }
  virtual void DefaultKeyPress(int keyAscii) { (void)keyAscii; }
  // Converts a point in the control's scale units to pixels inside it (twips by default).
  virtual void ScaleToPixels(double x, double y, double& px, double& py) const;

  // Raises Invalid procedure call naming the control when a person could not use it now.
  void RequireUsable() const;

 protected:
  // A copy for a control array member: same form, container and properties, a new handle,
  // empty event slots; not yet an array member.
  Control(const Control& other);
  // The kind's part of a user click, after the focus and the mouse events (Click by default).
  virtual void UserClickAction() { OnClick(); }
  // The point a click goes to, in the control's scale units (the middle by default).
  virtual void ClickPoint(double& x, double& y) const;
 private:
  friend class Form;
  friend class ControlArrayBase;
  friend class Runtime;
  void registerSelf();
  bool hasTabIndex() const;
  Form& hostForm() const;

  Form* form_;
  std::string name_;
  ControlKind kind_;
  int index_ = -1;
  ControlArrayBase* array_ = nullptr;
  bool designTime_ = true;
  Control* container_ = nullptr;
  std::string tag_;
  bool visible_ = true, enabled_ = true, tabStop_ = true;
  double left_ = 0, top_ = 0, width_ = 1215, height_ = 495;
  std::string toolTipText_;
  Color foreColor_ = vbButtonText;
  Color backColor_ = vbButtonFace;
  Font font_;
  int mousePointer_ = 0;
  Picture mouseIcon_;
  long hwnd_ = 0;
  long z_ = 0;
  Control* windowParent_ = nullptr;   // SetParent: a window other than the container
  Form* windowParentForm_ = nullptr;
};

// --- Control arrays -------------------------------------------------------------------------------

class ControlArrayBase {
 public:
  ControlArrayBase(Form& form, std::string name);
  virtual ~ControlArrayBase();
  ControlArrayBase(const ControlArrayBase&) = delete;
  ControlArrayBase& operator=(const ControlArrayBase&) = delete;

  const std::string& Name() const { return name_; }
  Form& Parent() const { return *form_; }
  bool Exists(int index) const { return members_.count(index) != 0; }
  int Count() const { return static_cast<int>(members_.size()); }
  int LBound() const;
  int UBound() const;
  std::vector<int> Indexes() const;
  // The member as a plain control (340 when missing).
  Control& Member(int index) const;
  // Unloads a member created at run time (362 for a design-time one, 340 when missing).
  void Unload(int index);
  // Drops every member created at run time (the form unloads).
  void UnloadRunTimeMembers();

 protected:
  void adopt(int index, std::unique_ptr<Control> member, bool designTime);
  const Control& templateMember() const;
  void runInstallers(Control& member);
  std::vector<std::function<void(Control&)>> installers_;

 private:
  Form* form_;
  std::string name_;
  std::map<int, std::unique_ptr<Control>> members_;
};

template <class T>
class ControlArray : public ControlArrayBase {
 public:
  ControlArray(Form& form, std::string name) : ControlArrayBase(form, std::move(name)) {}

  // A design-time member (the form's constructor makes these). 360 when the index exists.
  template <class... Args>
  T& Create(int index, Control* container = nullptr, Args&&... args) {
    if (Exists(index)) RaiseAlreadyLoaded();
    auto member = std::make_unique<T>(Parent(), Name(), container, std::forward<Args>(args)...);
    T& ref = *member;
    adopt(index, std::move(member), true);
    return ref;
  }
  // Load Name(index): a copy of the template member, hidden, last in the tab order. 360 when
  // the index exists, 340 when the array is empty.
  T& Load(int index) {
    if (Exists(index)) RaiseAlreadyLoaded();
    const T& tmpl = static_cast<const T&>(templateMember());
    std::unique_ptr<T> member(new T(tmpl, CloneTag{}));
    T& ref = *member;
    adopt(index, std::move(member), false);
    return ref;
  }
  T& operator()(int index) const { return static_cast<T&>(Member(index)); }
  T& operator[](int index) const { return static_cast<T&>(Member(index)); }
  // Installs handlers (or anything per member) on every member now and on each member loaded
  // later; the member's Index() tells which one it is.
  void OnEach(std::function<void(T&)> install) {
    std::function<void(Control&)> f = [install](Control& c) { install(static_cast<T&>(c)); };
    for (int i : Indexes()) f(Member(i));
    installers_.push_back(std::move(f));
  }
  template <class F>
  void ForEach(F f) const {
    for (int i : Indexes()) f(static_cast<T&>(Member(i)));
  }
};

}  // namespace forms
