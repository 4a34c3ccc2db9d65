// Graph values per plane, stresses per element, the tension graph and the trimming of items
// beyond a shortened beam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "beam/graphs.h"
#include "beam_fixture.h"

namespace beamtest {
namespace {

// Calculates small beams whose answers can be worked out by hand, then asks for one graph after
// another and compares single samples with those answers. The graphs share results.GraphValues, so
// a sample must be read before the next graph replaces it; r refers to the results and sees each
// replacement. NearestSample turns a position along the beam into an index. Plane 0 or 1 is taken
// alone, while 2 combines both. The last tests turn from graphs to twist, torsion stress and items
// left beyond a shortened beam.
TEST(Graphs, ShearForceAndStressPerElement) {
    BeamModel m = MakeBeam(2, 500);
    m.Elements[1].S = 1200;
    m.Elements[1].W[0] = 12000;
    AddSupport(m, 0);
    AddSupport(m, 1000);
    BeamLoad& l = AddLoad(m, 250);
    l.ZF[0] = 1000;
    l.ZF[1] = 1000;
    ASSERT_TRUE(Calculate(m));
    // The load at 250 of 1000 puts 750 N on the left support and 250 N on the right, so the shear
    // force is 750 up to the load and 750 - 1000 = -250 after it.
    Vypocet::ComputeShearForce(m, 0);
    const auto& r = m.results;
    EXPECT_NEAR(r.GraphValues[static_cast<size_t>(Vypocet::NearestSample(r, 100))], 750, 1e-3);
    EXPECT_NEAR(r.GraphValues[static_cast<size_t>(Vypocet::NearestSample(r, 250))], 750, 1e-3);  // before the jump
    EXPECT_NEAR(r.GraphValues[static_cast<size_t>(Vypocet::NearestSample(r, 700))], -250, 1e-3);
    Vypocet::ComputeShearForce(m, 2);
    // Both planes carry the same load, so the resultant is the root of 250² + 250², about 353.6,
    // and has no sign.
    EXPECT_NEAR(r.GraphValues[static_cast<size_t>(Vypocet::NearestSample(r, 700))], 250 * std::sqrt(2.0), 1e-3);

    Vypocet::ComputeShearStress(m, 0);
    // Element 1 keeps the area 2400 and element 2 has 1200, so the same -250 N gives about -0.104
    // before the joint and twice that after it.
    EXPECT_NEAR(r.GraphValues[static_cast<size_t>(Vypocet::NearestSample(r, 400))], -250.0 / 2400, 1e-6);
    EXPECT_NEAR(r.GraphValues[static_cast<size_t>(Vypocet::NearestSample(r, 500))], -250.0 / 2400, 1e-6);  // joint: left
    EXPECT_NEAR(r.GraphValues[static_cast<size_t>(Vypocet::NearestSample(r, 700))], -250.0 / 1200, 1e-6);

    Vypocet::ComputeBendingStress(m, 0);
    const size_t at600 = static_cast<size_t>(Vypocet::NearestSample(r, 600));
    EXPECT_NEAR(r.GraphValues[at600], r.MomentCurve[at600][0] / 12000, 1e-6);
    Vypocet::ComputeBendingStress(m, 2);
    // Combined bending adds the absolute stresses of the two planes, unlike the combined shear
    // force above, which is a root of squares.
    EXPECT_NEAR(r.GraphValues[at600], std::fabs(r.MomentCurve[at600][0] / 12000) + std::fabs(r.MomentCurve[at600][1] / 16000), 1e-5);
    // The moment is 750 x 250 = 187500 at the load and 250 x 500 = 125000 at the joint. Element 2
    // has the smaller modulus, but that does not make up for the smaller moment, so the peak stays
    // at the load.
    EXPECT_EQ(r.maxBendingIndex, Vypocet::NearestSample(r, 250));
}

TEST(Graphs, FillGraphValuesScalesAndFindsTheLargest) {
    BeamModel m = MakeBeam();
    AddSupport(m, 0);
    AddSupport(m, 1000);
    AddLoad(m, 500).ZF[1] = 1000;
    ASSERT_TRUE(Calculate(m));
    // The moment under a central load is 1000 x 1000 / 4 = 250000, which the factor 0.001 turns
    // into 250.
    Vypocet::FillGraphValues(m, Vypocet::Curve::Moment, 0.001f, 1);
    EXPECT_NEAR(m.results.GraphValues[static_cast<size_t>(Vypocet::NearestSample(m.results, 500))], 250, 1e-3);
    EXPECT_EQ(m.results.maxDeflectionIndex, Vypocet::NearestSample(m.results, 500));
    // A plane without deflection leaves the index where it was; no graph changes the beam's
    // largest deflection.
    const float largest = m.results.MaxDeflection;
    EXPECT_GT(largest, 0);
    // The load acts in plane 1 only, so the deflection in plane 0 is zero all along the beam and
    // offers no new largest value.
    Vypocet::FillGraphValues(m, Vypocet::Curve::Deflection, 1, 0);
    EXPECT_EQ(m.results.maxDeflectionIndex, Vypocet::NearestSample(m.results, 500));
    EXPECT_EQ(m.results.MaxDeflection, largest);
}

// The largest deflection is the resultant of both planes wherever it lies, not the largest of
// either plane, and stays so whatever plane a graph shows.
TEST(Graphs, LargestDeflectionIsTheResultantOfBothPlanes) {
    BeamModel m = MakeBeam(1, 1000);
    AddSupport(m, 0);
    AddSupport(m, 1000);
    AddLoad(m, 300).ZF[0] = 1000;
    AddLoad(m, 700).ZF[1] = 1000;
    ASSERT_TRUE(Calculate(m));
    const BeamResults& r = m.results;
    double resultant = 0, either = 0;
    for (const CurvePoint& p : r.DeflectionCurve) {
        // The curve holds mm while MaxDeflection is a thousand times larger, hence the factor
        // 1000.
        resultant = std::max(resultant, 1000 * std::hypot(double(p[0]), double(p[1])));
        either = std::max({either, 1000 * std::fabs(double(p[0])), 1000 * std::fabs(double(p[1]))});
    }
    // Guards the test itself: the resultant must exceed either plane by more than 1 %, or the 0.1
    // % tolerance below could not tell a maximum taken per plane from the resultant.
    ASSERT_GT(resultant, either * 1.01);
    for (int plane : {0, 1, 2}) {
        SCOPED_TRACE(plane);
        for (Vypocet::Curve curve : {Vypocet::Curve::Deflection, Vypocet::Curve::Moment, Vypocet::Curve::Rotation})
            Vypocet::FillGraphValues(m, curve, 1, plane);
        EXPECT_NEAR(r.MaxDeflection, resultant, 1e-3 * resultant);
    }
}

TEST(Graphs, TensionAndMissingAxialSupport) {
    BeamModel m = MakeBeam();
    AddSupport(m, 0).axial = 1;
    AddSupport(m, 1000);
    AddLoad(m, 300).ZF[2] = 500;
    AddLoad(m, 800).ZF[2] = 200;
    ASSERT_TRUE(Calculate(m));
    RecordingMessages messages;
    Vypocet::ComputeTensionStress(m, messages);
    const auto& r = m.results;
    // The value is minus the sum of the axial loads beyond the sample, over the area: 500 + 200 =
    // 700 N before 300 mm, 200 N up to 800 mm and nothing after it.
    EXPECT_NEAR(r.GraphValues[static_cast<size_t>(Vypocet::NearestSample(r, 100))], -700.0 / 2400, 1e-6);
    EXPECT_NEAR(r.GraphValues[static_cast<size_t>(Vypocet::NearestSample(r, 500))], -200.0 / 2400, 1e-6);
    EXPECT_NEAR(r.GraphValues[static_cast<size_t>(Vypocet::NearestSample(r, 900))], 0, 1e-9);

    // Only the support changes and the beam is not calculated again, so the refusal comes from the
    // graph function. Calculating first would stop earlier, as unbalanced axial force without an
    // axial support is refused there.
    m.Supports[0].axial = 0;
    // A copy is needed here, since r would show whatever the next call writes.
    std::vector<float> before = m.results.GraphValues;
    Vypocet::ComputeTensionStress(m, messages);
    // The same collector served the first call too, so a single 116 also shows that the supported
    // beam raised no warning.
    EXPECT_EQ(messages.WarningNumbers(), std::vector<int>{116});
    EXPECT_EQ(m.results.GraphValues, before);
}

// Axial forces that balance each other need no axial support, and with one it takes nothing:
// the force acts between them only.
TEST(Graphs, BalancedAxialForcesActBetweenThemWithOrWithoutAnAxialSupport) {
    for (int axial : {1, 0}) {
        SCOPED_TRACE(axial);
        BeamModel m = MakeBeam();
        AddSupport(m, 0).axial = static_cast<int16_t>(axial);
        AddSupport(m, 1000);
        AddLoad(m, 300).ZF[2] = 5000;
        AddLoad(m, 800).ZF[2] = -5000;
        ASSERT_TRUE(Calculate(m));
        for (const BeamSupport& s : m.Supports) EXPECT_EQ(s.PF[2], 0);
        RecordingMessages messages;
        Vypocet::ComputeTensionStress(m, messages);
        EXPECT_TRUE(messages.warnings.empty());
        const auto& r = m.results;
        EXPECT_NEAR(r.GraphValues[static_cast<size_t>(Vypocet::NearestSample(r, 100))], 0, 1e-9);
        // Beyond 500 mm lies only the -5000 N load, which gives +5000 / 2400, about 2.08; at 100
        // mm the two loads cancel.
        EXPECT_NEAR(r.GraphValues[static_cast<size_t>(Vypocet::NearestSample(r, 500))], 5000.0 / 2400, 1e-6);
        EXPECT_NEAR(r.GraphValues[static_cast<size_t>(Vypocet::NearestSample(r, 900))], 0, 1e-9);
    }
}

TEST(Graphs, TwistOverTheLoadedStretchAndTwoLoadsBetweenSamples) {
    BeamModel m = MakeBeam();
    // Ten steps over 1000 mm put the graph's points 100 mm apart, so the torques at 230 and 240
    // both fall between 200 and 300.
    m.NdxText = "10";
    AddSupport(m, 0);
    AddSupport(m, 1000);
    AddLoad(m, 230).ZM[2] = 1e5;
    AddLoad(m, 240).ZM[2] = 1e5;
    AddLoad(m, 700).ZM[2] = -2e5;
    ASSERT_TRUE(Calculate(m));
    // Each torque twists the beam from its own place to 700 mm, over 470 and 460 mm. The sum 9.3e7
    // over G x Jk = 6.0912e10 is about 0.001527 rad, or 0.0875 degrees. Merging the two loads into
    // one place would miss the tolerance.
    const double expected = (1e5 * 470 + 1e5 * 460) / (81000.0 * 752000.0) * 180 / M_PI;
    EXPECT_NEAR(m.results.Twist, expected, 1e-6 * expected);
    // The largest torque is 2e5, acting between 240 and 700 mm, once both loads have come in.
    EXPECT_NEAR(m.results.TkMax, 2e5 / 22100, 1e-3);
    EXPECT_FALSE(m.results.TorsionUnavailable);
}

TEST(Graphs, TorqueOnASectionWithoutTorsionModulusIsReportedUnavailable) {
    // A measured section has no Wk: its torsion stress is unknown, never T/0 and never a silent 0.
    BeamModel m = MakeBeam(2, 500);
    // Element() counts from 1, as ZShaftID does, so this is Elements[1].
    m.Element(2).Wk = 0;
    AddSupport(m, 0);
    AddSupport(m, 1000);
    AddLoad(m, 200).ZM[2] = 1e5;
    AddLoad(m, 400).ZM[2] = -1e5;  // the torque stays on element 1
    ASSERT_TRUE(Calculate(m));
    EXPECT_FALSE(m.results.TorsionUnavailable);
    // 300 mm into element 2 is 800 mm along the beam, so the torque now runs from 200 to 800 and
    // crosses the joint at 500.
    m.Loads[1].ZXrel = 300;  // now on element 2
    m.Loads[1].ZShaftID = 2;
    RecordingMessages messages;
    ASSERT_TRUE(Vypocet::Recalculate(m, messages, true));
    EXPECT_TRUE(m.results.TorsionUnavailable);
    EXPECT_EQ(messages.WarningNumbers(), std::vector<int>{295});
    // The stress of element 1 is still reported, 1e5 / 22100 or about 4.52, although element 2 has
    // none to give.
    EXPECT_NEAR(m.results.TkMax, 1e5 / 22100, 1e-3);
}

TEST(Graphs, TrimmedItemsLandOnTheLastElement) {
    BeamModel m = MakeBeam(3, 400);
    AddSupport(m, 0);
    AddSupport(m, 1000);
    AddSupport(m, 1100);
    AddLoad(m, 900);
    AddLoad(m, 100);
    AddLoad(m, 1200);
    RecordingMessages messages;
    // Absolute positions are worked out while all three elements exist, so the items stand at
    // 1000, 1100, 900 and 1200 when the beam shrinks to 400 + 300 = 700.
    Vypocet::ComputeAbsolutePositions(m, messages, false);
    m.Elements.pop_back();
    m.Elements[1].L = 300;
    // The list holds the indexes, from 0, of the two supports that lay beyond 700. Load 0 moves as
    // well but is not in it.
    EXPECT_EQ(Vypocet::TrimItemsToBeamLength(m), (std::vector<int>{1, 2}));
    // Moved items are set back from the new end in steps of a twentieth of the last element, 300 /
    // 20 = 15, so that they do not share one place: 685 for the first and 670 for the second.
    EXPECT_DOUBLE_EQ(m.Supports[1].PX, 700 - 300.0 / 20);
    EXPECT_DOUBLE_EQ(m.Supports[2].PX, 700 - 2 * 300.0 / 20);
    EXPECT_DOUBLE_EQ(m.Supports[2].PXrel, 300 - 2 * 300.0 / 20);
    EXPECT_EQ(m.Supports[2].PShaftID, 2);
    // Loads count their steps separately from the supports, so the first moved load also lands on
    // 685. Load 1 at 100 was still on the beam and stays.
    EXPECT_DOUBLE_EQ(m.Loads[0].ZX, 700 - 300.0 / 20);
    EXPECT_DOUBLE_EQ(m.Loads[2].ZX, 700 - 2 * 300.0 / 20);
    EXPECT_DOUBLE_EQ(m.Loads[1].ZX, 100);
    // Out of order now: the calculation takes them in position order.
    m.Loads[0].ZF[0] = 100;
    m.Loads[2].ZF[0] = 100;
    // The supports now stand at 0, 685 and 670 and the loads at 685, 100 and 670, so neither list
    // is sorted.
    EXPECT_TRUE(Calculate(m));
}

}  // namespace
}  // namespace beamtest
