// CTQString: splitting a list at a separator and trimming blanks in place.
#include "common/tqstring.h"

#include <cstring>
#include <new>
#include <string>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void CTQString::trimBlanks(char* text) {
  if (!text || !*text) return;
  size_t length = std::strlen(text);
  while (length > 0 && isBlank(text[length - 1])) --length;
  size_t start = 0;
  while (start < length && isBlank(text[start])) ++start;
  // Source and target may overlap, hence memmove. Two blanks, ab and one blank give length 4 and
  // start 2, so 2 characters move to the front; a text of blanks alone ends up empty.
  std::memmove(text, text + start, length - start);
  text[length - start] = '\0';
}

int CTQString::split(CStringList& list, char separator) const {
  list.RemoveAll();
  try {
    const std::string& text = str();
    size_t begin = 0;
    for (size_t sep = text.find(separator); sep != std::string::npos; sep = text.find(separator, begin)) {
      std::string item = text.substr(begin, sep - begin);
      trimBlanks(item.data());
      list.AddTail(item.c_str());   // trimBlanks ends the item with a zero inside the buffer
      begin = sep + 1;
    }
    size_t first = text.find_first_not_of(' ', begin);
    // The part after the last separator counts only when it has more than spaces, while empty
    // items between separators are kept: "a;;b;" split at the semicolon gives a, an empty item and
    // b, count 3.
    if (first != std::string::npos) {
      size_t last = text.find_last_not_of(' ');
      list.AddTail(text.substr(first, last - first + 1).c_str());
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return list.GetCount();
}
