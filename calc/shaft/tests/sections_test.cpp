// Section values of circles, cones, prisms and tubes, and the compliance of rolling bearings.

#include <gtest/gtest.h>

#include <cmath>

#include "shaft/sections.h"
#include "shaft_fixture.h"

using namespace Vypocet;

namespace {

ShaftElement Element(double d, double l, int type = Plain, double p1 = 0) {
    ShaftElement e;
    e.at(kDiameter) = d;
    e.at(kLength) = l;
    e.at(kFeatureType) = type;
    e.at(kFeatureParam1) = p1;
    return e;
}

TEST(Sections, CircleConeAndPrismValues) {
    struct Row {
        const char* name;
        ShaftElement e;
        double a, A, J, W, Wk;
    };
    const double J50 = 306796.1576, W50 = kPi * 125000 / 32;
    const Row rows[] = {
        // 1 circle d = 50
        {"circle", Element(50, 100), 0, 1963.4954085, J50, W50, 2 * W50},
        // 2 cone 40 -> 60 at its middle is the circle of 50
        {"cone middle", Element(40, 100, Cone, 60), 50, 1963.4954085, J50, W50, 2 * W50},
        // 3 cone at its start and end
        {"cone start", Element(40, 100, Cone, 60), 0, kPi * 400, kPi * std::pow(40, 4) / 64, kPi * 64000 / 32, kPi * 64000 / 16},
        {"cone end", Element(40, 100, Cone, 60), 100, kPi * 900, kPi * std::pow(60, 4) / 64, kPi * 216000 / 32, kPi * 216000 / 16},
        // 4 square prism in the circle of 50: A = 1250, factors of the table
        {"square", Element(50, 100, Prism, 4), 30, 1250, J50 * 0.4244, W50 * 0.4321, 2 * W50 * 0.374},
        // 5 a feature that does not change the section
        {"keyway", Element(50, 100, Keyway, 14), 0, 1963.4954085, J50, W50, 2 * W50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(SectionArea(row.e, row.a), row.A, 1e-6 * row.A);
        EXPECT_NEAR(AreaMoment(row.e, row.a), row.J, 1e-9 * row.J);
        EXPECT_NEAR(PolarMoment(row.e, row.a) / 2, row.e.type() == Prism ? J50 * 0.359 : row.J, 1e-9 * row.J);
        EXPECT_NEAR(SectionModulus(row.e, row.a), row.W, 1e-9 * row.W);
        EXPECT_NEAR(TorsionModulus(row.e, row.a), row.Wk, 1e-9 * row.Wk);
    }
    // Bending stiffness of d = 50 with E = 210000.
    EXPECT_NEAR(210000 * AreaMoment(Element(50, 1), 0), 6.44272e10, 1e5);
}

TEST(Sections, PrismFactorTableBySideCount) {
    struct Row {
        double n, fJ, fP, fW, fK;
    };
    const Row rows[] = {
        {3, 0.2067, 0.124, 0.2067, 0.165}, {4, 0.4244, 0.359, 0.4321, 0.374}, {5, 0.7, 0.5, 0.6, 0.5},
        {6, 0.8148, 0.6614, 0.713, 0.624}, {7, 0.9, 0.8, 0.8, 0.743},        {8, 0.9, 0.8, 0.8, 0.743},
        {9, 0.9, 0.86, 0.86, 0.82},        {12, 0.9, 0.86, 0.86, 0.82},      {13, 0.9, 0.94, 0.94, 0.92},
        {15, 0.9, 0.94, 0.94, 0.92},       {16, 0.95, 0.94, 0.94, 0.92},     {40, 0.95, 0.94, 0.94, 0.92},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.n);
        PrismFactors f = GetPrismFactors(row.n);
        EXPECT_EQ(f.fJ, row.fJ);
        EXPECT_EQ(f.fP, row.fP);
        EXPECT_EQ(f.fW, row.fW);
        EXPECT_EQ(f.fK, row.fK);
    }
}

TEST(Sections, TubeModuliFromTheMomentsOfTheWholeSection) {
    // D = 50 with a bore of 30: W = (J - Jb) / 25, Wk = (Jp - Jpb) / 25; not W - Wb.
    Section s = SectionAt(Element(50, 100), 0, 30);
    double J = kPi * (std::pow(50, 4) - std::pow(30, 4)) / 64;
    EXPECT_NEAR(s.A, kPi * (2500 - 900) / 4, 1e-9);
    EXPECT_NEAR(s.J, J, 1e-6);
    EXPECT_NEAR(s.Jp, 2 * J, 1e-6);
    EXPECT_NEAR(s.W, 10681.4, 0.1);
    EXPECT_NEAR(s.W, J / 25, 1e-6);
    EXPECT_NEAR(s.Wk, 2 * J / 25, 1e-6);
    // Without a bore the section is the element's own.
    Section solid = SectionAt(Element(50, 100), 0, 0);
    EXPECT_NEAR(solid.W, kPi * 125000 / 32, 1e-9);
}

TEST(Bearings, ComplianceByKind) {
    // Kind 1, d = 40, D = 80, 5000 N: Dw = 12, dm = 60, z = 11, Q = 2272.727, delta = 0.0329198.
    double c = BearingComplianceMetric(1, 40, 80, 0, 5000, 0);
    EXPECT_NEAR(c, 4.38931e-6, 1e-11);
    EXPECT_NEAR(c * 5000 * 1.5, 0.0329198, 1e-7);
    // Each kind's contact law: compliance = e * delta / F with delta ~ F^e, so doubling the load
    // scales the compliance by 2^(e - 1).
    struct Row {
        int kind;
        double e;
    };
    const Row rows[] = {{1, 2.0 / 3}, {3, 0.9}, {4, 0.9}, {5, 2.0 / 3}, {6, 0.75}, {7, 0.75}, {8, 0.9}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        double c1 = BearingComplianceMetric(row.kind, 40, 80, 20, 5000, 0);
        double c2 = BearingComplianceMetric(row.kind, 40, 80, 20, 10000, 0);
        EXPECT_GT(c1, 0);
        EXPECT_NEAR(c2 / c1, std::pow(2, row.e - 1), 1e-12);
    }
    // Kind 2 (angular contact, 26 degrees): an axial load stiffens the bearing's radial
    // compliance ratio; no load gives no compliance; unknown kinds give none.
    double radial = BearingComplianceMetric(2, 40, 80, 0, 5000, 0);
    double loaded = BearingComplianceMetric(2, 40, 80, 0, 5000, 20000);
    EXPECT_GT(radial, 0);
    EXPECT_NE(radial, loaded);
    EXPECT_EQ(BearingComplianceMetric(1, 40, 80, 0, 0, 0), 0);
    EXPECT_EQ(BearingComplianceMetric(9, 40, 80, 0, 5000, 0), 0);
}

TEST(Bearings, InchSupportMatchesItsMetricTwin) {
    ShaftModel metric = shafttest::UniformShaft(40, 100, 1);
    ShaftModel inch = shafttest::UniformShaft(40 / 25.4, 100 / 25.4, 1);
    inch.Unit = "in";
    SupportRecord s;
    s.TypID = 1;
    s.Pdd = 80;
    s.PF0 = 3000;
    s.PF1 = 4000;
    SupportRecord si = s;
    si.Pdd = 80 / 25.4;
    si.PF0 = 3000 * 0.2248089;
    si.PF1 = 4000 * 0.2248089;
    double c = *BearingCompliance(metric, s);
    EXPECT_NEAR(c, 4.38931e-6, 1e-11);
    EXPECT_NEAR(*BearingCompliance(inch, si), c * 0.175126835067621, 1e-12 * c);
    // A plain support or an unloaded bearing keeps its compliance.
    s.TypID = 0;
    EXPECT_FALSE(BearingCompliance(metric, s));
    s.TypID = 1;
    s.PF0 = s.PF1 = 0;
    EXPECT_FALSE(BearingCompliance(metric, s));
}

}  // namespace
