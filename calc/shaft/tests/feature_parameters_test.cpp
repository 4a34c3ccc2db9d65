// The feature parameter table: invariants of its rows, the standard-part tables by calculation
// standard, the check of entries, and which element values are lengths.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "shaft/feature_parameters.h"
#include "shaft/shaft_model.h"

using namespace GlobalHridel;

namespace {

// Checks the feature parameter table, which InitParameterTable fills for a calculation standard
// and ParameterRow, ParameterKey and CheckParameterEntry read by row number, counted from 1. The
// table is shared state, so the tests that read it fill it first; a standard left by an earlier
// test would change the undercut rows. The six handles are all different, so a row's stdTable
// tells which of them it was given.
const StandardTableHandles kHandles{1, 2, 3, 4, 5, 6};

TEST(FeatureParameters, RowsEditOneFeatureValueEach) {
    InitParameterTable("ISO", kHandles);
    std::set<std::pair<int, int>> edited;
    for (int r = 1; r <= kParameterCount; ++r) {
        SCOPED_TRACE(r);
        const FeatureParameter& p = ParameterRow(r);
        EXPECT_GE(p.featureType, 2);
        EXPECT_LE(p.featureType, 17);
        EXPECT_GE(p.valueIndex, 11);
        EXPECT_LE(p.valueIndex, 18);
        // insert reports false for a pair already in the set, so two rows editing the same value
        // of one feature type fail here.
        EXPECT_TRUE(edited.insert({p.featureType, p.valueIndex}).second);
    }
    EXPECT_EQ(ParameterRow(44).valueIndex, 17);  // the DIN form A width, as the protocol keys keep it
    EXPECT_EQ(ParameterKey(44), "NDA_b2");
    EXPECT_EQ(ParameterRow(70).stdColumn, "stoupani zavitu");
    EXPECT_EQ(ParameterRow(70).keyColumn, "ds");
    // Row 70 is the last; the row after it throws instead of returning something.
    EXPECT_THROW(ParameterRow(71), std::out_of_range);
}

// Among the rows checked, only 17 to 25 move with the standard: handle 5 for DIN, otherwise 4. The
// name is compared with its case, so din is treated like ISO.
TEST(FeatureParameters, UndercutTablesFollowTheStandard) {
    struct Row {
        const char* standard;
        int16_t formsAB;
    } rows[] = {{"DIN", 5}, {"ISO", 4}, {"ANS", 4}, {"din", 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.standard);
        InitParameterTable(row.standard, kHandles);
        for (int r = 17; r <= 25; ++r) EXPECT_EQ(ParameterRow(r).stdTable, row.formsAB) << r;
        for (int r = 26; r <= 30; ++r) EXPECT_EQ(ParameterRow(r).stdTable, 5) << r;
        for (int r = 43; r <= 53; ++r) EXPECT_EQ(ParameterRow(r).stdTable, 4) << r;
        EXPECT_EQ(ParameterRow(1).stdTable, 1);
        // 0 stands for a row without a standard table, the same value a row gets when the tables
        // are not opened.
        EXPECT_EQ(ParameterRow(54).stdTable, 0);
    }
    InitParameterTable("ISO", {});  // tables not opened
    EXPECT_EQ(ParameterRow(5).stdTable, 0);
}

// Entries are cut to whole numbers where the row asks for it and then kept in its range. Row 9
// turns 7.8 into 7 and 60 into 50; row 65 turns 2.5 into 3, its least value. A missing entry gives
// 1 in row 9 and 0 in row 5. Row 8 takes -5 as it is, while row 5 raises it to 0.
TEST(FeatureParameters, EntriesAreCheckedAgainstTheirRow) {
    InitParameterTable("ISO", kHandles);
    struct Row {
        int row;
        std::optional<double> entry;
        double expected;
    } rows[] = {
        /* 1 */ {9, std::nullopt, 1}, /* 2 */ {9, 7.8, 7},   /* 3 */ {9, 0, 1},     /* 4 */ {9, 60, 50},
        /* 5 */ {8, -5, -5},          /* 6 */ {5, -5, 0},    /* 7 */ {65, 2.5, 3},  /* 8 */ {65, 100.9, 100},
        /* 9 */ {5, std::nullopt, 0}, /* 10 */ {5, 12.5, 12.5}, /* 11 */ {5, 1e7, 999999},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(CheckParameterEntry(row.row, row.entry), row.expected);
    }
}

// The same value number can be a length in one type and not in another: value 11 is one for a
// cone, but not for a prism or a plain element.
TEST(FeatureParameters, LengthValuesByFeatureType) {
    struct Row {
        int type, value;
        bool length;
    } rows[] = {
        /* 1 */ {Plain, kDiameter, true},      /* 2 */ {Plain, kLength, true},
        /* 3 */ {Plain, kLeftEdgeSize, true},  /* 4 */ {Plain, kLeftEdgeKind, false},
        /* 5 */ {Plain, kFeatureAngle, false}, /* 6 */ {Plain, kLeftEdgeAngle, false},
        /* 7 */ {Keyway, 14, true},            /* 8 */ {Keyway, 16, false},  // KEY_n
        /* 9 */ {LockNutThread, 15, false},    /* 10 */ {LockNutThread, 16, false},  // pitch, kind
        /* 11 */ {UndercutF, 15, false},       /* 12 */ {UndercutDinA, 17, true},
        /* 13 */ {Prism, 11, false},           /* 14 */ {Prism, 12, true},
        /* 15 */ {Cone, 11, true},             /* 16 */ {ReliefNotchA, 12, true},
        /* 17 */ {Plain, 11, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + " value " + std::to_string(row.value));
        EXPECT_EQ(IsLengthValue(row.type, row.value), row.length);
    }
}

}  // namespace
