// The layout file cache, the section lookup and the entry parser.
#include "layoutfile.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "win/paths.h"

namespace {

// Appended after the kept lines of a file. line() answers null for it, so a reader walking down
// from one file's section stops there instead of running into the next file's lines.
const char* const kEndMark = "**END_OF_FILE**";

bool startsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i)
    if (i >= text.size() || std::toupper(static_cast<unsigned char>(text[i])) !=
                                std::toupper(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// The null test has to come first, as line() gives null at the end mark and outside the range.
bool isSectionEnd(const std::string* line) { return !line || line->compare(0, 3, "***") == 0; }

// The combo description after the keyword and its '(' are gone; false drops the entry.
bool parseComboSpec(const std::string& text, OptbarEntry& entry) {
  // With `"Scale", A:B, C) x] tail` the caption is Scale, display A, send B, selection C and tail
  // "tail". What stands between the parenthesis and the bracket is skipped.
  size_t open = text.find_first_not_of(" \t");
  if (open == std::string::npos || text[open] != '"') return false;
  const size_t close = text.find('"', open + 1);
  const size_t comma = text.find(',', open + 1);
  if (close == std::string::npos || comma == std::string::npos) return false;
  // The caption ends at the quote or at the first comma, whichever comes sooner, so a caption
  // cannot contain a comma.
  entry.caption = tqOptbarTrim(text.substr(open + 1, std::min(close, comma) - open - 1));
  const size_t paren = text.find(')', comma + 1);
  if (paren == std::string::npos) return false;
  const size_t bracket = text.find(']', paren + 1);
  if (bracket == std::string::npos) return false;
  std::string vars = text.substr(comma + 1, paren - comma - 1);
  const size_t selectionAt = vars.find(',', 1);
  if (selectionAt != std::string::npos) {
    entry.selection = tqOptbarTrim(vars.substr(selectionAt + 1));
    vars.resize(selectionAt);
  }
  const size_t colon = vars.find(':', 1);
  entry.display = tqOptbarTrim(vars.substr(0, colon));
  // Without a colon one name serves both as the shown and the sent list.
  entry.send = colon == std::string::npos ? entry.display : tqOptbarTrim(vars.substr(colon + 1));
  entry.tail = tqOptbarTrim(text.substr(bracket + 1));
  return true;
}

}  // namespace

std::string tqOptbarTrim(const std::string& text, const char* blanks) {
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Changes ASCII letters only and ignores the locale, so a section name gives the same key when it
// is stored and when it is looked up.
std::string tqOptbarUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Empty pieces before a separator are kept, so that positions in two parallel lists still match;
// an empty last piece is dropped. "a||b|" gives a, an empty piece and b.
std::vector<std::string> tqSplitOptbarList(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
    pieces.push_back(tqOptbarTrim(text.substr(from, at - from)));
  std::string last = tqOptbarTrim(text.substr(from), " ");
  if (!last.empty()) pieces.push_back(last);
  return pieces;
}

bool OptbarLayoutCache::load(const std::string& path) {
  // Taken before the file is read: a change made during the reading leaves the older stamp stored,
  // and the next load sees a difference.
  const win::FileStamp stamp = win::fileStamp(path);
  if (isCached(path)) {
    auto known = m_stamps.find(path);
    if (known != m_stamps.end() && known->second == stamp) return true;
    // The old lines stay in m_lines and the new copy is appended, so line numbers already handed
    // out keep their text. If the file can no longer be read, findSection() answers -1 for it.
    m_index.erase(path);
  }
  const std::string native = win::nativePath(path);
  std::error_code error;
  // Opening a directory as a stream can succeed on some platforms and would then pass for a file
  // without lines.
  if (std::filesystem::is_directory(native, error)) return false;
  std::ifstream in(native);
  if (!in) return false;
  const size_t old = m_lines.size();
  std::vector<int> fileLines;  // the file's line number of each line kept
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = tqOptbarTrim(line);
    if (line.empty() || line[0] == ';') continue;
    m_lines.push_back(line);
    fileLines.push_back(number);
  }
  std::vector<std::string>& faults = m_faults[path];
  faults.clear();
  if (m_lines.size() > old) {
    m_lines.push_back(kEndMark);
    m_index[path] = static_cast<int>(old);
    m_stamps[path] = stamp;
    // Keyed by the copy's first line, not by path, so a reloaded file starts with a fresh section
    // table.
    auto& sections = m_sections[static_cast<int>(old)];
    for (size_t n = old; n + 1 < m_lines.size(); ++n) {
      if (m_lines[n].compare(0, 3, "***") != 0) continue;
      // The stored number is that of the line after the header, where the title is expected. With
      // old 100 and a header at 104, 105 is stored, and 105 - 1 - 100 = 4 finds the header's file
      // line again. emplace keeps the first of two equal names.
      const auto made = sections.emplace(tqOptbarUpper(m_lines[n]), static_cast<int>(n) + 1);
      if (!made.second)
        faults.push_back(native + ", line " + std::to_string(fileLines[n - old]) + ": the section " + m_lines[n] +
                         " was given on line " + std::to_string(fileLines[made.first->second - 1 - old]) +
                         "; this one is not used.");
    }
  }
  return true;
}

// The pointer leads into m_lines, which load() may reallocate when it appends, so it must not be
// kept across a load.
const std::string* OptbarLayoutCache::line(int n) const {
  if (n < 0 || n >= static_cast<int>(m_lines.size()) || m_lines[n] == kEndMark) return nullptr;
  return &m_lines[n];
}

int OptbarLayoutCache::findSection(const std::string& path, const std::string& section) const {
  auto found = m_index.find(path);
  if (found == m_index.end()) return -1;
  auto sections = m_sections.find(found->second);
  if (sections == m_sections.end()) return -1;
  auto at = sections->second.find(tqOptbarUpper("***" + section));
  return at == sections->second.end() ? -1 : at->second;
}

// "[Line]x" gives the caption Line and the close action x; a line ending in a bracket is caption
// up to that bracket and has no close action. The first character is dropped without being looked
// at.
bool tqParseOptbarTitle(const std::string& line, std::string& caption, std::string& closeAction) {
  caption.clear();
  closeAction.clear();
  if (line.size() < 2) return false;
  const std::string rest = line.substr(1);
  if (rest.back() == ']') {
    caption = rest.substr(0, rest.size() - 1);
    return true;
  }
  const size_t close = rest.find(']', 1);
  if (close == std::string::npos) return false;
  caption = rest.substr(0, close);
  closeAction = rest.substr(close + 1);
  return true;
}

OptbarEntry tqParseOptbarEntry(const std::string& line) {
  OptbarEntry entry;
  const size_t close = line.find(']', 1);
  if (line.empty() || line[0] != '[' || close == std::string::npos || close == 1) return entry;
  const std::string rest = line.substr(1);
  if (startsWithNoCase(rest, "_ComboSe")) {
    size_t skip;
    // The longer keyword is tested before its own prefix, or the editable form would be taken for
    // the plain one. Each skip is the keyword's length plus one for the parenthesis: 10 + 1 here.
    if (startsWithNoCase(rest, "_ComboSetE")) {
      entry.setCombo = entry.editable = true;
      skip = 11;
    } else if (startsWithNoCase(rest, "_ComboSet")) {
      entry.setCombo = true;
      skip = 10;
    } else if (startsWithNoCase(rest, "_ComboSendE")) {
      entry.editable = true;
      skip = 12;
    } else {
      skip = 11;
    }
    if (rest.size() >= skip && parseComboSpec(rest.substr(skip), entry)) entry.kind = OptbarEntry::kCombo;
    return entry;
  }
  if (startsWithNoCase(rest, "_Button")) {
    const std::string after = rest.size() > 8 ? rest.substr(8) : std::string();
    const size_t paren = after.find(')');
    entry.picture = tqOptbarTrim(paren != std::string::npos && paren >= 1 ? after.substr(0, paren) : after);
    entry.tail = line.substr(close + 1);
    entry.kind = OptbarEntry::kPictureButton;
    return entry;
  }
  if (startsWithNoCase(rest, "_Picture")) {
    const size_t open = rest.find('(', 1);
    if (open == std::string::npos) return entry;
    const size_t paren = rest.find(')', std::max<size_t>(open + 1, 1));
    if (paren == std::string::npos) return entry;
    entry.picture = tqOptbarTrim(rest.substr(open + 1, paren - open - 1));
    entry.kind = OptbarEntry::kPicture;
    return entry;
  }
  const std::string bracketText = line.substr(1, close - 1);
  if (bracketText == "--") {
    entry.kind = OptbarEntry::kGap;
  } else if (bracketText == "**") {
    entry.kind = OptbarEntry::kRowBreak;
  } else {
    // Bracket text that matches no keyword or mark becomes the caption of a plain button.
    entry.kind = OptbarEntry::kButton;
    entry.caption = bracketText;
    entry.tail = line.substr(close + 1);
  }
  return entry;
}

// Takes the number findSection() returns; -1 gives an empty section. The first line counts as the
// title even if it does not parse, which leaves titleSet false, and is never read as an entry.
OptbarSection tqReadOptbarSection(const OptbarLayoutCache& cache, int start) {
  OptbarSection section;
  const std::string* title = cache.line(start);
  if (start < 0 || isSectionEnd(title)) return section;
  section.hasTitle = true;
  section.titleSet = tqParseOptbarTitle(*title, section.caption, section.closeAction);
  for (int n = start + 1;; ++n) {
    const std::string* text = cache.line(n);
    if (isSectionEnd(text)) break;
    OptbarEntry entry = tqParseOptbarEntry(*text);
    if (entry.kind != OptbarEntry::kIgnored) section.entries.push_back(std::move(entry));
  }
  return section;
}

OptbarComboContents tqOptbarComboContents(const OptbarEntry& entry,
                                          const std::function<std::string(const std::string&)>& resolve,
                                          const std::function<bool(const std::string&, std::string&)>& remembered) {
  OptbarComboContents combo;
  if (entry.caption.empty() || entry.display.empty() || entry.tail.empty()) return combo;
  const std::string displayValue = resolve(entry.display);
  const std::string sendValue = resolve(entry.send);
  if (sendValue.empty() || displayValue == ";;") return combo;
  combo.dropped = false;
  combo.display = tqSplitOptbarList(displayValue, '|');
  combo.send = tqSplitOptbarList(sendValue, '|');
  // Rows pair by position, so the longer list is cut: three shown and two sent values leave two
  // rows.
  const size_t count = std::min(combo.display.size(), combo.send.size());
  combo.display.resize(count);
  combo.send.resize(count);

  const std::string choice = resolve(entry.selection);
  std::string wanted;
  if (choice.empty() || choice == ";;") {
    combo.hasSelectionText = remembered(entry.tail, wanted);
  } else if (choice[0] == '#') {
    const int n = std::atoi(choice.c_str() + 1);
    // Counted from 1 in the layout: "#2" selects index 1. Zero, text that is no number and numbers
    // past the end fall back to index 0.
    combo.selected = n >= 1 && n <= static_cast<int>(count) ? n - 1 : 0;
  } else {
    // The tilde lets a value start with a number sign: "~#5" means the text #5, not the fifth row.
    wanted = choice[0] == '~' ? choice.substr(1) : choice;
    combo.hasSelectionText = true;
  }
  if (combo.hasSelectionText) {
    combo.selectionText = wanted;
    combo.shownText = wanted;
    // The match is on the sent value, while the shown one is displayed. With Small|Large and
    // 10|20, "20" selects index 1 and shows Large; "15" matches nothing and is shown as it stands.
    // The first of equal values wins.
    for (size_t i = 0; i < count; ++i)
      if (combo.send[i] == wanted) {
        combo.selected = static_cast<int>(i);
        combo.shownText = combo.display[i];
        break;
      }
  }
  return combo;
}
