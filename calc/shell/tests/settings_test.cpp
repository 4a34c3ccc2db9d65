// Tests of the settings store: the fallback from the current user to the machine to the
// default, sub-paths, the maker and common keys chosen by the product, the INI rules, the
// shared-local value, Rundholm.ini answers, the KDX mode, and settings that cannot be stored.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/common.h"
#include "shell/ini.h"
#include "shell/protocol.h"
#include "shell/registry.h"
#include "shell/settings.h"
#include "shell_fixture.h"
#include "testsupport/faultydisk.h"
#include "testsupport/process.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/registry.h"
#include "win/testing.h"

namespace {

// Runs the settings look-ups against a temporary root that supplies the registry hives, INI files
// and application folder. Tests plant raw values with the win:: calls or root.write, ask Settings,
// Common, ini or Registry for the effective answer, and for writes read the raw storage back.
// Settings and Common cache answers for the whole process, so a test that changes a source must
// reset the caches, or pass true to GetLanguage, before the change shows. Warnings are read from
// the recorder, which is cleared before each group of look-ups whose message boxes are counted.
class SettingsTest : public win::test::RootTest {
protected:
    // The caches are dropped after the new run is prepared, so nothing looked up during that
    // preparation can answer for the values a test plants later. The protocol name and the
    // new-calculation flag are process-wide too and feed the KDX decision.
    void SetUp() override {
        NewRunWithLibraries(root);
        Settings::ResetCaches();
        Common::ResetCaches();
        Common::GlobalProtocolName.clear();
        Common::GlobalNewCalc = false;
    }
    // Drops cached answers that came from this test's root, which a following test in the same
    // process would otherwise receive. Global variables are not restored here; tests that set
    // GlobalDataFile or GlobalStandalone put them back themselves.
    void TearDown() override {
        Settings::ResetCaches();
        Common::ResetCaches();
    }
    // Registry paths without the trailing backslash of the key texts.
    static std::string Program() { return "Software\\Dulmo\\Calcs\\" + Settings::GetProgramName(); }
    // The application folder is the root's bin folder, so IniPath("Rundholm.ini") is the file
    // other tests write as bin/Rundholm.ini.
    static std::string IniPath(const std::string& name) { return Common::GetAppPath() + name; }
};

}  // namespace

// Runs the same rows through program settings and common settings, since both must follow the same
// fallback. In row 4 the user's value is empty, so the machine's "machine" is returned; in row 6
// nothing lies behind the empty value and the default comes back.
TEST_F(SettingsTest, UserThenMachineThenDefault) {
    struct Row {
        int line;
        const char* hkcu;  // nullptr: not stored
        const char* hklm;
        const char* expected;
    } rows[] = {
        {1, nullptr, nullptr, "dflt"},
        {2, nullptr, "machine", "machine"},
        {3, "user", "machine", "user"},
        {4, "", "machine", "machine"},   // an empty value counts as missing
        {5, "user", nullptr, "user"},
        {6, "", nullptr, "dflt"},
        {7, "  lead", nullptr, "lead"},  // leading blanks are lost
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        // Each row has its own value name, so a value stored by one row cannot serve as the
        // fallback of the next.
        std::string name = "Setting" + std::to_string(r.line);
        // A nullptr leaves the value out altogether, which keeps "missing" and "stored but empty"
        // as separate cases.
        if (r.hkcu) win::regSetString(HKEY_CURRENT_USER, Program(), name, r.hkcu);
        if (r.hklm) win::regSetString(HKEY_LOCAL_MACHINE, Program(), name, r.hklm);
        EXPECT_EQ(Settings::GetSetting(name, "dflt"), r.expected);
        std::string common = "Common" + std::to_string(r.line);
        if (r.hkcu) win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo\\Calcs\\Common", common, r.hkcu);
        if (r.hklm) win::regSetString(HKEY_LOCAL_MACHINE, "Software\\Dulmo\\Calcs\\Common", common, r.hklm);
        EXPECT_EQ(Settings::GetCommonSetting(common, "dflt"), r.expected);
    }
}

TEST_F(SettingsTest, WritesGoToTheCurrentUserWithSubPaths) {
    // Everything up to the last backslash becomes a subkey and the rest the value name:
    // "UsedDir\3" is stored as value "3" in the key UsedDir below the program's key.
    Settings::SaveSetting("UsedDir\\3", "C:\\Work");
    EXPECT_EQ(win::regGetString(HKEY_CURRENT_USER, Program() + "\\UsedDir", "3").value_or("?"), "C:\\Work");
    EXPECT_FALSE(win::regGetString(HKEY_LOCAL_MACHINE, Program() + "\\UsedDir", "3").has_value());
    EXPECT_EQ(Settings::GetSetting("UsedDir\\3", ""), "C:\\Work");

    Settings::SaveCommonSetting("Font\\Name", "DejaVu Sans");
    EXPECT_EQ(win::regGetString(HKEY_CURRENT_USER, "Software\\Dulmo\\Calcs\\Common\\Font", "Name").value_or("?"),
              "DejaVu Sans");
    EXPECT_EQ(Settings::GetCommonSetting("Font\\Name", ""), "DejaVu Sans");

    std::string key = "Software\\Dulmo", name = "A\\B\\C";
    // Both arguments are changed in place. The key gains the missing backslash and the folders
    // A\B\, always ending in a backslash, and the name shrinks to its last part.
    Registry::SplitValuePath(key, name);
    EXPECT_EQ(key, "Software\\Dulmo\\A\\B\\");
    EXPECT_EQ(name, "C");
}

// The product's keys are used when Rundholm.ini names a product and the machine hive already holds
// its Calcs\Common key. Row 3 has the Prod key without that common key, so both paths stay on
// Software\Dulmo\Calcs. Row 5 shows that case and blanks around "=" do not matter.
TEST_F(SettingsTest, ProductKeyDecidesWhereSettingsLie) {
    struct Row {
        int line;
        const char* rundholm;   // Rundholm.ini content, nullptr: no file
        bool productKey;        // HKLM has Software\Dulmo\Prod
        bool productCommon;     // HKLM has Software\Dulmo\Prod\Calcs\Common
        const char* common;
        const char* calcs;
    } rows[] = {
        {1, nullptr, true, true, "Software\\Dulmo\\Calcs\\Common\\", "Software\\Dulmo\\Calcs\\"},
        {2, "[General]\r\nProduct=Prod\r\n", true, true, "Software\\Dulmo\\Prod\\Calcs\\Common\\",
         "Software\\Dulmo\\Prod\\Calcs\\"},
        {3, "[General]\r\nProduct=Prod\r\n", true, false, "Software\\Dulmo\\Calcs\\Common\\",
         "Software\\Dulmo\\Calcs\\"},
        {4, "[General]\r\nProduct=Prod\r\n", false, false, "Software\\Dulmo\\Calcs\\Common\\",
         "Software\\Dulmo\\Calcs\\"},
        {5, "[GENERAL]\r\nproduct = Prod\r\n", true, true, "Software\\Dulmo\\Prod\\Calcs\\Common\\",
         "Software\\Dulmo\\Prod\\Calcs\\"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        // A new root for each row starts with empty hives and no Rundholm.ini; with the caches
        // reset as well, the product found by one row cannot decide the next.
        win::test::TempRoot fresh;
        Settings::ResetCaches();
        Common::ResetCaches();
        if (r.rundholm) {
            ASSERT_TRUE(fresh.write("bin/Rundholm.ini", r.rundholm));
        }
        // Only the existence of the key counts; the value x is written to create it.
        if (r.productKey) win::regSetString(HKEY_LOCAL_MACHINE, "Software\\Dulmo\\Prod", "x", "1");
        if (r.productCommon) win::regSetString(HKEY_LOCAL_MACHINE, "Software\\Dulmo\\Prod\\Calcs\\Common", "x", "1");
        // The common settings are read first at start-up.
        EXPECT_EQ(Settings::GetCalcsCommonKey(), r.common);
        EXPECT_EQ(Settings::GetCalcsKey(), r.calcs);
        Settings::SaveSetting("Where", "here");
        std::string programKey = std::string(r.calcs) + Settings::GetProgramName();
        // The product is recognised by keys of the machine, yet the setting itself is written
        // below the same path of the current user.
        EXPECT_EQ(win::regGetString(HKEY_CURRENT_USER, programKey, "Where").value_or("?"), "here");
    }
    Settings::ResetCaches();
    Common::ResetCaches();
}

TEST_F(SettingsTest, ProductNameAndMeasureSwitch) {
    // The preset text shows that a failed look-up leaves the caller's string alone.
    std::string product = "unchanged";
    EXPECT_FALSE(Settings::GetProductName(product));
    EXPECT_EQ(product, "unchanged");
    EXPECT_TRUE(Settings::IsMeasureEnabled());  // no Rundholm.ini

    struct Row {
        const char* value;
        bool enabled;
    } rows[] = {{"1", false}, {" 1 ", false}, {"0", true}, {"", true}, {"yes", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        // The file changes between calls without a cache reset, so the switch has to be read
        // afresh each time. A value of 1, with or without blanks around it, disables measuring;
        // "yes" does not.
        ini::WriteString(IniPath("Rundholm.ini"), "Calc", "MeasureDisabled", r.value);
        EXPECT_EQ(Settings::IsMeasureEnabled(), r.enabled);
    }
    ini::WriteString(IniPath("Rundholm.ini"), "General", "Product", "");
    // The result tells whether the entry exists, not whether it has text, so an empty product
    // gives true and overwrites the caller's string.
    EXPECT_TRUE(Settings::GetProductName(product));  // an empty entry exists
    EXPECT_EQ(product, "");
}

TEST_F(SettingsTest, IniRules) {
    std::string file = IniPath("Test.ini");
    ini::WriteString(file, "S", "Quoted", "\"a b\"");
    ini::WriteString(file, "S", "Hash", "left#right");
    ini::WriteString(file, "S", "Empty", "");
    std::string longValue(5000, 'x');
    longValue += "end";
    ini::WriteString(file, "S", "Long", longValue);
    EXPECT_EQ(ini::ReadString(file, "s", "QUOTED", "d"), "a b");
    EXPECT_EQ(ini::ReadString(file, "S", "Long", "d"), longValue);   // beyond 2,048 characters
    // Unlike registry settings, an empty INI entry is a real value and does not give way to the
    // default.
    EXPECT_EQ(ini::ReadString(file, "S", "Empty", "d"), "");
    EXPECT_EQ(ini::ReadString(file, "S", "Missing", "d"), "d");
    EXPECT_EQ(ini::ReadString(file, "Nope", "Hash", "d"), "d");
    EXPECT_EQ(ini::ReadString(IniPath("Missing.ini"), "S", "Hash", "d"), "d");

    struct Row {
        const char* language;
        const char* value;
    } rows[] = {{"EN", "left#right"}, {"JP", "left"}, {"tc", "left"}, {"SC", "left"}, {"CZ", "left#right"}};
    // In JP, TC and SC, in either case, the value ends before "#"; the other languages here keep
    // it whole. The file stays the same, only the language differs.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.language);
        win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE", r.language);
        // ReadString goes by the cached language, so the new registry value has no effect until it
        // is reloaded with true.
        Common::GetLanguage(true);
        EXPECT_EQ(ini::ReadString(file, "S", "Hash", ""), r.value);
    }

    ini::DeleteKey(file, "S", "Hash");
    EXPECT_EQ(ini::ReadString(file, "S", "Hash", "gone"), "gone");
    // Each key is followed by a NUL: 7 + 6 + 5 = 18 characters for the three keys left. The
    // explicit length is needed because a plain literal would end at the first NUL.
    EXPECT_EQ(ini::ReadSectionKeys("S", file), std::string("Quoted\0Empty\0Long\0", 18));
    EXPECT_EQ(ini::ReadSectionKeys("None", file), "");
    ini::WriteString(file, "T", "k", "v");
    // Section names, unlike keys, come back without a NUL after the last one, hence 3 characters.
    EXPECT_EQ(ini::ReadSectionNames(file), std::string("S\0T", 3));
    EXPECT_EQ(ini::ReadSectionNames(IniPath("Missing.ini")), "");

    // A key list longer than the first buffer of 2,816 characters comes back whole.
    std::string expected;
    // The names with their NULs take 10 × 13 + 90 × 14 + 200 × 15 = 4,390 characters, well beyond
    // the first buffer.
    for (int i = 0; i < 300; ++i) {
        std::string key = "Key_number_" + std::to_string(i);
        ini::WriteString(file, "Many", key, "1");
        expected += key + '\0';
    }
    ASSERT_GT(expected.size(), 2816u);
    EXPECT_EQ(ini::ReadSectionKeys("Many", file), expected);
}

TEST_F(SettingsTest, LanguageFromUserThenMachine) {
    EXPECT_EQ(Common::GetLanguage(false), "EN");
    win::regSetString(HKEY_LOCAL_MACHINE, "Software\\Dulmo", "LANGUAGE", "DE");
    EXPECT_EQ(Common::GetLanguage(false), "EN");  // cached
    EXPECT_EQ(Common::GetLanguage(true), "DE");
    win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE", "CZ");
    // Both hives hold a language now, and the user's CZ wins over the machine's DE.
    EXPECT_EQ(Common::GetLanguage(true), "CZ");
}

TEST_F(SettingsTest, SharedLocalValue) {
    int32_t value = 0;
    // With nothing stored the call returns false but still sets the value to 1, so callers get a
    // usable number either way.
    EXPECT_FALSE(Settings::ReadSharedLocalValue(value));
    EXPECT_EQ(value, 1);
    win::regSetDword(HKEY_LOCAL_MACHINE, "Software\\Dulmo\\Oxtrelle\\SharedLocal", "", 5);
    value = 0;
    EXPECT_TRUE(Settings::ReadSharedLocalValue(value));  // HKLM holds one, its content unused
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(Settings::WriteSharedLocalValue(0));
    EXPECT_TRUE(Settings::ReadSharedLocalValue(value));
    EXPECT_EQ(value, 0);
    // The fallback 99 tells a stored 0 from a value that was never written.
    EXPECT_EQ(win::regGetDword(HKEY_CURRENT_USER, "Software\\Dulmo\\Oxtrelle\\SharedLocal", "").value_or(99), 0u);
}

// The common setting must be "1" before anything else counts. Then a new calculation is in KDX
// mode at once (row 1), while an existing one follows its protocol's IsKDX (rows 2 and 3). Rows 4
// and 5 stay off although the calculation is new and the protocol says "1".
TEST_F(SettingsTest, KdxModeIsDecidedOnceAndKept) {
    struct Row {
        int line;
        const char* allowed;  // common setting KDXList\ROTACALC
        bool newCalc;
        const char* isKdx;    // [CalcData] IsKDX of the protocol
        bool kdx;
    } rows[] = {
        {1, "1", true, "", true},
        {2, "1", false, "1", true},
        {3, "1", false, "0", false},
        {4, "", true, "1", false},
        {5, "0", true, "1", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        // Forgets the previous row's decision, as a new start would; without it each row would
        // repeat the answer of row 1.
        Settings::ResetCaches();
        Settings::SaveCommonSetting("KDXList\\ROTACALC", r.allowed);
        std::string name = "";
        Protocol::OpenProtocol(name);
        Protocol::PutKeyWord(name, "CalcData", "IsKDX", r.isKdx);
        Common::GlobalProtocolName = name;
        Common::GlobalNewCalc = r.newCalc;
        EXPECT_EQ(Settings::IsKdxMode("ROTACALC"), r.kdx);
        // Later changes take effect at the next start only.
        Protocol::PutKeyWord(name, "CalcData", "IsKDX", r.kdx ? "0" : "1");
        // The inputs now differ from those of the first call. In row 1 a fresh decision would see
        // an old calculation with IsKDX "0" and turn the mode off, so the repeated answer must
        // come from the cache.
        Common::GlobalNewCalc = !r.newCalc;
        Settings::SaveCommonSetting("KDXList\\ROTACALC", "1");
        EXPECT_EQ(Settings::IsKdxMode("ROTACALC"), r.kdx);
        Protocol::EraseProtocol(name);
    }
}

TEST_F(SettingsTest, AMissingDatabaseWarnsOncePerRunAndKeyAndNamesNoFileOfTheCurrentFolder) {
    // Damaged: a value too short, binary garbage, no [DataBases] keys of the wanted names.
    root.write("bin/RUNDHOLM.INI", std::string("[DataBases]\r\nXavData=C:\r\n\x01\xff\x00garbage\r\nUserData\r\n"));
    // A file with the very relative path asked for below lies in the current folder. If an empty
    // database folder were simply joined with the name, the result would point at this stray file;
    // the look-up must return an empty path instead.
    ASSERT_TRUE(win::setCurrentDirectory(win::windowsPath(root.native("tmp"))));
    root.write("tmp/Report/REPORTS.INI", "[MARKS]\r\nMARK_START=##\r\n");
    Common::GlobalStandalone = false;
    auto warnings = [] {
        std::vector<std::string> texts;
        for (const win::Event& e : win::recorder().events("messagebox")) texts.push_back(e.field("text"));
        return texts;
    };
    struct Lookup {
        const char* dataFile;
        bool userData, xavData;
    } lookups[] = {{"XavData|a.cbf", false, false}, {"a.cbf", false, true},  {"XAVDATA|b", false, false},
                   {"x", true, false},              {"x", true, false},      {"CfgData|c", false, false},
                   {"Other|d", false, false},       {"other|d", false, false}};
    // The second run repeats the look-ups after a cache reset and must warn again, which shows
    // that the list of keys already warned about is dropped with the caches.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Common::ResetCaches();
        win::recorder().clear();
        for (const Lookup& l : lookups) {
            Common::GlobalDataFile = l.dataFile;
            EXPECT_EQ(Common::GetDatabasePath(l.userData, l.xavData), "");
            EXPECT_EQ(Common::GetDatabaseFile(l.userData, l.xavData, "Report\\REPORTS.INI"), "");
        }
        // Sixteen calls give three warnings: keys are compared without case, so XAVDATA and
        // "other" add none, the flags share the warning of the key they select, and CfgData is
        // silent. The text shows the key as first used and ends with a blank.
        EXPECT_EQ(warnings(), (std::vector<std::string>{"ERROR: Cannot read database settings for 'XavData'! ",
                                                        "ERROR: Cannot read database settings for 'UserData'! ",
                                                        "ERROR: Cannot read database settings for 'Other'! "}));
    }
    // Once the setting is repaired, the next look-up finds it: only the warning is remembered.
    root.write("bin/RUNDHOLM.INI", "[DataBases]\r\nXavData=C:\\Db\r\n");
    Common::GlobalDataFile = "XavData|a.cbf";
    // The folder is stored without a final backslash; one is added before the file name is joined.
    EXPECT_EQ(Common::GetDatabaseFile(false, false, "Report\\REPORTS.INI"), "C:\\Db\\Report\\REPORTS.INI");
    Common::GlobalDataFile.clear();
}

// The application folder's file is asked first and the Windows folder's second, key by key: Short
// is unusable in the first, so row 4 takes D:\Data from the second. The flags outrank the key
// named in the data file, as rows 8 and 9 show.
TEST_F(SettingsTest, DatabaseFolderFromRundholmIni) {
    root.write("bin/RUNDHOLM.INI", "[DataBases]\r\nXavData=C:\\Db\r\nShort=C:\r\nUserData=C:\\User\\\r\n");
    root.write("windows/rundholm.ini", "[DataBases]\r\nShort=D:\\Data\r\nOther=D:\\Other\r\n");
    struct Row {
        int line;
        const char* dataFile;
        bool userData, xavData;
        const char* folder;
        const char* warnedKey;  // nullptr: no warning
    } rows[] = {
        {1, "XavData|shaft.cbf", false, false, "C:\\Db\\", nullptr},
        {2, "shaft.cbf", false, false, "C:\\Db\\", nullptr},         // no "|": XavData
        {3, "|shaft.cbf", false, false, "C:\\Db\\", nullptr},
        {4, "Short|x.cbf", false, false, "D:\\Data\\", nullptr},     // 2 characters count as missing
        {5, "Other|x.cbf", false, false, "D:\\Other\\", nullptr},    // the Windows folder's file
        {6, "Nothing|x.cbf", false, false, "", "Nothing"},
        {7, "CFGDATA|x.cbf", false, false, "", nullptr},             // no warning for CFGDATA
        {8, "Other|x.cbf", true, false, "C:\\User\\", nullptr},
        {9, "Other|x.cbf", true, true, "C:\\Db\\", nullptr},         // XAVData first
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        win::recorder().clear();
        Common::GlobalDataFile = r.dataFile;
        EXPECT_EQ(Common::GetDatabasePath(r.userData, r.xavData), r.folder);
        auto boxes = win::recorder().events("messagebox");
        ASSERT_EQ(boxes.size(), r.warnedKey ? 1u : 0u);
        if (r.warnedKey) {
            EXPECT_EQ(boxes[0].field("text"), std::string("ERROR: Cannot read database settings for '") + r.warnedKey + "'! ");
        }
    }
    Common::GlobalStandalone = true;  // a standalone start uses the application folder
    // XavData is set in the INI file and requested by the flag, yet the standalone start takes
    // precedence.
    EXPECT_EQ(Common::GetDatabasePath(false, true), Common::GetAppPath());
    Common::GlobalStandalone = false;
    Common::GlobalDataFile.clear();
}

// Settings that the registry cannot store (a full disk, a read-only folder) are said once a run
// on standard error, naming the file and the reason; the file stays as it was.
TEST_F(SettingsTest, SettingsThatCannotBeStoredAreSaidOnce) {
    // One successful write first, so that HKCU.reg exists and there is content to compare after
    // the failures.
    Settings::SaveSetting("MainLeft", "100");
    const std::string folder = root.native("registry"), before = root.read("registry/HKCU.reg");
    for (const auto& f : testsupport::kDiskFaults) {
        SCOPED_TRACE(f.reason);
        const std::string said = root.native("tmp/said.txt"), after = root.native("tmp/after");
        // Clears the copy kept from the previous fault, so that the comparison at the end cannot
        // pass on an old file.
        std::filesystem::remove_all(after);
        // The block reports through its return value and a file rather than through test macros: 0
        // means that the error text was saved and that WriteSharedLocalValue returned false.
        const int status = testsupport::withFaultyFolder(folder, f.fault, [&] {
            testing::internal::CaptureStderr();
            Settings::SaveSetting("MainLeft", "200");
            Settings::SaveSetting("Window\\Top", "300");
            Settings::SaveCommonSetting("Font\\Name", "DejaVu Sans");
            const bool shared = Settings::WriteSharedLocalValue(2);
            const std::string err = testing::internal::GetCapturedStderr();
            return testsupport::detail::writeWhole(said, err) && !shared ? 0 : 1;
        }, after);
        // A negative status means the faulty folder could not be set up, which says nothing about
        // the settings, so the test is skipped instead of failed.
        if (status < 0) GTEST_SKIP() << "no private mount on this system";
        EXPECT_EQ(status, 0);
        const std::string err = testsupport::readText(said);
        const std::string line = Settings::GetProgramName() + ": the settings cannot be stored in " + folder +
                                 "/HKCU.reg (" + f.reason + ").\n";
        // The whole error output is compared: four writes failed, and a second line from any of
        // them would break the match.
        EXPECT_EQ(err, line);
        EXPECT_EQ(testsupport::readText(after + "/HKCU.reg"), before);
    }
}
