// The beam design wizard inside the shell, with a main window that records what it is asked:
// the steps each level walks, the shape chosen on the own-section page reaching the beam only on
// hand-back (Cancel keeps the beam's shape), Next refusing invalid dimensions, Finish staying in
// the wizard when the calculation fails, the element length box, and the settings stored when the
// dialog closes.

#include <gtest/gtest.h>

#include "beam/beam_report.h"
#include "beam/beam_wizard.h"
#include "beam/frm_wizard.h"
#include "beam/section_library.h"
#include "beam/section_shapes.h"
#include "beam/shape_pictures.h"
#include "beam/shell_messages.h"
#include "beam_fixture.h"
#include "beam_shell_fixture.h"
#include "beam/program_hooks.h"
#include "shell/calc_program.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/wizard.h"
#include "forms/app.h"
#include "forms/form_picture.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/recorder.h"

namespace beamtest {
namespace {

class WizardProgram : public CalcProgram, public BeamWizardMain {
public:
    WizardProgram() : frmMain("frmMain"), form(model, library, *this), wizard(form, frmMain, model, *this, messages) {
        model = MakeBeam(1, 1000);
        AddSupport(model, 0).axial = 1;
        AddSupport(model, 1000);
        AddLoad(model, 500).ZF[0] = 1000;
        model.Section.P1_D = 40;  // a valid tube
        frmMain.SetCaption("Beam Calculation");
    }
    std::string ProgramKey() override { return "RUDO"; }
    std::string GetProgramName() override { return "beam"; }
    int GetDefaultWizardMode() override { return 0; }
    bool CanChangeWizardMode(int32_t&) override { return true; }
    void LoadFromProtocol(std::string&) override {}
    void SaveToProtocol(const std::string&) override {}
    void WriteTextReport() override {}
    void OnProgramExit() override {}
    void BuildFromMeasuredPoints(const std::string&) override {}
    forms::Form& MainForm() override { return frmMain; }
    std::string GetReportValue(const std::string& name, int16_t& state) override {
        return Vypocet::GetBeamReportValue(model, name, state);
    }
    bool EvaluateReportCondition(const std::string& name) override { return name == "Metric"; }
    std::string GetReportBlock(const std::string& name) override { return Vypocet::GetBeamReportBlock(model, name); }
    WizardForm* GetWizardForm() override { return &form; }
    bool IsViewExcluded(const std::string& key) override { return PFunctions::IsOtherModelView(key, wizard.ViewShape()); }
    bool RecalculateHook(bool recalculate) override { return wizard.TakeWizardValues(recalculate); }
    void RestoreWizardPosition() override { wizard.RestorePosition(); }
    void SaveWizardSettings() override { wizard.SaveProgramSettings(); }

    std::vector<std::string> SectionTypeNames() override { return {}; }
    int SectionTypeIndex() override { return 0; }
    void ApplySectionType(int index) override { calls.push_back("section type " + std::to_string(index)); }
    std::vector<std::string> LengthEntries() override { return {"500", "1000", "2000"}; }
    int LengthIndex() override { return 1; }
    std::string LengthText() override { return "1000"; }
    void ShowCurrentElement() override { calls.push_back("show element"); }
    void RestoreSectionGrid() override { calls.push_back("restore grid"); }
    void SelectFirstTab() override {}

    forms::Form frmMain;
    BeamModel model;
    SectionLibrary library;
    BeamShellMessages messages;
    frmWizard form;
    BeamWizard wizard;
    std::vector<std::string> calls;
};

class WizardTest : public BeamShellTest {
protected:
    void SetUp() override {
        BeamShellTest::SetUp();
        const std::string ini = win::windowsPath(root.native("bin")) + "\\RUNDHOLM.INI";
        WritePrivateProfileStringA("DataBases", "XAVData", win::windowsPath(root.native("bin")).c_str(), ini.c_str());
        ASSERT_TRUE(root.copyFromInstall("bin/Report"));
        Wizard::ResetWizardMode();
        Common::GlobalDataFile = "RUDO";
        Common::GlobalUnit = "mm";
        UseDataFile("RUDO");
        Common::SetProgram(&program);
    }
    void TearDown() override {
        if (program.form.IsLoaded()) program.form.Unload();
        Common::SetProgram(nullptr);
        Wizard::ResetWizardMode();
        BeamShellTest::TearDown();
    }
    void Click(int button) { program.form.cmdNav(button).OnClick(); }
    // From the main window to the own-section page with the rectangle's tab.
    void ToRectanglePage() {
        ASSERT_TRUE(program.wizard.StartWizard(false));
        Click(BeamWizard::kNext);
        program.form.optSectionType(0).SetValue(true);
        Click(BeamWizard::kNext);
        ASSERT_EQ(Wizard::GetCurrentStep(), 2);
        program.form.TabStrip2.Select(3);
    }
    void Type(const std::vector<const char*>& values) {
        for (size_t i = 0; i < values.size(); ++i) program.form.txtVar(static_cast<int>(i)).SetText(values[i]);
    }
    std::vector<std::string> ModelViews() {
        std::vector<std::string> keys;
        for (const Wizard::View& v : Wizard::GetViews())
            if (v.key.rfind("MODEL_", 0) == 0) keys.push_back(v.key);
        return keys;
    }
    WizardProgram program;
};

// The wizard's pictures: the two step pictures, the shapes' sketches (each at its image's size)
// and the shape tabs' pictures; each inked on white and unlike the others of its kind.
TEST_F(WizardTest, StepAndShapePicturesAreDrawn) {
    frmWizard& f = program.form;
    auto inked = [](const forms::Picture& p) {
        int n = 0;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) n += p.Pixel(x, y) != forms::vbWhite;
        return n;
    };
    struct Kind {
        const char* what;
        std::vector<forms::Picture> pictures;
        int width, height;
    };
    std::vector<Kind> kinds = {{"steps", {f.imgStep(0).GetPicture(), f.imgStep(5).GetPicture()}, 120, 200},
                               {"sketches", {}, 220, 140},
                               {"tabs", {}, 24, 24}};
    for (int i = 0; i < 8; ++i) kinds[1].pictures.push_back(f.ImageA(i).GetPicture());
    ASSERT_EQ(f.TabStrip2.GetImageList(), &f.ImageList1);
    for (int k = 1; k <= f.TabStrip2.Count(); ++k)
        kinds[2].pictures.push_back(f.ImageList1.Item(std::stoi(f.TabStrip2.Tabs(k).Image)).picture);
    ASSERT_EQ(kinds[2].pictures.size(), 8u);
    for (const Kind& kind : kinds) {
        for (size_t i = 0; i < kind.pictures.size(); ++i) {
            SCOPED_TRACE(std::string(kind.what) + " " + std::to_string(i));
            const forms::Picture& p = kind.pictures[i];
            EXPECT_EQ(p.Width(), kind.width);
            EXPECT_EQ(p.Height(), kind.height);
            EXPECT_GT(inked(p), kind.width * kind.height / 20);
            for (size_t j = 0; j < i; ++j) EXPECT_FALSE(p.SamePixels(kind.pictures[j])) << "same as " << j;
        }
    }
}

// Each step the Designer walks shows a title and a description of its own, the section options
// and notes their texts; the button row lies inside the window with no button over another, and
// the help button shows its picture (drawn in the window's picture) and names itself in its tip.
// Each sketch draws the symmetry line its shape has: upright for the I, across for the U (which
// opens sideways), none for the L.
TEST(ShapeSketches, SymmetryLinesAsTheShapesHaveThem) {
    const int width = 220, height = 140;
    auto axisPixels = [](const forms::Picture& p, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += p.Pixel(x, y) == 0xC000C0;
        return n;
    };
    const struct {
        int shape;
        bool upright, across;
    } rows[] = {{Profiles::kISection, true, false}, {Profiles::kUSection, false, true}, {Profiles::kLSection, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shape);
        const forms::Picture p = ShapePictures::Sketch(row.shape, width, height);
        EXPECT_EQ(axisPixels(p, width / 2 - 1, 0, width / 2 + 1, 20) > 0, row.upright);   // above the shape
        EXPECT_EQ(axisPixels(p, 0, height / 2 - 1, 40, height / 2 + 1) > 0, row.across);  // left of it
    }
}

TEST_F(WizardTest, EveryStepShowsItsTextsAndTheButtonRow) {
    frmWizard& f = program.form;
    ASSERT_TRUE(program.wizard.StartWizard(false));
    EXPECT_FALSE(f.lblIntro.Caption().empty());
    std::vector<std::string> headers;
    auto header = [&] {
        SCOPED_TRACE("step " + std::to_string(Wizard::GetCurrentStep()));
        EXPECT_FALSE(f.lblStepDesc(0).Caption().empty());
        EXPECT_FALSE(f.lblStepDesc(1).Caption().empty());
        headers.push_back(f.lblStepDesc(0).Caption() + " / " + f.lblStepDesc(1).Caption());
    };
    header();
    Click(BeamWizard::kNext);
    header();
    EXPECT_EQ(f.lblStepDesc(0).Caption(), "Section type");  // the step where the type is chosen
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(f.optSectionType(i).Caption().empty()) << i;
    EXPECT_FALSE(f.lblUserSectionDesc.Caption().empty());
    f.optSectionType(0).SetValue(true);
    Click(BeamWizard::kNext);
    header();   // own section
    EXPECT_EQ(f.lblStepDesc(0).Caption(), "Section geometry");
    Click(BeamWizard::kBack);
    f.optSectionType(1).SetValue(true);
    Click(BeamWizard::kNext);
    header();   // standard section
    Click(BeamWizard::kNext);
    header();
    ASSERT_EQ(Wizard::GetCurrentStep(), 4);
    for (size_t i = 0; i < headers.size(); ++i)
        for (size_t j = 0; j < i; ++j) EXPECT_NE(headers[i], headers[j]) << i << " and " << j;

    const double width = f.ScaleWidth(), height = f.ScaleHeight();
    for (int i = 0; i <= 5; ++i) {
        const forms::CommandButton& b = f.cmdNav(i);
        EXPECT_GE(b.Left(), 0) << i;
        EXPECT_LE(b.Left() + b.Width(), width) << i;
        EXPECT_GE(b.Top(), f.fraStep(4).Top() + f.fraStep(4).Height() - 60) << i;
        EXPECT_LE(b.Top() + b.Height(), height) << i;
        for (int j = 0; j < i; ++j) {
            const forms::CommandButton& o = f.cmdNav(j);
            EXPECT_TRUE(b.Left() >= o.Left() + o.Width() || o.Left() >= b.Left() + b.Width()) << i << " over " << j;
        }
    }
    EXPECT_EQ(f.cmdNav(0).Style(), 1);
    EXPECT_EQ(f.cmdNav(0).ToolTipText(), "Help");
    const forms::Picture help = f.cmdNav(0).GetPicture();
    ASSERT_FALSE(help.Empty());
    const forms::Picture drawn = forms::DrawForm(f);
    const double tpx = forms::Screen().TwipsPerPixelX(), tpy = forms::Screen().TwipsPerPixelY();
    const int cx = static_cast<int>((f.cmdNav(0).Left() + f.cmdNav(0).Width() / 2) / tpx);
    const int cy = static_cast<int>((f.cmdNav(0).Top() + f.cmdNav(0).Height() / 2) / tpy);
    int blue = 0;
    for (int y = cy - 6; y <= cy + 6; ++y)
        for (int x = cx - 6; x <= cx + 6; ++x) blue += drawn.Pixel(x, y) == help.Pixel(help.Width() / 2 - 5, help.Height() / 2);
    EXPECT_GT(blue, 10);
}

TEST_F(WizardTest, DesignerWalksFourStepsAndEngineerFive) {
    ASSERT_TRUE(program.wizard.StartWizard(false));
    EXPECT_FALSE(program.frmMain.Visible());
    std::vector<std::string> captions{program.form.Caption()};
    std::vector<int> steps{Wizard::GetCurrentStep()};
    program.form.optSectionType(0).SetValue(true);
    for (int i = 0; i < 3; ++i) {
        Click(BeamWizard::kNext);
        steps.push_back(Wizard::GetCurrentStep());
        captions.push_back(program.form.Caption());
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(captions.front(), "Beam Calculation - 1/4");
    EXPECT_EQ(captions.back(), "Beam Calculation - 4/4");
    Click(BeamWizard::kBack);
    EXPECT_EQ(Wizard::GetCurrentStep(), 2);
    EXPECT_EQ(program.form.Caption(), "Beam Calculation - 3/4");
    Click(BeamWizard::kCancel);

    // Engineer (reached through the setting): the Results step comes after the section.
    Wizard::SetWizardMode(1, false);
    ASSERT_TRUE(program.wizard.StartWizard(false));
    steps = {Wizard::GetCurrentStep()};
    for (int i = 0; i < 4; ++i) {
        Click(BeamWizard::kNext);
        steps.push_back(Wizard::GetCurrentStep());
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(program.form.Caption(), "Beam Calculation - 5/5");
    EXPECT_TRUE(program.model.results.valid);  // the Results step calculated and shows the report
    const std::vector<win::Event> shown = win::recorder().events("browser");
    ASSERT_EQ(shown.size(), 1u) << win::recorder().transcript();
    EXPECT_EQ(shown[0].field("flags"), "4");
    const std::string page = program.form.wbrResults.DocumentText();
    // The own section the wizard was given (the 60 x 40 rectangle) is kept: no shape field changed.
    EXPECT_NE(page.find("<td>Largest bending stress</td><td>10.4 MPa</td>"), std::string::npos) << page;
    EXPECT_EQ(page.find("§"), std::string::npos) << page;
    EXPECT_EQ(page.find("**"), std::string::npos) << page;
}

TEST_F(WizardTest, ShapeReachesTheBeamOnlyOnHandBack) {
    program.model.Section.P_Curr = 1;
    const BeamElement before = program.model.Element(1);
    ToRectanglePage();
    EXPECT_EQ(program.model.Section.P_Curr, 1);  // the beam keeps its shape while the wizard runs
    EXPECT_EQ(program.form.ViewShape(), 3);
    EXPECT_EQ(ModelViews(), std::vector<std::string>{"MODEL_3"});  // views follow the shown shape
    Type({"60", "40", "0", "0", "0"});
    Click(BeamWizard::kNext);
    EXPECT_EQ(Wizard::GetCurrentStep(), 4);
    EXPECT_EQ(program.form.ElementCopy().S, 2400);

    // The values reach the beam when the views are validated for the Finished step.
    EXPECT_EQ(program.model.Section.P_Curr, 3);
    EXPECT_EQ(program.model.Element(1).S, 2400);
    Click(BeamWizard::kCancel);

    // Cancel from the main window on the section page: nothing of the wizard reaches the beam.
    program.model.Section.P_Curr = 1;
    program.model.Element(1) = before;
    Wizard::SetWizardMode(0, false);
    ToRectanglePage();
    Type({"50", "30", "0", "0", "0"});
    program.calls.clear();
    Click(BeamWizard::kCancel);
    EXPECT_EQ(program.calls, std::vector<std::string>{"restore grid"});
    EXPECT_FALSE(program.form.IsLoaded());
    EXPECT_TRUE(program.frmMain.Visible());
    EXPECT_EQ(Wizard::GetWizardMode(), 2);
    EXPECT_EQ(program.model.Section.P_Curr, 1);
    EXPECT_EQ(program.model.Section.P3_B, 60);
    EXPECT_EQ(program.model.Element(1).S, before.S);
    Wizard::LoadViews();
    EXPECT_EQ(ModelViews(), std::vector<std::string>{"MODEL_1"});

    // Advanced from the section page: a shape shown but not computed does not reach the beam,
    // whose shape keeps matching its section values.
    Wizard::SetWizardMode(0, false);
    ToRectanglePage();
    Type({"50", "30", "0", "0", "0"});
    program.calls.clear();
    Click(BeamWizard::kAdvanced);
    EXPECT_EQ(program.model.Section.P_Curr, 1);
    EXPECT_EQ(program.model.Element(1).S, before.S);
    EXPECT_EQ(program.calls, (std::vector<std::string>{"section type 0", "show element"}));
}

// An own section typed in the main window (the shape block still a 40/32 tube) goes through the
// Designer and the Engineer level untouched when no shape field is changed; a field changed on
// the page computes the shape.
TEST_F(WizardTest, AnOwnSectionTheUserDidNotChangeKeepsItsValues) {
    program.model.Section.P_Curr = 1;
    program.model.Section.P1_D = 40;
    program.model.Section.P1_d_x = 32;
    BeamElement& typed = program.model.Element(1);
    typed.CBFIdx = 0;
    typed.S = 2848;
    typed.J[0] = 19430000;
    typed.W[0] = 194300;
    typed.J[1] = 1424000;
    typed.W[1] = 28470;
    const BeamElement before = typed;
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        Wizard::SetWizardMode(static_cast<int16_t>(level), false);
        ASSERT_TRUE(program.wizard.StartWizard(false));
        for (int i = 0; i < 3 + level; ++i) Click(BeamWizard::kNext);
        ASSERT_EQ(Wizard::GetCurrentStep(), 4);
        EXPECT_EQ(program.form.ElementCopy().S, 2848);
        EXPECT_EQ(program.form.ElementCopy().J[0], 19430000);
        EXPECT_EQ(program.form.ElementCopy().W[1], 28470);
        program.form.SaveValuesToMainForm();  // what Finish hands back
        EXPECT_EQ(program.model.Element(1).S, 2848);
        EXPECT_EQ(program.model.Element(1).W[0], 194300);
        program.form.Unload();
        program.model.Element(1) = before;
    }

    Wizard::SetWizardMode(0, false);
    ASSERT_TRUE(program.wizard.StartWizard(false));
    Click(BeamWizard::kNext);
    Click(BeamWizard::kNext);
    Type({"40", "30"});
    Click(BeamWizard::kNext);
    ASSERT_EQ(Wizard::GetCurrentStep(), 4);
    EXPECT_NEAR(program.form.ElementCopy().S, Profiles::kPi / 4 * (40 * 40 - 30 * 30), 1e-6);
}

TEST_F(WizardTest, NextRefusesInvalidDimensions) {
    ToRectanglePage();
    Type({"60", "0", "0", "0", "0"});
    win::answers().push("OK");
    Click(BeamWizard::kNext);
    EXPECT_EQ(Wizard::GetCurrentStep(), 2);
    const std::vector<win::Event> boxes = win::recorder().events("messagebox");
    std::string all;
    for (const win::Event& e : boxes) all += e.line() + "\n";
    ASSERT_EQ(boxes.size(), 1u) << all;
    EXPECT_EQ(boxes[0].field("text"), MultiMsg::GetProgramMessage(279));
    EXPECT_EQ(boxes[0].field("caption"), MultiMsg::GetProgramMessage(0));
    EXPECT_EQ(program.form.ElementCopy().S, program.model.Element(1).S);
    Click(BeamWizard::kBack);  // Back does not check
    EXPECT_EQ(Wizard::GetCurrentStep(), 1);
}

// The own-shape page reads its dimensions as every number box does: a comma that may group
// thousands is refused with the reason, the page kept and the stored value shown again; a
// decimal comma is the point.
TEST_F(WizardTest, NextReadsTheDimensionsAsEveryNumberBox) {
    ToRectanglePage();
    const std::string stored = program.form.txtVar(0).Text();
    Type({"1,000", "40", "0", "0", "0"});
    win::answers().push("OK");
    Click(BeamWizard::kNext);
    EXPECT_EQ(Wizard::GetCurrentStep(), 2);
    const std::vector<win::Event> boxes = win::recorder().events("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].field("text").find("may group thousands"), std::string::npos) << boxes[0].field("text");
    EXPECT_EQ(program.form.txtVar(0).Text(), stored);
    Type({"60,5", "40", "0", "0", "0"});
    Click(BeamWizard::kNext);
    EXPECT_EQ(Wizard::GetCurrentStep(), 4);
    EXPECT_DOUBLE_EQ(program.form.ElementCopy().S, 2420);
}

// At the Designer and the Engineer level (whose Results step calculated before), Finish on a
// calculation that fails keeps the user in the wizard with its message and hands nothing back.
TEST_F(WizardTest, FinishAfterFailedCalculationStaysInTheWizard) {
    program.model.Supports.resize(1);  // one pinned support: the calculation refuses the beam
    Common::GlobalQuiet = true;        // the calculation's message goes to the log, not a box
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        Wizard::SetWizardMode(static_cast<int16_t>(level), false);
        ASSERT_TRUE(program.wizard.StartWizard(true));
        program.form.optSectionType(0).SetValue(true);
        for (int i = 0; i < 3 + level; ++i) Click(BeamWizard::kNext);
        ASSERT_EQ(Wizard::GetCurrentStep(), 4);
        log.entries.clear();
        Click(BeamWizard::kFinish);  // a hand-back would end the test's process
        EXPECT_TRUE(program.form.IsLoaded());
        EXPECT_EQ(Wizard::GetCurrentStep(), 4);
        ASSERT_FALSE(log.entries.empty());
        EXPECT_EQ(log.entries.back(), MultiMsg::GetProgramMessage(114));
        EXPECT_FALSE(Common::GlobalRecalc);
        program.form.Unload();
    }
}

TEST_F(WizardTest, CloseBoxAfterStartUpCancelsTheCalculation) {
    struct Ended {
        int code;
    };
    std::string p = "WIZCANCEL";
    Protocol::OpenProtocol(p);
    Common::GlobalProtocolName = p;
    Common::SetProcessEnd([](int code) { throw Ended{code}; });
    ASSERT_TRUE(program.wizard.StartWizard(true));
    try {
        program.form.UserClose();
        ADD_FAILURE() << "the program goes on";
    } catch (const Ended& end) {
        EXPECT_EQ(end.code, 0);
    }
    Common::SetProcessEnd({});
    Protocol::OpenProtocol(p);
    EXPECT_EQ(Keyword(p, "Main", "DDErrCode"), "0");
    EXPECT_EQ(program.model.Section.P_Curr, 1);
}

// The length box takes the main window's rule: above 0 and no shorter than the load at 500 (the
// supports at the ends follow), a refused value said with the limits; a blank keeps the length.
TEST_F(WizardTest, LengthBoxTakesFractionsAndCommas) {
    ToRectanglePage();
    forms::ComboBox& box = program.form.CmbL;
    EXPECT_EQ(box.Text(), "1000");
    struct Row {
        const char* typed;
        const char* shown;
        double L;
        bool said;
    };
    const Row rows[] = {
        {"600 1/2", "600.5", 600.5, false},    // 1
        {"1000,456", "1000.46", 1000.456, false},  // 2
        {"0", "1000.46", 1000.456, true},        // 3 not positive
        {"-100", "1000.46", 1000.456, true},     // 4
        {"400", "1000.46", 1000.456, true},      // 5 shorter than the load's place
        {"", "1000.46", 1000.456, false},        // 6 blank: kept
        {"abc", "1000.46", 1000.456, true},      // 7
        {"500", "500", 500, false},              // 8 the load's place
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        win::recorder().clear();
        box.SetText(rows[i].typed);
        box.OnLostFocus();
        EXPECT_EQ(box.Text(), rows[i].shown);
        EXPECT_DOUBLE_EQ(program.form.ElementCopy().L, rows[i].L);
        const std::vector<win::Event> said = win::recorder().events("messagebox");
        ASSERT_EQ(said.size(), rows[i].said ? 1u : 0u);
        if (rows[i].said && i != 6)
            EXPECT_NE(said[0].field("text").find("the box takes numbers from 500 mm"), std::string::npos)
                << said[0].field("text");
    }
    EXPECT_EQ(program.model.Element(1).L, 1000);
}

TEST_F(WizardTest, SettingsWhenTheDialogCloses) {
    program.frmMain.Move(1000, 1000, 9001, 6600);
    ASSERT_TRUE(program.wizard.StartWizard(false));
    program.form.Move(300, 200);
    Click(BeamWizard::kCancel);
    EXPECT_EQ(Settings::GetCommonSetting("WizLeft", ""), "300");
    EXPECT_EQ(Settings::GetCommonSetting("WizTop", ""), "200");
    EXPECT_EQ(Settings::GetSetting("WizMode", ""), "0");
    EXPECT_EQ(Settings::GetSetting("LaunchOnStartup", ""), "1");

    // Minimised: the place that centres it over the main window ((9001 - 7170) \ 2 = 915).
    Wizard::SetWizardMode(0, false);
    ASSERT_TRUE(program.wizard.StartWizard(false));
    EXPECT_EQ(program.form.Left(), 300);  // opened where it was left
    program.form.SetWindowState(forms::vbMinimized);
    program.form.chkLaunchOnStartup.SetValue(forms::vbUnchecked);
    Click(BeamWizard::kCancel);
    EXPECT_EQ(Settings::GetCommonSetting("WizLeft", ""), "1915");
    EXPECT_EQ(Settings::GetCommonSetting("WizTop", ""), "1712");

    // Launching switched off: at start-up the wizard stays closed and the level becomes 2.
    Wizard::SetWizardMode(0, false);
    EXPECT_FALSE(program.wizard.StartWizard(true));
    EXPECT_FALSE(program.form.IsLoaded());
    EXPECT_EQ(Wizard::GetWizardMode(), 2);
}

}  // namespace
}  // namespace beamtest
