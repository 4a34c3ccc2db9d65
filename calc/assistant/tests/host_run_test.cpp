// The assistant in host runs of the test calculation under calchost: a failed input check shows
// its message in the log window, marks the box and keeps the message in the log file; the same
// program in quiet mode, with the assistant still switched on, shows nothing and blocks on nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport/process.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/testing.h"

namespace {

// Drives real calchost processes against a private root. SetUp fills that root with program files,
// settings and a protocol named A1, Run starts the calculation on A1, and the test then judges the
// run only by the files it leaves under tmp.
class AssistantHostRunTest : public win::test::RootTest {
protected:
    void SetUp() override {
        install = std::getenv("TORQVANE_INSTALL");
        // With -T, cp takes the target as the folder itself, so an existing bin/Report is filled
        // rather than given a second Report inside it.
        for (const char* part : {"bin/calc.lng", "bin/shelltestcalc.lng", "bin/Report", "tools"})
            ASSERT_EQ(testsupport::runProgram({"/bin/cp", "-rT", install + "/" + part, root.native(part)}), 0) << part;
        WritePrivateProfileStringA("DataBases", "XAVData", win::windowsPath(root.native("bin")).c_str(),
                                   win::windowsPath(root.native("bin/RUNDHOLM.INI")).c_str());
        const char* infoKey = "Software\\Dulmo\\Calcs\\Common\\InfoWND";
        // These values stay in place for both runs, so the quiet run is silent although the
        // assistant is switched on.
        win::regSetString(HKEY_CURRENT_USER, infoKey, "UseVelbrantinProject", "1");
        win::regSetString(HKEY_CURRENT_USER, infoKey, "ShowLogsWindow", "1");
        win::regSetString(HKEY_CURRENT_USER, infoKey, "ShowToolTip", "1");
        ASSERT_EQ(Calchost({"protocol", "new", "A1"}), 0);
        // The negative value is what makes the input check fail with "The value must be a positive
        // number."
        ASSERT_EQ(Calchost({"protocol", "set", "A1", "Data", "Value", "-5"}), 0);
        ASSERT_EQ(Calchost({"protocol", "set", "A1", "Globals", "Unit", "mm"}), 0);
    }
    void TearDown() override {
        ::unsetenv("TORQVANE_UI_SCRIPT");
        ::unsetenv("TORQVANE_TRANSCRIPT");
    }
    // Puts the program and its root before the arguments: {"protocol", "new", "A1"} runs as
    // calchost --root <root> protocol new A1.
    int Calchost(std::vector<std::string> args) {
        args.insert(args.begin(), {install + "/bin/calchost", "--root", root.path()});
        return testsupport::runProgram(args, "/dev/null", root.native("tmp/output.txt"));
    }
    // Runs shelltestcalc under calchost with a transcript; answers calchost's exit status.
    int Run(const std::string& transcript, std::vector<std::string> options) {
        ::setenv("TORQVANE_TRANSCRIPT", root.native(transcript).c_str(), 1);
        std::vector<std::string> args{"run", install + "/bin/shelltestcalc", "A1", "--create", "--timeout", "30"};
        args.insert(args.end(), options.begin(), options.end());
        return Calchost(args);
    }

    std::string install;
};

}  // namespace

TEST_F(AssistantHostRunTest, AnInputErrorIsShownAndMarkedQuietModeShowsNothing) {
    root.write("tmp/script.txt",
               "click frmMain.cmdCalc\n"
               "expect frmIWnd.Visible True\n"
               "expect frmInfoButton.imgInfoError(1).Visible True\n"
               "click frmMain.cmdCancel\n");
    ::setenv("TORQVANE_UI_SCRIPT", root.native("tmp/script.txt").c_str(), 1);
    // The exit status is checked first, with calchost's output as the failure text.
    ASSERT_EQ(Run("tmp/host.txt", {}), 0) << root.read("tmp/output.txt");
    const std::string host = root.read("tmp/host.txt");
    EXPECT_NE(host.find("window title=\"Calculation Messages\""), std::string::npos) << host;
    EXPECT_NE(host.find(": The value must be a positive number."), std::string::npos) << host;
    // The leading ": " is the end of the entry's time stamp, so the match doesn't depend on the
    // clock; the line end shows that the entry was written whole.
    EXPECT_NE(root.read("tmp/shelltestcalc.log").find(": The value must be a positive number.\r\n"), std::string::npos);

    ::unsetenv("TORQVANE_UI_SCRIPT");
    // The script variable has to be gone by now, because child processes inherit it; the sent
    // numbers drive this run instead of clicks.
    ASSERT_EQ(Run("tmp/quiet.txt", {"--quiet", "--send", "1010", "--send", "1003"}), 0) << root.read("tmp/output.txt");
    EXPECT_NE(root.read("tmp/output.txt").find("/OPTIM"), std::string::npos);
    const std::string quiet = root.read("tmp/quiet.txt");
    for (const char* kind : {"window ", "messagebox ", "beep", "tooltip ", "agent "})
        EXPECT_EQ(quiet.find(kind), std::string::npos) << kind << "\n" << quiet;
}
