// Revalidation after a diameter or length change: only those two inputs start it, a text without
// a number becomes the smallest dimension, the remaining lengths and the prism's face width are
// recomputed, and the parameters come out validated.

#include <gtest/gtest.h>

#include <string>

#include "feature_inputs_fixture.h"
#include "shaft/revalidation.h"

using namespace shafttest;

namespace {

struct Revalidation {
    const char* what;
    int type;
    Texts given;
    int input;
    Texts expected;
    bool inch = false;
    bool settingUp = false;
};

TEST(Revalidation, ChangedDiameterOrLengthChecksTheFeatureAgain) {
    const Revalidation cases[] = {
        {"another input changes nothing", RingGroove, {{D, "abc"}, {L, "20"}, {1, "2"}, {2, "1.1"}, {4, "3"}},
         Module1::kLeftEdgeSizeInput, {{D, "abc"}, {4, "3"}}},
        {"no number: the smallest dimension", Plain, {{D, "abc"}}, D, {{D, "0.01"}}},
        {"no number in inch", Plain, {{L, ""}}, L, {{L, "0.004"}}, true},
        {"a number is formatted", Plain, {{D, " 30.000 "}}, D, {{D, "30"}}},
        {"groove: the rest of the length", RingGroove, {{D, "30"}, {L, "20"}, {1, "2"}, {2, "1.1"}, {3, "28.6"}}, L,
         {{4, "16.9"}, {1, "2"}, {2, "1.1"}}},
        {"thread: free length from the new length", LockNutThread,
         {{D, "30"}, {L, "25"}, {10, "5"}, {11, "2"}, {12, "10"}, {14, "3"}, {15, "1"}}, L, {{14, "15"}}},
        {"thread: a free length below the smallest dimension is not taken", LockNutThread,
         {{D, "30"}, {L, "10"}, {10, "5"}, {11, "2"}, {12, "9.995"}, {14, "0.5"}, {15, "1"}}, L, {{14, "0.5"}}},
        {"prism of 6 faces", Prism, {{D, "40"}, {65, "6"}, {66, "1"}}, D, {{66, "20"}}},
        {"prism of 4 faces", Prism, {{D, "40"}, {65, "4"}, {66, "1"}}, D, {{66, "28.2843"}}},
        {"prism of 3 faces", Prism, {{D, "40"}, {65, "3"}, {66, "1"}}, D, {{66, "34.641"}}},
        {"prism face count below 3 leaves the width", Prism, {{D, "40"}, {65, "2"}, {66, "7"}}, D, {{66, "7"}}},
    };
    for (const Revalidation& c : cases) {
        SCOPED_TRACE(c.what);
        ShaftModel m;
        m.OuterCount = 3;
        m.CurrentElement = 2;
        m.Unit = c.inch ? "in" : "mm";
        m.MinDimensionStep = c.inch ? 0.004f : 0.01f;
        m.Outer(2).at(kFeatureType) = c.type;
        TextInputs in(c.given, m);
        Module1::RevalidateFeatureDimensions(in, m, c.input, c.settingUp);
        for (const auto& [input, text] : c.expected) EXPECT_EQ(in.Text(input), text) << "input " << input;
    }
}

// Every parameter of the feature comes out in its range after the change: a key deeper than
// the new radius allows is corrected, as its own input's check would.
TEST(Revalidation, ParametersAreValidatedAgainstTheNewDiameter) {
    ShaftModel m;
    m.OuterCount = 3;
    m.CurrentElement = 2;
    m.FaultCheck = true;
    m.Outer(2).at(kFeatureType) = Keyway;
    TextInputs in({{D, "20"}, {L, "40"}, {5, "6"}, {6, "14"}, {7, "20"}, {8, "5"}, {9, "1"}}, m);
    Module1::RevalidateFeatureDimensions(in, m, D, false);
    TextInputs alone({{D, "20"}, {L, "40"}, {5, "6"}, {6, "14"}, {7, "20"}, {8, "5"}, {9, "1"}}, m);
    Module1::ValidateFeatureDimension(alone, m, 6);
    EXPECT_NE(in.Text(6), "14");
    EXPECT_EQ(in.Text(6), alone.Text(6));
}

}  // namespace
