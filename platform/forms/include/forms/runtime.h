// The runtime of one program: its forms (the Forms collection in load order), the active form,
// window handles, the timers on the stand-in's clock (GetTickCount), posted work run by
// DoEvents, the virtual mouse cursor, and the source of user input for modal waits (the UI
// script, or a test's function). One runtime is current per process; a program (or a test)
// makes one and it stays current while it lives.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class Form;
class Control;
class Timer;
class AppObject;
class ScreenObject;
class ClipboardObject;
class PrinterObject;
struct WindowTable;

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The current runtime (the most recently made one that still lives). Raises Object variable
  // not set (91) when there is none.
  static Runtime& Current();
  static bool HasCurrent();

  // --- Forms -------------------------------------------------------------------------------------
  // Loaded forms in load order.
  const std::vector<Form*>& Forms() const { return loaded_; }
  // Every form object of the program, loaded or not (found by name for the UI script).
  const std::vector<Form*>& AllForms() const { return all_; }
  Form* FindForm(std::string_view name) const;
  Form* ActiveForm() const { return activeForm_; }
  Control* ActiveControl() const;
  void Activate(Form* form);

  // --- Handles -----------------------------------------------------------------------------------
  long NewHandle();
  Control* ControlOfHandle(long hwnd) const;
  Form* FormOfHandle(long hwnd) const;

  // --- Time --------------------------------------------------------------------------------------
  // The clock is the stand-in's tick count; Advance fixes it (if it runs in real time) and moves
  // it forward, running every timer that falls due on the way, in time order.
  uint32_t Now() const;
  void Advance(uint32_t milliseconds);
  // Moves the clock forward at once, then pumps: each timer due by then fires once, as after a
  // time in which the program did not pump messages (a UI script's tick).
  void Elapse(uint32_t milliseconds);
  // Runs the posted work and the timers that are due now. Re-entrant calls return at once.
  void DoEvents();
  // Work to run at the next DoEvents (messages arriving from outside, such as host callbacks).
  void Post(std::function<void()> work);
  size_t PendingPosts() const { return posted_.size(); }
  // A timer without a control (SetTimer without a window): id, interval, callback. Setting an
  // existing id restarts it; KillTimer removes it.
  void SetApiTimer(long hwnd, uintptr_t id, uint32_t interval, std::function<void()> callback);
  bool KillApiTimer(long hwnd, uintptr_t id);

  // --- User input --------------------------------------------------------------------------------
  // Performs one user action and returns true, or returns false when there is none left. A modal
  // Show calls it until the form is hidden; a wait with no input raises error 40000.
  void SetInputSource(std::function<bool()> source) { input_ = std::move(source); }
  bool HasInputSource() const { return static_cast<bool>(input_); }
  bool NextInput();
  // Takes user input until the form is hidden or unloaded (a modal Show).
  void RunModal(Form& form);
  // Takes user input until `done` answers true: the wait of a program on a modeless form (what
  // a loop of Sleep and DoEvents does on Windows). DoEvents itself never takes user input.
  void WaitUntil(const std::function<bool()>& done, std::string_view what = "the user");

  // The virtual mouse cursor in screen pixels (moved by mouse actions of the UI script).
  void SetCursorPos(long x, long y) { cursorX_ = x; cursorY_ = y; }
  long CursorX() const { return cursorX_; }
  long CursorY() const { return cursorY_; }

  // Screen.MousePointer.
  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int p) { mousePointer_ = p; }

  // The runtime's global objects.
  AppObject& App() { return *app_; }
  ScreenObject& Screen() { return *screen_; }
  ClipboardObject& Clipboard() { return *clipboard_; }
  PrinterObject& Printer() { return *printer_; }
  // Window procedures of the runtime's windows (forms/winproc.h).
  WindowTable& Windows() { return *windows_; }

 private:
  friend class Form;
  friend class Timer;
  void formCreated(Form* f);
  void formDestroyed(Form* f);
  void formLoaded(Form* f);
  void formUnloaded(Form* f);
  void addTimer(Timer* t);
  void removeTimer(Timer* t);
  void restartTimer(Timer* t);
  struct Slot {
    Timer* timer = nullptr;  // a Timer control, or an API timer (hwnd, id, callback)
    long hwnd = 0;
    uintptr_t id = 0;
    uint32_t interval = 0;
    std::function<void()> callback;
    uint32_t due = 0;
    uint64_t order = 0;
    bool armed = false;
  };
  Slot* nextDue(uint32_t limit);
  void fire(Slot* s);

  Runtime* previous_;
  std::vector<Form*> all_;
  std::vector<Form*> loaded_;
  Form* activeForm_ = nullptr;
  long nextHandle_ = 0x10010;
  std::deque<std::function<void()>> posted_;
  std::list<Slot> slots_;
  uint64_t order_ = 0;
  bool inDoEvents_ = false;
  std::function<bool()> input_;
  long cursorX_ = -1, cursorY_ = -1;
  int mousePointer_ = 0;
  std::unique_ptr<AppObject> app_;
  std::unique_ptr<ScreenObject> screen_;
  std::unique_ptr<ClipboardObject> clipboard_;
  std::unique_ptr<PrinterObject> printer_;
  std::unique_ptr<WindowTable> windows_;
};

// DoEvents of the current runtime.
void DoEvents();
// SendKeys to the active form of the current runtime ("{TAB}" moves the focus on).
void SendKeys(std::string_view keys);

}  // namespace forms
