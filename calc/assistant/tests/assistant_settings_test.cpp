// Tests of the assistant's settings: user, machine and default; colours in signed decimal; the
// program's own mode or the shared one; the log limit; and the search for installed characters.

#include <gtest/gtest.h>

#include <string>

#include "assistant/assistant_settings.h"
#include "shell/registry.h"
#include "shell/settings.h"
#include "shell_fixture.h"
#include "win/files.h"
#include "win/registry.h"

namespace {

// Checks AssistantSettings against registry values and character files that the tests themselves
// set up through the shell's fixture. Lookups give a default such as "?" that is never stored, so
// a missing value shows up as a mismatch. Several tests go on from what their earlier steps
// stored, so the order of statements within a test matters.
const char kInfoKey[] = "Software\\Dulmo\\Calcs\\Common\\InfoWND";

class AssistantSettingsTest : public ShellTest {
protected:
    // Built from the running program's name, so that a value written here is the program's own, as
    // against the shared ones under kInfoKey.
    static std::string ProgramKey() { return "Software\\Dulmo\\Calcs\\" + Settings::GetProgramName(); }
    std::string CharsFolder() { return root.native("windows/msagent/chars"); }
};

}  // namespace

TEST_F(AssistantSettingsTest, UserThenMachineThenDefaultAndWritesForTheUser) {
    struct Row {
        // Names the row in the trace and also its registry value: row 3 stores and reads Value3,
        // so no row sees what another has stored.
        int line;
        const char* hkcu;  // nullptr: not stored
        const char* hklm;
        const char* expected;
    } rows[] = {
        {1, nullptr, nullptr, "dflt"},
        {2, nullptr, "1", "1"},  // switched on for the machine only
        {3, "", "1", "1"},       // an empty user value counts as missing
        {4, "0", "1", "0"},
        {5, "", nullptr, "dflt"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        std::string name = "Value" + std::to_string(r.line);
        // Only nullptr skips the write; an empty string is really stored, which is what sets row 3
        // apart from row 2.
        if (r.hkcu) win::regSetString(HKEY_CURRENT_USER, kInfoKey, name, r.hkcu);
        if (r.hklm) win::regSetString(HKEY_LOCAL_MACHINE, kInfoKey, name, r.hklm);
        EXPECT_EQ(AssistantSettings::GetValue(name, "dflt"), r.expected);
    }
    AssistantSettings::SaveValue("ShowLogsWindow", "1");
    EXPECT_EQ(win::regGetString(HKEY_CURRENT_USER, kInfoKey, "ShowLogsWindow").value_or("?"), "1");
    // Saving must touch the user's key alone, leaving the machine's value missing.
    EXPECT_FALSE(win::regGetString(HKEY_LOCAL_MACHINE, kInfoKey, "ShowLogsWindow").has_value());
    AssistantSettings::SaveProgramValue("AssistantLeft", "rotacalc", "120");
    EXPECT_EQ(win::regGetString(HKEY_CURRENT_USER, "Software\\Dulmo\\Calcs\\rotacalc", "AssistantLeft").value_or("?"),
              "120");
}

TEST_F(AssistantSettingsTest, OptionsHaveTheirDefaultsAndReadStoredValues) {
    // Read before this test stores anything, so the values checked next are the defaults.
    AssistantSettings::Options d = AssistantSettings::ReadOptions();
    EXPECT_FALSE(d.enabled);
    EXPECT_EQ(d.mode, 2);  // the information window on this system
    EXPECT_EQ(d.characterName, "Genie");
    EXPECT_EQ(d.characterPath, "genie.acs");
    EXPECT_TRUE(d.keepMessageHistory);
    EXPECT_FALSE(d.showLogsWindow);
    EXPECT_FALSE(d.showToolTip);
    EXPECT_TRUE(d.showMsgBoxEx);
    // Colours are held as signed 32-bit numbers; the cast allows a comparison with the usual
    // hexadecimal form, in which the high bit marks a Windows system colour.
    EXPECT_EQ(static_cast<uint32_t>(d.normalMessageColor), 0x80000008u);
    EXPECT_EQ(static_cast<uint32_t>(d.criticalMessageColor), 0x80000001u);
    EXPECT_EQ(d.falseMessageColor, 255);
    EXPECT_EQ(static_cast<uint32_t>(d.lineSepColor), 0x80000008u);
    EXPECT_EQ(d.maximumLogs, 1000);

    win::regSetString(HKEY_CURRENT_USER, kInfoKey, "UseVelbrantinProject", "1");
    win::regSetString(HKEY_CURRENT_USER, kInfoKey, "UseVelbrantInCalc", "1");
    // The signed form of a system colour: -2147483640 is -2147483648 + 8, which is 0x80000008 as
    // an unsigned number.
    win::regSetString(HKEY_CURRENT_USER, kInfoKey, "CriticalMessageColor", "-2147483640");
    win::regSetString(HKEY_CURRENT_USER, kInfoKey, "FalseMessageColor", "65280");
    win::regSetString(HKEY_CURRENT_USER, kInfoKey, "ShowToolTip", "1");
    win::regSetString(HKEY_CURRENT_USER, kInfoKey, "ShowMsgBoxEx", "1");
    AssistantSettings::Options o = AssistantSettings::ReadOptions();
    EXPECT_TRUE(o.enabled);
    EXPECT_EQ(o.mode, 1);  // the program's own 99 takes the shared mode
    EXPECT_EQ(static_cast<uint32_t>(o.criticalMessageColor), 0x80000008u);
    EXPECT_EQ(o.falseMessageColor, 0x00FF00);
    EXPECT_TRUE(o.showToolTip);
    // The stored value works the other way round from the option: "1" switches showMsgBoxEx off,
    // while a missing value leaves it on.
    EXPECT_FALSE(o.showMsgBoxEx);

    win::regSetString(HKEY_CURRENT_USER, ProgramKey(), "UseVelbrantInCalc", "0");
    // The shared mode is still stored as "1", so a 0 here shows that the program's own value goes
    // first.
    EXPECT_EQ(AssistantSettings::ReadOptions().mode, 0);
}

TEST_F(AssistantSettingsTest, LogLimitFallsBackOrIsHeld) {
    struct Row {
        const char* text;
        int expected;
    } rows[] = {
        {"1000", 1000}, {"20", 20}, {"abc", 1000}, {"0", 1000}, {"-5", 1000}, {"40000", 32767}, {"32767", 32767},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // Text without a positive number falls back to 1000, while a number that is too large is
        // held at the 16-bit maximum: 40000 gives 32767, not 1000.
        EXPECT_EQ(AssistantSettings::MaximumLogs(r.text), r.expected);
    }
}

TEST_F(AssistantSettingsTest, PauseTagAndWindowsFolder) {
    // With the C++ escapes resolved, the tag has one backslash at each end.
    EXPECT_EQ(AssistantSettings::MakePauseTag("2500"), "\\Pau=2500\\");
    std::string windows = AssistantSettings::GetWindowsFolder();
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.back(), '\\');
    // Together with the check above: the folder ends in a backslash, ready for a file name, and
    // has no doubled one anywhere.
    EXPECT_EQ(windows.find("\\\\"), std::string::npos);
}

TEST_F(AssistantSettingsTest, CharacterSearch) {
    // No Agent folder: the assistant is switched off for every program.
    std::string folder;
    EXPECT_FALSE(AssistantSettings::FindAgentCharacter(folder));
    EXPECT_EQ(folder, "");
    EXPECT_FALSE(AssistantSettings::CheckAgentInstalled(false));
    // The "0" was written by the failed CheckAgentInstalled; had it stored nothing, the "?" would
    // come back.
    EXPECT_EQ(AssistantSettings::GetValue("UseVelbrantinProject", "?"), "0");

    // The configured file in capitals matches an installed one: nothing is written.
    root.write("windows/msagent/chars/merlin.acs", "x");
    // Written after merlin, yet it is the one chosen further down, so the first installed file
    // does not mean the first one created.
    root.write("windows/msagent/chars/genie.acs", "x");
    AssistantSettings::SaveValue("VelbrantCharacterPath", "GENIE.ACS");
    EXPECT_TRUE(AssistantSettings::FindAgentCharacter(folder));
    // The capitals are still there, which shows that the match ignored case and left the stored
    // text alone.
    EXPECT_EQ(AssistantSettings::GetValue("VelbrantCharacterPath", ""), "GENIE.ACS");

    // A full path never matches a file name: the first installed one replaces it.
    AssistantSettings::SaveValue("VelbrantCharacterPath", "C:\\Chars\\genie.acs");
    EXPECT_TRUE(AssistantSettings::CheckAgentInstalled(false));
    EXPECT_EQ(AssistantSettings::GetValue("VelbrantCharacterPath", ""), "genie.acs");
    // The replacement also stores a name, the file name without its extension, and CharacterName()
    // then returns it.
    EXPECT_EQ(AssistantSettings::GetValue("VelbrantCharacterName", ""), "genie");
    EXPECT_EQ(AssistantSettings::CharacterName(), "genie");
}
