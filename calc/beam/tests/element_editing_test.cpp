// The Beam tab: leaving a box stores only what the user typed (passing through never rounds a
// field), the fibre distance e = J / W, the material boxes and the database material, the
// section type with its grid of standard parts, the own section's commands and the Beta box.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "beam/section_library.h"
#include "shell/common.h"
#include "beam_window_fixture.h"
#include "forms/grid.h"

namespace beamtest {
namespace {

using ElementEditingTest = BeamWindowTest;

class InchElementTest : public BeamWindowTest {
protected:
    std::string unit() const override { return "in"; }
};

TEST_F(ElementEditingTest, PassingThroughABoxKeepsTheStoredValue) {
    frmBeamMain& w = main();
    BeamElement& e = model().Element(1);
    e.L = 1000.123;
    e.S = 2400.456;
    e.Jk = 751903.687;
    w.ShowCurrE();
    EXPECT_EQ(w.ComboL.Text(), "1000.12");
    EXPECT_EQ(w.TextS.Text(), "2400.46");
    for (forms::Control* box : std::initializer_list<forms::Control*>{&w.ComboL, &w.TextS, &w.TextJk, &w.TextWo(0),
                                                                      &w.TextEm(1), &w.TextBeta, &w.TextE})
        PassThrough(*box);
    EXPECT_EQ(e.L, 1000.123);
    EXPECT_EQ(e.S, 2400.456);
    EXPECT_EQ(e.Jk, 751903.687);
    EXPECT_EQ(e.W[0], 24000);
    EXPECT_EQ(e.Beta, 1.177);

    // What the user types is taken: fractions, and nothing for a length that is not positive.
    model().Loads[0].ZXrel = model().Supports[1].PXrel = 1;  // on the shorter element too
    Type(w.ComboL, "3/2");
    EXPECT_EQ(e.L, 1.5);
    EXPECT_EQ(w.ComboL.Text(), "1.5");
    Type(w.ComboL, "0");
    EXPECT_EQ(e.L, 1.5);
    EXPECT_EQ(Beeps(), 0u);
    EXPECT_EQ(Boxes().size(), 1u);  // the length's limits said
    Type(w.TextS, "2500,5");
    EXPECT_EQ(e.S, 2500.5);
}

// Every box of both tabs takes the calculation's rules: a value outside its limits is refused
// naming the box and the limits (the value and the box as they were), a blank box keeps the stored
// value, a value within the limits is taken. Element 1 is 1000 mm long with supports at 0 and
// 1000 and a load at 500; support 2 is current.
TEST_F(ElementEditingTest, EveryBoxRefusesValuesOutsideItsLimitsAndKeepsABlank) {
    frmBeamMain& w = main();
    BeamModel& m = model();
    BeamElement& e = m.Element(1);
    using Get = std::function<double()>;
    struct Row {
        int tab;
        forms::Control* box;
        const char* typed;
        Get value;
        std::optional<double> taken;  // none: the value stays
        const char* said;             // the refusal's reason; "" for none
    };
    const Get L = [&] { return e.L; }, E = [&] { return e.E; }, ro = [&] { return e.ro; }, S = [&] { return e.S; };
    const Get Jk = [&] { return e.Jk; }, J0 = [&] { return e.J[0]; };
    const Get Px = [&] { return m.Supports[1].PXrel; }, Zx = [&] { return m.Loads[0].ZXrel; };
    const Get Pp = [&] { return m.Supports[1].Pp[0]; }, F = [&] { return m.Loads[0].ZF[0]; };
    const Get V = [&] { return m.Supports[1].PV[0]; };
    const int beam = frmBeamMain::kTabBeam, input = frmBeamMain::kTabInput;
    const Row rows[] = {
        /*  1 */ {beam, &w.ComboL, "0", L, {}, "the box takes numbers from 500 mm"},
        /*  2 */ {beam, &w.ComboL, "-100", L, {}, "the box takes numbers from 500 mm"},
        /*  3 */ {beam, &w.ComboL, "499.9", L, {}, "the box takes numbers from 500 mm"},
        /*  4 */ {beam, &w.ComboL, "", L, {}, ""},
        /*  5 */ {beam, &w.TextE, "0", E, {}, "the box takes numbers above 0"},
        /*  6 */ {beam, &w.TextE, "", E, {}, ""},
        /*  7 */ {beam, &w.TextE, "1e308", E, {}, "E*J lies beyond the number range"},
        /*  8 */ {beam, &w.TextRo, "", ro, {}, ""},
        /*  9 */ {beam, &w.TextRo, "-1", ro, {}, "the box takes numbers from 0"},
        /* 10 */ {beam, &w.TextS, "0", S, {}, "the box takes numbers above 0"},
        /* 11 */ {beam, &w.TextS, "", S, {}, ""},
        /* 12 */ {beam, &w.TextJ(0), "1e306", J0, {}, "E*J lies beyond the number range"},
        /* 13 */ {beam, &w.TextJk, "-1", Jk, {}, "the box takes numbers from 0"},
        /* 14 */ {beam, &w.TextJk, "0", Jk, 0.0, ""},
        /* 15 */ {input, &w.TextPx, "1001", Px, {}, "the box takes 0 - 1000 mm"},
        /* 16 */ {input, &w.TextPx, "", Px, {}, ""},
        /* 17 */ {input, &w.TextPx, "-1", Px, {}, "the box takes 0 - 1000 mm"},
        /* 18 */ {input, &w.TextZx, "1001", Zx, {}, "the box takes 0 - 1000 mm"},
        /* 19 */ {input, &w.TextZx, "", Zx, {}, ""},
        /* 20 */ {input, &w.TextPp(0), "-1", Pp, {}, "the box takes numbers from 0"},
        /* 21 */ {input, &w.TextPp(0), "", Pp, {}, ""},
        /* 22 */ {input, &w.TextV(0), "", V, {}, ""},
        /* 23 */ {input, &w.TextF(0), "", F, {}, ""},
        /* 24 */ {input, &w.TextF(0), "-12.5", F, -12.5, ""},
    };
    m.CurrentSupport = 1;
    m.Supports[1].PV[0] = 0.25;
    w.BeamLoaded();
    w.ShowCurrE();
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("row " + std::to_string(i + 1) + ": " + r.box->Name() + " \"" + r.typed + "\"");
        w.TabStrip1.UserSelectTab(r.tab);
        const double before = r.value();
        const std::string shown = r.box->GetProperty("Text");
        win::recorder().clear();
        Type(*r.box, r.typed);
        EXPECT_EQ(r.value(), r.taken.value_or(before));
        EXPECT_EQ(Beeps(), 0u);
        const std::vector<std::string> said = Boxes();
        if (*r.said == 0) {
            EXPECT_TRUE(said.empty()) << said[0];
            if (!r.taken) EXPECT_EQ(r.box->GetProperty("Text"), shown);
            continue;
        }
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(std::string("\"") + r.typed + "\" is not taken: " + r.said), std::string::npos) << said[0];
        EXPECT_EQ(r.box->GetProperty("Text"), shown);
    }
}

// A shorter element keeps its supports and loads: those at its end follow it, and the rest
// bound it (also in the wizard's length box).
TEST_F(ElementEditingTest, ALengthKeepsTheItemsOnItsElement) {
    frmBeamMain& w = main();
    Type(w.ComboL, "800");
    EXPECT_EQ(model().Element(1).L, 800);
    EXPECT_EQ(model().Supports[1].PXrel, 800);  // at the end: follows
    EXPECT_EQ(model().Loads[0].ZXrel, 500);
    EXPECT_TRUE(Boxes().empty());
    Type(w.ComboL, "500");  // the load's place: taken
    EXPECT_EQ(model().Element(1).L, 500);
    EXPECT_EQ(model().Supports[1].PXrel, 500);
    EXPECT_EQ(model().Loads[0].ZXrel, 500);
}

TEST_F(InchElementTest, SmallInchSectionsAreNotRoundedAway) {
    BeamElement& e = model().Element(1);
    e.W[0] = 0.0123;
    e.J[0] = 0.0456;
    main().ShowCurrE();
    EXPECT_EQ(main().TextWo(0).Text(), "0.01");
    PassThrough(main().TextWo(0));
    PassThrough(main().TextJ(0));
    PassThrough(main().TextEm(0));
    EXPECT_EQ(e.W[0], 0.0123);
    EXPECT_EQ(e.J[0], 0.0456);
}

TEST_F(ElementEditingTest, FibreDistanceGivesTheSectionModulus) {
    frmBeamMain& w = main();
    BeamElement& e = model().Element(1);
    e.J[0] = 1000;
    w.ShowCurrE();
    Type(w.TextEm(0), "20");
    EXPECT_EQ(e.W[0], 50);
    EXPECT_EQ(w.TextWo(0).Text(), "50");
    Type(w.TextEm(0), "2,5");  // 2.5 as typed, read as every box reads it
    EXPECT_EQ(e.W[0], 400);
    Type(w.TextWo(0), "0");  // refused, the limits said
    EXPECT_EQ(e.W[0], 400);
    EXPECT_EQ(Boxes().size(), 1u);
    e.W[1] = 0;  // only stored data can have it: no fibre distance to show
    EXPECT_NO_THROW(w.ShowCurrE());
    EXPECT_EQ(w.TextEm(1).Text(), "");
    w.cmdRotate.UserClick();
    EXPECT_EQ(e.W[0], 0);
    EXPECT_EQ(e.W[1], 400);
    EXPECT_EQ(e.J[1], 1000);
}

TEST_F(ElementEditingTest, MaterialBoxesAndTheDatabaseMaterial) {
    frmBeamMain& w = main();
    BeamElement& e = model().Element(1);
    e.Material = "S235";
    e.MatID = "ID7";
    w.ShowCurrE();
    EXPECT_EQ(w.txtMat.Text(), "S235");
    // Retyping the stored value detaches the material at the first keystroke but keeps its name.
    Type(w.TextE, "210000");
    EXPECT_EQ(w.txtMat.Text(), "User defined");
    EXPECT_EQ(e.MatID, "");
    EXPECT_EQ(e.Material, "S235");
    Type(w.TextE, "0");
    EXPECT_EQ(e.E, 210000);
    EXPECT_EQ(w.TextE.Text(), "210000");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("the box takes numbers above 0"), std::string::npos) << Boxes()[0];
    Type(w.TextRo, "0");  // no own weight: accepted
    EXPECT_EQ(e.ro, 0);
    EXPECT_EQ(e.Material, "User defined");
    Type(w.TextRo, "7 850");
    EXPECT_DOUBLE_EQ(e.ro, 7850e-9);
    w.CheckRo.UserClick();
    EXPECT_FALSE(model().ChkRo);
    EXPECT_TRUE(w.TextRo.Locked());
}

TEST_F(ElementEditingTest, MaterialTableFollowsTheUnitSystem) {
    // An American standard with metric units: the metric table, whose values are MPa and kg/m^3.
    Common::GlobalStandard = "ANS";
    ChooseFirstMaterial();
    const BeamElement& e = model().Element(1);
    EXPECT_EQ(e.Material, "S235JR");
    EXPECT_EQ(e.E, 210000);
    EXPECT_DOUBLE_EQ(e.ro, 7850e-9);
    EXPECT_FALSE(e.MatID.empty());
    EXPECT_EQ(main().txtMat.Text(), "S235JR");
    EXPECT_EQ(main().TextRo.Text(), "7850");
}

TEST_F(InchElementTest, InchMaterialsComeFromTheInchTable) {
    Common::GlobalStandard = "ISO";
    ChooseFirstMaterial();
    const BeamElement& e = model().Element(1);
    EXPECT_EQ(e.E, 30460000);  // psi
    EXPECT_DOUBLE_EQ(e.ro, 490.1 / 1728);  // lb/ft^3 kept per cubic inch
    EXPECT_EQ(main().TextRo.Text(), "490.1");
}

// A table imported from another program names its columns by their symbols, without units: the
// material window shows every column the beam takes from it (Material, E, G and the density ro).
TEST_F(ElementEditingTest, MaterialWindowShowsEveryColumnItTakes) {
    namespace fs = std::filesystem;
    const std::string install = std::getenv("TORQVANE_INSTALL");
    fs::copy(install + "/bin/Mat", root.native("data/Mat"), fs::copy_options::recursive);
    fs::copy_file(install + "/bin/matdb.lng", root.native("bin/matdb.lng"));
    root.write("data/Mat/MatTypes.SI.tb",
               "Torqvane Material Database Table\nImporter\n2.0\nISO\nEN\nMaterial,Note,E,G,ro,Re,Tested\n"
               "ND,ND,ND,ND,ND,ND,ND\n\n[0]\nEN=\"Material\tNote\tE\tG\tro\tRe\tTested\"\n\n"
               "[1]\nEN=\"AlMg3\tsheet\t70000\t26000\t2660\t80\t2024-01-31\"\nID=000000000000000000000000000000A1\n");
    std::map<std::string, bool> shown;  // column caption: shown
    forms::UiScript script(runtime);
    script.AddWaitCondition("columns", [&](const std::string&) {
        forms::Form* window = runtime.FindForm("frmMatSelect");
        if (!window) return false;
        auto& grid = dynamic_cast<forms::Grid&>(window->FindControl("grdTable"));
        for (int c = 0; c < grid.Cols(); ++c) shown[grid.TextMatrix(0, c)] = grid.ColWidth(c) > 0;
        return true;
    });
    script.Load("wait columns 1000\nkey frmMatSelect.grdTable {ENTER}\n");
    script.Install();
    main().cmdSelMat.UserClick();
    EXPECT_EQ(model().Element(1).Material, "AlMg3");
    EXPECT_DOUBLE_EQ(model().Element(1).ro, 2660e-9);
    std::string columns;
    for (const auto& [caption, visible] : shown) columns += caption + (visible ? " " : "(hidden) ");
    for (const char* column : {"Material", "E", "G", "ro"}) EXPECT_TRUE(shown[column]) << column << ": " << columns;
}

// A table whose columns hold E and G in GPa and the density in g/cm^3: the beam takes them in
// its own units (N/mm^2, kg/m^3), as the shaft program does, not as the bare numbers.
TEST_F(ElementEditingTest, MaterialValuesAreTakenInTheBeamsUnits) {
    namespace fs = std::filesystem;
    const std::string install = std::getenv("TORQVANE_INSTALL");
    fs::copy(install + "/bin/Mat", root.native("data/Mat"), fs::copy_options::recursive);
    fs::copy_file(install + "/bin/matdb.lng", root.native("bin/matdb.lng"));
    root.write("data/Mat/MatTypes.SI.tb",
               "Torqvane Material Database Table\nImporter\n2.0\nISO\nEN\nMaterial,E,G,ro\n"
               "ND,GPa,GPa,g/cm^3\n\n[0]\nEN=\"Material\tE\tG\tro\"\n\n"
               "[1]\nEN=\"Steel\t210\t81\t7.85\"\nID=000000000000000000000000000000A1\n");
    forms::UiScript script(runtime);
    script.Load("key frmMatSelect.grdTable {ENTER}\n");
    script.Install();
    main().cmdSelMat.UserClick();
    const BeamElement& e = model().Element(1);
    EXPECT_EQ(e.Material, "Steel");
    EXPECT_NEAR(e.E, 210000, 1e-6);
    EXPECT_NEAR(e.G, 81000, 1e-6);
    EXPECT_NEAR(e.ro, 7850e-9, 1e-15);
}

TEST_F(ElementEditingTest, StandardSectionTypeTakesItsPartsValues) {
    frmBeamMain& w = main();
    ASSERT_EQ(w.cboSections.List(1), "IPE");
    w.cboSections.UserSelect(1);
    BeamElement& e = model().Element(1);
    EXPECT_EQ(e.CBFIdx, 1);
    EXPECT_EQ(e.PartIdx, 1);
    EXPECT_TRUE(w.grd.Visible());
    EXPECT_FALSE(w.frmUserProfile.Visible());
    EXPECT_FALSE(w.cmdSelMat.Enabled());
    EXPECT_EQ(e.S, 764);  // IPE 80
    EXPECT_EQ(e.J[0], 801400);
    w.grd.UserClickCell(3, 2);  // IPE 120
    EXPECT_EQ(e.PartIdx, 3);
    EXPECT_GT(e.S, 1032);
    const double S = e.S;
    // Back to the own section: the values stay, the boxes show them.
    w.cboSections.UserSelect(0);
    EXPECT_EQ(e.CBFIdx, 0);
    EXPECT_EQ(e.S, S);
    EXPECT_TRUE(w.frmUserProfile.Visible());
    EXPECT_TRUE(w.cmdSelMat.Enabled());
}

// A stored standard section whose type the section menu lacks keeps its values as an own
// section, and the window says so.
TEST_F(ElementEditingTest, AStandardSectionTheMenuLacksIsSaid) {
    BeamElement& e = model().Element(1);
    e.CBFIdx = static_cast<int16_t>(main().cboSections.ListCount());
    e.S = 2848;
    main().ShowCurrE();
    EXPECT_EQ(e.CBFIdx, 0);
    EXPECT_EQ(e.S, 2848);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("Element 1: its standard section"), std::string::npos) << Boxes()[0];
    // An own section, or a type the menu has, says nothing.
    win::recorder().clear();
    main().ShowCurrE();
    e.CBFIdx = 1;
    main().ShowCurrE();
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ElementEditingTest, ClampedSupportLocksBeta) {
    frmBeamMain& w = main();
    w.SetTextBetaState();
    EXPECT_TRUE(w.CheckBeta.Enabled());
    EXPECT_FALSE(w.TextBeta.Locked());
    w.CheckBeta.UserClick();
    EXPECT_TRUE(w.TextBeta.Locked());
    EXPECT_FALSE(model().ChkBeta);
    w.CheckBeta.UserClick();
    model().Supports[1].fixed = 1;
    w.SetTextBetaState();
    EXPECT_FALSE(w.CheckBeta.Enabled());
    EXPECT_TRUE(w.TextBeta.Locked());
}

}  // namespace
}  // namespace beamtest
