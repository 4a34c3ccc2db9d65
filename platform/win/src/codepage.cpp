// Conversion of UTF-8 texts into other charsets over iconv, with Windows' "?" for characters
// the target lacks, and of other charsets' bytes into UTF-8; UTF-8 code points in and out.
#include "win/codepage.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>

namespace win {

namespace {

// HTML charset names that iconv spells differently.
std::string iconvName(std::string_view charset) {
  std::string name(charset);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name == "KS_C_5601-1987") name = "CP949";
  return name;
}

// Length of the UTF-8 sequence starting with `lead` (1 for a byte that starts none).
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The bytes one "?" stands for at a sequence iconv refused: a whole character the charset lacks,
// or the lead byte and the continuation bytes that follow it of a sequence cut short (one byte
// for a byte that starts none), so that the bytes after it are converted as they are.
size_t prefixLength(const char* in, size_t left) {
  const size_t length = sequenceLength(static_cast<unsigned char>(*in));
  size_t n = 1;
  while (n < length && n < left && (static_cast<unsigned char>(in[n]) & 0xC0) == 0x80) ++n;
  return n;
}

}  // namespace

namespace {

// Converts all of `text` with `cd` into `out`. At a piece iconv refuses, `standIn` appends what
// stands for it and answers how many bytes it covers; the state is reset and the rest converted.
// Last the state is flushed: a closing shift sequence, or a letter a decoder held back in case a
// combining mark followed (CP1255, CP1258).
template <class StandIn>
void convertAll(iconv_t cd, std::string_view text, std::string& out, StandIn standIn) {
  char buffer[256];
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  while (inLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    const size_t result = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (result != static_cast<size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ (not in the charset, or a stray byte) or EINVAL (a sequence cut short at the end)
    const size_t skip = standIn(in, inLeft);
    in += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buffer;
  size_t dstLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buffer, static_cast<size_t>(dst - buffer));
}

}  // namespace

std::optional<std::string> encodeText(std::string_view utf8, std::string_view charset) {
  const std::string target = iconvName(charset);
  if (target == "UTF-8") return std::string(utf8);
  iconv_t cd = iconv_open(target.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  convertAll(cd, utf8, out, [&out](const char* in, size_t left) {
    out += '?';
    return prefixLength(in, left);
  });
  iconv_close(cd);
  return out;
}

std::optional<std::string> decodeText(std::string_view bytes, std::string_view charset) {
  const std::string source = iconvName(charset);
  iconv_t cd = iconv_open("UTF-8", source.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  convertAll(cd, bytes, out, [&out](const char*, size_t) {
    utf8Append(out, 0xFFFD);
    return size_t(1);
  });
  iconv_close(cd);
  return out;
}

bool isUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

std::string textAsUtf8(std::string_view bytes) {
  if (isUtf8(bytes)) return std::string(bytes);
  // 0x80-0x9F of Windows-1252 (0 where the code page has no character: U+FFFD).
  static const char16_t k80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (unsigned char c : bytes) {
    char32_t u = c;
    if (c >= 0x80 && c < 0xA0) u = k80[c - 0x80] ? k80[c - 0x80] : 0xFFFD;
    utf8Append(out, u);
  }
  return out;
}

char32_t utf8Next(std::string_view s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i++]);
  char32_t cp;
  int extra;
  if (c < 0x80) return c;
  if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
  else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
  else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
  else return c;  // a stray byte stands for itself
  for (int k = 0; k < extra && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k, ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

std::u32string utf8Decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) out += utf8Next(s, i);
  return out;
}

void utf8Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string utf8Encode(std::u32string_view s) {
  std::string out;
  for (char32_t cp : s) utf8Append(out, cp);
  return out;
}

}  // namespace win
