// The calculation's input page on a form of its own: supports and loads added, removed, placed
// and edited through their controls within the limits, the axial flag that can move but not
// go, positions that survive passing through their boxes, the material boxes' commit rules, the
// density switch, the default ndx, the hypothesis by list position, a database material, and
// the lists that show the current support and load however they became current.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/uiscript.h"
#include "shaft/calc_inputs.h"
#include "shaft/geometry.h"
#include "shaft_fixture.h"
#include "shaft_shell_fixture.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "win/paths.h"
#include "vbrt/numtext.h"
#include "win/profile.h"

namespace shafttest {
namespace {

class InputForm : public forms::Form {
public:
    InputForm() : Form("frmMain") {
        for (int i = 0; i <= 2; ++i) TextF.Create(i), TextM.Create(i);
        TextQ.Create(0), TextQ.Create(1);
        for (int i = 0; i <= 8; ++i) ComboBear.AddItem("bearing " + std::to_string(i));
        ComboAlfa.AddItem("von Mises");  // a translation: the position decides
        ComboAlfa.AddItem("Tresca");
    }
    forms::ComboBox ComboPID{*this, "ComboPID"}, ComboZID{*this, "ComboZID"}, ComboSIDP{*this, "ComboSIDP"},
        ComboSIDZ{*this, "ComboSIDZ"}, ComboBear{*this, "ComboBear"}, ComboAlfa{*this, "ComboAlfa"};
    forms::TextBox TextPx{*this, "TextPx"}, TextZx{*this, "TextZx"}, TextD{*this, "TextD"}, TextB{*this, "TextB"},
        TextPp{*this, "TextPp"};
    forms::ControlArray<forms::TextBox> TextF{*this, "TextF"}, TextM{*this, "TextM"}, TextQ{*this, "TextQ"};
    forms::CommandButton cmdAddP{*this, "cmdAddP"}, cmdAddZ{*this, "cmdAddZ"}, cmdRemoveP{*this, "cmdRemoveP"},
        cmdRemoveZ{*this, "cmdRemoveZ"}, cmdCenterP{*this, "cmdCenterP"}, cmdCenterZ{*this, "cmdCenterZ"};
    forms::CheckBox CheckAx{*this, "CheckAx"};
    forms::TextBox txtMat{*this, "txtMat"}, TextE{*this, "TextE"}, TextG{*this, "TextG"}, TextRo{*this, "TextRo"},
        TextBeta{*this, "TextBeta"}, TextNdx{*this, "TextNdx"};
    forms::CheckBox CheckRo{*this, "CheckRo"}, CheckBeta{*this, "CheckBeta"};
    forms::CommandButton cmdSelMat{*this, "cmdSelMat"}, cmdNdx{*this, "cmdNdx"}, cmdCalc{*this, "cmdCalc"};
    forms::CommandButton elsewhere{*this, "elsewhere"};
};

class CalcInputsTest : public ShaftShellTest {
protected:
    void SetUp() override {
        ShaftShellTest::SetUp();
        model = MakeShaft({{30, 40}, {50, 100}, {36, 60}});
        CalcInputPage::Hooks hooks;
        hooks.redraw = [this] { ++redraws; };
        hooks.calculate = [this] { ++calculations; };
        hooks.warning = [this](int message) { warnings.push_back(message); };
        hooks.refuse = [this](int message, const std::string& suffix) {
            refusals.push_back(std::to_string(message) + suffix);
        };
        page = std::make_unique<CalcInputPage>(CalcInputControls::Of(form), model, hooks);
        form.Show();
        page->InitCalc();
        win::recorder().clear();
    }
    void Type(forms::Control& box, const std::string& text) {
        box.SetFocus();
        box.SetProperty("Text", text);
        form.elsewhere.SetFocus();
    }
    void PassThrough(forms::Control& box) {
        box.SetFocus();
        form.elsewhere.SetFocus();
    }
    static size_t Beeps() { return win::recorder().events("beep").size(); }

    ShaftModel model;
    InputForm form;
    std::unique_ptr<CalcInputPage> page;
    int redraws = 0, calculations = 0;
    std::vector<int> warnings;
    std::vector<std::string> refusals;  // message number and suffix
};

TEST_F(CalcInputsTest, SupportsWithinLimitsAndTheAxialFlag) {
    EXPECT_EQ(form.ComboPID.ListCount(), 2);
    EXPECT_EQ(form.ComboSIDP.ListCount(), 3);
    form.cmdRemoveP.UserClick();
    EXPECT_EQ(warnings, std::vector<int>{187});
    EXPECT_EQ(model.SupportCount(), 2);

    form.cmdAddP.UserClick();  // at 198 from the right end (L 200, step 2): on element 3
    ASSERT_EQ(model.SupportCount(), 3);
    EXPECT_EQ(form.ComboPID.ListCount(), 3);
    EXPECT_EQ(form.ComboPID.ListIndex(), model.CurrentSupport);
    EXPECT_EQ(form.ComboSIDP.Text(), "3");
    EXPECT_EQ(form.TextPx.Text(), "58");
    EXPECT_GT(redraws, 0);

    // The axial flag moves to the current support; it cannot be cleared.
    EXPECT_EQ(form.CheckAx.Value(), 0);
    form.CheckAx.UserClick();
    EXPECT_EQ(model.Supports[static_cast<size_t>(model.CurrentSupport)].axial, 1);
    EXPECT_EQ(model.Supports[0].axial, 0);
    EXPECT_FALSE(form.CheckAx.Enabled());
    form.CheckAx.SetValue(0);  // as a click on the checked box would
    EXPECT_EQ(form.CheckAx.Value(), 1);
    EXPECT_EQ(Beeps(), 1u);

    // A position outside the element is refused; one inside re-sorts the table.
    form.ComboPID.UserSelect(2);
    Type(form.TextPx, "61");
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(win::recorder().events("messagebox").size(), 1u);  // the limits said
    EXPECT_EQ(form.TextPx.Text(), "58");
    form.ComboSIDP.UserSelect(0);  // the user moves it to element 1: centred there, bearing follows
    EXPECT_EQ(model.Supports[static_cast<size_t>(model.CurrentSupport)].PShaftID, 1);
    EXPECT_DOUBLE_EQ(model.Supports[static_cast<size_t>(model.CurrentSupport)].PXrel, 20);
    EXPECT_DOUBLE_EQ(model.Supports[static_cast<size_t>(model.CurrentSupport)].Pdd, 40);
    Type(form.TextPx, "5");
    EXPECT_EQ(model.CurrentSupport, 0);
    EXPECT_EQ(form.ComboPID.ListIndex(), 0);
    EXPECT_DOUBLE_EQ(model.Supports[0].PXrel, 5);

    // Bearing type: a rolling bearing takes D, a wide one B; the plain support its compliance.
    form.ComboBear.UserSelect(7);
    EXPECT_TRUE(form.TextD.Enabled());
    EXPECT_TRUE(form.TextB.Enabled());
    EXPECT_FALSE(form.TextPp.Enabled());
    Type(form.TextD, "30");  // not above the element's diameter
    EXPECT_DOUBLE_EQ(model.Supports[0].Pdd, 40);
    Type(form.TextD, "62");
    EXPECT_DOUBLE_EQ(model.Supports[0].Pdd, 62);
    form.ComboBear.UserSelect(0);
    EXPECT_FALSE(form.TextD.Enabled());
    EXPECT_EQ(form.TextD.Text(), "");
    Type(form.TextPp, "2,5");  // µm/N
    EXPECT_DOUBLE_EQ(model.Supports[0].Pp, 0.0025);

    // Removing the axial support passes the flag on.
    form.ComboPID.UserSelect(model.SupportCount() - 1);
    int axial = -1;
    for (int i = 0; i < model.SupportCount(); ++i)
        if (model.Supports[static_cast<size_t>(i)].axial) axial = i;
    form.ComboPID.UserSelect(axial);
    form.cmdRemoveP.UserClick();
    EXPECT_EQ(model.SupportCount(), 2);
    EXPECT_EQ(model.Supports[0].axial + model.Supports[1].axial, 1);
    EXPECT_EQ(form.ComboPID.ListCount(), 2);
}

TEST_F(CalcInputsTest, LoadsKeepTheirValuesAndPositions) {
    form.cmdRemoveZ.UserClick();
    EXPECT_EQ(warnings, std::vector<int>{188});
    form.cmdAddZ.UserClick();  // at 0 from the left end: first in the table
    ASSERT_EQ(model.LoadCount(), 2);
    EXPECT_EQ(model.CurrentLoad, 0);
    EXPECT_EQ(form.ComboZID.ListIndex(), 0);
    Type(form.TextF(0), "-1000");
    Type(form.TextM(2), "1,5");  // N m
    Type(form.TextQ(1), "2");
    const LoadRecord& z = model.Loads[0];
    EXPECT_DOUBLE_EQ(z.ZF0, -1000);
    EXPECT_DOUBLE_EQ(z.ZM2, 1500);
    EXPECT_DOUBLE_EQ(z.ZQ1, 2);
    EXPECT_EQ(form.TextM(2).Text(), "1.5");

    // A position with more decimals than the box shows survives passing through the box.
    form.ComboZID.UserSelect(1);
    model.Loads[1].ZXrel = 33.123456;
    page->ShowCurrZ();
    EXPECT_EQ(form.TextZx.Text(), "33.1235");
    PassThrough(form.TextZx);
    EXPECT_DOUBLE_EQ(model.Loads[1].ZXrel, 33.123456);
    Type(form.TextZx, "101");  // element 2 is 100 long
    EXPECT_EQ(Beeps(), 0u);
    EXPECT_EQ(win::recorder().events("messagebox").size(), 1u);  // the limits said
    EXPECT_DOUBLE_EQ(model.Loads[1].ZXrel, 33.123456);
    form.cmdCenterZ.UserClick();
    EXPECT_DOUBLE_EQ(model.Loads[1].ZXrel, 50);

    while (model.LoadCount() < 20) form.cmdAddZ.UserClick();
    form.cmdAddZ.UserClick();
    EXPECT_EQ(model.LoadCount(), 20);
    EXPECT_EQ(warnings.back(), 186);
}

TEST_F(CalcInputsTest, MaterialBoxesAndSettings) {
    // The defaults are in the model too, not only in the boxes.
    EXPECT_EQ(form.TextE.Text(), "210000");
    EXPECT_DOUBLE_EQ(model.E, 210000);
    EXPECT_EQ(form.TextNdx.Text(), "400");  // L 200
    Type(form.TextE, "0");
    EXPECT_DOUBLE_EQ(model.E, 210000);
    EXPECT_EQ(form.TextE.Text(), "210000");
    EXPECT_EQ(refusals, std::vector<std::string>{"904 E = 0 N/mm2 (expected 1 - 1e+07 N/mm2)"});
    Type(form.TextG, "80000");
    EXPECT_DOUBLE_EQ(model.G, 80000);
    EXPECT_EQ(form.txtMat.Text(), MultiMsg::GetCalcMessage(82));

    // Density: 0 is accepted; switched off, the model has no own weight but keeps the text.
    form.CheckRo.SetValue(1);
    Type(form.TextRo, "7850");
    EXPECT_DOUBLE_EQ(model.ro, 7.85e-6);
    Type(form.TextRo, "0");
    EXPECT_DOUBLE_EQ(model.ro, 0);
    Type(form.TextRo, "7850");
    form.TextRo.SetFocus();
    form.TypeText(" ");  // Space switches the density off
    EXPECT_EQ(form.CheckRo.Value(), 0);
    EXPECT_TRUE(form.TextRo.Locked());
    EXPECT_DOUBLE_EQ(model.ro, 0);
    EXPECT_EQ(form.TextRo.Text(), "7850");

    Type(form.TextBeta, "2,1");
    form.CheckBeta.SetValue(1);
    EXPECT_DOUBLE_EQ(model.Beta, 2.1);
    form.CheckBeta.SetValue(0);
    EXPECT_DOUBLE_EQ(model.Beta, 0);

    for (const char* wrong : {"5", "30001", "1200.7"}) {
        Type(form.TextNdx, wrong);
        EXPECT_EQ(form.TextNdx.Text(), "400") << wrong;
    }
    // A text that is no number is said, and the box shows its value again.
    const size_t boxes = win::recorder().events("messagebox").size();
    Type(form.TextNdx, "abc");
    EXPECT_EQ(form.TextNdx.Text(), "400");
    EXPECT_EQ(win::recorder().events("messagebox").size(), boxes + 1);
    Type(form.TextNdx, "1200");
    EXPECT_EQ(form.TextNdx.Text(), "1200");
    EXPECT_EQ(model.ndx, 1200);

    // The hypothesis by its place in the list, whatever the entry reads.
    form.ComboAlfa.UserSelect(1);
    EXPECT_DOUBLE_EQ(model.Alfa, 4);
    form.ComboAlfa.UserSelect(0);
    EXPECT_DOUBLE_EQ(model.Alfa, 3);

    form.cmdCalc.UserClick();
    EXPECT_EQ(calculations, 1);
    EXPECT_EQ(model.ndx, 1200);
}

// A box takes what the calculation takes: a value outside its rules is refused with the
// calculation's message and limits and the stored value shows again; a blank box keeps the
// stored value without a word, in every box alike.
TEST_F(CalcInputsTest, TheBoxesFollowTheCalculationsRules) {
    form.ComboBear.UserSelect(7);  // support 1 on element 1 (d 30): a bearing of D 40
    form.CheckRo.SetValue(1);
    form.CheckBeta.SetValue(1);
    const struct {
        forms::TextBox* box;
        const char* typed;
        const char* shown;
        const char* refusal;  // message number and suffix; "" for none
    } rows[] = {
        {&form.TextE, "0", "210000", "904 E = 0 N/mm2 (expected 1 - 1e+07 N/mm2)"},
        {&form.TextE, "1e-30", "210000", "904 E = 1e-30 N/mm2 (expected 1 - 1e+07 N/mm2)"},
        {&form.TextE, "", "210000", ""},
        {&form.TextG, "-1", "81000", "904 G = -1 N/mm2 (expected 1 - 1e+07 N/mm2)"},
        {&form.TextRo, "", "7850", ""},
        {&form.TextRo, "-5", "7850", "904 ro = -5 kg/m3 (expected 0 - 100000 kg/m3)"},
        {&form.TextBeta, "", "1.188", ""},
        {&form.TextBeta, "1e300", "1.188", "904 Beta = 1e+300 (expected 0 - 10)"},
        {&form.TextNdx, "0", "400", "900 10 - 30000"},
        {&form.TextNdx, "2", "400", "900 10 - 30000"},
        {&form.TextNdx, "100000", "400", "900 10 - 30000"},
        {&form.TextNdx, "", "400", ""},
        {&form.TextNdx, "20000", "20000", ""},
        {&form.TextD, "0", "40", "903 1 (D > 30 mm)"},
        {&form.TextD, "10", "40", "903 1 (D > 30 mm)"},
        {&form.TextD, "", "40", ""},
        {&form.TextB, "", "10", ""},
        {&form.TextB, "0.5", "10", "903 1 (B >= 1 mm)"},
        {&form.TextB, "1", "1", ""},
        {&form.TextPx, "", "20", ""},
        {&form.TextF(1), "", "0", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.box->Name() + " \"" + row.typed + "\"");
        refusals.clear();
        Type(*row.box, row.typed);
        EXPECT_EQ(row.box->Text(), row.shown);
        EXPECT_EQ(refusals, *row.refusal ? std::vector<std::string>{row.refusal} : std::vector<std::string>{});
    }
    EXPECT_DOUBLE_EQ(model.Density, 7850);
    EXPECT_DOUBLE_EQ(model.ShearFactor, 1.188);
    EXPECT_DOUBLE_EQ(model.Supports[0].Pdd, 40);
}

// A place off its element and a negative compliance are refused in the reader's warning naming
// the box's limits, the stored value shown again; a place on the element is taken.
TEST_F(CalcInputsTest, PlacesOffTheirElementAreRefusedWithTheLimits) {
    auto limits = [this](int element) {
        return "the box takes 0 - " + vbrt::CStr(model.Outer(element).l()) + " mm";
    };
    const std::string support = limits(model.Supports[0].PShaftID);
    const std::string load = limits(model.Loads[0].ZShaftID);
    const double place = model.Outer(model.Loads[0].ZShaftID).l() + 1;
    const struct {
        forms::TextBox* box;
        std::string typed;
        std::string said;  // the reason; "" when taken
    } rows[] = {
        {&form.TextPx, "-1", support},
        {&form.TextPx, vbrt::CStr(model.Outer(model.Supports[0].PShaftID).l() + 1), support},
        {&form.TextZx, vbrt::CStr(place), load},
        {&form.TextZx, "-0.5", load},
        {&form.TextPp, "-2", "the box takes numbers from 0"},
        {&form.TextZx, "1", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.box->Name() + " \"" + row.typed + "\"");
        win::recorder().clear();
        const std::string shown = row.box->Text();
        Type(*row.box, row.typed);
        std::vector<std::string> said;
        for (const win::Event& e : win::recorder().events("messagebox")) said.push_back(e.field("text"));
        EXPECT_EQ(Beeps(), 0u);
        if (row.said.empty()) {
            EXPECT_TRUE(said.empty());
            continue;
        }
        EXPECT_EQ(row.box->Text(), shown);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("\"" + row.typed + "\" is not taken: " + row.said), std::string::npos) << said[0];
    }
    EXPECT_DOUBLE_EQ(model.Loads[0].ZXrel, 1);
}

// Every box stores the number as the reader read it when the box was left, grouped digits too.
TEST_F(CalcInputsTest, EveryBoxStoresTheNumberAsTyped) {
    form.ComboBear.UserSelect(7);  // a bearing with D and B
    form.CheckRo.SetValue(1);
    form.CheckBeta.SetValue(1);
    const struct {
        forms::TextBox* box;
        const char* typed;
        std::function<double()> stored;
        double want;
    } rows[] = {
        {&form.TextE, "200'000", [&] { return model.E; }, 200000},
        {&form.TextG, "81'000", [&] { return model.G; }, 81000},
        {&form.TextRo, "7'850", [&] { return model.Density; }, 7850},
        {&form.TextBeta, "1.2e0", [&] { return model.ShearFactor; }, 1.2},
        {&form.TextNdx, "1'200", [&] { return double(model.ndx); }, 1200},
        {&form.TextD, "1'000", [&] { return model.Supports[0].Pdd; }, 1000},
        {&form.TextB, "1'000", [&] { return model.Supports[0].Pb; }, 1000},
        {&form.TextF(0), "-1'000", [&] { return model.Loads[0].ZF0; }, -1000},
        {&form.TextM(1), "1'500", [&] { return model.Loads[0].ZM1; }, 1500000},
        {&form.TextQ(0), "2 000", [&] { return model.Loads[0].ZQ0; }, 2000},
        {&form.TextF(2), "1e3", [&] { return model.Loads[0].ZF2; }, 1000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.box->Name() + " \"" + row.typed + "\"");
        Type(*row.box, row.typed);
        EXPECT_DOUBLE_EQ(row.stored(), row.want);
    }
    form.ComboBear.UserSelect(0);  // a plain support: its compliance
    Type(form.TextPp, "2'000");
    EXPECT_DOUBLE_EQ(model.Supports[0].Pp, 2);
    EXPECT_TRUE(win::recorder().events("messagebox").empty());
}

// Leaving the input tab commits the number box that has the focus as leaving it would; the
// material name is no number box and keeps what was typed into it.
TEST_F(CalcInputsTest, LeavingThePageCommitsOnlyANumberBox) {
    form.txtMat.SetFocus();
    form.txtMat.SetProperty("Text", "C45");
    EXPECT_FALSE(page->CommitActiveBox());
    EXPECT_EQ(form.txtMat.Text(), "C45");
    form.TextE.SetFocus();
    form.TextE.SetProperty("Text", "200'000");
    EXPECT_TRUE(page->CommitActiveBox());
    EXPECT_DOUBLE_EQ(model.E, 200000);
    EXPECT_TRUE(win::recorder().events("messagebox").empty());
}

// Switching the density on reads its box as leaving it would: a text the reader refuses is said
// and the stored density stays.
TEST_F(CalcInputsTest, SwitchingTheDensityOnReadsItsBox) {
    const struct {
        const char* text;
        double density;
        const char* shown;
        size_t said;
    } rows[] = {
        {"7'900", 7900, "7900", 0},
        {"1,000", 7850, "7850", 1},
        {"abc", 7850, "7850", 1},
        {"-5", 7850, "7850", 0},  // the calculation's rule: refused with its message
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        model.Density = 7850;
        page->ShowMaterial();
        form.CheckRo.SetValue(0);
        const size_t boxes = win::recorder().events("messagebox").size();
        form.TextRo.SetProperty("Text", row.text);
        form.CheckRo.SetValue(1);
        EXPECT_DOUBLE_EQ(model.Density, row.density);
        EXPECT_EQ(form.TextRo.Text(), row.shown);
        EXPECT_EQ(win::recorder().events("messagebox").size() - boxes, row.said);
    }
    EXPECT_EQ(refusals, std::vector<std::string>{"904 ro = -5 kg/m3 (expected 0 - 100000 kg/m3)"});
}

TEST_F(CalcInputsTest, LoadedShaftFillsThePage) {
    // A loaded shaft with its own supports, load and material keeps them.
    model = MakeShaft({{40, 100}, {40, 100}});
    AddSupport(model, 10);
    AddSupport(model, 150);
    AddSupport(model, 190);
    AddLoad(model, 100).ZF1 = 250;
    model.Material = "S355";
    model.MatID = "ABC";
    model.ndx = 0;  // none stored
    page->ShowLoaded();
    EXPECT_EQ(model.SupportCount(), 3);
    EXPECT_EQ(form.ComboPID.ListCount(), 3);
    EXPECT_EQ(form.ComboSIDZ.ListCount(), 2);
    EXPECT_EQ(form.TextF(1).Text(), "250");
    EXPECT_EQ(form.txtMat.Text(), "S355");
    EXPECT_EQ(form.TextNdx.Text(), "400");
    EXPECT_EQ(model.MatID, "ABC");
    // One without supports waits for the calculation page (no ndx shown); the default inputs
    // then sit on the shaft as designed by that time, with its weight and shear deflection.
    model = MakeShaft({{40, 100}, {40, 100}});
    page->ShowLoaded();
    EXPECT_EQ(model.SupportCount(), 0);
    EXPECT_EQ(form.TextNdx.Text(), "");
    model = MakeShaft({{40, 100}, {40, 100}, {50, 300}});
    page->InitCalc();
    ASSERT_EQ(model.SupportCount(), 2);
    EXPECT_EQ(model.LoadCount(), 1);
    EXPECT_EQ(form.ComboPID.ListCount(), 2);
    EXPECT_EQ(model.Supports[1].PShaftID, 3);
    EXPECT_EQ(model.Supports[1].PXrel, 150);
    EXPECT_EQ(model.Loads[0].ZShaftID, 3);
    EXPECT_EQ(form.TextNdx.Text(), "500");
    EXPECT_EQ(form.CheckRo.Value(), 1);
    EXPECT_EQ(form.CheckBeta.Value(), 1);
    EXPECT_EQ(form.TextBeta.Text(), "1.188");
    EXPECT_DOUBLE_EQ(model.ro, 7850e-9);
    EXPECT_DOUBLE_EQ(model.Beta, 1.188);
}

// A named material (here a protocol's, with its database row) stays named while E, G and the
// density are its values: a value typed away from them makes it user defined, one typed back
// names it again, keys typed one by one too.
TEST_F(CalcInputsTest, AMaterialTypedBackToItsValuesKeepsItsName) {
    model.Material = "S355";
    model.MatID = "ABC";
    model.E = 210000, model.G = 81000, model.Density = 7850;
    page->ShowLoaded();
    const std::string userDefined = MultiMsg::GetCalcMessage(82);
    auto named = [&] { return model.Material == "S355" && model.MatID == "ABC" && form.txtMat.Text() == "S355"; };
    auto userDefinedNow = [&] { return model.Material == userDefined && model.MatID.empty() && form.txtMat.Text() == userDefined; };
    for (forms::TextBox* box : {&form.TextE, &form.TextG, &form.TextRo}) {
        SCOPED_TRACE(box->Name());
        const std::string own = box->Text();
        Type(*box, "12345");
        EXPECT_TRUE(userDefinedNow());
        Type(*box, own);
        EXPECT_TRUE(named());
    }
    // Typed key by key: user defined after the first key, named again when the text is back.
    form.TextE.SetFocus();
    form.TypeText("1");
    EXPECT_TRUE(userDefinedNow());
    form.TextE.SetText("210000");
    EXPECT_TRUE(named());
    form.elsewhere.SetFocus();
    EXPECT_TRUE(named());
    EXPECT_DOUBLE_EQ(model.E, 210000);
}

TEST_F(CalcInputsTest, DatabaseMaterialWithoutOwnWeight) {
    namespace fs = std::filesystem;
    const std::string install = std::getenv("TORQVANE_INSTALL");
    fs::create_directories(root.native("data"));
    fs::copy(install + "/bin/Mat", root.native("data/Mat"), fs::copy_options::recursive);
    fs::copy_file(install + "/bin/matdb.lng", root.native("bin/matdb.lng"));
    const std::string ini = win::windowsPath(root.native("bin")) + "\\RUNDHOLM.INI";
    WritePrivateProfileStringA("DataBases", "XAVData", win::windowsPath(root.native("data")).c_str(), ini.c_str());
    Common::GlobalStandard = "ISO";
    form.CheckRo.SetValue(0);
    ASSERT_DOUBLE_EQ(model.ro, 0);

    forms::UiScript script(runtime);
    script.Load(
        "button frmMatSelect.Toolbar1 Find\n"
        "select frmMatSelect.cboFind Material\n"
        "set frmMatSelect.cboLook C45\n"
        "key frmMatSelect.cboLook {F3}\n"
        "key frmMatSelect.grdTable {ENTER}\n");
    script.Install();
    form.cmdSelMat.UserClick();
    EXPECT_EQ(model.Material, "C45");
    EXPECT_EQ(form.txtMat.Text(), "C45");
    EXPECT_FALSE(model.MatID.empty());
    EXPECT_DOUBLE_EQ(model.E, 210000);
    EXPECT_DOUBLE_EQ(model.G, 81000);
    EXPECT_EQ(form.TextRo.Text(), "7850");
    EXPECT_DOUBLE_EQ(model.ro, 0);  // the density switch is off: no own weight
    form.CheckRo.SetValue(1);
    EXPECT_DOUBLE_EQ(model.ro, 7.85e-6);
    EXPECT_EQ(model.Material, "C45");

    // Typing into a material box forgets the database row.
    form.TextE.SetFocus();
    form.TypeText("1");
    EXPECT_TRUE(model.MatID.empty());
    EXPECT_EQ(form.txtMat.Text(), MultiMsg::GetCalcMessage(82));
}

// An entry made current elsewhere (picked or dropped on the picture) is the one its list shows,
// so that Remove takes it and the list can choose any other.
TEST_F(CalcInputsTest, TheListsShowTheCurrentEntries) {
    form.cmdAddZ.UserClick();
    ASSERT_EQ(model.LoadCount(), 2);
    for (int i : {1, 0}) {
        model.CurrentSupport = static_cast<int16_t>(i);
        model.CurrentLoad = static_cast<int16_t>(i);
        page->ShowCurrP();
        page->ShowCurrZ();
        EXPECT_EQ(form.ComboPID.ListIndex(), i);
        EXPECT_EQ(form.ComboZID.ListIndex(), i);
    }
    model.CurrentLoad = 1;
    page->ShowCurrZ();
    form.ComboZID.UserSelect(0);
    EXPECT_EQ(model.CurrentLoad, 0);
    const double kept = model.Loads[1].position;
    form.cmdRemoveZ.UserClick();  // the load the list shows
    ASSERT_EQ(model.LoadCount(), 1);
    EXPECT_DOUBLE_EQ(model.Loads[0].position, kept);
}

}  // namespace
}  // namespace shafttest
