// Reading the popup menu file into the popup table: "**NAME" headers, "[label]command" items,
// "[--]" separators and one level of submenus ("[->Title]" opens, "[<-Item]command" closes).
#include "contextmenus/popuptable.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "text.h"
#include "win/paths.h"

namespace {

// A submenu being read: its title and its menu until it is appended to the popup.
struct OpenSubmenu {
  // A set handle means that a submenu is open. It belongs to this struct until load() appends it
  // to a popup; load() must then null it, or discard() would destroy a menu in use.
  HMENU menu = nullptr;
  std::string title;
  void discard() {
    if (menu) DestroyMenu(menu);
    menu = nullptr;
  }
};

// One line of the file without its line end (a CR before the LF goes too); false at the end.
bool readLine(FILE* file, std::string& line) {
  line.clear();
  int c;
  // Tells a blank line from the end of the file: a lone line feed gives an empty line and true,
  // the end gives false. A last line without a line end is still returned.
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

}  // namespace

void CTQPopupMenuTable::clear() {
  m_popups.clear();
  // Slot 0 stays empty, so the first entry gets index 1 and id 5001.
  m_commands.assign(1, std::string());
}

int CTQPopupMenuTable::load(const char* path) {
  FILE* file = path ? std::fopen(win::nativePath(path).c_str(), "rb") : nullptr;
  if (!file) return 0;
  // Emptied only once the file is open; a path that cannot be opened leaves the old table in
  // place.
  clear();
  m_errors.clear();
  CTQPopupMenu* popup = nullptr;
  OpenSubmenu sub;
  int lineNumber = 0, subLine = 0;
  std::unordered_map<std::string, int> headerLines;
  auto error = [&](int at, const std::string& what) {
    m_errors.push_back(win::nativePath(path) + ", line " + std::to_string(at) + ": " + what);
  };
  auto unclosed = [&]() {
    if (sub.menu) error(subLine, "the submenu \"" + sub.title + "\" is not closed ([<-...]); its items are left out.");
    sub.discard();
  };
  auto addItem = [&](HMENU menu, const std::string& text, const std::string& command) {
    // The id comes from the size before the push, so this line must precede it. The count runs on
    // across popups: the third item of the file gets id 5003 and its command goes to index 3.
    AppendMenu(menu, MF_STRING, 5000 + m_commands.size(), text.c_str());
    m_commands.push_back(command);
  };
  std::string line;
  while (readLine(file, line)) {
    ++lineNumber;
    size_t start = 0;
    while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start]))) ++start;
    line.erase(0, start);
    if (line.empty() || line[0] == ';' || line[0] == '/') continue;
    if (line.compare(0, 2, "**") == 0) {
      // A header ends the popup before it, so a submenu still open is reported and destroyed here,
      // before the current popup changes.
      unclosed();
      const std::string name = popsel::upper(line.substr(2));
      const auto given = headerLines.emplace(name, lineNumber);
      if (!given.second) {
        error(lineNumber, "the popup " + line.substr(2) + " was given on line " + std::to_string(given.first->second) +
                              "; this one is left out.");
        // With no current popup, the lines under the repeated header are skipped until the next
        // new one.
        popup = nullptr;
        continue;
      }
      auto made = std::make_unique<CTQPopupMenu>();
      popup = made.get();
      m_popups[name] = std::move(made);
      continue;
    }
    if (!popup) continue;
    size_t open = line.find('['), close = line.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    const std::string label = line.substr(open + 1, close - open - 1);
    const std::string command = line.substr(close + 1);
    if (label.compare(0, 2, "->") == 0 && !sub.menu) {
      sub.menu = CreatePopupMenu();
      sub.title = label.substr(2);
      subLine = lineNumber;
    } else if (label.compare(0, 2, "<-") == 0 && sub.menu) {
      addItem(sub.menu, label.substr(2), command);
      AppendMenu(popup->handle(), MF_POPUP, reinterpret_cast<UINT_PTR>(sub.menu), sub.title.c_str());
      sub.menu = nullptr;
    } else if (label == "--") {
      AppendMenu(sub.menu ? sub.menu : popup->handle(), MF_SEPARATOR, 0, nullptr);
    } else {
      addItem(sub.menu ? sub.menu : popup->handle(), label, command);
    }
  }
  unclosed();
  std::fclose(file);
  return 1;
}

CTQPopupMenu* CTQPopupMenuTable::findPopup(const char* name) const {
  auto it = m_popups.find(popsel::upper(name ? name : ""));
  return it == m_popups.end() ? nullptr : it->second.get();
}

CString CTQPopupMenuTable::getCommandText(long id) const {
  // Reverses addItem(): id 5002 gives index 2. An id outside the table, such as 0, gives an empty
  // text.
  long index = id - 5000;
  if (index < 0 || index >= static_cast<long>(m_commands.size())) return CString();
  return CString(m_commands[static_cast<size_t>(index)].c_str());
}
