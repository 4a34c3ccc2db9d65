// Feature parameter validation: the generic frame (empty text, whole numbers, range, the
// autocontrol gate, the smallest dimension) and the rules of each feature family, as tables of
// typed values and the texts they leave.

#include <gtest/gtest.h>

#include "feature_inputs_fixture.h"

using namespace shafttest;

namespace {

// Drives parameter validation with tables of starting texts and compares the texts it leaves
// behind. Feature rows each name one input and the value typed into it, so a row can show a
// correction spreading to related inputs. Edge rows take another path: CheckEdges builds a model
// and a set of default texts, lays the row's own texts over them and validates both edges in one
// call. Expected values are exact strings, so rounding and number formatting are tested along with
// the rules.
constexpr int S1 = Module1::kLeftEdgeSizeInput, S2 = Module1::kRightEdgeSizeInput;
constexpr int A1 = Module1::kLeftEdgeAngleInput, A2 = Module1::kRightEdgeAngleInput;
constexpr int K1 = Module1::kLeftEdgeKindInput, K2 = Module1::kRightEdgeKindInput;

TEST(FeatureValidation, GenericChecksBringTheTextIntoRange) {
    // A row reads: label, starting texts, input number, typed text, expected texts, then optional
    // flags for standard sizes, autocontrol and inches. The smallest size is 0.01, or 0.004 with
    // the inch flag. An empty or negative dimension first becomes 0 and is then raised to that
    // size, while the key position and the allowance may stay at 0. The key position row also
    // fixes rounding to four decimals: -2.123456 becomes -2.1235.
    Check({
        {"empty count becomes its minimum", {{D, "30"}, {L, "40"}}, 9, "", {{9, "1"}}},
        {"empty groove width: 0, then the smallest size", {{D, "30"}, {L, "40"}, {1, "3"}}, 2, "", {{2, "0.01"}}},
        {"count cut to a whole number", {}, 9, "7.9", {{9, "7"}}},
        {"count above its range", {}, 9, "75", {{9, "50"}}},
        {"count below its range", {}, 9, "0", {{9, "1"}}},
        {"count at its maximum stays", {}, 9, "50", {{9, "50"}}},
        {"key position may be negative", {}, 8, "-2.123456", {{8, "-2.1235"}}},
        {"key position is not raised", {}, 8, "0", {{8, "0"}}},
        {"negative distance: 0, then the smallest size", {{L, "40"}, {2, "2"}}, 1, "-3", {{1, "0.01"}}},
        {"inch smallest size", {{L, "4"}, {2, "0.2"}}, 1, "-3", {{1, "0.004"}}, false, true, true},
        {"allowance 0 stays", {{D, "30"}, {L, "40"}}, 21, "0", {{21, "0"}}},
        {"smallest size exactly stays", {{L, "40"}, {2, "2"}}, 1, "0.01", {{1, "0.01"}}},
        {"text after the number kept where no rule runs", {}, 7, "12abc", {{7, "12abc"}}},
        {"prism faces below range", {}, 65, "2", {{65, "3"}}},
    });
}

TEST(FeatureValidation, AutocontrolOffKeepsOnlyRangeAndLengthRules) {
    // The last flag in these rows switches autocontrol off. A key width of 35 then survives on a
    // shaft of 30, but the groove distance is still cut to 10 - 2 - 0.01 = 7.99, because that rule
    // keeps the element's length consistent.
    Check({
        {"key wider than the shaft stays", {{D, "30"}, {7, "40"}}, 5, "35", {{5, "35"}}, false, false},
        {"groove distance still corrected", {{L, "10"}, {2, "2"}}, 1, "9", {{1, "7.99"}, {4, "0.01"}}, false, false},
        {"groove rest still sets the length", {{L, "10"}, {1, "3"}, {2, "2"}}, 4, "4", {{L, "9"}}, false, false},
        {"count range still checked", {}, 9, "0", {{9, "1"}}, false, false},
    });
}

TEST(FeatureValidation, RingGrooveKeepsInsideTheElement) {
    // Distance (1), width (2) and rest (4) must add up to the element length. A typed distance of
    // 3 leaves 10 - 3 - 2 = 5, and a typed rest of 4 instead resizes the element to 3 + 2 + 4 = 9.
    // An oversized width keeps 0.01 free on both sides: 12 is cut to 10 - 0.02 = 9.98, whereas a
    // standard width is kept and the element grows to 12.02. Exact fill differs by input: distance
    // 8 may leave a rest of 0, but width 7 with distance 3 moves the distance to 2.99.
    Check({
        {"distance beyond the length", {{L, "10"}, {2, "2"}}, 1, "9", {{1, "7.99"}, {4, "0.01"}}},
        {"distance leaves the rest", {{L, "10"}, {2, "2"}}, 1, "3", {{1, "3"}, {4, "5"}}},
        {"distance exactly fills the length", {{L, "10"}, {2, "2"}}, 1, "8", {{1, "8"}, {4, "0"}}},
        {"width above the length", {{L, "10"}, {1, "3"}}, 2, "12", {{2, "9.98"}, {1, "0.01"}, {4, "0.01"}, {L, "10"}}},
        {"standard width lengthens the element",
         {{L, "10"}, {1, "3"}},
         2,
         "12",
         {{2, "12"}, {L, "12.02"}, {1, "0.01"}, {4, "0.01"}},
         true},
        {"width pushes the distance back", {{L, "10"}, {1, "3"}}, 2, "7", {{1, "2.99"}, {4, "0.01"}}},
        {"width leaves the rest", {{L, "10"}, {1, "3"}}, 2, "5", {{1, "3"}, {4, "2"}}},
        {"groove diameter equal to the shaft", {{D, "30"}}, 3, "30", {{3, "30"}}},
        {"groove diameter above the shaft", {{D, "30"}}, 3, "30.5", {{3, "29.99"}, {D, "30"}}},
        {"standard groove diameter widens the shaft", {{D, "30"}}, 3, "30.5", {{3, "30.5"}, {D, "30.51"}}, true},
        {"rest sets the length", {{L, "10"}, {1, "3"}, {2, "2"}}, 4, "4", {{L, "9"}}},
    });
}

TEST(FeatureValidation, KeyStaysWithinShaftAndLength) {
    // The width passes two limits in order, first the shaft and then the key length: 35 is cut to
    // 29.99, then to 20. A standard width widens the shaft to 35.01 instead, yet the second limit
    // still brings it to 20. The depth stops two smallest sizes short of the radius: 15 - 0.02 =
    // 14.98.
    Check({
        {"depth beyond the radius", {{D, "30"}}, 6, "20", {{6, "14.98"}}},
        {"width above the shaft, then the key length", {{D, "30"}, {7, "20"}}, 5, "35", {{5, "20"}}},
        {"width above the shaft", {{D, "30"}, {7, "40"}}, 5, "35", {{5, "29.99"}}},
        {"standard width widens the shaft, the length still limits",
         {{D, "30"}, {7, "20"}},
         5,
         "35",
         {{D, "35.01"}, {5, "20"}},
         true},
        {"width equal to the length stays", {{D, "30"}, {7, "12"}}, 5, "12", {{5, "12"}}},
    });
}

TEST(FeatureValidation, LockNutThreadKeepsItsSizesConsistent) {
    // The thread length (12) is capped at 30 - 0.02 = 29.98, and the run-out (15) may not exceed
    // it. A standard depth of 25 needs a shaft of 2 * 25 + 0.01 = 50.01. Depth (11) and radius
    // (13) follow whichever was typed last, so that the radius is never below the depth; a
    // corrected depth passes on its corrected value, 19.99, not the typed 25.
    Check({
        {"length beyond the element, rest and run-out follow",
         {{D, "40"}, {L, "30"}, {15, "35"}},
         12,
         "31",
         {{12, "29.98"}, {14, "0.02"}, {15, "29.98"}}},
        {"width at the diameter", {{D, "40"}}, 10, "40", {{10, "39.99"}}},
        {"standard width widens the shaft", {{D, "40"}}, 10, "45", {{10, "45"}, {D, "45.01"}}, true},
        // The depth is kept below the radius by the smallest size, as its own test requires.
        {"depth beyond the radius", {{D, "40"}, {13, "30"}}, 11, "25", {{11, "19.99"}}},
        {"standard depth widens the shaft", {{D, "40"}, {13, "30"}}, 11, "25", {{11, "25"}, {D, "50.01"}}, true},
        {"depth raises the radius", {{D, "40"}, {13, "3"}}, 11, "4", {{11, "4"}, {13, "4"}}},
        {"corrected depth raises the radius", {{D, "40"}, {13, "3"}}, 11, "25", {{11, "19.99"}, {13, "19.99"}}},
        {"radius lowers the depth", {{D, "40"}, {11, "4"}}, 13, "2", {{13, "2"}, {11, "2"}}},
        {"rest sets the length", {{12, "20"}}, 14, "5", {{L, "25"}}},
        {"run-out beyond the thread length", {{12, "20"}}, 15, "25", {{15, "20"}}},
    });
}

// One edge validation row. A row lists just the texts that differ from the defaults, and the
// expected texts it wants compared; other inputs may change without failing the test.
struct EdgeCase {
    const char* what;
    int type;
    // Side the feature is placed on; it decides which edge meets which of the feature's limits.
    bool left;
    Texts given;  // defaults: d 40, L 30, both edges 1 at 45 degrees, chamfers
    Texts expected;
    bool autocontrol = true;
};

// Builds a fresh model and fresh texts for each row, so no correction carries over to the next
// one.
void CheckEdges(const std::vector<EdgeCase>& cases) {
    for (const EdgeCase& c : cases) {
        // Names the row in failure output, since all rows share the same assertion line.
        SCOPED_TRACE(c.what);
        ShaftModel m;
        m.OuterCount = 3;
        // The middle one of three elements, so it has a neighbour on both sides.
        m.CurrentElement = 2;
        m.Outer(2).at(kFeatureType) = c.type;
        m.FaultCheck = c.autocontrol;
        Texts texts{{D, "40"}, {L, "30"}, {S1, "1"}, {S2, "1"}, {A1, "45"}, {A2, "45"}, {K1, "2"}, {K2, "2"}};
        // Overwrites defaults by input number, which is why this must run before the inputs are
        // built from the texts.
        for (const auto& [input, text] : c.given) texts[input] = text;
        TextInputs in(texts, m);
        in.left = c.left;
        Module1::ValidateEdges(in, m);
        // A non-fatal check, so one run reports every wrong input of a row.
        for (const auto& [input, text] : c.expected) EXPECT_EQ(in.Text(input), text) << "input " << input;
    }
}

TEST(EdgeValidation, AnglesAndEdgesOfNoSize) {
    // The rows for angles above 89 use a size of 0.1 to keep the radius limit out of play: 0.1 *
    // tan 89° is about 5.7, below the radius of 20, while the default size 1 would rise to about
    // 57. An edge without size goes back to kind 1 and 45 degrees, and the other edge keeps its
    // kind.
    CheckEdges({
        {"angle below 5", Plain, true, {{A1, "3"}}, {{A1, "5"}}},
        {"angle above 89", Plain, true, {{S1, "0.1"}, {S2, "0.1"}, {A1, "95"}, {A2, "89.5"}}, {{A1, "89"}, {A2, "89"}}},
        {"angle 89 stays", Plain, true, {{S1, "0.1"}, {A1, "89"}}, {{A1, "89"}}},
        {"size 0 is no edge", Plain, true, {{S1, "0"}}, {{K1, "1"}, {S1, "0"}, {A1, "45"}, {K2, "2"}}},
        // A negative size is no edge either: its kind is reset with its size.
        {"negative size is no edge", Plain, true, {{S2, "-1"}, {A2, "30"}}, {{K2, "1"}, {S2, "0"}, {A2, "45"}}},
        {"autocontrol off: no cap, kind still reset",
         Plain,
         true,
         {{S1, "30"}, {S2, "0"}, {A1, "3"}},
         {{S1, "30"}, {A1, "5"}, {K2, "1"}},
         false},
    });
}

TEST(EdgeValidation, HeightStaysWithinTheRadius) {
    // An edge's height is its size times the tangent of its angle, and the radius is the limit.
    // Size 2 at 45 degrees on a shaft of 3 is higher than 1.5, so the angle drops to atan(1.5 / 2)
    // = 36.8699. For size 20 on a shaft of 2 the angle would be about 2.9 degrees, so it stops at
    // 5 and the size becomes 1 / tan 5° = 11.4301.
    CheckEdges({
        {"capped edge gets a flatter angle", Keyway, true, {{D, "3"}, {S1, "2"}}, {{S1, "2"}, {A1, "36.8699"}}},
        {"edge within the radius stays", Cone, true, {{D, "3"}, {S2, "1.5"}}, {{S2, "1.5"}, {A2, "45"}}},
        // The cap would flatten the angle below 5 degrees: the edge is shortened instead.
        {"capped angle kept at 5 degrees", Prism, true, {{D, "2"}, {S1, "20"}}, {{S1, "11.4301"}, {A1, "5"}}},
    });
}

TEST(EdgeValidation, EdgesKeepClearOfTheFeature) {
    // Shared by the left and right rows, so that the swapped limits come from the side flag alone.
    Texts groove{{1, "1.5"}, {4, "0.5"}, {S1, "2"}, {S2, "2"}};
    // The step is (30 - 27) / 2 = 1.5 and the rest 0.8; both edges start at 2, above either limit.
    Texts thread{{D, "30"}, {10, "27"}, {14, "0.8"}, {S1, "2"}, {S2, "2"}};
    Texts hole{{L, "30"}, {54, "4"}, {55, "5"}, {S1, "9"}, {S2, "30"}};
    // The groove's distance limits the edge on its own side and its rest limits the other. For the
    // hole, the near edge is held to 5 and the far edge to 30 - 5 - 4 / 2 = 23, so a far edge of 9
    // stays. Each notch row limits the edge on the notch's side, and the notch A row also shows
    // the opposite edge unchanged.
    CheckEdges({
        {"groove on the left", RingGroove, true, groove, {{S1, "1.5"}, {A1, "45"}, {S2, "0.5"}}},
        {"groove on the right", RingGroove, false, groove, {{S1, "0.5"}, {S2, "1.5"}}},
        {"thread on the right", LockNutThread, false, thread, {{S2, "1.5"}, {S1, "0.8"}}},
        // Mirrored: the step limits the edge on the thread's own side.
        {"thread on the left", LockNutThread, true, thread, {{S1, "1.5"}, {S2, "0.8"}}},
        // The far side's room is measured from the hole's centre.
        {"hole on the left", CrossHole, true, hole, {{S1, "5"}, {S2, "23"}}},
        {"hole on the right", CrossHole, false, hole, {{S2, "5"}, {S1, "9"}}},
        {"notch A", ReliefNotchA, false, {{57, "0.7"}, {S2, "2"}}, {{S2, "0.7"}, {S1, "1"}}},
        {"notch B", ReliefNotchB, true, {{60, "0.6"}, {S1, "2"}}, {{S1, "0.6"}}},
        {"key: no feature limit", Keyway, true, {{S1, "12"}}, {{S1, "12"}}},
    });
}

}  // namespace
