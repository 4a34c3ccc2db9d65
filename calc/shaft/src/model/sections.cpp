// Section values of circles, cones and prisms (less a round bore) and the compliance of rolling
// bearings from their load.

#include "shaft/sections.h"

#include <cmath>

namespace Vypocet {

namespace {

// The product's factor table of regular prisms inscribed in the circle of diameter d. For 5 to
// 8 sides it is an approximation of its own, kept because stored results rely on it.
//   sides                fJ      fP      fW      fK
constexpr PrismFactors kTriangle{0.2067, 0.124, 0.2067, 0.165};
constexpr PrismFactors kSquare{0.4244, 0.359, 0.4321, 0.374};
constexpr PrismFactors kPentagon{0.7, 0.5, 0.6, 0.5};
constexpr PrismFactors kHexagon{0.8148, 0.6614, 0.713, 0.624};
constexpr PrismFactors kBelow9{0.9, 0.8, 0.8, 0.743};
constexpr PrismFactors kBelow13{0.9, 0.86, 0.86, 0.82};
constexpr PrismFactors kBelow16{0.9, 0.94, 0.94, 0.92};
constexpr PrismFactors kFrom16{0.95, 0.94, 0.94, 0.92};

bool IsCone(const ShaftElement& e) { return e.type() == Cone; }
bool IsPrism(const ShaftElement& e) { return e.type() == Prism; }

double Pow4(double x) { return x * x * x * x; }

}  // namespace

// Types other than cone and prism are calculated below as a full circle of d(), so this tells
// whether that drops a groove, key or similar shape.
bool HasFeatureLeftOutOfTheSection(const ShaftModel& m) {
    for (int k = 1; k <= m.OuterCount; ++k) {
        int type = m.Outer(k).type();
        if (type != Plain && type != Cone && type != Prism && type >= RingGroove && type <= SpannerFlats) return true;
    }
    return false;
}

// Whole counts from 3 to 6 have their own rows, so the first range effectively serves 7 and 8. A
// fractional count such as 5.5, or one below 3, also falls into it.
PrismFactors GetPrismFactors(double n) {
    if (n == 3) return kTriangle;
    if (n == 4) return kSquare;
    if (n == 5) return kPentagon;
    if (n == 6) return kHexagon;
    if (n < 9) return kBelow9;
    if (n < 13) return kBelow13;
    if (n < 16) return kBelow16;
    return kFrom16;
}

// Interpolates linearly along a cone: from 40 to 60 over a length of 100, the diameter at 25 is
// 45. A cone of no length keeps d() and avoids a division by zero.
double SectionDiameter(const ShaftElement& e, double a) {
    if (IsCone(e) && e.l() != 0) return e.d() + (e.param1() - e.d()) * a / e.l();
    return e.d();
}

double SectionArea(const ShaftElement& e, double a) {
    if (IsPrism(e)) {
        double n = e.param1();
        // Adds up n triangles with their tips at the centre. Four sides and d = 10 give 4 * 100 *
        // 1 / 8 = 50, the area of the inscribed square.
        return n * e.d() * e.d() * std::sin(2 * kPi / n) / 8;
    }
    double D = SectionDiameter(e, a);
    return kPi * D * D / 4;
}

// A prism takes the value of its enclosing circle times a table factor; the polar moment and both
// moduli below work alike.
double AreaMoment(const ShaftElement& e, double a) {
    if (IsPrism(e)) return kPi * Pow4(e.d()) / 64 * GetPrismFactors(e.param1()).fJ;
    return kPi * Pow4(SectionDiameter(e, a)) / 64;
}

double PolarMoment(const ShaftElement& e, double a) {
    if (IsPrism(e)) return kPi * Pow4(e.d()) / 32 * GetPrismFactors(e.param1()).fP;
    return kPi * Pow4(SectionDiameter(e, a)) / 32;
}

double SectionModulus(const ShaftElement& e, double a) {
    if (IsPrism(e)) return kPi * std::pow(e.d(), 3) / 32 * GetPrismFactors(e.param1()).fW;
    return kPi * std::pow(SectionDiameter(e, a), 3) / 32;
}

double TorsionModulus(const ShaftElement& e, double a) {
    if (IsPrism(e)) return kPi * std::pow(e.d(), 3) / 16 * GetPrismFactors(e.param1()).fK;
    return kPi * std::pow(SectionDiameter(e, a), 3) / 16;
}

Section SectionAt(const ShaftElement& e, double a, double boreD) {
    Section s;
    s.A = SectionArea(e, a);
    s.J = AreaMoment(e, a);
    s.Jp = PolarMoment(e, a);
    s.W = SectionModulus(e, a);
    s.Wk = TorsionModulus(e, a);
    if (boreD > 0) {
        // The solid values must be kept, since the moduli shrink by the ratio of the moments. For
        // an outer diameter of 20 and a bore of 10 that ratio is 1 - 1/16 = 0.9375. The solid
        // moments must not be zero.
        double J = s.J, Jp = s.Jp;
        s.A -= kPi * boreD * boreD / 4;
        s.J -= kPi * Pow4(boreD) / 64;
        s.Jp -= kPi * Pow4(boreD) / 32;
        s.W *= s.J / J;
        s.Wk *= s.Jp / Jp;
    }
    return s;
}

// Turns a moment over millimetres into one over metres, or over inches into one over feet.
double MomentUnitFactor(const ShaftModel& model) { return model.IsInch() ? 1.0 / 12 : 0.001; }

// In inch units a pound of mass weighs a pound of force, so the factor is 1.
double Gravity(const ShaftModel& model) { return model.IsInch() ? 1.0 : 9.806; }

double ShearCompliance(const ShaftModel& model, double area) {
    // Beta 0 switches shear off and returns before G and the area are used as divisors.
    if (model.Beta == 0) return 0;
    return model.Beta / model.G / area;
}

// Estimates the rolling elements from the bearing's outline, derives the load on the most loaded
// one, and from that the deflection and its slope. Expects newtons and millimetres, with D greater
// than d.
double BearingComplianceMetric(int kind, double d, double D, double B, double F, double Fa) {
    if (kind < 1 || kind > 8 || F == 0) return 0;
    //                         kind:  1     2     3     4     5     6     7     8
    static constexpr double kSize[] = {0.3, 0.3, 0.25, 0.23, 0.25, 0.25, 0.25, 0.1};
    double Dw = kSize[kind - 1] * (D - d);
    double dm = (d + D) * 0.5;
    // Adding 0.99 rounds nearly every fraction up: kind 1 with d = 50 and D = 90 has Dw = 12 and
    // dm = 70, and 12.22 becomes 13.
    double z = std::floor(kPi * dm / (1.5 * Dw) + 0.99);
    bool doubleRow = kind == 4 || kind == 5 || kind == 6;
    double count = doubleRow ? 2 * z : z;
    // In that example a load of 2600 over 13 elements gives Q = 1000; double-row kinds share it
    // among twice as many.
    double Q = 5 * F / count;
    double delta = 0, e = 0;
    switch (kind) {
    case 1:
        delta = 0.000436 * std::pow(Q * Q / Dw, 1.0 / 3), e = 2.0 / 3;
        break;
    case 2: {
        double angle = kPi * 26 / 180;
        // The factor depends on how large the axial load is beside the radial one: for F = 1000
        // the limit is about 829. Q from above is replaced, as it ignores the axial load.
        double c = 1.7 * F * std::tan(angle) > std::fabs(Fa) ? 4.37 : 3.93;
        Q = (std::fabs(Fa) / std::tan(angle) + c * F) / z / std::cos(angle);
        delta = 0.000436 / std::cos(angle) * std::pow(Q * Q / Dw, 1.0 / 3), e = 2.0 / 3;
        break;
    }
    case 3:
    case 4:
        delta = 0.0000768 * std::pow(Q, 0.9) / std::pow(Dw, 0.8), e = 0.9;
        break;
    case 5:
        delta = 0.000698 * std::pow(Q * Q / Dw, 1.0 / 3), e = 2.0 / 3;
        break;
    case 6:
        // Kinds 6 to 8 divide by a share of B, so the width must be above zero.
        delta = 0.000217 * std::pow(Q, 0.75) / std::pow(0.38 * B, 0.5), e = 0.75;
        break;
    case 7:
        delta = 0.000217 * std::pow(Q, 0.75) / std::pow(0.8 * B, 0.5), e = 0.75;
        break;
    case 8:
        delta = 0.0000768 * std::pow(Q, 0.9) / std::pow(0.7 * B, 0.8), e = 0.9;
        break;
    }
    // With delta growing as F to the power e, this is the slope of the curve at the given load,
    // not delta / F.
    return e * delta / F;
}

// Converts the support's values to newtons and millimetres for the metric formula. No value is
// returned for a type outside 1 to 8 or without a radial load, where the slope is undefined.
std::optional<double> BearingCompliance(const ShaftModel& model, const SupportRecord& s) {
    if (s.TypID < 1 || s.TypID > 8) return std::nullopt;
    bool inch = model.IsInch();
    double toNewton = inch ? 1 / 0.2248089 : 1;
    double toMm = inch ? 25.4 : 1;
    double F = std::hypot(s.PF0 * toNewton, s.PF1 * toNewton);
    if (F == 0) return std::nullopt;
    double d = model.Outer(s.PShaftID).d() * toMm;
    double c = BearingComplianceMetric(s.TypID, d, s.Pdd * toMm, s.Pb * toMm, F, s.PF2 * toNewton);
    // One mm/N is 1 / 25.4 in per 0.2248089 lbf, about 0.1751 in/lbf.
    return inch ? c * 0.175126835067621 : c;
}

}  // namespace Vypocet
