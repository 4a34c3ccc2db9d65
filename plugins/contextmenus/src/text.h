// Small text helpers of the context menus: ASCII case rules, as the host's multibyte functions
// apply them to the product's texts.
#pragma once

#include <cctype>
#include <string>

namespace popsel {

inline std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

inline std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace popsel
