// The two-plane solution and the result sampling against closed formulas: simply supported,
// overhanging and three-support shafts, a moment load, self weight (cylinders and a cone), shear
// deflection, a hollow shaft, compliant supports and an inch shaft against its metric twin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shaft/graphs.h"
#include "shaft/sections.h"
#include "shaft_fixture.h"

using namespace shafttest;

namespace {

const double kEJ50 = 210000 * Vypocet::kPi * std::pow(50, 4) / 64;  // d = 50

// Closed formulas hold to rounding at any ndx: every step of the sampling is integrated exactly.

TEST(Solution, SimplySupportedCentralForce) {
    ShaftModel m = SimplySupported();
    ShaftResults r = Solve(m);
    EXPECT_NEAR(m.Supports[0].PF0, 500, 1e-9);
    EXPECT_NEAR(m.Supports[1].PF0, 500, 1e-9);
    EXPECT_NEAR(r.y0[0], 0, 1e-12);
    EXPECT_NEAR(r.phi[0], -0.000970087, 1e-9);  // -F L^2 / (16 EJ)
    ASSERT_EQ(r.LastPoint(), 100);
    EXPECT_EQ(r.ResultX[50], 500);
    EXPECT_EQ(r.ResultX[100], 1000);
    EXPECT_NEAR(r.ResultMoment[0][50], 250, 1e-9);  // F L / 4 in N*m
    EXPECT_NEAR(r.ResultSlope[0][50], 0, 1e-9);
    EXPECT_NEAR(r.ResultSlope[0][0], -0.000970087, 1e-9);
    double exact = -1000 * 1e9 / (48 * kEJ50);  // -0.323362
    EXPECT_NEAR(r.ResultDeflection[0][50], exact, 1e-12);
    EXPECT_NEAR(r.ResultDeflection[0][100], 0, 1e-12);
    // Plane XZ carries nothing.
    EXPECT_EQ(m.Supports[0].PF1, 0);
    EXPECT_EQ(r.ResultDeflection[1][50], 0);
    // Resultant deflection and slope at the supports and the load, the slope with its sign.
    EXPECT_NEAR(r.SupportSlope[0], -0.000970087, 1e-9);
    EXPECT_NEAR(r.SupportSlope[1], 0.000970087, 1e-9);
    EXPECT_NEAR(r.SupportDeflection[1], 0, 1e-12);
    EXPECT_NEAR(r.LoadDeflection[0], -exact, 1e-12);
    // Shear left of the load and at the right end.
    EXPECT_NEAR(r.ResultShear[0][50], 500, 1e-9);
    EXPECT_NEAR(r.ResultShear[0][100], -500, 1e-9);
}

TEST(Solution, MomentLoadJumpsAfterItsPoint) {
    ShaftModel m = UniformShaft(50, 500, 2);
    AddSupport(m, 0);
    AddSupport(m, 1000);
    AddLoad(m, 500).ZM0 = 1000;
    ShaftResults r = Solve(m);
    EXPECT_NEAR(m.Supports[0].PF0, 1, 1e-12);
    EXPECT_NEAR(m.Supports[1].PF0, -1, 1e-12);
    EXPECT_NEAR(At(r, r.ResultMoment[0], 490), 0.49, 1e-12);
    EXPECT_NEAR(At(r, r.ResultMoment[0], 500), 0.5, 1e-12);
    EXPECT_NEAR(At(r, r.ResultMoment[0], 510), -0.49, 1e-12);
    // A moment at x = 0 shows at point 0 already.
    ShaftModel end = UniformShaft(50, 500, 2);
    AddSupport(end, 0);
    AddSupport(end, 1000);
    AddLoad(end, 0).ZM0 = 1000;
    ShaftResults re = Solve(end);
    EXPECT_NEAR(re.ResultMoment[0][0], -1, 1e-12);
    EXPECT_NEAR(re.ResultMoment[0].back(), 0, 1e-12);
}

TEST(Solution, OverhangTipIsSampled) {
    // Supports at 0 and 800, 1000 N at the free end 1000.
    ShaftModel m = UniformShaft(50, 500, 2);
    AddSupport(m, 0);
    AddSupport(m, 800);
    AddLoad(m, 1000).ZF0 = 1000;
    ShaftResults r = Solve(m);
    EXPECT_NEAR(m.Supports[0].PF0, -250, 1e-9);
    EXPECT_NEAR(m.Supports[1].PF0, 1250, 1e-9);
    EXPECT_EQ(r.ResultX.back(), 1000);
    double tip = -1000 * 200.0 * 200 * 1000 / (3 * kEJ50);  // -F a^2 (l + a) / (3 EJ)
    EXPECT_NEAR(r.ResultDeflection[0].back(), tip, 2e-4 * -tip);
    EXPECT_NEAR(r.LoadDeflection[0], -tip, 2e-4 * -tip);
    EXPECT_NEAR(At(r, r.ResultMoment[0], 800), -200, 1e-9);
}

TEST(Solution, SamplingEndsAtTheShaftLength) {
    // A support at 995 falls between grid points: it gets a point of its own and the grid goes
    // on to the end.
    ShaftModel m = UniformShaft(50, 500, 2);
    AddSupport(m, 0);
    AddSupport(m, 995);
    AddLoad(m, 500).ZF0 = 1000;
    ShaftResults r = Solve(m);
    const int last = r.LastPoint();
    EXPECT_EQ(r.ResultX[last - 1], 995);
    EXPECT_EQ(r.ResultX[last], 1000);
    EXPECT_NEAR(r.ResultDeflection[0][last - 1], 0, 1e-12);
    EXPECT_GT(r.ResultDeflection[0][last], 0);  // the overhang rises
    for (int k = 0; k <= 99; ++k) EXPECT_TRUE(std::binary_search(r.ResultX.begin(), r.ResultX.end(), 10.0 * k)) << k;
    for (int i = 1; i <= r.LastPoint(); ++i) ASSERT_LT(r.ResultX[i - 1], r.ResultX[i]) << i;
}

TEST(Solution, ThreeSupportsUniformLoad) {
    // 2 N/mm over the whole length on supports at 0, 500, 1000: 3/8, 10/8 and 3/8 of 500 N.
    ShaftModel m = UniformShaft(50, 500, 2);
    m.ndx = 200;
    AddSupport(m, 0);
    AddSupport(m, 500);
    AddSupport(m, 1000);
    AddLoad(m, 0).ZQ0 = 2;
    AddLoad(m, 1000).ZQ0 = -2;
    ShaftResults r = Solve(m);
    EXPECT_NEAR(m.Supports[0].PF0, 375, 1e-9);
    EXPECT_NEAR(m.Supports[1].PF0, 1250, 1e-9);
    EXPECT_NEAR(m.Supports[2].PF0, 375, 1e-9);
    // Rigid supports stay where they are and the shear closes at the end.
    for (double x : {0.0, 500.0, 1000.0}) EXPECT_NEAR(r.At(r.ResultDeflection[0], x), 0, 1e-12) << x;
    EXPECT_NEAR(r.ResultShear[0].back(), -m.Supports[2].PF0, 1e-9);
    // Whatever the grid.
    m.ndx = 13;
    Solve(m);
    EXPECT_NEAR(m.Supports[0].PF0, 375, 1e-9);
}

TEST(Solution, SupportsInAnyOrder) {
    ShaftModel a = UniformShaft(50, 500, 2);
    AddSupport(a, 0);
    AddSupport(a, 400);
    AddSupport(a, 1000);
    AddLoad(a, 700).ZF1 = 800;
    ShaftModel b = a;
    std::swap(b.Supports[0], b.Supports[2]);
    Solve(a);
    Solve(b);
    EXPECT_NEAR(a.Supports[0].PF1, b.Supports[2].PF1, 1e-9);
    EXPECT_NEAR(a.Supports[1].PF1, b.Supports[1].PF1, 1e-9);
    EXPECT_NEAR(a.Supports[2].PF1, b.Supports[0].PF1, 1e-9);
}

TEST(Solution, CompliantSupportMovesByCompliancetimesReaction) {
    ShaftModel m = SimplySupported();
    m.Supports[1].Pp = 1e-4;
    ShaftResults r = Solve(m);
    EXPECT_NEAR(r.ResultDeflection[0].back(), -0.05, 1e-12);
    EXPECT_NEAR(At(r, r.ResultDeflection[0], 500), -0.05 / 2 - 1000 * 1e9 / (48 * kEJ50), 1e-12);
}

TEST(Solution, SelfWeightOfACylinder) {
    ShaftModel m = UniformShaft(50, 500, 2);
    m.ro = 7.85e-6;
    AddSupport(m, 0);
    AddSupport(m, 1000);
    ShaftResults r = Solve(m);
    double mass = 7.85e-6 * Vypocet::kPi * 2500 / 4 * 1000;
    EXPECT_NEAR(r.ShaftMass, 15.41344, 1e-5);
    EXPECT_NEAR(r.ShaftMass, mass, 1e-9);
    EXPECT_NEAR(m.Supports[0].PF0, 75.5721, 1e-4);
    EXPECT_NEAR(m.Supports[1].PF0, mass * 9.806 / 2, 1e-9);
    EXPECT_EQ(m.Supports[0].PF1, 0);
    double w = mass * 9.806 / 1000;
    double exact = -5 * w * 1e12 / (384 * kEJ50);  // -0.030546
    EXPECT_NEAR(r.ResultDeflection[0][50], exact, 2e-4 * -exact);
    EXPECT_EQ(r.ResultDeflection[1][50], 0);
}

TEST(Solution, SelfWeightOfAConeActsAtTheFrustumCentroid) {
    // A cone 40 -> 60 over 100 between supports at its ends: the right reaction is W c / l with
    // c = l (d^2 + 2 d d1 + 3 d1^2) / (4 (d^2 + d d1 + d1^2)) from the narrow end.
    ShaftModel m = MakeShaft({{40, 100}});
    m.Outer(1).at(kFeatureType) = Cone;
    m.Outer(1).at(kFeatureParam1) = 60;
    m.ro = 7.85e-6;
    AddSupport(m, 0);
    AddSupport(m, 100);
    ShaftResults r = Solve(m);
    double d = 40, d1 = 60, l = 100;
    double volume = Vypocet::kPi * l * (d * d + d * d1 + d1 * d1) / 12;
    double W = volume * 7.85e-6 * 9.806;
    double c = l * (d * d + 2 * d * d1 + 3 * d1 * d1) / (4 * (d * d + d * d1 + d1 * d1));
    EXPECT_NEAR(r.ShaftMass, volume * 7.85e-6, 1e-12);
    EXPECT_NEAR(m.Supports[1].PF0, W * c / l, 1e-12);
    EXPECT_NEAR(m.Supports[0].PF0, W * (l - c) / l, 1e-12);
    // The shear diagram carries the same weight: it closes at the end.
    EXPECT_NEAR(r.ResultShear[0].back(), -m.Supports[1].PF0, 1e-12);
}

TEST(Solution, ShearDeflection) {
    ShaftModel m = SimplySupported();
    ShaftResults bending = Solve(m);
    m.Beta = 1.188;
    ShaftResults r = Solve(m);
    double extra = -(500.0 * 500) * 1.188 / (81000 * Vypocet::kPi * 2500 / 4);  // -(F/2)(L/2) Beta/(G A)
    EXPECT_NEAR(extra, -0.0018674, 1e-7);
    EXPECT_NEAR(r.ResultDeflection[0][50] - bending.ResultDeflection[0][50], extra, 1e-9);
    EXPECT_NEAR(r.ResultDeflection[0][100], 0, 1e-12);
}

// The slope at a support or a load is the section's rotation: continuous along the shaft, so
// shear deflection does not change it on a statically determinate shaft, and the same from
// either end. d 40 x 300 on supports at 50 and 250, 20 kN at 150: F l^2 / (16 E J) at both
// supports (0.10856 deg), 0 under the load.
TEST(Solution, SlopeIsTheSectionsRotation) {
    const double J = Vypocet::kPi * std::pow(40, 4) / 64;
    const double end = 20000.0 * 200 * 200 / (16 * 210000 * J);
    EXPECT_NEAR(end * 180 / Vypocet::kPi, 0.10856, 1e-5);
    for (double beta : {0.0, 1.188}) {
        SCOPED_TRACE(beta);
        ShaftModel m = MakeShaft({{40, 300}});
        m.Beta = beta;
        AddSupport(m, 50);
        AddSupport(m, 250);
        AddLoad(m, 150).ZF0 = 20000;
        ShaftResults r = Solve(m);
        EXPECT_NEAR(r.SupportSlope[0], -end, 1e-9 * end);
        EXPECT_NEAR(r.SupportSlope[1], end, 1e-9 * end);
        EXPECT_NEAR(r.LoadSlope[0], 0, 1e-9 * end);
        // The overhangs turn with the section over the support.
        EXPECT_NEAR(r.ResultSlope[0].front(), -end, 1e-9 * end);
        EXPECT_NEAR(r.ResultSlope[0].back(), end, 1e-9 * end);
    }
}

// A stepped shaft (a cone among its steps) with self weight, shear deflection, a compliant
// support, forces in both planes, a moment and a line load, and its mirror image: the slopes
// at mirrored supports and loads are equal and opposite, and so is the rotation along the shaft.
TEST(Solution, MirroredShaftGivesTheSameSlopes) {
    const std::vector<std::pair<double, double>> steps{{30, 40}, {45, 120}, {60, 90}, {40, 150}};
    const double L = 400;
    struct Support {
        double x, Pp;
    };
    const Support supports[] = {{20, 0}, {160, 2e-5}, {330, 0}};
    struct Load {
        double x, F0, F1, M0, Q0;
    };
    const Load loads[] = {{0, 0, 300, 0, 0}, {100, -4000, 2500, 0, 0}, {210, 0, 0, 6e5, 0},
                          {250, 0, 0, 0, 12},  {300, 1500, 0, 0, 0},    {380, 0, 0, 0, -12}};
    auto build = [&](bool mirrored) {
        std::vector<std::pair<double, double>> elements = steps;
        if (mirrored) std::reverse(elements.begin(), elements.end());
        ShaftModel m = MakeShaft(elements);
        // Element 3 (2 mirrored) is a cone from 60 to 50.
        ShaftElement& cone = m.Outer(mirrored ? 2 : 3);
        cone.at(kFeatureType) = Cone;
        cone.at(kDiameter) = mirrored ? 50 : 60;
        cone.at(kFeatureParam1) = mirrored ? 60 : 50;
        m.ro = 7.85e-6;
        m.Beta = 1.188;
        m.ndx = 200;
        for (const Support& s : supports) AddSupport(m, mirrored ? L - s.x : s.x, s.Pp);
        for (const Load& l : loads) {
            LoadRecord& load = AddLoad(m, mirrored ? L - l.x : l.x);
            load.ZF0 = l.F0, load.ZF1 = l.F1;
            load.ZM0 = mirrored ? -l.M0 : l.M0;
            load.ZQ0 = mirrored ? -l.Q0 : l.Q0;
        }
        return m;
    };
    ShaftModel m = build(false), mm = build(true);
    ShaftResults r = Solve(m), rm = Solve(mm);
    ASSERT_EQ(r.SupportSlope.size(), 3u);
    ASSERT_EQ(r.LoadSlope.size(), std::size(loads));
    double largest = 0;
    for (double slope : r.SupportSlope) largest = std::max(largest, std::fabs(slope));
    ASSERT_GT(largest, 1e-5);
    const double tol = 1e-9 * largest;
    // Both tables list the supports and loads in the same order; the mirror turns each the
    // other way.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(r.SupportSlope[i], -rm.SupportSlope[i], tol) << "support " << i + 1;
    for (size_t i = 0; i < std::size(loads); ++i) EXPECT_NEAR(r.LoadSlope[i], -rm.LoadSlope[i], tol) << "load " << i + 1;
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k <= 200; k += 5) {
            double x = L * k / 200;
            EXPECT_NEAR(r.At(r.ResultSlope[p], x), -rm.At(rm.ResultSlope[p], L - x), tol) << "plane " << p << " at " << x;
        }
}

// The mass is the shaft's volume times the density, whether its weight is a load or not:
// 7850 kg/m^3 x pi x 0.02^2 m^2 x 1 m = 9.865 kg; 490 lb/ft^3 x pi x (40/25.4)^2/4 in^2 x
// 1000/25.4 in / 1728 = 21.745 lb.
TEST(Solution, MassWithAndWithoutOwnWeight) {
    const double in = 25.4;
    const double kg = 7850 * Vypocet::kPi * 0.02 * 0.02 * 1;
    const double lb = 490 * Vypocet::kPi * std::pow(40 / in, 2) / 4 * (1000 / in) / 1728;
    EXPECT_NEAR(kg, 9.865, 5e-4);
    EXPECT_NEAR(lb, 21.745, 5e-4);
    const struct {
        bool inch, ownWeight;
        double mass;
    } rows[] = {{false, true, kg}, {false, false, kg}, {true, true, lb}, {true, false, lb}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.inch ? "in" : "mm") + (row.ownWeight ? ", own weight" : ""));
        double len = row.inch ? 1 / in : 1;
        ShaftModel m = MakeShaft({{40 * len, 1000 * len}});
        if (row.inch) m.Unit = "in";
        m.Density = row.inch ? 490 : 7850;
        m.SelfWeight = row.ownWeight;
        m.ApplyMaterialSwitches();
        AddSupport(m, 0);
        AddSupport(m, 1000 * len);
        AddLoad(m, 500 * len).ZF1 = 100;
        ShaftResults r = Solve(m);
        EXPECT_NEAR(r.ShaftMass, row.mass, 1e-9 * row.mass);
        // Only the switch makes the weight a load.
        double weight = row.ownWeight ? row.mass * Vypocet::Gravity(m) : 0;
        EXPECT_NEAR(m.Supports[0].PF0 + m.Supports[1].PF0, weight, 1e-9 * row.mass * 10);
    }
}

TEST(Solution, HollowShaft) {
    ShaftModel m = SimplySupported();
    m.InnerCount = 1;
    m.Inner(1).at(kDiameter) = 30;
    m.Inner(1).at(kLength) = 1000;
    ShaftResults r = Solve(m);
    double EJ = 210000 * Vypocet::kPi * (std::pow(50, 4) - std::pow(30, 4)) / 64;
    double exact = -1000 * 1e9 / (48 * EJ);  // -0.371510
    EXPECT_NEAR(exact, -0.371510, 1e-6);
    EXPECT_NEAR(r.ResultDeflection[0][50], exact, 2e-4 * -exact);
    // A bore over the left half only: stiffer than the whole tube, softer than the solid shaft.
    m.Inner(1).at(kLength) = 500;
    ShaftResults half = Solve(m);
    EXPECT_LT(half.ResultDeflection[0][50], -0.3234);
    EXPECT_GT(half.ResultDeflection[0][50], exact);
    EXPECT_EQ(half.Layout.segments.back().bore, 0);
}

TEST(Solution, InchShaftMatchesItsMetricTwin) {
    const double lbf = 0.2248089, inch = 25.4;
    ShaftModel mm = UniformShaft(50, 500, 2);
    mm.Beta = 1.188;
    AddSupport(mm, 0);
    AddSupport(mm, 300, 2e-5);
    AddSupport(mm, 1000);
    AddLoad(mm, 130).ZF0 = 1000;
    LoadRecord& l2 = AddLoad(mm, 730);
    l2.ZF1 = -700;
    l2.ZM0 = 20000;

    ShaftModel in = UniformShaft(50 / inch, 500 / inch, 2);
    in.Unit = "in";
    in.Beta = 1.188;
    in.E = 210000 * lbf * inch * inch;
    in.G = 81000 * lbf * inch * inch;
    in.Density = 490;  // lb/ft^3
    for (double x : {0.0, 300.0, 1000.0}) AddSupport(in, x / inch);
    in.Supports[1].Pp = mm.Supports[1].Pp / inch / lbf;
    for (int i = 0; i < 2; ++i) {
        AddLoad(in, mm.Loads[i].ZXrel / inch + (mm.Loads[i].ZShaftID - 1) * 500 / inch);
        in.Loads[i].ZF0 = mm.Loads[i].ZF0 * lbf;
        in.Loads[i].ZF1 = mm.Loads[i].ZF1 * lbf;
        in.Loads[i].ZM0 = mm.Loads[i].ZM0 * lbf / inch;
    }
    ShaftResults rm = Solve(mm), ri = Solve(in);
    ASSERT_EQ(rm.LastPoint(), ri.LastPoint());
    EXPECT_NEAR(Vypocet::GetMaxDeflection(in, ri) / 1e6, Vypocet::GetMaxDeflection(mm, rm) / 1000 / inch, 1e-12);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(in.Supports[i].PF0, mm.Supports[i].PF0 * lbf, 1e-9 * 1000);
        EXPECT_NEAR(in.Supports[i].PF1, mm.Supports[i].PF1 * lbf, 1e-9 * 1000);
        EXPECT_NEAR(ri.SupportDeflection[i], rm.SupportDeflection[i] / inch, 1e-12);
        EXPECT_NEAR(ri.SupportSlope[i], rm.SupportSlope[i], 1e-12);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(ri.LoadDeflection[i], rm.LoadDeflection[i] / inch, 1e-12);
        EXPECT_NEAR(ri.LoadSlope[i], rm.LoadSlope[i], 1e-12);
    }
    const double momentRatio = lbf / inch / 12 / 0.001;  // N*m -> lbf*ft
    for (int k = 0; k <= 100; k += 7) {
        const double x = 10.0 * k;  // the grid's points (the peaks found between them lie within rounding)
        for (int p = 0; p < 2; ++p) {
            EXPECT_NEAR(At(ri, ri.ResultDeflection[p], x / inch), At(rm, rm.ResultDeflection[p], x) / inch, 1e-12);
            EXPECT_NEAR(At(ri, ri.ResultMoment[p], x / inch), At(rm, rm.ResultMoment[p], x) * momentRatio, 1e-9);
        }
    }
}

TEST(Solution, BearingsSettleFromADefinedStart) {
    // Three supports, the outer ones ball bearings (kind 1, D = 90): the compliances follow the
    // reactions and the result does not depend on the compliances left by an earlier run.
    ShaftModel m = UniformShaft(50, 250, 4);
    for (double x : {0.0, 600.0, 1000.0}) AddSupport(m, x);
    for (int i : {0, 2}) {
        m.Supports[i].TypID = 1;
        m.Supports[i].Pdd = 90;
    }
    AddLoad(m, 300).ZF0 = 4000;
    AddLoad(m, 800).ZF1 = 2500;
    ShaftModel again = m;
    again.Supports[0].Pp = 0.01;
    again.Supports[2].Pp = 1e-9;
    ShaftResults r = Solve(m), r2 = Solve(again);
    EXPECT_GT(r.BearingPasses, 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(m.Supports[i].PF0, again.Supports[i].PF0);
        EXPECT_DOUBLE_EQ(m.Supports[i].Pp, again.Supports[i].Pp);
    }
    for (int i : {0, 2}) {
        const SupportRecord& s = m.Supports[i];
        EXPECT_NEAR(s.Pp, Vypocet::BearingComplianceMetric(1, 50, 90, 0, std::hypot(s.PF0, s.PF1), 0), 1e-8 * s.Pp);
        // The bearing gives way by its compliance times its load in each plane.
        EXPECT_NEAR(r.At(r.ResultDeflection[0], s.position), -s.Pp * s.PF0, 1e-12);
    }
    EXPECT_EQ(m.Supports[1].Pp, 0);
}

TEST(Solution, PlainSupportsSolveOnceAndKeepTheirCompliance) {
    ShaftModel m = SimplySupported();
    m.Unit = "in";
    m.Density = 490;  // lb/ft^3
    m.Supports[1].Pp = 3e-6;
    ShaftResults r = Solve(m);
    EXPECT_EQ(r.BearingPasses, 1);
    EXPECT_EQ(m.Supports[1].Pp, 3e-6);
    // A refused run changes no setting: the next run still has its self weight.
    m.ro = 2.8e-4;
    m.ndx = 5;
    RecordingMessages messages;
    EXPECT_FALSE(Vypocet::Calculate(m, r, messages));
    m.ndx = 100;
    r = Solve(m);
    EXPECT_EQ(m.ro, 2.8e-4);
    EXPECT_GT(r.ShaftMass, 0);
}

}  // namespace
