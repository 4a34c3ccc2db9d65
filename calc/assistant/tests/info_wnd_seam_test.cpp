// Tests of the assistant behind the shell's message output: a message shown lands in the log and
// in the log file with the failed check; in quiet mode or with the assistant off nothing is kept.

#include <gtest/gtest.h>

#include <string>

#include "assistant_fixture.h"
#include "shell/settings.h"
#include "shell/tools0.h"
#include "win/files.h"
#include "win/root.h"

TEST_F(AssistantTest, MessagesShownLandInTheLogFileOnlyWhileTheLogIsOn) {
    char temp[MAX_PATH] = {};
    DWORD n = GetTempPathA(sizeof temp, temp);
    const std::string logPath = std::string(temp, n) + Settings::GetProgramName() + ".log";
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
        win::removeFile(logPath);
        InfoWnd::ResetAssistant();
        Setting("UseVelbrantinProject", r.enabled);
        Common::GlobalQuiet = r.quiet;
        seam.InitAssistant();
        Wizard::SetWizardMode(2, false);
        EXPECT_EQ(seam.IsInfoWindowMode(), r.logged);
        Tools0::ShowMessage("Shaft too short", 48, "ZM2");
        std::string text = win::readFile(logPath).value_or("");
        EXPECT_EQ(text.find(": Shaft too short\r\n") != std::string::npos, r.logged);
        EXPECT_EQ(text.find(": " + MultiMsg::GetCalcMessage(108) + "\r\n") != std::string::npos, r.logged);
        EXPECT_EQ(InfoWnd::GetInfoWnd().Entries().size(), r.logged ? 2u : 0u);
        if (r.logged) {
            EXPECT_EQ(InfoWnd::GetInfoWnd().Entries()[0].ControlID, "ZM2");
            EXPECT_FALSE(InfoWnd::LastCheckOK());
        }
    }
    Common::GlobalQuiet = false;
}
