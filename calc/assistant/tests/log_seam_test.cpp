// Tests of the log behind the shell's message output: a message shown lands in the log and in
// the log file with the failed check; in quiet mode or with the assistant off nothing is kept.

#include <gtest/gtest.h>

#include <string>

#include "assistant/info_wnd.h"
#include "assistant/log_seam.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/settings.h"
#include "shell/tools0.h"
#include "shell/wizard.h"
#include "shell_fixture.h"
#include "win/files.h"
#include "win/registry.h"
#include "win/root.h"

namespace {

// Checks the way of a message from Tools0::ShowMessage through the seam, registered with Common as
// the assistant, into the shared log of GetInfoWnd and its file in the temp folder. Each row first
// empties the shared log, then sets the registry value and the quiet flag, and then calls
// InitAssistant, after which IsInfoWindowMode must already match. The outcome is read from both
// the file and the entries.
class LogSeamTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MultiMsg::LoadMessages();
        Wizard::SetWizardMode(2, false);
        Common::SetAssistant(&seam);
    }
    void TearDown() override {
        Wizard::ResetWizardMode();
        ShellTest::TearDown();
    }
    static std::string LogPath() {
        char temp[MAX_PATH] = {};
        DWORD n = GetTempPathA(sizeof temp, temp);
        // GetTempPathA returns the length without the closing null, and the path ends with a
        // backslash, so the name is appended directly.
        return std::string(temp, n) + Settings::GetProgramName() + ".log";
    }
    LogSeam seam;
};

}  // namespace

TEST_F(LogSeamTest, MessagesShownLandInTheLogFileOnlyWhileTheLogIsOn) {
    struct Row {
        int line;
        const char* enabled;
        bool quiet;
        bool logged;
    } rows[] = {
        {1, "1", false, true},
        {2, "1", true, false},  // quiet: nothing is shown or kept
        {3, "0", false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        // File and entries outlive a row: what row 1 logs would fail rows 2 and 3, which expect
        // nothing.
        win::removeFile(LogPath());
        GetInfoWnd().ClearInfowndMessagesfromClass();
        GetInfoWnd().SetLogFile("");
        win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo\\Calcs\\Common\\InfoWND", "UseVelbrantinProject",
                          r.enabled);
        Common::GlobalQuiet = r.quiet;
        seam.InitAssistant();
        EXPECT_EQ(seam.IsInfoWindowMode(), r.logged);
        Tools0::ShowMessage("Shaft too short", 48, "ZM2");
        // A missing file reads as empty text, so rows 2 and 3 need no file to exist.
        std::string text = win::readFile(LogPath()).value_or("");
        EXPECT_EQ(text.find(": Shaft too short\r\n") != std::string::npos, r.logged);
        EXPECT_EQ(text.find(": " + MultiMsg::GetCalcMessage(108) + "\r\n") != std::string::npos, r.logged);
        // One ShowMessage call makes two entries in row 1, matching the two texts sought in the
        // file.
        EXPECT_EQ(GetInfoWnd().Entries().size(), r.logged ? 2u : 0u);
        if (r.logged) {
            EXPECT_EQ(GetInfoWnd().Entries()[0].ControlID, "ZM2");
            EXPECT_FALSE(GetAssistantState().lastCheckOK);
        }
    }
}
