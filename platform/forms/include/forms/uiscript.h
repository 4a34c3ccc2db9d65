// The UI script: a text that drives a running program as a person would. Given by a test or by
// the environment variable TORQVANE_UI_SCRIPT (a file). Each command is recorded in the Windows
// stand-in's recorder (kind "ui"); after each command the runtime pumps (DoEvents). Time moves
// only with "tick". A modal form waits on the same script (Install makes it the runtime's input).
//
// Grammar: one command a line; blank lines and lines starting with "#" are skipped. A target is
// FORM.CONTROL or FORM.CONTROL(INDEX) (names without case); the last argument of a command is
// the rest of the line, taken as it stands ("..." around it keeps leading or trailing blanks).
// Every number is checked before anything happens: a scroll bar's or slider's VALUE lies between
// its Min and Max, a check box's is 0 or 1, BUTTON and SHIFT are bit sets from 0 to 7, a mouse
// point lies on the 16-bit screen, counts, indexes, sizes and times are whole; a number beyond
// its range, NaN or a fraction where a whole number is asked fails the line, the form unchanged.
//
//   show FORM                    load and show the form (modeless)
//   close FORM                   the form's close box (QueryUnload with mode 0)
//   resize FORM W H              a person drags the (normal) window to W x H twips (Resize runs)
//   window FORM STATE            the window normal, minimized or maximized (Resize runs)
//   click TARGET                 a person's click: the focus moves there, MouseDown, MouseUp, then
//                                the control's click (a check box toggles, an option is marked;
//                                a menu item opens its menus first)
//   dblclick TARGET              down, up, Click, DblClick, up
//   focus TARGET                 the focus moves to the control
//   set TARGET VALUE             text box, editable combo box: focus, select all, type VALUE
//                                key by key (key filters apply; a box that did not take VALUE
//                                whole is said in a warning); drop-down list: pick the item
//                                with that text; check box: click until Value is VALUE; option
//                                button: click it; scroll bar, slider: drag to VALUE
//   type TARGET TEXT             focus, type TEXT at the caret
//   key TARGET KEYS              focus, then keys in SendKeys notation ("{TAB}", "^z", "{F1}")
//   keys KEYS                    keys to the active form
//   select TARGET N|TEXT         combo or list box: pick item N (from 0) or the item with that text
//   tab TARGET N                 tab strip: click tab N (from 1)
//   button TARGET KEY            toolbar: click the button with that key
//   cell TARGET ROW COL          grid: click the cell
//   dblcell TARGET ROW COL       grid: double-click the cell (a handler may close the window)
//   item TARGET N                list view: click item N (from 1)
//   node TARGET KEY              tree view: click the node with that key
//   mouse TARGET ACTION X Y [BUTTON [SHIFT]]   ACTION down, up, move, click or dblclick at (X, Y)
//                                in the control's scale units (a picture box's user scale)
//   rightclick TARGET [SHIFT]    right-button press and release in the middle (the press goes
//                                through the window's procedure: a program's own menu may open)
//   hover TARGET                 the mouse rests on the control: its tips show (recorded as
//                                "tooltip"); fails when no tip shows
//   cursor X Y                   move the mouse cursor (screen pixels), e.g. out of a picture
//   answer TEXT                  queue a message-box answer (Yes, No, OK, Cancel, Retry...), or
//                                the item a popup menu is to take (caption, or "#N")
//   input TEXT                   queue an input-box answer; "input-cancel" queues Cancel
//   file PATH                    queue a file-dialog answer; "file-cancel" queues Cancel
//   tick MS                      let MS milliseconds pass (timers fire)
//   doevents                     pump once without moving the clock
//   save-picture TARGET PATH     save what a picture box shows (an image's picture): PNG when
//                                PATH ends in ".png", else BMP
//   expect TARGET.PROPERTY VALUE check a property by name (an error stops the script); a
//                                form's own: FORM.Caption, FORM.Visible
//   dump FORM [PATH]             the form's control tree (forms/dump.h) to standard output or
//                                to a file
//   save-form FORM PATH          the form as drawn (forms/form_picture.h): PNG when PATH ends in
//                                ".png", else BMP
//   wait NAME MS [ARG]           poll the condition NAME that the program registered (with ARG)
//                                until it holds; fails after MS milliseconds of real time
//
// Warnings name the line on standard error ("PROGRAM: UI script line N: warning: ...") and are
// recorded (kind "ui-warning", fields line and text): a set whose box holds another text than
// VALUE, and every line not run when an installed script ends with lines left (the program ended
// before them).
//
// Example:
//   show frmMain
//   set frmMain.TextE 210000
//   select frmMain.Combo28 2
//   key frmMain.Combo1 {TAB}
//   tab frmMain.CalcTab 3
//   answer Yes
//   click frmMain.cmdCalc
//   tick 1000
//   save-picture frmMain.PictureShaft out.png
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/error.h"

namespace forms {

class Runtime;
class Control;
class Form;

// A failing command: the number 40001, a description naming the line.
class UiScriptError : public Error {
 public:
  UiScriptError(int line, const std::string& message);
  int Line() const { return line_; }

 private:
  int line_;
};

class UiScript {
 public:
  explicit UiScript(Runtime& runtime);
  ~UiScript();
  UiScript(const UiScript&) = delete;
  UiScript& operator=(const UiScript&) = delete;

  // Adds the commands of a text (after any not yet run).
  void Load(std::string_view text);
  // Adds the commands of a file (Windows or native path); false when it cannot be read.
  bool LoadFile(std::string_view path);
  // Loads the file named by TORQVANE_UI_SCRIPT; false when the variable is not set.
  bool LoadFromEnvironment();

  // Runs the next command; false when none is left. A command that fails raises UiScriptError
  // and the script stays failed: the failing line counts as remaining and every later Step
  // raises the same error, so program code that catches it (around a modal form) cannot make
  // the script go on or let it end as if it had run.
  bool Step();
  // Runs every command left.
  void Run();
  // Runs the answer, input and file commands at the head of the script: the answers to what a
  // program asks while it starts, before it takes the script's other commands.
  void RunLeadingAnswers();
  size_t Remaining() const { return lines_.size() - next_; }
  bool Failed() const { return failure_.has_value(); }
  // Makes this script the runtime's source of user input (for modal waits); undone by the
  // destructor, which also says the lines left (SayLinesLeft) of a script that did not fail.
  void Install();
  // Says every line not run, each in a warning naming it; once.
  void SayLinesLeft();

  // A condition for "wait NAME MS [ARG]": asked with ARG, it answers whether it holds now. It
  // is polled (with DoEvents between) until it holds or MS milliseconds have passed, so it may
  // also pump its own source of events (a host connection).
  using WaitCondition = std::function<bool(const std::string& argument)>;
  void AddWaitCondition(const std::string& name, WaitCondition condition);

 private:
  struct Line {
    int number;
    std::string text;
  };
  void execute(const Line& line);
  Control& target(const Line& line, std::string_view spec, Form** form = nullptr);
  Form& form(const Line& line, std::string_view name);

  void wait(const Line& line, const std::string& arguments);
  [[noreturn]] void fail(const UiScriptError& error);
  void warn(int line, const std::string& text);

  Runtime& runtime_;
  std::map<std::string, WaitCondition> conditions_;
  std::optional<UiScriptError> failure_;
  std::vector<Line> lines_;
  size_t next_ = 0;
  int lineCount_ = 0;
  bool installed_ = false;
  bool leftSaid_ = false;
};

}  // namespace forms
