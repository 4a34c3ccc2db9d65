// Keyword lists of the module's prompts in the host's form.
#include "keywordprompt.h"

#include <string>

CString tqShownKeywords(const char* list) {
  std::string shown, fallback;
  std::string word;
  bool isDefault = false;
  const std::string text(list ? list : "");
  // Ends the keyword being gathered; an empty one adds nothing, so "A//B" shows as "[A/B]". With
  // several defaults the last wins: "<A>/<B>" gives "[A/B] <B>".
  auto flush = [&] {
    if (word.empty()) return;
    if (!shown.empty()) shown += '/';
    shown += word;
    if (isDefault) fallback = word;
    word.clear();
    isDefault = false;
  };
  for (char c : text) {
    if (c == '/') flush();
    else if (c == '<') isDefault = true;
    else if (c != '>') word += c;
  }
  // No "/" follows the last keyword, so without this call it would be lost.
  flush();
  std::string out = "[" + shown + "]";
  if (!fallback.empty()) out += " <" + fallback + ">";
  return CString(out.c_str());
}

CString tqKeywordPrompt(const char* format, const char* list) {
  std::string text(format ? format : "");
  const size_t at = text.find("%s");
  // Plain replacement of the first "%s" only; other percent signs stay as they are.
  if (at != std::string::npos) text.replace(at, 2, tqShownKeywords(list).GetString());
  return CString(text.c_str());
}
