// The expander of the toolbar's action texts.
#include "macro.h"

namespace {

// "$(NAME)" at `at` ('$' there, '(' after it): appends the set combo's value (or with '#' its
// position) and answers the index of the ')'; npos when the text is not closed or names no set
// combo box, and the '$' then stands for itself.
size_t expandReference(const std::vector<OptbarItem>& items, const std::string& action, size_t at, std::string& out) {
  const size_t close = action.find(')', at + 2);
  if (close == std::string::npos) return std::string::npos;
  std::string name = tqOptbarTrim(action.substr(at + 2, close - at - 2));
  if (name.empty()) return std::string::npos;
  if (name[0] == '~') name.erase(0, 1);
  bool index = false;
  if (!name.empty() && name[0] == '#') {
    index = true;
    name.erase(0, 1);
  }
  name = tqOptbarUpper(tqOptbarTrim(name));
  for (const OptbarItem& item : items) {
    if (item.kind != OptbarItem::kSetCombo || tqOptbarUpper(item.text) != name) continue;
    out += index ? item.indexText : item.value;
    return close;
  }
  return std::string::npos;
}

}  // namespace

OptbarExpansion tqExpandOptionMacro(const std::vector<OptbarItem>& items, const std::string& action, int item) {
  OptbarExpansion expansion;
  std::string& out = expansion.text;
  const OptbarItem* acting = item >= 0 && item < static_cast<int>(items.size()) ? &items[item] : nullptr;
  const size_t size = action.size();
  for (size_t i = 0; i < size; ++i) {
    const char c = action[i];
    const char next = i + 1 < size ? action[i + 1] : '\0';
    const size_t left = size - i;   // characters left, this one counted
    switch (c) {
      case ';':
        out += '\n';
        break;
      case '^':
        // A '^' before another character is dropped and that character taken as it comes.
        if (next == 'C') {
          out += '\x03';
          ++i;
        } else if (next == 'E') {
          expansion.result = OptbarExpansion::kStoppedAtE;
          return expansion;
        }
        break;
      case '~':
        if (next == '~') {
          out += '~';
          ++i;
        } else if (acting) {
          out += acting->value;
        }
        break;
      case '#':
        if (next == '#') {
          out += '#';
          ++i;
        } else if (acting) {
          out += acting->indexText;
        }
        break;
      case '$':
        if (next == '(' && left >= 5) {
          const size_t close = expandReference(items, action, i, out);
          if (close != std::string::npos) {
            i = close;
            break;
          }
        } else if (next == '$' && left < 5) {
          ++i;
        }
        out += '$';
        break;
      default:
        out += c;
        break;
    }
  }
  return expansion;
}
