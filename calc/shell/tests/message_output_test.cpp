// Tests of the message output: routing by quiet mode and the assistant's character, the message
// log hand-off, the once-only warning, the message box with its "do not show again" check box,
// the help entry points, the running-instance mark and selecting a text.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/app.h"
#include "shell/assistant_seam.h"
#include "shell/common.h"
#include "shell/msgboxex.h"
#include "shell/multimsg.h"
#include "shell/settings.h"
#include "shell/tools0.h"
#include "shell_fixture.h"
#include "win/recorder.h"

namespace {

// These tests call the output functions and then look at what is left behind: the beeps, message
// boxes and help calls noted by the recorder, the settings written, and the calls an assistant
// received. A modal box holds its caller until it is closed, so the user's clicks are queued with
// Script before ShowMe is called. Quiet mode, the assistant and the previous-instance flag are
// program-wide state that a test sets before the call it concerns. The fixture adds nothing to
// ShellTest.
class MessageOutputTest : public ShellTest {};

// Turns each reported call into one line of text, so that a single vector comparison checks the
// calls, their arguments and their order. The two colour and visibility queries leave no line, and
// the two unnamed strings of AddNewMessage are dropped, so no test here checks them.
class RecordingAssistant : public AssistantSeam {
public:
    bool visible = false;
    std::vector<std::string> calls;
    bool IsCharacterVisible() override { return visible; }
    void Speak(const std::string& text) override { calls.push_back("speak " + text); }
    void SetCalcProcess(bool inProcess) override { calls.push_back(inProcess ? "process on" : "process off"); }
    void AddNewMessage(const std::string& text, int32_t color, const std::string&, const std::string&,
                       const std::string& controlId, bool newBlock) override {
        calls.push_back("log " + text + " " + std::to_string(color) + " [" + controlId + "] " + (newBlock ? "new" : "same"));
    }
    // The value comes back in the expected log lines as 255, which shows that the logged colour is
    // the one asked of the assistant.
    int32_t CriticalMessageColor() override { return 255; }
    void ReportInputCheck(bool passed, int cause) override {
        calls.push_back(std::string("check ") + (passed ? "passed " : "failed ") + std::to_string(cause));
    }
};

// Performs the actions in order as the user of a modal form.
void Script(forms::Runtime& runtime, std::vector<std::function<void()>> actions) {
    // The queue and the position are shared pointers because the input source outlives this
    // function, and copies of the lambda must go on from one common position. Actions that capture
    // by reference need their locals alive until the form has closed.
    auto queue = std::make_shared<std::vector<std::function<void()>>>(std::move(actions));
    auto next = std::make_shared<size_t>(0);
    runtime.SetInputSource([queue, next] {
        if (*next >= queue->size()) return false;
        (*queue)[(*next)++]();
        return true;
    });
}

}  // namespace

TEST_F(MessageOutputTest, ShowMessageRouting) {
    RecordingAssistant assistant;
    Common::SetAssistant(&assistant);
    // Quiet mode wins even over a visible character: nothing is shown, spoken or logged. Otherwise
    // the message is logged and the check reported as failed in both cases; a visible character
    // speaks it, a hidden one is replaced by one beep and one box.
    struct Row {
        int line;
        bool quiet, visible;
        size_t beeps, boxes;
        std::vector<std::string> calls;
    } rows[] = {
        /* 1 */ {1, true, true, 0, 0, {}},
        /* 2 */ {2, false, true, 0, 0, {"process off", "speak Too long", "log Too long 255 [] same", "check failed 3"}},
        /* 3 */ {3, false, false, 1, 1, {"process off", "log Too long 255 [] same", "check failed 3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // Cleared for each row, so the counts belong to that row alone.
        win::recorder().clear();
        assistant.calls.clear();
        Common::GlobalQuiet = row.quiet;
        assistant.visible = row.visible;
        Tools0::ShowMessage("Too long", 48, "");
        EXPECT_EQ(Count("beep"), row.beeps);
        EXPECT_EQ(Count("messagebox"), row.boxes);
        EXPECT_EQ(assistant.calls, row.calls);
    }
    // Reads the box of the last row, the only one left in the recorder; a row without a box added
    // at the end would leave nothing for front() to return.
    auto box = win::recorder().events("messagebox").front();
    EXPECT_EQ(box.field("caption"), forms::App().Title());
    EXPECT_EQ(box.field("text"), "Too long");
}

TEST_F(MessageOutputTest, ShowMessageOnceIsRememberedForTheUser) {
    EXPECT_TRUE(Common::ShowMessageOnce("Units", "Check the units.", ""));
    EXPECT_EQ(Count("messagebox"), 1u);
    EXPECT_EQ(Count("beep"), 0u);
    EXPECT_FALSE(Common::ShowMessageOnce("Units", "Check the units.", ""));
    EXPECT_EQ(Count("messagebox"), 1u);
    EXPECT_EQ(Settings::GetCommonSetting("Errors\\Units", ""), "1");

    // In quiet mode no box appears, so the count stays at 1, yet the call returns true and the
    // message is marked as shown.
    Common::GlobalQuiet = true;
    EXPECT_TRUE(Common::ShowMessageOnce("Other", "x", ""));
    EXPECT_EQ(Count("messagebox"), 1u);
    EXPECT_EQ(Settings::GetCommonSetting("Errors\\Other", ""), "1");
}

TEST_F(MessageOutputTest, MessageBoxWithCheckBox) {
    MultiMsg::LoadMessages();
    program.frmMain.SetCaption("Test calculation");
    std::string answer = "untouched";
    {
        frmMsgBoxEx box;
        Script(runtime, {[&] { box.cmdOK.UserClick(); }});
        EXPECT_TRUE(box.ShowMe("Read this.", answer, 0, 0, 0, 0));
        EXPECT_EQ(answer, "");  // confirmed without touching the check box
        EXPECT_EQ(box.Caption(), "Test calculation");
        EXPECT_EQ(box.cmdOK.Caption(), "OK");
        EXPECT_EQ(box.cmdCancel.Caption(), "Cancel");
        EXPECT_EQ(box.lbl6.Caption(), "Do not show this message again");
        EXPECT_EQ(box.lblMsg.Text(), "Read this.");
        // Four zeros as place and size leave the layout as designed.
        EXPECT_EQ(box.Width(), 8385);  // the design layout
        EXPECT_EQ(box.cmdOK.Left(), 2900);
        EXPECT_EQ(box.Check1.Top(), 1560);
    }
    {
        frmMsgBoxEx box;
        std::vector<double> places;  // read while the box is shown
        Script(runtime, {[&] { box.lbl6.UserClick(); },
                         [&] {
                             places = {box.Left(),           box.Height(),         box.lblMsg.Width(),
                                       box.lblMsg.Height(),  box.cmdOK.Left(),     box.cmdCancel.Left(),
                                       box.Check1.Top(),     box.cmdOK.Top()};
                             box.cmdOK.UserClick();
                         }});
        EXPECT_TRUE(box.ShowMe("Again.", answer, 300, 600, 3000, 9000));
        EXPECT_EQ(answer, "1");  // the caption ticks the box
        // The arguments 600, 3000 and 9000 come back as left, height and width; the first, 300, is
        // not checked. The text is 9000 - 960 = 8040 wide. The buttons keep 3 units either side of
        // the middle at 4500: OK starts at 3162, Cancel at 4503. Downwards, the check box is at
        // 1440 and OK at 1840.
        EXPECT_EQ(places, (std::vector<double>{600, 3000, 9000 - 960, 1000, 4500 - 1335 - 3, 4503, 240 + 1000 + 200,
                                               1440 + 400}));
    }
    {
        frmMsgBoxEx box;
        box.Load();
        box.Check1.SetValue(forms::vbChecked);
        Script(runtime, {[&] { box.lbl6.UserClick(); }, [&] { box.cmdCancel.UserClick(); }});
        // A value that OK would not write, since OK gives "" or "1"; it shows that Cancel leaves
        // the caller's string alone.
        answer = "kept";
        EXPECT_FALSE(box.ShowMe("Cancel me.", answer, 0, 0, 0, 0));
        EXPECT_EQ(answer, "kept");
    }
    {
        // The close box after an earlier confirmation is no confirmation.
        frmMsgBoxEx box;
        Script(runtime, {[&] { box.UserClose(); }});
        EXPECT_FALSE(box.ShowMe("Close me.", answer, 0, 0, 0, 0));
    }
}

// Help that the installation lacks is not opened: a message says which file is missing (none in
// quiet mode).
TEST_F(MessageOutputTest, HelpThatIsNotInstalledIsSaid) {
    Tools0::ShowHelpContents();
    Tools0::ShowHelpFileTopic("Velbrant.chm", "Velbrant_Intro.htm");
    EXPECT_TRUE(win::recorder().events("help").empty());
    const std::vector<win::Event> boxes = win::recorder().events("messagebox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].field("text"),
              "Help is not available: the help file " + root.native("bin/calcshell_tests.chm") + " is not installed.");
    EXPECT_NE(boxes[1].field("text").find("Velbrant.chm is not installed."), std::string::npos);
    Common::GlobalQuiet = true;
    Tools0::ShowHelpIndex("");
    EXPECT_EQ(win::recorder().events("messagebox").size(), 2u);
}

TEST_F(MessageOutputTest, HelpEntryPoints) {
    // Empty files are enough, as nothing here reads their content.
    for (const char* file : {"calcshell_tests.chm", "Velbrant.chm", "MatDB.chm"}) root.write(std::string("bin/") + file, "");
    Tools0::ShowHelpContents();
    Tools0::ShowHelpTopic("Shaft_Calc_Dialog.htm#Moment");
    Tools0::ShowHelpFileTopic("Velbrant.chm", "Velbrant_Intro.htm");
    // An empty file name stands for the program's own help file, as row 4 expects.
    Tools0::ShowHelpSearch("");
    Tools0::ShowHelpIndex("MatDB.chm");
    auto help = win::recorder().events("help");
    // Must stop the test on a mismatch, because the loop below indexes the five rows by the number
    // of recorded events.
    ASSERT_EQ(help.size(), 5u);
    struct Row {
        const char* file;
        const char* command;
        const char* data;
    } rows[] = {
        /* 1 */ {"calcshell_tests.chm", "HH_DISPLAY_TOC", ""},
        /* 2 */ {"calcshell_tests.chm", "HH_DISPLAY_TOPIC", "Shaft_Calc_Dialog.htm#Moment"},
        /* 3 */ {"Velbrant.chm", "HH_DISPLAY_TOPIC", "Velbrant_Intro.htm"},
        /* 4 */ {"calcshell_tests.chm", "HH_DISPLAY_SEARCH", ""},
        /* 5 */ {"MatDB.chm", "HH_DISPLAY_INDEX", ""},
    };
    for (size_t i = 0; i < help.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(help[i].field("file"), AppFolder() + rows[i].file);
        EXPECT_EQ(help[i].field("command"), rows[i].command);
        if (*rows[i].data) {
            EXPECT_EQ(help[i].field("data"), rows[i].data);
        }
    }
}

TEST_F(MessageOutputTest, InstanceMarkAndSelection) {
    EXPECT_EQ(Tools0::GetInstanceCaptionSuffix("TESTCALC"), " : 1");
    forms::App().SetPrevInstance(true);
    EXPECT_EQ(Tools0::GetInstanceCaptionSuffix("TESTCALC"), " : 2");
    EXPECT_EQ(Settings::GetSetting("Task", ""), "2");
    // A stored text that is no number starts the marks again at 1, although a previous instance is
    // still reported.
    Settings::SaveSetting("Task", "x");
    EXPECT_EQ(Tools0::GetInstanceCaptionSuffix("TESTCALC"), " : 1");
    forms::App().SetPrevInstance(false);
    EXPECT_EQ(Tools0::GetInstanceCaptionSuffix("TESTCALC"), " : 1");

    forms::TextBox& text = program.frmMain.txtValue;
    text.SetText("12,5 mm");
    Tools0::SelectAllText(text);
    EXPECT_EQ(text.SelLength(), 7);
    // Drops the full selection of 7 characters made above; otherwise it would still be there and
    // hide whether the locked box was left alone.
    text.SetSelStart(2);
    text.SetLocked(true);
    Tools0::SelectAllText(text);
    EXPECT_EQ(text.SelStart(), 2);
    EXPECT_EQ(text.SelLength(), 0);
}
