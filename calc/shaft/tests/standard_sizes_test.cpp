// Standard sizes from the shipped standard-part tables: rows found by diameter against the
// standards' values (DIN 471, DIN 6885, DIN 981/5406, DIN 509), in mm and inch; the feature
// inputs renormalised when the diameter changes; the key length chosen from the standard
// lengths; the edge beside an undercut; stored elements fitted to their feature; and the
// conversion of undercut forms of another standard.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"
#include "shaft/standard_sizes.h"
#include "shaft/standard_tables.h"

using namespace shafttest;
using Database::FillTarget;

namespace {

class StandardSizesTest : public ProgramTest {};

// Rows of the shipped tables picked by diameter give the standards' values.
TEST_F(StandardSizesTest, TablesGiveTheStandardsRows) {
    struct Row {
        const char* table;
        const char* key;
        const char* column;
        const char* diameter;
        FillTarget target;
        const char* unit;
        const char* shown;
    } rows[] = {
        // DIN 471: d 30 -> groove d2 28.6, m 1.6, n 2.1; d 24 -> 22.9; no ring is made for 12.5 or 23.
        {"RETRINGS", "d", "D2", "30", FillTarget::Parameter, "mm", "28.6"},
        {"RETRINGS", "d", "m", "30", FillTarget::Parameter, "mm", "1.6"},
        {"RETRINGS", "d", "nmin", "30", FillTarget::Parameter, "mm", "2.1"},
        {"RETRINGS", "d", "D2", "24", FillTarget::Parameter, "mm", "22.9"},
        {"RETRINGS", "d", "D2", "12.5", FillTarget::Parameter, "mm", "own"},
        {"RETRINGS", "d", "D2", "23", FillTarget::Parameter, "mm", "own"},
        {"RETRINGS", "d", "D2", "1.1811", FillTarget::Parameter, "in", "1.126"},  // 28.6 mm
        {"RETRINGS", "d", "m", "1.1811", FillTarget::Parameter, "in", "0.063"},
        // DIN 6885-1: over 22 up to 30 -> 8 x 7, t1 4; over 38 up to 44 -> 12 x 8, t1 5.
        {"KEYS", "d", "b", "30", FillTarget::Parameter, "mm", "8"},
        {"KEYS", "d", "t1", "30", FillTarget::Parameter, "mm", "4"},
        {"KEYS", "d", "b", "40", FillTarget::Parameter, "mm", "12"},
        {"KEYS", "d", "t1", "40", FillTarget::Parameter, "mm", "5"},
        {"KEYS", "d", "b", "22", FillTarget::Parameter, "mm", "6"},
        // KM 6 / MB 6 (M30 x 1.5): tab slot 5 wide, M 27.5 -> slot depth 2.5.
        {"LOCKWASHERS", "ds", "f", "30", FillTarget::Parameter, "mm", "5"},
        {"LOCKWASHERS", "ds", "M", "30", FillTarget::SlotDepth, "mm", "2.5"},
        {"LOCKWASHERS", "ds", "B", "30", FillTarget::Parameter, "mm", "7"},
        // No lock nut is made for a 32 mm thread (KM 6 is M30, KM 7 M35).
        {"LOCKWASHERS", "ds", "f", "32", FillTarget::Parameter, "mm", "own"},
        // DIN 509 E/F: over 18 up to 80 -> r 0.6 x t1 0.3, f 2.5, g 2.1; up to 18 -> 0.4 x 0.2.
        {"NECKS1", "d", "R", "30", FillTarget::Parameter, "mm", "0.6"},
        {"NECKS1", "d", "h", "30", FillTarget::Parameter, "mm", "0.3"},
        {"NECKS2", "d", "b", "30", FillTarget::Parameter, "mm", "2.5"},
        {"NECKS3", "d", "h1", "30", FillTarget::Parameter, "mm", "0.2"},
        {"NECKS3", "d", "R", "10", FillTarget::Parameter, "mm", "0.4"},
        // Beyond every key no row fits: the control keeps its text.
        {"RETRINGS", "d", "D2", "250", FillTarget::Parameter, "mm", "own"},
        {"LOCKWASHERS", "ds", "M", "120", FillTarget::SlotDepth, "mm", "own"},
        // Edge sizes are raised to the table's least size, never lowered.
        {"NECKS1", "d", "p", "30", FillTarget::EdgeSize, "mm", "0.6"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.table) + " " + r.column + " d=" + r.diameter);
        std::string own = r.target == FillTarget::EdgeSize ? "0.4" : "own";
        EXPECT_EQ(Database::FillStandardValues(Database::StandardTable(r.table), r.key, r.column, r.diameter, own,
                                               r.target, own, r.unit),
                  r.shown);
    }
    int16_t necks = Database::StandardTable("NECKS1");
    EXPECT_EQ(Database::FillStandardValues(necks, "d", "p", "30", "1", FillTarget::EdgeSize, "1", "mm"), "1");
    EXPECT_EQ(Database::FillStandardValues(necks, "d", "nothing", "30", "x", FillTarget::Parameter, "x", "mm"), "x");

    int16_t keys = Database::StandardTable("KEYS");
    EXPECT_EQ(Database::FindStandardRow(keys, "D", "22", "mm"), 5);  // the key column in either case
    EXPECT_EQ(Database::FindStandardRow(keys, "d", "17.5", "mm"), 5);
    EXPECT_FALSE(Database::FindStandardRow(keys, "d", "231", "mm"));
    ASSERT_TRUE(Database::FindStandardRow(keys, "d", "22", "mm"));
    std::vector<std::string> lengths = Database::GetColumnListValues(keys, "L", "mm");
    ASSERT_EQ(lengths.size(), 15u);
    EXPECT_EQ(lengths.front(), "14");
    EXPECT_EQ(lengths.back(), "70");
    EXPECT_EQ(Database::GetColumnListValues(keys, "L", "in").front(), "0.5512");  // 14 mm
    EXPECT_TRUE(Database::GetColumnListValues(keys, "b", "mm").empty());
}

// The diameter typed into the element: a standard ring groove takes the DIN 471 row of the new
// diameter, in mm and in inch, and the element stores it.
TEST_F(StandardSizesTest, ChangingTheDiameterRenormalisesTheFeature) {
    for (const char* unit : {"mm", "in"}) {
        SCOPED_TRACE(unit);
        Start("ISO", unit);
        bool inch = std::string(unit) == "in";
        current().at(kDiameter) = 25;  // a new diameter is typed below
        Feature(RingGroove, true);
        Type(form().Combo2, inch ? "1.5748" : "40");
        Type(form().Combo1, inch ? "1.1811" : "30");
        EXPECT_EQ(form().DCombo(1).Text(), inch ? "0.0827" : "2.1");
        EXPECT_EQ(form().DCombo(2).Text(), inch ? "0.063" : "1.6");
        EXPECT_EQ(form().DCombo(3).Text(), inch ? "1.126" : "28.6");
        EXPECT_EQ(form().DCombo(4).Text(), inch ? "1.4291" : "36.3");  // the rest of the length
        EXPECT_DOUBLE_EQ(current().at(12), inch ? 0.0827 : 2.1);       // RR_N
        EXPECT_DOUBLE_EQ(current().at(11), inch ? 0.063 : 1.6);        // RR_M
        EXPECT_DOUBLE_EQ(current().at(14), inch ? 1.126 : 28.6);       // RR_d1
        // A keyway on 40 mm takes 12 x 8 with t1 5.
        Feature(Keyway, true);
        Type(form().Combo1, inch ? "1.5748" : "40");
        EXPECT_EQ(form().DCombo(5).Text(), inch ? "0.4724" : "12");
        EXPECT_EQ(form().DCombo(6).Text(), inch ? "0.1969" : "5");
    }
    // Choosing the keyway tab on a standard element of 30 fills the key's sizes at once.
    Start("ISO", "mm");
    Feature(Plain, true);
    for (int k = 1; k <= form().TabStrip3.Count(); ++k)
        if (form().TabStrip3.Tabs(k).Tag == "3") form().TabStrip3.Select(k);
    EXPECT_EQ(form().DCombo(5).Text(), "8");
    EXPECT_EQ(form().DCombo(6).Text(), "4");
    // Standard sizes off: the typed sizes stay.
    Start("ISO", "mm");
    Feature(RingGroove, false);
    form().DCombo(2).SetText("5");
    Type(form().Combo1, "30");
    EXPECT_EQ(form().DCombo(2).Text(), "5");
    // A diameter above every ring of the table keeps the groove as it is.
    Feature(RingGroove, true);
    form().DCombo(3).SetText("240");
    editor().ShowingElement = false;
    Type(form().Combo1, "250");
    EXPECT_EQ(form().DCombo(3).Text(), "240");
}

// The key length from the standard lengths of the row (d 22: 14 .. 70 mm).
TEST_F(StandardSizesTest, KeyLengthFromTheStandardLengths) {
    struct Row {
        const char* unit;
        const char* length;  // element length
        const char* typed;
        const char* shown;
    } rows[] = {
        {"mm", "40", "80", "32"},  // above the list: the longest below 85 % of 40
        {"mm", "40", "17", "17"},  // within the list: kept, though no standard length
        {"mm", "10", "4", "14"},   // none below 8.5: the first
        {"mm", "10", "90", "70"},  // ... or the last
        {"in", "1.5748", "3", "1.2598"},  // 32 mm
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.unit) + " " + r.length + " " + r.typed);
        Start("ISO", r.unit);
        Feature(Keyway, true);
        editor().ShowingElement = true;
        form().Combo1.SetText(std::string(r.unit) == "in" ? "0.8661" : "22");
        form().Combo2.SetText(r.length);
        form().DCombo(7).SetText(r.typed);
        editor().ShowingElement = false;
        editor().NormaliseFeatureSizes();
        EXPECT_EQ(form().DCombo(7).Text(), r.shown);
        EXPECT_EQ(form().DCombo(7).ListCount(), 15);
    }
}

// An undercut on the left takes a chamfer of at least the table's size on the left edge; a
// concave radius stays, a larger edge stays; form D touches no edge.
TEST_F(StandardSizesTest, EdgeBesideAnUndercut) {
    struct Row {
        int type;
        int kind;
        const char* size;
        int kindAfter;
        const char* sizeAfter;
    } rows[] = {
        {UndercutA, 2, "0.4", 3, "0.6"},
        {UndercutA, 5, "0.4", 5, "0.6"},
        {UndercutA, 2, "1", 3, "1"},
        {UndercutF, 1, "0", 3, "0.6"},
        {UndercutD, 2, "0.4", 2, "0.4"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.type) + " " + r.size);
        Feature(r.type, true);
        editor().ShowingElement = true;
        form().Option1.SetValue(true);
        form().Combo1.SetText("30");
        form().TabStrip1.Select(r.kind);
        form().Combo3.SetText(r.size);
        editor().ShowingElement = false;
        editor().NormaliseFeatureSizes();
        EXPECT_EQ(form().TabStrip1.SelectedIndex(), r.kindAfter);
        EXPECT_EQ(form().Combo3.Text(), r.sizeAfter);
    }
}

TEST_F(StandardSizesTest, StoredElementsFitTheirFeature) {
    ShaftElement groove;
    groove.at(kDiameter) = 30, groove.at(kLength) = 20, groove.at(kFeatureType) = RingGroove;
    groove.at(12) = 2, groove.at(11) = 1.1, groove.at(18) = 5, groove.at(14) = 32;
    Module1::FitElementToFeature(groove, "mm");
    EXPECT_DOUBLE_EQ(groove.l(), 8.1);
    EXPECT_EQ(groove.at(14), 30);

    struct Row {
        double d, key;
        bool standard, kept;
    } rows[] = {
        {22, 33, true, true},    // between two standard lengths (32, 36): kept
        {22, 80, true, false},   // longer than the longest (70)
        {22, 10, true, false},   // shorter than the shortest (14)
        {22, 80, false, false},  // the flag was off
        {300, 80, true, true},   // no row for the diameter: nothing to check against
    };
    for (const Row& r : rows) {
        ShaftElement key;
        key.at(kDiameter) = r.d, key.at(kFeatureType) = Keyway, key.at(kStandardSize) = r.standard, key.at(11) = r.key;
        Module1::FitElementToFeature(key, "mm");
        EXPECT_EQ(key.at(kStandardSize) == 1, r.kept) << r.d << " " << r.key;
    }
}

TEST_F(StandardSizesTest, UndercutsOfAnotherStandardAreOffered) {
    struct Row {
        const char* standard;
        int type;
        bool ok;
        int result;
        bool asked, beep;
        const char* offered;
    } rows[] = {
        {"CSN", UndercutDinA, true, UndercutG, true, true, "CSN 01 4960 G"},
        {"CSN", UndercutDinA, false, Plain, true, true, "CSN 01 4960 G"},
        {"CSN", UndercutDinB, true, UndercutF, true, true, "CSN 01 4960 F"},
        {"ISO", UndercutDinB, false, Plain, true, false, "CSN 01 4960 F"},
        {"ISO", UndercutDinA, true, UndercutG, true, true, "CSN 01 4960 G"},
        {"DIN", UndercutD, true, UndercutB, true, true, "DIN 509 C"},
        {"DIN", UndercutDinA, true, UndercutDinA, false, false, ""},
        {"ANS", UndercutDinA, true, UndercutDinA, false, false, ""},
        {"CSN", UndercutD, true, UndercutD, false, false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.standard) + " " + std::to_string(r.type));
        std::vector<std::string> questions;
        bool beeped = false;
        int result = Module1::WarnUndercutStandard(r.type, r.standard, [&](const std::string& q, bool beep) {
            questions.push_back(q);
            beeped = beep;
            return r.ok;
        });
        EXPECT_EQ(result, r.result);
        ASSERT_EQ(questions.size(), r.asked ? 1u : 0u);
        if (!r.asked) continue;
        EXPECT_EQ(beeped, r.beep);
        EXPECT_NE(questions[0].find(r.offered), std::string::npos) << questions[0];
        EXPECT_EQ(questions[0].find('%'), std::string::npos) << questions[0];
        bool prefixed = questions[0].rfind("The shaft was designed under another standard", 0) == 0;
        EXPECT_EQ(prefixed, std::string(r.standard) == "CSN" && r.type == UndercutDinB);
    }
}

}  // namespace
