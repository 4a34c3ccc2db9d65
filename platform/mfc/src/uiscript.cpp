// The UI input (queued lines, then a stream) and the interpreter of its lines against a dialog,
// with the printer of a window for "show".
#include "mfc/uiscript.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "mfc/combobox.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/gdi.h"
#include "mfc/tabctrl.h"
#include "mfc/listctrl.h"
#include "mfc/progress.h"
#include "mfc/toolbar.h"
#include "mfc/treectrl.h"
#include "window_model.h"
#include "win/recorder.h"
#include "win/shell.h"

namespace mfc {

// Queued lines are handed out by next() in the order they came and before the stream is read, so
// pushed lines run ahead of a script or a terminal.
void UiInput::push(std::string line) { m_queued.push_back(std::move(line)); }

void UiInput::clear() {
  m_queued.clear();
  // The stream, the prompt, the flags and the target window go back to their starting values; the
  // output and error streams stay as they were set.
  m_in = nullptr;
  m_prompt.clear();
  m_exit = false;
  m_stopOnFailure = false;
  m_failed = false;
  m_target.clear();
}

void UiInput::setStream(std::istream* in, std::string prompt) {
  // The stream is borrowed, not owned, so it must live as long as it is being read.
  m_in = in;
  m_prompt = std::move(prompt);
}

void UiInput::setOutput(std::ostream* out) { m_out = out; }

std::ostream& UiInput::out() const { return m_out ? *m_out : std::cout; }

void UiInput::setErrorOutput(std::ostream* errors) { m_errors = errors; }

// Without a stream of their own, errors go where the normal output goes.
std::ostream& UiInput::errors() const { return m_errors ? *m_errors : out(); }

std::optional<std::string> UiInput::next() {
  if (!m_queued.empty()) {
    std::string line = std::move(m_queued.front());
    m_queued.pop_front();
    return line;
  }
  if (!m_in) return std::nullopt;
  // The flush is needed because the prompt has no line end and the read below may block.
  if (!m_prompt.empty()) out() << m_prompt << std::flush;
  std::string line;
  if (!std::getline(*m_in, line)) {
    // At the end of the stream it is dropped, so later calls return nothing without prompting
    // again. Lines pushed afterwards are still delivered.
    m_in = nullptr;
    return std::nullopt;
  }
  // Scripts with CR LF line ends leave the CR behind, which would otherwise become part of the
  // last word.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A terminal's Escape, Ctrl-C or Ctrl-D on a line of its own is the Escape key.
  if (line == "\x1b" || line == "\x03" || line == "\x04") return std::string("key Escape");
  return line;
}

UiInput& uiInput() {
  static UiInput input;
  return input;
}

bool attachTerminal(const std::string& prompt, std::string* error) {
  UiInput& input = uiInput();
  input.setOutput(&std::cout);
  input.setErrorOutput(&std::cerr);
  // Static because the input keeps a pointer to it after this function has returned.
  static std::ifstream script;
  const char* scriptPath = std::getenv("TORQVANE_UI_SCRIPT");
  bool terminal = false;
  // An empty variable counts as unset, and the standard input is used.
  if (scriptPath && *scriptPath) {
    script.open(scriptPath);
    if (!script) {
      if (error) *error = std::string("cannot read the UI script ") + scriptPath + ": " + std::strerror(errno);
      return false;
    }
    input.setStream(&script);
    input.setStopOnFailure(true);
  } else {
    // The prompt is meant for a person. Piped input gets none and, like a script file, stops on
    // the first failure.
    terminal = isatty(STDIN_FILENO) != 0;
    input.setStream(&std::cin, terminal ? prompt : std::string());
    input.setStopOnFailure(!terminal);
  }
  // A UI script gets the records it can be checked against; a person at the standard input reads
  // messages, not records, and no box twice when it was asked as a question.
  static bool asked = false;
  const bool scripted = scriptPath && *scriptPath;
  // The listener runs after this function has returned, so it holds its own copy of scripted. The
  // static asked needs no capture and is shared with the fallback below.
  win::recorder().setListener([scripted](const win::Event& e) {
    std::ostream& to = e.kind == "messagebox" && e.field("icon") == "Error" ? std::cerr : std::cout;
    if (scripted) {
      to << win::shownLine(e) << std::endl;
      return;
    }
    if (e.kind == "messagebox" && asked) {
      // The flag works once: the box already put to the person as a question is skipped, and the
      // next one is printed again.
      asked = false;
      return;
    }
    if (const std::string line = win::terminalLine(e); !line.empty()) to << line << std::endl;
  });
  if (terminal) {
    win::answers().setFallback([](const win::Event& question) -> std::optional<std::string> {
      // Assigned rather than just set, so a question of another kind clears a flag left from
      // before.
      asked = question.kind == "messagebox";
      std::cout << win::messageBoxQuestion(question) << std::flush;
      std::string line;
      // At the end of the input there is no answer to give, which differs from an empty line,
      // returned as an empty answer.
      if (!std::getline(std::cin, line)) return std::nullopt;
      return line;
    });
  }
  return true;
}

namespace {

// Strips spaces and tabs at both ends: in "  a b " the first kept position is 2 and the last is 4,
// so 3 characters remain. A text of blanks alone becomes empty.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Splits "word rest" into the word and the trimmed rest.
std::pair<std::string, std::string> splitWord(const std::string& s) {
  // The text should be trimmed already: with a leading blank the word would come out empty. "set 5
  // hello" splits into "set" and "5 hello".
  size_t space = s.find_first_of(" \t");
  if (space == std::string::npos) return {s, {}};
  return {s.substr(0, space), trim(s.substr(space))};
}

bool parseInt(const std::string& s, int& value) {
  if (s.empty()) return false;
  char* end = nullptr;
  // Base 0 lets the prefix choose the base, so "0x10" is 16 and "010" is 8.
  long v = std::strtol(s.c_str(), &end, 0);
  // Anything left over refuses the whole text, so "12a" is no number and value keeps what it had.
  if (*end) return false;
  value = static_cast<int>(v);
  return true;
}

std::string lower(std::string s) {
  // The cast matters because tolower is undefined for negative values other than EOF, which a
  // plain char may hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// One key press as parseKey reads it from a "key" line. The vk of 0 means that no key has been
// recognised.
struct Key {
  UINT vk = 0;
  bool control = false, shift = false, alt = false;
};

bool parseKey(const std::string& text, Key& key) {
  std::string rest = text;
  for (;;) {
    size_t plus = rest.find('+');
    // Modifiers are peeled off from the left: "Ctrl+Shift+F" leaves "F". A plus sign in last place
    // is not a divider but stays in the name, so "Ctrl+" ends up matching no key.
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    std::string mod = lower(rest.substr(0, plus));
    if (mod == "ctrl" || mod == "control") key.control = true;
    else if (mod == "shift") key.shift = true;
    else if (mod == "alt") key.alt = true;
    else return false;
    rest = rest.substr(plus + 1);
  }
  std::string name = lower(rest);
  // For letters and digits the virtual key code is the upper-case ASCII character. This comes
  // before the function keys, so a lone "f" is the letter.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    key.vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
    return true;
  }
  static const std::pair<const char*, UINT> names[] = {
      {"enter", VK_RETURN}, {"return", VK_RETURN}, {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE},
      {"tab", VK_TAB},      {"space", VK_SPACE},   {"delete", VK_DELETE}, {"backspace", VK_BACK},
      {"up", VK_UP},        {"down", VK_DOWN},     {"left", VK_LEFT},     {"right", VK_RIGHT},
      {"home", VK_HOME},    {"end", VK_END},       {"insert", VK_INSERT}, {"pageup", VK_PRIOR},
      {"pagedown", VK_NEXT}};
  for (auto& [n, vk] : names)
    if (name == n) {
      key.vk = vk;
      return true;
    }
  int f = 0;
  // F1 to F24 have consecutive codes: "f5" gives VK_F1 + 4.
  if (name.size() >= 2 && name[0] == 'f' && parseInt(name.substr(1), f) && f >= 1 && f <= 24) {
    key.vk = static_cast<UINT>(VK_F1 + f - 1);
    return true;
  }
  return false;
}

CToolBar* toolbarWith(CWnd& dialog, UINT command) {
  Window* w = dialog.record();
  if (!w) return nullptr;
  for (HWND c : w->children) {
    // Looks among the direct children only. Hidden and disabled buttons are found too; the refusal
    // is left to ClickButtonByUser.
    auto* bar = dynamic_cast<CToolBar*>(CWnd::FromHandle(c));
    if (bar && bar->CommandToIndex(command) >= 0) return bar;
  }
  return nullptr;
}

// A control of the window by id: its own, then those of its visible pages (child dialogs).
CWnd* controlOf(CWnd& window, int id) {
  // The window's own control wins over one with the same id on a page.
  if (CWnd* c = window.GetDlgItem(id)) return c;
  Window* w = window.record();
  if (!w) return nullptr;
  for (HWND h : w->children) {
    Window* page = findWindow(h);
    // "#32770" is the window class of dialogs; a child of that class is a page, and it is skipped
    // while hidden.
    if (page && page->className == "#32770" && (page->style & WS_VISIBLE))
      if (CWnd* c = CWnd::FromHandle(h)->GetDlgItem(id)) return c;
  }
  return nullptr;
}

// A button by id: the window's own, else one of its visible pages' (a page's button may share its
// id with a control of the window that is no button, as ids are per window).
CButton* buttonOf(CWnd& window, int id) {
  // The cast gives null for a control of another kind, and the search then goes on to the pages,
  // where controlOf would have stopped.
  if (auto* own = dynamic_cast<CButton*>(window.GetDlgItem(id))) return own;
  Window* w = window.record();
  if (!w) return nullptr;
  for (HWND h : w->children) {
    Window* page = findWindow(h);
    if (page && page->className == "#32770" && (page->style & WS_VISIBLE))
      if (auto* c = dynamic_cast<CButton*>(CWnd::FromHandle(h)->GetDlgItem(id))) return c;
  }
  return nullptr;
}

CTreeCtrl* treeWithId(CWnd& dialog, int id) { return dynamic_cast<CTreeCtrl*>(controlOf(dialog, id)); }

// The modeless window a "window" line names: a visible top-level window with that title (without
// case) or a dialog with that template id.
CWnd* windowNamed(const std::string& name) {
  int templateId = 0;
  const bool byId = parseInt(name, templateId);
  for (auto& [handle, w] : model().windows) {
    // Child windows and hidden ones cannot be named.
    if (w->parent || !(w->style & WS_VISIBLE)) continue;
    CWnd* object = CWnd::FromHandle(handle);
    auto* dialog = dynamic_cast<CDialog*>(object);
    // A number is tried both as a title and as a template id: "101" fits a window titled 101 as
    // well as a dialog with that id. The first fit in the map's order is returned.
    if (lower(w->text) == lower(name) || (byId && dialog && dialog->m_nIDHelp == static_cast<UINT>(templateId)))
      return object;
  }
  return nullptr;
}

// Splits a trailing "ctrl" or "shift" off a text.
std::string takeModifier(std::string& text, bool& control, bool& shift) {
  const size_t last = text.find_last_of(' ');
  const std::string modifier = last == std::string::npos ? std::string() : lower(text.substr(last + 1));
  control = modifier == "ctrl";
  shift = modifier == "shift";
  // The text is changed in place as well as returned: "Row 1 Ctrl" becomes "Row 1". A text that is
  // the one word "ctrl" has no blank before it and stays a plain text.
  if (control || shift) text = trim(text.substr(0, last));
  return text;
}

// Declared ahead because runUiLine and runHostLine call it before its definition.
bool runLine(CWnd* active, const std::string& rawLine);

bool isDrawnControl(CWnd& control) {
  mfc::Window* w = control.record();
  CRect rect;
  control.GetClientRect(&rect);
  // The button type is a number in the low style bits, not a flag, so it must be masked and
  // compared as a whole. An empty rectangle is refused as there would be nothing to draw.
  return w && !rect.IsRectEmpty() && (w->style & BS_TYPEMASK) == BS_OWNERDRAW;
}

// An owner-drawn control (isDrawnControl) drawn into a PNG file; false, errno saying why, when
// the file could not be written.
bool saveDrawnControl(CWnd& control, int id, const std::string& file) {
  mfc::Window* w = control.record();
  CRect rect;
  control.GetClientRect(&rect);
  CBitmap raster;
  // The raster starts in the button face colour, which shows wherever the handler draws nothing.
  if (!raster.CreateBitmap(rect.Width(), rect.Height(), GetSysColor(COLOR_BTNFACE))) {
    // The caller reports errno, so this failure needs a value too.
    errno = ENOMEM;
    return false;
  }
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&raster);
  // The control does not draw itself: its parent is sent the same request as for a full repaint,
  // aimed at the raster's DC. The message is sent, not posted, so the drawing is done when the
  // call returns.
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(id);
  item.itemAction = ODA_DRAWENTIRE;
  item.hwndItem = control.m_hWnd;
  item.hDC = dc.m_hDC;
  item.rcItem = rect;
  ::SendMessage(w->parent, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&item));
  // The raster is taken out of the DC before it is saved.
  dc.SelectObject(static_cast<CBitmap*>(nullptr));
  return raster.SavePng(file) != FALSE;
}

const char kLineForms[] =
    "Lines: click ID (a button) | set ID TEXT | check ID 0|1|2 | select ID TEXT | tab ID TEXT\n"
    "       key KEYS (Enter, Escape, Ctrl+F ...) | answer TEXT (the next message box) | show [all]\n"
    "       close (as the close box: Cancel) | help\n"
    "The IDs are those that show and help print; the end of the input cancels the dialog.\n";

}  // namespace

void printDialogIntro(CWnd& dialog, std::ostream& out) {
  CString title;
  dialog.GetWindowText(title);
  out << "Dialog \"" << title.str() << "\" is open: answer with a line such as \"click ID\" or \"key Escape\";"
      << " \"help\" lists its buttons and the line forms.\n";
}

void printDialogUnanswered(CWnd& dialog, std::ostream& out) {
  CString title;
  dialog.GetWindowText(title);
  out << "Dialog \"" << title.str() << "\" cancelled: the input has no answer line for it.\n";
}

void printDialogOfCancelledCommand(CWnd& dialog, std::ostream& out) {
  CString title;
  dialog.GetWindowText(title);
  out << "Dialog \"" << title.str() << "\" cancelled: its command is cancelled.\n";
}

// A target set by a "window" line takes precedence over the dialog passed here.
bool runUiLine(CWnd& dialog, const std::string& rawLine) { return runLine(&dialog, rawLine); }

bool runHostLine(const std::string& rawLine) {
  UiInput& input = uiInput();
  const std::string line = trim(rawLine);
  const std::string command = lower(splitWord(line).first);
  // The result says whether the line was taken, not whether it succeeded. Lines are left to the
  // caller while a modal dialog is open, and also when no target is set, unless the line is a
  // "window" line, which sets one.
  if (input.modalDepth() > 0 || (command != "window" && input.target().empty())) return false;
  runLine(nullptr, line);
  return true;
}

namespace {

// Runs one line and returns false after printing the reason when it fails. "window" and "answer"
// need no open window and so come before the target is looked up. Below that the order of the
// branches counts: "select" and "dblclick" are tried by the control's type, and the tree branches
// come last because they accept an id of any control.
bool runLine(CWnd* active, const std::string& rawLine) {
  std::ostream& out = uiInput().out();
  std::string line = trim(rawLine);
  // Blank lines and comments succeed, so they cannot stop a script.
  if (line.empty() || line[0] == '#') return true;
  auto [command, rest] = splitWord(line);
  command = lower(command);
  // Returns false so that a branch can report and leave in one statement.
  auto fail = [&](const std::string& why) {
    uiInput().errors() << "ui: " << why << "\n";
    return false;
  };
  if (command == "window") {
    if (rest.empty()) {
      // A bare "window" drops the target, and lines go to the caller's window again.
      uiInput().setTarget({});
      return true;
    }
    if (!windowNamed(rest)) return fail("no window \"" + rest + "\"");
    // The name is stored, not the window, and is looked up for each later line. A window closed in
    // between therefore gives an error instead of a stale pointer.
    uiInput().setTarget(rest);
    return true;
  }
  if (command == "answer" && !rest.empty()) {
    // The answer is queued for a later message box, so it must come before the line that opens the
    // box.
    win::answers().push(rest);
    return true;
  }
  if (!uiInput().target().empty()) {
    active = windowNamed(uiInput().target());
    if (!active) return fail("no window \"" + uiInput().target() + "\"");
  }
  if (!active) return fail("no window takes \"" + line + "\"");
  CWnd& dialog = *active;
  auto [first, tail] = splitWord(rest);
  // The flag hasId tells a written 0 from a missing number; "mouse", "char" and "picture" take 0
  // to mean the window itself.
  int id = 0;
  bool hasId = parseInt(first, id);
  auto dialogPtr = dynamic_cast<CDialog*>(&dialog);
  const std::string ids = std::to_string(id);
  CWnd* control = hasId ? controlOf(dialog, id) : nullptr;

  if (command == "move") {
    // One or more screen positions X Y of the window's top left corner; a dialog is dragged by
    // its caption through them.
    std::vector<CPoint> points;
    // All points are read before anything moves, so a bad one leaves the window in place. "10 20
    // 30 40" gives two points; an odd count fails, as the empty Y is no number.
    std::string left = rest;
    while (!left.empty()) {
      auto [xs, after] = splitWord(left);
      auto [ys, more] = splitWord(after);
      int x = 0, y = 0;
      if (!parseInt(xs, x) || !parseInt(ys, y)) return fail("move needs points X Y");
      points.emplace_back(x, y);
      left = more;
    }
    if (points.empty()) return fail("move needs points X Y");
    if (dialogPtr) {
      dialogPtr->MoveByUser(points);
    } else {
      // A window that is no dialog is not dragged: it goes straight to the last point and keeps
      // its size.
      CRect r;
      dialog.GetWindowRect(&r);
      dialog.MoveWindow(points.back().x, points.back().y, r.Width(), r.Height());
    }
  } else if (command == "mouse" && hasId) {
    auto [action, point] = splitWord(tail);
    auto [xs, ys] = splitWord(point);
    int x = 0, y = 0;
    static const std::pair<const char*, UINT> actions[] = {
        {"move", WM_MOUSEMOVE}, {"down", WM_LBUTTONDOWN}, {"up", WM_LBUTTONUP}, {"dblclk", WM_LBUTTONDBLCLK}};
    UINT msg = 0;
    for (auto& [name, m] : actions)
      if (lower(action) == name) msg = m;
    // A msg of 0 means that no action name matched.
    if (!msg || !parseInt(xs, x) || !parseInt(ys, y)) return fail("mouse wants move|down|up|dblclk X Y");
    CWnd* target = id == 0 ? &dialog : control;
    if (!target) return fail("no control " + ids);
    // The edit part of a combo box is a window of its own, so the mouse message goes there, and
    // the point is passed on unchanged.
    if (auto* combo = dynamic_cast<CComboBox*>(target))
      if (CWnd* edit = combo->GetEditCtrl()) target = edit;
    if (!target->MouseByUser(msg, CPoint(x, y))) return fail("control " + ids + " is disabled or hidden");
  } else if (command == "char" && hasId) {
    CWnd* target = id == 0 ? &dialog : control;
    if (auto* combo = dynamic_cast<CComboBox*>(target))
      if (CWnd* edit = combo->GetEditCtrl()) target = edit;
    if (!target || !target->IsWindowVisible() || !target->IsWindowEnabled()) return fail("no enabled control " + ids);
    std::string keys;
    for (size_t i = 0; i < tail.size(); ++i) {
      // "ab{Enter}" becomes a, b and a carriage return, and {Esc} the escape character. Other
      // braces are typed as they stand, and so is one that is never closed.
      const size_t close = tail[i] == '{' ? tail.find('}', i) : std::string::npos;
      const std::string name = close == std::string::npos ? std::string() : lower(tail.substr(i + 1, close - i - 1));
      if (name == "enter" || name == "esc") {
        keys += name == "enter" ? '\r' : '\x1b';
        i = close;
      } else {
        keys += tail[i];
      }
    }
    // The handle is kept rather than the pointer, since each character looks the window up again.
    const HWND handle = target->m_hWnd;
    target->SetFocus();
    // Each character as its character message; the window may go while it handles one.
    for (char key : keys) {
      CWnd* still = CWnd::FromHandle(handle);
      if (!still) break;
      // The cast keeps bytes above 127 from being sign-extended into the message parameter.
      still->SendMessage(WM_CHAR, static_cast<unsigned char>(key), 0);
    }
  } else if (command == "tab" && hasId) {
    auto* tabs = dynamic_cast<CTabCtrl*>(control);
    if (!tabs) return fail("no tab control " + ids);
    const int item = tabs->FindTab(CString(tail));
    if (item < 0) return fail("no tab \"" + tail + "\" in " + ids);
    if (!tabs->SelectByUser(item)) return fail("tab control " + ids + " is disabled or hidden");
  } else if (command == "select" && hasId && dynamic_cast<CComboBox*>(control)) {
    // Combo boxes have to be caught here, because the tree branch further down also takes "select"
    // and would look for a tree item.
    auto* combo = dynamic_cast<CComboBox*>(control);
    const int row = combo->FindRow(CString(tail));
    if (row < 0) return fail("no item \"" + tail + "\" in " + ids);
    if (!combo->SelectByUser(row)) return fail("combo box " + ids + " is disabled or hidden");
  } else if (command == "exit") {
    // Set before the close is sent, as SendMessage does not return until the close has been
    // handled.
    uiInput().requestExit();
    dialog.SendMessage(WM_CLOSE);
  } else if (command == "close") {
    dialog.SendMessage(WM_CLOSE);
  } else if (command == "show") {
    printWindow(dialog, out, lower(rest) == "all");
  } else if (command == "picture" && hasId) {
    const std::string file = trim(tail);
    if (file.empty()) return fail("picture needs a file");
    // Id 0 saves the window's own picture; any other id must name an owner-drawn control.
    if (id != 0 && (!control || !isDrawnControl(*control))) return fail("no owner-drawn control " + ids + " to save");
    if (id == 0) {
      // Forces a repaint first, so the picture saved is that of the present state. The record is
      // looked up again afterwards because painting runs the window's handlers.
      dialog.Invalidate();
      dialog.UpdateWindow();
      if (!dialog.record() || !dialog.record()->picture) return fail("the window drew no picture");
    }
    // Cleared so that an old error is not reported as the reason. If the save fails without
    // setting it, EIO stands in.
    errno = 0;
    if (id == 0 ? !mfc::savePicturePng(dialog, file) : !saveDrawnControl(*control, id, file)) {
      // A file that was not written fails the run, as a drawing that was not saved does.
      const std::string why = std::strerror(errno ? errno : EIO);
      uiInput().markFailed();
      return fail("the picture \"" + file + "\" could not be written: " + why);
    }
  } else if (command == "help" || command == "?") {
    printWindow(dialog, out);
    out << kLineForms;
  } else if (command == "size") {
    // The first number, parsed as an id, is the width here: "size 640 480" has id 640 and h 480.
    int h = 0;
    if (!hasId || !parseInt(tail, h) || !dialogPtr) return fail("size needs a width and a height");
    dialogPtr->SizeByUser(id, h);
  } else if (command == "key") {
    Key key;
    if (!parseKey(rest, key) || !dialogPtr) return fail("unknown key \"" + rest + "\"");
    dialogPtr->PressKeyByUser(key.vk, key.control, key.shift, key.alt);
  } else if (command == "click" && hasId) {
    // Push buttons come before toolbars. Once a button has the id, its refusal is final and no
    // toolbar is tried.
    if (auto* button = buttonOf(dialog, id)) {
      if (!button->ClickByUser()) return fail("button " + ids + " is disabled or hidden");
    } else if (CToolBar* bar = toolbarWith(dialog, static_cast<UINT>(id))) {
      if (!bar->ClickButtonByUser(static_cast<UINT>(id))) return fail("toolbar button " + ids + " is disabled or hidden");
    } else {
      return fail("no button " + ids);
    }
  } else if (command == "tip" && hasId) {
    if (CToolBar* bar = toolbarWith(dialog, static_cast<UINT>(id))) {
      out << bar->ToolTipByUser(static_cast<UINT>(id)).str() << "\n";
    } else {
      // A plain control has its tip in a separate tooltip window; a toolbar button's tip is asked
      // from the toolbar's parent above.
      CToolTipCtrl* tip = control ? CToolTipCtrl::ForTool(control->m_hWnd) : nullptr;
      if (!tip) return fail("no tooltip over " + ids);
      const CString shown = tip->ShownText();
      out << "Tip " << ids << ": " << (shown.IsEmpty() ? std::string("(hidden)") : "\"" + shown.str() + "\"") << "\n";
    }
  } else if (command == "set" && hasId) {
    if (auto* combo = dynamic_cast<CComboBox*>(control)) {
      // A combo box that is a pure list is changed with "select" instead.
      if (!combo->IsEditable()) return fail("combo box " + ids + " takes no typed text");
      if (!combo->TypeByUser(tail.c_str())) return fail("combo box " + ids + " is disabled or hidden");
    } else {
      auto* edit = dynamic_cast<CEdit*>(control);
      if (!edit || !edit->TypeByUser(tail.c_str())) return fail("no enabled edit box " + ids);
    }
  } else if (command == "check" && hasId) {
    auto* box = dynamic_cast<CButton*>(control);
    int want = 0;
    if (!box || !box->IsCheckKind() || !parseInt(tail, want) || want < 0 || want > 2) return fail("no check box " + ids);
    const UINT kind = box->GetButtonStyle();
    if (want == 2 && kind != BS_AUTO3STATE && kind != BS_3STATE) return fail("check box " + ids + " has no third state");
    // Clicking a set radio button does not clear it, so asking for 0 is refused at once.
    if (box->IsRadio() && want == 0 && box->GetCheck()) return fail("radio button " + ids + " is cleared by another of its group");
    // The state is reached by clicking, so the handlers run as they do for a user. Going from 2 to
    // 1 on a box that cycles 0, 1, 2 takes two clicks, by way of 0. The limit of three ends the
    // loop for a box that never gets there.
    for (int clicks = 0; box->GetCheck() != want && clicks < 3; ++clicks)
      if (!box->ClickByUser()) return fail("check box " + ids + " is disabled or hidden");
    // Checked once more, because a click handler may have set the state back.
    if (box->GetCheck() != want) return fail("check box " + ids + " does not take " + tail + " from a click");
  } else if (command == "focus" && hasId) {
    if (!control || !control->IsWindowVisible() || !control->IsWindowEnabled()) return fail("no enabled control " + ids);
    control->SetFocus();
  } else if (command == "type") {
    // Here the whole rest is text, so a leading number is typed and not taken as an id.
    auto* edit = dynamic_cast<CEdit*>(CWnd::GetFocus());
    if (!edit || !edit->TypeByUser(rest.c_str())) return fail("no edit box has the focus");
  } else if (command == "select" && hasId && dynamic_cast<CListBox*>(control)) {
    auto* box = dynamic_cast<CListBox*>(control);
    bool withControl = false, withShift = false;
    std::string rowText = tail;
    // Modifiers are split off just for lists with multiple selection; in a single-selection list a
    // row whose text ends in " ctrl" can still be named.
    if (box->IsMultiple()) takeModifier(rowText, withControl, withShift);
    int row = box->FindRow(CString(rowText));
    if (row < 0) return fail("no row \"" + rowText + "\" in " + ids);
    // The keys are held down for the time of the click, so code that asks for the key state during
    // it sees them. They are released before the result is tested, so a failure cannot leave them
    // down.
    setKeysDown(withControl, withShift, false);
    const BOOL selected = box->SelectByUser(row);
    setKeysDown(false, false, false);
    if (!selected) return fail("list " + ids + " is disabled or hidden");
  } else if (command == "select" && hasId && dynamic_cast<CListCtrl*>(control)) {
    auto* list = dynamic_cast<CListCtrl*>(control);
    int row = list->FindRow(CString(tail));
    if (row < 0 || !list->ClickRowByUser(row)) return fail("no row \"" + tail + "\" in " + ids);
  } else if (command == "dblclick" && hasId && dynamic_cast<CListBox*>(control)) {
    if (!dynamic_cast<CListBox*>(control)->DoubleClickByUser()) return fail("the list " + ids + " is disabled");
  } else if (command == "cell" && hasId && dynamic_cast<CListCtrl*>(control)) {
    auto* list = dynamic_cast<CListCtrl*>(control);
    std::string cell = tail;
    const size_t last = cell.find_last_of(' ');
    const std::string modifier = last == std::string::npos ? std::string() : lower(cell.substr(last + 1));
    // This control is a flag and hides the pointer of the same name outside the branch.
    const bool control = modifier == "ctrl", shift = modifier == "shift";
    if (control || shift) cell = cell.substr(0, last);
    // The column is read from the end, so the row text may contain blanks: "Net total 2 ctrl"
    // loses the modifier, then splits into row "Net total" and column 2.
    const size_t space = cell.find_last_of(' ');
    int column = -1;
    if (space == std::string::npos || !parseInt(cell.substr(space + 1), column)) return fail("cell wants a row and a column");
    const int row = list->FindRow(CString(cell.substr(0, space)));
    if (row < 0) return fail("no row \"" + cell.substr(0, space) + "\" in " + ids);
    setKeysDown(control, shift, false);
    const BOOL clicked = list->ClickCellByUser(row, column);
    setKeysDown(false, false, false);
    if (!clicked) return fail("no cell " + std::to_string(column) + " in " + ids);
  } else if (command == "dblclick" && hasId && dynamic_cast<CListCtrl*>(control)) {
    auto* list = dynamic_cast<CListCtrl*>(control);
    BOOL done = FALSE;
    if (lower(tail) == "below") {
      // A point two pixels under the last row: with 3 rows it is the header height plus three row
      // heights plus 2.
      done = list->DoubleClickAtByUser(CPoint(1, kListHeaderHeight + list->GetItemCount() * kListRowHeight + 2));
    } else {
      // Without a text the selected row is used; -1 starts the search before the first row.
      int row = tail.empty() ? list->GetNextItem(-1, LVNI_SELECTED) : list->FindRow(CString(tail));
      if (row < 0) return fail("no row \"" + tail + "\" in " + ids);
      done = list->DoubleClickRowByUser(row);
    }
    if (!done) return fail("the list " + ids + " is disabled");
  } else if ((command == "select" || command == "expand" || command == "collapse") && hasId) {
    CTreeCtrl* tree = treeWithId(dialog, id);
    // No tree and no such path end in the same message, since a missing tree gives a null item.
    HTREEITEM item = tree ? tree->FindPath(CString(tail)) : nullptr;
    if (!item) return fail("no tree item \"" + tail + "\" in " + ids);
    BOOL done = command == "select" ? tree->SelectByUser(item)
                : command == "expand" ? tree->ExpandByUser(item) : tree->CollapseByUser(item);
    // Besides a hidden or disabled tree, this reports an item already in the wanted state, one
    // without children to expand, or a veto by the parent.
    if (!done) return fail("the tree did not " + command + " \"" + tail + "\"");
  } else if ((command == "dblclick" || command == "rclick") && hasId) {
    CTreeCtrl* tree = treeWithId(dialog, id);
    if (!tree) return fail("no tree " + ids);
    bool withControl = lower(tail) == "ctrl";
    // The click names no item, so a script selects the item first. Holding Ctrl works as in the
    // list branches and is undone before the result is tested.
    setKeysDown(withControl, false, false);
    BOOL done = command == "dblclick" ? tree->DoubleClickByUser() : tree->RightClickByUser();
    setKeysDown(false, false, false);
    if (!done) return fail("the tree is disabled");
  } else {
    return fail("unknown command \"" + line + "\"");
  }
  return true;
}

}  // namespace

void printWindow(CWnd& window, std::ostream& out, bool allTreeItems) {
  Window* w = window.record();
  if (!w) return;
  out << "[" << w->text << "]";
  if (w->exStyle & WS_EX_TOPMOST) out << " (topmost)";
  if (w->style & WS_DISABLED) out << " (disabled)";
  out << "\n";
  // Push buttons are gathered while the other controls are printed and come out together as the
  // last line.
  std::string buttons;
  // Toolbars first (they sit at the top), then the controls in creation order.
  std::vector<HWND> order;
  for (int pass = 0; pass < 2; ++pass)
    for (HWND h : w->children) {
      Window* c = findWindow(h);
      // Pass 0 keeps the toolbars and pass 1 all the others, since the two truth values must
      // agree.
      if (c && (c->className == WC_TOOLBAR) == (pass == 0)) order.push_back(h);
    }
  for (HWND h : order) {
    // Looked up again because the tooltip requests below send messages to the parent, whose
    // handlers may have destroyed a window in the meantime.
    Window* c = findWindow(h);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    std::string disabled = (c->style & WS_DISABLED) ? " (disabled)" : "";
    if (c->className == WC_TOOLBAR && c->toolbar) {
      auto* bar = dynamic_cast<CToolBar*>(CWnd::FromHandle(h));
      out << "Toolbar" << disabled << ":";
      for (const ToolbarButton& b : c->toolbar->buttons) {
        if (b.separator) {
          out << " |";
        } else if (!b.hidden) {
          // The tip is asked from the parent, so printing a toolbar runs its notification handler
          // once for each button shown.
          std::string tip = bar ? bar->ToolTipByUser(b.command).str() : std::string();
          out << " [" << b.command << (tip.empty() ? "" : " " + tip) << (b.enabled ? "" : " (disabled)") << "]";
        }
      }
      out << "\n";
    } else if (c->className == WC_TREEVIEW) {
      out << "Tree " << c->id << disabled << ":\n";
      if (auto* tree = dynamic_cast<CTreeCtrl*>(CWnd::FromHandle(h))) tree->Print(out, allTreeItems);
    } else if (c->className == WC_LISTVIEW) {
      out << "List " << c->id << disabled << ":\n";
      if (auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(h))) list->Print(out);
    } else if (c->className == WC_LISTBOX) {
      out << "List " << c->id << disabled << ":\n";
      if (auto* box = dynamic_cast<CListBox*>(CWnd::FromHandle(h))) box->Print(out);
    } else if (c->className == WC_PROGRESS && c->progress) {
      // Shown relative to the lower end: a range of 10 to 60 at position 35 prints as 25 of 50.
      out << "Progress " << c->id << ": " << c->progress->pos - c->progress->lower << " of "
          << c->progress->upper - c->progress->lower << "\n";
    } else if (c->className == WC_EDIT) {
      out << "Edit " << c->id << disabled << ": \"" << c->text << "\"\n";
    } else if (c->className == WC_COMBOBOX) {
      auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(h));
      out << "Combo " << c->id << disabled << ": \"" << c->text << "\"" << (combo && !combo->IsEditable() ? " (list)" : "")
          << "\n";
      if (combo) combo->Print(out);
    } else if (c->className == WC_TABCONTROL) {
      out << "Tab " << c->id << disabled << ":";
      if (auto* tabs = dynamic_cast<CTabCtrl*>(CWnd::FromHandle(h))) tabs->Print(out);
      out << "\n";
    } else if (c->className == "#32770") {
      out << "Page ";
      // A page is printed by the same function, so it has its own title line and its own line of
      // buttons.
      printWindow(*CWnd::FromHandle(h), out, allTreeItems);
    } else if (c->className == WC_BUTTON) {
      auto* button = dynamic_cast<CButton*>(CWnd::FromHandle(h));
      std::string shown = button ? button->Shown() : c->text;
      if (c->bitmap) shown += (shown.empty() ? "" : " ") + std::string("<bitmap>");
      const bool pushLike = (c->style & BS_PUSHLIKE) != 0;
      static const char* const marks[] = {"[ ]", "[x]", "[-]"};
      if (button && button->IsRadio()) {
        out << "Radio " << c->id << (c->check ? ": (o) " : ": ( ) ") << shown << disabled << "\n";
      } else if (button && button->IsCheckKind()) {
        // The clamp keeps the index inside the three marks whatever the stored check value is.
        out << (pushLike ? "Toggle " : "Check ") << c->id << ": " << marks[std::clamp(c->check, 0, 2)] << " " << shown
            << disabled << "\n";
      } else if ((c->style & BS_TYPEMASK) != BS_GROUPBOX) {
        // Group boxes are left out because they are frames and cannot be clicked.
        buttons += " [" + std::to_string(c->id) + " " + shown + "]" + disabled;
      }
    } else if (c->className == WC_STATIC && !c->text.empty()) {
      out << c->text << "\n";
    }
  }
  if (!buttons.empty()) out << "Buttons:" << buttons << "\n";
}

}  // namespace mfc
