// The eight own cross-section shapes of a beam element and their section values: tube, regular
// polygon, rectangle (hollow, turned), triangle, trapezoid, I-, L- and U-section. Lengths are in
// the beam's length unit; the values come out in its powers.
#pragma once

#include <optional>
#include <vector>

#include "beam/beam_model.h"

namespace Profiles {

enum Shape : int {
    kTube = 1,
    kPolygon = 2,
    kRectangle = 3,
    kTriangle = 4,
    kTrapezoid = 5,
    kISection = 6,
    kLSection = 7,
    kUSection = 8,
};

// The eight values the calculation takes from a cross-section.
struct SectionValues {
    double S = 0;
    double Wx = 0, Wy = 0;
    double Jx = 0, Jy = 0;
    double Wk = 0, Jk = 0;
    double Beta = 0;
};

// π as the section formulas take it (also for degrees to radians).
constexpr double kPi = 3.14159265358979;

// The side-ratio fits of the rectangle's torsion: kW(x) divides the torsion modulus, kJ(x) the
// torsion constant (kW(1) = 4.808, kJ(1) = 7.0965).
double TorsionModulusDivisor(double x);
double TorsionConstantDivisor(double x);

// The section values of shape 1..8 from its parameters in field order (tube: D, d; polygon: d;
// rectangle: B, H, b, h, angle in degrees; triangle: B, H; trapezoid: B, H, b; I: B, H, b, t, t1,
// t2; L: B, H, t1, t2; U: B, H, h, t). polygonListPos 0..3 selects 4, 6, 8, 10 sides, anything
// else 12. Nothing when the parameters break the shape's rules or a value is not finite.
std::optional<SectionValues> ComputeSectionValues(int shape, const std::vector<double>& params, int polygonListPos);

// The parameters of a shape from the own-section block, in field order.
std::vector<double> ShapeParameters(const UserSection& section, int shape);
// The side-count list position of the polygon's stored side count (12 and unknown counts: 4).
int PolygonListPosition(int sides);

// The section values into an element (S, W, J, Wk, Jk, Beta).
void ApplySectionValues(const SectionValues& values, BeamElement& element);

}  // namespace Profiles
