// Geometry of circular cuts, the inverse cosine, lengths, and the element boundary nearest to a
// position along the axis.

#include <gtest/gtest.h>

#include <cmath>

#include "shaft/geometry.h"
#include "shaft_fixture.h"

using namespace Module1;

namespace {

TEST(Geometry, CircularCuts) {
    struct Row {
        const char* name;
        double a, b, expected;
    };
    const double pi = std::acos(-1.0);
    const Row width[] = {{"R5 H5", 5, 5, 10}, {"R5 H1", 5, 1, 6}, {"R5 H0", 5, 0, 0}, {"R5 H-1", 5, -1, 0}};
    for (const Row& r : width) EXPECT_FLOAT_EQ(NotchWidth(r.a, r.b), r.expected) << r.name;
    const Row radius[] = {{"W6 H1", 6, 1, 5}, {"W0 H3", 0, 3, 0}, {"W6 H0", 6, 0, 0}};
    for (const Row& r : radius) EXPECT_FLOAT_EQ(NotchRadius(r.a, r.b), r.expected) << r.name;
    const Row depth[] = {{"R5 W6", 5, 6, 1}, {"R5 W12", 5, 12, 0}, {"R0 W1", 0, 1, 0}};
    for (const Row& r : depth) EXPECT_FLOAT_EQ(NotchDepth(r.a, r.b), r.expected) << r.name;
    const Row arccos[] = {{"0", 0, 0, pi / 2}, {"0.5", 0.5, 0, pi / 3}, {"1", 1, 0, 0}, {"-1", -1, 0, 0}};
    for (const Row& r : arccos) EXPECT_NEAR(ArcCos(r.a), r.expected, 1e-12) << r.name;
    const Row runout[] = {{"R5 t1", 5, 1, 3}, {"R5 t5", 5, 5, 5}, {"R5 t0", 5, 0, 1},
                          {"R0 t3", 0, 3, 1}, {"R5 t10", 5, 10, 1}};
    for (const Row& r : runout) EXPECT_NEAR(SlotRunOut(r.a, r.b), r.expected, 1e-5) << r.name;
}

TEST(Geometry, LengthsAndTheNearestBoundary) {
    ShaftModel m = shafttest::MakeShaft({{40, 40}, {30, 25.5}, {20, 10}});
    EXPECT_EQ(GetOuterLength(m), 75.5);
    EXPECT_EQ(GetShaftLength(ShaftModel{}), 0);

    ShaftModel s = shafttest::MakeShaft({{10, 10}, {10, 20}, {10, 30}});
    struct Row {
        double x;
        int index;
        double boundary;
    } rows[] = {{4, 1, 0}, {6, 2, 10}, {19.9, 2, 10}, {20.1, 3, 30}, {50, 4, 60}, {-3, 1, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        double boundary = -1;
        int16_t index = -1;
        GetElementAtPosition(s, row.x, boundary, index);
        EXPECT_EQ(index, row.index);
        EXPECT_EQ(boundary, row.boundary);
    }
    // An element whose stored length was less than the allowance taken out has a negative length:
    // a boundary still snaps to itself, so that a load and save round keeps the insertion point.
    ShaftModel lent = shafttest::MakeShaft({{10, -5.08}, {10, 20}, {10, 30}});
    for (double x : {0.0, -5.08}) {
        SCOPED_TRACE(x);
        double at = x;
        int16_t element = 0;
        for (int round = 0; round < 3; ++round) GetElementAtPosition(lent, at, at, element);
        EXPECT_EQ(at, x);
    }
    // No element: both outputs are left as they were.
    double boundary = 7;
    int16_t index = 3;
    GetElementAtPosition(ShaftModel{}, 5, boundary, index);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(boundary, 7);
}

}  // namespace
