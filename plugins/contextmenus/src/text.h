// Small text helpers of the context menus: ASCII case rules, as the host's multibyte functions
// apply them to the product's texts.
#pragma once

#include <cctype>
#include <string>
#include <strings.h>

namespace popsel {

inline std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

inline std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Like _mbsicmp: below, at or above 0.
inline int compareNoCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()); }

}  // namespace popsel
