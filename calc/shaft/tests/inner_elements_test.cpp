// The bore's row of inner elements: the middle element and the holes fitted into the outer
// length, hole lengths checked, the holes repositioned after the outer length changed, holes
// added and removed, and the widest hole the shaft around it allows.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "shaft/inner_elements.h"
#include "shaft_fixture.h"

using namespace shafttest;
using namespace InnerElements;

namespace {

struct Record {
    double d, l;
    int mark;
};

// A shaft of the given outer length (one element of diameter 50) with the inner row.
ShaftModel Row(double L, std::initializer_list<Record> records, const char* unit = "mm") {
    ShaftModel m = MakeShaft({{50, L}});
    m.Unit = unit;
    m.InnerCount = 0;
    for (const Record& r : records) {
        ShaftElement& e = m.Inner(++m.InnerCount);
        e.at(kDiameter) = r.d;
        e.at(kLength) = r.l;
        e.mark = static_cast<int16_t>(r.mark);
    }
    m.CurrentInnerElement = 1;
    return m;
}

::testing::AssertionResult RowIs(const ShaftModel& m, std::initializer_list<Record> want) {
    if (m.InnerCount != static_cast<int>(want.size()))
        return ::testing::AssertionFailure() << "count " << m.InnerCount << ", expected " << want.size();
    int j = 1;
    for (const Record& r : want) {
        const ShaftElement& e = m.Inner(j);
        if (e.d() != r.d || e.l() != r.l || e.mark != r.mark)
            return ::testing::AssertionFailure() << "record " << j << ": " << e.d() << "/" << e.l() << " mark " << e.mark
                                                 << ", expected " << r.d << "/" << r.l << " mark " << r.mark;
        ++j;
    }
    return ::testing::AssertionSuccess();
}

TEST(InnerElementsTest, TheMiddleElementTakesWhatTheHolesLeave) {
    // Holes longer than the shaft and no solid record: the last becomes the middle element.
    ShaftModel m = Row(100, {{20, 120, 0}, {25, 10, 0}});
    EXPECT_EQ(GetMiddleHole(m), 2);
    EXPECT_TRUE(RowIs(m, {{20, 100, 0}, {0, 0, 1}}));
    // A hole whose diameter was set to 0 is left out of the sum: the middle grows by it.
    m = Row(100, {{20, 30, 0}, {0, 50, 1}, {0, 20, 0}});
    EXPECT_EQ(GetMiddleHole(m), 2);
    EXPECT_TRUE(RowIs(m, {{20, 30, 0}, {0, 70, 1}, {0, 20, 0}}));
    // The first solid record becomes the middle when none is marked; other marks are cleared.
    m = Row(100, {{20, 30, 1}, {0, 0, 0}, {15, 10, 0}});
    EXPECT_EQ(GetMiddleHole(m), 2);
    EXPECT_TRUE(RowIs(m, {{20, 30, 0}, {0, 60, 1}, {15, 10, 0}}));
    // An empty row.
    m = Row(100, {});
    EXPECT_EQ(GetMiddleHole(m), 1);
    EXPECT_EQ(m.Inner(1).l(), 100);
}

// A row as a protocol lists it (bores one after the other from the left end, solid past the
// last) in the window's form with every bore where it was.
TEST(InnerElementsTest, ALoadedRowKeepsEveryBore) {
    struct Case {
        const char* what;
        std::vector<Record> loaded;
        std::vector<Record> settled;
    } cases[] = {
        {"a bore short of the end", {{10, 60, 0}}, {{10, 60, 0}, {0, 40, 1}}},
        {"a bore past the end", {{10, 120, 0}}, {{10, 100, 0}, {0, 0, 1}}},
        {"a solid last record", {{10, 30, 0}, {0, 20, 0}}, {{10, 30, 0}, {0, 70, 1}}},
        {"a row that fills the shaft", {{10, 30, 0}, {0, 50, 0}, {12, 20, 0}}, {{10, 30, 0}, {0, 50, 1}, {12, 20, 0}}},
        {"a solid record short of the end", {{10, 30, 0}, {0, 20, 0}, {12, 20, 0}},
         {{10, 30, 0}, {0, 20, 0}, {12, 20, 0}, {0, 50, 1}}},
        {"a full row with an empty record", {{10, 10, 0}, {11, 0, 0}, {12, 10, 0}, {13, 10, 0}, {14, 10, 0}, {15, 10, 0}},
         {{10, 10, 0}, {12, 10, 0}, {13, 10, 0}, {14, 10, 0}, {15, 10, 0}, {0, 50, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShaftModel m = Row(100, {});
        for (const Record& r : c.loaded) {
            ShaftElement& e = m.Inner(++m.InnerCount);
            e.at(kDiameter) = r.d, e.at(kLength) = r.l, e.mark = static_cast<int16_t>(r.mark);
        }
        ASSERT_TRUE(SettleLoadedBores(m));
        ASSERT_EQ(m.InnerCount, static_cast<int>(c.settled.size()));
        for (int j = 1; j <= m.InnerCount; ++j) {
            SCOPED_TRACE(j);
            EXPECT_EQ(m.Inner(j).d(), c.settled[j - 1].d);
            EXPECT_EQ(m.Inner(j).l(), c.settled[j - 1].l);
            EXPECT_EQ(m.Inner(j).mark, c.settled[j - 1].mark);
        }
        const ShaftModel settled = m;
        GetMiddleHole(m);  // the window's own fitting changes nothing
        for (int j = 1; j <= m.InnerCount; ++j) EXPECT_EQ(m.Inner(j).l(), settled.Inner(j).l());
    }
    // Six bores short of the end leave no room for the solid rest.
    ShaftModel full = Row(100, {{10, 10, 0}, {11, 10, 0}, {12, 10, 0}, {13, 10, 0}, {14, 10, 0}, {15, 10, 0}});
    EXPECT_FALSE(SettleLoadedBores(full));
}

TEST(InnerElementsTest, AHoleGrowsIntoTheSolidPartOnly) {
    struct Case {
        double ask, stored;
        bool cut;
        double middle;
    } cases[] = {
        {120, 100, true, 0},  // cut to the longest that fits
        {50, 50, false, 50},
        {10, 10, false, 90},  // shortening needs no check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ask);
        ShaftModel m = Row(100, {{20, 30, 0}, {0, 70, 1}});
        bool cut = false;
        const double length = CheckHoleLength(m, 1, c.ask, cut);
        EXPECT_EQ(length, c.stored);
        EXPECT_EQ(cut, c.cut);
        m.Inner(1).at(kLength) = length;
        GetMiddleHole(m);
        EXPECT_EQ(m.Inner(2).l(), c.middle);
    }
}

TEST(InnerElementsTest, HolesRepositionedAfterTheShaftGotShorter) {
    // The refit cuts the right hole; no record needs the warning.
    ShaftModel m = Row(100, {{20, 60, 0}, {0, 0, 1}, {25, 50, 0}});
    EXPECT_TRUE(RepositeInnerElements(m));
    EXPECT_TRUE(RowIs(m, {{20, 60, 0}, {0, 0, 1}, {25, 40, 0}}));
    EXPECT_EQ(m.Inner(3).drawnStart, 60);
    // A solid record with a length besides the middle: the holes do not fit, from the first
    // misfit on the lengths become 0.
    m = Row(100, {{20, 60, 0}, {0, 30, 0}, {0, 0, 1}, {25, 20, 0}});
    EXPECT_FALSE(RepositeInnerElements(m));
    EXPECT_EQ(m.Inner(4).l(), 0);
    EXPECT_EQ(m.Inner(4).drawnStart, 80);
}

TEST(InnerElementsTest, HolesAddedAtEitherEnd) {
    struct Case {
        const char* unit;
        bool right;
        std::vector<Record> before;
        std::vector<Record> after;
        int current;
    } cases[] = {
        {"mm", true, {{0, 100, 1}}, {{0, 90, 1}, {2, 10, 0}}, 2},
        {"in", true, {{0, 4, 1}}, {{0, 3.625, 1}, {0.125, 0.375, 0}}, 2},
        {"mm", true, {{20, 30, 0}, {0, 50, 1}, {25, 20, 0}}, {{20, 30, 0}, {0, 30, 1}, {25, 20, 0}, {27, 20, 0}}, 4},
        {"mm", false, {{20, 30, 0}, {0, 50, 1}, {25, 20, 0}}, {{22, 30, 0}, {20, 30, 0}, {0, 20, 1}, {25, 20, 0}}, 1},
        {"mm", false, {{0, 100, 1}}, {{2, 10, 0}, {0, 90, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.unit << (c.right ? " right " : " left ") << c.before.size());
        ShaftModel m = MakeShaft({{50, 100}});
        m.Unit = c.unit;
        if (m.IsInch()) m.Outer(1).at(kLength) = 4;
        m.InnerCount = 0;
        for (const Record& r : c.before) {
            ShaftElement& e = m.Inner(++m.InnerCount);
            e.at(kDiameter) = r.d;
            e.at(kLength) = r.l;
            e.mark = static_cast<int16_t>(r.mark);
        }
        m.CurrentInnerElement = 1;
        ASSERT_TRUE(AddHole(m, c.right));
        ASSERT_EQ(m.InnerCount, static_cast<int>(c.after.size()));
        for (size_t j = 0; j < c.after.size(); ++j) {
            SCOPED_TRACE(j + 1);
            EXPECT_DOUBLE_EQ(m.Inner(static_cast<int>(j) + 1).d(), c.after[j].d);
            EXPECT_DOUBLE_EQ(m.Inner(static_cast<int>(j) + 1).l(), c.after[j].l);
            EXPECT_EQ(m.Inner(static_cast<int>(j) + 1).mark, c.after[j].mark);
        }
        EXPECT_EQ(m.CurrentInnerElement, c.current);
    }
    // A shaft without a bore row: the solid middle comes first, the hole beside it.
    for (bool right : {true, false}) {
        ShaftModel bare = Row(100, {});
        ASSERT_TRUE(AddHole(bare, right));
        if (right)
            EXPECT_TRUE(RowIs(bare, {{0, 90, 1}, {2, 10, 0}}));
        else
            EXPECT_TRUE(RowIs(bare, {{2, 10, 0}, {0, 90, 1}}));
    }
    // Six records: nothing is added at either end.
    ShaftModel full = Row(100, {{20, 5, 0}, {21, 5, 0}, {0, 70, 1}, {22, 5, 0}, {23, 5, 0}, {24, 10, 0}});
    EXPECT_FALSE(AddHole(full, true));
    EXPECT_FALSE(AddHole(full, false));
    EXPECT_EQ(full.InnerCount, 6);
}

TEST(InnerElementsTest, RemovingLeavesTheMiddleNeverCurrent) {
    ShaftModel m = Row(100, {{20, 30, 0}, {0, 70, 1}});
    m.CurrentInnerElement = 1;
    EXPECT_TRUE(RemoveHole(m));
    EXPECT_TRUE(RowIs(m, {{0, 100, 1}}));
    EXPECT_EQ(m.CurrentInnerElement, 1);
    EXPECT_FALSE(RemoveHole(m));  // the middle element stays
    // Removing the last hole from the right moves the current record to the left of the middle
    // element's right neighbour.
    m = Row(100, {{0, 90, 1}, {12, 10, 0}});
    m.CurrentInnerElement = 2;
    EXPECT_TRUE(RemoveHole(m));
    EXPECT_EQ(m.CurrentInnerElement, 1);
    m = Row(100, {{0, 70, 1}, {12, 10, 0}, {14, 20, 0}});
    m.CurrentInnerElement = 2;
    EXPECT_TRUE(RemoveHole(m));
    EXPECT_EQ(m.CurrentInnerElement, 2);
    EXPECT_TRUE(RowIs(m, {{0, 80, 1}, {14, 20, 0}}));
}

TEST(InnerElementsTest, AHoleStaysNarrowerThanTheShaftAroundIt) {
    // Elements 40/30, 30/40, 50/30: a left hole 20 long, a right hole 25 long.
    ShaftModel m = MakeShaft({{40, 30}, {30, 40}, {50, 30}});
    m.InnerCount = 3;
    const double rows[][3] = {{20, 20, 0}, {0, 75, 1}, {25, 25, 0}};
    for (int j = 1; j <= 3; ++j) {
        m.Inner(j).at(kDiameter) = rows[j - 1][0];
        m.Inner(j).at(kLength) = rows[j - 1][1];
        m.Inner(j).mark = static_cast<int16_t>(rows[j - 1][2]);
    }
    struct Case {
        int hole;
        double d, length;
        bool fits;
    } cases[] = {
        {1, 39.9, 20, true},
        {1, 40, 20, false},   // as wide as the element it lies in
        {1, 35, 35, false},   // longer, it reaches the element of diameter 30
        {1, 29, 35, true},
        {3, 49, 25, true},    // from the right end, inside the element of 50
        {3, 45, 31, false},   // reaching into the element of 30
        {1, 0, 90, true},     // no hole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hole << ": " << c.d << " x " << c.length);
        EXPECT_EQ(HoleFits(m, c.hole, c.d, c.length), c.fits);
    }
    // A cone counts by its smaller end.
    m.Outer(1).at(kFeatureType) = Cone;
    m.Outer(1).at(kFeatureParam1) = 35;
    EXPECT_FALSE(HoleFits(m, 1, 36, 20));
}

TEST(InnerElementsTest, ListEntriesStandForTheRecords) {
    const int rows[][3] = {{1, 3, 1}, {2, 3, 2}, {3, 3, 4}, {1, 1, 2}};  // entry, middle, record
    for (const auto& r : rows) EXPECT_EQ(RecordOfListEntry(r[0], r[1]), r[2]);
}

}  // namespace
