// Unit conversion, the loaded-element check and the undercut allowances.

#include <gtest/gtest.h>

#include "shaft/shaft_data.h"
#include "shaft_fixture.h"

using namespace GlobalHridel;
using namespace shafttest;

namespace {

// The target unit comes before the source unit, so 1 with "mm" and "in" reads as 1 inch and gives
// 25.4. The pair of in and ft, and the capital MM, hand the value back unchanged.
TEST(ShaftData, ConvertUnit) {
    EXPECT_EQ(ConvertUnit(1, "mm", "in"), 25.4);
    EXPECT_EQ(ConvertUnit(25.4, "in", "mm"), 1);
    EXPECT_EQ(ConvertUnit(5, "in", "ft"), 5);
    EXPECT_EQ(ConvertUnit(5, "mm", "MM"), 5);  // exact texts
    EXPECT_EQ(ConvertUnit(7, "in", "in"), 7);
}

TEST(ShaftData, LoadedElementCheck) {
    struct Row {
        int special;
        double type, angle;
        double wantType, wantAngle;
        size_t messages;
    };
    // An unsupported type falls back to 1 with one message: 18, 0 and the fraction 2.5 do so, and
    // 9 does under special 2 but not under 0. A left angle of 4 or 90 becomes 45 without a message
    // of its own, while 5 and 89 stay.
    const Row rows[] = {
        {0, 9, 30, 9, 30, 0},   {2, 9, 30, 1, 30, 1},   {3, 5, 89, 5, 89, 0}, {0, 18, 5, 1, 5, 1},
        {0, 0, 90, 1, 45, 1},   {0, 16, 4, 16, 45, 0},  {4, 12, 45, 12, 45, 0}, {0, 2.5, 45, 1, 45, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.special) + " type " + std::to_string(row.type));
        ShaftModel m = UniformShaft(50, 100, 1);
        m.Outer(1).at(kFeatureType) = row.type;
        m.Outer(1).at(kLeftEdgeAngle) = row.angle;
        m.Outer(1).at(kRightEdgeAngle) = 45;
        RecordingMessages messages;
        CheckLoadedElement(m, 1, row.special, messages);
        EXPECT_EQ(m.Outer(1).at(kFeatureType), row.wantType);
        EXPECT_EQ(m.Outer(1).at(kLeftEdgeAngle), row.wantAngle);
        ASSERT_EQ(messages.warnings.size(), row.messages);
        if (row.messages) {
            EXPECT_EQ(messages.warnings[0].message, kMsgUnsupportedFeature);
        }
    }
}

TEST(ShaftData, AllowancesFoldAndTakeOutAsOnePair) {
    // Stored: element 1 plain 40 long, element 2 undercut A (left side) with allowance 0.2,
    // diameter 30, length 10 -> model: 39.8, and 10.2 with diameter 29.6.
    ShaftModel m = MakeShaft({{35, 40}, {30, 10}, {30, 25}, {28, 8}, {30, 30}});
    m.Outer(2).at(kFeatureType) = UndercutA;
    m.Outer(2).at(18) = 0.2;
    m.Outer(4).at(kFeatureType) = UndercutF;
    m.Outer(4).at(kFeatureSide) = 1;
    m.Outer(4).at(18) = 0.3;
    m.Outer(5).at(kFeatureType) = UndercutB;  // lends no length
    m.Outer(5).at(18) = 0.1;
    // Element 2 takes 0.2 from element 1 on its left and element 4 takes 0.3 from element 5 on its
    // right, so element 3 keeps its 25. The copy holds the values that folding must give back.
    ShaftModel stored = m;
    TakeOutAllowances(m);
    EXPECT_NEAR(m.Outer(1).l(), 39.8, 1e-12);
    EXPECT_NEAR(m.Outer(2).l(), 10.2, 1e-12);
    EXPECT_NEAR(m.Outer(2).d(), 29.6, 1e-12);
    EXPECT_NEAR(m.Outer(3).l(), 25, 1e-12);
    EXPECT_NEAR(m.Outer(4).l(), 8.3, 1e-12);
    EXPECT_NEAR(m.Outer(5).l(), 29.7, 1e-12);
    // Twice the allowance comes off the diameter: 30 - 2 * 0.1 = 29.8.
    EXPECT_NEAR(m.Outer(5).d(), 29.8, 1e-12);
    for (int i = 1; i <= m.OuterCount; ++i) {
        ShaftElement folded = FoldAllowances(m, i);
        EXPECT_NEAR(folded.l(), stored.Outer(i).l(), 1e-12) << i;
        EXPECT_NEAR(folded.d(), stored.Outer(i).d(), 1e-12) << i;
    }
    // The table slot after the last element never shortens it.
    m.Outer(6).at(kFeatureType) = UndercutA;
    // OuterCount is still 5. Counting this slot would hand element 5 another 5 and make it 35
    // instead of 30.
    m.Outer(6).at(18) = 5;
    EXPECT_NEAR(FoldAllowances(m, 5).l(), stored.Outer(5).l(), 1e-12);
}

}  // namespace
