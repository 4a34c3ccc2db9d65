// The beam in its protocol: a beam written and read back is the same beam in both unit
// systems; the writer's keys, units and lists; the loader's fallbacks, defaults and counts; a
// standard section found again by its key values.

#include <gtest/gtest.h>

#include <cmath>

#include "beam/beam_report.h"
#include "beam/beam_storage.h"
#include "beam/calculation.h"
#include "beam_fixture.h"
#include "beam_shell_fixture.h"

namespace beamtest {
namespace {

using BeamGlb::LoadBeamFromProtocol;
using BeamGlb::SaveBeamToProtocol;

// Two elements, a clamped support, a spring with a lowered seat, loads of every kind.
BeamModel StoredBeam(const std::string& unit) {
    BeamModel m = MakeBeam(2, 800);
    m.Unit = unit;
    m.DataFile = "RUDO";
    m.Elements[1].S = 1800;
    m.Elements[1].W[0] = 15000;
    m.Elements[1].J[1] = 250000;
    m.Elements[1].Material = "S235";
    m.Elements[1].MatID = "{MAT-235}";
    m.CurrentElement = 2;
    m.NdxText = "300";
    m.ChkRo = true;
    m.Section.P_Curr = 6;
    m.Section.P2_n = 6;
    m.Section.P6_H = 220;
    AddSupport(m, 0, 1).axial = 1;
    BeamSupport& spring = AddSupport(m, 900);
    spring.Pp[0] = 0.002;
    spring.Pp[1] = 0.000003;
    spring.PV[1] = -0.25;
    AddSupport(m, 1600);
    BeamLoad& a = AddLoad(m, 400);
    a.ZF[0] = 1000, a.ZF[1] = -250, a.ZF[2] = 300;
    a.ZM[0] = 6000, a.ZM[1] = -1200, a.ZM[2] = 8400;  // whole lb·ft and N·m
    a.ZQ[0] = 1.5;
    BeamLoad& b = AddLoad(m, 1200);
    b.ZQ[0] = -1.5;
    b.ZM[2] = -8400;
    if (m.IsInch())
        for (BeamElement& e : m.Elements) e.ro = 490.0 / 1728;
    return m;
}

void ExpectSameBeam(const BeamModel& a, const BeamModel& b) {
    ASSERT_EQ(a.ElementCount(), b.ElementCount());
    for (int k = 1; k <= a.ElementCount(); ++k) {
        SCOPED_TRACE(k);
        const BeamElement &x = a.Element(k), &y = b.Element(k);
        EXPECT_EQ(x.Material, y.Material);
        EXPECT_EQ(x.MatID, y.MatID);
        for (auto [u, v] : {std::pair{x.E, y.E}, {x.G, y.G}, {x.L, y.L}, {x.S, y.S}, {x.W[0], y.W[0]}, {x.W[1], y.W[1]},
                            {x.J[0], y.J[0]}, {x.J[1], y.J[1]}, {x.Wk, y.Wk}, {x.Jk, y.Jk}, {x.Beta, y.Beta}})
            EXPECT_NEAR(u, v, 1e-9 * std::fabs(v));
        EXPECT_NEAR(x.ro, y.ro, 1e-6 * y.ro);
    }
    ASSERT_EQ(a.SupportCount(), b.SupportCount());
    for (size_t k = 0; k < a.Supports.size(); ++k) {
        const BeamSupport &x = a.Supports[k], &y = b.Supports[k];
        EXPECT_EQ(x.PShaftID, y.PShaftID);
        EXPECT_NEAR(x.PXrel, y.PXrel, 1e-9);
        EXPECT_NEAR(x.Pp[0], y.Pp[0], 1e-12);
        EXPECT_NEAR(x.Pp[1], y.Pp[1], 1e-12);
        EXPECT_NEAR(x.PV[1], y.PV[1], 1e-12);
        EXPECT_EQ(x.axial, y.axial);
        EXPECT_EQ(x.fixed, y.fixed);
    }
    ASSERT_EQ(a.LoadCount(), b.LoadCount());
    for (size_t k = 0; k < a.Loads.size(); ++k) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(a.Loads[k].ZF[c], b.Loads[k].ZF[c], 1e-9);
            EXPECT_NEAR(a.Loads[k].ZM[c], b.Loads[k].ZM[c], 1e-9);
        }
        for (int c = 0; c < 2; ++c) EXPECT_NEAR(a.Loads[k].ZQ[c], b.Loads[k].ZQ[c], 1e-9);
    }
    EXPECT_EQ(a.CurrentElement, b.CurrentElement);
    EXPECT_EQ(a.NdxText, b.NdxText);
    EXPECT_EQ(a.ChkRo, b.ChkRo);
    EXPECT_EQ(a.Section.P_Curr, b.Section.P_Curr);
    EXPECT_EQ(a.Section.P2_n, b.Section.P2_n);
    EXPECT_DOUBLE_EQ(a.Section.P6_H, b.Section.P6_H);
}

TEST_F(BeamShellTest, ABeamSavedAndLoadedIsTheSameBeamInBothUnitSystems) {
    for (const char* unit : {"mm", "in"}) {
        SCOPED_TRACE(unit);
        UseDataFile("rudo");
        BeamModel m = StoredBeam(unit);
        ASSERT_TRUE(Calculate(m));
        std::string name = std::string("ROUND") + unit;
        Protocol::OpenProtocol(name);
        SaveBeamToProtocol(name, m, sections, 0);
        BeamModel loaded;
        loaded.Unit = unit;
        LoadBeamFromProtocol(name, loaded, sections, {"Steel", nullptr});
        ExpectSameBeam(loaded, m);
    }
}

// Every value the writer stores reads back as the value calculated with (to the noise in the last
// bits of a computed value), also where the usual rounding of its key cannot hold it (a density
// with two decimals, computed section values, a shape's dimension), in both unit systems.
TEST_F(BeamShellTest, EveryStoredValueReadsBackAsCalculatedWith) {
    for (const char* unit : {"mm", "in"}) {
        SCOPED_TRACE(unit);
        UseDataFile("");
        BeamModel m = StoredBeam(unit);
        BeamElement& e = m.Elements[0];
        e.ro = std::string(unit) == "mm" ? 7200.25e-9 : 449.53125 / 1728;
        e.E = 210000.0 / 3;
        e.W[0] = 80000.0 / 3, e.W[1] = 200000.0 / 3;
        e.J[0] = 1600000.0 / 3, e.J[1] = 10000000.0 / 3;
        e.Wk = 1.0 / 7, e.Jk = 2.0 / 7;
        e.Beta = 2.0805716652858303;
        m.Section.P3_B = 12.34567;
        std::string p = std::string("EXACT") + unit;
        Protocol::OpenProtocol(p);
        SaveBeamToProtocol(p, m, sections, 0);
        BeamModel loaded;
        loaded.Unit = unit;
        Common::LoadFault refused;
        LoadBeamFromProtocol(p, loaded, sections, {"Steel", nullptr}, &refused);
        ASSERT_TRUE(refused.Empty()) << refused.Describe();
        const BeamElement& back = loaded.Elements[0];
        //                                            stored     read back
        const std::pair<double, double> values[] = {{e.ro, back.ro},     {e.E, back.E},         {e.W[0], back.W[0]},
                                                     {e.W[1], back.W[1]}, {e.J[0], back.J[0]},   {e.J[1], back.J[1]},
                                                     {e.Wk, back.Wk},     {e.Jk, back.Jk},       {e.Beta, back.Beta},
                                                     {m.Section.P3_B, loaded.Section.P3_B}};
        for (size_t i = 0; i < std::size(values); ++i)
            EXPECT_NEAR(values[i].second, values[i].first, 1e-13 * values[i].first) << "value " << i;
    }
}

// A value read from the protocol and not edited is written back as the text it was read from,
// also where the beam keeps it in other units than the protocol (the density per cubic
// millimetre, the compliance per newton, moments in N·mm).
TEST_F(BeamShellTest, AValueNobodyEditedIsWrittenBackAsRead) {
    struct Row {
        const char* unit;
        const char* key;
        const char* text;
    };
    const Row rows[] = {
        // unit  key       stored text
        {"mm", "ro_1", "7850.12345"},  // 1
        {"mm", "ro_2", "8000.000001"},  // 2
        {"mm", "ro_1", "0.000123456789"},  // 3
        {"mm", "Ppy_1", "0.00012345"},  // 4
        {"mm", "ZM0_0", "1.23456789"},  // 5
        {"in", "ro_1", "490.000001"},  // 6
        {"in", "ZM1_1", "-700.123456"},  // 7
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i + 1) + ": " + row.key + " = " + row.text);
        UseDataFile("rudo");
        BeamModel m = StoredBeam(row.unit);
        std::string p = "ASREAD";
        Protocol::OpenProtocol(p);
        SaveBeamToProtocol(p, m, sections, 0);
        Protocol::PutDataParam(p, row.key, row.text, "");
        BeamModel loaded;
        loaded.Unit = row.unit;
        Common::LoadFault refused;
        LoadBeamFromProtocol(p, loaded, sections, {"Steel", nullptr}, &refused);
        ASSERT_TRUE(refused.Empty()) << refused.Describe();
        ASSERT_TRUE(Calculate(loaded));
        SaveBeamToProtocol(p, loaded, sections, 1);
        std::string written;
        Protocol::GetDataParam(p, row.key, written, "", "");
        EXPECT_EQ(written, row.text);
    }
}

TEST_F(BeamShellTest, WriterKeysUnitsAndResults) {
    UseDataFile("rudo");
    BeamModel m = StoredBeam("mm");
    ASSERT_TRUE(Calculate(m));
    std::string p = "WRITTEN";
    Protocol::OpenProtocol(p);
    SaveBeamToProtocol(p, m, sections, 0);
    EXPECT_EQ(Get(p, "ZM0_0"), "6");               // N·mm written as N·m
    EXPECT_EQ(Get(p, "Ppy_1"), "2");               // mm/N as µm/N
    EXPECT_EQ(Get(p, "Ppz_1"), "0.003");
    EXPECT_EQ(Get(p, "L"), "800");                 // the current element without suffix
    EXPECT_EQ(Get(p, "mat"), "S235");
    EXPECT_EQ(Get(p, "Wx_2"), "15000");            // the data file knows Wx: both moduli
    EXPECT_EQ(Get(p, "PM0_0"), StringsUtils::FormatRounded(m.Supports[0].PM[0] / 1000, 3));
    EXPECT_EQ(Get(p, "SigmaMax"), StringsUtils::FormatRounded(m.results.SigmaMax, 1));
    EXPECT_EQ(Get(p, "MaxDeflection"), StringsUtils::FormatRounded(m.results.MaxDeflection, 6));
    EXPECT_EQ(Get(p, "mass"), StringsUtils::FormatRounded(m.results.mass, 3));
    EXPECT_NE(Get(p, "SigmaMax"), "0");
    EXPECT_EQ(Get(p, "Ready"), "0");
    std::string outputs;
    Protocol::GetGlobalData(p, "OutputVars", outputs);
    EXPECT_EQ(outputs.substr(0, 48), "SigmaMax,Twist,TkMax,mass,PFr_0,PFr_1,PFr_2,YS0_");
    EXPECT_EQ(Keyword(p, "Torqvane", "Dynamic"), "1");
    EXPECT_EQ(Keyword(p, "Dynamic", "A3_1"), "S_loads.wmf,PXrel_0,PF0_0,PF1_0,PF2_0,PFr_0,PM0_0,PM1_0,ZXrel_0,ZF0_0,ZF1_0,"
                                              "ZF2_0,ZM0_0,ZM1_0,ZM2_0,ZQ0_0,ZQ1_0");
    EXPECT_EQ(Keyword(p, "Dynamic", "A2_2"), "S_loads.wmf,E_2,G_2,ro_2,L_2,S_2,Wx_2,Wy_2,Jx_2,Jy_2,Wk_2,Jk_2");
    EXPECT_EQ(Keyword(p, "Dynamic", "P4_2"), "troj.wmf,P4_B,P4_H");
    EXPECT_EQ(Keyword(p, "Material", "MatID_2"), "{MAT-235}");
}

// The magnitudes of the deflection and rotation at supports and loads are those of the values
// beside them: below the curves' precision (the middle of a symmetric beam) they are 0.
TEST_F(BeamShellTest, MagnitudesAtSupportsAndLoadsAreTheirValues) {
    BeamModel m = MakeBeam();
    AddSupport(m, 0);
    AddSupport(m, 1000);
    BeamLoad& load = AddLoad(m, 500);
    load.ZF[0] = 1000, load.ZF[1] = 700;
    ASSERT_TRUE(Calculate(m));
    std::string p = "WRITTEN";
    Protocol::OpenProtocol(p);
    SaveBeamToProtocol(p, m, sections, 0);
    EXPECT_EQ(Get(p, "RF0_0"), "0");
    EXPECT_EQ(Get(p, "RF1_0"), "0");
    EXPECT_EQ(Get(p, "ZF_0"), "0");
    EXPECT_EQ(Get(p, "PF_0"), Vypocet::FormatSignificant(std::hypot(m.results.RS[0][0], m.results.RS[0][1]), 6));
    EXPECT_EQ(Get(p, "ZV_0"), StringsUtils::FormatRounded(std::hypot(m.results.YF[0][0], m.results.YF[0][1]), 6));
}

TEST_F(BeamShellTest, WriterOfAnotherDataFile) {
    UseDataFile("");
    BeamModel m = StoredBeam("in");
    m.DataFile = "XavData|plain";
    m.Loads[0].ZM[0] = 120;
    m.Supports[1].Pp[0] = 0.000003;
    std::string p = "OTHER";
    Protocol::OpenProtocol(p);
    SaveBeamToProtocol(p, m, sections, 1);
    std::string outputs;
    Protocol::GetGlobalData(p, "OutputVars", outputs);
    EXPECT_EQ(outputs, "");  // a single blank, which the wrappers trim
    EXPECT_EQ(Keyword(p, "Torqvane", "Dynamic"), "0");
    EXPECT_EQ(Keyword(p, "Dynamic", "Element1"), "");
    EXPECT_NE(Keyword(p, "Dynamic", "DriverList"), "");
    EXPECT_EQ(Get(p, "ZM0_0"), "10");  // lb·in as lb·ft
    EXPECT_EQ(Get(p, "Ppy_1"), "3");   // in/lb as µin/lb
    // No section table is loaded: both planes' values are written all the same.
    EXPECT_EQ(Get(p, "W_2"), "(none)");
    EXPECT_EQ(Get(p, "Wx_2"), StringsUtils::FormatRounded(m.Element(2).W[0], 15));
    EXPECT_EQ(Get(p, "Jy_2"), StringsUtils::FormatRounded(m.Element(2).J[1], 15));
    // No section library gives the mass: the calculated one is stored, as the report shows it.
    EXPECT_EQ(Get(p, "mass"), StringsUtils::FormatRounded(m.results.mass, 3));
    EXPECT_NE(Get(p, "mass"), "");
    BeamModel loaded;
    loaded.Unit = "in";
    LoadBeamFromProtocol(p, loaded, sections, {"Steel", nullptr});
    ExpectSameBeam(loaded, m);
    // A protocol of the older form holds one value for both planes.
    Protocol::PutDataParam(p, "W_1", "2000", "");
    Protocol::PutDataParam(p, "J_1", "90000", "");
    for (const char* key : {"Wx_1", "Wy_1", "Jx_1", "Jy_1"}) Protocol::PutDataParam(p, key, "", "");
    LoadBeamFromProtocol(p, loaded, sections, {"Steel", nullptr});
    EXPECT_EQ(loaded.Element(1).W[0], 2000);
    EXPECT_EQ(loaded.Element(1).W[1], 2000);
    EXPECT_EQ(loaded.Element(1).J[0], 90000);
    EXPECT_EQ(loaded.Element(1).J[1], 90000);
}

// The values of three stored elements of 1000 mm with 100 mm² and 100 mm³ / mm⁴ sections.
std::vector<std::pair<std::string, std::string>> ThreeElements(std::vector<std::pair<std::string, std::string>> keys) {
    for (int i = 1; i <= 3; ++i)
        for (const char* name : {"E", "G", "L", "S", "Wx", "Wy", "Jx", "Jy"})
            keys.emplace_back(name + ("_" + std::to_string(i)),
                              *name == 'E' ? "210000" : *name == 'G' ? "81000" : *name == 'L' ? "1000" : "100");
    return keys;
}

TEST_F(BeamShellTest, LoaderCountsAndDefaults) {
    UseDataFile("");
    struct Row {
        const char* what;
        std::vector<std::pair<std::string, std::string>> keys;
        std::string unit;
        int elements, current, supports, loads;
        double L, S, W0, W1, J0;
    };
    const Row rows[] = {
        {"older element count", ThreeElements({{"ElNum", "3"}}), "mm", 3, 1, 2, 1, 1000, 100, 100, 100, 100},   // 0
        {"current beyond the count", ThreeElements({{"#xavCount", "3"}, {"#xavAct", "7"}}), "mm", 3, 1, 2, 1, 1000, 100, 100, 100, 100},  // 1
        {"eleven supports", {{"#xavCount", "1"}, {"#xavnSupports", "11"}, {"#xavnForces", "4"}}, "mm", 0, 1, 2, 1, 1000, 100, 100, 100, 100},  // 2
        {"no beam, inch", {{"S", "6"}}, "in", 1, 1, 2, 1, 50, 6, 3, 2, 4.5},                                    // 3
        {"no beam, metric", {}, "mm", 1, 1, 2, 1, 1000, 2400, 24000, 16000, 720000},                          // 4
        {"no beam with W", {{"S", "500"}, {"W", "2000"}}, "mm", 1, 1, 2, 1, 1000, 500, 2000, 2000, 100},      // 5
        {"count not a number", {{"#xavCount", "many"}}, "mm", 0, 1, 2, 1, 1000, 2400, 24000, 16000, 720000},  // 6
        {"negative count", {{"#xavCount", "-2"}}, "mm", 0, 1, 2, 1, 1000, 2400, 24000, 16000, 720000},        // 7
        {"too many elements", {{"#xavCount", "40"}}, "mm", 0, 1, 2, 1, 1000, 100, 100, 100, 100},           // 8
        // A stored beam whose count is missing or 0 is not a new calculation.
        {"stored element, no count", {{"L_1", "2000"}}, "mm", 0, 1, 2, 1, 1000, 2400, 24000, 16000, 720000},  // 9
        {"stored supports, count 0", {{"#xavCount", "0"}, {"#xavnSupports", "2"}}, "mm", 0, 1, 2, 1, 1000, 2400, 24000, 16000, 720000},  // 10
        {"stored load, old count 0", {{"ElNum", "0"}, {"ZShaftID_0", "1"}}, "mm", 0, 1, 2, 1, 1000, 2400, 24000, 16000, 720000},  // 11
        {"unsuffixed section only", {{"#xavCount", "0"}, {"S", "500"}, {"W", "2000"}}, "mm", 1, 1, 2, 1, 1000, 500, 2000, 2000, 100},  // 12
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].what);
        std::string p = "LOAD" + std::to_string(i);
        Protocol::OpenProtocol(p);
        for (const auto& [key, value] : rows[i].keys) Protocol::PutDataParam(p, key, value, "");
        BeamModel m;
        m.Unit = rows[i].unit;
        Common::LoadFault refused;
        LoadBeamFromProtocol(p, m, sections, {"Steel", nullptr}, &refused);
        // Counts the model cannot hold are refused, the model left as it was.
        if (rows[i].elements == 0) {
            EXPECT_FALSE(refused.Empty());
            EXPECT_EQ(m.ElementCount(), BeamModel{}.ElementCount());
            continue;
        }
        EXPECT_TRUE(refused.Empty()) << refused.Describe();
        EXPECT_EQ(m.ElementCount(), rows[i].elements);
        EXPECT_EQ(m.CurrentElement, rows[i].current);
        ASSERT_EQ(m.SupportCount(), rows[i].supports);
        EXPECT_EQ(m.LoadCount(), rows[i].loads);
        EXPECT_EQ(m.Supports[0].axial, 1);  // the default supports give support 0 the axial force
        EXPECT_EQ(m.Supports[1].PXrel, m.Element(1).L);
        const BeamElement& e = m.Element(1);
        EXPECT_DOUBLE_EQ(e.L, rows[i].L);
        EXPECT_DOUBLE_EQ(e.S, rows[i].S);
        EXPECT_DOUBLE_EQ(e.W[0], rows[i].W0);
        EXPECT_DOUBLE_EQ(e.W[1], rows[i].W1);
        EXPECT_DOUBLE_EQ(e.J[0], rows[i].J0);
        EXPECT_EQ(m.Section.P_Curr, 1);
    }
}

TEST_F(BeamShellTest, UnsuffixedLengthWinsUnlessTheElementLengthIsLinked) {
    UseDataFile("rudo");
    BeamModel m = StoredBeam("mm");
    std::string p = "LENGTH";
    Protocol::OpenProtocol(p);
    SaveBeamToProtocol(p, m, sections, 0);
    Protocol::PutDataParam(p, "L", "950", "mm");
    Protocol::PutDataParam(p, "P_Curr", "9", "ND");
    BeamModel loaded;
    LoadBeamFromProtocol(p, loaded, sections, {"Steel", nullptr});
    EXPECT_EQ(loaded.Element(2).L, 950);
    EXPECT_EQ(loaded.Section.P_Curr, 1);
    auto changed = [](const std::string&, const std::string& name) { return name == "l_2" ? 1 : 0; };
    LoadBeamFromProtocol(p, loaded, sections, {"Steel", changed});
    EXPECT_EQ(loaded.Element(2).L, 800);
}

TEST_F(BeamShellTest, StandardSectionIsFoundByItsKeyValues) {
    UseDataFile("ipe");
    std::string p = "IPE";
    Protocol::OpenProtocol(p);
    Protocol::PutDataParam(p, "#xavCount", "1", "ND");
    Protocol::PutDataParam(p, "CBFIdx_1", "1", "ND");
    Protocol::PutDataParam(p, "PartIdx_1", "1", "ND");
    for (auto [key, value] : {std::pair{"E_1", "210000"}, {"G_1", "81000"}, {"L_1", "2750"}, {"S_1", "2848"},
                              {"Wx_1", "194300"}, {"Wy_1", "28470"}, {"Jx_1", "19430000"}, {"Jy_1", "1424000"}})
        Protocol::PutDataParam(p, key, value, "");
    Protocol::PutDataParam(p, "h", "200", "mm");
    Protocol::PutDataParam(p, "L", "2750", "mm");  // a length of no row: lengths are skipped
    BeamModel m;
    Common::LoadFault refused;
    LoadBeamFromProtocol(p, m, sections, {"Steel", nullptr}, &refused);
    EXPECT_TRUE(refused.Empty()) << refused.Describe();
    EXPECT_EQ(m.Element(1).PartIdx, 7);
    std::string name;
    ASSERT_TRUE(Database::TryGetVarValue(sections, "Name", name));
    EXPECT_EQ(name, "IPE 200");
    EXPECT_TRUE(Database::HasVariable(sections, "Wx"));
    EXPECT_EQ(sections.VarValueByName("Wx"), "194300");
}

// The mass handed back is the beam's (the sum of ro·S·L over the elements), not the section
// table's steel mass of the current element: an aluminium IPE 200 beside an own section.
TEST_F(BeamShellTest, MassIsTheBeamsWhateverElementIsCurrent) {
    UseDataFile("ipe");
    sections.SetCurrentPart(7);  // IPE 200: 22.4 kg/m of steel in the table
    BeamModel m = MakeBeam(2, 4000);
    m.DataFile = "XavData|ipe.cbf";
    BeamElement& ipe = m.Element(1);
    ipe.CBFIdx = 1, ipe.PartIdx = 7;
    ipe.S = 2848, ipe.ro = 2700e-9;
    ipe.J[0] = 19430000, ipe.W[0] = 194300, ipe.J[1] = 1424000, ipe.W[1] = 28470;
    AddSupport(m, 0);
    AddSupport(m, 8000);
    AddLoad(m, 1500).ZF[0] = 10000;
    ASSERT_TRUE(Calculate(m));
    const double mass = 2848 * 4000 * 2700e-9 + m.Element(2).S * 4000 * m.Element(2).ro;
    ASSERT_NEAR(m.results.mass, mass, 1e-9);
    for (int current : {1, 2}) {
        SCOPED_TRACE(current);
        m.CurrentElement = static_cast<int16_t>(current);
        std::string p = "MASS" + std::to_string(current);
        Protocol::OpenProtocol(p);
        SaveBeamToProtocol(p, m, sections, 0);
        EXPECT_EQ(Get(p, "mass"), StringsUtils::FormatRounded(mass, 3));
    }
}

}  // namespace
}  // namespace beamtest
