// The UI input of a headless program: lines that say what the user does, taken from queued
// lines (tests), then from a stream (a script file or the terminal). The modal loop of every
// dialog runs them against the active dialog. Grammar, one command per line ("#" comments):
//   click ID            press a button of the dialog (a radio button clears the others of its
//                       group), or a toolbar button with that command
//   key KEYS            a key with modifiers: "Ctrl+F", "F3", "Enter", "Escape", "F1", "Ctrl+Shift+X"
//   set ID TEXT         type TEXT into an edit box (EN_CHANGE) or an editable combo box
//                       (CBN_EDITCHANGE)
//   check ID 0|1|2      set a check box as clicks would (2: indeterminate, three-state boxes)
//   select ID PATH      select a tree item by its path of texts, separated by ">"; in a list box,
//                       combo box or list view, the row with that text ("#n": row n, from 0); a
//                       multiple-selection list box takes "ctrl" or "shift" after the row
//   tab ID TEXT|#n      choose a tab of a tab control (its text with or without "&")
//   mouse ID move|down|up|dblclk X Y   the mouse at client point X Y of a control or window
//                       (ID 0: the window itself; a combo box with an edit field: that field); the
//                       cursor moves there (GetCursorPos)
//   char ID TEXT        type TEXT as character messages (WM_CHAR) into control ID, which takes the
//                       focus first (ID 0: the window itself; a combo box: its edit field);
//                       "{Enter}" and "{Esc}" type those keys
//   expand ID PATH      expand a tree item as the user does; collapse ID PATH folds it
//   dblclick ID [ctrl]  double-click the tree's selected item, Ctrl held with "ctrl"
//   dblclick ID [ROW]   double-click a list box's selection, or a list view's row (default: the
//                       selected one; "below": under the last row)
//   cell ID ROW COLUMN [ctrl|shift]  click a cell of a list view (the row as for select, the
//                       column by number), with Ctrl or Shift held
//   focus ID            give a control the focus, as a click on it does
//   type TEXT           replace the text of the edit box that has the focus (as typed)
//   rclick ID           right-click the tree
//   tip ID              print the tooltip of a toolbar button, or the text a tooltip control shows
//                       over the control ID
//   size W H            drag the window to W x H pixels (frame included)
//   answer TEXT         queue the answer to the next message box ("Yes", "No", "OK", ...)
//   show [all]          print the active window (with the page of its tab control); "all" prints
//                       every tree item, folded or not
//   picture ID FILE     save owner-drawn control ID as drawn (ID 0: the window as painted) as a
//                       PNG file, replaced whole (win::writeFileAtomic); one that cannot be
//                       written is named with the reason and marks the input failed
//   close               close the active window (as its close box does)
//   exit                close every window: the program ends
//   help                print the active window and these line forms
#pragma once

#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

#include "mfc/wnd.h"

namespace mfc {

class TQMFC UiInput {
public:
  void push(std::string line);
  void clear();
  // The queued lines no dialog has taken, which leave the queue.
  std::deque<std::string> takeQueued() { return std::exchange(m_queued, {}); }
  // Lines are read from `in` after the queued ones; with `prompt` non-empty the prompt is written
  // to the output before each read (a terminal).
  void setStream(std::istream* in, std::string prompt = {});
  void setOutput(std::ostream* out);
  std::ostream& out() const;
  // Where a failing line is reported: the output unless set apart (a program's standard error).
  void setErrorOutput(std::ostream* errors);
  std::ostream& errors() const;
  // The next line: queued first, then the stream; nullopt at the end of both. A stream's line of
  // Escape, Ctrl-C or Ctrl-D alone (as a terminal gives those keys) reads as "key Escape".
  std::optional<std::string> next();
  // True when the next line comes from a stream read with a prompt (a person may be answering).
  bool prompting() const { return m_queued.empty() && m_in && !m_prompt.empty(); }
  // Set by "exit": every modal loop ends.
  bool exitRequested() const { return m_exit; }
  void requestExit() { m_exit = true; }
  void resetExit() { m_exit = false; }
  // A script (not a terminal) ends at its first failing line: the modal loops end and the
  // program's exit code says so. A picture that could not be written marks the input failed
  // wherever it runs.
  void setStopOnFailure(bool stop) { m_stopOnFailure = stop; }
  bool stopOnFailure() const { return m_stopOnFailure; }
  void markFailed() { m_failed = true; }
  bool failed() const { return m_failed; }
  // The modeless window that "window NAME" aims at ("" = the modal dialogs).
  const std::string& target() const { return m_target; }
  void setTarget(std::string name) { m_target = std::move(name); }
  // Modal loops running now (CDialog::DoModal counts itself in).
  int modalDepth() const { return m_modal; }
  void enterModal() { ++m_modal; }
  void leaveModal() { --m_modal; }

private:
  std::deque<std::string> m_queued;
  std::istream* m_in = nullptr;
  std::string m_prompt;
  std::ostream* m_out = nullptr;
  std::ostream* m_errors = nullptr;
  bool m_exit = false;
  bool m_stopOnFailure = false;
  bool m_failed = false;
  std::string m_target;
  int m_modal = 0;
};

// The process's UI input (like the thread's message queue of the real platform).
TQMFC UiInput& uiInput();

// Connects a program's UI input and output to its terminal: lines come from the file named by
// TORQVANE_UI_SCRIPT (which stops at its first failing line), else from the standard input (with
// `prompt` shown when it is a terminal). Under a UI script what the stand-ins show (message
// boxes, programs started, ...) prints as records (win::shownLine); from the standard input as
// a person reads it (win::terminalLine), and on a terminal a message box without a queued answer
// asks for one. Failures go to standard error: error message boxes and failing lines; the rest
// to standard output. False, with the reason in `error`, when the script cannot be read.
TQMFC bool attachTerminal(const std::string& prompt, std::string* error = nullptr);

// Runs one line against a dialog window; problems (unknown command, missing or disabled control)
// are reported on the UI error output, change nothing and answer false.
TQMFC bool runUiLine(CWnd& dialog, const std::string& line);
// A UI line of a host program (the CAD host's "%" lines): when no modal dialog runs, a "window"
// line and every line while a modeless window is aimed at run at once (answering true; a failure
// is reported on the UI output); any other line answers false and waits in the queue for the
// next modal dialog.
TQMFC bool runHostLine(const std::string& line);
// What a modal dialog says when a person answers it at a prompt: its title and how to answer.
TQMFC void printDialogIntro(CWnd& dialog, std::ostream& out);
// Says that a modal dialog ends as cancelled because its input has no answer line left for it.
TQMFC void printDialogUnanswered(CWnd& dialog, std::ostream& out);
// Says that a modal dialog ends as cancelled, taking no line, because its command is cancelled
// (win::answers() is closed).
TQMFC void printDialogOfCancelledCommand(CWnd& dialog, std::ostream& out);
// Prints a window: its title and state, toolbar buttons with their tooltips, trees, buttons,
// edit boxes, check boxes and a visible progress bar, each with the id a script names it by:
//   Toolbar: | [32789 Refresh] [32781 Copy selected Item (disabled)]
//   Buttons: [3 &Export...] [2 &Close]
TQMFC void printWindow(CWnd& window, std::ostream& out, bool allTreeItems = false);

}  // namespace mfc
