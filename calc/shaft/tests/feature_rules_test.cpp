// The rules of the undercuts, the cross hole, the relief notches, the prism and the spanner
// flats, as tables of typed values and the texts they leave.

#include <gtest/gtest.h>

#include "feature_inputs_fixture.h"

using namespace shafttest;

namespace {

// Element 2 of diameter 30 between an element of diameter 40 and length 12 and one of
// diameter 40.
void Stepped(ShaftModel& m) {
    // The length 12 is the limit the form F run-out is cut to. The diameters differ by 10, which
    // goes into the width limits of the undercuts.
    m.Outer(1).at(kDiameter) = 40;
    m.Outer(1).at(kLength) = 12;
    m.Outer(2).at(kDiameter) = 30;
    m.Outer(3).at(kDiameter) = 40;
}
void SteppedStoredRight(ShaftModel& m) {
    Stepped(m);
    // Side 1 makes element 3 the neighbour. Its length is 0, so a form F run-out of 15 becomes 0
    // instead of 12.
    m.Outer(2).at(kFeatureSide) = 1;
}
void FirstElement(ShaftModel& m) {
    Stepped(m);
    // Nothing lies to the left of element 1, so the neighbour limits fall away and 15 stays 15.
    // Check reads CurrentElement after this setup, so the standard-size flag goes to element 1
    // too.
    m.CurrentElement = 1;
}
// The last element; the record after it keeps a stale diameter from an element removed.
void LastElementStaleRecordAfter(ShaftModel& m) {
    // Two elements make element 2 the last. Record 3 holds length 1, so a rule that looked past
    // the count would cut the run-out of 15.
    m.OuterCount = 2;
    m.Outer(2).at(kDiameter) = 30;
    m.Outer(3).at(kDiameter) = 10;
    m.Outer(3).at(kLength) = 1;
    m.Outer(2).at(kFeatureSide) = 1;
}

TEST(UndercutRules, FormsABDAndF) {
    // The flags after the expected texts are standard sizes, autocontrol, inch and left side, then
    // the setup. They are positional, so a row with a setup has to spell out all four.
    Check({
        {"allowance at the length", {{L, "20"}}, 21, "20", {{21, "19.99"}}},
        {"allowance just below the length", {{L, "20"}}, 21, "19.999", {{21, "19.999"}}},
        {"radius below half the width", {{18, "4"}}, 20, "1", {{20, "2"}}},
        {"radius above the width", {{18, "4"}}, 20, "5", {{20, "3.99"}}},
        {"radius at the width", {{18, "4"}}, 20, "4", {{20, "4"}}},
        {"radius within", {{18, "4"}}, 20, "3", {{20, "3"}}},
        {"depth above half the width", {{D, "20"}, {18, "4"}}, 19, "3", {{19, "2"}}},
        {"depth above the radius, then half the width", {{D, "20"}, {18, "4"}}, 19, "12", {{19, "2"}, {D, "20"}}},
        {"standard depth widens the shaft, then half the width",
         {{D, "20"}, {18, "4"}},
         19,
         "12",
         {{19, "2"}, {D, "24.01"}},
         true},
        {"second width beyond the length", {{L, "20"}}, 18, "21", {{18, "20"}}},
        // Form B: the diameter grows by the smallest size as for the other forms, and a width
        // is kept the smallest size below the length, as its own test requires.
        {"form B standard depth widens the shaft", {{D, "20"}, {22, "4"}}, 23, "12", {{23, "2"}, {D, "24.01"}}, true},
        {"form B width at the length", {{L, "20"}}, 22, "19.995", {{22, "19.99"}}},
        {"form B standard width lengthens the element", {{L, "20"}}, 22, "19.995", {{22, "19.995"}, {L, "20.005"}}, true},
        {"form D distance beyond the width", {{L, "20"}, {27, "5"}}, 26, "16", {{26, "15"}}},
        {"form D distance within the smallest size", {{L, "20"}, {27, "5"}}, 26, "14.995", {{26, "15"}}},
        {"form D distance fits", {{L, "20"}, {27, "5"}}, 26, "14.99", {{26, "14.99"}}},
        {"form D width moves the distance", {{L, "20"}, {26, "10"}}, 27, "12", {{27, "12"}, {26, "8"}}},
        {"form D radius below half the width", {{27, "5"}}, 29, "2", {{29, "2.5"}}},
        {"width within the step to the element before", {{19, "2"}}, 17, "15", {{17, "12"}}, false, true, false, true, Stepped},
        {"first element, side left: no neighbour", {{19, "2"}}, 17, "15", {{17, "15"}}, false, true, false, true, FirstElement},
        {"form F: no neighbour", {{33, "2"}}, 32, "15", {{32, "15"}}, false, true, false, true, FirstElement},
        // No element after the last one: the record beyond the count is not a neighbour.
        {"last element, side right: no neighbour",
         {{19, "2"}},
         17,
         "15",
         {{17, "15"}},
         false,
         true,
         false,
         false,
         LastElementStaleRecordAfter},
        {"form F run-out within the element before", {}, 34, "15", {{34, "12"}}, false, true, false, true, Stepped},
        {"form F run-out at its length", {}, 34, "12", {{34, "12"}}, false, true, false, true, Stepped},
        // The run-out follows the stored side, not the side option.
        {"form F run-out, stored side right", {}, 34, "15", {{34, "0"}}, false, true, false, true, SteppedStoredRight},
        {"form F last element: no neighbour",
         {},
         34,
         "15",
         {{34, "15"}},
         false,
         true,
         false,
         false,
         LastElementStaleRecordAfter},
        {"form F radius below half the width", {{31, "3"}}, 35, "1", {{35, "1.5"}}},
        {"autocontrol off: no undercut rule", {{D, "20"}, {18, "4"}}, 19, "50", {{19, "50"}}, false, false},
    });
}

// The forms differ at the radius. With a width of 4, form G turns a radius of 5 into 2, half the
// width, where the form in the test above gives 3.99; DIN A leaves 5 alone. The second width of
// the DIN forms is held to the width less the radius, 5 - 1.5 = 3.5.
TEST(UndercutRules, FormsFGAndDin) {
    // For the DIN B width, the step of 40 - 30 = 10 plus the 0.3 of input 51 gives the limit 10.3.
    // The side option in these rows is set against the stored side, so following the option would
    // pick the wrong neighbour.
    Check({
        {"F allowance at the length", {{L, "10"}}, 36, "10", {{36, "9.99"}}},
        {"G allowance at the length", {{L, "10"}}, 41, "10", {{41, "9.99"}}},
        {"G allowance below", {{L, "10"}}, 41, "9.999", {{41, "9.999"}}},
        {"G allowance 0", {{L, "10"}}, 41, "0", {{41, "0"}}},
        {"DIN A allowance", {{L, "10"}}, 47, "10", {{47, "9.99"}}},
        {"DIN B allowance", {{L, "10"}}, 53, "12", {{53, "9.99"}}},
        {"G width beyond the length", {{L, "10"}}, 38, "12", {{38, "9.99"}}},
        {"G width fits", {{L, "10"}}, 38, "9.99", {{38, "9.99"}}},
        {"G standard width lengthens", {{L, "10"}}, 38, "12", {{38, "12"}, {L, "12.01"}}, true},
        {"G depth above half the width", {{D, "20"}, {38, "4"}}, 39, "3", {{39, "2"}}},
        {"G depth above the radius", {{D, "20"}, {38, "4"}}, 39, "12", {{39, "2"}, {D, "20"}}},
        {"G standard depth widens the shaft", {{D, "20"}, {38, "4"}}, 39, "12", {{39, "2"}, {D, "24.01"}}, true},
        {"G radius below half the width", {{38, "4"}}, 40, "1", {{40, "2"}}},
        {"G radius above the width", {{38, "4"}}, 40, "5", {{40, "2"}}},
        {"G radius at the width", {{38, "4"}}, 40, "4", {{40, "4"}}},
        {"G radius at half", {{38, "4"}}, 40, "2", {{40, "2"}}},
        {"DIN A radius below half", {{43, "4"}}, 46, "1", {{46, "2"}}},
        {"DIN A radius has no upper limit", {{43, "4"}}, 46, "5", {{46, "5"}}},
        {"DIN B radius below half", {{48, "4"}}, 52, "1", {{52, "2"}}},
        {"DIN A second width", {{43, "5"}, {46, "1.5"}}, 44, "4", {{44, "3.5"}}},
        {"DIN A second width fits", {{43, "5"}, {46, "1.5"}}, 44, "3.5", {{44, "3.5"}}},
        {"DIN B second width", {{48, "5"}, {52, "1.5"}}, 50, "4", {{50, "3.5"}}},
        {"DIN B depth", {{D, "20"}, {48, "4"}}, 51, "12", {{51, "2"}}},
        // The stored side chooses the neighbour: here the element after.
        {"DIN B width within the step", {{51, "0.3"}}, 49, "12", {{49, "10.3"}}, false, true, false, true,
         SteppedStoredRight},
        {"DIN B width at the step", {{51, "0.3"}}, 49, "10.3", {{49, "10.3"}}, false, true, false, true,
         SteppedStoredRight},
        {"DIN B first element, stored left", {{51, "0.3"}}, 49, "12", {{49, "12"}}, false, true, false, false,
         FirstElement},
        {"DIN B last element, stored right", {{51, "0.3"}}, 49, "12", {{49, "12"}}, false, true, false, false,
         LastElementStaleRecordAfter},
        {"autocontrol off", {{D, "20"}, {38, "4"}}, 39, "50", {{39, "50"}}, false, false},
    });
}

// A hole of 4 in a length of 20 may lie from 2 + 0.01 = 2.01 to 20 - 2 - 0.01 = 17.99. A typed
// diameter of 25 is first cut to 9.99, below the shaft's 10, and the position then follows: 9.99 /
// 2 + 0.01 = 5.005.
TEST(HoleRules, HoleStaysInsideItsElement) {
    // The chamfer takes the smallest of three rooms. Depth: (8 - 4) / 2 = 2. Near side: 5 - 2 = 3.
    // Far side: 10 - 7 - 2 = 1.
    Check({
        {"diameter beyond length and shaft",
         {{L, "20"}, {D, "10"}, {55, "3"}},
         54,
         "25",
         {{54, "9.99"}, {55, "5.005"}, {56, "0"}}},
        // Too far along: pulled back to the end, not moved to the other end.
        {"position beyond the end", {{L, "20"}, {D, "10"}, {54, "4"}}, 55, "19", {{55, "17.99"}}},
        {"position before the start", {{L, "20"}, {D, "10"}, {54, "4"}}, 55, "1", {{55, "2.01"}}},
        {"position fits", {{L, "20"}, {D, "10"}, {54, "4"}}, 55, "10", {{55, "10"}}},
        {"chamfer within the near side", {{L, "20"}, {D, "10"}, {54, "4"}, {55, "5"}}, 56, "3.5", {{56, "3"}}},
        {"chamfer within the depth", {{L, "20"}, {D, "8"}, {54, "4"}, {55, "5"}}, 56, "2.5", {{56, "2"}}},
        // The far side's room is measured from the hole's edge, as the hole is drawn.
        {"chamfer within the far side", {{L, "10"}, {D, "20"}, {54, "4"}, {55, "7"}}, 56, "2.5", {{56, "1"}}},
        {"chamfer 0 stays", {{L, "20"}, {D, "10"}, {54, "4"}, {55, "5"}}, 56, "0", {{56, "0"}}},
    });
    // A new diameter re-checks the position, then the chamfer, each as the next input.
    ShaftModel m;
    m.OuterCount = 1;
    m.CurrentElement = 1;
    m.FaultCheck = true;
    // Position 3 and chamfer 4 are both too much for the new diameter of 6, so each has to be
    // corrected.
    TextInputs in({{L, "20"}, {D, "10"}, {55, "3"}, {56, "4"}}, m);
    // Written straight into the texts, so the diameter itself leaves no entry in lostFocus.
    in.texts[54] = "6";
    Module1::ValidateFeatureDimension(in, m, 54);
    // The order matters: the chamfer's room depends on the corrected position.
    EXPECT_EQ(in.lostFocus, (std::vector<int>{55, 56}));
    // The position rises to 6 / 2 + 0.01 = 3.01, which leaves 3.01 - 3 = 0.01 beside the hole for
    // the chamfer. Measured from the old position 3, there would be no room at all.
    EXPECT_EQ(in.Text(55), "3.01");
    EXPECT_EQ(in.Text(56), "0.01");
}

// Half the width of a notch follows from radius r and depth t as the root of r² - (r - t)². For r
// = 2 and t = 1 that is 1.7321, so the last position is 20 - 1.7321 - 0.01 = 18.2579. A position
// that reaches over the start goes to the middle, 10, and not to the nearest fitting place.
TEST(NotchRules, NotchFitsItsElement) {
    // Diameter, length, radius and depth shared by the position rows; Check copies them for each
    // row, so one row cannot change the next.
    Texts a{{D, "30"}, {L, "20"}, {63, "2"}, {59, "1"}};
    // On a length of 3 the half width may be (3 - 0.01) / 2 = 1.495. The value just typed stays
    // and the other one gives way: depth 1 brings the radius to 1.6175, radius 2 brings the depth
    // to 0.6715, and the notch moves to the middle at 1.5. Type B uses inputs 60, 62 and 64 and
    // comes to the same figures.
    Check({
        {"position beyond the end", a, 57, "19", {{57, "18.2579"}}},
        {"position reaching the start", a, 57, "1.5", {{57, "10"}}},
        {"position fits", a, 57, "1.75", {{57, "1.75"}}},
        {"depth makes it too wide", {{D, "30"}, {L, "3"}, {63, "2"}, {57, "1"}}, 59, "1", {{63, "1.6175"}, {57, "1.5"}}},
        {"radius makes it too wide", {{D, "30"}, {L, "3"}, {59, "1"}, {57, "1"}}, 63, "2", {{59, "0.6715"}, {57, "1.5"}}},
        {"radius raised to the depth", {{D, "30"}, {L, "20"}, {59, "1"}, {57, "10"}}, 63, "0.5", {{63, "1"}}},
        {"depth beyond radius and half length", {{D, "30"}, {L, "20"}, {63, "2"}, {57, "10"}}, 59, "16",
         {{59, "9.99"}, {63, "9.99"}}},
        {"type B position", {{D, "30"}, {L, "20"}, {64, "2"}, {62, "1"}}, 60, "19", {{60, "18.2579"}}},
        {"type B radius raised", {{D, "30"}, {L, "20"}, {64, "0.5"}, {60, "10"}}, 62, "1", {{64, "1"}}},
        {"type B radius makes it too wide", {{D, "30"}, {L, "3"}, {62, "1"}, {60, "1"}}, 64, "2",
         {{62, "0.6715"}, {60, "1.5"}}},
    });
}

// The face width is the side of a regular polygon inscribed in the shaft: diameter times the sine
// of 180 degrees over the number of faces. For 20 and 6 faces that is 20 x 0.5 = 10. It is worked
// out with the autocontrol off as well, being a derived value and not a limit.
TEST(PrismAndFlatsRules, FaceWidthAndFlatsWithinTheElement) {
    Texts prism{{D, "20"}};
    // Results are compared as texts, so the number of decimals counts too: 5 and 8 faces are
    // expected with six. The flats may equal the diameter or the length, with no smallest size
    // taken off: 25 becomes 20 and 31 becomes 30.
    Check({
        {"3 faces", prism, 65, "3", {{66, "17.3205"}}},
        {"4 faces", prism, 65, "4", {{66, "14.1421"}}},
        {"5 faces", prism, 65, "5", {{66, "11.755705"}}},
        {"6 faces", prism, 65, "6", {{66, "10"}}},
        {"8 faces", prism, 65, "8", {{66, "7.653669"}}},
        {"8 faces, autocontrol off", prism, 65, "8", {{66, "7.653669"}}, false, false},
        {"flats above the diameter", {{D, "20"}, {L, "30"}}, 67, "25", {{67, "20"}}},
        {"flats at the diameter", {{D, "20"}, {L, "30"}}, 67, "20", {{67, "20"}}},
        {"flats beyond the length", {{D, "20"}, {L, "30"}}, 69, "31", {{69, "30"}}},
    });
}

}  // namespace
