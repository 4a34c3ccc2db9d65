// Conversions of the host's utility layer: points by angle and distance, angles between points,
// intersections of lines, the host's wildcard patterns, and numbers to text and back in the
// host's linear units (1 scientific, 2 decimal, 3 engineering, 4 architectural, 5 fractional)
// and angular units (0 degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians, 4 surveyor).
// A unit or precision of -1 takes the current LUNITS/LUPREC (AUNITS/AUPREC) of the drawing.
#pragma once

#include <cstddef>
#include <string>

#include "cad/adscodes.h"
#include "cad/geometry.h"

// The point at `dist` from `pt` in the direction `angle` (radians, in the XY plane); z is kept.
void acutPolar(const ads_point pt, ads_real angle, ads_real dist, ads_point result);
// The angle of the XY direction from pt1 to pt2, 0 to 2 pi.
ads_real acutAngle(const ads_point pt1, const ads_point pt2);
ads_real acutDistance(const ads_point pt1, const ads_point pt2);
// The intersection of the lines from1-to1 and from2-to2. With teston the point must lie on both
// segments. RTNORM with the point; RTNONE when the lines are parallel, do not meet (3D) or the
// point lies outside a segment.
int acdbInters(const ads_point from1, const ads_point to1, const ads_point from2, const ads_point to2,
               int teston, ads_point result);

// RTNORM when the string matches the pattern, RTERROR otherwise. Pattern characters: # a digit,
// @ a letter, . neither, * any run, ? any one character, ~ (first) not, [...] one of, [~...] none
// of, - a range inside brackets, ` the next character literally, "," separates alternatives.
// Letters compare with case.
int acutWcMatch(const char* string, const char* pattern);

int acdbRToS(ads_real val, int unit, int prec, char* str);                 // str: at least 64 bytes
int acdbRToS(ads_real val, int unit, int prec, char* str, size_t size);
int acdbAngToS(ads_real val, int unit, int prec, char* str);               // str: at least 64 bytes
int acdbAngToS(ads_real val, int unit, int prec, char* str, size_t size);
int acdbDisToF(const char* str, int unit, ads_real* v);
int acdbAngToF(const char* str, int unit, ads_real* v);

namespace cad {

bool wcMatch(const std::string& text, const std::string& pattern, bool ignoreCase = false);

// The same conversions with every unit and precision given (no -1): used by the functions above.
// dimzin: the zero-suppression bits of DIMZIN (4 leading, 8 trailing zeros of decimals).
std::string realToString(double value, int unit, int prec, int dimzin = 0);
std::string angleToString(double radians, int unit, int prec);
bool stringToDistance(const std::string& text, int unit, double& value);
bool stringToAngle(const std::string& text, int unit, double& radians);

// The one reader of numbers typed at prompts and into dialog boxes. A value lies within its
// range (by default the reach of a drawing, +-1e10): beyond it, not finite, or of the wrong sign
// it is refused with the reason. A decimal comma ("2,5", "1,000") is no number: the comma
// separates coordinates, so it is refused as any other text that is no number.
constexpr double kNumberReach = kDrawingReach;
enum class NumberKind { Real, Distance, Angle };  // a plain number, LUNITS, AUNITS (radians out)
struct NumberRange {
  double low = -kNumberReach, high = kNumberReach;
  bool aboveLow = false;  // low itself is refused (a size above 0)
  static NumberRange positive() { return {0.0, kNumberReach, true}; }
  static NumberRange nonNegative() { return {0.0, kNumberReach, false}; }
};
enum class NumberRead { Value, NotNumber, Refused };
NumberRead readNumber(const std::string& text, NumberKind kind, const NumberRange& range, double& value,
                      std::string& reason);
// A value given otherwise (two points, a drag) against a range: empty when it lies within it,
// else the reason ("The value must lie between -1e+10 and 1e+10.").
std::string rangeReason(double value, const NumberRange& range);
// A text that is a plain number beyond what a double holds ("1e309", "1e-400"): the reason it is
// refused (beyond `range`, or nearer 0 than a number can be held); empty for any other text.
std::string beyondRangeReason(const std::string& text, const NumberRange& range);
// "2,5", "-0,05", "1,000": digits, one comma, digits, nothing else.
bool isDecimalCommaForm(const std::string& text);

// The drawing's current units and precisions (LUNITS, LUPREC, AUNITS, AUPREC, DIMZIN); the
// host's defaults when no drawing is open.
struct Units {
  int lunits = 2, luprec = 4, aunits = 0, auprec = 0, dimzin = 0;
};
Units currentUnits();

}  // namespace cad
