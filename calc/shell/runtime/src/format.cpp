// Format(x, mask): number masks with digit placeholders, grouping, percent, exponent and
// literal text, in up to three sections.
#include "vbrt/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vbrt/numtext.h"

namespace vbrt {

namespace {

// |x| rounded half away from zero to `decimals` places: whole digits ("" for zero) and exactly
// `decimals` fraction digits. Judged on the 15-significant-digit decimal form of x.
void Digits(double ax, int decimals, std::string& whole, std::string& frac) {
  whole.clear();
  frac.assign(static_cast<size_t>(decimals), '0');
  if (ax == 0 || !std::isfinite(ax)) return;
  char buf[40];
  // The text has a fixed layout: one digit, the point, 14 digits from index 2, "e" at 16 and the
  // signed exponent from 17, so digits and exponent are cut out by position.
  std::snprintf(buf, sizeof buf, "%.14e", ax);
  std::string digits;
  digits += buf[0];
  digits.append(buf + 2, 14);
  int exp10 = std::atoi(buf + 17);
  // For 2.675 and 2 places the exponent is 0 and keep is 3: "267" is kept, the next digit 5 rounds
  // it to "268", and the split below gives "2" and "68".
  int keep = exp10 + 1 + decimals;  // digits kept, counted from the first significant one
  // Below zero even the first digit lies more than one place beyond the last one shown, so nothing
  // can round up. At exactly 0 it still can: 0.06 to one place keeps "" and becomes "1", which is
  // 0.1.
  if (keep < 0) return;
  std::string kept;
  if (keep >= 15) {
    kept = digits + std::string(static_cast<size_t>(keep - 15), '0');
  } else {
    kept = digits.substr(0, static_cast<size_t>(keep));
    if (digits[static_cast<size_t>(keep)] >= '5') {
      // A run of nines turns to zeros and the carry goes to the digit before it, or to a new
      // leading 1: 9.99 to one place goes from "99" to "100", split as "10" and "0".
      int i = static_cast<int>(kept.size()) - 1;
      while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
      if (i >= 0) ++kept[static_cast<size_t>(i)];
      else { kept.insert(kept.begin(), '1'); ++exp10; }
    }
  }
  // kept holds the digits from 10^exp10 down to 10^-decimals.
  const int wholeCount = static_cast<int>(kept.size()) - decimals;
  if (wholeCount > 0) {
    whole = kept.substr(0, static_cast<size_t>(wholeCount));
    frac = kept.substr(static_cast<size_t>(wholeCount));
  } else {
    frac = std::string(static_cast<size_t>(-wholeCount), '0') + kept;
  }
  size_t nz = whole.find_first_not_of('0');
  whole = nz == std::string::npos ? "" : whole.substr(nz);
}

enum class Kind { Zero, Hash, Point, Comma, Percent, Exp, Literal };
struct Token {
  Kind kind;
  std::string text;  // literal text; for Exp: "E+", "E-", "e+", "e-"
};

// An "E" counts as an exponent only with a sign after it, otherwise it is a literal; a backslash
// at the very end stands for itself, and an unclosed quote runs to the end of the mask.
std::vector<Token> Tokenize(std::string_view mask) {
  std::vector<Token> out;
  for (size_t i = 0; i < mask.size(); ++i) {
    char c = mask[i];
    if (c == '0') out.push_back({Kind::Zero, ""});
    else if (c == '#') out.push_back({Kind::Hash, ""});
    else if (c == '.') out.push_back({Kind::Point, ""});
    else if (c == ',') out.push_back({Kind::Comma, ""});
    else if (c == '%') out.push_back({Kind::Percent, "%"});
    else if ((c == 'E' || c == 'e') && i + 1 < mask.size() && (mask[i + 1] == '+' || mask[i + 1] == '-')) {
      out.push_back({Kind::Exp, std::string(mask.substr(i, 2))});
      ++i;
    } else if (c == '\\' && i + 1 < mask.size()) {
      out.push_back({Kind::Literal, std::string(1, mask[++i])});
    } else if (c == '"') {
      size_t end = mask.find('"', i + 1);
      if (end == std::string_view::npos) end = mask.size();
      out.push_back({Kind::Literal, std::string(mask.substr(i + 1, end - i - 1))});
      i = end;
    } else {
      out.push_back({Kind::Literal, std::string(1, c)});
    }
  }
  return out;
}

// Cuts at ";" outside quotes and escapes, but copies the quotes and backslashes along, since
// Tokenize still has to see them. There is at least one section, so Format can use index 0
// unchecked.
std::vector<std::string> Sections(std::string_view mask) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < mask.size(); ++i) {
    char c = mask[i];
    if (c == '\\' && i + 1 < mask.size()) { out.back() += c; out.back() += mask[++i]; }
    else if (c == '"') {
      size_t end = mask.find('"', i + 1);
      if (end == std::string_view::npos) end = mask.size() - 1;
      out.back() += mask.substr(i, end - i + 1);
      i = end;
    } else if (c == ';') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

bool IsDigitKind(Kind k) { return k == Kind::Zero || k == Kind::Hash; }

// Counts the placeholders first, gets the rounded digits from Digits, then lays them over the
// tokens. A point or exp equal to tokens.size() means the mask has none.
std::string FormatSection(double x, const std::vector<Token>& tokens, bool withSign) {
  // Split the tokens into the whole part, the fraction part and the exponent part.
  size_t point = tokens.size(), exp = tokens.size();
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == Kind::Point && point == tokens.size() && exp == tokens.size()) point = i;
    if (tokens[i].kind == Kind::Exp && exp == tokens.size()) exp = i;
  }
  const size_t wholeEnd = std::min(point, exp);
  int wholeZeros = 0, wholePlaces = 0, decimals = 0, minDecimals = 0, expZeros = 0;
  bool grouping = false, percent = false;
  int firstWhole = -1, lastWhole = -1;
  for (size_t i = 0; i < wholeEnd; ++i) {
    if (IsDigitKind(tokens[i].kind)) {
      ++wholePlaces;
      if (tokens[i].kind == Kind::Zero) ++wholeZeros;
      if (firstWhole < 0) firstWhole = static_cast<int>(i);
      lastWhole = static_cast<int>(i);
    }
  }
  // A comma groups only between the first and the last whole placeholder, so the one in "0," has
  // no effect.
  for (size_t i = 0; i < wholeEnd; ++i)
    if (tokens[i].kind == Kind::Comma && static_cast<int>(i) > firstWhole && static_cast<int>(i) < lastWhole)
      grouping = true;
  for (size_t i = point + 1; i < exp && i < tokens.size(); ++i)
    if (IsDigitKind(tokens[i].kind)) {
      ++decimals;
      // minDecimals is the place of the last "0": "0.0##" keeps at least one fraction digit,
      // "0.#0" keeps two.
      if (tokens[i].kind == Kind::Zero) minDecimals = decimals;
    }
  for (size_t i = exp + 1; i < tokens.size(); ++i)
    if (IsDigitKind(tokens[i].kind)) ++expZeros;
  for (const Token& t : tokens)
    if (t.kind == Kind::Percent) percent = true;
  if (percent) x *= 100;

  const bool negative = x < 0;
  double ax = std::fabs(x);
  std::string whole, frac, expText;
  if (exp < tokens.size()) {
    // Scientific: the mantissa has max(1, wholePlaces) whole digits.
    const int lead = std::max(1, wholePlaces);
    int e10 = 0;
    if (ax != 0) {
      // For 12345, "0.00E+00" takes exponent 4 and mantissa 1.2345, while "00.0E+0" wants two
      // leading digits and takes 3 and 12.345.
      e10 = static_cast<int>(std::floor(std::log10(ax))) - (lead - 1);
      Digits(ax / std::pow(10.0, e10), decimals, whole, frac);
      // 9.999 under "0.00E+00" first rounds to "10" and "00"; with the exponent raised the
      // mantissa is 0.9999, which rounds to 1.00 and gives "1.00E+01".
      if (static_cast<int>(whole.size()) > lead) {  // rounding carried into a new digit
        ++e10;
        Digits(ax / std::pow(10.0, e10), decimals, whole, frac);
      }
    } else {
      Digits(0, decimals, whole, frac);
    }
    const std::string& et = tokens[exp].text;
    std::string digits = std::to_string(std::abs(e10));
    if (static_cast<int>(digits.size()) < expZeros) digits.insert(0, static_cast<size_t>(expZeros) - digits.size(), '0');
    expText = std::string(1, et[0]) + (e10 < 0 ? "-" : (et[1] == '+' ? "+" : "")) + digits;
  } else {
    Digits(ax, decimals, whole, frac);
  }
  while (static_cast<int>(frac.size()) > minDecimals && frac.back() == '0') frac.pop_back();
  if (static_cast<int>(whole.size()) < wholeZeros) whole.insert(0, static_cast<size_t>(wholeZeros) - whole.size(), '0');
  // Grouping comes after the zero padding so that padded zeros are grouped too: 12 under "0,000"
  // becomes "0012", then "0,012".
  if (grouping) {
    std::string g;
    for (size_t i = 0; i < whole.size(); ++i) {
      if (i > 0 && (whole.size() - i) % 3 == 0) g += ',';
      g += whole[i];
    }
    whole = g;
  }

  // The whole part, filled from the right: a "0" takes a digit or shows 0, a "#" takes a digit
  // or shows nothing, the leftmost placeholder takes every digit left over.
  std::vector<std::string> wholeOut(wholeEnd);
  {
    // remaining counts the digits not placed yet. 12345 under "00-00" puts 5 and 4 to the right of
    // the dash and 3 to its left, and the first placeholder takes "12", giving "123-45".
    size_t remaining = whole.size();
    for (int i = static_cast<int>(wholeEnd) - 1; i >= 0; --i) {
      const Token& t = tokens[static_cast<size_t>(i)];
      if (IsDigitKind(t.kind)) {
        if (grouping) {
          if (i == firstWhole) wholeOut[static_cast<size_t>(i)] = whole;
        } else if (i == firstWhole) {
          wholeOut[static_cast<size_t>(i)] = whole.substr(0, remaining);
          remaining = 0;
        } else if (remaining > 0) {
          wholeOut[static_cast<size_t>(i)] = whole.substr(remaining - 1, 1);
          --remaining;
        }
      } else if (t.kind != Kind::Comma) {
        wholeOut[static_cast<size_t>(i)] = t.text;
      }
    }
    if (firstWhole < 0 && !whole.empty() && exp == tokens.size()) {
      // No whole placeholder ("#.##", ".0"): the digits still show before the point.
      size_t at = point < tokens.size() ? point : wholeEnd;
      // The digits go behind the literal text that stands before the point, so 5 under "$.00"
      // gives "$5.00".
      if (at > 0) wholeOut[at - 1] += whole;
      else wholeOut.insert(wholeOut.begin(), whole);
    }
  }
  std::string out = (negative && withSign) ? "-" : "";
  for (const std::string& s : wholeOut) out += s;
  if (point < tokens.size() && point < exp) {
    out += '.';
    size_t k = 0;
    for (size_t i = point + 1; i < exp && i < tokens.size(); ++i) {
      const Token& t = tokens[i];
      if (IsDigitKind(t.kind)) {
        if (k < frac.size()) out += frac[k];
        ++k;
      } else if (t.kind != Kind::Comma && t.kind != Kind::Point) {
        out += t.text;
      }
    }
  }
  if (exp < tokens.size()) {
    out += expText;
    for (size_t i = exp + 1; i < tokens.size(); ++i)
      if (!IsDigitKind(tokens[i].kind) && tokens[i].kind != Kind::Comma) out += tokens[i].text;
  }
  return out;
}

}  // namespace

std::string Format(double x, std::string_view mask) {
  if (mask.empty()) {  // as Str, without the blank kept for the sign
    std::string s = Str(x);
    return s[0] == ' ' ? s.substr(1) : s;
  }
  // The names are matched with exact case and replaced by ordinary masks. "General Number" goes to
  // CStr instead and so keeps the leading zero that an empty mask drops.
  if (mask == "Fixed") mask = "0.00";
  else if (mask == "Standard") mask = "#,##0.00";
  else if (mask == "Percent") mask = "0.00%";
  else if (mask == "Scientific") mask = "0.00E+00";
  else if (mask == "General Number") return CStr(x);
  std::vector<std::string> sections = Sections(mask);
  // The value goes in without its sign because the section brings its own marks: -5 under "0;(0)"
  // gives "(5)". An empty section falls back to the first one, sign included.
  if (x < 0 && sections.size() >= 2 && !sections[1].empty())
    return FormatSection(-x, Tokenize(sections[1]), false);
  if (x == 0 && sections.size() >= 3 && !sections[2].empty())
    return FormatSection(0, Tokenize(sections[2]), false);
  return FormatSection(x, Tokenize(sections[0]), true);
}

}  // namespace vbrt
