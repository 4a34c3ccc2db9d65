// Number text of the runtime (CStr, Str) and the leading-number reader Val.
#include "vbrt/numtext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vbrt/error.h"

namespace vbrt {

namespace {

// `significant` digits, plain between 1E-04 and 10^plainMaxExp, exponent form outside.
std::string NumberText(double x, int significant, int plainMaxExp) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
  if (x == 0) return "0";
  char buf[48];
  // Rounding happens here, before the layout is chosen, so 0.1 + 0.2 gives "0.3", and
  // 999999999999999.9 is already 1E+15 when its exponent is tested.
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(x));
  std::string s(buf);
  const size_t e = s.find('e');
  std::string digits = s.substr(0, 1) + (significant > 1 ? s.substr(2, e - 2) : "");
  const int exp10 = std::atoi(s.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = x < 0 ? "-" : "";
  if (exp10 >= -4 && exp10 <= plainMaxExp) {
    if (exp10 < 0) {
      out += "0.";
      // 0.00025 has digits "25" and exponent -4, so three zeros go between the point and the
      // digits.
      out.append(static_cast<size_t>(-exp10 - 1), '0');
      out += digits;
    } else {
      const size_t whole = static_cast<size_t>(exp10) + 1;
      // Trailing zeros were stripped above, and those before the point have to come back: 1200 has
      // digits "12" and four whole places.
      if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
      } else {
        out += digits.substr(0, whole);
        out += '.';
        out += digits.substr(whole);
      }
    }
    return out;
  }
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out += digits.substr(1);
  }
  char ex[16];
  std::snprintf(ex, sizeof ex, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
  return out + ex;
}

// Str writes a number below one without its leading zero (" .5", "-.25") and puts a blank
// before a value that is not negative.
std::string Blank(std::string s) {
  // s comes from CStr and is never empty. "-0.25" loses the zero after its sign; "0" has no point
  // after it and stays, giving " 0".
  const size_t sign = s[0] == '-' ? 1 : 0;
  if (s.compare(sign, 2, "0.") == 0) s.erase(sign, 1);
  return sign ? s : " " + s;
}

}  // namespace

// The largest plain exponent is one below the digit count, so a plain whole number never shows
// more places than there are significant digits.
std::string CStr(double x) { return NumberText(x, 15, 14); }
// Widening to double brings out digits beyond the float's precision; rounding to seven hides them,
// so 0.1f gives "0.1".
std::string CStr(float x) { return NumberText(static_cast<double>(x), 7, 6); }
std::string CStr(int x) { return std::to_string(x); }
std::string CStr(long x) { return std::to_string(x); }
std::string CStr(long long x) { return std::to_string(x); }
std::string CStr(bool x) { return x ? "True" : "False"; }

std::string Str(double x) { return Blank(CStr(x)); }
std::string Str(float x) { return Blank(CStr(x)); }
std::string Str(int x) { return Blank(CStr(x)); }
std::string Str(long x) { return Blank(CStr(x)); }

double Val(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  size_t i = 0;
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    const bool hex = s[1] == 'H' || s[1] == 'h';
    uint64_t v = 0;
    size_t digits = 0;
    for (i = 2; i < s.size(); ++i) {
      char c = s[i];
      int d;
      if (c >= '0' && c <= '7') d = c - '0';
      else if (hex && (c == '8' || c == '9')) d = c - '0';
      else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else break;
      // Tested before the multiplication so that v stays within 32 bits: after 0x10000000 one more
      // hex digit overflows. Leading zeros do not count.
      if (v > (0xFFFFFFFFull >> (hex ? 4 : 3))) Raise(kOverflow);
      v = v * (hex ? 16 : 8) + static_cast<uint64_t>(d);
      ++digits;
    }
    // Few digits mean a signed 16-bit value, so "&HFFFF" is -1. "&H" without digits arrives here
    // with 0 and returns it.
    if (digits <= (hex ? 4u : 6u) && v <= 0xFFFF) return static_cast<int16_t>(v);
    return static_cast<int32_t>(static_cast<uint32_t>(v));
  }
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
  bool point = false;
  size_t mantissa = 0;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') { num += s[i]; ++mantissa; }
    else if (s[i] == '.' && !point) { num += '.'; point = true; }
    else break;
  }
  if (mantissa == 0) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    // The exponent is collected apart and joined only once it has a digit, so "2E" and "2E+x" read
    // as 2.
    std::string ex = "e";
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ex += s[j++];
    size_t expDigits = 0;
    for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) { ex += s[j]; ++expDigits; }
    if (expDigits > 0) num += ex;
  }
  double v = std::strtod(num.c_str(), nullptr);
  if (std::isinf(v)) Raise(kOverflow);
  return v;
}

}  // namespace vbrt
