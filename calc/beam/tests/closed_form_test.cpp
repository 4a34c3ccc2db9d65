// The calculation against closed-form beam results of both planes: simply supported, cantilevers
// clamped at either end, fixed-fixed, propped, continuous, uniform and own-weight loads,
// applied moments, springs and prescribed displacements, torque and axial force; the bending
// stress on both sides of a jump and the section's rotation at supports and loads. Shear
// compliance k = Beta/(G·S) enters where no support is clamped and its check box is set. The
// integration is exact for these loads, so what is left is the curves' single precision (1e-6).
// An independent stiffness model checks every sample count and stocky clamped beams.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "beam/graphs.h"
#include "beam_fixture.h"

namespace beamtest {
namespace {

constexpr double L = 1000, F = 1000, E = 210000;
constexpr double EJ0 = E * 720000, EJ1 = E * 320000;
constexpr double kShear = 1.177 / (81000.0 * 2400.0);

// |actual - expected| within rel × |expected| (or abs when expected is 0).
::testing::AssertionResult Near(double actual, double expected, double rel, double abs = 1e-9) {
    double tol = std::max(rel * std::fabs(expected), abs);
    if (std::fabs(actual - expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " (tolerance " << tol << ")";
}

TEST(ClosedForm, SimplySupportedCentralLoadInEitherPlane) {
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        BeamModel m = MakeBeam();
        AddSupport(m, 0);
        AddSupport(m, L);
        AddLoad(m, L / 2).ZF[p] = F;
        ASSERT_TRUE(Calculate(m));
        const double EJ = p == 0 ? EJ0 : EJ1;
        EXPECT_TRUE(Near(m.Supports[0].PF[p], F / 2, 1e-9));
        EXPECT_TRUE(Near(m.Supports[1].PF[p], F / 2, 1e-9));
        EXPECT_TRUE(Near(m.Supports[0].PF[1 - p], 0, 0, 1e-9));
        EXPECT_TRUE(Near(MomentAt(m, L / 2, p), F * L / 4, 1e-6));
        const double y = -(F * L * L * L / (48 * EJ) + F / 2 * kShear * L / 2);
        EXPECT_TRUE(Near(DeflectionAt(m, L / 2, p), y, 1e-6));
        EXPECT_TRUE(Near(m.results.YF[0][static_cast<size_t>(p)], y, 1e-6));
        EXPECT_TRUE(Near(m.results.RotationCurve[0][static_cast<size_t>(p)], -F * L * L / (16 * EJ), 1e-6));
        EXPECT_TRUE(Near(m.results.RotationCurve[1][static_cast<size_t>(p)], -F * L * L / (16 * EJ), 1e-3));  // one sample to the right
        EXPECT_TRUE(Near(m.results.YS[0][static_cast<size_t>(p)], 0, 0, 1e-9));
        EXPECT_TRUE(Near(m.results.SigmaMax, F * L / 4 / (p == 0 ? 24000 : 16000), 1e-6));
        EXPECT_TRUE(Near(m.results.MaxDeflection, -1000 * y, 1e-6));
    }
}

TEST(ClosedForm, CantileverClampedAtEitherEnd) {
    // Clamped at 0, tip load at L.
    BeamModel left = MakeBeam();
    AddSupport(left, 0, 1);
    AddLoad(left, L).ZF[0] = F;
    ASSERT_TRUE(Calculate(left));
    ASSERT_EQ(left.SupportCount(), 1);  // the companion is gone again
    EXPECT_TRUE(Near(left.Supports[0].PF[0], F, 1e-6));
    EXPECT_TRUE(Near(left.Supports[0].PM[0], F * L, 1e-5));
    EXPECT_TRUE(Near(DeflectionAt(left, L), -F * L * L * L / (3 * EJ0), 1e-4));
    EXPECT_TRUE(Near(MomentAt(left, 0), -F * L, 1e-5));
    EXPECT_TRUE(Near(left.results.SigmaMax, F * L / 24000, 1e-5));

    // Clamped at L (its companion goes to the left), load at the free end 0.
    BeamModel right = MakeBeam();
    AddSupport(right, L, 1);
    AddLoad(right, 0).ZF[1] = F;
    ASSERT_TRUE(Calculate(right));
    EXPECT_TRUE(Near(right.Supports[0].PF[1], F, 1e-6));
    EXPECT_TRUE(Near(right.Supports[0].PM[1], -F * L, 1e-5));
    EXPECT_TRUE(Near(DeflectionAt(right, 0, 1), -F * L * L * L / (3 * EJ1), 1e-4));
    EXPECT_TRUE(Near(DeflectionAt(right, L, 1), 0, 0, 1e-6));
}

TEST(ClosedForm, FixedFixedAndProppedCantilever) {
    BeamModel fixed = MakeBeam();
    AddSupport(fixed, 0, 1);
    AddSupport(fixed, L, 1);
    AddLoad(fixed, L / 2).ZF[0] = F;
    ASSERT_TRUE(Calculate(fixed));
    EXPECT_TRUE(Near(fixed.Supports[0].PF[0], F / 2, 1e-5));
    EXPECT_TRUE(Near(fixed.Supports[1].PF[0], F / 2, 1e-5));
    EXPECT_TRUE(Near(fixed.Supports[0].PM[0], F * L / 8, 1e-5));
    EXPECT_TRUE(Near(fixed.Supports[1].PM[0], -F * L / 8, 1e-5));
    EXPECT_TRUE(Near(DeflectionAt(fixed, L / 2), -F * L * L * L / (192 * EJ0), 1e-4));

    // Clamped at both ends and in the middle: each span is fixed-fixed under its line load.
    BeamModel three = MakeBeam(2);
    AddSupport(three, 0, 1);
    AddSupport(three, L, 1);
    AddSupport(three, 2 * L, 1);
    AddLoad(three, 0).ZQ[0] = 1;
    AddLoad(three, 2 * L).ZQ[0] = -1;
    ASSERT_TRUE(Calculate(three));
    EXPECT_TRUE(Near(three.Supports[0].PF[0], L / 2, 1e-5));
    EXPECT_TRUE(Near(three.Supports[1].PF[0], L, 1e-5));
    EXPECT_TRUE(Near(three.Supports[0].PM[0], L * L / 12, 1e-5));
    EXPECT_TRUE(Near(three.Supports[1].PM[0], 0, 0, 1e-4 * L * L / 12));
    EXPECT_TRUE(Near(DeflectionAt(three, L / 2), -L * L * L * L / (384 * EJ0), 1e-4));

    BeamModel propped = MakeBeam();
    AddSupport(propped, 0, 1);
    AddSupport(propped, L);
    AddLoad(propped, L / 2).ZF[0] = F;
    ASSERT_TRUE(Calculate(propped));
    EXPECT_TRUE(Near(propped.Supports[0].PF[0], 11 * F / 16, 1e-5));
    EXPECT_TRUE(Near(propped.Supports[1].PF[0], 5 * F / 16, 1e-5));
    EXPECT_TRUE(Near(propped.Supports[0].PM[0], 3 * F * L / 16, 1e-5));
    EXPECT_TRUE(Near(DeflectionAt(propped, L / 2), -7 * F * L * L * L / (768 * EJ0), 1e-4));
}

TEST(ClosedForm, UniformLoadOnOneAndTwoSpans) {
    // q = 1 N/mm switched on at 0 and off at the end.
    BeamModel simple = MakeBeam();
    AddSupport(simple, 0);
    AddSupport(simple, L);
    AddLoad(simple, 0).ZQ[0] = 1;
    AddLoad(simple, L).ZQ[0] = -1;
    ASSERT_TRUE(Calculate(simple));
    EXPECT_TRUE(Near(simple.Supports[0].PF[0], 500, 1e-9));
    EXPECT_TRUE(Near(MomentAt(simple, L / 2), L * L / 8, 1e-6));
    EXPECT_TRUE(Near(DeflectionAt(simple, L / 2), -(5 * L * L * L * L / (384 * EJ0) + L * L * kShear / 8), 1e-6));

    // Continuous beam over two spans, without shear deformation: 3/8, 10/8, 3/8 of qL.
    BeamModel continuous = MakeBeam(2);
    continuous.Elements[0].Beta = continuous.Elements[1].Beta = 0;
    AddSupport(continuous, 0);
    AddSupport(continuous, L);
    AddSupport(continuous, 2 * L);
    AddLoad(continuous, 0).ZQ[1] = 1;
    AddLoad(continuous, 2 * L).ZQ[1] = -1;
    ASSERT_TRUE(Calculate(continuous));
    EXPECT_TRUE(Near(continuous.Supports[0].PF[1], 0.375 * L, 1e-6));
    EXPECT_TRUE(Near(continuous.Supports[1].PF[1], 1.25 * L, 1e-6));
    EXPECT_TRUE(Near(continuous.Supports[2].PF[1], 0.375 * L, 1e-6));
    EXPECT_TRUE(Near(MomentAt(continuous, L, 1), -L * L / 8, 1e-6));
}

TEST(ClosedForm, OwnWeightAndMass) {
    BeamModel m = MakeBeam();
    m.ChkRo = true;
    AddSupport(m, 0);
    AddSupport(m, L);
    AddLoad(m, L / 2);
    ASSERT_TRUE(Calculate(m));
    const double w = 9.806 * 7.85e-6 * 2400;
    EXPECT_TRUE(Near(m.Supports[0].PF[0] + m.Supports[1].PF[0], w * L, 1e-9));
    EXPECT_TRUE(Near(m.results.mass, 18.84, 1e-9));
    EXPECT_TRUE(Near(DeflectionAt(m, L / 2), -(5 * w * L * L * L * L / (384 * EJ0) + w * L * L * kShear / 8), 1e-6));
    EXPECT_TRUE(Near(m.Supports[0].PF[1], 0, 0, 1e-9));  // no own weight in plane XZ

    // Inch: ro·S is already a weight per length (g = 1), the mass in lb.
    BeamModel inch = m;
    inch.Unit = "in";
    inch.Elements[0].ro = 0.2836;
    ASSERT_TRUE(Calculate(inch));
    EXPECT_TRUE(Near(inch.Supports[0].PF[0] + inch.Supports[1].PF[0], 0.2836 * 2400 * L, 1e-9));
    EXPECT_TRUE(Near(inch.results.mass, 0.2836 * 2400 * L, 1e-12));

    m.ChkRo = false;  // the mass is computed all the same
    ASSERT_TRUE(Calculate(m));
    EXPECT_TRUE(Near(m.results.mass, 18.84, 1e-9));
    EXPECT_TRUE(Near(m.Supports[0].PF[0], 0, 0, 1e-9));
}

TEST(ClosedForm, AppliedMomentSpringAndPrescribedDisplacement) {
    BeamModel moment = MakeBeam();
    AddSupport(moment, 0);
    AddSupport(moment, L);
    AddLoad(moment, L / 2).ZM[0] = 2e5;
    ASSERT_TRUE(Calculate(moment));
    EXPECT_TRUE(Near(moment.Supports[0].PF[0], 2e5 / L, 1e-9));
    EXPECT_TRUE(Near(moment.Supports[1].PF[0], -2e5 / L, 1e-9));
    const int at = Vypocet::NearestSample(moment.results, L / 2);
    EXPECT_TRUE(Near(moment.results.MomentCurve[static_cast<size_t>(at) + 1][0], -1e5, 1e-2));

    const double delta = L * L * L / (48 * EJ0) + kShear * L / 4;
    // A spring as compliant as the beam at mid-span takes half the load.
    BeamModel spring = MakeBeam();
    AddSupport(spring, 0);
    AddSupport(spring, L / 2).Pp[0] = delta;
    AddSupport(spring, L);
    AddLoad(spring, L / 2).ZF[0] = F;
    ASSERT_TRUE(Calculate(spring));
    EXPECT_TRUE(Near(spring.Supports[1].PF[0], F / 2, 1e-6));
    EXPECT_TRUE(Near(spring.results.YS[1][0], -delta * F / 2, 1e-6));

    // The middle support lowered by 0.1 mm pulls the unloaded beam down.
    BeamModel lowered = MakeBeam();
    AddSupport(lowered, 0);
    AddSupport(lowered, L / 2).PV[1] = -0.1;
    AddSupport(lowered, L);
    ASSERT_TRUE(Calculate(lowered));
    const double delta1 = L * L * L / (48 * EJ1) + kShear * L / 4;
    EXPECT_TRUE(Near(lowered.Supports[1].PF[1], -0.1 / delta1, 1e-6));
    EXPECT_TRUE(Near(lowered.Supports[0].PF[1], 0.05 / delta1, 1e-6));
    EXPECT_TRUE(Near(DeflectionAt(lowered, L / 2, 1), -0.1, 1e-6));
}

TEST(ClosedForm, TorqueAndAxialForce) {
    BeamModel m = MakeBeam();
    AddSupport(m, 0).axial = 1;
    AddSupport(m, L);
    BeamLoad& a = AddLoad(m, 200);
    a.ZM[2] = 1e5;
    a.ZF[2] = 500;
    BeamLoad& b = AddLoad(m, 700);
    b.ZM[2] = -1e5;
    b.ZF[2] = 200;
    ASSERT_TRUE(Calculate(m));
    EXPECT_TRUE(Near(m.Supports[0].PF[2], 700, 1e-12));
    EXPECT_TRUE(Near(m.Supports[1].PF[2], 0, 0, 0));
    EXPECT_TRUE(Near(m.results.Twist, 1e5 * 500 / (81000.0 * 752000.0) * 180 / M_PI, 1e-6));
    EXPECT_TRUE(Near(m.results.TkMax, 1e5 / 22100, 1e-6));
}

TEST(ClosedForm, BothPlanesCombine) {
    BeamModel m = MakeBeam();
    AddSupport(m, 0);
    AddSupport(m, L);
    BeamLoad& l = AddLoad(m, L / 2);
    l.ZF[0] = F;
    l.ZF[1] = F;
    ASSERT_TRUE(Calculate(m));
    const double y0 = F * L * L * L / (48 * EJ0) + F / 2 * kShear * L / 2;
    const double y1 = F * L * L * L / (48 * EJ1) + F / 2 * kShear * L / 2;
    EXPECT_TRUE(Near(m.results.MaxDeflection, 1000 * std::hypot(y0, y1), 1e-6));
    EXPECT_TRUE(Near(m.results.SigmaMax, F * L / 4 / 24000 + F * L / 4 / 16000, 1e-6));
}

// The largest bending stress takes both sides of every point where the section or the moment
// jumps: the moment there over the section moduli of each side.
TEST(ClosedForm, BendingStressOnBothSidesOfAJump) {
    constexpr double W0 = 24000, W1 = 16000;
    struct Case {
        const char* what;
        BeamModel beam;
        double expected;  // |M0|/Wx + |M1|/Wy on the side that gives more
    };
    std::vector<Case> cases;
    {
        // Two elements, the second one weaker: held at 0 and at the joint, F0 = 1000 N and
        // F1 = 200 N at the free end. M at the joint: 1000·1000 and 200·1000 N·mm.
        BeamModel m = MakeBeam(2);
        BeamElement& weak = m.Element(2);
        weak.W[0] = W0 / 2, weak.W[1] = W1 / 4, weak.J[0] /= 2, weak.J[1] /= 4;
        AddSupport(m, 0);
        AddSupport(m, L);
        BeamLoad& l = AddLoad(m, 2 * L);
        l.ZF[0] = F, l.ZF[1] = 0.2 * F;
        cases.push_back({"element joint", m, F * L / (W0 / 2) + 0.2 * F * L / (W1 / 4)});
    }
    {
        // A moment load at L/4 of a simply supported beam: M = ZM/4 left of it, -3·ZM/4 right.
        BeamModel m = MakeBeam();
        AddSupport(m, 0);
        AddSupport(m, L);
        AddLoad(m, L / 4).ZM[0] = 4e5;
        cases.push_back({"moment load", m, 3e5 / W0});
    }
    {
        // Clamped at the end of element 1 of two alike, F at the right end: no moment left of
        // the clamp, F·L right of it.
        BeamModel m = MakeBeam(2);
        AddSupport(m, L, 1);
        AddLoad(m, 2 * L).ZF[1] = F;
        cases.push_back({"clamp", m, F * L / W1});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Calculate(c.beam));
        EXPECT_TRUE(Near(c.beam.results.SigmaMax, c.expected, 2e-5));
    }
    // The graph of one plane shows the weaker side at the joint, with the moment's sign.
    BeamModel& joint = cases[0].beam;
    Vypocet::ComputeBendingStress(joint, 0);
    const size_t at = static_cast<size_t>(Vypocet::NearestSample(joint.results, L));
    EXPECT_TRUE(Near(joint.results.GraphValues[at], -F * L / (W0 / 2), 1e-6));
    EXPECT_EQ(joint.results.maxBendingIndex, static_cast<int>(at));
}

// The shear check box cleared: no shear deflection (k = 0) on any element, Beta kept.
TEST(ClosedForm, ShearDeflectionOnlyWithItsCheckBox) {
    for (bool shear : {true, false}) {
        SCOPED_TRACE(shear);
        BeamModel m = MakeBeam();
        m.ChkBeta = shear;
        AddSupport(m, 0);
        AddSupport(m, L);
        AddLoad(m, L / 2).ZF[0] = F;
        ASSERT_TRUE(Calculate(m));
        const double y = -(F * L * L * L / (48 * EJ0) + (shear ? F / 2 * kShear * L / 2 : 0));
        EXPECT_TRUE(Near(m.results.YF[0][0], y, 1e-6));
        EXPECT_EQ(m.Elements[0].Beta, 1.177);
    }
}

// The rotation reported at supports and loads is the section's rotation: continuous along the
// beam and the same from either end. Between two simple supports the shear strain adds up to
// nothing, so the section rotates as the Euler-Bernoulli beam does, shear deflection or not:
// at the supports -F·b·(l² - b²)/(6·l·EJ) and F·a·(l² - a²)/(6·l·EJ), at the load
// -F·b·(l² - b² - 3·a²)/(6·l·EJ), with a and b the load's distances from the supports.
TEST(ClosedForm, SlopeIsTheSectionRotationFromEitherEnd) {
    constexpr double left = 100, right = 900, l = right - left;
    for (int p = 0; p < 2; ++p)
        for (double x : {300.0, 500.0, 700.0}) {
            SCOPED_TRACE(std::to_string(p) + " load at " + std::to_string(x));
            BeamModel m = MakeBeam();
            AddSupport(m, left);
            AddSupport(m, right);
            AddLoad(m, x).ZF[p] = F;
            ASSERT_TRUE(Calculate(m));
            const double EJ = p == 0 ? EJ0 : EJ1, a = x - left, b = right - x;
            const size_t q = static_cast<size_t>(p);
            const double atLeft = -F * b * (l * l - b * b) / (6 * l * EJ);
            const double atRight = F * a * (l * l - a * a) / (6 * l * EJ);
            const double atLoad = -F * b * (l * l - b * b - 3 * a * a) / (6 * l * EJ);
            EXPECT_TRUE(Near(m.results.RS[0][q], atLeft, 1e-5));
            EXPECT_TRUE(Near(m.results.RS[1][q], atRight, 1e-5));
            EXPECT_TRUE(Near(m.results.RF[0][q], atLoad, 1e-5, 1e-6 * std::fabs(atLeft)));
            // The overhangs carry no moment: they turn as the section at their support.
            EXPECT_TRUE(Near(RotationAt(m, 0, p), atLeft, 1e-5));
            EXPECT_TRUE(Near(RotationAt(m, L, p), atRight, 1e-5));
            // Shear deflection is in the deflection all the same.
            const double y = -(F * a * a * b * b / (3 * l * EJ) + kShear * F * a * b / l);
            EXPECT_TRUE(Near(m.results.YF[0][q], y, 1e-5));
        }
}

// An independent model: Euler-Bernoulli beam elements (cubic Hermite, exact for point loads at the
// nodes) between every element end, support and load, supports holding the deflection and
// clamps the rotation too, solved by direct stiffness. Plane XY, forces down as the program's.
struct StiffnessModel {
    std::vector<double> x, w, th;  // nodes, deflection, rotation
    std::vector<double> reaction, moment;  // per node: support force, clamp moment
    std::vector<double> EJ;                // per node interval
    // The deflection and the moment at s on the interval [x[i], x[i+1]].
    double DeflectionIn(size_t i, double s) const {
        const double l = x[i + 1] - x[i], t = (s - x[i]) / l;
        return (1 - 3 * t * t + 2 * t * t * t) * w[i] + l * (t - 2 * t * t + t * t * t) * th[i] +
               (3 * t * t - 2 * t * t * t) * w[i + 1] + l * (t * t * t - t * t) * th[i + 1];
    }
    double MomentIn(size_t i, double s) const {
        const double l = x[i + 1] - x[i], t = (s - x[i]) / l;
        return EJ[i] / (l * l) *
               ((-6 + 12 * t) * w[i] + l * (-4 + 6 * t) * th[i] + (6 - 12 * t) * w[i + 1] + l * (6 * t - 2) * th[i + 1]);
    }
    size_t Node(double at) const {
        return static_cast<size_t>(std::min_element(x.begin(), x.end(), [&](double a, double b) {
                                       return std::fabs(a - at) < std::fabs(b - at);
                                   }) - x.begin());
    }
};

StiffnessModel SolveStiffness(const BeamModel& m) {
    StiffnessModel s;
    double end = 0;
    for (const BeamElement& e : m.Elements) s.x.push_back(end), end += e.L;
    s.x.push_back(end);
    for (const BeamSupport& sup : m.Supports) s.x.push_back(sup.PX);
    for (const BeamLoad& l : m.Loads) s.x.push_back(l.ZX);
    std::sort(s.x.begin(), s.x.end());
    s.x.erase(std::unique(s.x.begin(), s.x.end()), s.x.end());
    const size_t nodes = s.x.size(), N = 2 * nodes;
    std::vector<std::vector<double>> K(N, std::vector<double>(N, 0.0));
    std::vector<double> f(N, 0.0);
    for (size_t i = 0; i + 1 < nodes; ++i) {
        double start = 0;
        const BeamElement* e = &m.Elements.back();
        for (const BeamElement& el : m.Elements) {
            if (s.x[i] < start + el.L) {
                e = &el;
                break;
            }
            start += el.L;
        }
        const double l = s.x[i + 1] - s.x[i], k = e->E * e->J[0] / (l * l * l);
        s.EJ.push_back(e->E * e->J[0]);
        const double ke[4][4] = {{12, 6 * l, -12, 6 * l},
                                 {6 * l, 4 * l * l, -6 * l, 2 * l * l},
                                 {-12, -6 * l, 12, -6 * l},
                                 {6 * l, 2 * l * l, -6 * l, 4 * l * l}};
        for (size_t a = 0; a < 4; ++a)
            for (size_t b = 0; b < 4; ++b) K[2 * i + a][2 * i + b] += k * ke[a][b];
    }
    for (const BeamLoad& l : m.Loads) f[2 * s.Node(l.ZX)] -= l.ZF[0];
    std::vector<bool> held(N, false);
    for (const BeamSupport& sup : m.Supports) {
        const size_t n = s.Node(sup.PX);
        held[2 * n] = true;
        if (sup.fixed == 1) held[2 * n + 1] = true;
    }
    std::vector<std::vector<double>> A = K;
    std::vector<double> rhs = f;
    for (size_t r = 0; r < N; ++r)
        if (held[r]) {
            for (size_t c = 0; c < N; ++c) A[r][c] = A[c][r] = 0;
            A[r][r] = 1;
            rhs[r] = 0;
        }
    for (size_t i = 0; i < N; ++i) {  // Gaussian elimination with partial pivoting
        size_t best = i;
        for (size_t r = i + 1; r < N; ++r)
            if (std::fabs(A[r][i]) > std::fabs(A[best][i])) best = r;
        std::swap(A[i], A[best]);
        std::swap(rhs[i], rhs[best]);
        for (size_t r = i + 1; r < N; ++r) {
            const double q = A[r][i] / A[i][i];
            for (size_t c = i; c < N; ++c) A[r][c] -= q * A[i][c];
            rhs[r] -= q * rhs[i];
        }
    }
    std::vector<double> u(N, 0.0);
    for (size_t i = N; i-- > 0;) {
        double v = rhs[i];
        for (size_t c = i + 1; c < N; ++c) v -= A[i][c] * u[c];
        u[i] = v / A[i][i];
    }
    for (size_t n = 0; n < nodes; ++n) {
        s.w.push_back(u[2 * n]);
        s.th.push_back(u[2 * n + 1]);
        double R = -f[2 * n], Mr = -f[2 * n + 1];
        for (size_t c = 0; c < N; ++c) R += K[2 * n][c] * u[c], Mr += K[2 * n + 1][c] * u[c];
        s.reaction.push_back(R);
        s.moment.push_back(Mr);
    }
    return s;
}

// The largest |deflection| (µm) and |moment| of the model, searched densely on every interval.
std::pair<double, double> ModelMaxima(const StiffnessModel& s) {
    double y = 0, M = 0;
    for (size_t i = 0; i + 1 < s.x.size(); ++i)
        for (int k = 0; k <= 4000; ++k) {
            const double at = s.x[i] + (s.x[i + 1] - s.x[i]) * k / 4000;
            y = std::max(y, 1000 * std::fabs(s.DeflectionIn(i, at)));
            M = std::max(M, std::fabs(s.MomentIn(i, at)));
        }
    return {y, M};
}

// Every support, load and breakpoint is evaluated exactly whatever the sample count: the count
// only sets the graph's points. One span loaded at mid-span, eight spans with loads off the
// middles, each at counts from 1 up, against the stiffness model.
TEST(ClosedForm, EveryItemExactWhateverTheSampleCount) {
    BeamModel one = MakeBeam();
    AddSupport(one, 0);
    AddSupport(one, L);
    AddLoad(one, L / 2).ZF[0] = F;
    BeamModel eight = MakeBeam(8);
    for (int k = 0; k <= 8; ++k) AddSupport(eight, k * L);
    const double at[] = {300, 1500, 2750, 3100, 4500, 5900, 6400, 7500};
    for (size_t k = 0; k < std::size(at); ++k) AddLoad(eight, at[k]).ZF[0] = k % 3 == 1 ? -600 : 1000;
    for (BeamModel* m : {&one, &eight}) {
        m->ChkBeta = false;  // Euler-Bernoulli, as the model
        const StiffnessModel model = SolveStiffness(*m);
        const auto [yMax, MMax] = ModelMaxima(model);
        for (const char* ndx : {"1", "2", "3", "7", "12", "30", "600"}) {
            SCOPED_TRACE(std::to_string(m->SupportCount()) + " supports, ndx " + ndx);
            m->NdxText = ndx;
            ASSERT_TRUE(Calculate(*m));
            const BeamResults& r = m->results;
            EXPECT_GE(r.SampleX.size(), static_cast<size_t>(std::atoi(ndx) + 1));
            for (int i = 0; i < m->SupportCount(); ++i) {
                const size_t n = model.Node(m->Supports[size_t(i)].PX);
                EXPECT_TRUE(Near(r.YS[size_t(i)][0], 0, 0, 1e-9));
                EXPECT_TRUE(Near(m->Supports[size_t(i)].PF[0], model.reaction[n], 1e-6, 1e-6));
                EXPECT_TRUE(Near(r.RS[size_t(i)][0], model.th[n], 1e-5, 1e-12));
            }
            for (int i = 0; i < m->LoadCount(); ++i) {
                const size_t n = model.Node(m->Loads[size_t(i)].ZX);
                EXPECT_TRUE(Near(r.YF[size_t(i)][0], model.w[n], 1e-5, 1e-9));
            }
            EXPECT_TRUE(Near(r.MaxDeflection, yMax, 1e-5));
            EXPECT_TRUE(Near(r.SigmaMax, MMax / 24000, 1e-5));
        }
    }
    // The figures of one span at ndx 1: 10.42 MPa, 137.8 µm (139.3 with shear), -0.1378 mm.
    one.NdxText = "1";
    ASSERT_TRUE(Calculate(one));
    EXPECT_TRUE(Near(one.results.SigmaMax, 10.4167, 1e-5));
    EXPECT_TRUE(Near(one.results.MaxDeflection, 137.787, 1e-5));
    one.ChkBeta = true;
    ASSERT_TRUE(Calculate(one));
    const double y = F * L * L * L / (48 * EJ0) + F / 2 * kShear * L / 2;  // 0.139300 mm
    EXPECT_TRUE(Near(one.results.MaxDeflection, 1000 * y, 1e-6));
    EXPECT_TRUE(Near(one.results.YF[0][0], -y, 1e-6));

    // A line load's peaks lie inside a stretch: found there, whatever the count.
    BeamModel line = MakeBeam();
    AddSupport(line, 0);
    AddSupport(line, L);
    AddLoad(line, 0).ZQ[0] = 1;
    AddLoad(line, L).ZQ[0] = -1;
    line.ChkBeta = false;
    line.NdxText = "1";
    ASSERT_TRUE(Calculate(line));
    EXPECT_TRUE(Near(line.results.MaxDeflection, 1000 * 5 * L * L * L * L / (384 * EJ0), 1e-5));
    EXPECT_TRUE(Near(line.results.SigmaMax, L * L / 8 / 24000, 1e-5));
}

// Stocky beams (400 x 600 mm) clamped at both ends or clamped and propped, 300 to 1000 mm long:
// a clamp holds the rotation, whatever the beam's stiffness.
TEST(ClosedForm, StockyClampedBeams) {
    for (double length : {300.0, 500.0, 1000.0})
        for (bool propped : {false, true}) {
            SCOPED_TRACE(std::to_string(length) + (propped ? " propped" : " fixed"));
            BeamModel m = MakeBeam(1, length);
            BeamElement& e = m.Elements[0];
            e.S = 240000, e.J[0] = 7.2e9, e.J[1] = 3.2e9, e.W[0] = 2.4e7, e.W[1] = 1.6e7;
            AddSupport(m, 0, 1);
            AddSupport(m, length, propped ? 0 : 1);
            AddLoad(m, 0.3 * length).ZF[0] = 1000;
            AddLoad(m, 0.8 * length).ZF[0] = 500;
            ASSERT_TRUE(Calculate(m));
            const StiffnessModel model = SolveStiffness(m);
            for (int i = 0; i < 2; ++i) {
                const size_t n = model.Node(m.Supports[size_t(i)].PX);
                EXPECT_TRUE(Near(m.Supports[size_t(i)].PF[0], model.reaction[n], 1e-9, 1e-9));
                EXPECT_TRUE(Near(m.Supports[size_t(i)].PM[0], model.moment[n], 1e-9, 1e-6));
            }
            for (int i = 0; i < 2; ++i)
                EXPECT_TRUE(Near(m.results.YF[size_t(i)][0], model.w[model.Node(m.Loads[size_t(i)].ZX)], 1e-5));
            EXPECT_TRUE(Near(m.results.MaxDeflection, ModelMaxima(model).first, 1e-5));
        }
}

}  // namespace
}  // namespace beamtest
