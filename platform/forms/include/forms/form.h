// Forms: load on first use (Initialize once, then Load), Show modeless or modal (a modal Show
// runs the runtime's input until the form hides or unloads), QueryUnload/Unload with the unload
// mode, Resize raised inside the caller whenever the size or window state changes, the focus
// (ActiveControl, tab order) and the key pipeline: menu shortcuts first (one key press runs one
// command), then Tab/Shift+Tab navigation, Escape for the Cancel button, Enter for the Default
// button, then KeyDown/KeyPress/KeyUp seen by the form first when KeyPreview is on (a handler
// that sets the code to 0 drops the key), then the control's own handling (text editing, list
// navigation...).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/color.h"
#include "forms/control.h"
#include "forms/event.h"
#include "forms/font.h"
#include "forms/picture.h"

namespace forms {

class Runtime;
class Menu;

// UnloadMode of QueryUnload.
enum UnloadModeValue { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3,
                       vbFormMDIForm = 4, vbFormOwner = 5 };
// WindowState.
enum WindowStateValue { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
// Show modes.
constexpr int vbModeless = 0;
constexpr int vbModal = 1;
// BorderStyle of forms.
enum FormBorderStyle { vbBSNone = 0, vbFixedSingle = 1, vbSizable = 2, vbFixedDialog = 3,
                       vbFixedToolWindow = 4, vbSizableToolWindow = 5 };

class Form {
 public:
  explicit Form(std::string name);
  Form(std::string name, Runtime& runtime);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Runtime& GetRuntime() const { return *runtime_; }
  const std::string& Name() const { return name_; }

  // --- Life cycle ----------------------------------------------------------------------------------
  bool IsLoaded() const { return loaded_; }   // does not load
  // Loads the form when it is not loaded: Initialize (first time only), then Load.
  void Load();
  // Unload from code: QueryUnload(mode 1), Unload; false when a handler cancelled.
  bool Unload(int unloadMode = vbFormCode);
  // The close box: Unload with mode 0.
  bool UserClose() { return Unload(vbFormControlMenu); }
  // Shows the form (loading it first): Resize the first time, Activate, the focus to the first
  // control in tab order. Modal: returns when the form is hidden or unloaded.
  void Show(int modal = vbModeless, Form* owner = nullptr);
  void Hide();
  bool IsModal() const { return modalDepth_ > 0; }
  Form* Owner() const { return owner_; }

  // --- Properties (reading or writing any of them loads the form) ---------------------------------
  std::string Caption();
  void SetCaption(std::string c);
  bool Visible();
  void SetVisible(bool v);
  bool Enabled();
  void SetEnabled(bool e);
  double Left();
  double Top();
  double Width();
  double Height();
  void SetLeft(double v);
  void SetTop(double v);
  void SetWidth(double v);
  void SetHeight(double v);
  void Move(double left, double top, double width, double height);
  void Move(double left, double top);
  int WindowState();
  void SetWindowState(int s);
  // Client area in twips (the size without borders, caption and menu bar).
  double ScaleWidth();
  double ScaleHeight();
  bool KeyPreview();
  void SetKeyPreview(bool k);
  int BorderStyle();
  void SetBorderStyle(int s);
  bool ControlBox();
  void SetControlBox(bool b);
  bool MinButton();
  void SetMinButton(bool b);
  bool MaxButton();
  void SetMaxButton(bool b);
  bool ShowInTaskbar();
  void SetShowInTaskbar(bool b);
  int StartUpPosition();
  void SetStartUpPosition(int p);
  int MousePointer();
  void SetMousePointer(int p);
  Picture Icon();
  void SetIcon(Picture p);
  Font& GetFont();
  void SetFont(const Font& f);
  Color BackColor();
  void SetBackColor(Color c);
  Color ForeColor();
  void SetForeColor(Color c);
  std::string Tag();
  void SetTag(std::string t);
  long hWnd();
  // Text size with the form's font, in twips.
  double TextWidth(std::string_view text);
  double TextHeight(std::string_view text);
  void Refresh() {}
  void ZOrder(int position = 0);
  void SetFocus();

  // --- Controls and focus --------------------------------------------------------------------------
  // Every control in creation order (array members and menus included).
  const std::vector<Control*>& Controls() const { return controls_; }
  // A control by name (without case), with an index for array members. 730 when no control has
  // the name, 340 when the array has no such member.
  Control& FindControl(std::string_view name, int index = -1) const;
  Control* TryFindControl(std::string_view name, int index = -1) const;
  ControlArrayBase* FindArray(std::string_view name) const;
  Control* ActiveControl() const { return active_; }
  // Controls in tab order.
  std::vector<Control*> TabOrder() const { return tabOrder_; }
  // The next (previous) control that can take the focus after `from` in tab order, wrapping.
  Control* NextInTabOrder(Control* from, bool backwards = false) const;
  std::vector<Menu*> Menus() const;

  // --- Keys and the mouse ------------------------------------------------------------------------
  // One key press on this form (the focused control gets it).
  void PressKey(int keyCode, int shift = 0);
  void PressKey(const struct Keystroke& k);
  // Types text (each character is a key press).
  void TypeText(std::string_view text);
  // SendKeys notation to this form.
  void SendKeys(std::string_view keys);

  // --- Events --------------------------------------------------------------------------------------
  Event<> OnInitialize;
  Event<> OnLoad;
  Event<> OnActivate;
  Event<> OnDeactivate;
  Event<> OnResize;
  Event<int&, int> OnQueryUnload;  // Cancel, UnloadMode
  Event<int&> OnUnload;            // Cancel
  Event<> OnPaint;
  Event<> OnClick;
  Event<> OnDblClick;
  Event<int&, int&> OnKeyDown;
  Event<int&, int&> OnKeyUp;
  Event<int&> OnKeyPress;
  Event<int, int, double, double> OnMouseDown;
  Event<int, int, double, double> OnMouseMove;
  Event<int, int, double, double> OnMouseUp;

  // Client origin on the screen, in pixels.
  void ClientOriginPixels(long& x, long& y);

 private:
  friend class Control;
  friend class ControlArrayBase;
  friend class Runtime;
  void touch() { Load(); }
  void addControl(Control* c);
  void removeControl(Control* c);
  void addArray(ControlArrayBase* a);
  void removeArray(ControlArrayBase* a);
  void setActive(Control* c);   // LostFocus / GotFocus
  void setSize(double left, double top, double width, double height);
  void dispatchKey(const Keystroke& k);
  void focusFirst();
  double borderX() const;
  double borderY() const;

  Runtime* runtime_;
  std::string name_;
  bool initialized_ = false, loaded_ = false, shownOnce_ = false, loading_ = false;
  std::string caption_;
  bool visible_ = false, enabled_ = true, keyPreview_ = false;
  double left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
  int windowState_ = vbNormal;
  int borderStyle_ = vbSizable;
  bool controlBox_ = true, minButton_ = true, maxButton_ = true, showInTaskbar_ = true;
  int startUpPosition_ = 3;
  int mousePointer_ = 0;
  Picture icon_;
  Font font_;
  Color backColor_ = vbButtonFace, foreColor_ = vbButtonText;
  std::string tag_;
  long hwnd_ = 0;
  int modalDepth_ = 0;
  Form* owner_ = nullptr;
  std::vector<Control*> controls_;
  std::vector<Control*> tabOrder_;
  std::vector<ControlArrayBase*> arrays_;
  Control* active_ = nullptr;
  Control* focused_ = nullptr;  // the control whose GotFocus has run
};

// A reference to a form that loads it first, as using a form's default instance does (its Load
// runs when it is not loaded): Use(frmWizard).chkLaunchOnStartup.SetValue(1).
template <class F>
F& Use(F& form) {
  form.Load();
  return form;
}

}  // namespace forms
