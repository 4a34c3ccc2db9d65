// 1-based string functions over UTF-8 texts; positions and lengths count code points.
#include "vbrt/strings.h"

#include <algorithm>
#include <cstdio>

#include "vbrt/error.h"
#include "win/clock.h"
#include "win/codepage.h"

namespace vbrt {

namespace {

// Byte offsets of each code point start, plus the end offset.
std::vector<size_t> Starts(std::string_view s) {
  // Entry n is the byte offset of the character with 0-based index n, and the end offset makes the
  // list one longer than the character count, so at[count] is valid. "aé" gives 0, 1, 3; a byte of
  // the form 10xxxxxx continues a character and is skipped.
  std::vector<size_t> at;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) at.push_back(i);
  at.push_back(s.size());
  return at;
}

std::u32string Decode(std::string_view s) { return win::utf8Decode(s); }
std::string Encode(std::u32string_view s) { return win::utf8Encode(s); }

// Case mapping of ASCII, Latin-1 and Latin Extended-A (the letters of the program languages).
char32_t Lower(char32_t c) {
  // A code point maps to exactly one code point, so a folded text has the same length and
  // positions as the decoded source; Replace and Split rely on this when they cut the unfolded
  // text.
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  // In Latin Extended-A capitals and small letters alternate, but the capital is even up to 0x137,
  // odd from 0x139, even from 0x14A and odd again from 0x179, hence the separate ranges. 0x130 is
  // left out because 0x131 is not its small letter.
  if (c >= 0x100 && c <= 0x137 && c % 2 == 0 && c != 0x130) return c + 1;
  if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
  if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                 // Cyrillic
  return c;
}

char32_t Upper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x101 && c <= 0x137 && c % 2 == 1 && c != 0x131) return c - 1;
  if (c >= 0x13A && c <= 0x148 && c % 2 == 0) return c - 1;
  if (c >= 0x14B && c <= 0x177 && c % 2 == 1) return c - 1;
  if (c >= 0x17A && c <= 0x17E && c % 2 == 0) return c - 1;
  // 0x3C2, the final sigma, stays as it is because the code 32 below it is no letter.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  return c;
}

std::u32string Folded(std::string_view s, CompareMethod compare) {
  std::u32string u = Decode(s);
  if (compare == vbTextCompare)
    for (char32_t& c : u) c = Lower(c);
  return u;
}

void CheckStart(long start) {
  if (start < 1) Raise(kInvalidProcedureCall);
}

}  // namespace

long Len(std::string_view s) { return static_cast<long>(Starts(s).size() - 1); }

std::string Left(std::string_view s, long length) {
  // The check must come before the cast to size_t, which would turn a negative length into a huge
  // one and return the whole text.
  if (length < 0) Raise(kInvalidProcedureCall);
  std::vector<size_t> at = Starts(s);
  size_t n = std::min(static_cast<size_t>(length), at.size() - 1);
  return std::string(s.substr(0, at[n]));
}

std::string Right(std::string_view s, long length) {
  if (length < 0) Raise(kInvalidProcedureCall);
  std::vector<size_t> at = Starts(s);
  size_t count = at.size() - 1;
  size_t n = std::min(static_cast<size_t>(length), count);
  return std::string(s.substr(at[count - n]));
}

std::string Mid(std::string_view s, long start) {
  CheckStart(start);
  std::vector<size_t> at = Starts(s);
  size_t count = at.size() - 1;
  if (static_cast<size_t>(start) > count) return "";
  return std::string(s.substr(at[static_cast<size_t>(start - 1)]));
}

std::string Mid(std::string_view s, long start, long length) {
  CheckStart(start);
  if (length < 0) Raise(kInvalidProcedureCall);
  std::vector<size_t> at = Starts(s);
  size_t count = at.size() - 1;
  size_t from = static_cast<size_t>(start - 1);
  if (from >= count) return "";
  // For Mid("héllo", 2, 3) the offsets are 0, 1, 3, 4, 5, 6; from is 1 and to is 4, so the four
  // bytes from offset 1 give "éll".
  size_t to = std::min(count, from + static_cast<size_t>(length));
  return std::string(s.substr(at[from], at[to] - at[from]));
}

long InStr(std::string_view s, std::string_view find, CompareMethod compare) {
  return InStr(1, s, find, compare);
}

long InStr(long start, std::string_view s, std::string_view find, CompareMethod compare) {
  CheckStart(start);
  std::u32string a = Folded(s, compare), b = Folded(find, compare);
  // An empty find may also start one past the last character; for any other find that position
  // gives 0.
  if (static_cast<size_t>(start) > a.size() + (b.empty() ? 1 : 0)) return 0;
  if (b.empty()) return start;
  size_t p = a.find(b, static_cast<size_t>(start - 1));
  return p == std::u32string::npos ? 0 : static_cast<long>(p + 1);
}

long InStrRev(std::string_view s, std::string_view find, long start, CompareMethod compare) {
  if (start == 0 || start < -1) Raise(kInvalidProcedureCall);
  std::u32string a = Folded(s, compare), b = Folded(find, compare);
  if (start == -1) start = static_cast<long>(a.size());
  if (static_cast<size_t>(start) > a.size()) return 0;
  if (b.empty()) return start;
  if (b.size() > static_cast<size_t>(start)) return 0;
  // rfind limits where a match begins, so the length of find is taken off to limit where it ends:
  // "bc" in "abcabc" with start 5 searches back from index 3 and gives 2.
  size_t p = a.rfind(b, static_cast<size_t>(start) - b.size());
  return p == std::u32string::npos ? 0 : static_cast<long>(p + 1);
}

std::string LCase(std::string_view s) {
  std::u32string u = Decode(s);
  for (char32_t& c : u) c = Lower(c);
  return Encode(u);
}

std::string UCase(std::string_view s) {
  std::u32string u = Decode(s);
  for (char32_t& c : u) c = Upper(c);
  return Encode(u);
}

std::string LTrim(std::string_view s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string_view::npos ? "" : std::string(s.substr(i));
}

std::string RTrim(std::string_view s) {
  size_t i = s.find_last_not_of(' ');
  return i == std::string_view::npos ? "" : std::string(s.substr(0, i + 1));
}

// The string from RTrim lives until LTrim has copied its part out, so the view on it stays valid.
std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string Space(long n) {
  if (n < 0) Raise(kInvalidProcedureCall);
  return std::string(static_cast<size_t>(n), ' ');
}

std::string String(long n, std::string_view character) {
  if (n < 0 || character.empty()) Raise(kInvalidProcedureCall);
  std::string one = Left(character, 1), out;
  for (long i = 0; i < n; ++i) out += one;
  return out;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with, long start,
                    long count, CompareMethod compare) {
  CheckStart(start);
  if (count < -1) Raise(kInvalidProcedureCall);
  // The result starts at `start`, as the runtime's Replace does.
  std::u32string src = Decode(s);
  if (static_cast<size_t>(start) > src.size()) return "";
  std::u32string text = src.substr(static_cast<size_t>(start - 1));
  std::u32string key = Decode(find), by = Decode(with);
  if (key.empty() || count == 0) return Encode(text);
  // Matches are looked up in the folded copies while the output is taken from text, so letters
  // outside a match keep their case.
  std::u32string folded = text, foldedKey = key;
  if (compare == vbTextCompare) {
    for (char32_t& c : folded) c = Lower(c);
    for (char32_t& c : foldedKey) c = Lower(c);
  }
  std::u32string out;
  size_t i = 0;
  long done = 0;
  while (i < text.size()) {
    if ((count < 0 || done < count) && folded.compare(i, foldedKey.size(), foldedKey) == 0) {
      out += by;
      // Stepping over the whole key keeps matches apart, and the inserted text is not searched
      // again: "aa" to "b" in "aaa" gives "ba".
      i += key.size();
      ++done;
    } else {
      out += text[i++];
    }
  }
  return Encode(out);
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter, long limit,
                               CompareMethod compare) {
  if (limit < -1) Raise(kInvalidProcedureCall);
  std::vector<std::string> out;
  if (s.empty() || limit == 0) return out;
  // An empty key would be found at once without moving from, and without a limit the loop below
  // would not end.
  if (delimiter.empty()) return {std::string(s)};
  std::u32string text = Decode(s), key = Decode(delimiter);
  std::u32string folded = Folded(s, compare), foldedKey = Folded(delimiter, compare);
  size_t from = 0;
  // At most limit - 1 cuts are made and the last part holds the rest: "a,b,c" with limit 2 gives
  // "a" and "b,c".
  while (limit < 0 || static_cast<long>(out.size()) < limit - 1) {
    size_t p = folded.find(foldedKey, from);
    if (p == std::u32string::npos) break;
    out.push_back(Encode(text.substr(from, p - from)));
    from = p + key.size();
  }
  // A delimiter at the very end leaves an empty last part.
  out.push_back(Encode(text.substr(from)));
  return out;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += delimiter;
    out += parts[i];
  }
  return out;
}

int StrComp(std::string_view a, std::string_view b, CompareMethod compare) {
  // The order is that of the code points, lower-cased first for vbTextCompare, not that of a
  // language's alphabet.
  std::u32string x = Folded(a, compare), y = Folded(b, compare);
  int c = x.compare(y);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string StrReverse(std::string_view s) {
  std::u32string u = Decode(s);
  std::reverse(u.begin(), u.end());
  return Encode(u);
}

long Asc(std::string_view s) {
  if (s.empty()) Raise(kInvalidProcedureCall);
  return static_cast<long>(Decode(s)[0]);
}

std::string Chr(long code) {
  if (code < 0 || code > 0xFFFF) Raise(kInvalidProcedureCall);
  return Encode(std::u32string(1, static_cast<char32_t>(code)));
}

std::string DateText() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[16];
  // The remainders bound each field to its width, so the ten characters and the end mark fit the
  // buffer.
  std::snprintf(text, sizeof text, "%02u-%02u-%04u", static_cast<unsigned>(now.wMonth) % 100,
                static_cast<unsigned>(now.wDay) % 100, static_cast<unsigned>(now.wYear) % 10000);
  return text;
}

}  // namespace vbrt
