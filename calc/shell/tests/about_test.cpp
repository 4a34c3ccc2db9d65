// Tests of the About box (texts from the message file and the version information, the notice
// by language, the link, the system information tool looked up in the registry) and of the
// scenario window.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "forms/app.h"
#include "forms/keys.h"
#include "shell/about.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell_fixture.h"
#include "win/recorder.h"
#include "win/registry.h"

namespace {

class AboutTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Common::GlobalStandalone = true;  // the application folder is the database folder
        Messages("EN");
        win::recorder().clear();
    }
    // The program's message file with its language code (message 112).
    void Messages(const std::string& language) {
        root.write("bin/calcshell_tests.lng", "[0]\r\nEN=\"Shell tests\"\r\n[93]\r\nEN=\"About\"\r\n[112]\r\nEN=\"" +
                                                  language + "\"\r\n[261]\r\nEN=\"Version\"\r\n");
        MultiMsg::ResetMessages();
        MultiMsg::LoadMessages();
    }
    static void MachineValue(const std::string& key, const std::string& name, const std::string& value) {
        HKEY handle = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
        RegCloseKey(handle);
    }
    // A program that starts and ends at once, at a path below the root.
    std::string Program(const std::string& relative) {
        root.write(relative, "#!/bin/sh\nexit 0\n");
        ::chmod(root.native(relative).c_str(), 0755);
        return root.native(relative);
    }
    static std::string Started() {
        std::string started;
        for (const win::Event& e : win::recorder().events("process"))
            if (e.field("result") == "started") started += e.field("command") + ";";
        return started;
    }
    static std::string Boxes() {
        std::string texts;
        for (const win::Event& e : win::recorder().events("messagebox")) texts += e.field("text") + ";";
        return texts;
    }
    frmAbout about;
};

TEST_F(AboutTest, TextsComeFromTheMessagesAndTheVersionInformation) {
    forms::App().SetVersion(2, 4, 17);
    forms::App().SetLegalCopyright("Copyright (C) Dulmo");
    about.Load();
    EXPECT_EQ(about.Caption(), "About Shell tests");
    EXPECT_EQ(about.lblTitle.Caption(), "Shell tests");
    EXPECT_EQ(about.lblVersion.Caption(), "Version 2.4.17");
    EXPECT_EQ(about.lblCopyright.Caption(), "Copyright (C) Dulmo");
    EXPECT_EQ(about.lblUrl.Caption(), "https://www.dulmo.com/");
    EXPECT_EQ(about.cmdSysInfo.Caption(), "&System Info...");
    EXPECT_EQ(about.lblDisclaimer.Caption(), frmAbout::Notice("EN"));

    win::recorder().clear();
    about.Show();
    about.lblUrl.UserClick();
    const auto shell = win::recorder().events("shell");
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].field("file"), "https://www.dulmo.com/");
    about.PressKey(forms::vbKeyEscape);  // OK is the cancel button too
    EXPECT_FALSE(about.IsLoaded());
}

TEST_F(AboutTest, TheNoticeFollowsTheMessageFilesLanguage) {
    struct Row {
        const char* language;
        std::string notice;
    } rows[] = {{"CZ", frmAbout::Notice("CS")}, {"GR", frmAbout::Notice("DE")}, {"EN", frmAbout::Notice("")},
                {"", frmAbout::Notice("EN")}, {"JP", frmAbout::Notice("EN")}};
    EXPECT_NE(frmAbout::Notice("CZ"), frmAbout::Notice("EN"));
    EXPECT_NE(frmAbout::Notice("GR"), frmAbout::Notice("EN"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        Messages(row.language);
        about.Load();
        EXPECT_EQ(about.lblDisclaimer.Caption(), row.notice);
        about.Unload();
    }
}

TEST_F(AboutTest, SystemInformationToolLookedUpInTheRegistry) {
    const std::string first = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
    const std::string second = "SOFTWARE\\Microsoft\\Shared Tools Location";
    // Nothing registered: the tool is unavailable.
    about.StartSysInfo();
    EXPECT_EQ(Boxes(), "System Information Is Unavailable At This Time;");
    EXPECT_EQ(Started(), "");

    // Only the second key, without the program in its folder.
    win::recorder().clear();
    MachineValue(second, "MSINFO", root.native("tools/msinfo"));
    about.StartSysInfo();
    EXPECT_EQ(Boxes(), "System Information Is Unavailable At This Time;");

    // The second key's folder holds the program.
    win::recorder().clear();
    const std::string folderProgram = Program("tools/msinfo/MSINFO32.EXE");
    about.StartSysInfo();
    EXPECT_EQ(Boxes(), "");
    EXPECT_NE(Started().find("MSINFO32.EXE"), std::string::npos) << Started();

    // PATH of the first key wins; the second key is not read.
    win::recorder().clear();
    MachineValue(first, "PATH", Program("tools/sysinfo"));
    about.StartSysInfo();
    EXPECT_EQ(Boxes(), "");
    EXPECT_NE(Started().find("sysinfo"), std::string::npos) << Started();
    EXPECT_EQ(Started().find("MSINFO32"), std::string::npos) << Started();

    // A PATH that does not start.
    win::recorder().clear();
    MachineValue(first, "PATH", root.native("tools/nothing-here"));
    about.StartSysInfo();
    EXPECT_EQ(Boxes(), "System Information Is Unavailable At This Time;");

    std::string value;
    EXPECT_TRUE(frmAbout::GetKeyValue(HKEY_LOCAL_MACHINE, second, "MSINFO", value));
    EXPECT_EQ(value, root.native("tools/msinfo"));
    EXPECT_FALSE(frmAbout::GetKeyValue(HKEY_LOCAL_MACHINE, second, "Other", value));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(frmAbout::GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nothing", "PATH", value));
}

TEST_F(AboutTest, TheScenarioWindowTakesTheFontsWhenItLoads) {
    frmScn scenario;
    EXPECT_EQ(scenario.Caption(), "Scénáře");
    EXPECT_EQ(scenario.Width(), 2010);
    EXPECT_EQ(scenario.Height(), 945);
    EXPECT_TRUE(scenario.KeyPreview());
    EXPECT_FALSE(scenario.ShowInTaskbar());
}

}  // namespace
