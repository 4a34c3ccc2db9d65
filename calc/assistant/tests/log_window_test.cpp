// Tests of the log window: its place (the lower half of the main window until it was closed
// once), its minimum size, showing again, clearing, saving the text through the save dialog,
// printing (the selection when chosen, the document ended) and its help key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant/frm_iwnd.h"
#include "assistant/info_wnd.h"
#include "forms/app.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/wizard.h"
#include "log_fixture.h"
#include "win/files.h"
#include "win/recorder.h"

namespace {

// Drives the log window the way a user would, through toolbar clicks, key presses and UserClose,
// and compares it with the log behind it. Entries go in through Add, ShowLogWnd brings them to the
// screen, and the window's own text box is then read back. Dialogs take their answers from a queue
// that must be filled before the click, and the recorder keeps the dialogs, message boxes, prints
// and help calls for checking. Tests that count such events clear the recorder first.
class LogWindowTest : public LogTest {
protected:
    void SetUp() override {
        LogTest::SetUp();
        // A known place for the main window, from which the log window's first place is worked
        // out. The caption has two ampersands, so that saving and printing can show which of them
        // they keep.
        program.MainForm().Move(1200, 900, 6000, 3600);
        program.MainForm().SetCaption("&Shaft & more");
    }
    frmIWnd& Window() { return log.LogWindow(); }
    // Splits at each CR LF and always adds what follows the last one. A text ending in a line end
    // therefore gives a final empty line: "a\r\n" becomes "a" and "".
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        lines.push_back(text.substr(start));
        return lines;
    }
};

}  // namespace

TEST_F(LogWindowTest, ShowsColouredLinesAtTheStoredPlace) {
    EXPECT_FALSE(log.ShowLogWnd(false, false));  // an empty log shows nothing
    EXPECT_FALSE(Window().Visible());
    log.SetOnStartCalculation();
    Add("Diameter too small \xC5\xBE", "", 255);
    ASSERT_TRUE(log.ShowLogWnd(false, false));
    frmIWnd& w = Window();
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(state.logWindowShown);
    EXPECT_EQ(w.Caption(), "Calculation Messages");
    // No stored place: the lower half of the main window.
    EXPECT_EQ(w.Left(), 1200);
    // The main window starts at 900 and is 3600 high, so its lower half starts at 900 + 1800 =
    // 2700.
    EXPECT_EQ(w.Top(), 900 + 1800);
    EXPECT_EQ(w.Width(), 6000);
    // Half the main window's height is 1800, but the minimum height wins when it is larger.
    EXPECT_EQ(w.Height(), 1800 < frmIWnd::kMinHeight ? frmIWnd::kMinHeight : 1800);
    const std::string text = w.txtLogs.Text();
    // "Calculation started" has 19 characters; with CR LF the first line takes 21.
    EXPECT_EQ(text.substr(0, 21), "Calculation started\r\n");
    const std::string tail = ": Diameter too small \xC5\xBE\r\n";
    // The entry must end the text. What stands before its colon is left open.
    ASSERT_EQ(text.rfind(tail), text.size() - tail.size());
    EXPECT_EQ(w.txtLogs.CharColor(0), static_cast<forms::Color>(state.options.lineSepColor));
    const long d = static_cast<long>(text.rfind("Diameter"));  // no wide character before it
    EXPECT_EQ(w.txtLogs.CharColor(d), 255u);
    // The string counts bytes and the control counts characters. The last letter takes two bytes
    // but is one character, the 20th of the entry, so it sits at d + 19. CR LF follows it and puts
    // the caret at d + 22; counted in bytes it would be d + 23.
    EXPECT_EQ(w.txtLogs.CharColor(d + 19), 255u);  // the last character of the entry
    EXPECT_EQ(w.txtLogs.SelStart(), d + 22);        // the caret after the text

    w.Move(300, 450, 7000, 4000);
    // Closing stores the place just set by Move. The next show must use it instead of the lower
    // half of the main window, so Left is 300 and not 1200.
    w.UserClose();
    EXPECT_FALSE(state.logWindowShown);
    EXPECT_EQ(Settings::GetSetting("VelbrantLogWndLeft", ""), "300");
    EXPECT_EQ(Settings::GetSetting("VelbrantLogWndHeight", ""), "4000");
    Add("Later");
    ASSERT_TRUE(log.ShowLogWnd(false, false));
    EXPECT_EQ(Window().Left(), 300);
    EXPECT_EQ(Window().Width(), 7000);
    EXPECT_NE(Window().txtLogs.Text().find("Later"), std::string::npos);

    // Shown again while open: closed (place stored) and opened with the current log.
    Window().Move(600, 450, 7000, 4000);
    Add("Latest");
    ASSERT_TRUE(log.ShowLogWnd(false, false));
    EXPECT_EQ(Window().Left(), 600);
    EXPECT_NE(Window().txtLogs.Text().find("Latest"), std::string::npos);
}

TEST_F(LogWindowTest, KeepsItsMinimumSize) {
    struct Row {
        int line;
        double width, height, wantWidth, wantHeight;
    } rows[] = {
        {1, 3000, 5000, frmIWnd::kMinWidth, 5000},
        {2, 6000, 1000, 6000, frmIWnd::kMinHeight},
        {3, 100, 100, frmIWnd::kMinWidth, frmIWnd::kMinHeight},
        {4, 4500, 2160, 4500, 2160},
    };
    Add("x");
    ASSERT_TRUE(log.ShowLogWnd(false, false));
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        // The rows share one open window. Each Move gives both sizes in full, so no row depends on
        // the one before.
        Window().Move(0, 0, r.width, r.height);
        EXPECT_EQ(Window().Width(), r.wantWidth);
        EXPECT_EQ(Window().Height(), r.wantHeight);
        // The text box must still end inside the client area, also after the size was raised to
        // the minimum.
        EXPECT_LE(Window().txtLogs.Top() + Window().txtLogs.Height(), Window().ScaleHeight());
    }
}

TEST_F(LogWindowTest, ClearEmptiesTheLogTheSectionAndStartsAFreshBlock) {
    std::string p = NewCurrentProtocol();
    log.SetOnStartCalculation();
    Add("First");
    // Puts the log into the protocol first, so that the click on "clear" has a saved section to
    // empty as well.
    ASSERT_TRUE(log.SaveMessagesToProtocol(""));
    ASSERT_TRUE(log.ShowLogWnd(false, false));
    Window().Toolbar1.UserButtonClick("clear");
    EXPECT_EQ(Window().txtLogs.Text(), "");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(Key(p, "LOGS", "1"), "");
    EXPECT_TRUE(Window().Visible());  // the window stays open, empty
    // Clearing starts afresh: the next texts count as the current block from the first entry.
    EXPECT_TRUE(Add("First"));
    // A text already in the current block is refused. The Add before it succeeded although "First"
    // was logged before the clearing, so the earlier block no longer counts.
    EXPECT_FALSE(Add("First"));
    EXPECT_EQ(log.GetErrorMessageEx(""), "First\\Ctx=\"\"E-mail\"\"\\\\Pau=2500\\");
    log.ClearInfowndMessagesfromClass();
    EXPECT_FALSE(log.ShowLogWnd(false, false));  // the open window closes, nothing to show
    EXPECT_FALSE(Window().Visible());
    EXPECT_FALSE(state.logWindowShown);
}

TEST_F(LogWindowTest, SavesTheWindowTextWithAHeader) {
    log.SetOnStartCalculation();
    Add("Load missing");
    ASSERT_TRUE(log.ShowLogWnd(false, false));
    win::recorder().clear();
    const std::string path = root.native("tmp/saved.txt");
    // The answer is queued before the click, because the dialog runs and takes it during the
    // click.
    win::answers().push(path);
    Window().Toolbar1.UserButtonClick("save");
    std::vector<win::Event> dialogs = win::recorder().events("filedialog");
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().field("title"), "Save Messages");
    std::vector<std::string> lines = Lines(win::readFile(path).value_or(""));
    // Three header lines, an empty line, two entries and two empty lines make eight. The check is
    // an ASSERT because the lines below are read by index.
    ASSERT_EQ(lines.size(), 8u);
    // The first ten characters of the title line are not compared.
    EXPECT_EQ(lines[1].substr(10), "  Shaft & more  (Version 1.0.0)");  // the first "&" dropped
    EXPECT_EQ(lines[0], std::string(lines[1].size(), '-'));
    EXPECT_EQ(lines[2], lines[0]);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "Calculation started");
    // ": Load missing" is 14 characters long, so just the end of the entry's line is compared.
    EXPECT_EQ(lines[5].substr(lines[5].size() - 14), ": Load missing");
    EXPECT_EQ(lines[6], "");  // the window's last line end, then one more
    EXPECT_EQ(lines[7], "");

    // The saved file is removed, so that a file found after the cancelled dialog could only come
    // from that second click.
    win::removeFile(path);
    win::answers().push("{Cancel}");
    Window().Toolbar1.UserButtonClick("save");
    EXPECT_FALSE(win::fileExists(path));
    // Cancelling is no error and shows no message box. The count of 1 further down therefore
    // belongs to the failed save alone.
    EXPECT_EQ(Count("messagebox"), 0u);

    root.write("tmp/blocker", "x");  // a folder that is a file: told to the user
    win::answers().push(root.native("tmp/blocker/saved.txt"));
    Window().Toolbar1.UserButtonClick("save");
    EXPECT_EQ(Count("messagebox"), 1u);
}

TEST_F(LogWindowTest, PrintsTheSelectionWhenChosenAndEndsTheDocument) {
    log.SetOnStartCalculation();
    Add("Load missing");
    ASSERT_TRUE(log.ShowLogWnd(false, false));
    forms::RichTextBox& text = Window().txtLogs;
    struct Row {
        int line;
        long selLength;
        const char* answer;
        const char* flags;
        bool printed;
        bool wholeLog;
    } rows[] = {
        {1, 0, "OK", "100", true, true},
        {2, 11, "OK", "101", true, false},  // "selection" offered and left chosen
        {3, 11, "All", "101", true, true},
        {4, 11, "Cancel", "101", false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        text.SetSelStart(0);
        // Eleven characters from the start cover just "Calculation". Row 2 therefore prints a text
        // without "Load missing", while row 3 has the same selection but prints the whole log.
        text.SetSelLength(r.selLength);
        win::recorder().clear();
        win::answers().push(r.answer);
        Window().Toolbar1.UserButtonClick("print");
        std::vector<win::Event> dialogs = win::recorder().events("printdialog");
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].field("title"), "Print");
        // With text selected the flags change from 100 to 101.
        EXPECT_NE(dialogs[0].field("flags").find(r.flags), std::string::npos) << dialogs[0].line();
        std::vector<win::Event> prints = win::recorder().events("print");
        ASSERT_EQ(prints.size(), r.printed ? 1u : 0u);
        // After Cancel there is no print event, so prints[0] must not be read.
        if (!r.printed) continue;
        const std::string printed = prints[0].field("text");
        // The title takes 30 characters and CR LF two more; the 33rd is the "C" of "Calculation",
        // which begins both the whole log and the selection.
        EXPECT_EQ(printed.substr(0, 33), "&Shaft & more  (Version 1.0.0)\r\nC");  // "&" kept
        EXPECT_EQ(printed.find("Load missing") != std::string::npos, r.wholeLog);
    }
}

TEST_F(LogWindowTest, F1OpensTheHelpTopic) {
    root.write("bin/Velbrant.chm", "");
    Add("x");
    ASSERT_TRUE(log.ShowLogWnd(false, false));
    // The focus is in the text box, so F1 has to work while a control of the window holds it.
    Window().txtLogs.SetFocus();
    win::recorder().clear();
    Window().PressKey(forms::vbKeyF1);
    std::vector<win::Event> help = win::recorder().events("help");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_NE(help[0].field("file").find("Velbrant.chm"), std::string::npos);
    EXPECT_EQ(help[0].field("data"), "Velbrant_WndLogs.htm");
    std::string before = Window().txtLogs.Text();
    Window().PressKey('A');  // other keys reach the control as usual
    // The recorder was not cleared after F1, so a count still at 1 means that 'A' opened no help.
    EXPECT_EQ(win::recorder().events("help").size(), 1u);
}
