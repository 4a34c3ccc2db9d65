// The whole shaft in its protocol: a golden protocol written from a shaft with features, bores,
// bearings and loads, read back into the same shaft and written again key for key; counts kept
// within the tables; the insertion point; material switches.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "shaft/element_keys.h"
#include "shaft/graphs.h"
#include "shaft/shaft_storage.h"
#include "shaft_fixture.h"
#include "shaft_shell_fixture.h"
#include "shell/protocol.h"
#include "win/files.h"
#include "win/recorder.h"

using namespace shafttest;
using namespace GlobalHridel;

namespace {

// Keyway 40 x 60, undercut A (left) with allowance 0.2, shoulder 50 x 180, cone 50 -> 40 x 60,
// a bore of 10 over 100 then none; a ball bearing and a plain axial support; three loads.
ShaftModel StoredShaft() {
    ShaftModel m = MakeShaft({{40, 60}, {40, 10}, {50, 180}, {50, 60}});
    m.Outer(1).at(kFeatureType) = Keyway;
    m.Outer(1).at(11) = 40;
    m.Outer(1).at(12) = 12;
    m.Outer(1).at(13) = 5;
    m.Outer(1).at(14) = 10;
    m.Outer(1).at(16) = 1;
    m.Outer(2).at(kFeatureType) = UndercutA;
    m.Outer(2).at(11) = 4;
    m.Outer(2).at(14) = 0.4;
    m.Outer(2).at(13) = 0.6;
    m.Outer(2).at(12) = 2;
    m.Outer(2).at(18) = 0.2;
    m.Outer(4).at(kFeatureType) = Cone;
    m.Outer(4).at(kFeatureParam1) = 40;
    m.Outer(3).at(kFeatureAngle) = 90;
    m.Outer(3).at(kLeftEdgeKind) = 2;
    m.Outer(3).at(kLeftEdgeSize) = 1.5;
    for (int i = 1; i <= 4; ++i) {
        m.Outer(i).at(kLeftEdgeAngle) = 45;
        m.Outer(i).at(kRightEdgeAngle) = 45;
        if (m.Outer(i).at(kLeftEdgeKind) == 0) m.Outer(i).at(kLeftEdgeKind) = 1;
        m.Outer(i).at(kRightEdgeKind) = 1;
    }
    m.CurrentElement = 3;
    m.InnerCount = 2;
    m.Inner(1).at(kDiameter) = 10;
    m.Inner(1).at(kLength) = 100;
    m.Inner(2).at(kLength) = 210;
    m.Material = "C45";
    m.MatID = "{MAT-45}";
    m.Density = 7850;
    m.SelfWeight = true;
    m.ShearDeflection = true;
    m.ApplyMaterialSwitches();
    m.ndx = 200;
    m.InsPtX = 0;
    SupportRecord& a = AddSupport(m, 20);
    a.TypID = 1;
    a.Pdd = 80;
    a.axial = 1;
    AddSupport(m, 280, 2e-5);
    LoadRecord& f = AddLoad(m, 150);
    f.ZF0 = 2000;
    f.ZF1 = -500;
    f.ZF2 = 300;
    f.ZM2 = 1e5;
    AddLoad(m, 300).ZM2 = -1e5;
    LoadRecord& q = AddLoad(m, 200);
    q.ZQ1 = 1.5;
    AddLoad(m, 250).ZQ1 = -1.5;
    return m;
}

struct Saved {
    std::string text;
    ShaftModel model;
};

Saved SaveCalculated(ShaftModel m) {
    ShaftResults r = Solve(m);
    ShaftGraphs g;
    Vypocet::ComputeReducedStressGraph(m, r, g);
    std::string protocol;
    Protocol::OpenProtocol(protocol);
    SaveShaftToProtocol(protocol, m, r, g, 3);
    return {Protocol::GetWholeProtocol(protocol), m};
}

TEST_F(ShaftShellTest, GoldenProtocolLoadsAndSavesBackUnchanged) {
    Saved first = SaveCalculated(StoredShaft());
    if (std::getenv("SHAFT_WRITE_GOLDEN")) win::writeFileAtomic("/tmp/shaft_protocol.txt", first.text);
    EXPECT_EQ(first.text, Golden("shaft_protocol.txt"));

    std::string protocol;
    Protocol::OpenProtocol(protocol);
    Protocol::SetWholeProtocol(protocol, first.text);
    ShaftModel loaded;
    RecordingMessages messages;
    ASSERT_TRUE(LoadShaftFromProtocol(protocol, loaded, 0, messages));
    EXPECT_TRUE(messages.warnings.empty());
    const ShaftModel& m = first.model;
    ASSERT_EQ(loaded.OuterCount, m.OuterCount);
    // The common values of every element (feature values a type does not store carry over from
    // the element before, as the reader's working element does; the second save shows that
    // nothing stored changed).
    for (int i = 1; i <= m.OuterCount; ++i)
        for (int v : {1, 2, 3, 4, 5, 6, 7, 8, 10, 20, 21})
            EXPECT_NEAR(loaded.Outer(i).at(v), m.Outer(i).at(v), 1e-4) << i << " value " << v;
    EXPECT_EQ(loaded.Outer(2).at(18), 0.2);
    EXPECT_EQ(loaded.Outer(4).param1(), 40);
    EXPECT_EQ(loaded.CurrentElement, 3);
    EXPECT_EQ(loaded.InnerCount, 2);
    EXPECT_EQ(loaded.Inner(2).l(), 210);
    EXPECT_EQ(loaded.Material, "C45");
    EXPECT_EQ(loaded.MatID, "{MAT-45}");
    EXPECT_NEAR(loaded.ro, 7.85e-6, 1e-18);
    EXPECT_EQ(loaded.Beta, 1.188);
    EXPECT_EQ(loaded.ndx, 200);
    ASSERT_EQ(loaded.SupportCount(), 2);
    ASSERT_EQ(loaded.LoadCount(), 4);
    EXPECT_EQ(loaded.Supports[0].TypID, 1);
    EXPECT_NEAR(loaded.Supports[1].Pp, 2e-5, 1e-15);
    EXPECT_NEAR(loaded.Loads[0].ZM2, 1e5, 1e-9);
    // Saved again after its own calculation, the protocol is the same, key for key.
    Saved second = SaveCalculated(loaded);
    EXPECT_EQ(second.text, first.text);
}

// Counts the tables cannot hold are refused, not cut: the model keeps what it had and the
// refusal names the key and its value.
TEST_F(ShaftShellTest, StoredCountsStayWithinTheTables) {
    struct Row {
        const char* name;
        const char* count;
        const char* holes;
        const char* supports;
        bool loaded;
        int outer, inner, supportCount;
        const char* refusedKey;
    };
    const Row rows[] = {
        {"returned part", "0", "0", "2", false, 0, 0, 0, ""},
        {"30 elements", "30", "2", "2", false, 0, 0, 0, "#xavCount"},
        {"25 elements", "25", "0", "2", true, 25, 0, 2, ""},
        {"negative holes", "2", "-2", "2", false, 0, 0, 0, "Holes"},
        {"nine holes", "2", "9", "2", false, 0, 0, 0, "Holes"},
        {"six holes", "2", "6", "2", true, 2, 6, 2, ""},
        {"one support is read", "2", "0", "1", true, 2, 0, 1, ""},
        {"negative supports", "2", "0", "-3", false, 0, 0, 0, "#xavnSupports"},
        {"more supports than a calculation takes", "2", "0", "101", false, 0, 0, 0, "#xavnSupports"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string protocol;
        Protocol::OpenProtocol(protocol);
        Protocol::PutDataParam(protocol, "#xavCount", row.count, "ND");
        for (int i = 1; i <= 30 && std::string(row.count) != "0"; ++i) {
            Protocol::PutDataParam(protocol, "d_" + std::to_string(i), "20", "mm");
            Protocol::PutDataParam(protocol, "l_" + std::to_string(i), "10", "mm");
        }
        Protocol::PutDataParam(protocol, "Holes", row.holes, "ND");
        // Stretches without a bore that reach the end of the 20 mm shaft.
        for (int k = 1; k <= std::atoi(row.holes); ++k) {
            Protocol::PutDataParam(protocol, "HoleD_" + std::to_string(k), "0", "mm");
            Protocol::PutDataParam(protocol, "HoleL_" + std::to_string(k), k < 6 ? "3" : "5", "mm");
        }
        Protocol::PutDataParam(protocol, "#xavnSupports", row.supports, "ND");
        Protocol::PutDataParam(protocol, "PShaftID_0", "1", "ND");
        Protocol::PutDataParam(protocol, "PXrel_0", "3", "mm");
        Protocol::PutDataParam(protocol, "PShaftID_1", "1", "ND");
        Protocol::PutDataParam(protocol, "PXrel_1", "5", "mm");
        ShaftModel m;
        m.OuterCount = 1;  // what the program held before
        RecordingMessages messages;
        Common::LoadFault refused;
        EXPECT_EQ(LoadShaftFromProtocol(protocol, m, 0, messages, &refused), row.loaded);
        EXPECT_EQ(refused.key, row.refusedKey);
        if (!row.loaded) {
            EXPECT_EQ(m.OuterCount, 1);
            continue;
        }
        EXPECT_EQ(m.OuterCount, row.outer);
        EXPECT_EQ(m.InnerCount, row.inner);
        EXPECT_EQ(m.SupportCount(), row.supportCount);
        // (Elements without a type key are reported as unsupported and become plain.)
        EXPECT_EQ(m.Outer(1).type(), Plain);
        if (row.supportCount) {
            EXPECT_EQ(m.Supports[0].PXrel, 3);
        }
    }
}

TEST_F(ShaftShellTest, StoredNumbersBeyondSixteenBitsAreRefused) {
    std::string protocol;
    Protocol::OpenProtocol(protocol);
    Protocol::PutDataParam(protocol, "#xavCount", "1", "ND");
    Protocol::PutDataParam(protocol, "#xavnSupports", "2", "ND");
    Protocol::PutDataParam(protocol, "PShaftID_0", "1e10", "ND");
    Protocol::PutDataParam(protocol, "TypID_0", "-1e300", "ND");
    Protocol::PutDataParam(protocol, "axial_0", "nan", "ND");
    Protocol::PutDataParam(protocol, "PShaftID_1", "2.7", "ND");
    Protocol::PutDataParam(protocol, "#xavnForces", "1", "ND");
    Protocol::PutDataParam(protocol, "ZShaftID_0", "-40000", "ND");
    Protocol::PutDataParam(protocol, "ndx", "1e99", "ND");
    ShaftModel m;
    RecordingMessages messages;
    // Ids and counts beyond their range refuse the load; the model keeps its shaft.
    const int before = m.OuterCount;
    EXPECT_FALSE(LoadShaftFromProtocol(protocol, m, 0, messages));
    EXPECT_EQ(m.OuterCount, before);
}

TEST_F(ShaftShellTest, TheInsertionPointStaysOverLoadAndSaveRounds) {
    // Element 1 is stored without length; the undercut to its right lends it its allowance, which
    // the load takes out again (element 1 then has length -5.08 in the model).
    ShaftModel m = MakeShaft({{30, -5.08}, {29, 20}, {40, 50}});
    for (int i = 1; i <= 3; ++i)
        for (int n : {kLeftEdgeKind, kRightEdgeKind, kFeatureType}) m.Outer(i).at(n) = 1;
    m.Outer(2).at(kFeatureType) = UndercutA;
    m.Outer(2).at(kFeatureSide) = 0;
    m.Outer(2).at(18) = 5.08;
    std::string protocol;
    Protocol::OpenProtocol(protocol);
    Protocol::PutGlobalData(protocol, "Unit", "mm");
    GlobalHridel::SaveShaftToProtocol(protocol, m, ShaftResults{}, ShaftGraphs{}, 0);
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        ShaftModel loaded;
        RecordingMessages messages;
        ASSERT_TRUE(LoadShaftFromProtocol(protocol, loaded, 0, messages));
        GlobalHridel::SaveShaftToProtocol(protocol, loaded, ShaftResults{}, ShaftGraphs{}, 0);
        std::string insertion;
        Protocol::GetDataParam(protocol, "#xavInsPtX", insertion, "", "");
        EXPECT_EQ(insertion, "0");
    }
}

TEST_F(ShaftShellTest, InsertionPointUnitsAndMaterialSwitches) {
    std::string protocol;
    Protocol::OpenProtocol(protocol);
    Protocol::PutGlobalData(protocol, "Unit", "in");
    Protocol::PutDataParam(protocol, "#xavCount", "2", "ND");
    for (const char* key : {"l_1", "l_2", "d_1", "d_2"}) Protocol::PutDataParam(protocol, key, "20", "in");
    Protocol::PutDataParam(protocol, "l_2", "25", "in");
    Protocol::PutDataParam(protocol, "InsPtX", "25", "ND");
    Protocol::PutDataParam(protocol, "ro", "490", "lb/ft3");
    Protocol::PutDataParam(protocol, "ChkBeta", "0", "ND");
    Protocol::PutDataParam(protocol, "#xavnSupports", "2", "ND");
    Protocol::PutDataParam(protocol, "#xavnForces", "1", "ND");
    Protocol::PutDataParam(protocol, "ZM0_0", "5", "lbf ft");
    Protocol::PutDataParam(protocol, "Pp_0", "2", "uin/lbf");
    Protocol::PutDataParam(protocol, "PShaftID_0", "1", "ND");
    Protocol::PutDataParam(protocol, "PXrel_0", "0", "in");
    Protocol::PutDataParam(protocol, "PShaftID_1", "2", "ND");
    Protocol::PutDataParam(protocol, "PXrel_1", "25", "in");
    Protocol::PutDataParam(protocol, "ZShaftID_0", "1", "ND");
    Protocol::PutDataParam(protocol, "ZXrel_0", "10", "in");
    ShaftModel m;
    m.Unit.clear();  // a program without a unit system takes the protocol's
    RecordingMessages messages;
    ASSERT_TRUE(LoadShaftFromProtocol(protocol, m, 0, messages));
    EXPECT_EQ(m.Unit, "in");
    EXPECT_EQ(m.MinDimensionStep, 0.004f);
    EXPECT_EQ(m.InsPtElement, 2);  // the element spanning 20..45
    EXPECT_EQ(m.InsPtX, 20);
    EXPECT_NEAR(m.ro, 490.0 / 1728, 1e-15);
    EXPECT_EQ(m.Beta, 0);
    EXPECT_EQ(m.Loads[0].ZM0, 60);
    EXPECT_NEAR(m.Supports[0].Pp, 2e-6, 1e-18);
    EXPECT_EQ(m.Alfa, 3.0);  // no hypothesis stored: HMH, as the window starts
    Protocol::PutDataParam(protocol, "Alfa", "Tresca", "ND");
    ASSERT_TRUE(LoadShaftFromProtocol(protocol, m, 0, messages));
    EXPECT_EQ(m.Alfa, 4.0);
    // The writer's key wins over the old one.
    Protocol::PutDataParam(protocol, "#xavInsPtX", "0", "ND");
    ASSERT_TRUE(LoadShaftFromProtocol(protocol, m, 0, messages));
    EXPECT_EQ(m.InsPtElement, 1);
}

// The units and figures of an inch protocol: forces in lbf, as its moments, line loads and
// compliances are and the beam's forces, the mass in lb; a deflection keeps two decimals more
// than in millimetres (0.00015235 in, not 0.00015). A protocol written with the forces in "lb"
// reads the same shaft.
TEST_F(ShaftShellTest, InchForcesInLbfAndDeflectionsToTheirResolution) {
    auto unitOf = [](const std::string& text, const std::string& key) {
        const size_t units = text.find("[DataUnits]");
        const size_t at = text.find("\n" + key + "=", units);
        if (units == std::string::npos || at == std::string::npos) return std::string("(none)");
        const size_t from = at + key.size() + 2;
        return text.substr(from, text.find('\n', from) - from);
    };
    for (const bool inch : {false, true}) {
        SCOPED_TRACE(inch ? "in" : "mm");
        ShaftModel m = StoredShaft();
        m.Unit = inch ? "in" : "mm";
        ShaftResults r;
        r.SupportDeflection = {-0.000152345678, 0};
        r.LoadDeflection = {-0.000152345678, 0, 0, 0};
        r.SupportSlope = {0, 0};
        r.LoadSlope = {0, 0, 0, 0};
        std::string protocol;
        Protocol::OpenProtocol(protocol);
        SaveShaftToProtocol(protocol, m, r, ShaftGraphs{}, 3);
        const std::string text = Protocol::GetWholeProtocol(protocol);
        for (const char* key : {"ZF0_0", "ZF2_0", "PF0_0", "PFr_1"}) EXPECT_EQ(unitOf(text, key), inch ? "lbf" : "N") << key;
        EXPECT_EQ(unitOf(text, "mass"), inch ? "lb" : "kg");
        std::string value;
        Protocol::GetDataParam(protocol, "YF_0", value, "", "");
        EXPECT_EQ(value, inch ? "-0.00015235" : "-0.000152");
        Protocol::GetDataParam(protocol, "YS_0", value, "", "");
        EXPECT_EQ(value, inch ? "-0.00015235" : "-0.000152");
        Protocol::GetDataParam(protocol, "PV_0", value, "", "");
        EXPECT_EQ(value, inch ? "-0.00015" : "0");
        if (!inch) continue;
        for (int k = 0; k < m.LoadCount(); ++k)
            for (int p = 0; p < 3; ++p) {
                const std::string key = "ZF" + std::to_string(p) + "_" + std::to_string(k);
                Protocol::GetDataParam(protocol, key, value, "", "");
                Protocol::PutDataParam(protocol, key, value, "lb");
            }
        ShaftModel read;
        read.Unit = "in";
        RecordingMessages messages;
        ASSERT_TRUE(LoadShaftFromProtocol(protocol, read, 0, messages));
        ASSERT_EQ(read.LoadCount(), m.LoadCount());
        for (int k = 0; k < m.LoadCount(); ++k) {
            EXPECT_EQ(read.Loads[k].ZF0, m.Loads[k].ZF0);
            EXPECT_EQ(read.Loads[k].ZF1, m.Loads[k].ZF1);
            EXPECT_EQ(read.Loads[k].ZF2, m.Loads[k].ZF2);
        }
    }
}

// A DIN undercut read under another standard is offered as that standard's form (OK) or dropped to
// a plain element (Cancel); a quiet run, and a question nobody answers, keep it as stored.
TEST_F(ShaftShellTest, AnUndercutOfAnotherStandardChangesOnlyByTheUsersAnswer) {
    const struct {
        const char* answer;  // "" nobody answers
        bool quiet;
        int type;            // element 2's feature after the load
    } rows[] = {
        /* 1 */ {"OK", false, UndercutG},
        /* 2 */ {"Cancel", false, Plain},
        /* 3 */ {"", false, UndercutDinA},
        /* 4 */ {"", true, UndercutDinA},
    };
    ShaftModel stored = MakeShaft({{40, 60}, {40, 10}, {50, 180}});
    stored.Outer(2).at(kFeatureType) = UndercutDinA;
    std::string protocol;
    Protocol::OpenProtocol(protocol);
    SaveShaftToProtocol(protocol, stored, ShaftResults{}, ShaftGraphs{}, 0);
    Common::GlobalStandard = "ISO";
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.answer) + (row.quiet ? " quiet" : ""));
        Common::GlobalQuiet = row.quiet;
        win::recorder().clear();
        if (*row.answer) win::answers().push(row.answer);
        ShaftModel m;
        RecordingMessages messages;
        ASSERT_TRUE(LoadShaftFromProtocol(protocol, m, 0, messages));
        EXPECT_EQ(m.Outer(2).type(), row.type);
        EXPECT_EQ(win::recorder().events("messagebox").size(), row.quiet ? 0u : 1u);
    }
}

// A protocol of the other unit system: the user keeps the program's units (its values are then
// converted for real) or takes the protocol's; quiet and automatic runs never ask and take the
// protocol's, and so does a question that nobody answers.
TEST_F(ShaftShellTest, KeepingOwnUnitsConvertsTheStoredValues) {
    const double in = 25.4, lbf = 0.45359237 * 9.80665, lbft3 = 0.45359237 / std::pow(0.3048, 3);
    struct Row {
        const char* program;
        const char* stored;  // the protocol's "Unit"
        const char* answer;  // "" no box expected, "(none)" a box nobody answers
        bool quiet, automatic;
        const char* result;
    } rows[] = {
        /* 1 */ {"mm", "in", "Yes", false, false, "mm"},
        /* 2 */ {"mm", "in", "No", false, false, "in"},
        /* 3 */ {"mm", "in", "", true, false, "in"},
        /* 4 */ {"mm", "in", "", false, true, "in"},
        /* 5 */ {"in", "in", "", false, false, "in"},
        /* 6 */ {"in", "MM", "Yes", false, false, "in"},  // any text but "in" is millimetres
        /* 7 */ {"in", "mm", "(none)", false, false, "mm"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.program) + " <- " + row.stored + " " + row.answer);
        bool inchProtocol = std::string(row.stored) == "in";
        std::string protocol;
        Protocol::OpenProtocol(protocol);
        Protocol::PutGlobalData(protocol, "Unit", row.stored);
        Protocol::PutDataParam(protocol, "#xavCount", "1", "ND");
        Protocol::PutDataParam(protocol, "d_1", "2", row.stored);
        Protocol::PutDataParam(protocol, "l_1", "20", row.stored);
        Protocol::PutDataParam(protocol, "E", "30000000", "psi");
        Protocol::PutDataParam(protocol, "ro", "490", "lb/ft3");
        Protocol::PutDataParam(protocol, "#xavnSupports", "2", "ND");
        Protocol::PutDataParam(protocol, "PShaftID_0", "1", "ND");
        Protocol::PutDataParam(protocol, "PXrel_0", "1", row.stored);
        Protocol::PutDataParam(protocol, "Pp_0", "2", "uin/lbf");
        Protocol::PutDataParam(protocol, "PShaftID_1", "1", "ND");
        Protocol::PutDataParam(protocol, "PXrel_1", "20", row.stored);
        Protocol::PutDataParam(protocol, "#xavnForces", "1", "ND");
        Protocol::PutDataParam(protocol, "ZShaftID_0", "1", "ND");
        Protocol::PutDataParam(protocol, "ZXrel_0", "0", row.stored);
        Protocol::PutDataParam(protocol, "ZF0_0", "100", "lbf");
        Protocol::PutDataParam(protocol, "ZM0_0", "5", "lbf ft");
        Protocol::PutDataParam(protocol, "ZQ0_0", "3", "lbf/in");
        Common::GlobalQuiet = row.quiet;
        Common::GlobalAutomatic = row.automatic;
        win::recorder().clear();
        const bool unanswered = std::string(row.answer) == "(none)";
        if (*row.answer && !unanswered) win::answers().push(row.answer);
        ShaftModel m;
        m.Unit = row.program;
        RecordingMessages messages;
        ASSERT_TRUE(LoadShaftFromProtocol(protocol, m, 0, messages));
        EXPECT_EQ(win::recorder().events("messagebox").size(), *row.answer ? 1u : 0u);
        EXPECT_EQ(m.Unit, row.result);
        EXPECT_EQ(m.MinDimensionStep, std::string(row.result) == "in" ? 0.004f : 0.01f);
        // Expected values in the protocol's units, then in the result's.
        double length = 20, diameter = 2, E = 30000000, density = 490, x = 1, Pp = 2e-6, F = 100, M = 60, q = 3;
        if (!inchProtocol) Pp = 0.002, M = 5000;  // the protocol's numbers as millimetre units
        if (inchProtocol && std::string(row.result) == "mm") {
            length *= in, diameter *= in, x *= in;
            E *= lbf / (in * in), density *= lbft3, Pp *= in / lbf, F *= lbf, M *= lbf * in, q *= lbf / in;
        } else if (!inchProtocol && std::string(row.result) == "in") {
            length /= in, diameter /= in, x /= in;
            E /= lbf / (in * in), density /= lbft3, Pp /= in / lbf, F /= lbf, M /= lbf * in, q /= lbf / in;
        }
        EXPECT_NEAR(m.Outer(1).l(), length, 1e-9);
        EXPECT_NEAR(m.Outer(1).d(), diameter, 1e-9);
        EXPECT_NEAR(m.E, E, 1e-6);
        EXPECT_NEAR(m.Density, density, 1e-9);
        EXPECT_NEAR(m.Supports[0].PXrel, x, 1e-9);
        EXPECT_NEAR(m.Supports[0].Pp, Pp, 1e-15);
        EXPECT_NEAR(m.Loads[0].ZF0, F, 1e-9);
        EXPECT_NEAR(m.Loads[0].ZM0, M, 1e-9);
        EXPECT_NEAR(m.Loads[0].ZQ0, q, 1e-9);
    }
}

TEST_F(ShaftShellTest, DefaultShaftReadTakesTheShaftAndItsCalculationData) {
    Saved stored = SaveCalculated(StoredShaft());
    std::string protocol = "DEFAULTSHAFT";
    Protocol::OpenProtocol(protocol);
    Protocol::SetWholeProtocol(protocol, stored.text);
    ShaftModel m;
    m.InnerCount = 3;  // bores, current element and insertion point are the caller's
    m.CurrentElement = 2;
    RecordingMessages messages;
    ASSERT_TRUE(ReadShaftData(protocol, m, 0, messages));
    EXPECT_EQ(m.OuterCount, 4);
    EXPECT_NEAR(m.Outer(1).l(), 60, 1e-12);  // allowance taken out
    EXPECT_EQ(m.InnerCount, 3);
    EXPECT_EQ(m.CurrentElement, 2);
    EXPECT_EQ(m.Material, "C45");
    EXPECT_EQ(m.SupportCount(), 2);
    EXPECT_EQ(m.LoadCount(), 4);
    EXPECT_NEAR(m.ro, 7.85e-6, 1e-18);

    std::string empty = "EMPTYSHAFT";
    Protocol::OpenProtocol(empty);
    ShaftModel none;
    EXPECT_FALSE(ReadShaftData(empty, none, 0, messages));
    EXPECT_EQ(none.OuterCount, 0);
}

}  // namespace

// Values the usual number forms cannot hold (thirds and sixths) are saved so that they read back
// unchanged: the saved shaft calculates again, to the same results.
TEST_F(ShaftShellTest, SavedThirdsCalculateAgainToTheSameResults) {
    struct Row {
        const char* name;
        ShaftModel shaft;
    };
    ShaftModel thirds = UniformShaft(50, 1000.0 / 3, 3);
    AddSupport(thirds, 0);
    SupportRecord& end = AddSupport(thirds, 1000);
    end.PShaftID = 3;  // at the very end of element 3
    end.PXrel = thirds.Outer(3).l();
    AddLoad(thirds, 500).ZF0 = 1000;
    ShaftModel lineLoads = UniformShaft(50, 500, 2);
    AddSupport(lineLoads, 0);
    AddSupport(lineLoads, 1000);
    AddLoad(lineLoads, 0).ZQ0 = 1.0 / 3;
    AddLoad(lineLoads, 400).ZQ0 = -1.0 / 6;
    AddLoad(lineLoads, 1000).ZQ0 = -1.0 / 6;
    lineLoads.Loads[1].ZM2 = 1e5 / 3;
    lineLoads.Loads[2].ZM2 = -1e5 / 3;
    for (Row row : {Row{"three elements of a third", thirds}, Row{"line loads in thirds and sixths", lineLoads}}) {
        SCOPED_TRACE(row.name);
        ShaftResults before = Solve(row.shaft);
        std::string protocol;
        Protocol::OpenProtocol(protocol);
        for (int save = 0; save < 2; ++save) {
            SaveShaftToProtocol(protocol, row.shaft, before, ShaftGraphs{}, 0);
            ShaftModel loaded;
            RecordingMessages messages;
            ASSERT_TRUE(LoadShaftFromProtocol(protocol, loaded, 0, messages));
            ShaftResults again = Solve(loaded);
            ASSERT_TRUE(again.CalcValid);
            for (int i = 0; i < 2; ++i) EXPECT_EQ(loaded.Supports[i].PF0, row.shaft.Supports[i].PF0);
            EXPECT_EQ(again.ResultDeflection[0], before.ResultDeflection[0]);
            row.shaft = loaded;
        }
    }
}
