// The option toolbar's layout file: the line cache shared by every layout file read while the
// module runs, the section lookup, and the parsing of a section's title and entries. Nothing
// here touches windows; the toolbar window builds its controls from what this returns.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "win/files.h"

// Layout lines of every file read, each file followed by the end mark.
class OptbarLayoutCache {
 public:
  // Reads the file into the cache unless its path is indexed already and the file has not
  // changed since (a changed file is read again and its new lines replace the old ones in the
  // index). Comment and blank lines never reach the cache; a file without any other line gets
  // no index entry, so it is opened again next time. False when the file cannot be opened.
  bool load(const std::string& path);
  bool isCached(const std::string& path) const { return m_index.count(path) != 0; }
  // The faults of the file as last read, each "file, line N: what" (a section given again: the
  // first is used).
  const std::vector<std::string>& faults(const std::string& path) { return m_faults[path]; }
  // The index of the line after "***" + section (any case) within the file's lines; -1 when the
  // path is not cached or the section is not there.
  int findSection(const std::string& path, const std::string& section) const;
  // Line n, null at the end mark and past the end.
  const std::string* line(int n) const;
  size_t size() const { return m_lines.size(); }

 private:
  std::vector<std::string> m_lines;
  std::map<std::string, int> m_index;
  // Per indexed path: the stamp of the file as it was read.
  std::map<std::string, win::FileStamp> m_stamps;
  std::map<std::string, std::vector<std::string>> m_faults;
  // Per file (by its first line): the upper-cased section line -> the line after its first
  // occurrence, so that a lookup does not walk the file.
  std::unordered_map<int, std::unordered_map<std::string, int>> m_sections;
};

// One entry line of a section.
struct OptbarEntry {
  enum Kind { kIgnored, kGap, kRowBreak, kPicture, kPictureButton, kCombo, kButton };
  Kind kind = kIgnored;
  bool setCombo = false;    // a set combo (else a send combo)
  bool editable = false;    // the combo has an edit field
  std::string caption;      // button caption or combo label
  std::string display;      // combo: display variable
  std::string send;         // combo: send variable (the display variable when not given)
  std::string selection;    // combo: selection variable ("" unnamed)
  std::string tail;         // button action, or the combo's NAME/action
  std::string picture;      // picture or picture-button name
};

// One control's record, as the toolbar keeps it for its actions.
struct OptbarItem {
  enum Kind { kButton = 1, kSendCombo = 2, kSetCombo = 3 };
  int kind = kButton;
  std::string text;        // button action, or the combo's NAME/action
  std::string indexText;   // 1-based chosen entry, "0" for free text
  std::string value;       // chosen send value or typed text
  std::vector<std::string> sendValues;
};

// A section as the toolbar builds it: the title line and the entries after it.
struct OptbarSection {
  bool hasTitle = false;   // false: no title line before the section ended
  bool titleSet = false;   // the title line carried a caption
  std::string caption;
  std::string closeAction;
  std::vector<OptbarEntry> entries;
};

OptbarEntry tqParseOptbarEntry(const std::string& line);
// The title line: its first character is dropped; a caption ends at the final ']' or at the first
// ']' after the first character, the rest is the close action. False when there is no such ']'.
bool tqParseOptbarTitle(const std::string& line, std::string& caption, std::string& closeAction);
// The section starting at cache line `start` (the line after the section line).
OptbarSection tqReadOptbarSection(const OptbarLayoutCache& cache, int start);

// A '|' (or '/') list: every piece before a separator trimmed of blanks and tabs and kept even
// when empty; the last piece trimmed of spaces and kept only when not empty.
std::vector<std::string> tqSplitOptbarList(const std::string& text, char separator);
std::string tqOptbarTrim(const std::string& text, const char* blanks = " \t");
std::string tqOptbarUpper(std::string text);

// A combo box's lists and first choice. Variables resolve through `resolve` (named value, then
// AutoLISP symbol, then registry); `remembered` answers the value stored for the combo's NAME.
struct OptbarComboContents {
  bool dropped = true;                  // no control for the entry
  std::vector<std::string> display;     // shown texts
  std::vector<std::string> send;        // values sent, parallel to display
  int selected = 0;                     // entry chosen when there is no selection text
  bool hasSelectionText = false;        // a remembered or named value to show
  std::string selectionText;            // the value itself (the item's current value)
  std::string shownText;                // what the combo shows for it
};
OptbarComboContents tqOptbarComboContents(const OptbarEntry& entry,
                                          const std::function<std::string(const std::string&)>& resolve,
                                          const std::function<bool(const std::string&, std::string&)>& remembered);
