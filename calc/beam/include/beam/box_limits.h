// The limits of the beam's number boxes, as the calculation's rules set them, and the reading of
// a typed number against them: a number outside its box's limits is refused naming the box and
// the limits, a blank box keeps the stored value.
#pragma once

#include <limits>
#include <optional>
#include <string>

#include "beam/beam_model.h"

namespace forms {
class Control;
}  // namespace forms

struct BoxLimits {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool aboveLow = false;  // low itself lies outside
    std::string unit;       // said after the limits ("mm"); "" for none

    static BoxLimits Any() { return {}; }
    static BoxLimits Above(double low, std::string unit = "");
    static BoxLimits From(double low, std::string unit = "");
    static BoxLimits Within(double low, double high, std::string unit = "");

    bool Hold(double x) const;
    // "0 - 1000 mm", "numbers above 0", "numbers from 0 mm"; "finite numbers" for Any.
    std::string Text() const;
};

// Element k's length: above 0, and no shorter than the place of its furthest support or load
// that does not stand at its end.
BoxLimits ElementLengthLimits(const BeamModel& model, int element);
// A place on element k: 0 to its length.
BoxLimits PositionLimits(const BeamModel& model, int element);

// The number typed into a box, within its limits; none for a blank box (it shows `stored` again)
// and for a text refused (said naming the box and why, the box showing `stored` with the focus).
std::optional<double> TakeBoxNumber(forms::Control& box, const BoxLimits& limits, const std::string& stored);
