// Number to text and text to number: CStr (15 significant digits for a Double, 7 for a Single,
// "0.5" with its leading zero, exponent form "1E-05" outside 1E-04 .. 1E+15), Str (".5" without
// the leading zero, with a blank before a value that is not negative) and Val (the leading number
// of a text).
// The decimal sign is always ".".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vbrt {

std::string CStr(double x);
std::string CStr(float x);
std::string CStr(int x);
std::string CStr(long x);
std::string CStr(long long x);
std::string CStr(bool x);  // "True" / "False"

std::string Str(double x);
std::string Str(float x);
std::string Str(int x);
std::string Str(long x);

// The leading number of a text: blanks, tabs and line feeds anywhere are skipped; an optional
// sign, digits with one ".", an exponent with E or D; "&H"/"&O" read hexadecimal/octal (4 or
// fewer digits as a 16-bit, up to 8/11 digits as a 32-bit value). 0 when there is no number.
// Overflow for a number beyond the Double range.
double Val(std::string_view text);

}  // namespace vbrt
