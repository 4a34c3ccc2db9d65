// The beam's number boxes: their limits and the reading of a typed number against them.

#include "beam/box_limits.h"

#include <cmath>

#include "beam/calculation.h"
#include "forms/control.h"
#include "shell/input_controls.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"

namespace {

// Sets the range a number box accepts, tests a typed number against it and words it for the
// refusal message. TakeBoxNumber first puts the stored text back into a blank box, then has the
// text read, then asks Hold. A number comes back only when it passes all of these, otherwise
// nullopt.
std::string Unit(const BeamModel& m) { return m.IsInch() ? "in" : "mm"; }
std::string WithUnit(const std::string& text, const std::string& unit) { return unit.empty() ? text : text + " " + unit; }

}  // namespace

BoxLimits BoxLimits::Above(double low, std::string unit) { return {low, Any().high, true, std::move(unit)}; }
BoxLimits BoxLimits::From(double low, std::string unit) { return {low, Any().high, false, std::move(unit)}; }
BoxLimits BoxLimits::Within(double low, double high, std::string unit) { return {low, high, false, std::move(unit)}; }

// An infinite x would satisfy x <= high when high is infinite too, hence the separate finiteness
// test. With low 0, aboveLow refuses 0 itself but accepts 0.001.
bool BoxLimits::Hold(double x) const { return std::isfinite(x) && (aboveLow ? x > low : x >= low) && x <= high; }

std::string BoxLimits::Text() const {
    const bool bottom = std::isfinite(low), top = std::isfinite(high);
    if (bottom && top) return WithUnit(vbrt::CStr(low) + " - " + vbrt::CStr(high), unit);
    if (bottom) return WithUnit((aboveLow ? "numbers above " : "numbers from ") + vbrt::CStr(low), unit);
    if (top) return WithUnit("numbers up to " + vbrt::CStr(high), unit);
    return "finite numbers";
}

BoxLimits ElementLengthLimits(const BeamModel& model, int element) {
    const double least = Vypocet::LeastElementLength(model, element);
    // A least length above 0 is itself accepted; without one the limit is strict, so a length of 0
    // is refused.
    return least > 0 ? BoxLimits::From(least, Unit(model)) : BoxLimits::Above(0, Unit(model));
}

BoxLimits PositionLimits(const BeamModel& model, int element) {
    // An element number outside 1 to ElementCount gives length 0, a range that holds only 0.
    const double length = element >= 1 && element <= model.ElementCount() ? model.Element(element).L : 0;
    return BoxLimits::Within(0, length, Unit(model));
}

std::optional<double> TakeBoxNumber(forms::Control& box, const BoxLimits& limits, const std::string& stored) {
    if (vbrt::Trim(box.GetProperty("Text")).empty()) {
        box.SetProperty("Text", stored);
        return std::nullopt;
    }
    double x = 0;
    if (!Tools3::ReadTypedNumber(box, x, stored)) return std::nullopt;
    if (limits.Hold(x)) return x;
    Tools3::RefuseTypedNumber(box, "the box takes " + limits.Text(), stored);
    return std::nullopt;
}
