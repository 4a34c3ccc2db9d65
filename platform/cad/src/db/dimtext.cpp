// The text of a dimension: the measurement in its units (DIMLFAC with the paper-space sign rule,
// DIMRND, DIMLUNIT with the locale's decimal symbol for 6, DIMDEC, DIMZIN, DIMDSEP; angles with
// DIMAUNIT, DIMADEC, DIMAZIN), DIMPOST and DIMAPOST, the text override, and the tolerance
// (DIMTOL) or limits (DIMLIM) as stacked MTEXT ("\S+0.1^-0.05;") sized by DIMTFAC and placed by
// DIMTOLJ, in DIMTDEC and DIMTZIN.
#include <cmath>
#include <cstdio>

#include "cad/convert.h"
#include "cad/text.h"
#include "db/core.h"
#include "db/dimbuild.h"
#include "win/version.h"

namespace cad {

namespace {

std::string localeDecimal() {
  char buf[16] = {0};
  if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, sizeof buf) > 1) return buf;
  return ".";
}

// Applies DIMPOST (or DIMAPOST) to a number: "<>" stands for it, else the text is a suffix.
// `prefix` (the radius or diameter sign) goes first unless the post text brings its own.
std::string withPost(const std::string& number, const std::string& post, const std::string& prefix) {
  size_t p = post.find("<>");
  if (p == std::string::npos) return prefix + number + post;
  return (p > 0 ? "" : prefix) + post.substr(0, p) + number + post.substr(p + 2);
}

// A tolerance value with its sign: "+0.1", "-0.05", "0".
std::string signedValue(const std::string& s) {
  if (s.empty() || s[0] == '-' || s.find_first_of("123456789") == std::string::npos) return s;
  return "+" + s;
}

std::string realText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

double linearFactor(const AcDbEntity* dim, const DimVarSet& v) {
  double f = v.num(144);
  if (dim && dim->isPaperSpace()) return std::fabs(f);
  return f < 0 ? 1.0 : f;
}

std::string dimNumber(const DimVarSet& v, double value, bool tolerance) {
  int unit = v.flag(277);
  int dec = v.flag(tolerance ? 272 : 271);
  int zin = v.flag(tolerance ? 284 : 78);
  if (unit == 1 || unit == 3 || unit == 4 || unit == 5) return realToString(value, unit, dec, zin);
  std::string s = realToString(value, 2, dec, zin);
  size_t d = s.find('.');
  if (d == std::string::npos) return s;
  if (unit == 6) return s.replace(d, 1, localeDecimal());
  int sep = v.flag(278);
  if (sep > 0 && sep != '.') s[d] = static_cast<char>(sep);
  return s;
}

std::string dimAngle(const DimVarSet& v, double radians, bool tolerance) {
  int unit = v.flag(275);
  int dec = tolerance ? v.flag(272) : v.flag(179);
  if (dec < 0) dec = v.flag(271);
  if (unit == 0) {
    int azin = v.flag(79);
    int zin = ((azin & 1) ? 4 : 0) | ((azin & 2) ? 8 : 0);
    return realToString(radians * 180.0 / kPi, 2, dec, zin) + "%%d";
  }
  std::string s = angleToString(radians, unit, dec);
  if (unit == 1 || unit == 4)
    for (size_t k = s.find('d'); k != std::string::npos; k = s.find('d', k + 3)) s.replace(k, 1, "%%d");
  return s;
}

std::string formatMeasurement(const AcDbEntity* dim, double value, bool angular) {
  DimVarSet v(dim);
  if (angular) return withPost(dimAngle(v, value, false), v.usable(4).text, "");
  double x = value * linearFactor(dim, v);
  double rnd = v.num(45);
  if (rnd > 0) x = std::round(x / rnd) * rnd;
  return withPost(dimNumber(v, x, false), v.usable(3).text, "");
}

DimText dimensionText(const AcDbDimension* d, const DimVarSet& v, double value, bool angular,
                      const std::string& prefix) {
  DimText out;
  // the measured value as the drawing counts it (degrees for angles)
  double shown = angular ? value * 180.0 / kPi : value * linearFactor(d, v);
  if (!angular && v.num(45) > 0) shown = std::round(shown / v.num(45)) * v.num(45);
  auto number = [&](double x, bool tol) { return angular ? dimAngle(v, x * kPi / 180.0, tol) : dimNumber(v, x, tol); };
  std::string post = v.usable(angular ? 4 : 3).text;
  double tp = v.num(47), tm = v.num(48);
  std::string upper, lower, measured;
  if (v.flag(72)) {  // limits: the largest and the smallest size, stacked
    upper = number(shown + tp, true);
    lower = number(shown - tm, true);
  } else {
    measured = number(shown, false);
    if (v.flag(71)) {
      if (tp == tm) {
        measured += "%%p" + number(tp, true);
      } else {
        upper = signedValue(number(tp, true));
        lower = signedValue(number(-tm, true));
      }
    }
  }
  std::string stack;
  if (!upper.empty()) {
    stack = "\\S" + upper + "^" + lower + ";";
    double tfac = v.num(146);
    if (tfac != 1) stack = "{\\H" + realText(tfac) + "x;" + stack + "}";
    out.stackChars = std::max(shownLength(upper), shownLength(lower));
    out.stackScale = tfac;
  }
  // limits stand where the measurement would; a tolerance follows the measurement and DIMPOST
  std::string full = v.flag(72) ? withPost(stack, post, prefix) : withPost(measured, post, prefix) + stack;
  std::string t = d->dimensionTextConst();
  std::string contents;
  if (t.empty()) contents = full;
  else if (t == " ") contents.clear();
  else if (size_t p = t.find("<>"); p != std::string::npos) contents = t.substr(0, p) + full + t.substr(p + 2);
  else contents = t;
  if (contents.find(stack) == std::string::npos || stack.empty()) {
    out.stackChars = 0;
    out.contents = contents;
    out.mainChars = shownLength(contents);
    return out;
  }
  std::string rest = contents;
  rest.erase(rest.find(stack), stack.size());
  out.mainChars = shownLength(rest);
  int tolj = v.flag(283);
  out.contents = "\\A" + std::to_string(tolj) + ";" + contents;
  return out;
}

}  // namespace cad
