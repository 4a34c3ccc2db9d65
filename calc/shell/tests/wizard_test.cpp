// Tests of the wizard frame over the test calculation's two-step wizard: the launch and
// smart-part settings, steps with their buttons and caption, the views of the data file
// (calc.mod, the program's exclusion, the parts program's validation), the view picture and the
// settings stored when the wizard closes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "forms/picture.h"
#include "outside/bitmaps.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/wizard.h"
#include "shell/xavcbf.h"
#include "shell_fixture.h"
#include "win/registry.h"

namespace {

const char* const kViewsFile =
    "[Variables]\n"
    "d = mm, L, K, d, Diameter\n"
    "[Parts]\n"
    "d\n"
    "10\n"
    "[Views]\n"
    "MODEL = Model, The part, model.png\n"
    "CUT1 = Cut 1, Section 1, cut1.png\n"
    "cut5 = Cut 5, Section 5, cut5.png\n"
    "FRONT = Front, Outline, front.png\n";

class WizardTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MultiMsg::LoadMessages();
        current = NewCurrentProtocol();
        SetDatabaseFolder(AppFolder());
        program.frmMain.SetCaption("Main");
    }
    void TearDown() override {
        if (Common::GlobalDataHandle) XavCBF::CloseData(Common::GlobalDataHandle);
        ShellTest::TearDown();
    }
    // The data file of the calculation, opened on the main data handle.
    void UseDataFile(const std::string& file) {
        Common::GlobalDataFile = file;
        ASSERT_EQ(XavCBF::InitData(Common::GlobalDataHandle, 0), 1);
        ASSERT_EQ(XavCBF::SetDataFile(Common::GlobalDataHandle, file), 1);
    }
    static std::string Keys() {
        std::string keys;
        for (const Wizard::View& view : Wizard::GetViews()) keys += view.key + (view.valid ? "" : "-") + ",";
        return keys;
    }
    frmTestWizard& wizard() { return program.frmWizard; }
    // The names in the protocol store.
    std::string StoredProtocols() const {
        std::string names;
        for (const auto& entry : std::filesystem::directory_iterator(root.native("protocols")))
            names += entry.path().filename().string() + ",";
        return names;
    }
    std::string current;
};

TEST_F(WizardTest, LaunchOnStartupAndSmartPartMode) {
    struct Row {
        int line;
        const char* programLaunch;  // program setting LaunchOnStartup
        const char* commonLaunch;   // common setting LaunchOnStartup
        const char* smart;          // [ACAD] ReallySmartPart
        int sharedLocal;            // HKCU shared-local value, -1 none
        int checked, result, mode;
    } rows[] = {
        /* 1 */ {1, "", "0", "", -1, 0, 1, 0},   // the common setting stands in for an empty one
        /* 2 */ {2, "", "", "1", -1, 1, 0, 1},   // nothing stored: the wizard opens
        /* 3 */ {3, "0", "1", "2", -1, 0, 1, 0}, // not 0 or 1, and no shared-local value: 0
        /* 4 */ {4, "1", "0", "0", 1, 1, 0, 0},  // the program's own setting first
        /* 5 */ {5, "yes", "", "2", 1, 1, 0, 1}, // anything but "0" opens; the shared-local value
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Settings::SaveSetting("LaunchOnStartup", row.programLaunch);
        Settings::SaveCommonSetting("LaunchOnStartup", row.commonLaunch);
        Protocol::PutKeyWord(current, "ACAD", "ReallySmartPart", row.smart);
        if (row.sharedLocal >= 0) Settings::WriteSharedLocalValue(row.sharedLocal);
        EXPECT_EQ(Wizard::InitWizard(), row.result);
        EXPECT_EQ(wizard().chkLaunchOnStartup.Value(), row.checked);
        EXPECT_EQ(Wizard::GetSmartPartMode(), row.mode);
    }
}

TEST_F(WizardTest, StepsEnableTheirButtonsAndCountTheLevelsSteps) {
    Wizard::SetWizardMode(0, false);
    Wizard::InitWizard();
    EXPECT_EQ(Wizard::GetStepCount(), 2);
    EXPECT_EQ(wizard().Caption(), "Main - 1/2");  // both steps carry Tag 3: levels 0 and 1
    EXPECT_EQ(wizard().cmdNav(WizardForm::kNext).Caption(), "&Next >");
    EXPECT_TRUE(wizard().lblStepDesc(0).GetFont().Bold());
    EXPECT_TRUE(wizard().OptionWiz(0).Value());

    struct Row {
        int line;
        int16_t step;
        bool back, next, finish, advanced;
        double left0, left1;
        const char* text;  // lblStepDesc(0)
    } rows[] = {
        /* 1 */ {1, 1, true, false, true, true, -20000, 0, "Insertion into the drawing"},
        /* 2 */ {2, 0, false, true, false, false, 0, -20000, "Welcome"},
        /* 3 */ {3, 1, true, false, true, true, -20000, 0, "Insertion into the drawing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Wizard::ShowStep(row.step, 1);
        EXPECT_EQ(Wizard::GetCurrentStep(), row.step);
        EXPECT_EQ(wizard().cmdNav(WizardForm::kBack).Enabled(), row.back);
        EXPECT_EQ(wizard().cmdNav(WizardForm::kNext).Enabled(), row.next);
        EXPECT_EQ(wizard().cmdNav(WizardForm::kFinish).Enabled(), row.finish);
        EXPECT_EQ(wizard().cmdNav(WizardForm::kAdvanced).Visible(), row.advanced);
        EXPECT_EQ(wizard().fraStep(0).Left(), row.left0);
        EXPECT_EQ(wizard().fraStep(1).Left(), row.left1);
        EXPECT_EQ(wizard().fraStep(row.step).Enabled(), true);
        EXPECT_EQ(wizard().fraStep(1 - row.step).Enabled(), false);
        EXPECT_EQ(wizard().lblStepDesc(0).Caption(), row.text);
    }
    // A step the form does not have changes nothing.
    EXPECT_ANY_THROW(Wizard::ShowStep(2, 1));
    EXPECT_EQ(Wizard::GetCurrentStep(), 1);
    EXPECT_EQ(wizard().fraStep(1).Left(), 0);

    // Only steps of the level count: step 1 belongs to level 1 alone.
    wizard().fraStep(1).SetTag("2");
    Wizard::SetStepCounter(2);
    Wizard::UpdateWizardCaption();
    EXPECT_EQ(wizard().Caption(), "Main - 2/1");
    Wizard::SetWizardMode(1, false);
    Wizard::UpdateWizardCaption();
    EXPECT_EQ(wizard().Caption(), "Main - 2/2");
}

TEST_F(WizardTest, ViewsHiddenByCalcModAndByTheProgram) {
    ASSERT_TRUE(root.write("data/views.cbf", kViewsFile));
    ASSERT_TRUE(root.write("drive_c/Db/views.cbf", kViewsFile));
    // calc.mod hides a view by its key (without case), "1" with blanks around it.
    root.write("bin/calc.mod", "[views.cbf]\nCUT5 = 1 \nMODEL = 0\n[views]\nCUT1=1\n");
    program.excludedView = "FRONT";

    UseDataFile("XavData|views.cbf");
    Wizard::LoadViews();
    EXPECT_EQ(Keys(), "MODEL,CUT1,");
    XavCBF::CloseData(Common::GlobalDataHandle);

    UseDataFile("C:\\Db\\views.cbf");  // section [views]
    program.excludedView = "CUT5";     // asked in upper case
    Wizard::LoadViews();
    EXPECT_EQ(Keys(), "MODEL,FRONT,");

    struct Row {
        const char* dataFile;
        const char* section;
    } rows[] = {{"XavData|shaft.cbf", "shaft.cbf"}, {"C:\\Db\\shaft.cbf", "shaft"}, {"|shaft.cbf", "|shaft"},
                {"a.cb", ""}};
    for (const Row& row : rows) EXPECT_EQ(Wizard::CalcModSection(row.dataFile), row.section) << row.dataFile;
}

TEST_F(WizardTest, ThePartsProgramValidatesTheViewsInATemporaryProtocol) {
    ASSERT_TRUE(root.write("data/views.cbf", kViewsFile));
    UseDataFile("XavData|views.cbf");
    Wizard::LoadViews();
    ASSERT_EQ(Keys(), "MODEL,CUT1,cut5,FRONT,");
    Protocol::PutViewKey(current, "FRONT");
    root.write("tools/Rundholm.CBase.ini", "[CBase]\nValidViews = MODEL , FRONT,CUT5\n");
    const std::string before = StoredProtocols();

    Wizard::UpdateValidViews();
    EXPECT_EQ(Keys(), "MODEL,CUT1-,cut5-,FRONT,");  // keys compared with case
    EXPECT_EQ(StoredProtocols(), before);    // the temporary protocol is gone
    Wizard::FillViewList();
    forms::ListBox& list = wizard().ViewList;
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.List(1), "Front");
    EXPECT_EQ(list.ItemData(1), 3);
    EXPECT_EQ(list.ListIndex(), 1);  // the protocol's view

    // The selected view stays selected when the list is filled again.
    list.SetListIndex(0);
    root.write("tools/Rundholm.CBase.ini", "[CBase]\nValidViews = CUT1,MODEL\n");
    Wizard::UpdateValidViews();
    Wizard::FillViewList();
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.List(list.ListIndex()), "Model");

    // The parts program out of reach: no view is valid.
    root.write("tools/Rundholm.CBase.ini", "[CBase]\nAvailable = 0\n");
    Wizard::UpdateValidViews();
    Wizard::FillViewList();
    EXPECT_EQ(list.ListCount(), 0);
}

TEST_F(WizardTest, OneViewIsNeverValidated) {
    ASSERT_TRUE(root.write("data/one.cbf", "[Variables]\nd = mm, L, K, d, D\n[Parts]\nd\n10\n[Views]\nMODEL = Model, M, m.png\n"));
    UseDataFile("XavData|one.cbf");
    Wizard::LoadViews();
    root.write("tools/Rundholm.CBase.ini", "[CBase]\nValidViews = OTHER\n");
    Wizard::UpdateValidViews();
    EXPECT_EQ(Keys(), "MODEL,");
}

TEST_F(WizardTest, ViewPictureDrawnFittedIntoTheBox) {
    forms::Picture source(40, 20, forms::RGB(200, 0, 0));
    forms::SavePng(source, root.native("bin/red.png"));
    forms::PictureBox& box = wizard().picView;
    box.Move(0, 0, 1500 + 60, 1500 + 60);  // 100 x 100 pixels inside a 2-pixel border
    const size_t bitmaps = outside::bitmapCount();
    Wizard::DrawViewPicture(AppFolder() + "red.png", box);
    const forms::Picture shown = box.ScreenImage();
    EXPECT_EQ(shown.Pixel(0, 0), forms::RGB(200, 0, 0));
    EXPECT_EQ(shown.Pixel(95, 45), forms::RGB(200, 0, 0));   // 2:1 fitted into the width
    EXPECT_NE(shown.Pixel(50, 60), forms::RGB(200, 0, 0));   // below it the cleared box
    EXPECT_EQ(outside::bitmapCount(), bitmaps);               // the bitmap is let go
    Wizard::DrawViewPicture(AppFolder() + "missing.png", box);  // a missing file only clears
    EXPECT_NE(box.ScreenImage().Pixel(0, 0), forms::RGB(200, 0, 0));
}

TEST_F(WizardTest, ClosingStoresTheSettingsOnce) {
    Wizard::SetWizardMode(0, false);
    Wizard::InitWizard();
    wizard().Move(900, 600);
    wizard().Show();
    wizard().chkLaunchOnStartup.SetValue(0);
    Wizard::SetSmartPartMode(1);
    Wizard::SaveWizardSettings();
    EXPECT_EQ(Settings::GetSetting("LaunchOnStartup", ""), "0");
    EXPECT_EQ(Settings::GetSetting("WizMode", ""), "0");
    EXPECT_EQ(Settings::GetSetting("WizLeft", ""), "900");
    EXPECT_EQ(Settings::GetSetting("WizTop", ""), "600");
    int32_t shared = 0;
    EXPECT_TRUE(Settings::ReadSharedLocalValue(shared));
    EXPECT_EQ(shared, 1);

    // The program's part is stored once per run; the next start puts the wizard back there.
    wizard().Move(30, 45);
    wizard().OptionWiz(2).SetValue(true);
    Wizard::SaveWizardSettings();
    EXPECT_EQ(Settings::GetSetting("WizMode", ""), "0");
    EXPECT_EQ(Settings::GetSetting("WizLeft", ""), "900");
    Wizard::InitWizard();
    EXPECT_EQ(wizard().Left(), 900);
    EXPECT_EQ(wizard().Top(), 600);
}

}  // namespace
