// Format(x, mask): number masks of the runtime. Placeholders "0" (digit, padded) and "#"
// (digit when significant), "." (decimal point, kept even with no digits after it: "0." gives
// "2."), "," between placeholders (thousands grouping), "%" (times 100), "E+"/"E-"/"e+"/"e-"
// (exponent), "\c" and "..." literals, up to three sections "positive;negative;zero". Named
// formats "Fixed", "Standard", "Percent", "Scientific", "General Number". Rounding is half away
// from zero on the decimal value. An empty mask gives Str(x) without its sign blank (".5").
#pragma once

#include <string>
#include <string_view>

namespace vbrt {

std::string Format(double x, std::string_view mask = {});

}  // namespace vbrt
