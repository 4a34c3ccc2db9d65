// The calculation against closed-form beam results of both planes: simply supported, cantilevers
// clamped at either end, fixed-fixed, propped, continuous, uniform and own-weight loads,
// applied moments, springs and prescribed displacements, torque and axial force; the bending
// stress on both sides of a jump and the section's rotation at supports and loads. Shear
// compliance k = Beta/(G·S) enters where no support is clamped and its check box is set. The
// integration is exact for these loads, so what is left is the curves' single precision (1e-6)
// and, with a clamp, the millionth of the beam between the clamped pair (1e-5 for forces, 1e-4
// for deflections).

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
}  // namespace beamtest
