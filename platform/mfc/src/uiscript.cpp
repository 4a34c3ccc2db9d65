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

#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/listctrl.h"
#include "mfc/progress.h"
#include "mfc/toolbar.h"
#include "mfc/treectrl.h"
#include "window_model.h"
#include "win/recorder.h"
#include "win/shell.h"

namespace mfc {

void UiInput::push(std::string line) { m_queued.push_back(std::move(line)); }

void UiInput::clear() {
  m_queued.clear();
  m_in = nullptr;
  m_prompt.clear();
  m_exit = false;
  m_stopOnFailure = false;
  m_failed = false;
}

void UiInput::setStream(std::istream* in, std::string prompt) {
  m_in = in;
  m_prompt = std::move(prompt);
}

void UiInput::setOutput(std::ostream* out) { m_out = out; }

std::ostream& UiInput::out() const { return m_out ? *m_out : std::cout; }

std::optional<std::string> UiInput::next() {
  if (!m_queued.empty()) {
    std::string line = std::move(m_queued.front());
    m_queued.pop_front();
    return line;
  }
  if (!m_in) return std::nullopt;
  if (!m_prompt.empty()) out() << m_prompt << std::flush;
  std::string line;
  if (!std::getline(*m_in, line)) {
    m_in = nullptr;
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

UiInput& uiInput() {
  static UiInput input;
  return input;
}

bool attachTerminal(const std::string& prompt, std::string* error) {
  UiInput& input = uiInput();
  input.setOutput(&std::cout);
  static std::ifstream script;
  const char* scriptPath = std::getenv("TORQVANE_UI_SCRIPT");
  bool terminal = false;
  if (scriptPath && *scriptPath) {
    script.open(scriptPath);
    if (!script) {
      if (error) *error = std::string("cannot read the UI script ") + scriptPath + ": " + std::strerror(errno);
      return false;
    }
    input.setStream(&script);
    input.setStopOnFailure(true);
  } else {
    terminal = isatty(STDIN_FILENO) != 0;
    input.setStream(&std::cin, terminal ? prompt : std::string());
    input.setStopOnFailure(!terminal);
  }
  win::recorder().setListener([](const win::Event& e) { std::cout << win::shownLine(e) << std::endl; });
  if (terminal) {
    win::answers().setFallback([](const win::Event& question) -> std::optional<std::string> {
      std::cout << win::messageBoxQuestion(question) << std::flush;
      std::string line;
      if (!std::getline(std::cin, line)) return std::nullopt;
      return line;
    });
  }
  return true;
}

namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Splits "word rest" into the word and the trimmed rest.
std::pair<std::string, std::string> splitWord(const std::string& s) {
  size_t space = s.find_first_of(" \t");
  if (space == std::string::npos) return {s, {}};
  return {s.substr(0, space), trim(s.substr(space))};
}

bool parseInt(const std::string& s, int& value) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 0);
  if (*end) return false;
  value = static_cast<int>(v);
  return true;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Key {
  UINT vk = 0;
  bool control = false, shift = false, alt = false;
};

bool parseKey(const std::string& text, Key& key) {
  std::string rest = text;
  for (;;) {
    size_t plus = rest.find('+');
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    std::string mod = lower(rest.substr(0, plus));
    if (mod == "ctrl" || mod == "control") key.control = true;
    else if (mod == "shift") key.shift = true;
    else if (mod == "alt") key.alt = true;
    else return false;
    rest = rest.substr(plus + 1);
  }
  std::string name = lower(rest);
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
    auto* bar = dynamic_cast<CToolBar*>(CWnd::FromHandle(c));
    if (bar && bar->CommandToIndex(command) >= 0) return bar;
  }
  return nullptr;
}

CTreeCtrl* treeWithId(CWnd& dialog, int id) { return dynamic_cast<CTreeCtrl*>(dialog.GetDlgItem(id)); }

}  // namespace

bool runUiLine(CWnd& dialog, const std::string& rawLine) {
  std::ostream& out = uiInput().out();
  std::string line = trim(rawLine);
  if (line.empty() || line[0] == '#') return true;
  auto [command, rest] = splitWord(line);
  command = lower(command);
  auto [first, tail] = splitWord(rest);
  int id = 0;
  bool hasId = parseInt(first, id);
  auto dialogPtr = dynamic_cast<CDialog*>(&dialog);
  const std::string ids = std::to_string(id);
  auto fail = [&](const std::string& why) {
    out << "ui: " << why << "\n";
    return false;
  };

  if (command == "exit") {
    uiInput().requestExit();
    dialog.SendMessage(WM_CLOSE);
  } else if (command == "close") {
    dialog.SendMessage(WM_CLOSE);
  } else if (command == "answer" && !rest.empty()) {
    win::answers().push(rest);
  } else if (command == "show") {
    printWindow(dialog, out, lower(rest) == "all");
  } else if (command == "size") {
    int h = 0;
    if (!hasId || !parseInt(tail, h) || !dialogPtr) return fail("size needs a width and a height");
    dialogPtr->SizeByUser(id, h);
  } else if (command == "key") {
    Key key;
    if (!parseKey(rest, key) || !dialogPtr) return fail("unknown key \"" + rest + "\"");
    dialogPtr->PressKeyByUser(key.vk, key.control, key.shift, key.alt);
  } else if (command == "click" && hasId) {
    if (auto* button = dynamic_cast<CButton*>(dialog.GetDlgItem(id))) {
      if (!button->ClickByUser()) return fail("button " + ids + " is disabled or hidden");
    } else if (CToolBar* bar = toolbarWith(dialog, static_cast<UINT>(id))) {
      if (!bar->ClickButtonByUser(static_cast<UINT>(id))) return fail("toolbar button " + ids + " is disabled or hidden");
    } else {
      return fail("no button " + ids);
    }
  } else if (command == "tip" && hasId) {
    CToolBar* bar = toolbarWith(dialog, static_cast<UINT>(id));
    if (!bar) return fail("no toolbar button " + ids);
    out << bar->ToolTipByUser(static_cast<UINT>(id)).str() << "\n";
  } else if (command == "set" && hasId) {
    auto* edit = dynamic_cast<CEdit*>(dialog.GetDlgItem(id));
    if (!edit || !edit->TypeByUser(tail.c_str())) return fail("no enabled edit box " + ids);
  } else if (command == "check" && hasId) {
    auto* box = dynamic_cast<CButton*>(dialog.GetDlgItem(id));
    int want = 0;
    if (!box || !parseInt(tail, want)) return fail("no check box " + ids);
    if ((box->GetCheck() != 0) != (want != 0) && !box->ClickByUser()) return fail("check box " + ids + " is disabled");
  } else if (command == "focus" && hasId) {
    CWnd* control = dialog.GetDlgItem(id);
    if (!control || !control->IsWindowVisible() || !control->IsWindowEnabled()) return fail("no enabled control " + ids);
    control->SetFocus();
  } else if (command == "type") {
    auto* edit = dynamic_cast<CEdit*>(CWnd::GetFocus());
    if (!edit || !edit->TypeByUser(rest.c_str())) return fail("no edit box has the focus");
  } else if (command == "select" && hasId && dynamic_cast<CListBox*>(dialog.GetDlgItem(id))) {
    auto* box = dynamic_cast<CListBox*>(dialog.GetDlgItem(id));
    int row = box->FindRow(CString(tail));
    if (row < 0 || !box->SelectByUser(row)) return fail("no row \"" + tail + "\" in " + ids);
  } else if (command == "select" && hasId && dynamic_cast<CListCtrl*>(dialog.GetDlgItem(id))) {
    auto* list = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(id));
    int row = list->FindRow(CString(tail));
    if (row < 0 || !list->ClickRowByUser(row)) return fail("no row \"" + tail + "\" in " + ids);
  } else if (command == "dblclick" && hasId && dynamic_cast<CListBox*>(dialog.GetDlgItem(id))) {
    if (!dynamic_cast<CListBox*>(dialog.GetDlgItem(id))->DoubleClickByUser()) return fail("the list " + ids + " is disabled");
  } else if (command == "cell" && hasId && dynamic_cast<CListCtrl*>(dialog.GetDlgItem(id))) {
    auto* list = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(id));
    std::string cell = tail;
    const size_t last = cell.find_last_of(' ');
    const std::string modifier = last == std::string::npos ? std::string() : lower(cell.substr(last + 1));
    const bool control = modifier == "ctrl", shift = modifier == "shift";
    if (control || shift) cell = cell.substr(0, last);
    const size_t space = cell.find_last_of(' ');
    int column = -1;
    if (space == std::string::npos || !parseInt(cell.substr(space + 1), column)) return fail("cell wants a row and a column");
    const int row = list->FindRow(CString(cell.substr(0, space)));
    if (row < 0) return fail("no row \"" + cell.substr(0, space) + "\" in " + ids);
    setKeysDown(control, shift, false);
    const BOOL clicked = list->ClickCellByUser(row, column);
    setKeysDown(false, false, false);
    if (!clicked) return fail("no cell " + std::to_string(column) + " in " + ids);
  } else if (command == "dblclick" && hasId && dynamic_cast<CListCtrl*>(dialog.GetDlgItem(id))) {
    auto* list = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(id));
    BOOL done = FALSE;
    if (lower(tail) == "below") {
      done = list->DoubleClickAtByUser(CPoint(1, kListHeaderHeight + list->GetItemCount() * kListRowHeight + 2));
    } else {
      int row = tail.empty() ? list->GetNextItem(-1, LVNI_SELECTED) : list->FindRow(CString(tail));
      if (row < 0) return fail("no row \"" + tail + "\" in " + ids);
      done = list->DoubleClickRowByUser(row);
    }
    if (!done) return fail("the list " + ids + " is disabled");
  } else if ((command == "select" || command == "expand" || command == "collapse") && hasId) {
    CTreeCtrl* tree = treeWithId(dialog, id);
    HTREEITEM item = tree ? tree->FindPath(CString(tail)) : nullptr;
    if (!item) return fail("no tree item \"" + tail + "\" in " + ids);
    BOOL done = command == "select" ? tree->SelectByUser(item)
                : command == "expand" ? tree->ExpandByUser(item) : tree->CollapseByUser(item);
    if (!done) return fail("the tree did not " + command + " \"" + tail + "\"");
  } else if ((command == "dblclick" || command == "rclick") && hasId) {
    CTreeCtrl* tree = treeWithId(dialog, id);
    if (!tree) return fail("no tree " + ids);
    bool withControl = lower(tail) == "ctrl";
    setKeysDown(withControl, false, false);
    BOOL done = command == "dblclick" ? tree->DoubleClickByUser() : tree->RightClickByUser();
    setKeysDown(false, false, false);
    if (!done) return fail("the tree is disabled");
  } else {
    return fail("unknown command \"" + line + "\"");
  }
  return true;
}

void printWindow(CWnd& window, std::ostream& out, bool allTreeItems) {
  Window* w = window.record();
  if (!w) return;
  out << "[" << w->text << "]";
  if (w->exStyle & WS_EX_TOPMOST) out << " (topmost)";
  if (w->style & WS_DISABLED) out << " (disabled)";
  out << "\n";
  std::string buttons;
  // Toolbars first (they sit at the top), then the controls in creation order.
  std::vector<HWND> order;
  for (int pass = 0; pass < 2; ++pass)
    for (HWND h : w->children) {
      Window* c = findWindow(h);
      if (c && (c->className == WC_TOOLBAR) == (pass == 0)) order.push_back(h);
    }
  for (HWND h : order) {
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
      out << "Progress " << c->id << ": " << c->progress->pos - c->progress->lower << " of "
          << c->progress->upper - c->progress->lower << "\n";
    } else if (c->className == WC_EDIT) {
      out << "Edit " << c->id << disabled << ": \"" << c->text << "\"\n";
    } else if (c->className == WC_BUTTON && (c->style & 0xF) == BS_AUTOCHECKBOX) {
      out << "Check " << c->id << (c->check ? ": [x] " : ": [ ] ") << c->text << disabled << "\n";
    } else if (c->className == WC_BUTTON) {
      buttons += " [" + std::to_string(c->id) + " " + c->text + "]" + disabled;
    } else if (c->className == WC_STATIC && !c->text.empty()) {
      out << c->text << "\n";
    }
  }
  if (!buttons.empty()) out << "Buttons:" << buttons << "\n";
}

}  // namespace mfc
