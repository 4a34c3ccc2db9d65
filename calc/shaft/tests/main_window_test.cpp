// The main window: its layout for any size and font, its set-up by the program's switches and
// the shaft, its size and place from the settings, the window-place switch, and the edit and
// calculation modes with the supports and loads lined up on entering calculation mode.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>

#include "forms/app.h"
#include "shaft/feature_parameters.h"
#include "shaft/feature_validation.h"
#include "shaft/main_window.h"
#include "shaft/shaft_program.h"
#include "shaft_fixture.h"
#include "shaft_shell_fixture.h"
#include "shell/common.h"
#include "shell/font_setting.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/startup.h"
#include "shell/settings.h"
#include "shell/wizard.h"

using namespace shafttest;

namespace {

class MainWindowTest : public ShaftShellTest {
protected:
    void SetUp() override {
        ShaftShellTest::SetUp();
        FontSetting::ResetFonts();
        Common::GlobalStandard = "ISO";
        program = std::make_unique<ShaftProgram>();
        Common::SetProgram(program.get());
        program->model = MakeShaft({{20, 30}, {30, 40}, {40, 50}});
        for (int i = 1; i <= 3; ++i)
            for (int n : {kLeftEdgeKind, kRightEdgeKind}) program->model.Outer(i).at(n) = 1;
    }
    void TearDown() override {
        Common::SetProgram(nullptr);
        program.reset();
        FontSetting::ResetFonts();
        Common::GlobalStandard.clear();
        Common::GlobalRecalc = false;
        ShaftShellTest::TearDown();
    }
    // The window prepared as the program's start prepares it, then shown.
    void Init() {
        program->InitMainWindow();
        form().InitFrmMain();
        form().Show();
    }
    frmMain& form() { return program->frmMain; }
    ShaftModel& model() { return program->model; }
    std::unique_ptr<ShaftProgram> program;
};

// What holds at every size: the calculate button and the step buttons at the right end, the
// feature frames inside the tab strip, the picture between the header and the editor.
::testing::AssertionResult LaidOut(frmMain& f) {
    const double W = 15 * std::floor(f.ScaleWidth() / 15 + 0.5), m = 30;  // whole pixels
    auto fail = [](const char* what, double got, double want) {
        return ::testing::AssertionFailure() << what << ": " << got << ", expected " << want;
    };
    if (f.cmdCalc.Left() != W - f.cmdCalc.Width() - m) return fail("cmdCalc left", f.cmdCalc.Left(), W - f.cmdCalc.Width() - m);
    if (f.cmdCalc.Top() != m) return fail("cmdCalc top", f.cmdCalc.Top(), m);
    if (f.cmdNav(4).Left() + f.cmdNav(4).Width() != W - 165)
        return fail("Finish right end", f.cmdNav(4).Left() + f.cmdNav(4).Width(), W - 165);
    const double gaps[] = {270, 15, 90};
    for (int i = 0; i < 3; ++i) {
        const double gap = f.cmdNav(4 - i).Left() - (f.cmdNav(3 - i).Left() + f.cmdNav(3 - i).Width());
        if (gap != gaps[i]) return fail("gap between step buttons", gap, gaps[i]);
    }
    for (int n = 1; n <= 17; ++n) {
        if (f.fra(n).Left() != f.TabStrip3.Left() + 100) return fail("feature frame left", f.fra(n).Left(), f.TabStrip3.Left() + 100);
        if (f.fra(n).Width() != f.TabStrip3.Width() - 200) return fail("feature frame width", f.fra(n).Width(), f.TabStrip3.Width() - 200);
    }
    if (f.TabStrip3.Left() + f.TabStrip3.Width() != f.fraDir.Width())
        return fail("tab strip right end", f.TabStrip3.Left() + f.TabStrip3.Width(), f.fraDir.Width());
    if (f.PictureGraf.Top() != 360) return fail("graph top", f.PictureGraf.Top(), 360);
    if (f.PictureGraf.Height() != f.FrameGraf.Height() - 900)
        return fail("graph height", f.PictureGraf.Height(), f.FrameGraf.Height() - 900);
    if (f.PictureShaft.Top() + f.PictureShaft.Height() != f.fraDir.Top())
        return fail("picture bottom", f.PictureShaft.Top() + f.PictureShaft.Height(), f.fraDir.Top());
    const double H = 15 * std::floor(f.ScaleHeight() / 15 + 0.5);
    if (f.fraNav.Top() + f.fraNav.Height() != H - m) return fail("step bar bottom", f.fraNav.Top() + f.fraNav.Height(), H - m);
    return ::testing::AssertionSuccess();
}

TEST_F(MainWindowTest, LaysOutForAnySizeWithTheMinimumOfTheFont) {
    Init();
    struct Row {
        int line;
        double width, height;  // asked for
        double wantWidth, wantHeight;
    } rows[] = {
        /* 1 */ {1, 12000, 8625, 12000, 8625},
        /* 2 */ {2, 8000, 6000, 12000, 8625},  // springs back to the minimum
        /* 3 */ {3, 19200, 15360, 19200, 15360},
        /* 4 */ {4, 13333, 9001, 13333, 9001},
    };
    // Menus and toolbar with the header hidden (levels 1 and 2), then the header without them
    // (level 0).
    for (bool header : {false, true}) {
        form().fraHeader.SetVisible(header);
        form().Line1(2).SetVisible(header);
        form().Line1(3).SetVisible(header);
        form().Toolbar.SetVisible(!header);
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << "row " << row.line << (header ? " header" : " toolbar"));
            form().Move(0, 0, row.width, row.height);
            EXPECT_EQ(form().Width(), row.wantWidth);
            EXPECT_EQ(form().Height(), row.wantHeight);
            EXPECT_TRUE(LaidOut(form()));
            EXPECT_EQ(form().fraHeader.Top(), header ? 0 : 420);
        }
    }
    // Header hidden with the rule shown: the rule lies one and two pixels below the top.
    form().fraHeader.SetVisible(false);
    form().Line1(2).SetVisible(true);
    form().Toolbar.SetVisible(false);
    form().LayOut();
    EXPECT_EQ(form().Line1(3).Y1(), 15);
    EXPECT_EQ(form().Line1(2).Y1(), 30);
    EXPECT_EQ(form().PictureShaft.Top(), 90);
}

TEST_F(MainWindowTest, MaximisedAndMinimisedWindowsAreNotHeldToTheMinimum) {
    Init();
    form().Move(0, 0, 14000, 9000);
    // A maximised window is laid out without being sized (sizing it would fail).
    form().SetWindowState(forms::vbMaximized);
    EXPECT_TRUE(LaidOut(form()));
    form().SetWindowState(forms::vbNormal);
    const double pictureTop = form().PictureShaft.Top(), navLeft = form().cmdNav(4).Left();
    form().SetWindowState(forms::vbMinimized);
    EXPECT_EQ(form().PictureShaft.Top(), pictureTop);
    EXPECT_EQ(form().cmdNav(4).Left(), navLeft);
}

TEST_F(MainWindowTest, ALargerFontRaisesTheMinimumSize) {
    Settings::SaveCommonSetting("Font\\Size", "9.9");  // 9.9 / 8.25 = 1.2
    FontSetting::ResetFonts();
    Init();
    form().Move(0, 0, 12000, 8625);
    EXPECT_DOUBLE_EQ(form().Width(), 14400);
    EXPECT_DOUBLE_EQ(form().Height(), 10350);
    EXPECT_TRUE(LaidOut(form()));
}

TEST_F(MainWindowTest, TheSwitchesOfTheSettingsFile) {
    struct Row {
        int line;
        const char* standard;
        const char* special;
        const char* noEdgePrepar;
        int tabs;
        bool edgesCovered;
    } rows[] = {
        /* 1 */ {1, "DIN", "4", "", 11, true},
        /* 2 */ {2, "ISO", "4", "", 10, true},
        /* 3 */ {3, "ISO", "3", "", 5, false},
        /* 4 */ {4, "ISO", "3", "1", 5, true},
        /* 5 */ {5, "ISO", "2.7", "", 5, false},  // to the nearest whole number
        /* 6 */ {6, "ISO", "2.5", "", 1, true},   // a half to the even neighbour
        /* 7 */ {7, "ISO", "abc", "", 15, false},
        /* 8 */ {8, "DIN", "", " 1 ", 16, true},  // the text trimmed
        /* 9 */ {9, "ISO", "70000", "", 15, false},  // beyond 16 bits: no limit, no failure
        /* 10 */ {10, "ISO", "1", "", 5, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        root.write("bin/Rotacalc.ini", std::string("[Settings]\r\nSpecial=") + row.special +
                                           "\r\nNoEdgePrepar=" + row.noEdgePrepar + "\r\n");
        Common::SetProgram(nullptr);
        program = std::make_unique<ShaftProgram>();
        Common::SetProgram(program.get());
        Common::GlobalStandard = row.standard;
        GlobalHridel::InitParameterTable(row.standard, {});
        program->model = MakeShaft({{20, 30}, {30, 40}});
        Init();
        EXPECT_EQ(form().TabStrip3.Count(), row.tabs);
        EXPECT_EQ(form().frameHide.Visible(), row.edgesCovered);
    }
}

TEST_F(MainWindowTest, StartingStateOfTheWindow) {
    Settings::SaveSetting("ShowGrooves", "no");
    root.write("bin/Rundholm.ini", "[general]\r\nProduct=tq2d\r\nOXType=1\r\n");
    root.write("bin/Rotacalc.ini", "[Settings]\r\nNoInsPoint=1\r\n");
    model().Unit = "in";
    // Inner elements: a hole from the left, the solid middle, a hole whose diameter was set to
    // 0 and a hole from the right.
    model().InnerCount = 4;
    const double inner[][2] = {{20, 30}, {0, 40}, {0, 10}, {15, 10}};
    for (int j = 1; j <= 4; ++j) {
        model().Inner(j).at(kDiameter) = inner[j - 1][0];
        model().Inner(j).at(kLength) = inner[j - 1][1];
    }
    model().Inner(2).mark = 1;
    Init();
    EXPECT_FLOAT_EQ(model().MinDimensionStep, 0.004f);
    EXPECT_TRUE(form().mnu_english.Checked());
    EXPECT_EQ(form().mnu_english.Tag(), "1");
    EXPECT_FALSE(form().mnu_metric.Checked());
    EXPECT_EQ(form().chkRoundValue.Value(), 0);
    EXPECT_EQ(form().chkShowGrooves.Value(), 1);  // only "0" switches the holes off
    EXPECT_FALSE(form().mnu_InsPt.Visible());
    EXPECT_FALSE(form().Toolbar.Buttons("OuterShaftShoulder").Visible);
    EXPECT_FALSE(form().Toolbar.Buttons("InnerShaftShoulder").Visible);
    EXPECT_TRUE(form().Toolbar.Buttons("SepShaftShoulder").Visible);
    EXPECT_FALSE(form().Command9.Enabled());
    EXPECT_FALSE(form().Command11.Enabled());
    // Every inner element but the middle is listed, the emptied hole too.
    ASSERT_EQ(form().cboInnerElements.ListCount(), 3);
    const long data[] = {1, 3, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form().cboInnerElements.List(i), std::to_string(i + 1));
        EXPECT_EQ(form().cboInnerElements.ItemData(i), data[i]);
    }
    EXPECT_EQ(form().Combo28.ListCount(), 3);
    EXPECT_EQ(form().Combo28.Text(), "1");
    EXPECT_EQ(model().CurrentElement, 1);
    // One undo level: the state after the element pass.
    EXPECT_FALSE(program->editor.History().CanUndo());
    EXPECT_EQ(form().Toolbar.Buttons("OuterShaftShoulder").Value, 1);
}

TEST_F(MainWindowTest, AnEmptyShaftGetsTheDefaultShaft) {
    model() = ShaftModel{};
    Init();
    // The full metric set, every element passed through the controls unchanged.
    ASSERT_EQ(model().OuterCount, 8);
    const double sizes[][2] = {{22, 34}, {28, 20}, {34, 16}, {36, 12}, {34, 30}, {50, 20}, {30, 50}, {24, 16}};
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model().Outer(i).d(), sizes[i - 1][0]);
        EXPECT_EQ(model().Outer(i).l(), sizes[i - 1][1]);
    }
    EXPECT_EQ(form().Combo1.Text(), "22");
    EXPECT_EQ(model().CurrentElement, 1);
    EXPECT_EQ(form().Combo28.ListCount(), model().OuterCount);
    EXPECT_GE(model().InnerCount, 1);
}

TEST_F(MainWindowTest, SizeAndPlaceFromTheSettings) {
    struct Row {
        int line;
        const char *width, *height, *left, *top;  // nullptr: not stored
        double wantWidth, wantHeight, wantLeft, wantTop;
    } rows[] = {
        /* 1 */ {1, nullptr, nullptr, nullptr, nullptr, 12000, 8625, 1200, 3000},
        /* 2 */ {2, "13000.9", "9000", "-500", " 240", 13000, 9000, 0, 240},
        /* 3 */ {3, "abc", "8000", "100", "100", 12000, 8625, 100, 100},  // no number: the minimum
        /* 4 */ {4, "14000", "10000", "40000", "90000", 14000, 10000, 19200 - 14000, 15360 - 10000},
    };
    Init();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const char* names[] = {"MainWidth", "MainHeight", "MainLeft", "MainTop"};
        const char* values[] = {row.width, row.height, row.left, row.top};
        // Row 1 runs before anything is stored.
        for (int i = 0; i < 4; ++i)
            if (values[i]) Settings::SaveSetting(names[i], values[i]);
        form().LoadDialogPos();
        EXPECT_EQ(form().Width(), row.wantWidth);
        EXPECT_EQ(form().Height(), row.wantHeight);
        EXPECT_EQ(form().Left(), row.wantLeft);
        EXPECT_EQ(form().Top(), row.wantTop);
    }
}

TEST_F(MainWindowTest, TheWindowPlaceSwitch) {
    Init();
    EXPECT_TRUE(ModuleSettings::IsSavePosEnabled());  // missing: on
    EXPECT_TRUE(form().mnu_Pos.Checked());
    form().mnu_Pos.OnClick();
    EXPECT_EQ(Settings::GetSetting("SavePos", "?"), "?");  // nothing written yet
    program->OnProgramExit();
    EXPECT_EQ(Settings::GetSetting("SavePos", ""), "0");
    EXPECT_FALSE(ModuleSettings::IsSavePosEnabled());
    Settings::SaveSetting("SavePos", "yes");
    EXPECT_FALSE(ModuleSettings::IsSavePosEnabled());
    Settings::SaveSetting("SavePos", "1");
    EXPECT_TRUE(ModuleSettings::IsSavePosEnabled());
}

TEST_F(MainWindowTest, OnlyTheTextOneSwitchesOn) {
    const std::pair<const char*, bool> rows[] = {{"1", true}, {"yes", false}, {"true", false}, {"1.0", false}, {"", false}};
    for (const auto& [text, on] : rows) {
        SCOPED_TRACE(text);
        root.write("bin/Rotacalc.ini", std::string("[Settings]\r\nDefaultNormalizing=") + text + "\r\n");
        EXPECT_EQ(RotacalcSettings::Switch("DefaultNormalizing"), on);
    }
    EXPECT_FALSE(RotacalcSettings::Switch("WriteID"));  // a missing key
}

TEST_F(MainWindowTest, ClosingEndsTheProtocolOnceAndNeverAfterTheHandBack) {
    struct Ended {};
    Common::SetProcessEnd([](int) { throw Ended{}; });
    Init();
    std::string protocol = "CLOSING";
    Protocol::OpenProtocol(protocol);
    Common::GlobalProtocolName = protocol;
    Protocol::PutDDErrCode(protocol, 1);
    form().ProtocolHandedBack();
    EXPECT_THROW(form().UserClose(), Ended);
    Protocol::OpenProtocol(protocol);
    std::string code;
    Protocol::GetKeyWord(protocol, "Main", "DDErrCode", code);
    EXPECT_EQ(code, "1");  // the hand-back holds
    Common::SetProcessEnd({});
}

TEST_F(MainWindowTest, ACalculationLeavesTheModeAsItWas) {
    Init();
    for (bool calculationMode : {false, true}) {
        SCOPED_TRACE(calculationMode);
        form().SetRezim(calculationMode ? 0 : 1);
        program->CalculateWithAssistant();
        EXPECT_EQ(model().CalcRunning, calculationMode);
        EXPECT_EQ(form().FrameCalc.Visible(), calculationMode);
    }
}

TEST_F(MainWindowTest, WizardSettingsAreWrittenAtEveryCall) {
    Init();
    form().chkShowGrooves.SetValue(forms::vbUnchecked);
    program->wizard.SaveWizardSettings();
    EXPECT_EQ(Settings::GetSetting("ShowGrooves", ""), "0");
    form().chkShowGrooves.SetValue(forms::vbChecked);
    program->wizard.SaveWizardSettings();
    EXPECT_EQ(Settings::GetSetting("ShowGrooves", ""), "1");
    EXPECT_EQ(Settings::GetSetting("WizMode", ""), "0");
}

TEST_F(MainWindowTest, AWindowIsCentredOverTheOtherOnTheScreen) {
    Init();
    frmShaftWizard& wizard = program->frmWizard;
    struct Row {
        double left, top;          // of the main window, 12000 x 8625
        double wantLeft, wantTop;  // of the wizard window, 7170 x 5175
    } rows[] = {
        {1200, 3000, 3615, 4725},
        {-3000, -2000, 0, 0},
        {15000, 12000, 19200 - 7170, 15360 - 5175},
        {40000, 40000, 19200 - 7170, 15360 - 5175},  // far beyond 16 bits of twips
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.left);
        form().Move(row.left, row.top, 12000, 8625);
        ShaftWizard::CenterFormOver(form(), wizard);
        EXPECT_EQ(wizard.Left(), row.wantLeft);
        EXPECT_EQ(wizard.Top(), row.wantTop);
    }
}

TEST_F(MainWindowTest, DimensionInputsTakeTheirKeys) {
    Init();
    form().Combo1.SetFocus();
    EXPECT_EQ(form().MeasureTarget, &form().Combo1);
    EXPECT_TRUE(form().Toolbar.Buttons("measure").Enabled);
    form().Combo1.SetText("");
    form().TypeText("2 3/4");
    EXPECT_EQ(form().Combo1.Text(), "2 3/4");  // the blank separates the whole part
    form().PressKey(13);                       // Enter moves on
    EXPECT_NE(form().ActiveControl(), &form().Combo1);
    EXPECT_EQ(form().Combo1.Text(), "2.75");
    EXPECT_EQ(model().Outer(1).d(), 2.75);
    // An edge size takes neither a blank nor a letter, and becomes the measuring target; the
    // measuring key stays as the diameter or length left it.
    form().Combo2.SetFocus();
    form().Combo28.SetFocus();
    form().Combo3.OnGotFocus();
    EXPECT_FALSE(form().Toolbar.Buttons("measure").Enabled);
    EXPECT_EQ(form().MeasureTarget, &form().Combo3);
    int digit = '5';
    form().Combo3.OnKeyPress(digit);
    EXPECT_EQ(digit, '5');
    for (int typed : {' ', 'x'}) {
        int key = typed;
        form().Combo3.OnKeyPress(key);
        EXPECT_EQ(key, 0) << static_cast<char>(typed);
    }
    // In the element list Enter moves on and types nothing.
    form().Combo1.SetFocus();
    form().Combo28.SetFocus();
    EXPECT_EQ(form().MeasureTarget, &form().Combo28);
    form().PressKey(13);
    EXPECT_NE(form().ActiveControl(), &form().Combo28);
}

TEST_F(MainWindowTest, TheThreadKindKeepsThePitchShown) {
    Init();
    form().DCombo(70).SetText("1.25");
    form().cboThreadChar.SetListIndex(1);  // threads per inch
    EXPECT_EQ(form().DCombo(70).Text(), "1.25");
    ASSERT_EQ(form().DCombo(70).ListCount(), 3);
    EXPECT_EQ(form().DCombo(70).List(0), "32");
    form().cboThreadChar.SetListIndex(0);  // pitch
    EXPECT_EQ(form().DCombo(70).List(0), "0.75");
    EXPECT_EQ(form().DCombo(70).Text(), "1.25");
}

TEST_F(MainWindowTest, HolesFollowAShorterShaft) {
    // Elements 20/30, 30/40, 40/50 (120 long): a hole 12/30 from the left, 15/50 from the right.
    model().InnerCount = 3;
    const double inner[][2] = {{12, 30}, {0, 40}, {15, 50}};
    for (int j = 1; j <= 3; ++j) {
        model().Inner(j).at(kDiameter) = inner[j - 1][0];
        model().Inner(j).at(kLength) = inner[j - 1][1];
    }
    model().Inner(2).mark = 1;
    Init();
    program->editor.SelectElement(3);
    form().Combo2.SetText("5");
    program->editor.DimensionEdited(Module1::kLengthInput);
    ASSERT_EQ(model().Outer(3).l(), 5);
    EXPECT_EQ(model().Inner(3).l(), 45);  // cut to what the 75 long shaft leaves
    EXPECT_EQ(model().Inner(2).l(), 0);
    // Removing an element fits them again.
    program->editor.SelectElement(2);
    program->editor.RemoveCurrentElement();
    EXPECT_EQ(model().Inner(1).l() + model().Inner(2).l() + model().Inner(3).l(), 35);
}

// A hole's diameter and length are read as a protocol's number is, a list choice and a typed
// text alike; a text the reader refuses is said and the input shows the stored value again.
TEST_F(MainWindowTest, HoleInputsReadTheNumberTyped) {
    const struct {
        bool diameter;
        const char* text;
        const char* shown;
        double stored;
        bool refused;
    } rows[] = {
        {true, "14", "14", 14, false},
        {true, "1,000", "12", 12, true},
        {true, "abc", "12", 12, true},
        {true, "1e1", "10", 10, false},
        {false, "2.5e1", "25", 25, false},
        {false, "1,000", "30", 30, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.diameter ? "diameter " : "length ") + row.text);
        // Elements 20/30, 30/40, 40/50: a hole 12/30 from the left, the rest solid.
        model().InnerCount = 2;
        model().Inner(1).at(kDiameter) = 12;
        model().Inner(1).at(kLength) = 30;
        model().Inner(2).at(kDiameter) = 0;
        model().Inner(2).at(kLength) = 90;
        model().Inner(2).mark = 1;
        model().CurrentInnerElement = 1;
        Init();
        forms::ComboBox& box = row.diameter ? form().cboHoleDiameter : form().cboHoleLength;
        const size_t boxes = win::recorder().events("messagebox").size();
        box.SetText(row.text);  // as pasted
        box.OnLostFocus();
        EXPECT_EQ(box.Text(), row.shown);
        EXPECT_DOUBLE_EQ(row.diameter ? model().Inner(1).d() : model().Inner(1).l(), row.stored);
        EXPECT_EQ(win::recorder().events("messagebox").size() - boxes, row.refused ? 1u : 0u);
    }
}

class ModesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        program->model = MakeShaft({{40, 100}, {33.3, 100}, {30, 60}});
        for (int i = 1; i <= 3; ++i)
            for (int n : {kLeftEdgeKind, kRightEdgeKind}) program->model.Outer(i).at(n) = 1;
        Init();
    }
};

TEST_F(ModesTest, CalculationModeShowsTheCalculationPage) {
    program->results.CalcValid = true;
    form().SetRezim(0);
    EXPECT_TRUE(model().CalcRunning);
    EXPECT_TRUE(form().FrameCalc.Visible());
    EXPECT_FALSE(form().fraDir.Visible());
    EXPECT_TRUE(form().cmdCalc.Visible());
    EXPECT_FALSE(form().MNU_Copy.Enabled());
    EXPECT_FALSE(form().MNU_Paste.Enabled());
    EXPECT_EQ(form().CalcTab.SelectedIndex(), 1);
    EXPECT_GT(form().MinMove, 0);
    form().SetRezim(1);
    EXPECT_FALSE(model().CalcRunning);
    EXPECT_FALSE(program->results.CalcValid);  // the next look at the results calculates again
    EXPECT_FALSE(form().FrameCalc.Visible());
    EXPECT_TRUE(form().fraDir.Visible());
    EXPECT_FALSE(form().cmdCalc.Visible());
    EXPECT_TRUE(form().MNU_Copy.Enabled());
    EXPECT_EQ(form().PictureShaft.ToolTipText(), MultiMsg::GetProgramMessage(92));
}

TEST_F(ModesTest, SupportsAndLoadsAreLinedUpWithTheElements) {
    // Loads: beyond the last element, beyond its element's length, inside.
    for (auto [element, x] : {std::pair{5, 40.0}, {2, 120.0}, {3, 60.0}}) {
        LoadRecord load;
        load.ZShaftID = static_cast<int16_t>(element);
        load.ZXrel = x;
        model().Loads.push_back(load);
    }
    struct Support {
        int element;
        double x, D, wantX, wantD;
        int type = 1;  // a bearing; 0: rigid, which reads no bearing sizes and keeps them
    } supports[] = {
        {1, 120, 40, 0, 62},     // beyond the length; D not above d = 40
        {1, 100, 35, 100, 62},   // at the very end stays
        {1, 10, 41, 10, 41},
        {2, 0, 0, 0, 53},        // d = 33.3: 1.3 d = 43.29
        {4, 50, 80, 0, 80},      // beyond the last element: on element 3 at 0
        {1, 10, 0, 10, 0, 0},    // rigid: its stored size stays
    };
    for (const Support& s : supports) {
        SupportRecord support;
        support.PShaftID = static_cast<int16_t>(s.element);
        support.PXrel = s.x;
        support.Pdd = s.D;
        support.TypID = static_cast<int16_t>(s.type);
        model().Supports.push_back(support);
    }
    int shown = 0;
    form().ShowCurrP = [&] { ++shown; };
    form().ShowCurrZ = [&] { ++shown; };
    form().TextNdx.SetText("600");  // inputs set before: no default inputs
    form().SetRezim(0);
    ASSERT_EQ(form().ComboSIDP.ListCount(), 3);
    ASSERT_EQ(form().ComboSIDZ.ListCount(), 3);
    EXPECT_EQ(form().ComboSIDP.List(2), "3");
    EXPECT_EQ(model().Loads[0].ZShaftID, 3);
    EXPECT_EQ(model().Loads[0].ZXrel, 0);
    EXPECT_EQ(model().Loads[1].ZShaftID, 2);
    EXPECT_EQ(model().Loads[1].ZXrel, 0);
    EXPECT_EQ(model().Loads[2].ZXrel, 60);
    for (size_t i = 0; i < std::size(supports); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model().Supports[i].PXrel, supports[i].wantX);
        EXPECT_EQ(model().Supports[i].Pdd, supports[i].wantD);
    }
    EXPECT_EQ(model().Supports[4].PShaftID, 3);
    EXPECT_EQ(shown, 2);

    // The shaft cut to two elements: the lists follow.
    model().OuterCount = 2;
    form().RezimVypocet();
    EXPECT_EQ(form().ComboSIDP.ListCount(), 2);
    EXPECT_EQ(form().ComboSIDZ.ListCount(), 2);
    EXPECT_EQ(model().Loads[2].ZShaftID, 2);
}

TEST_F(ModesTest, AnInchShaftsBearingIsTenMillimetresLarger) {
    model().Unit = "in";
    model().Outer(1).at(kDiameter) = 1.5;
    SupportRecord support;
    support.Pdd = 1;
    support.TypID = 1;
    model().Supports.push_back(support);
    form().RezimVypocet();
    // 1.3 x 1.5 + 10 mm = 2.344 in, up to the next sixteenth: 2.375 in (not 11.5 in).
    EXPECT_DOUBLE_EQ(model().Supports[0].Pdd, 2.375);
}

TEST_F(ModesTest, TheOuterAndTheInnerEditor) {
    form().Toolbar.Buttons("OuterShaftShoulder").Value = 0;
    form().Toolbar.Buttons("InnerShaftShoulder").Value = 1;
    model().InnerCount = 1;
    model().Inner(1).mark = 1;
    model().Inner(1).at(kLength) = 260;
    form().SwitchToEditMode();
    EXPECT_FALSE(form().Combo1.Visible());
    EXPECT_FALSE(form().TabStrip3.Visible());
    EXPECT_TRUE(form().cboHoleDiameter.Visible());
    EXPECT_TRUE(form().tabInnerElements.Visible());
    EXPECT_FALSE(form().cboHoleDiameter.Enabled());  // only the middle: nothing to edit
    EXPECT_EQ(form().Frame2.Caption(), MultiMsg::GetProgramMessage(288));
    model().InnerCount = 2;
    model().Inner(2) = model().Inner(1);
    model().Inner(1).at(kDiameter) = 12;
    model().Inner(1).mark = 0;
    form().SwitchToEditMode();
    EXPECT_TRUE(form().cboHoleDiameter.Enabled());
    form().Toolbar.Buttons("InnerShaftShoulder").Value = 0;
    form().Toolbar.Buttons("OuterShaftShoulder").Value = 1;
    form().SwitchToEditMode();
    EXPECT_TRUE(form().Combo1.Visible());
    EXPECT_FALSE(form().cboHoleDiameter.Visible());
    EXPECT_EQ(form().Frame2.Caption(), MultiMsg::GetProgramMessage(1));
}

}  // namespace
