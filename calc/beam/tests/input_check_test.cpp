// What the calculation refuses and what it takes in: message conditions, sums compared with a
// relative tolerance, items in any stored order, several items at one position, items off the
// beam, too few supports, no samples and (nearly) coincident supports.

#include <gtest/gtest.h>

#include <algorithm>

#include "beam_fixture.h"

namespace beamtest {
namespace {

// Feeds beams to the calculation that it must refuse, repair or accept, and checks the messages,
// the result flag and the numbers left behind. Most tests start from this beam: 1000 mm long, an
// axial support at 0, a plain one at the far end and 1000 N in plane 0 at mid-span. Each then
// changes one thing, so a message can be traced to that change. RecordingMessages keeps warnings
// and input errors in separate lists, and both their content and their order count. Other tests
// compare two beams that must give the same result.
BeamModel SimpleBeam() {
    BeamModel m = MakeBeam();
    AddSupport(m, 0).axial = 1;
    AddSupport(m, 1000);
    AddLoad(m, 500).ZF[0] = 1000;
    return m;
}

TEST(InputCheck, RefusedInputNamesItsMessage) {
    struct Row {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(BeamModel&);
        std::vector<int> warnings;
        std::vector<int> inputErrors;
    };
    // Each row changes the valid beam just enough to break one rule, or two where two messages are
    // expected. Rows 4 and 14 show that input errors are collected and not cut off at the first.
    // Row 13 has to take away the axial support, since the starting beam could hold the 5000 N.
    const Row rows[] = {
        {"one pinned support", [](BeamModel& m) { m.Supports.pop_back(); }, {114}, {}},  // 0
        {"no support", [](BeamModel& m) { m.Supports.clear(); }, {114}, {}},             // 1
        {"single torque", [](BeamModel& m) { m.Loads[0].ZM[2] = 100; }, {}, {119}},       // 2
        {"open line load", [](BeamModel& m) { m.Loads[0].ZQ[1] = 1; }, {}, {120}},        // 3
        {"both", [](BeamModel& m) { m.Loads[0].ZQ[0] = 1, m.Loads[0].ZM[2] = 1; }, {}, {119, 120}},  // 4
        {"ndx 0", [](BeamModel& m) { m.NdxText = "0"; }, {291}, {}},                     // 5
        {"ndx empty", [](BeamModel& m) { m.NdxText = ""; }, {291}, {}},                  // 6
        {"load beyond its element", [](BeamModel& m) { m.Loads[0].ZXrel = 1200; }, {121}, {}},  // 7
        {"support before its element", [](BeamModel& m) { m.Supports[1].PXrel = -5; }, {122}, {}},  // 8
        {"load on element 2 of 1", [](BeamModel& m) { m.Loads[0].ZShaftID = 2; }, {121}, {}},      // 9
        {"support on element 0", [](BeamModel& m) { m.Supports[0].PShaftID = 0; }, {122}, {}},     // 10
        {"coincident supports", [](BeamModel& m) { AddSupport(m, 1000); }, {326, 117}, {}},         // 11
        {"no bending stiffness", [](BeamModel& m) { m.Elements[0].J[1] = 0; }, {117}, {}},         // 12
        {"axial force, no axial support", [](BeamModel& m) { m.Supports[0].axial = 0, m.Loads[0].ZF[2] = 5000; }, {}, {323}},  // 13
        {"torque and axial force", [](BeamModel& m) { m.Supports[0].axial = 0, m.Loads[0].ZF[2] = 1, m.Loads[0].ZM[2] = 1; }, {}, {119, 323}},  // 14
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].what);
        // A new beam for each row, so that no change or result carries over from the row before.
        BeamModel m = SimpleBeam();
        rows[i].change(m);
        RecordingMessages messages;
        EXPECT_FALSE(Vypocet::CalculateBeam(m, messages));
        EXPECT_EQ(messages.WarningNumbers(), rows[i].warnings);
        std::vector<int> inputs;
        for (const auto& e : messages.inputErrors) inputs.push_back(e.message);
        EXPECT_EQ(inputs, rows[i].inputErrors);
        EXPECT_FALSE(m.results.valid);
        // A refusal must leave the supports as the row set them: one after row 0, none after row
        // 1, three after row 11 and two otherwise. The calculation may not add or drop any.
        EXPECT_EQ(m.SupportCount(), SimpleBeam().SupportCount() + (i == 0 ? -1 : i == 1 ? -2 : i == 11 ? 1 : 0));
    }
}

// Supports at one place are named with their place (the supports' numbers from 1), whether they
// are the only supports, which then cannot hold the beam, or others stand elsewhere.
TEST(InputCheck, SupportsAtOnePlaceAreNamedWithTheirPlace) {
    const struct {
        const char* what;
        // Listed in stored order, which is also how the message numbers them: in row 2 the first
        // and third share x = 0 with another stored between them. In row 1 the two are 0.0001 mm
        // apart, yet they count as one place and are printed as 500.
        std::vector<double> supports;  // positions on the 1000 mm beam
        const char* unit;
        int message;
        const char* suffix;
    } rows[] = {
        /* 0 */ {"the only supports", {0, 0}, "mm", 325, " 1, 2 (x = 0 mm)"},
        /* 1 */ {"a micron apart, alone", {500, 500.0001}, "mm", 325, " 1, 2 (x = 500 mm)"},
        /* 2 */ {"beside one elsewhere", {0, 1000, 0}, "mm", 326, " 1, 3 (x = 0 mm)"},
        /* 3 */ {"three of four", {1000, 250, 1000, 1000}, "in", 326, " 1, 3, 4 (x = 1000 in)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        BeamModel m = MakeBeam();
        m.Unit = row.unit;
        for (double x : row.supports) AddSupport(m, x);
        AddLoad(m, 400).ZF[0] = 1000;
        RecordingMessages messages;
        EXPECT_FALSE(Vypocet::CalculateBeam(m, messages));
        ASSERT_FALSE(messages.warnings.empty());
        // Message 325 is for a beam with no support elsewhere, 326 for one that has another. Only
        // the first warning is compared, because a second may follow it, as 117 does for
        // coincident supports in the table above.
        EXPECT_EQ(messages.warnings.front().message, row.message);
        // The unit is only a label behind the number: with "in" the position is still printed as
        // 1000.
        EXPECT_EQ(messages.warnings.front().suffix, row.suffix);
    }
}

// Section and material values that divide must be above 0, the others not negative: the first
// one out of range is named with its element, and nothing is calculated.
TEST(InputCheck, ValuesOutOfRangeAreRefusedByName) {
    struct Row {
        const char* what;
        void (*change)(BeamElement&);
        const char* suffix;
    };
    // The expected texts also fix the order of the checks. With E and both J negative every
    // product E*J is positive, so the signs must be tested one by one, and E is named first. 1e308
    // x 720000 and 210000 x 1e305 both exceed the largest double, about 1.8e308, although each
    // factor is finite. E = 1e-30 is above 0 and passes the range check; it is refused for its
    // deflection.
    const Row rows[] = {
        {"negative shear factor", [](BeamElement& e) { e.Beta = -1000; }, " Beta < 0 (2)"},
        {"slightly negative shear factor", [](BeamElement& e) { e.Beta = -1; }, " Beta < 0 (2)"},
        {"negative torsion modulus", [](BeamElement& e) { e.Wk = -1; }, " Wk < 0 (2)"},
        {"negative torsion inertia", [](BeamElement& e) { e.Jk = -1; }, " Jk < 0 (2)"},
        {"negative density", [](BeamElement& e) { e.ro = -1e-9; }, " ro < 0 (2)"},
        {"no shear modulus", [](BeamElement& e) { e.G = 0; }, " G <= 0 (2)"},
        {"negative E and J", [](BeamElement& e) { e.E = -e.E, e.J[0] = -e.J[0], e.J[1] = -e.J[1]; }, " E <= 0 (2)"},
        {"negative moment of inertia XZ", [](BeamElement& e) { e.J[1] = -1; }, " Jy <= 0 (2)"},
        {"no section modulus XY", [](BeamElement& e) { e.W[0] = 0; }, " Wx <= 0 (2)"},
        {"negative area", [](BeamElement& e) { e.S = -5; }, " S <= 0 (2)"},
        {"E*J beyond the number range", [](BeamElement& e) { e.E = 1e308; }, " E*J lies beyond the number range (2)"},
        {"J beyond the number range", [](BeamElement& e) { e.J[1] = 1e305; }, " E*J lies beyond the number range (2)"},
        // The supports hold such a beam; it would only bend further than the calculation holds.
        {"E = 1e-30", [](BeamElement& e) { e.E = 1e-30; }, " E = 1e-30 (2): the beam would deflect more than its length"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BeamModel m = MakeBeam(2);
        AddSupport(m, 0).axial = 1;
        AddSupport(m, 2000);
        AddLoad(m, 500).ZF[0] = 1000;
        // The second element is the one changed, hence the (2) in each text; element 1 stays
        // valid.
        row.change(m.Elements[1]);
        RecordingMessages messages;
        EXPECT_FALSE(Vypocet::CalculateBeam(m, messages));
        // Stops the test when the warning is absent, since the next line reads the first entry.
        ASSERT_EQ(messages.WarningNumbers(), std::vector<int>{117});
        EXPECT_EQ(messages.warnings[0].suffix, row.suffix);
        EXPECT_FALSE(m.results.valid);
    }
    // A shear factor and torsion values of 0 are taken: no shear deflection, no torsion section.
    BeamModel m = MakeBeam(2);
    AddSupport(m, 0).axial = 1;
    AddSupport(m, 2000);
    AddLoad(m, 500).ZF[0] = 1000;
    // None of the loads is a torque, so the missing Wk is not needed here.
    m.Elements[1].Beta = m.Elements[1].Wk = m.Elements[1].Jk = 0;
    EXPECT_TRUE(Calculate(m));
}

// A spring too soft to hold the beam is named with its compliance and stiffness, not an element's
// E; a beam too soft on rigid supports names the element.
TEST(InputCheck, SupportTooSoftIsNamed) {
    struct Row {
        int plane;
        double compliance, E;
        const char* suffix;
    };
    // Half of the 10000 N rests on support 2, so it sinks by 5000 x 10 = 50000 mm in the first row
    // and 5000 x 0.5 = 2500 mm in the second, both more than the 2000 mm length. In the third it
    // sinks only 0.005 mm, so the blame falls on E. The stiffness in the text is the reciprocal of
    // the compliance: 1 / 0.5 = 2.
    const Row rows[] = {
        {0, 10, 210000,
         " Support 2 is too soft to hold the beam: compliance 10 mm/N in plane XY (a stiffness of 0.1 N/mm); the beam "
         "would deflect more than its length"},
        {1, 0.5, 210000,
         " Support 2 is too soft to hold the beam: compliance 0.5 mm/N in plane XZ (a stiffness of 2 N/mm); the beam "
         "would deflect more than its length"},
        {0, 1e-6, 1e-30, " E = 1e-30 (1): the beam would deflect more than its length"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.suffix);
        BeamModel m = MakeBeam(2);
        // Both elements get the same E, so the text for the soft beam names the first of them.
        m.Elements[0].E = m.Elements[1].E = row.E;
        AddSupport(m, 0);
        AddSupport(m, 2000).Pp[row.plane] = row.compliance;
        AddLoad(m, 1000).ZF[row.plane] = 10000;
        RecordingMessages messages;
        EXPECT_FALSE(Vypocet::CalculateBeam(m, messages));
        ASSERT_EQ(messages.WarningNumbers(), std::vector<int>{117});
        EXPECT_EQ(messages.warnings[0].suffix, row.suffix);
    }
}

TEST(InputCheck, SupportsAtOnePlaceLeaveNoReactions) {
    BeamModel m = SimpleBeam();
    AddSupport(m, 1000);
    RecordingMessages messages;
    EXPECT_FALSE(Vypocet::CalculateBeam(m, messages));
    // Two warnings come, the shared place first and then the refusal; the check also guards the
    // index used below.
    ASSERT_EQ(messages.warnings.size(), 2u);
    EXPECT_EQ(messages.warnings[0].suffix, " 2, 3 (x = 1000 mm)");
    // The load acts in plane 0, so a reaction left behind by the refused calculation would show
    // there.
    for (const BeamSupport& s : m.Supports) EXPECT_EQ(s.PF[0], 0);
}

TEST(InputCheck, SumsBalanceWithinRounding) {
    BeamModel m = SimpleBeam();
    m.Loads[0].ZM[2] = 0.1;
    // In double arithmetic 0.1 + 0.2 - 0.3 leaves about 5.6e-17 and not 0, so comparing the sum
    // exactly with 0 would refuse this beam with 119, and the line loads below with 120.
    AddLoad(m, 600).ZM[2] = 0.2;
    AddLoad(m, 700).ZM[2] = -0.3;
    m.Loads[1].ZQ[0] = 0.1, m.Loads[2].ZQ[0] = 0.2;
    AddLoad(m, 800).ZQ[0] = -0.3;
    EXPECT_TRUE(Calculate(m));
}

TEST(InputCheck, PositionOutsideIsMovedOntoItsElementOnce) {
    BeamModel m = SimpleBeam();
    m.Loads[0].ZXrel = 1500;
    RecordingMessages messages;
    // The call answers false even though it repairs the position, so the caller learns that the
    // input was changed. The second call finds the load at 1000, the end of its element, and
    // answers true.
    EXPECT_FALSE(Vypocet::ComputeAbsolutePositions(m, messages, true));
    ASSERT_EQ(messages.warnings.size(), 1u);
    EXPECT_EQ(messages.warnings[0].message, 121);
    // Items are numbered from 1 in messages, so this is Loads[0].
    EXPECT_EQ(messages.warnings[0].suffix, " 1");
    EXPECT_EQ(m.Loads[0].ZXrel, 1000);
    EXPECT_TRUE(Vypocet::ComputeAbsolutePositions(m, messages, true));
    EXPECT_EQ(m.TotalLength, 1000);
    // Without warnings nothing is shown.
    m.Supports[1].PXrel = 2000;
    RecordingMessages quiet;
    // The last argument only silences the message: the position off the element still makes the
    // answer false.
    EXPECT_FALSE(Vypocet::ComputeAbsolutePositions(m, quiet, false));
    EXPECT_TRUE(quiet.warnings.empty());
}

TEST(InputCheck, StoredOrderDoesNotChangeTheResult) {
    BeamModel sorted = MakeBeam(2, 500);
    AddSupport(sorted, 0);
    AddSupport(sorted, 600);
    // This support is clamped, which gives it a moment for the comparison of PM further down.
    AddSupport(sorted, 1000, 1);
    AddLoad(sorted, 200).ZF[0] = 700;
    AddLoad(sorted, 800).ZF[1] = 300;
    ASSERT_TRUE(Calculate(sorted));

    // The copy is taken after the calculation and carries its results, so it has to be calculated
    // again once the items are swapped.
    BeamModel shuffled = sorted;
    std::swap(shuffled.Supports[0], shuffled.Supports[2]);
    std::swap(shuffled.Loads[0], shuffled.Loads[1]);
    ASSERT_TRUE(Calculate(shuffled));
    for (int p = 0; p < 2; ++p) {
        // Reactions are written back to each support where it is stored, so the support at 0, now
        // last, is compared with the first one of the sorted beam. The first index of YF is the
        // load and is crossed in the same way.
        EXPECT_NEAR(shuffled.Supports[2].PF[p], sorted.Supports[0].PF[p], 1e-9);
        EXPECT_NEAR(shuffled.Supports[0].PF[p], sorted.Supports[2].PF[p], 1e-9);
        EXPECT_NEAR(shuffled.Supports[0].PM[p], sorted.Supports[2].PM[p], 1e-6);
        EXPECT_NEAR(shuffled.results.YF[1][static_cast<size_t>(p)], sorted.results.YF[0][static_cast<size_t>(p)], 1e-12);
    }
}

TEST(InputCheck, EveryLoadAtOnePositionCounts) {
    BeamModel one = SimpleBeam();
    one.Loads[0].ZF[0] = 1500;
    ASSERT_TRUE(Calculate(one));
    BeamModel two = SimpleBeam();
    // Together with the 1000 N already at 500 mm this makes the 1500 N of the other beam. Taking
    // only one of the loads at this place would change the reaction, the deflection and the
    // stress.
    AddLoad(two, 500).ZF[0] = 500;
    AddLoad(two, 900).ZF[0] = 0;  // a later load still counts
    ASSERT_TRUE(Calculate(two));
    EXPECT_NEAR(two.Supports[0].PF[0], one.Supports[0].PF[0], 1e-9);
    EXPECT_NEAR(two.results.YF[0][0], one.results.YF[0][0], 1e-12);
    EXPECT_NEAR(two.results.SigmaMax, one.results.SigmaMax, 1e-4);
}

TEST(InputCheck, FewSamplesStillReachTheEndAndEveryItem) {
    BeamModel m = SimpleBeam();
    m.NdxText = "3";
    // The loads stand off the graph's own points, which three steps put at 0, 333.3, 666.7 and
    // 1000.
    for (double x : {110.0, 220.0, 330.0, 440.0, 770.0}) AddLoad(m, x).ZF[1] = 100;
    ASSERT_TRUE(Calculate(m));
    const BeamResults& r = m.results;
    // The graph's points and every item (and where the deflection peaks) are samples.
    EXPECT_EQ(r.SampleX.back(), 1000.0f);
    // Samples are in order of position, so the first load at 110 comes straight after 0, ahead of
    // the graph's point at 333.3.
    EXPECT_EQ(r.SampleX[1], 110.0f);
    // ndx ends up as the index of the last sample and no longer as the 3 that was asked for.
    EXPECT_EQ(r.ndx + 1, static_cast<int>(r.SampleX.size()));
    // The search compares floats exactly, so the thirds are written as float divisions to give the
    // same value as the samples.
    for (float x : {110.0f, 220.0f, 330.0f, 1000.0f / 3, 440.0f, 2000.0f / 3, 770.0f})
        EXPECT_NE(std::find(r.SampleX.begin(), r.SampleX.end(), x), r.SampleX.end()) << x;
    EXPECT_NEAR(r.DeflectionCurve.back()[1], 0, 1e-9);  // the far support holds the beam
    // Five loads of 100 N act in plane 1; the 1000 N of the starting beam lies in plane 0 and does
    // not count here.
    EXPECT_NEAR(m.Supports[0].PF[1] + m.Supports[1].PF[1], 500, 1e-9);
}

TEST(InputCheck, ResultsOfAFailedRunAreGone) {
    BeamModel m = SimpleBeam();
    ASSERT_TRUE(Calculate(m));
    EXPECT_GT(m.results.SigmaMax, 0);
    // A torque with nothing to balance it makes the second calculation fail on a model that still
    // holds good results.
    m.Loads[0].ZM[2] = 5;
    RecordingMessages messages;
    EXPECT_FALSE(Vypocet::CalculateBeam(m, messages));
    EXPECT_FALSE(m.results.valid);
    // Clearing the flag alone would not do: a reader of the old stress or deflection would take it
    // for the changed beam's.
    EXPECT_EQ(m.results.SigmaMax, 0);
    EXPECT_EQ(m.results.MaxDeflection, 0);
}

TEST(InputCheck, ShearIsDroppedEverywhereOnceASupportIsClamped) {
    BeamModel m = MakeBeam(2);
    AddSupport(m, 0);
    AddSupport(m, 1000);
    AddSupport(m, 2000, 1);
    // The load is in the first span, away from the clamped end at 2000, so the test shows that
    // shear is dropped for the whole beam and not just next to the clamp.
    AddLoad(m, 500).ZF[0] = 1000;
    ASSERT_TRUE(Calculate(m));
    BeamModel euler = m;
    for (BeamElement& e : euler.Elements) e.Beta = 0;
    ASSERT_TRUE(Calculate(euler));
    // With Beta = 0 there is no shear deflection, so equal values mean the first beam left it out
    // as well. Any share of shear, such as the 0.0015 mm of a plain 1000 mm beam with this load,
    // would far exceed the tolerance.
    EXPECT_NEAR(m.results.YF[0][0], euler.results.YF[0][0], 1e-12);
    EXPECT_TRUE(Vypocet::HasClampedSupport(m));
}

}  // namespace
}  // namespace beamtest
