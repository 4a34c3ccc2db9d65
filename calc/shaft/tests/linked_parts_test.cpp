// Parts pasted from the parts program: the fitting rules by link pair in geometry mode, bearings
// and drive loads in calculation mode (in both unit systems), what is refused before anything
// changes, the bearing kinds of data files, and the paste command through the parts program's
// stand-in.

#include <gtest/gtest.h>

#include <map>

#include "shaft/element_keys.h"
#include "shaft/linked_parts.h"
#include "shaft/unit_system.h"
#include "shaft_fixture.h"
#include "shaft_shell_fixture.h"
#include "shell/common.h"
#include "shell/ini.h"
#include "shell/protocol.h"
#include "win/recorder.h"
#include "win/testing.h"

using namespace shafttest;
using namespace GlobalHridel;

namespace {

using Values = std::map<int, double>;  // ShaftElement value number -> value

// Fixture for pasting into a three-element shaft. A test prepares the model, lets Paste write what
// the parts program would leave behind, and calls LoadLinkedParts, which reads the protocol and
// changes the model. The row tests call SetUp and TearDown themselves in each pass, so both must
// be repeatable within one test.
class LinkedPartsTest : public ShaftShellTest {
protected:
    void SetUp() override {
        ShaftShellTest::SetUp();
        // The name outlives a pass, so it is emptied before the protocol is opened again; the
        // tests then use it as the handle for reading and writing.
        protocol.clear();
        Protocol::OpenProtocol(protocol);
        m = MakeShaft({{40, 50}, {30, 40}, {40, 50}});
        // The middle element, diameter 30 and length 40, is the target. Its neighbours of 40/50
        // make a change to the wrong element visible.
        m.CurrentElement = 2;
    }
    void TearDown() override {
        // The data file name is global state that some tests set; left in place, it would decide
        // in the next test whether the clipboard object matches.
        Common::GlobalDataFile.clear();
        ShaftShellTest::TearDown();
    }
    // The parts program's writing: link text, bare keys, clipboard object.
    void Paste(const std::string& linkage, const std::map<std::string, std::string>& keys,
               const std::string& object = "RUNDHOLM") {
        // The link text goes to the protocol that LoadLinkedParts is given, while the object name
        // goes to a separate protocol, XAVCLIP. The default object RUNDHOLM differs from the
        // rotacalc name used below, so it does not ask for a whole element.
        Protocol::PutKeyWord(protocol, "Return", "USEDLINKAGE", linkage);
        for (const auto& [key, value] : keys) Protocol::PutDataParam(protocol, key, value, "");
        std::string clip = "XAVCLIP";
        Protocol::OpenProtocol(clip);
        Protocol::PutKeyWord(clip, "Object", "Object", object);
        Protocol::CloseProtocol(clip);
    }
    // Writes straight into element 2 without any fitting, so a row can start from whatever state
    // its rule needs.
    void SetElement(const Values& values) {
        for (const auto& [n, v] : values) m.Outer(2).at(n) = v;
    }
    std::string protocol;
    ShaftModel m;
};

// Geometry mode: each rule on the current element (values by number; 11.. the feature values).
TEST_F(LinkedPartsTest, GeometryModeFitsThePartByItsLinkPair) {
    // Bearings: with a ring groove the length becomes 15 + 2 + 1.2 = 18.2, and value 14, equal to
    // the diameter 30, ends 0.01 lower. Without a length the element gets twice the diameter, 2 x
    // 35 = 70. Ring on a plain element: value 18 is what the groove leaves of the length, 40 - 1.3
    // - 1.1 = 37.6.
    struct Row {
        const char* name;
        const char* linkage;
        // Numbers not listed keep what MakeShaft gave them, so an empty map means the untouched
        // 30/40 element.
        Values before;
        // Keys: value 14 is a quarter of the width, rounded to a whole number: 8 gives 2, 10 gives
        // 2.5 and so 2, 12.5 gives 3.125 and so 3. A key of 20 leaves the length at 40, but one of
        // 45 does not fit and stretches the element to 48.
        std::map<std::string, std::string> keys;
        const char* answer;  // the nut and washer questions
        // Only the listed numbers are compared. For the washer, value 13 is 30 - 28 = 2 and value
        // 14 is 1 + 5 = 6. A section with side 2 leaves the stored side 1 alone, while side 0
        // overwrites it.
        Values expected;
    } rows[] = {
        /* 1 */ {"bearing keeps the ring groove", "GRP_BEARS~GRP_SHAFTS~2",
                 {{kFeatureType, RingGroove}, {11, 2}, {12, 1.2}, {14, 30}},
                 {{"l", "15"}},
                 "",
                 {{kFeatureType, RingGroove}, {13, 15}, {kLength, 18.2}, {14, 30 - 0.01f}}},
        /* 2 */ {"bearing on a plain element without length", "GRP_BEARS~GRP_SHAFTS~2",
                 {{kFeatureType, Keyway}, {11, 0}},
                 {{"l", "0"}, {"d", "35"}},
                 "",
                 {{kFeatureType, Plain}, {kDiameter, 35}, {kLength, 70}}},
        /* 3 */ {"ring onto a plain element", "GRP_RETRINGS~GRP_SHAFTS~2",
                 {},
                 {{"RR_M", "1.3"}, {"RR_N", "1.1"}, {"RR_d1", "28.6"}},
                 "",
                 {{kFeatureType, RingGroove}, {11, 1.3}, {12, 1.1}, {14, 28.6}, {kLength, 40}, {18, 37.6}}},
        /* 4 */ {"key width 8", "GRP_KEYS~GRP_SHAFTS~2", {}, {{"KEY_B", "8"}, {"KEY_L", "20"}}, "",
                 {{kFeatureType, Keyway}, {12, 8}, {11, 20}, {14, 2}, {16, 1}, {kLength, 40}}},
        /* 5 */ {"key width 10 rounds half to even", "GRP_KEYS~GRP_SHAFTS~2", {}, {{"KEY_B", "10"}}, "",
                 {{14, 2}}},
        /* 6 */ {"key width 12.5", "GRP_KEYS~GRP_SHAFTS~2", {}, {{"KEY_B", "12.5"}}, "", {{14, 3}}},
        /* 7 */ {"key longer than the element", "GRP_KEYS~GRP_SHAFTS~2", {}, {{"KEY_B", "8"}, {"KEY_L", "45"}}, "",
                 {{14, 2}, {kLength, 48}}},
        /* 8 */ {"nut added to the thread", "GRP_BEARNUTS~GRP_SHAFTS~2", {{11, 10}},
                 {{"LW_L", "8"}, {"LW_TT", "0"}}, "Yes", {{kFeatureType, LockNutThread}, {11, 18}, {17, 8}}},
        /* 9 */ {"nut replacing the thread", "GRP_BEARNUTS~GRP_SHAFTS~2", {{11, 10}}, {{"LW_L", "8"}}, "No",
                 {{11, 8}, {17, 8}}},
        /* 14 */ {"nut when nobody answers", "GRP_BEARNUTS~GRP_SHAFTS~2", {{11, 10}}, {{"LW_L", "8"}}, "",
                  {{11, 8}, {17, 8}}},
        /* 10 */ {"washer", "GRP_BEARWASHERS~GRP_SHAFTS~2", {{14, 1}, {11, 5}},
                  {{"d", "30"}, {"LW_T", "28"}}, "",
                  {{kFeatureType, LockNutThread}, {13, 2}, {14, 6}, {17, 5}}},
        /* 11 */ {"shaft section side 2 keeps the side", "GRP_SHAFTS~GRP_SHAFTS~2", {{kFeatureSide, 1}},
                  {{"#xavType", "6"}, {"NA_LR", "2"}, {"NA_b", "4"}, {"d", "33"}}, "",
                  {{kFeatureType, UndercutA}, {kFeatureSide, 1}, {11, 4}, {kDiameter, 33}}},
        /* 13 */ {"shaft section side 0 is taken", "GRP_SHAFTS~GRP_SHAFTS~2", {{kFeatureSide, 1}},
                  {{"#xavType", "6"}, {"NA_LR", "0"}}, "", {{kFeatureType, UndercutA}, {kFeatureSide, 0}}},
        /* 12 */ {"one tilde: an other part", "GRP_KEYS~", {{kFeatureType, Keyway}}, {{"d", "32"}}, "",
                  {{kFeatureType, Plain}, {kDiameter, 32}, {kLength, 40}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh shaft and protocol for each row; otherwise the sizes fitted by one row would be
        // the starting state of the next.
        SetUp();
        SetElement(row.before);
        Paste(row.linkage, row.keys);
        // An answer is queued only if the row has one. With "Yes" the nut's 8 is added to the
        // thread, 10 + 8 = 18; with "No", or no answer at all, it replaces the 10.
        if (*row.answer) win::answers().push(row.answer);
        ASSERT_TRUE(LoadLinkedParts(protocol, m));
        for (const auto& [n, v] : row.expected) EXPECT_NEAR(m.Outer(2).at(n), v, 1e-6) << "value " << n;
        EXPECT_EQ(m.Outer(1).l(), 50);  // only the current element changes
        std::string left;
        Protocol::GetDataParam(protocol, "d", left, "", "");
        EXPECT_EQ(left, "");  // the bare keys are emptied
        TearDown();
    }
}

TEST_F(LinkedPartsTest, KeyOffsetInInchesIsRoundedToTheDimensionStep) {
    // Converted before the paste, so the key width is read as inches: a quarter of 0.315 is
    // 0.07875, which is 19.7 steps of 0.004 and goes to 20 steps, 0.08.
    ConvertShaftUnits(m, "in");
    Paste("GRP_KEYS~GRP_SHAFTS~2", {{"KEY_B", "0.315"}});  // 8 mm
    ASSERT_TRUE(LoadLinkedParts(protocol, m));
    EXPECT_NEAR(m.Outer(2).at(14), 0.08, 1e-12);  // 2 mm, on the 0.004 in step
}

TEST_F(LinkedPartsTest, WholeElementOnlyForAMatchingClipboardObject) {
    Common::GlobalDataFile = "rotacalc";
    for (const char* object : {"", "ROTACALC"}) {
        SCOPED_TRACE(object);
        SetUp();
        // Set again in each pass because TearDown has cleared it. The object is in capitals and
        // this name is not, so the match must ignore case.
        Common::GlobalDataFile = "rotacalc";
        SetElement({{kFeatureType, Keyway}, {12, 8}});
        // Nt is in radians: 0.174533 is the 10 degrees expected in the element's feature angle.
        Paste("", {{"d", "36"}, {"l", "44"}, {"#xavType", "1"}, {"Nt", "0.174533"}}, object);
        ASSERT_TRUE(LoadLinkedParts(protocol, m));
        // Diameter and type come out the same for both objects, so only the angle below tells the
        // two ways apart.
        EXPECT_EQ(m.Outer(2).d(), 36);
        EXPECT_EQ(m.Outer(2).type(), Plain);
        // A matching object replaces the element whole (its feature angle too); an empty one is
        // an other part, fitted by its sizes only.
        EXPECT_NEAR(m.Outer(2).at(kFeatureAngle), *object ? 10 : 0, 1e-4);
        TearDown();
    }
}

// Calculation mode: a bearing for the current support, drive forces for the current load; the
// element's feature stays.
TEST_F(LinkedPartsTest, CalculationModeTakesBearingsAndDriveLoads) {
    // DD is the bearing's outer diameter, which ends in Pdd. Pb is taken from CC (17) for kind 7
    // and from B (16) for kind 5. In row 3 DD equals the 40 of element 1: the call still succeeds,
    // but it beeps and leaves the support's values at 0.
    struct Row {
        const char* unit;
        const char* linkage;
        const char* object;
        const char* dataFile;
        double DD;
        int TypID;
        double Pb, Pdd;
        bool beep;
    } rows[] = {
        /* 1 */ {"mm", "GRP_BEARS~GRP_SHAFTS~2", "RUNDHOLM", "XAVDATA|N024720.cbf", 62, 7, 17, 62, false},
        /* 2 */ {"mm", "N024720~GRP_SHAFTS~2", "RUNDHOLM", "XAVDATA|N024660.cbf", 62, 5, 16, 62, false},
        /* 3 */ {"mm", "GRP_BEARS~GRP_SHAFTS~2", "RUNDHOLM", "XAVDATA|N024641.cbf", 40, 0, 0, 0, true},
        /* 4 */ {"mm", "GRP_KEYS~GRP_SHAFTS~2", "TALOV2", "", 0, 0, 0, 0, false},
        /* 5 */ {"in", "GRP_KEYS~GRP_SHAFTS~2", "TALOV2", "", 0, 0, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.unit) + " " + row.linkage + " " + row.dataFile);
        SetUp();
        ConvertShaftUnits(m, row.unit);
        AddSupport(m, 0);
        // Set after the unit conversion, so the line load is 1 in both systems and must still be 1
        // after the forces are pasted.
        AddLoad(m, 0).ZQ0 = 1;
        m.CalcRunning = true;
        m.Outer(1).at(kFeatureType) = Keyway;
        m.CurrentElement = 1;
        // The bearing kind follows the number in this data file entry. Row 2 shows it winning over
        // the link text, which names 24720 while the file names 24660 and gives kind 5.
        ini::WriteString(Common::GetTempFolder() + "XAVCLIP.tmp", "Main", "DataFile", row.dataFile);
        Paste(row.linkage, {{"DD", std::to_string(row.DD)}, {"B", "16"}, {"CC", "17"}, {"Fy", "100"},
                            {"Fz", "-50"}, {"Fx", "10"}, {"Mz", "2"}, {"My", "3"}, {"Mx", "4"}},
              row.object);
        // Drops earlier events so that the beep count belongs to this load alone.
        win::recorder().clear();
        ASSERT_TRUE(LoadLinkedParts(protocol, m));
        EXPECT_EQ(m.Outer(1).type(), Keyway);
        EXPECT_EQ(m.Supports[0].TypID, row.TypID);
        EXPECT_EQ(m.Supports[0].Pb, row.Pb);
        EXPECT_EQ(m.Supports[0].Pdd, row.Pdd);
        EXPECT_EQ(win::recorder().events("beep").size(), row.beep ? 1u : 0u);
        const LoadRecord& l = m.Loads[0];
        if (std::string(row.object) == "TALOV2") {
            // The pasted forces are in N and the moments in N m. The model holds N and N mm, or
            // lbf and lbf in for an inch shaft, hence the factor 1000 in the expected moments and
            // the extra 25.4 here.
            double N = std::string(row.unit) == "in" ? 1 / kNewtonsPerPoundForce : 1;
            double Nmm = std::string(row.unit) == "in" ? 1 / (kNewtonsPerPoundForce * 25.4) : 1;
            // The axes change order: index 0 takes y for the force but z for the moment, and index
            // 2 takes x for both.
            EXPECT_NEAR(l.ZF0, 100 * N, 1e-9);
            EXPECT_NEAR(l.ZF1, -50 * N, 1e-9);
            EXPECT_NEAR(l.ZF2, 10 * N, 1e-9);
            EXPECT_NEAR(l.ZM0, 2000 * Nmm, 1e-9);  // 17.70 lbf*in for 2 N*m
            EXPECT_NEAR(l.ZM1, 3000 * Nmm, 1e-9);
            EXPECT_NEAR(l.ZM2, 4000 * Nmm, 1e-9);
            EXPECT_EQ(l.ZQ0, 1);
        } else {
            EXPECT_EQ(l.ZF0, 0);
        }
        TearDown();
    }
}

TEST_F(LinkedPartsTest, RefusedBeforeAnythingChanges) {
    // Each row has one wrong index on a shaft of three elements: rows 1 and 2 the support's
    // element in calculation mode, row 3 the current element in geometry mode.
    struct Row {
        const char* name;
        bool calc;
        int support;      // the current support's element
        int current;      // the current element
    } rows[] = {
        /* 1 */ {"support on element 26", true, 26, 2},
        /* 2 */ {"support on element 0", true, 0, 2},
        /* 3 */ {"no current element", false, 1, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        AddSupport(m, 0).PShaftID = static_cast<int16_t>(row.support);
        m.CalcRunning = row.calc;
        m.CurrentElement = static_cast<int16_t>(row.current);
        m.Outer(2).at(kFeatureType) = Keyway;
        Paste("GRP_BEARS~GRP_SHAFTS~2", {{"DD", "90"}, {"d", "12"}});
        // Copied after the row's set-up and before the load, so the comparison covers every value
        // of element 2.
        ShaftModel before = m;
        EXPECT_FALSE(LoadLinkedParts(protocol, m));
        EXPECT_EQ(m.Outer(2).values, before.Outer(2).values);
        EXPECT_EQ(m.Supports[0].Pdd, 0);
        std::string left;
        // A successful load empties the bare keys; a refused one must leave them, so "d" still
        // reads 12.
        Protocol::GetDataParam(protocol, "d", left, "", "");
        EXPECT_EQ(left, "12");
        TearDown();
    }
}

TEST(BearingKinds, StandardNumbersOfDataFiles) {
    // The rows sit on the edges of the ranges: 24646 is still kind 2 and 24647 falls back to 1;
    // 24665 is still kind 5 and 24666 falls back to 1. A name without digits gives number 0, which
    // also has kind 1.
    struct Row {
        const char* dataFile;
        int number, kind;
    } rows[] = {
        /* 1 */ {"XAVDATA|N024720.cbf", 24720, 7}, /* 2 */ {"xavdata|n024660", 24660, 5},
        /* 3 */ {"XAVDATA|N024641", 24641, 1},     /* 4 */ {"AB24645", 24645, 2},
        /* 5 */ {"AB24646", 24646, 2},             /* 6 */ {"AB24647", 24647, 1},
        /* 7 */ {"AB24650", 24650, 5},             /* 8 */ {"AB24665", 24665, 5},
        /* 9 */ {"AB24666", 24666, 1},             /* 10 */ {"AB24670", 24670, 3},
        /* 11 */ {"AB24700", 24700, 4},            /* 12 */ {"AB24705", 24705, 6},
        /* 13 */ {"AB24680", 24680, 8},            /* 14 */ {"", 0, 1},
        /* 15 */ {"X|ABCDEFG", 0, 1},              /* 16 */ {"X|N0247", 247, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dataFile);
        EXPECT_EQ(BearingStandardNumber(row.dataFile), row.number);
        EXPECT_EQ(BearingKind(BearingStandardNumber(row.dataFile)), row.kind);
    }
}

// The paste command through the parts program's stand-in: nothing pasted, a part pasted, and
// a parts program that is not there.
TEST_F(LinkedPartsTest, PasteCommandThroughThePartsProgram) {
    std::string clip = "PARTCLIP";
    Protocol::OpenProtocol(clip);
    Protocol::PutKeyWord(clip, "Return", "UsedLinkage", "GRP_RETRINGS~GRP_SHAFTS~2");
    Protocol::PutDataParam(clip, "RR_M", "1.3", "mm");
    // The scripts below name this file as their protocol, so it has to exist before the first
    // paste.
    root.write("tools/clip.txt", Protocol::GetWholeProtocol(clip));
    Common::GlobalProtocolName = protocol;
    Common::GlobalDataFile = "rotacalc";
    // Row 1 offers the same protocol as row 2 but with Result=0, so its ring must be ignored. Row
    // 3 makes the program unavailable, which has to end in one error message.
    struct Row {
        const char* script;
        int type;
        size_t errors;
    } rows[] = {
        /* 1 */ {"[CopyFromClipboard]\nResult=0\nProtocol=clip.txt\n", Plain, 0},
        /* 2 */ {"[CopyFromClipboard]\nResult=1\nProtocol=clip.txt\n", RingGroove, 0},
        /* 3 */ {"[CBase]\nAvailable=0\n", Plain, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script);
        // Resets the type only, so the ring groove of row 2 cannot pass for a result of row 3.
        m.Outer(2).at(kFeatureType) = Plain;
        root.write("tools/Rundholm.CBase.ini", row.script);
        win::recorder().clear();
        PFunctions::PasteFromClipboard("Rotacalc", "ROTACALC", m);
        EXPECT_EQ(m.Outer(2).type(), row.type);
        // Counts only boxes with this exact text; each comparison adds 1 or 0.
        size_t errors = 0;
        for (const win::Event& e : win::recorder().events("messagebox"))
            errors += e.field("text") == "ERROR in Paste Object";
        EXPECT_EQ(errors, row.errors);
    }
    // Still the groove width from row 2: the reset in the loop touches only the type, and the
    // failed paste of row 3 must not write values.
    EXPECT_EQ(m.Outer(2).at(11), 1.3);
}

}  // namespace
