// Number conversions and arithmetic with the runtime's rules: Int rounds down, Fix toward zero,
// CInt/CLng round half to even and check their range, Round(x, n) rounds half to even on the
// decimal value, integer division and Mod round their operands first, "/" by zero is an error.
#pragma once

#include <cstdint>
#include <string_view>

namespace vbrt {

double Int(double x);   // largest whole number <= x
double Fix(double x);   // whole part, toward zero

// Half to even; Overflow outside -32768..32767 (16 bit) or the 32-bit range.
int16_t CInt(double x);
int32_t CLng(double x);
// From text: the text must be a number as a whole (blanks around allowed, "." decimal point,
// exponent, &H/&O prefixes, "True"/"False"); anything else is Type mismatch.
int16_t CInt(std::string_view text);
int32_t CLng(std::string_view text);
double CDbl(std::string_view text);
// Single precision; Overflow beyond its range.
float CSng(double x);
float CSng(std::string_view text);
// "True"/"False" without case, or a number (non-zero is true); otherwise Type mismatch.
bool CBool(std::string_view text);
bool IsNumeric(std::string_view text);

// Round to `decimals` places (0..15; negative is Invalid procedure call), half to even. The tie
// is judged on the value's 15-significant-digit decimal form, so Round(0.125, 2) = 0.12 and
// Round(2.675, 2) = 2.68.
double Round(double x, int decimals = 0);

// a / b: Division by zero when b is 0 (Overflow for 0 / 0).
double Div(double a, double b);
// a \ b and a Mod b on operands rounded like CLng; Division by zero when b rounds to 0.
int32_t IntDiv(double a, double b);
int32_t Mod(double a, double b);

// Sgn: -1, 0 or 1.
int Sgn(double x);

}  // namespace vbrt
