// The own cross-sections against textbook values: exact formulas of area and second moments
// (composite rectangles with the parallel-axis theorem for the I, T, L and U shapes), Saint-Venant
// torsion of the rectangle, the circle and the triangle, and the validity rules of every shape.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "beam/section_shapes.h"

namespace {

using Profiles::ComputeSectionValues;
using Profiles::SectionValues;

constexpr double kPi = 3.14159265358979;

// An axis-parallel rectangle x0..x0+w, y0..y0+h; a negative w removes the area.
struct Rect {
    double x0, y0, w, h;
};

// Area, centroid and centroidal second moments of a set of rectangles, and the extreme-fibre
// section moduli (J over the larger distance to the outline's bounding box).
struct Composite {
    double S = 0, cx = 0, cy = 0, Jx = 0, Jy = 0, Wx = 0, Wy = 0;
};

Composite Compose(const std::vector<Rect>& parts, double width, double height) {
    Composite c;
    for (const Rect& r : parts) {
        const double a = r.w * r.h;
        c.S += a;
        c.cx += a * (r.x0 + r.w / 2);
        c.cy += a * (r.y0 + r.h / 2);
    }
    c.cx /= c.S;
    c.cy /= c.S;
    for (const Rect& r : parts) {
        const double a = r.w * r.h;
        c.Jx += r.w * r.h * r.h * r.h / 12 + a * std::pow(r.y0 + r.h / 2 - c.cy, 2);
        c.Jy += r.h * r.w * r.w * r.w / 12 + a * std::pow(r.x0 + r.w / 2 - c.cx, 2);
    }
    c.Wx = c.Jx / std::max(c.cy, height - c.cy);
    c.Wy = c.Jy / std::max(c.cx, width - c.cx);
    return c;
}

// Expected values; NaN where the row does not check the value.
struct Expected {
    double S, Wx, Wy, Jx, Jy, Wk, Jk, Beta;
};
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

Expected FromComposite(const Composite& c, double Wk, double Jk, double Beta) {
    return {c.S, c.Wx, c.Wy, c.Jx, c.Jy, Wk, Jk, Beta};
}

struct Row {
    int line;
    const char* what;
    int shape;
    std::vector<double> params;
    int listPos;
    Expected expected;
    double tolerance;  // relative
};

::testing::AssertionResult NearNamed(const char* name, double got, double want, double tolerance) {
    if (std::isnan(want)) return ::testing::AssertionSuccess();
    if (std::abs(got - want) <= tolerance * std::abs(want) + 1e-12) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " = " << got << ", textbook " << want;
}

// Saint-Venant torsion of a q x p rectangle (p the shorter side): Jk = beta·q·p³, Wk = alpha·q·p².
double RectJk(double q, double p, double beta) { return beta * q * p * p * p; }
double RectWk(double q, double p, double alpha) { return alpha * q * p * p; }

TEST(SectionShapes, AgreeWithTextbookFormulas) {
    // I 100/200 web 5.6, flanges 8.5 (IPE 200 without root radii).
    const Composite ipe = Compose({{0, 0, 100, 8.5}, {47.2, 8.5, 5.6, 183}, {0, 191.5, 100, 8.5}}, 100, 200);
    const double ipeJk = 1.3 * (2 * 100 * std::pow(8.5, 3) + 183 * std::pow(5.6, 3)) / 3;
    // Unequal flanges: B 120 x 10 on top, b 80 x 6 at the bottom, web 8, height 160.
    const Composite iun = Compose({{20, 0, 80, 6}, {56, 6, 8, 144}, {0, 150, 120, 10}}, 120, 160);
    // T: flange 100 x 10 on a web 8 x 110 (an I whose second flange is as wide as the web).
    const Composite tee = Compose({{46, 0, 8, 110}, {0, 110, 100, 10}}, 100, 120);
    // L 100 x 60, legs 10 (B) and 8 (H).
    const Composite ell = Compose({{0, 0, 100, 10}, {0, 10, 8, 50}}, 100, 60);
    // U 50 x 100, opening 80 high, web 6.
    const Composite u = Compose({{0, 0, 50, 10}, {0, 10, 6, 80}, {0, 90, 50, 10}}, 50, 100);

    const double a = 30;  // the equilateral triangle's side
    const double ha = a * std::sqrt(3.0) / 2;
    const std::vector<Row> rows = {
        // 1 rectangle 60 x 40: textbook moments, Saint-Venant 1.5:1 (beta 0.196, alpha 0.231)
        {1, "rectangle", 3, {60, 40, 0, 0, 0}, 0,
         {2400, 60 * 1600 / 6.0, 40 * 3600 / 6.0, 60 * 64000 / 12.0, 40 * 216000 / 12.0, RectWk(60, 40, 0.231),
          RectJk(60, 40, 0.196), 1.177}, 0.012},
        // 2 square 50: beta 0.141, alpha 0.208
        {2, "square", 3, {50, 50, 0, 0, 0}, 0,
         {2500, kAny, kAny, std::pow(50, 4) / 12, std::pow(50, 4) / 12, RectWk(50, 50, 0.208), RectJk(50, 50, 0.141),
          1.177}, 0.005},
        // 3 flat bar 100 x 25 (4:1): beta 0.281, alpha 0.282
        {3, "flat bar", 3, {100, 25, 0, 0, 0}, 0,
         {2500, 100 * 625 / 6.0, 25 * 10000 / 6.0, kAny, kAny, RectWk(100, 25, 0.282), RectJk(100, 25, 0.281), kAny},
         0.012},
        // 4 rectangle turned 30°: Jx = Jx0·cos² + Jy0·sin², fibres at (H|c| + B|s|)/2
        {4, "rectangle at 30 deg", 3, {60, 40, 0, 0, 30}, 0,
         {2400, (320000 * 0.75 + 720000 * 0.25) / ((40 * std::sqrt(0.75) + 60 * 0.5) / 2),
          (720000 * 0.75 + 320000 * 0.25) / ((60 * std::sqrt(0.75) + 40 * 0.5) / 2), 320000 * 0.75 + 720000 * 0.25,
          720000 * 0.75 + 320000 * 0.25, kAny, kAny, kAny}, 1e-9},
        // 5 the same at 150° and -30°: the fibre distances are absolute
        {5, "rectangle at 150 deg", 3, {60, 40, 0, 0, 150}, 0,
         {2400, (320000 * 0.75 + 720000 * 0.25) / ((40 * std::sqrt(0.75) + 60 * 0.5) / 2), kAny, kAny, kAny, kAny,
          kAny, kAny}, 1e-9},
        {6, "rectangle at -30 deg", 3, {60, 40, 0, 0, -30}, 0,
         {2400, kAny, (720000 * 0.75 + 320000 * 0.25) / ((60 * std::sqrt(0.75) + 40 * 0.5) / 2), kAny, kAny, kAny,
          kAny, kAny}, 1e-9},
        // 7 hollow rectangle 100 x 60 less 80 x 40 (torsion: a closed section, see below)
        {7, "hollow rectangle", 3, {100, 60, 80, 40, 0}, 0,
         {6000 - 3200, (100 * 216000 - 80 * 64000) / 12.0 / 30, (60 * 1e6 - 40 * 512000) / 12.0 / 50,
          (100 * 216000 - 80 * 64000) / 12.0, (60 * 1e6 - 40 * 512000) / 12.0, kAny, kAny,
          1.29 * 3200 / 6000 + 1.177}, 1e-9},
        // 8 circle 40: J = πD⁴/64, polar 2J, Wk = πD³/16
        {8, "circle", 1, {40, 0}, 0,
         {kPi * 400, kPi * 64000 / 32, kPi * 64000 / 32, kPi * 2560000 / 64, kPi * 2560000 / 64, kPi * 64000 / 16,
          kPi * 2560000 / 32, 1.128}, 1e-12},
        // 9 tube 60/50
        {9, "tube", 1, {60, 50}, 0,
         {kPi * (3600 - 2500) / 4, kAny, kAny, kPi * (12960000 - 6250000) / 64.0, kAny,
          kPi * (12960000 - 6250000) / 16.0 / 60, kPi * (12960000 - 6250000) / 32.0, 0.87 * 2500 / 3600 + 1.128},
         1e-12},
        // 10 triangle B 30, H 45: Jx = BH³/36, Wx at the apex = BH²/24, Jy = HB³/48
        {10, "triangle", 4, {30, 45}, 0,
         {675, 30 * 2025 / 24.0, 45 * 900 / 24.0, 30 * 91125 / 36.0, 45 * 27000 / 48.0, kAny, kAny, 1.25},
         1e-12},
        // 11 equilateral triangle: Jk = √3·a⁴/80, Wk = a³/20 (torsion stress = T/Wk at mid-side), solved
        {11, "equilateral triangle", 4, {a, ha}, 0,
         {kAny, kAny, kAny, kAny, kAny, a * a * a / 20, std::sqrt(3.0) * std::pow(a, 4) / 80, kAny}, 0.03},
        // 12 trapezoid B 60, H 40, b 30: Jx = H³(B²+4Bb+b²)/(36(B+b)), Jy = H(B+b)(B²+b²)/48
        {12, "trapezoid", 5, {60, 40, 30}, 0,
         {1800, 64000 * (3600 + 7200 + 900) / (36.0 * 90) / (40 - 40 * (60 + 60) / (3.0 * 90)), 40 * 90 * 4500 / 48.0 / 30,
          64000 * (3600 + 7200 + 900) / (36.0 * 90), 40 * 90 * 4500 / 48.0, kAny, kAny, 0.07 * 0.5 + 1.177}, 1e-9},
        // 13 rectangle as a trapezoid with b = B
        {13, "trapezoid b = B", 5, {50, 80, 50}, 0,
         {4000, 50 * 6400 / 6.0, 80 * 2500 / 6.0, 50 * 512000 / 12.0, 80 * 125000 / 12.0, kAny, kAny, 1.177}, 1e-12},
        // 14 I (IPE 200 without radii); torsion = 1.3·Σbt³/3 and 4 % below the published It 69.8e3
        {14, "I-section", 6, {100, 200, 100, 5.6, 8.5, 8.5}, 0,
         FromComposite(ipe, ipeJk / 8.5, ipeJk, ipe.S / (8.5 * 200)), 1e-9},
        {15, "I-section vs published It", 6, {100, 200, 100, 5.6, 8.5, 8.5}, 0,
         {kAny, kAny, kAny, kAny, kAny, kAny, 69.8e3, kAny}, 0.05},
        // 16 I with unequal flanges as the sketch draws them: B with its flange t1 on top, b with t2
        {16, "unequal I-section", 6, {120, 160, 80, 8, 10, 6}, 0, FromComposite(iun, kAny, kAny, kAny), 1e-9},
        // 17 T (b = t)
        {17, "T-section", 6, {100, 120, 8, 8, 10, 1}, 0, FromComposite(tee, kAny, kAny, kAny), 1e-9},
        // 18 L as the sketch draws it: the leg along H t1 thick, the leg along B t2; torsion 0.99·Σbt³/3
        {18, "L-section", 7, {100, 60, 8, 10}, 0,
         FromComposite(ell, 0.99 * (100 * 1000 + 50 * 512) / 3 / 10, 0.99 * (100 * 1000 + 50 * 512) / 3, 2.177 - 0.08),
         1e-9},
        // 19 U; torsion 1.12·Σbt³/3
        {19, "U-section", 8, {50, 100, 80, 6}, 0,
         FromComposite(u, 1.12 * (100 * 216 + 50 * 8000 / 4.0) / 3 / 10, 1.12 * (100 * 216 + 50 * 8000 / 4.0) / 3, 2),
         1e-9},
        // 20 U with t = B: the solid rectangle for S, Jx, Jy
        {20, "U as a solid rectangle", 8, {40, 60, 50, 40}, 0,
         {2400, 40 * 3600 / 6.0, 60 * 1600 / 6.0, 40 * 216000 / 12.0, 60 * 64000 / 12.0, kAny, kAny, 2}, 1e-9},
        // 21 hexagon d 20 across flats: S = √3/2·d², J = 5√3/144·d⁴, Wy over the corners
        {21, "hexagon", 2, {20}, 1,
         {std::sqrt(3.0) / 2 * 400, 2 * 5 * std::sqrt(3.0) / 144 * 160000 / 20,
          5 * std::sqrt(3.0) / 144 * 160000 / (20 / std::sqrt(3.0)), 5 * std::sqrt(3.0) / 144 * 160000, kAny, kAny,
          kAny, 1.16}, 1e-9},
        // 22 square as a polygon: the Saint-Venant constants of the square
        {22, "square polygon", 2, {50}, 0,
         {2500, kAny, kAny, std::pow(50, 4) / 12, kAny, RectWk(50, 50, 0.208), RectJk(50, 50, 0.141), 1.177}, 1e-12},
        // 23 no list entry: the 12-gon
        {23, "12-gon", 2, {10}, -1, {0.803847577293367 * 100, kAny, kAny, 0.051 * 1e4, kAny, 0.19 * 1000, 0.102 * 1e4, 1.135},
         1e-12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "row " << r.line << ": " << r.what);
        const auto v = ComputeSectionValues(r.shape, r.params, r.listPos);
        ASSERT_TRUE(v.has_value());
        const Expected& e = r.expected;
        EXPECT_TRUE(NearNamed("S", v->S, e.S, r.tolerance));
        EXPECT_TRUE(NearNamed("Wx", v->Wx, e.Wx, r.tolerance));
        EXPECT_TRUE(NearNamed("Wy", v->Wy, e.Wy, r.tolerance));
        EXPECT_TRUE(NearNamed("Jx", v->Jx, e.Jx, r.tolerance));
        EXPECT_TRUE(NearNamed("Jy", v->Jy, e.Jy, r.tolerance));
        EXPECT_TRUE(NearNamed("Wk", v->Wk, e.Wk, r.tolerance));
        EXPECT_TRUE(NearNamed("Jk", v->Jk, e.Jk, r.tolerance));
        EXPECT_TRUE(NearNamed("Beta", v->Beta, e.Beta, r.tolerance));
    }
}

TEST(SectionShapes, ProductExampleAndDivisors) {
    const auto v = ComputeSectionValues(3, {60, 40, 0, 0, 0}, 0);
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(v->S, 2400);
    EXPECT_DOUBLE_EQ(v->Jx, 320000);
    EXPECT_DOUBLE_EQ(v->Wx, 16000);
    EXPECT_DOUBLE_EQ(v->Jy, 720000);
    EXPECT_DOUBLE_EQ(v->Wy, 24000);
    EXPECT_NEAR(v->Jk, 751903.69, 0.01);
    EXPECT_NEAR(v->Wk, 22086.94, 0.01);
    EXPECT_NEAR(Profiles::TorsionModulusDivisor(1), 4.808, 1e-12);
    EXPECT_NEAR(Profiles::TorsionConstantDivisor(1), 7.0965, 1e-12);
    // B = H is not exchanged; B slightly above H is, and gives nearly the same torsion.
    const auto square = ComputeSectionValues(3, {40, 40, 0, 0, 0}, 0);
    const auto wider = ComputeSectionValues(3, {40.0001, 40, 0, 0, 0}, 0);
    EXPECT_NEAR(square->Jk, std::pow(40, 4) / 7.0965, 1e-6);
    EXPECT_NEAR(wider->Jk / square->Jk, 1, 1e-4);
    // Torsion does not depend on the angle.
    const auto turned = ComputeSectionValues(3, {60, 40, 0, 0, 73}, 0);
    EXPECT_DOUBLE_EQ(turned->Jk, v->Jk);
    EXPECT_DOUBLE_EQ(turned->Wk, v->Wk);
}

// The values of the sections the sketches draw: I 120/60, H 200, web 6, flanges 12 (B) and 8 (b);
// L 80 x 60, the leg along H 6 thick, the one along B 10.
TEST(SectionShapes, ValuesOfTheSectionsTheSketchesDraw) {
    const Composite drawnI = Compose({{30, 0, 60, 8}, {57, 8, 6, 180}, {0, 188, 120, 12}}, 120, 200);
    const Composite drawnL = Compose({{0, 0, 80, 10}, {0, 10, 6, 50}}, 80, 60);
    const std::optional<SectionValues> i = ComputeSectionValues(6, {120, 200, 60, 6, 12, 8}, 0);
    const std::optional<SectionValues> l = ComputeSectionValues(7, {80, 60, 6, 10}, 0);
    ASSERT_TRUE(i && l);
    EXPECT_NEAR(i->Wx, 136064, 1);
    EXPECT_NEAR(i->Wx, drawnI.Wx, 1e-6 * drawnI.Wx);
    EXPECT_NEAR(i->Jy, drawnI.Jy, 1e-6 * drawnI.Jy);
    EXPECT_NEAR(l->Wx, 5672, 1);
    EXPECT_NEAR(l->Wx, drawnL.Wx, 1e-6 * drawnL.Wx);
    EXPECT_NEAR(l->Wy, drawnL.Wy, 1e-6 * drawnL.Wy);
}

// The triangle's and the trapezoid's torsion hold for every proportion and either way up: the
// equilateral triangle's exact Jk = √3·a⁴/80 and Wk = a³/20, a flat triangle's thin-strip
// Jk = H³·B/12, a square as a trapezoid (Saint-Venant 0.1406·a⁴, 0.208·a³), and one trapezoid
// turned upside down.
TEST(SectionShapes, TorsionOfTrianglesAndTrapezoidsHoldsForTheirShape) {
    const double a = 30, ha = a * std::sqrt(3.0) / 2;
    const std::optional<SectionValues> equilateral = ComputeSectionValues(4, {a, ha}, 0);
    const std::optional<SectionValues> flat = ComputeSectionValues(4, {100, 10}, 0);
    const std::optional<SectionValues> square = ComputeSectionValues(5, {50, 50, 50}, 0);
    const std::optional<SectionValues> up = ComputeSectionValues(5, {60, 40, 30}, 0);
    const std::optional<SectionValues> down = ComputeSectionValues(5, {30, 40, 60}, 0);
    ASSERT_TRUE(equilateral && flat && square && up && down);
    EXPECT_NEAR(equilateral->Jk, std::sqrt(3.0) * std::pow(a, 4) / 80, 0.02 * std::sqrt(3.0) * std::pow(a, 4) / 80);
    EXPECT_NEAR(equilateral->Wk, a * a * a / 20, 0.03 * a * a * a / 20);
    EXPECT_NEAR(flat->Jk, 1000 * 100 / 12.0, 0.06 * 1000 * 100 / 12.0);  // not 250 000
    EXPECT_NEAR(square->Jk, 0.1406 * std::pow(50, 4), 0.02 * 0.1406 * std::pow(50, 4));
    EXPECT_NEAR(square->Wk, 0.208 * std::pow(50, 3), 0.03 * 0.208 * std::pow(50, 3));
    EXPECT_NEAR(up->Jk, down->Jk, 1e-6 * up->Jk);
    EXPECT_NEAR(up->Wk, down->Wk, 1e-6 * up->Wk);
    EXPECT_EQ(up->Beta, down->Beta);
}

// A rectangle with a hole is a closed section: its torsion constant is the closed one, about the
// thin-walled value 4·A²/∮ds/t (A inside the walls' mid-line) with the walls' own open part
// Σ s·t³/3 added (EN 10210-2's formula without corner radii), not the outer solid's less the
// hole's. Walls up to 2 % of the smaller side take that formula; thicker ones the grid, whose
// sharp corners add stiffness as the walls thicken (0.8 % at 3 mm, 3 % at 10 mm on 100 x 200; the
// grid converged to 0.3 %), and which meets the solid rectangle's value as the hole shrinks. The
// largest shear stress is the thinner wall's: the shear flow Jk / (2 A) over t, and t of its own.
TEST(SectionShapes, BoxSectionsAreClosed) {
    const struct {
        double B, H, tB, tH, above, tolerance;  // Jk / the thin-walled value: 1 + above, within tolerance
    } rows[] = {
        {100, 200, 2, 2, 0, 1e-12},  // 5.09e6 (the difference of solids gave 6.07e6)
        {100, 200, 0.5, 1, 0, 1e-12},
        {100, 200, 3, 3, 0.009, 0.003},
        {100, 200, 5, 5, 0.014, 0.003},
        {100, 200, 10, 10, 0.027, 0.004},
        {100, 200, 10, 4, 0.032, 0.004},
        {200, 100, 4, 10, 0.032, 0.004},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.B) + " x " + std::to_string(r.H) + ", walls " + std::to_string(r.tB) + " / " +
                     std::to_string(r.tH));
        const auto v = ComputeSectionValues(3, {r.B, r.H, r.B - 2 * r.tB, r.H - 2 * r.tH, 0}, 0);
        ASSERT_TRUE(v);
        const double A = (r.B - r.tB) * (r.H - r.tH), t = std::min(r.tB, r.tH);
        const double thin = 4 * A * A / (2 * (r.H - r.tH) / r.tB + 2 * (r.B - r.tB) / r.tH) +
                            (2 * (r.H - r.tH) * std::pow(r.tB, 3) + 2 * (r.B - r.tB) * std::pow(r.tH, 3)) / 3;
        EXPECT_NEAR(v->Jk / thin, 1 + r.above, r.tolerance) << v->Jk << " against " << thin;
        EXPECT_NEAR(v->Wk / (v->Jk / (v->Jk / (2 * A * t) + t)), 1, r.tolerance + 0.01) << v->Wk;
        const auto turned = ComputeSectionValues(3, {r.B, r.H, r.B - 2 * r.tB, r.H - 2 * r.tH, 40}, 0);
        EXPECT_DOUBLE_EQ(turned->Jk, v->Jk);
    }
    EXPECT_NEAR(ComputeSectionValues(3, {100, 200, 96, 196, 0}, 0)->Jk, 5.09e6, 0.005e6);
    // A hole that shrinks leaves the solid rectangle's Saint-Venant value (beta 0.229 at 2:1).
    const auto pinhole = ComputeSectionValues(3, {100, 200, 1, 1, 0}, 0);
    EXPECT_NEAR(pinhole->Jk / (0.2287 * 200 * 1e6), 1, 0.01) << pinhole->Jk;
    // The same whichever way up.
    const auto upright = ComputeSectionValues(3, {60, 120, 40, 90, 0}, 0), flat = ComputeSectionValues(3, {120, 60, 90, 40, 0}, 0);
    EXPECT_NEAR(upright->Jk / flat->Jk, 1, 1e-9);
    EXPECT_NEAR(upright->Wk / flat->Wk, 1, 1e-9);
}

TEST(SectionShapes, ValidityBoundsPerShape) {
    struct Case {
        int line, shape;
        std::vector<double> params;
        bool valid;
    };
    const std::vector<Case> cases = {
        {1, 1, {10, 0}, true},       {2, 1, {10, 10}, false},        {3, 1, {0, 0}, false},
        {4, 1, {10, -1}, false},     {5, 2, {0}, false},             {6, 2, {1}, true},
        {7, 3, {10, 10, 9.9, 9.9, 0}, true},                         {8, 3, {10, 10, 10, 0, 0}, false},
        {9, 3, {10, 10, 0, 10, 0}, false},                           {10, 3, {10, 10, -1, 0, 0}, false},
        {11, 4, {1, 0}, false},      {12, 4, {1, 1}, true},          {13, 5, {1, 1, 5}, true},
        {14, 5, {1, 1, -0.1}, false},
        {15, 6, {10, 20, 10, 10, 2, 2}, true},   // t equal to b and to B
        {16, 6, {10, 20, 10, 10.1, 2, 2}, false},
        {17, 6, {10, 20, 10, 1, 10, 10}, false},  // t1 + t2 = H
        {18, 6, {10, 20, 10, 1, 9, 10}, true},
        {19, 7, {10, 20, 10, 20}, true},  // t1 = B, t2 = H
        {20, 7, {10, 20, 10.1, 1}, false},       {21, 7, {10, 20, 1, 20.1}, false},
        {22, 8, {10, 20, 0, 10}, true},          // h = 0, t = B
        {23, 8, {10, 20, 20, 1}, false},         // h = H
        {24, 8, {10, 20, 5, 10.1}, false},       {25, 9, {1, 1}, false}, {26, 0, {1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << c.line);
        EXPECT_EQ(ComputeSectionValues(c.shape, c.params, 0).has_value(), c.valid);
    }
}

TEST(SectionShapes, NonFiniteResultIsInvalid) {
    EXPECT_FALSE(ComputeSectionValues(1, {1e200, 0}, 0).has_value());
    EXPECT_FALSE(ComputeSectionValues(3, {1e100, 1e100, 0, 0, 0}, 0).has_value());
    EXPECT_TRUE(ComputeSectionValues(3, {1e10, 1e10, 0, 0, 0}, 0).has_value());
}

TEST(SectionShapes, ParametersFromTheOwnSectionBlock) {
    UserSection s;
    s.P6_B = 1, s.P6_H = 2, s.P6_b_x = 3, s.P6_t = 4, s.P6_t1 = 5, s.P6_t2 = 6;
    EXPECT_EQ(Profiles::ShapeParameters(s, 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(Profiles::ShapeParameters(s, 9).empty());
    EXPECT_EQ(Profiles::PolygonListPosition(8), 2);
    EXPECT_EQ(Profiles::PolygonListPosition(12), 4);
    EXPECT_EQ(Profiles::PolygonListPosition(7), 4);
}

}  // namespace
