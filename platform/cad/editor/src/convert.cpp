// Utility conversions: polar points, angles, line intersections, the host's wildcard patterns and
// the number <-> text conversions in the linear and angular units of the drawing.
#include "cad/convert.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cad/sysvars.h"

namespace {

using cad::kPi;

// Converts between numbers and text in linear and angular units, matches wildcard patterns and
// does small point geometry. The helpers in the unnamed namespace parse or format one notation
// each; the cad functions choose among them by unit code, and the global functions add argument
// checks, the current units for -1 and result codes. Parsing starts from readPlainNumber, which
// decides what counts as a number. Distances are in inches where feet are involved, and angles
// pass between functions in radians. The units are read from system variables at each call that
// needs them, so no state is kept here.
bool copyConverted(const std::string& text, char* str, size_t size) {
  if (!str || size == 0) return false;
  // Text that doesn't fit is cut to size - 1 characters and still terminated, but the result is
  // false, so the caller can tell a shortened text from a whole one.
  if (text.size() + 1 > size) {
    std::memcpy(str, text.data(), size - 1);
    str[size - 1] = '\0';
    return false;
  }
  std::memcpy(str, text.c_str(), text.size() + 1);
  return true;
}

std::string trimInput(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::string fixed(double v, int prec) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.*f", prec, v);
  std::string s = buf;
  // No negative zero after rounding.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string suppressZeros(std::string s, int dimzin) {
  // Bit 8 drops trailing zeros and bit 4 the leading one: with both set, "0.500" becomes ".5" and
  // "-0.500" becomes "-.5". The search for a point keeps whole numbers such as "100" from losing
  // their zeros.
  if ((dimzin & 8) && s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (dimzin & 4) {
    // The length test leaves a lone "0" alone, and the step past the minus lets negative values
    // lose their zero too.
    size_t at = (s[0] == '-') ? 1 : 0;
    if (s.size() > at + 1 && s[at] == '0' && s[at + 1] == '.') s.erase(at, 1);
  }
  if (s.empty() || s == "-") s = "0";
  return s;
}

// Whole units and a fraction with denominator 2^prec: "15 1/2", "15", "1/2".
std::string fractionText(double v, int prec, const char* joiner) {
  long den = 1L << (prec < 0 ? 0 : (prec > 8 ? 8 : prec));
  // Rounds to a count of the smallest fraction before splitting, so a carry reaches the whole
  // part. With prec 2, 15.99 becomes 64 quarters and reads "16"; with prec 4, 15.5 becomes 248
  // sixteenths, then 15 and 8/16, which the loop halves to 1/2.
  long long n = std::llround(v * static_cast<double>(den));
  long long whole = n / den, num = n % den;
  long d = den;
  while (num != 0 && num % 2 == 0 && d % 2 == 0) {
    num /= 2;
    d /= 2;
  }
  std::string r;
  // A zero whole part is left out beside a fraction, giving "1/2", but is kept when there is no
  // fraction, so the text is never empty.
  if (whole != 0 || num == 0) r = std::to_string(whole);
  if (num != 0) {
    if (!r.empty()) r += joiner;
    r += std::to_string(num) + "/" + std::to_string(d);
  }
  return r;
}

// How a plain number (decimal or scientific) filling the whole text reads.
enum class PlainNumber { Read, NoNumber, TooLarge, TooSmall };
PlainNumber readPlainNumber(const std::string& s, double& v) {
  if (s.empty()) return PlainNumber::NoNumber;
  // strtod accepts "inf", "nan" and hexadecimal forms: the host does not.
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return PlainNumber::NoNumber;
  const char* b = s.c_str();
  char* e = nullptr;
  errno = 0;
  v = std::strtod(b, &e);
  // The whole text must be used up: "1e" stops before the "e" and is no number. By then v has
  // already been written, so callers must not use it after NoNumber.
  if (e == b || *e != '\0') return PlainNumber::NoNumber;
  // On overflow v holds an infinity with the sign of the input, which beyondRangeReason passes on
  // to rangeReason.
  if (!std::isfinite(v)) return PlainNumber::TooLarge;
  // Nearer 0 than a double holds at full precision (1e-400 reads as 0): not the value typed.
  if (errno == ERANGE && std::fabs(v) < DBL_MIN) return PlainNumber::TooSmall;
  if (v == 0) v = 0;  // -0 is 0
  return PlainNumber::Read;
}

bool parseNumber(const std::string& s, double& v) { return readPlainNumber(s, v) == PlainNumber::Read; }

// "N/D", "W N/D", "W-N/D" or a plain number.
bool parseFraction(const std::string& text, double& v) {
  if (parseNumber(text, v)) return true;
  std::string s = text;
  // The sign is taken off first and applied to the sum at the end, so "-3 1/2" is -3.5 and not -3
  // + 0.5.
  bool negative = !s.empty() && s[0] == '-';
  if (negative) s.erase(0, 1);
  size_t slash = s.find('/');
  if (slash == std::string::npos) return false;
  std::string head = s.substr(0, slash), den = s.substr(slash + 1);
  double whole = 0, n = 0, d = 0;
  // The last space or dash parts the whole number from the numerator. In "3-1/2" the head is
  // "3-1", giving whole 3 and n 1, hence 3.5. A separator in first place has no whole number
  // before it and is refused.
  size_t sep = head.find_last_of(" -");
  if (sep != std::string::npos) {
    if (sep == 0 || !parseNumber(head.substr(0, sep), whole) || whole < 0) return false;
    head = head.substr(sep + 1);
  }
  // Only digits are allowed here, so signs, points and exponents can't appear in either half of
  // the fraction; parseNumber alone would let them through.
  if (head.empty() || head.find_first_not_of("0123456789") != std::string::npos) return false;
  if (den.empty() || den.find_first_not_of("0123456789") != std::string::npos) return false;
  if (!parseNumber(head, n) || !parseNumber(den, d) || d == 0) return false;
  v = whole + n / d;
  if (negative) v = -v;
  return true;
}

// Feet and inches: 1'-3.5", 1'3-1/2", 1', 3", 3 1/2".
bool parseFeetInches(const std::string& text, double& v) {
  std::string s = text;
  bool negative = false;
  if (!s.empty() && s[0] == '-') {
    negative = true;
    s.erase(0, 1);
  }
  double feet = 0, inches = 0;
  bool any = false;
  size_t q = s.find('\'');
  if (q != std::string::npos) {
    if (!parseNumber(s.substr(0, q), feet) || feet < 0) return false;
    s = s.substr(q + 1);
    // A dash right after the foot mark is a separator, not a sign: 1'-3.5" gives 12 + 3.5 = 15.5.
    // A second dash would make the inches negative, which is refused below.
    if (!s.empty() && s[0] == '-') s.erase(0, 1);
    any = true;
  }
  // The inch mark is optional, so 1'3 reads like 1'3". A lone inch mark leaves nothing behind and
  // fails, while 1' is complete without inches.
  if (!s.empty() && s.back() == '"') s.pop_back();
  if (!s.empty()) {
    if (!parseFraction(s, inches) || inches < 0) return false;
    any = true;
  } else if (q == std::string::npos) {
    return false;
  }
  if (!any) return false;
  v = feet * 12 + inches;
  if (negative) v = -v;
  return true;
}

bool parseDms(const std::string& s, double& degrees) {
  // 45d30'15.5"  (each part optional after the degrees)
  size_t d = s.find_first_of("dD");
  if (d == std::string::npos) return false;
  // The sign comes from the text, because "-0" is read as plain 0 and -0d30' would otherwise lose
  // its minus. The parts are then summed without sign: 45d30'15.5" is 45 + 0.5 + 15.5/3600, about
  // 45.5043.
  bool negative = !s.empty() && s[0] == '-';
  double deg = 0, min = 0, sec = 0;
  if (!parseNumber(s.substr(0, d), deg)) return false;
  std::string rest = s.substr(d + 1);
  size_t m = rest.find('\'');
  if (m != std::string::npos) {
    if (!parseNumber(rest.substr(0, m), min) || min < 0) return false;
    rest = rest.substr(m + 1);
  }
  if (!rest.empty()) {
    // Whatever follows the minutes must end in the seconds mark, so 45d30 is refused while 45d30'
    // and 45d15" are accepted.
    if (rest.back() != '"') return false;
    if (!parseNumber(rest.substr(0, rest.size() - 1), sec) || sec < 0) return false;
  }
  double a = std::fabs(deg) + min / 60 + sec / 3600;
  degrees = negative ? -a : a;
  return true;
}

// --- wildcard matching ---

struct Pattern {
  const std::string& p;
  bool ignoreCase;
};

bool sameChar(char a, char b, bool ic) {
  if (!ic) return a == b;
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Matches a bracket set starting at p[i] == '['; sets `next` after the closing ']'.
bool matchSet(const std::string& p, size_t i, char c, bool ic, size_t& next) {
  size_t j = i + 1;
  bool negate = false;
  // A "~" negates only when something other than "]" follows it; in "[~]" it is an ordinary member
  // of the set.
  if (j < p.size() && p[j] == '~' && j + 1 < p.size() && p[j + 1] != ']') {
    negate = true;
    ++j;
  }
  bool hit = false;
  bool first = true;
  // The first member may be "]" itself, so "[]a]" holds "]" and "a". alternatives() applies the
  // same rule when it looks for commas, and the two must stay in step.
  while (j < p.size() && (p[j] != ']' || first)) {
    char lo = p[j];
    if (lo == '`' && j + 1 < p.size()) lo = p[++j];
    // A dash makes a range only with an end before the "]"; in "[a-]" the dash is a plain member.
    // Both ends may be escaped, and the extra step for an escaped end keeps the advance by 3 below
    // correct.
    if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
      char hi = p[j + 2];
      if (hi == '`' && j + 3 < p.size()) hi = p[++j + 2];
      unsigned char uc = static_cast<unsigned char>(c);
      if (ic) {
        int l = std::tolower(static_cast<unsigned char>(lo)), h = std::tolower(static_cast<unsigned char>(hi));
        int x = std::tolower(uc);
        if (x >= l && x <= h) hit = true;
      } else if (uc >= static_cast<unsigned char>(lo) && uc <= static_cast<unsigned char>(hi)) {
        hit = true;
      }
      j += 3;
    } else {
      if (sameChar(lo, c, ic)) hit = true;
      ++j;
    }
    first = false;
  }
  // A set that is never closed runs to the end of the pattern, and next must then not pass
  // p.size().
  next = j < p.size() ? j + 1 : j;
  return hit != negate;
}

// Whether the pattern item at p[pi] (a character, "?", "#", "@", ".", a set or an escaped
// character: each takes one character) takes c; sets `next` after it.
bool matchOne(const std::string& p, size_t pi, char c, bool ic, size_t& next) {
  const unsigned char uc = static_cast<unsigned char>(c);
  next = pi + 1;
  switch (p[pi]) {
    case '?': return true;
    case '#': return std::isdigit(uc) != 0;
    case '@': return std::isalpha(uc) != 0;
    case '.': return std::isalnum(uc) == 0;
    case '[': return matchSet(p, pi, c, ic, next);
    case '`':
      // A backtick at the very end has nothing to escape and stands for itself: next stays pi + 1,
      // so p[next - 1] is the backtick.
      if (pi + 1 < p.size()) next = pi + 2;
      return sameChar(p[next - 1], c, ic);
    default: return sameChar(p[pi], c, ic);
  }
}

// The pattern from p[pi] against the whole text. Every item but "*" takes one character, so the
// last star alone needs trying again (one character further each time): at most text times
// pattern steps, however many stars.
bool matchHere(const std::string& p, size_t pi, const std::string& s, bool ic) {
  size_t si = 0;
  size_t starP = std::string::npos, starS = 0;  // after the last star, and where its run ends
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '*') {
      while (pi < p.size() && p[pi] == '*') ++pi;
      // The star first takes no characters. When a later item fails, the star takes one more and
      // matching resumes behind it: "*ab" on "aab" fails at the second "a", restarts at text
      // position 1 and then matches.
      starP = pi;
      starS = si;
      continue;
    }
    size_t next = pi;
    if (pi < p.size() && matchOne(p, pi, s[si], ic, next)) {
      pi = next;
      ++si;
      continue;
    }
    // Reached on a mismatch and also when the pattern ends before the text does. Without a star to
    // stretch, neither can be mended.
    if (starP == std::string::npos) return false;
    pi = starP;
    si = ++starS;
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

// Splits the pattern at commas that are neither escaped nor inside a set: "a,b[,]c" gives "a" and
// "b[,]c". Backticks are copied along with the character they protect, since matchOne and matchSet
// still have to see them. An empty pattern gives one empty alternative, which matches only empty
// text.
std::vector<std::string> alternatives(const std::string& p) {
  std::vector<std::string> out;
  std::string cur;
  bool inSet = false;
  for (size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if (c == '`' && i + 1 < p.size()) {
      cur += c;
      cur += p[++i];
      continue;
    }
    if (c == '[' && !inSet) {
      // as matchSet reads it: a "]" first in the set (after a "~" that negates) is one of its
      // characters, not its end
      inSet = true;
      cur += c;
      if (i + 2 < p.size() && p[i + 1] == '~' && p[i + 2] != ']') cur += p[++i];
      if (i + 1 < p.size() && p[i + 1] == ']') cur += p[++i];
      continue;
    }
    if (c == ']') inSet = false;
    if (c == ',' && !inSet) {
      out.push_back(cur);
      cur.clear();
      continue;
    }
    cur += c;
  }
  out.push_back(cur);
  return out;
}

}  // namespace

namespace cad {

bool wcMatch(const std::string& text, const std::string& pattern, bool ignoreCase) {
  for (const std::string& alt : alternatives(pattern)) {
    // A leading "~" negates its own alternative only, and one success is enough: "~A*,AB" accepts
    // "AB" through the second alternative although the first rejects it. A "~" standing alone is
    // matched as a character.
    if (!alt.empty() && alt[0] == '~' && alt.size() > 1) {
      if (!matchHere(alt, 1, text, ignoreCase)) return true;
    } else if (matchHere(alt, 0, text, ignoreCase)) {
      return true;
    }
  }
  return false;
}

std::string realToString(double value, int unit, int prec, int dimzin) {
  if (prec < 0) prec = 0;
  if (prec > 8) prec = 8;
  char buf[128];
  switch (unit) {
    case 1:
      std::snprintf(buf, sizeof buf, "%.*E", prec, value);
      return buf;
    case 3: {
      double a = std::fabs(value);
      double feet = std::floor(a / 12);
      double inches = a - feet * 12;
      std::string in = fixed(inches, prec);
      // Tests the rounded text, not the number: 11.999 at precision 2 prints as "12.00", so the
      // result has to become 1'-0.00" instead of 0'-12.00".
      if (std::atof(in.c_str()) >= 12) {  // rounding carried into the next foot
        feet += 1;
        in = fixed(0, prec);
      }
      std::string r = fixed(feet, 0) + "'-" + in + "\"";
      // The minus is added only if a digit other than 0 is left after rounding, so -0.001 at
      // precision 2 prints without a sign.
      return (value < 0 && r.find_first_not_of("0'-.\"") != std::string::npos) ? "-" + r : r;
    }
    case 4: {
      double a = std::fabs(value);
      long den = 1L << prec;
      // The total is rounded in units of 1/den before feet are taken out, so the inches stay below
      // 12. For 15.5 at precision 1, n is 31, feet is 31 / 24 = 1 and the remaining 7 halves give
      // 1'-3 1/2".
      long long n = std::llround(a * den);
      long long feet = n / (12 * den);
      double inches = static_cast<double>(n - feet * 12 * den) / den;
      std::string in = fractionText(inches, prec, " ");
      std::string r = feet ? std::to_string(feet) + "'-" + in + "\"" : in + "\"";
      return (value < 0 && n != 0) ? "-" + r : r;
    }
    case 5: {
      std::string r = fractionText(std::fabs(value), prec, " ");
      return (value < 0 && r != "0") ? "-" + r : r;
    }
    default:
      // Zero suppression applies to this decimal form only; the other units ignore dimzin.
      return suppressZeros(fixed(value, prec), dimzin);
  }
}

std::string angleToString(double radians, int unit, int prec) {
  if (prec < 0) prec = 0;
  if (prec > 8) prec = 8;
  // fmod keeps the sign of its argument, so a negative remainder is moved up by one turn: -90
  // degrees is written as 270.
  double a = std::fmod(radians, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  double deg = a * 180 / kPi;
  switch (unit) {
    case 1:
    case 4: {
      // Degrees, minutes, seconds: precision 0 whole degrees, 1-2 minutes, 3-4 seconds, more
      // decimals of seconds.
      auto dms = [&](double d) {
        if (prec == 0) return fixed(std::round(d), 0) + "d";
        if (prec <= 2) {
          long long m = std::llround(d * 60);
          return std::to_string(m / 60) + "d" + std::to_string(m % 60) + "'";
        }
        int sd = std::clamp(prec - 4, 0, 12);
        double scale = std::pow(10.0, sd);
        // Counts in the smallest unit shown, so a carry runs through seconds, minutes and degrees.
        // At precision 5, sd is 1 and about 45.5043 degrees becomes 1638155 tenths of a second:
        // 163815 whole seconds and 5 tenths, or 45d30'15.5".
        long long t = std::llround(d * 3600 * scale);
        long long whole = t / static_cast<long long>(scale);
        long long frac = t % static_cast<long long>(scale);
        std::string secs = std::to_string(whole % 60);
        if (sd > 0) {
          std::string digits = std::to_string(frac);
          // Restores the leading zeros lost in the integer: 5 hundredths must read ".05", not
          // ".5".
          if (static_cast<int>(digits.size()) < sd) digits.insert(0, static_cast<size_t>(sd) - digits.size(), '0');
          secs += "." + digits;
        }
        return std::to_string(whole / 3600) + "d" + std::to_string((whole / 60) % 60) + "'" + secs + "\"";
      };
      if (unit == 1) {
        if (std::round(deg * 1e9) >= 360e9) deg = 0;
        return dms(deg);
      }
      // Surveyor: a bearing from north or south towards east or west.
      double d = deg;
      // Due directions are written as a single letter, with a small tolerance because the
      // conversion from radians is rarely exact. The quadrant choice below can then use plain
      // comparisons.
      if (std::fabs(d - 90) < 1e-9) return "N";
      if (std::fabs(d - 270) < 1e-9) return "S";
      if (d < 1e-9 || std::fabs(d - 360) < 1e-9) return "E";
      if (std::fabs(d - 180) < 1e-9) return "W";
      const char* ns = d < 180 ? "N" : "S";
      const char* ew = (d < 90 || d > 270) ? "E" : "W";
      // The bearing is measured from the north-south axis: 30 degrees gives 90 - 30, "N 60d E",
      // and 210 gives 270 - 210, "S 60d W". stringToAngle reverses these four cases.
      double b = d < 90 ? 90 - d : d < 180 ? d - 90 : d < 270 ? 270 - d : d - 270;
      return std::string(ns) + " " + dms(b) + " " + ew;
    }
    case 2:
      return fixed(a * 200 / kPi, prec) + "g";
    case 3:
      return fixed(a, prec) + "r";
    default: {
      std::string r = fixed(deg, prec);
      // Rounding can reach a full turn, as with 359.999 at precision 2, and that is written as
      // zero.
      if (std::atof(r.c_str()) >= 360) r = fixed(0, prec);
      return r;
    }
  }
}

bool stringToDistance(const std::string& input, int unit, double& value) {
  std::string s = trimInput(input);
  if (s.empty()) return false;
  double v = 0;
  if (parseNumber(s, v)) {
    value = v;
    return true;
  }
  // Foot and inch marks count only in units 3 and 4. Once one is present, the feet and inches
  // reading decides alone, with no fallback to a fraction.
  if ((unit == 3 || unit == 4) && (s.find('\'') != std::string::npos || s.find('"') != std::string::npos)) {
    if (parseFeetInches(s, v)) {
      value = v;
      return true;
    }
    return false;
  }
  // Fractions are accepted in every unit, so "1/2" reads as 0.5 for decimal input too.
  if (s.find('/') != std::string::npos && parseFraction(s, v)) {
    value = v;
    return true;
  }
  return false;
}

bool stringToAngle(const std::string& input, int unit, double& radians) {
  std::string s = trimInput(input);
  if (s.empty()) return false;
  double v = 0;
  char last = s.back();
  // A suffix "r" or "g" overrides the unit argument, so these come before the readings that depend
  // on it.
  if (last == 'r' || last == 'R') {
    if (!parseNumber(s.substr(0, s.size() - 1), v)) return false;
    radians = v;
    return true;
  }
  if (last == 'g' || last == 'G') {
    if (!parseNumber(s.substr(0, s.size() - 1), v)) return false;
    radians = v * kPi / 200;
    return true;
  }
  char first = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (unit == 4 && (first == 'N' || first == 'S' || first == 'E' || first == 'W')) {
    std::string u;
    for (char c : s)
      if (c != ' ') u += c;
    std::string up = u;
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The single letters must be handled first: what remains has at least two characters, which
    // keeps u.size() - 2 from wrapping around.
    if (up == "N") { radians = kPi / 2; return true; }
    if (up == "S") { radians = 3 * kPi / 2; return true; }
    if (up == "E") { radians = 0; return true; }
    if (up == "W") { radians = kPi; return true; }
    char ew = up.back();
    if ((first != 'N' && first != 'S') || (ew != 'E' && ew != 'W')) return false;
    double b = 0;
    std::string mid = u.substr(1, u.size() - 2);
    if (!parseDms(mid, b) && !parseNumber(mid, b)) return false;
    // Turns the bearing back into an angle counterclockwise from east: "S 30 E" is 270 + 30 = 300
    // degrees and "N 30 W" is 90 + 30 = 120.
    double d = first == 'N' ? (ew == 'E' ? 90 - b : 90 + b) : (ew == 'E' ? 270 + b : 270 - b);
    radians = d * kPi / 180;
    return true;
  }
  // Text with a "d" is read as degrees whatever the unit; only a bare number takes its meaning
  // from unit. The result isn't brought into one turn, so "-90" in degrees gives minus a quarter
  // turn.
  if (parseDms(s, v)) {
    radians = v * kPi / 180;
    return true;
  }
  if (!parseNumber(s, v)) return false;
  switch (unit) {
    case 2: radians = v * kPi / 200; break;
    case 3: radians = v; break;
    default: radians = v * kPi / 180; break;
  }
  return true;
}

std::string rangeReason(double value, const NumberRange& range) {
  if (std::isnan(value)) return "The value is not a finite number.";
  // The upper limit is always allowed, the lower one only without aboveLow: with low 0 and
  // aboveLow set, 0 itself is refused.
  const bool below = range.aboveLow ? value <= range.low : value < range.low;
  if (!below && value <= range.high) return {};
  char text[160];
  if (range.aboveLow)
    std::snprintf(text, sizeof text, "The value must be greater than %g and at most %g.", range.low, range.high);
  else
    std::snprintf(text, sizeof text, "The value must lie between %g and %g.", range.low, range.high);
  return text;
}

// Tells a number too large or too small to hold from text that is no number. Only the first kind
// gets a reason; an empty result means there is nothing to say about size.
std::string beyondRangeReason(const std::string& text, const NumberRange& range) {
  double v = 0;
  switch (readPlainNumber(trimInput(text), v)) {
    case PlainNumber::TooLarge: return rangeReason(v, range);
    case PlainNumber::TooSmall: {
      char reason[160];
      std::snprintf(reason, sizeof reason, "The value must be 0 or at least %g in size.", DBL_MIN);
      return reason;
    }
    default: return {};
  }
}

bool isDecimalCommaForm(const std::string& input) {
  std::string s = trimInput(input);
  size_t i = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
  const size_t comma = s.find(',', i);
  // Needs a digit on both sides of the first comma. A second comma fails the digit test below, so
  // "1,5" and "-1,5" pass while "1,", ",5" and "1,2,3" don't.
  if (comma == std::string::npos || comma == i || comma + 1 == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (k != comma && !std::isdigit(static_cast<unsigned char>(s[k]))) return false;
  return true;
}

NumberRead readNumber(const std::string& text, NumberKind kind, const NumberRange& range, double& value,
                      std::string& reason) {
  reason.clear();
  double v = 0;
  bool read = false;
  switch (kind) {
    // Unit 2 makes a Real independent of the drawing's units and shuts out foot and inch marks.
    case NumberKind::Real: read = stringToDistance(text, 2, v); break;
    case NumberKind::Distance: read = stringToDistance(text, currentUnits().lunits, v); break;
    case NumberKind::Angle: read = stringToAngle(text, currentUnits().aunits, v); break;
  }
  if (!read) {
    // The parsers return plain false for "1e400" as well as for "abc". Reading the text again
    // separates them: the first is Refused with a reason, the second is NotNumber.
    reason = beyondRangeReason(text, range);
    return reason.empty() ? NumberRead::NotNumber : NumberRead::Refused;
  }
  reason = rangeReason(v, range);
  if (!reason.empty()) return NumberRead::Refused;
  // Written only on success, so a caller's earlier value survives refused input.
  value = v;
  return NumberRead::Value;
}

Units currentUnits() {
  Units u;
  resbuf rb;
  // Each field changes only if its variable is read and has the expected short type; otherwise it
  // keeps the value Units started with.
  if (acedGetVar("LUNITS", &rb) == RTNORM && rb.restype == RTSHORT) u.lunits = rb.resval.rint;
  if (acedGetVar("LUPREC", &rb) == RTNORM && rb.restype == RTSHORT) u.luprec = rb.resval.rint;
  if (acedGetVar("AUNITS", &rb) == RTNORM && rb.restype == RTSHORT) u.aunits = rb.resval.rint;
  if (acedGetVar("AUPREC", &rb) == RTNORM && rb.restype == RTSHORT) u.auprec = rb.resval.rint;
  if (acedGetVar("DIMZIN", &rb) == RTNORM && rb.restype == RTSHORT) u.dimzin = rb.resval.rint;
  return u;
}

}  // namespace cad

void acutPolar(const ads_point pt, ads_real angle, ads_real dist, ads_point result) {
  // Both coordinates are computed before anything is stored, so result may be the same array as
  // pt.
  double x = pt[0] + dist * std::cos(angle);
  double y = pt[1] + dist * std::sin(angle);
  result[0] = x;
  result[1] = y;
  result[2] = pt[2];
}

ads_real acutAngle(const ads_point pt1, const ads_point pt2) {
  // Works in the XY plane and ignores Z, unlike acutDistance. Two equal points give 0.
  double a = std::atan2(pt2[1] - pt1[1], pt2[0] - pt1[0]);
  if (a < 0) a += 2 * kPi;
  return a;
}

ads_real acutDistance(const ads_point pt1, const ads_point pt2) {
  double dx = pt2[0] - pt1[0], dy = pt2[1] - pt1[1], dz = pt2[2] - pt1[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int acdbInters(const ads_point from1, const ads_point to1, const ads_point from2, const ads_point to2, int teston,
               ads_point result) {
  double d1[3], d2[3], w[3], n[3];
  for (int i = 0; i < 3; ++i) {
    d1[i] = to1[i] - from1[i];
    d2[i] = to2[i] - from2[i];
    w[i] = from2[i] - from1[i];
  }
  auto cross = [](const double a[3], const double b[3], double r[3]) {
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
  };
  auto dot = [](const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  cross(d1, d2, n);
  double nn = dot(n, n);
  double l1 = std::sqrt(dot(d1, d1)), l2 = std::sqrt(dot(d2, d2));
  // Refuses segments of zero length and parallel lines. nn is the squared product of both lengths
  // and the sine of the angle between them, so the limit is a sine of 1e-12 at any length.
  if (l1 == 0 || l2 == 0 || nn <= 1e-24 * dot(d1, d1) * dot(d2, d2)) return RTNONE;
  double c1[3], c2[3];
  cross(w, d2, c1);
  cross(w, d1, c2);
  // t and s are the positions along each line where they come closest, 0 at the start and 1 at the
  // end. For (0,0)-(4,0) and (1,-1)-(1,3), n is 16 in Z and both cross products give 4, so t = s =
  // 0.25 and the point is (1,0).
  double t = dot(c1, n) / nn, s = dot(c2, n) / nn;
  double p1[3], p2[3];
  double scale = 1;
  for (int i = 0; i < 3; ++i) {
    p1[i] = from1[i] + t * d1[i];
    p2[i] = from2[i] + s * d2[i];
    scale = std::max({scale, std::fabs(from1[i]), std::fabs(to1[i]), std::fabs(from2[i]), std::fabs(to2[i])});
  }
  double gap = std::sqrt((p1[0] - p2[0]) * (p1[0] - p2[0]) + (p1[1] - p2[1]) * (p1[1] - p2[1]) +
                         (p1[2] - p2[2]) * (p1[2] - p2[2]));
  // Lines in space can pass without meeting, so the two points must coincide. The tolerance grows
  // with the largest coordinate, but never drops below that for a size of 1.
  if (gap > 1e-10 * scale) return RTNONE;
  // Without teston the lines count as endless; with it the point must lie on both segments.
  if (teston) {
    const double eps = 1e-12;
    if (t < -eps || t > 1 + eps || s < -eps || s > 1 + eps) return RTNONE;
  }
  result[0] = p1[0];
  result[1] = p1[1];
  result[2] = p1[2];
  return RTNORM;
}

int acutWcMatch(const char* string, const char* pattern) {
  // Null arguments and a failed match give the same code, so callers can't tell them apart.
  if (!string || !pattern) return RTERROR;
  return cad::wcMatch(string, pattern, false) ? RTNORM : RTERROR;
}

// Without a size, str must have room for 64 characters including the terminator.
int acdbRToS(ads_real val, int unit, int prec, char* str) { return acdbRToS(val, unit, prec, str, 64); }

int acdbRToS(ads_real val, int unit, int prec, char* str, size_t size) {
  cad::Units u = cad::currentUnits();
  if (unit == -1) unit = u.lunits;
  if (prec == -1) prec = u.luprec;
  // Checked after -1 has been replaced, so values taken from the system variables have to pass the
  // same limits.
  if (unit < 1 || unit > 5 || prec < 0 || prec > 8 || !str) return RTERROR;
  return copyConverted(cad::realToString(val, unit, prec, u.dimzin), str, size) ? RTNORM : RTERROR;
}

int acdbAngToS(ads_real val, int unit, int prec, char* str) { return acdbAngToS(val, unit, prec, str, 64); }

int acdbAngToS(ads_real val, int unit, int prec, char* str, size_t size) {
  cad::Units u = cad::currentUnits();
  if (unit == -1) unit = u.aunits;
  if (prec == -1) prec = u.auprec;
  // Angular unit codes start at 0, linear ones at 1.
  if (unit < 0 || unit > 4 || prec < 0 || prec > 8 || !str) return RTERROR;
  return copyConverted(cad::angleToString(val, unit, prec), str, size) ? RTNORM : RTERROR;
}

int acdbDisToF(const char* str, int unit, ads_real* v) {
  if (!str || !v) return RTERROR;
  if (unit == -1) unit = cad::currentUnits().lunits;
  if (unit < 1 || unit > 5) return RTERROR;
  // Parses into a local, so *v stays as it was when the text is refused.
  double r = 0;
  if (!cad::stringToDistance(str, unit, r)) return RTERROR;
  *v = r;
  return RTNORM;
}

int acdbAngToF(const char* str, int unit, ads_real* v) {
  if (!str || !v) return RTERROR;
  if (unit == -1) unit = cad::currentUnits().aunits;
  if (unit < 0 || unit > 4) return RTERROR;
  double r = 0;
  if (!cad::stringToAngle(str, unit, r)) return RTERROR;
  *v = r;
  return RTNORM;
}
