// UTF-8 helpers of the forms runtime (internal): code points in and out, character counts.
#pragma once

#include <string>
#include <string_view>

namespace forms::utf8 {

// The lead byte gives the count of bytes that follow, and each of those adds six bits: C3 A9 gives
// 3, then 3 * 64 + 0x29 = 0xE9. A byte that can start no sequence is kept as a code point of its
// own value, so decoding goes on after it.
inline std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out += c; ++i; continue; }
    size_t j = i + 1;
    // Stops at the end of the text too, so a sequence cut short is not read past it.
    for (int k = 0; k < extra && j < s.size(); ++k, ++j) cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    out += cp;
    i = j;
  }
  return out;
}

// The size of the code point decides the byte count: 0xE9 is below 0x800 and gives C3 A9, while
// 0x20AC gives E2 82 AC.
inline void Append(std::string& out, char32_t u) {
  if (u < 0x80) out += static_cast<char>(u);
  else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

inline std::string Encode(std::u32string_view s) {
  std::string out;
  for (char32_t u : s) Append(out, u);
  return out;
}

}  // namespace forms::utf8
