// Result graphs: stresses of solid and hollow shafts, a torque pair and its twist, the axial
// force carried to the axial support or balanced between loads, the required diameter in both
// unit systems, planes and maxima.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "shaft/graphs.h"
#include "shaft/sections.h"
#include "shaft_fixture.h"

using namespace shafttest;
using namespace Vypocet;

namespace {

const double kA50 = kPi * 2500 / 4;

// A load on a shoulder: the thinner section right of it carries the largest stress, whichever
// side the shoulder's result point belongs to; with a coarse grid and a fine one alike.
TEST(Graphs, ReducedStressOnAShoulderTakesTheThinnerSide) {
    for (int16_t ndx : {10, 100, 1000}) {
        SCOPED_TRACE(ndx);
        for (bool thinRight : {true, false}) {
            ShaftModel m = thinRight ? MakeShaft({{60, 500}, {50, 500}}) : MakeShaft({{50, 500}, {60, 500}});
            m.ndx = ndx;
            AddSupport(m, 0);
            AddSupport(m, 1000);
            AddLoad(m, 500).ZF0 = 1000;
            ShaftResults r = Solve(m);
            ShaftGraphs g;
            ComputeReducedStressGraph(m, r, g);
            EXPECT_NEAR(g.SigmaMax, 250000 / (kPi * 125000 / 32), 1e-6);  // M / W of d = 50
        }
    }
}

TEST(Graphs, SimplySupportedStressesAndDiameter) {
    ShaftModel m = SimplySupported();
    ShaftResults r = Solve(m);
    ShaftGraphs g;
    ComputeBendingStressGraph(m, r, g);
    EXPECT_NEAR(g.GraphValues[50], 250000 / (kPi * 125000 / 32), 1e-9);  // 20.372 N/mm^2
    EXPECT_NEAR(g.GraphValues[50], 20.372, 1e-3);
    EXPECT_EQ(g.BendingMaxIndex, 50);
    ComputeReducedStressGraph(m, r, g);
    EXPECT_NEAR(g.SigmaMax, 20.372, 1e-3);
    EXPECT_EQ(g.SigmaMaxIndex, 50);
    EXPECT_EQ(g.Twist, 0);
    ComputeShaftGraph(m, r, g);
    EXPECT_NEAR(g.GraphValues[50], 37.067, 1e-3);
    EXPECT_NEAR(GetMaxDeflection(m, r), 1000 * 1e9 / (48 * 210000 * kPi * std::pow(50, 4) / 64) * 1000, 1e-9);  // 323.362 um
    // Transverse force: left of the load +500, right of it -500; its stress over the area.
    ComputeForceGraph(r, g);
    EXPECT_NEAR(g.GraphValues[0], 500, 1e-9);
    EXPECT_NEAR(g.GraphValues[50], 500, 1e-9);
    EXPECT_NEAR(g.GraphValues[51], -500, 1e-9);
    ComputeShearStressGraph(m, r, g);
    EXPECT_NEAR(g.GraphValues[51], -500 / kA50, 1e-12);
}

TEST(Graphs, PlanesAndFirstMaximum) {
    // Equal forces in both planes at 300 and 700: the deflection peaks twice, the first wins.
    ShaftModel m = SimplySupported();
    m.Loads[0].ZF0 = 0;
    AddLoad(m, 300).ZF1 = 600;
    AddLoad(m, 700).ZF1 = 600;
    ShaftResults r = Solve(m);
    ShaftGraphs g;
    g.GraphPlane = 1;
    SelectPlaneGraph(r.ResultMoment, g);
    EXPECT_NEAR(g.GraphValues[30], 180, 1e-9);
    EXPECT_EQ(g.GraphMaxIndex, 30);  // 30 to 70 are equal: the first counts
    g.GraphPlane = 0;
    SelectPlaneGraph(r.ResultMoment, g);
    EXPECT_EQ(g.GraphValues[30], 0);
    EXPECT_EQ(g.GraphMaxIndex, 0);
    // The reduced stress and the required diameter ignore the chosen plane.
    ShaftGraphs xy, xz;
    xz.GraphPlane = 1;
    ComputeReducedStressGraph(m, r, xy);
    ComputeReducedStressGraph(m, r, xz);
    EXPECT_EQ(xy.GraphValues, xz.GraphValues);
    EXPECT_EQ(xz.GraphPlane, 1);
}

TEST(Graphs, TorquePairAndTwist) {
    // 1e5 N*mm at 200 and -1e5 at 800; the first as two loads at one place.
    ShaftModel m = SimplySupported();
    AddLoad(m, 200).ZM2 = 4e4;
    AddLoad(m, 200).ZM2 = 6e4;
    AddLoad(m, 800).ZM2 = -1e5;
    ShaftResults r = Solve(m);
    ShaftGraphs g;
    ComputeTorsionStressGraph(m, r, g);
    double tau = 16 * 1e5 / (kPi * 125000);  // 4.0744
    EXPECT_NEAR(tau, 4.0744, 1e-4);
    EXPECT_EQ(g.GraphValues[19], 0);
    EXPECT_NEAR(g.GraphValues[20], tau, 1e-12);
    EXPECT_NEAR(g.GraphValues[79], tau, 1e-12);
    EXPECT_NEAR(g.GraphValues[80], 0, 1e-12);
    double Jp = kPi * std::pow(50, 4) / 32;
    double twist = 1e5 * 600 / (81000 * Jp) * 180 / kPi;  // 0.069169 degrees
    EXPECT_NEAR(twist, 0.069169, 1e-6);
    EXPECT_NEAR(g.Twist, twist, 1e-12);
    // Reduced stress in the middle: bending and sqrt(3) times the torsion.
    ComputeReducedStressGraph(m, r, g);
    double sb = 250000 / (kPi * 125000 / 32);
    EXPECT_NEAR(g.GraphValues[50], std::sqrt(sb * sb + 3 * tau * tau), 1e-9);
    EXPECT_NEAR(g.Twist, twist, 1e-12);
    // Required diameter with the torque alone at 200 (M(200) = 100 N*m).
    ComputeShaftGraph(m, r, g);
    double c = 256 / (kPi * kPi * 2500);
    EXPECT_NEAR(g.GraphValues[20], std::pow(c * (4e6 * 100 * 100 + 3 * 1e10), 1.0 / 6), 1e-9);
}

TEST(Graphs, HollowShaftStresses) {
    ShaftModel m = SimplySupported();
    m.InnerCount = 1;
    m.Inner(1).at(kDiameter) = 30;
    m.Inner(1).at(kLength) = 1000;
    AddLoad(m, 100).ZM2 = 1e5;
    AddLoad(m, 900).ZM2 = -1e5;
    ShaftResults r = Solve(m);
    ShaftGraphs g;
    ComputeBendingStressGraph(m, r, g);
    double J = kPi * (std::pow(50, 4) - std::pow(30, 4)) / 64;
    EXPECT_NEAR(g.GraphValues[50], 250000 / (J / 25), 1e-9);  // W = 10681.4, not 9621.1
    ComputeTorsionStressGraph(m, r, g);
    EXPECT_NEAR(g.GraphValues[50], 1e5 / (2 * J / 25), 1e-12);
    EXPECT_NEAR(g.Twist, 1e5 * 800 / (81000 * 2 * J) * 180 / kPi, 1e-12);
}

TEST(Graphs, AxialForceCarriedToTheAxialSupport) {
    struct Row {
        const char* name;
        int axialSupport;
        double left, right;  // axial stress on [0, 500) and [500, 1000)
    };
    const double s = 1000 / kA50;  // 0.5093 N/mm^2
    const Row rows[] = {
        {"support at 0", 0, -s, 0},
        {"support at the far end", 1, 0, s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShaftModel m = SimplySupported();
        AddLoad(m, 500).ZF2 = 1000;
        m.Supports[row.axialSupport].axial = 1;
        ShaftResults r = Solve(m);
        ShaftGraphs g;
        ComputeAxialStressGraph(m, r, g);
        EXPECT_NEAR(g.GraphValues[0], row.left, 1e-12);
        EXPECT_NEAR(g.GraphValues[49], row.left, 1e-12);
        EXPECT_NEAR(g.GraphValues[75], row.right, 1e-12);
        EXPECT_NEAR(g.GraphValues[100], 0, 1e-12);
        // The reduced stress adds |axial| to the bending stress.
        ComputeReducedStressGraph(m, r, g);
        double sb = r.ResultMoment[0][25] / (kPi * 125000 / 32 * 0.001);
        EXPECT_NEAR(g.GraphValues[25], sb + std::fabs(row.left), 1e-9);
    }
}

// 5 kN on a 40 mm shaft is 3.98 N/mm^2: between the load and the axial support, or between two
// loads whose axial forces balance each other, with or without an axial support; 0 elsewhere.
TEST(Graphs, AxialStressBetweenTheLoadsAndSupportsThatBalanceIt) {
    struct Row {
        const char* name;
        std::vector<std::pair<double, double>> loads;  // position, axial force
        int axialSupport;                              // -1: none
        double from, to;                               // where the stress is not 0
    };
    const double sigma = 5000 / (kPi * 1600 / 4);  // 3.979 N/mm^2
    const Row rows[] = {
        /* 1 */ {"one force, support at the far end", {{300, 5000}}, 1, 300, 1000},
        /* 2 */ {"balanced pair, no axial support", {{300, 5000}, {700, -5000}}, -1, 300, 700},
        /* 3 */ {"balanced pair, axial support at 0", {{300, 5000}, {700, -5000}}, 0, 300, 700},
        /* 4 */ {"balanced pair in reverse order", {{700, -5000}, {300, 5000}}, -1, 300, 700},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShaftModel m = UniformShaft(40, 500, 2);
        AddSupport(m, 0);
        AddSupport(m, 1000);
        if (row.axialSupport >= 0) m.Supports[row.axialSupport].axial = 1;
        for (const auto& [x, force] : row.loads) AddLoad(m, x).ZF2 = force;
        ShaftResults r = Solve(m);
        ShaftGraphs g;
        ComputeAxialStressGraph(m, r, g);
        for (size_t i = 0; i < r.ResultX.size(); ++i) {
            double x = r.ResultX[i];
            if (x == row.from || x == row.to) continue;  // the load's point takes the load
            EXPECT_NEAR(g.GraphValues[i], x > row.from && x < row.to ? sigma : 0, 1e-9) << "x = " << x;
        }
        EXPECT_NEAR(sigma, 3.98, 0.005);
        // The reduced stress carries it too (no bending, no torque).
        ComputeReducedStressGraph(m, r, g);
        EXPECT_NEAR(g.SigmaMax, sigma, 1e-9);
    }
}

TEST(Graphs, InchShaftRequiredDiameterAndDeflection) {
    const double lbf = 0.2248089, inch = 25.4;
    ShaftModel mm = SimplySupported();
    ShaftModel in = UniformShaft(50 / inch, 500 / inch, 2);
    in.Unit = "in";
    in.E = 210000 * lbf * inch * inch;
    in.G = 81000 * lbf * inch * inch;
    in.Density = 490;  // lb/ft^3
    AddSupport(in, 0);
    AddSupport(in, 1000 / inch);
    AddLoad(in, 500 / inch).ZF0 = 1000 * lbf;
    ShaftResults rm = Solve(mm), ri = Solve(in);
    ShaftGraphs gm, gi;
    ComputeShaftGraph(mm, rm, gm);
    ComputeShaftGraph(in, ri, gi);
    // 7250 psi is 49.987 N/mm^2: the diameter differs by the cube root of that ratio only.
    double ratio = std::cbrt(50 * lbf * inch * inch / 7250);
    EXPECT_NEAR(gi.GraphValues[50] * inch, gm.GraphValues[50] * ratio, 1e-9);
    EXPECT_NEAR(GetMaxDeflection(in, ri), GetMaxDeflection(mm, rm) / inch * 1000, 1e-6);
    ComputeBendingStressGraph(in, ri, gi);
    ComputeBendingStressGraph(mm, rm, gm);
    EXPECT_NEAR(gi.GraphValues[50], gm.GraphValues[50] * lbf * inch * inch, 1e-6);
}

}  // namespace
