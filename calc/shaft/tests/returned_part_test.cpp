// A part returned by the CAD host in a protocol without a shaft: fitted into the current element
// by its group pair (edit mode), a bearing or drive forces taken by the current support or load
// (calculation mode, in both unit systems), and what is refused.

#include <gtest/gtest.h>

#include <map>

#include "shaft/shaft_storage.h"
#include "shaft/unit_system.h"
#include "shaft_fixture.h"
#include "shaft_shell_fixture.h"
#include "shell/common.h"
#include "shell/ini.h"
#include "shell/protocol.h"

using namespace shafttest;
using namespace GlobalHridel;

namespace {

using Values = std::map<int, double>;

class ReturnedPartTest : public ShaftShellTest {
protected:
    // Three elements, 30 x 40, 40 x 60 and 30 x 40, with feature type and both edge kinds set to
    // 1. Only the middle one has its side set to 1, so a part that brings side 0 shows whether the
    // side is kept.
    ShaftModel Shaft() {
        ShaftModel m = MakeShaft({{30, 40}, {40, 60}, {30, 40}});
        for (int i = 1; i <= 3; ++i)
            for (int n : {kLeftEdgeKind, kRightEdgeKind, kFeatureType}) m.Outer(i).at(n) = 1;
        m.Outer(2).at(kFeatureSide) = 1;
        return m;
    }
    // The host's protocol: no shaft, the part's bare keys, the link text, the clipboard object.
    bool Return(ShaftModel& m, const std::string& linkage, const std::map<std::string, std::string>& keys,
                const std::string& object = "RUNDHOLM") {
        std::string protocol;
        Protocol::OpenProtocol(protocol);
        Protocol::PutGlobalData(protocol, "Unit", m.Unit);
        Protocol::PutKeyWord(protocol, "Return", "USEDLINKAGE", linkage);
        for (const auto& [key, value] : keys) Protocol::PutDataParam(protocol, key, value, "");
        std::string clip = "XAVCLIP";
        Protocol::OpenProtocol(clip);
        Protocol::PutKeyWord(clip, "Object", "Object", object);
        Protocol::CloseProtocol(clip);
        RecordingMessages messages;
        // The result says whether a shaft was loaded. The protocol built here holds none, so it is
        // false even when the part was fitted, and the tests look at the model instead.
        return LoadShaftFromProtocol(protocol, m, 0, messages);
    }
};

TEST_F(ReturnedPartTest, EditModeFitsThePartByItsGroupPair) {
    // Some expected values are derived. A key 8 wide gets 8 / 5 + 0.5 = 2.1, rounded to 2, as
    // value 14; the ring on the first element leaves 40 - 1.3 - 2 = 36.7 as value 18; the washer's
    // 2.5 x 28 + 0.5 = 70.5 becomes 70. A length of 0 keeps the element's length in rows 2 and 5,
    // but in row 4 it becomes twice the diameter, 2 x 44 = 88.
    struct Row {
        const char* name;
        const char* linkage;
        std::map<std::string, std::string> keys;
        const char* object;
        int element;  // the element the part lands on
        Values expected;
    } rows[] = {
        /* 1 */ {"key onto element 2 without an offset", "GRP_KEYS~GRP_SHAFTS~2",
                 {{"#xavType", "3"}, {"KEY_B", "8"}, {"KEY_L", "30"}}, "RUNDHOLM", 2,
                 {{kFeatureType, Keyway}, {12, 8}, {11, 30}, {14, 2}, {16, 1}, {kLength, 10}}},
        /* 2 */ {"ring onto the first element takes the part's side", "GRP_RETRINGS~GRP_SHAFTS~1",
                 {{"#xavType", "2"}, {"RR_M", "1.3"}, {"RR_N", "2"}, {"RR_LR", "1"}, {"d", "30"}, {"l", "0"}},
                 "RUNDHOLM", 1, {{kFeatureType, RingGroove}, {kFeatureSide, 1}, {11, 1.3}, {12, 2}, {18, 36.7}, {kLength, 40}}},
        /* 3 */ {"ring onto a middle element keeps its side", "GRP_RETRINGS~GRP_SHAFTS~2",
                 {{"#xavType", "2"}, {"RR_M", "1.3"}, {"RR_LR", "0"}}, "RUNDHOLM", 2, {{kFeatureSide, 1}}},
        /* 4 */ {"a whole shaft piece of this program", "GRP_KEYS~GRP_SHAFTS~2",
                 {{"d", "44"}, {"l", "0"}, {"#xavType", "1"}}, "ROTAC", 2, {{kDiameter, 44}, {kLength, 88}}},
        /* 5 */ {"the name in other letter case goes by its pair", "~~2", {{"d", "44"}, {"l", "0"}}, "rotacalc", 2,
                 {{kDiameter, 44}, {kLength, 60}}},
        /* 6 */ {"washer: slot depth from its diameter, radius 2.5 x depth + 0.5 to even", "GRP_BEARWASHERS~GRP_SHAFTS~3",
                 {{"#xavType", "4"}, {"LW_T", "2"}, {"d", "30"}}, "RUNDHOLM", 3,
                 {{kFeatureType, LockNutThread}, {13, 28}, {14, 70}, {17, 0}}},
        /* 7 */ {"bearing on a plain element", "GRP_BEARS~GRP_SHAFTS~3", {{"l", "16"}, {"d", "35"}}, "RUNDHOLM", 3,
                 {{kFeatureType, Plain}, {kDiameter, 35}, {kLength, 16}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh shaft for each row, since fitting a part changes the element and the current
        // element.
        ShaftModel m = Shaft();
        EXPECT_FALSE(Return(m, row.linkage, row.keys, row.object));
        EXPECT_EQ(m.CurrentElement, row.element);
        for (const auto& [n, v] : row.expected) EXPECT_NEAR(m.Outer(row.element).at(n), v, 1e-9) << "value " << n;
        // A returned part changes an existing element and never inserts one.
        EXPECT_EQ(m.OuterCount, 3);
    }
}

TEST_F(ReturnedPartTest, CalculationModeTakesBearingsAndDriveForces) {
    // The bearing's number decides the type, and the type decides which key gives the width Pb:
    // type 7 takes CC (17), type 5 takes B (16). Rows 3 and 4 bring drive forces, so the support
    // keeps its zeros although the same bearing keys are present.
    struct Row {
        const char* unit;
        const char* linkage;
        const char* object;
        const char* dataFile;
        int TypID;
        double Pb;
    } rows[] = {
        /* 1 */ {"mm", "N024720~GRP_SHAFTS~2", "RUNDHOLM", "XAVDATA|N024720", 7, 17},
        /* 2 */ {"mm", "GRP_BEARS~GRP_SHAFTS~2", "RUNDHOLM", "XAVDATA|N024660", 5, 16},
        /* 3 */ {"mm", "GRP_KEYS~GRP_SHAFTS~2", "TALOV2", "", 0, 0},
        /* 4 */ {"in", "GRP_KEYS~GRP_SHAFTS~2", "TALOV2", "", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.unit) + " " + row.linkage);
        ShaftModel m = Shaft();
        ConvertShaftUnits(m, row.unit);
        AddSupport(m, 0);
        AddLoad(m, 0);
        // This flag switches from fitting the part into an element to giving it to the current
        // support or load.
        m.CalcRunning = true;
        // Row 2's linkage names only the bearing group, so its number can come only from this
        // entry.
        ini::WriteString(Common::GetTempFolder() + "XAVCLIP.tmp", "Main", "DataFile", row.dataFile);
        Return(m, row.linkage,
               {{"DD", "62"}, {"B", "16"}, {"CC", "17"}, {"ZF0", "100"}, {"ZM0", "2"}, {"ZM1", "3"}, {"ZM2", "4"}},
               row.object);
        EXPECT_EQ(m.Supports[0].TypID, row.TypID);
        EXPECT_EQ(m.Supports[0].Pb, row.Pb);
        // Drive moments arrive in newton metres and are stored in N mm, or in pound-force inches
        // for an inch shaft: 3 becomes 3000, then divided by newtons per pound-force times 25.4.
        // Forces need only the first divisor.
        double Nmm = std::string(row.unit) == "in" ? 1 / (kNewtonsPerPoundForce * 25.4) : 1;
        double N = std::string(row.unit) == "in" ? 1 / kNewtonsPerPoundForce : 1;
        bool drive = std::string(row.object) == "TALOV2";
        // The bearing rows carry the same force and moment keys, yet the load must stay at zero
        // for them.
        EXPECT_NEAR(m.Loads[0].ZF0, drive ? 100 * N : 0, 1e-9);
        EXPECT_NEAR(m.Loads[0].ZM0, drive ? 3000 * Nmm : 0, 1e-9);  // the first two moments change places
        EXPECT_NEAR(m.Loads[0].ZM1, drive ? 2000 * Nmm : 0, 1e-9);
        EXPECT_NEAR(m.Loads[0].ZM2, drive ? 4000 * Nmm : 0, 1e-9);
        // The linkage points at element 2 in every row, but in calculation mode the shape must
        // stay as it was.
        EXPECT_EQ(m.Outer(2).type(), Plain);
    }
}

TEST_F(ReturnedPartTest, NothingToFitInto) {
    // A model without elements: the part names element 2, which must be neither created nor
    // written to.
    ShaftModel empty;
    EXPECT_FALSE(Return(empty, "GRP_KEYS~GRP_SHAFTS~2", {{"#xavType", "3"}}));
    EXPECT_EQ(empty.OuterCount, 0);
    // A bearing for a support that does not exist changes nothing.
    ShaftModel m = Shaft();
    m.CalcRunning = true;
    // Points past the end of an empty support list, so the bearing has to be dropped without
    // indexing the list or adding a support.
    m.CurrentSupport = 3;
    Return(m, "GRP_BEARS~GRP_SHAFTS~2", {{"DD", "62"}});
    EXPECT_EQ(m.SupportCount(), 0);
}

}  // namespace
