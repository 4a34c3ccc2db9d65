// Number conversions and arithmetic with the runtime's rounding and range rules.
#include "vbrt/numbers.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "vbrt/error.h"
#include "win/paths.h"

namespace vbrt {

namespace {

// Turns texts and doubles into the runtime's number types and does its arithmetic. A text
// conversion goes through ParseOrMismatch, which tries True and False before ParseWhole, and the
// double it gives is then narrowed by the overload that takes a double. IntDiv and Mod send both
// operands through CLng and so share its rounding and range check. Failures leave as runtime
// errors through Raise; IsNumeric turns them into false.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A whole text read as a number: sign, digits with one ".", exponent E or D, or &H / &O.
std::optional<double> ParseWhole(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  if (s.empty()) return std::nullopt;
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    const bool hex = s[1] == 'H' || s[1] == 'h';
    uint64_t v = 0;
    size_t digits = 0;
    for (size_t i = 2; i < s.size(); ++i) {
      char c = s[i];
      int d;
      if (c >= '0' && c <= '7') d = c - '0';
      else if (hex && c >= '8' && c <= '9') d = c - '0';
      else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return std::nullopt;
      v = v * (hex ? 16 : 8) + static_cast<uint64_t>(d);
      if (++digits > 22) return std::nullopt;
    }
    // Up to 4 hex or 6 octal digits that fit 16 bits are read as a signed 16-bit value, so
    // "&HFFFF" is -1 while "&H0FFFF", with five digits, is 65535.
    if (v <= 0xFFFF && digits <= (hex ? 4u : 6u)) return static_cast<double>(static_cast<int16_t>(v));
    if (v <= 0xFFFFFFFFull) return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    Raise(kOverflow);
  }
  // norm is the text strtod gets. It knows no "D" exponent, so "1.5D3" is rewritten as "1.5e3".
  std::string norm;
  size_t i = 0;
  if (s[i] == '+' || s[i] == '-') norm += s[i++];
  size_t mantissaDigits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') { norm += c; ++mantissaDigits; }
    else if (c == '.' && !point) { norm += c; point = true; }
    else break;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    norm += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) norm += s[i++];
    size_t expDigits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) { norm += s[i]; ++expDigits; }
    if (expDigits == 0) return std::nullopt;
  }
  // Unlike Val, which stops at the first character that does not fit, leftover text makes the
  // whole text no number: "12abc" is refused.
  if (i != s.size()) return std::nullopt;
  errno = 0;
  double v = std::strtod(norm.c_str(), nullptr);
  if (std::isinf(v)) Raise(kOverflow);
  return v;
}

double ParseOrMismatch(std::string_view text) {
  if (win::equalsNoCase(TrimBlanks(text), "True")) return -1;
  if (win::equalsNoCase(TrimBlanks(text), "False")) return 0;
  std::optional<double> v = ParseWhole(text);
  if (!v) Raise(kTypeMismatch);
  return *v;
}

double RoundHalfEven(double x) {
  // nearbyint follows the current rounding mode; the runtime always rounds to nearest-even.
  const int mode = std::fegetround();
  if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  double r = std::nearbyint(x);
  if (mode != FE_TONEAREST) std::fesetround(mode);
  return r;
}

}  // namespace

double Int(double x) { return std::floor(x); }
double Fix(double x) { return std::trunc(x); }

int16_t CInt(double x) {
  // NaN would slip through both range comparisons below and reach the cast, where the result is
  // undefined.
  if (std::isnan(x)) Raise(kOverflow);
  double r = RoundHalfEven(x);
  // The range is checked after rounding: 32767.4 becomes 32767 and fits, 32767.5 goes to the even
  // 32768 and overflows, -32768.5 goes to -32768 and fits.
  if (r < -32768.0 || r > 32767.0) Raise(kOverflow);
  return static_cast<int16_t>(r);
}

int32_t CLng(double x) {
  if (std::isnan(x)) Raise(kOverflow);
  double r = RoundHalfEven(x);
  if (r < -2147483648.0 || r > 2147483647.0) Raise(kOverflow);
  return static_cast<int32_t>(r);
}

int16_t CInt(std::string_view text) { return CInt(ParseOrMismatch(text)); }
int32_t CLng(std::string_view text) { return CLng(ParseOrMismatch(text)); }
double CDbl(std::string_view text) { return ParseOrMismatch(text); }

float CSng(double x) {
  if (std::isfinite(x) && std::fabs(x) > std::numeric_limits<float>::max()) Raise(kOverflow);
  return static_cast<float>(x);
}
float CSng(std::string_view text) { return CSng(ParseOrMismatch(text)); }

bool CBool(std::string_view text) { return ParseOrMismatch(text) != 0; }

bool IsNumeric(std::string_view text) {
  try {
    // ParseWhole is used directly, so "True" is not numeric here although CInt accepts it, and an
    // overflow such as "1E400" counts as not numeric.
    return ParseWhole(text).has_value();
  } catch (const Error&) {
    return false;
  }
}

double Round(double x, int decimals) {
  if (decimals < 0) Raise(kInvalidProcedureCall);
  if (!std::isfinite(x) || x == 0 || decimals > 15) return x;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));  // d.dddddddddddddde+XX
  std::string digits;
  digits += buf[0];
  digits.append(buf + 2, 14);
  const int exp10 = std::atoi(buf + 17);
  // value = 0.<digits> * 10^(exp10 + 1); keep the digits down to 10^-decimals.
  const int keep = exp10 + 1 + decimals;
  if (keep >= 15) return x;
  if (keep < 0) return 0.0;
  std::string kept = digits.substr(0, static_cast<size_t>(keep));
  std::string rest = digits.substr(static_cast<size_t>(keep));
  // Round(2.675, 2) keeps "267" with a rest of 5 and zeros: a tie after the odd 7, so it goes up
  // to "268". Round(0.125, 2) keeps "12" and stays. With nothing kept a tie stays down, so
  // Round(0.5) is 0.
  bool up;
  if (rest[0] > '5') up = true;
  else if (rest[0] < '5') up = false;
  else if (rest.find_first_not_of('0', 1) != std::string::npos) up = true;
  else up = !kept.empty() && ((kept.back() - '0') % 2 == 1);  // a tie goes to the even digit
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i >= 0) ++kept[static_cast<size_t>(i)];
    else kept.insert(kept.begin(), '1');
  }
  if (kept.empty()) kept = "0";
  // Reading "268e-2" back gives the double nearest to 2.68; scaling by a power of ten could add an
  // error of its own.
  std::string text = kept + "e" + std::to_string(-decimals);
  double r = std::strtod(text.c_str(), nullptr);
  return x < 0 ? -r : r;
}

double Div(double a, double b) {
  if (b == 0) Raise(a == 0 ? kOverflow : kDivisionByZero);
  double r = a / b;
  if (!std::isfinite(r)) Raise(kOverflow);
  return r;
}

int32_t IntDiv(double a, double b) {
  const int64_t x = CLng(a), y = CLng(b);
  if (y == 0) Raise(kDivisionByZero);
  const int64_t q = x / y;
  if (q > 2147483647) Raise(kOverflow);
  return static_cast<int32_t>(q);
}

int32_t Mod(double a, double b) {
  const int64_t x = CLng(a), y = CLng(b);
  if (y == 0) Raise(kDivisionByZero);
  // The remainder takes the sign of the first operand: -7 Mod 3 is -1.
  return static_cast<int32_t>(x % y);
}

int Sgn(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

}  // namespace vbrt
