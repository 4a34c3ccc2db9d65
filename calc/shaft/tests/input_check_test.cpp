// The checks before a calculation: load sums, positions and element numbers, result intervals,
// element, bore, bearing and material values, supports that cannot hold the shaft, rigid supports
// at one place.

#include <gtest/gtest.h>

#include <functional>

#include "shaft_fixture.h"

using namespace shafttest;

namespace {

// Each row starts from its own SimplySupported model, changes it, runs Calculate and compares the
// return value, the result record and the recorded messages. The expected message decides where
// the refusal must arrive: torque, line load and axial sums in inputErrors, every other refusal in
// warnings. A new row for a refusal that arrives as an input error therefore also needs its
// message in the condition that picks the branch below.
TEST(InputCheck, RefusedInputsNameTheirMessage) {
    struct Row {
        const char* name;
        std::function<void(ShaftModel&)> change;
        // Also the value expected in ShaftResults::Error, so an accepted row requires Error to be
        // 0.
        int message;      // 0: accepted
        // 0 where no second message follows. The torque, line load and axial rows expect their
        // hint here, the singular rows the caption of the plane.
        int then;         // second message or plane caption
        // Compared exactly, leading blank included. An input error carries a bare key such as
        // "ZM2", while a warning carries text to append, such as " 2" for the second record.
        std::string suffix;
    };
    const Row rows[] = {
        // 1-3 torque sums: exact pairs and sums that are zero up to rounding pass
        {"torque pair", [](ShaftModel& m) { AddLoad(m, 200).ZM2 = 10, AddLoad(m, 800).ZM2 = -10; }, 0, 0, ""},
        {"torque off", [](ShaftModel& m) { AddLoad(m, 200).ZM2 = 10, AddLoad(m, 800).ZM2 = -9.999; }, kMsgTorqueSum, kMsgTorqueSumHint, "ZM2"},
        {"torque rounding",
         [](ShaftModel& m) { AddLoad(m, 100).ZM2 = 0.1, AddLoad(m, 200).ZM2 = 0.2, AddLoad(m, 300).ZM2 = -0.3; }, 0, 0, ""},
        // 4-5 line loads must end on the shaft
        {"line load open", [](ShaftModel& m) { AddLoad(m, 100).ZQ1 = 2; }, kMsgLineLoadSum, kMsgLineLoadSumHint, "ZQ0"},
        {"line load closed", [](ShaftModel& m) { AddLoad(m, 100).ZQ1 = 2, AddLoad(m, 900).ZQ1 = -2; }, 0, 0, ""},
        // 6-10 an axial force needs a support that takes it, unless the axial forces balance
        {"axial force, no axial support", [](ShaftModel& m) { AddLoad(m, 300).ZF2 = 5000; }, kMsgNoAxialSupport, kMsgNoAxialSupportHint, "axial"},
        {"axial pair off, no axial support",
         [](ShaftModel& m) { AddLoad(m, 300).ZF2 = 5000, AddLoad(m, 700).ZF2 = -4999; }, kMsgNoAxialSupport, kMsgNoAxialSupportHint, "axial"},
        {"axial pair, no axial support", [](ShaftModel& m) { AddLoad(m, 300).ZF2 = 5000, AddLoad(m, 700).ZF2 = -5000; }, 0, 0, ""},
        {"axial rounding, no axial support",
         [](ShaftModel& m) { AddLoad(m, 100).ZF2 = 0.1, AddLoad(m, 200).ZF2 = 0.2, AddLoad(m, 300).ZF2 = -0.3; }, 0, 0, ""},
        {"axial force on an axial support", [](ShaftModel& m) { AddLoad(m, 300).ZF2 = 5000, m.Supports[1].axial = 1; }, 0, 0, ""},
        // 11-16 positions and element numbers of loads and supports
        {"load at element end", [](ShaftModel& m) { m.Loads[0].ZXrel = 500; }, 0, 0, ""},
        {"load past element end", [](ShaftModel& m) { AddLoad(m, 0).ZXrel = 500 + 1e-9; }, kMsgLoadOutside, 0, " 2"},
        {"negative load position", [](ShaftModel& m) { m.Loads[0].ZXrel = -1; }, kMsgLoadOutside, 0, " 1"},
        {"load element 3 of 2", [](ShaftModel& m) { m.Loads[0].ZShaftID = 3; }, kMsgLoadOutside, 0, " 1"},
        {"support element 0", [](ShaftModel& m) { m.Supports[1].PShaftID = 0; }, kMsgSupportOutside, 0, " 2"},
        {"negative support position", [](ShaftModel& m) { m.Supports[0].PXrel = -0.5; }, kMsgSupportOutside, 0, " 1"},
        // 17-19 result intervals
        {"ndx too small", [](ShaftModel& m) { m.ndx = 9; }, kMsgResultIntervals, 0, " 10 - 30000"},
        {"ndx negative", [](ShaftModel& m) { m.ndx = -100; }, kMsgResultIntervals, 0, " 10 - 30000"},
        {"ndx too large", [](ShaftModel& m) { m.ndx = 30001; }, kMsgResultIntervals, 0, " 10 - 30000"},
        // 20-27 elements, bores, material, bearings
        {"zero length", [](ShaftModel& m) { m.Outer(2).at(kLength) = 0; }, kMsgBadElement, 0, " 2"},
        {"no elements", [](ShaftModel& m) { m.OuterCount = 0; }, kMsgBadElement, 0, " 0"},
        {"bore as large as the shaft", [](ShaftModel& m) { m.InnerCount = 1, m.Inner(1).at(kDiameter) = 50, m.Inner(1).at(kLength) = 300; }, kMsgBadBore, 0, " 1"},
        {"zero E", [](ShaftModel& m) { m.E = 0; }, kMsgBadMaterial, 0, " E = 0 N/mm2 (expected 1 - 1e+07 N/mm2)"},
        {"tiny G", [](ShaftModel& m) { m.G = 1e-30; }, kMsgBadMaterial, 0, " G = 1e-30 N/mm2 (expected 1 - 1e+07 N/mm2)"},
        {"huge shear factor", [](ShaftModel& m) { m.ShearFactor = 1e300, m.ShearDeflection = true, m.ApplyMaterialSwitches(); },
         kMsgBadMaterial, 0, " Beta = 1e+300 (expected 0 - 10)"},
        {"negative density without own weight", [](ShaftModel& m) { m.Density = -5, m.SelfWeight = false, m.ApplyMaterialSwitches(); },
         kMsgBadMaterial, 0, " ro = -5 kg/m3 (expected 0 - 100000 kg/m3)"},
        {"inch E in psi", [](ShaftModel& m) { m.Unit = "in", m.E = 100; }, kMsgBadMaterial, 0, " E = 100 psi (expected 145.038 - 1.45038e+09 psi)"},
        {"bearing smaller than the shaft", [](ShaftModel& m) { m.Supports[0].TypID = 1, m.Supports[0].Pdd = 50; }, kMsgBadBearing, 0, " 1"},
        {"roller bearing without width", [](ShaftModel& m) { m.Supports[1].TypID = 7, m.Supports[1].Pdd = 90; }, kMsgBadBearing, 0, " 2"},
        {"roller bearing under 1 mm wide",
         [](ShaftModel& m) { m.Supports[1].TypID = 7, m.Supports[1].Pdd = 90, m.Supports[1].Pb = 0.99; }, kMsgBadBearing, 0, " 2"},
        {"roller bearing 1 mm wide",
         [](ShaftModel& m) { m.Supports[1].TypID = 7, m.Supports[1].Pdd = 90, m.Supports[1].Pb = 1; }, 0, 0, ""},
        // 28-30 supports that cannot hold the shaft
        {"one support", [](ShaftModel& m) { m.Supports.pop_back(); }, kMsgSingular, kMsgPlaneXY, ""},
        {"two supports at one place", [](ShaftModel& m) { m.Supports[1] = m.Supports[0]; }, kMsgSingular, kMsgPlaneXY, ""},
        {"no supports", [](ShaftModel& m) { m.Supports.clear(); }, kMsgSingular, kMsgPlaneXY, ""},
        // 31-35 supports at one place that hold the shaft: only compliances divide the force there
        {"rigid supports at an element's end and the next one's start",
         [](ShaftModel& m) {
             // Both records are copied before the insert, which moves elements of the vector. They
             // go in behind the first support and become numbers 2 and 3, the numbers the message
             // must give.
             SupportRecord end = m.Supports[0], start = m.Supports[0];
             // The end of element 1 and position 0 of element 2 are the same x = 500, so places
             // have to be compared along the whole shaft, not by element and relative position.
             end.PXrel = 500;
             start.PShaftID = 2;
             m.Supports.insert(m.Supports.begin() + 1, {end, start});
         },
         kMsgSupportsAtOnePlace, 0, " 2, 3 (x = 500 mm)"},
        {"a rigid support given twice", [](ShaftModel& m) { m.Supports.push_back(m.Supports[1]); },
         kMsgSupportsAtOnePlace, 0, " 2, 3 (x = 1000 mm)"},
        {"three at one place, one compliant",
         [](ShaftModel& m) {
             m.Supports.insert(m.Supports.begin(), 2, m.Supports[0]);
             // Of the three records at x = 0 the middle one becomes compliant. Records 1 and 3
             // stay rigid, so the message names these two and leaves out 2.
             m.Supports[1].Pp = 1e-5;
         },
         kMsgSupportsAtOnePlace, 0, " 1, 3 (x = 0 mm)"},
        {"a bearing beside a rigid support",
         [](ShaftModel& m) {
             // The copy keeps the place of support 2 and becomes record 3, both at x = 1000.
             m.Supports.push_back(m.Supports[1]);
             // Only the type and diameter change, and the pair is still refused as rigid. The
             // diameter 90 gets past the bearing check, which refuses 50 in a row above, so the
             // row reaches the check for supports at one place.
             m.Supports[2].TypID = 1, m.Supports[2].Pdd = 90;
         },
         kMsgSupportsAtOnePlace, 0, " 2, 3 (x = 1000 mm)"},
        {"a compliant support beside a rigid one", [](ShaftModel& m) { m.Supports.push_back(m.Supports[1]), m.Supports[2].Pp = 1e-5; },
         0, 0, ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(std::to_string(i + 1) + " " + row.name);
        // A new model for each row, so that no change reaches the next one.
        ShaftModel m = SimplySupported();
        row.change(m);
        RecordingMessages messages;
        ShaftResults r;
        bool ok = Vypocet::Calculate(m, r, messages);
        EXPECT_EQ(ok, row.message == 0);
        // The flag in the results has to agree with the return value, since later code may look at
        // the results alone.
        EXPECT_EQ(r.CalcValid, ok);
        EXPECT_EQ(r.Error, row.message);
        if (row.message == 0) {
            // Accepted input must be silent: a message beside a successful return fails the row.
            EXPECT_TRUE(messages.warnings.empty());
            EXPECT_TRUE(messages.inputErrors.empty());
        } else if (row.message == kMsgTorqueSum || row.message == kMsgLineLoadSum || row.message == kMsgNoAxialSupport) {
            // Exactly one message, so one fault must not set off a second refusal. ASSERT also
            // protects the index 0 below; when it fails it leaves the whole test, and the rows
            // after this one do not run.
            ASSERT_EQ(messages.inputErrors.size(), 1u);
            EXPECT_EQ(messages.inputErrors[0].message, row.message);
            EXPECT_EQ(messages.inputErrors[0].then, row.then);
            EXPECT_EQ(messages.inputErrors[0].suffix, row.suffix);
        } else {
            ASSERT_EQ(messages.warnings.size(), 1u);
            EXPECT_EQ(messages.warnings[0].message, row.message);
            EXPECT_EQ(messages.warnings[0].then, row.then);
            EXPECT_EQ(messages.warnings[0].suffix, row.suffix);
        }
    }
}

// A rigid support takes the whole force at its place: a compliant one beside it gives nothing.
TEST(InputCheck, ACompliantSupportBesideARigidOneTakesNoForce) {
    ShaftModel m = SimplySupported();
    m.Supports.push_back(m.Supports[1]);
    // Supports 2 and 3 now share x = 1000, and only the third has a compliance. Left rigid, the
    // pair would be refused as in the table above.
    m.Supports[2].Pp = 1e-5;
    Solve(m);
    // The reactions are read back from the model. They add up to 500 + 500 + 0 = 1000; if the
    // compliant support shared the force, the second value would fall below 500 and the third
    // would leave 0.
    EXPECT_NEAR(m.Supports[0].PF0, 500, 1e-9);
    EXPECT_NEAR(m.Supports[1].PF0, 500, 1e-9);
    EXPECT_NEAR(m.Supports[2].PF0, 0, 1e-9);
}

TEST(InputCheck, EveryLoadSumReported) {
    ShaftModel m = SimplySupported();
    // Three independent faults: a torque of 5 without a counterpart, a line load that starts at
    // 200 and never ends, and an axial force with no axial support.
    AddLoad(m, 100).ZM2 = 5;
    AddLoad(m, 200).ZQ0 = 1;
    AddLoad(m, 300).ZF2 = 5000;
    RecordingMessages messages;
    // CheckInput is called directly and has to go on after the first fault, so that the user sees
    // all three at once.
    EXPECT_FALSE(Vypocet::CheckInput(m, messages));
    ASSERT_EQ(messages.inputErrors.size(), 3u);
    // The order is part of the expectation: torque, line load, then axial force.
    EXPECT_EQ(messages.inputErrors[0].message, kMsgTorqueSum);
    EXPECT_EQ(messages.inputErrors[1].message, kMsgLineLoadSum);
    EXPECT_EQ(messages.inputErrors[2].message, kMsgNoAxialSupport);
}

TEST(InputCheck, AxialForceGoesToTheFirstAxialSupportOnly) {
    ShaftModel m = SimplySupported();
    AddLoad(m, 300).ZF2 = 700;
    AddLoad(m, 600).ZF2 = 300;
    m.Supports[0].axial = 1;
    m.Supports[1].axial = 1;
    // Without this value the zero expected below could simply be the initial one. It shows that
    // the check clears the axial reaction of a support that takes no force.
    m.Supports[1].PF2 = 55;  // left from an earlier run
    RecordingMessages messages;
    // The check does more than test: it writes the axial reactions into the model, so no
    // calculation is needed before reading them.
    ASSERT_TRUE(Vypocet::CheckInput(m, messages));
    // The whole sum, 700 + 300 = 1000, goes to the first support marked axial and is not divided
    // between the two.
    EXPECT_EQ(m.Supports[0].PF2, 1000);
    EXPECT_EQ(m.Supports[1].PF2, 0);
}

TEST(InputCheck, FailedRunKeepsNoStaleResults) {
    ShaftModel m = SimplySupported();
    // A valid run first, so that r holds results which the refused run has to remove.
    ShaftResults r = Solve(m);
    ASSERT_TRUE(r.CalcValid);
    // Below the accepted range of 10 - 30000, so the next run is refused.
    m.ndx = 0;
    RecordingMessages messages;
    // The same r is passed again, as a caller that keeps its results between runs would do.
    EXPECT_FALSE(Vypocet::Calculate(m, r, messages));
    EXPECT_FALSE(r.CalcValid);
    // Clearing the flag is not enough: the points must go too, or code that reads ResultX without
    // asking CalcValid would show the earlier shaft.
    EXPECT_TRUE(r.ResultX.empty());
}

}  // namespace
