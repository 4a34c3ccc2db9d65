// Tests of the start-up and the life cycle: the command line's run modes, the host start's flags,
// quiet mode during start-up, host messages, the exit timer and the shutdown, the Tools and Help
// menus, folders and file listings, and loading the outside libraries.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "forms/form.h"
#include "forms/menu.h"
#include "shell/assistant_seam.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/refusal.h"
#include "shell/settings.h"
#include "shell/start_usage.h"
#include "shell/startup.h"
#include "shell/xavcbf.h"
#include "shell_fixture.h"
#include "win/clock.h"
#include "win/recorder.h"
#include "win/resolve.h"
#include "xavcomm/store.h"

namespace {

class StartupTest : public ShellTest {};

// A host protocol as the calculation host leaves it before the start.
void MakeHostProtocol(std::string name, const std::string& automatic) {
    Protocol::OpenProtocol(name);
    Protocol::PutDataFile(name, "XavData|test.cbf");
    Protocol::PutKeyWord(name, "Acad", "ReCalc", "1");
    Protocol::PutKeyWord(name, "Acad", "Drawn", "1");
    Protocol::PutKeyWord(name, "Acad", "Automatic", automatic);
    Protocol::PutDataParam(name, "Value", "21", "mm");
}

class AssistantStub : public AssistantSeam {
public:
    int mode = 0;  // 0 off, 1 character, 2 information window
    bool IsAgentMode() override { return mode == 1; }
    bool IsInfoWindowMode() override { return mode == 2; }
};

}  // namespace

TEST_F(StartupTest, CommandLineChoosesTheRunMode) {
    struct Row {
        int line;
        const char* command;
        const char* units;  // common setting Units
        bool quiet, standalone;
        const char* protocol;  // expected name; "*" a new one
        const char* unit;
        const char* standard;
    } rows[] = {
        /* 1 */ {1, "", "", false, true, "*", "mm", "ISO"},
        /* 2 */ {2, "standalone words", " in ", false, true, "*", "in", "ANS"},
        /* 3 */ {3, "x", "MM", false, true, "*", "MM", "ISO"},
        /* 4 */ {4, "x", "cm", false, true, "*", "cm", "ANS"},
        /* 5 */ {5, "/C_BASE  proto ", "", false, false, "PROTO", "", ""},
        /* 6 */ {6, "/c_base:Proto", "", false, false, "PROTO", "", ""},
        /* 7 */ {7, "/optim", "", true, false, "", "", ""},
        /* 8 */ {8, "/OPTIM  ", "", true, false, "", "", ""},
        /* 9 */ {9, "/OPTIMX", "", false, true, "*", "mm", "ISO"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Common::ResetRun();
        Settings::SaveCommonSetting("Units", row.units);
        Common::InitApplication(row.command);
        EXPECT_EQ(Common::GlobalQuiet, row.quiet);
        EXPECT_EQ(Common::GlobalStandalone, row.standalone);
        EXPECT_EQ(Common::GlobalClipProtocol, "XAVCLIP");
        if (std::string(row.protocol) == "*") {
            const std::string& name = Common::GlobalProtocolName;
            ASSERT_FALSE(name.empty());
            EXPECT_TRUE(ProtocolExists(name));
            std::string file, list;
            Protocol::GetDataFile(name, file);
            EXPECT_EQ(file, Settings::GetProgramName());
            EXPECT_EQ(Common::GlobalDataFile, file);
            Protocol::GetKeyList(name, "Globals", list);
            EXPECT_EQ(list, "Standard;Language;Unit;");  // written in this order
            std::string value;
            Protocol::GetGlobalData(name, "Unit", value);
            EXPECT_EQ(value, row.unit);
            Protocol::GetGlobalData(name, "Standard", value);
            EXPECT_EQ(value, row.standard);
            Protocol::GetGlobalData(name, "Language", value);
            EXPECT_EQ(value, "CZ");
        } else {
            EXPECT_EQ(Common::GlobalProtocolName, row.protocol);
        }
    }
}

TEST_F(StartupTest, HostStartReadsTheFlagsAndResetsAutomatic) {
    MakeHostProtocol("HOSTED", "1");
    Common::InitApplication("/C_BASE HOSTED");
    EXPECT_EQ(Common::GlobalProtocolName, "HOSTED");
    EXPECT_EQ(Common::GlobalDataFile, "XavData|test.cbf");
    EXPECT_TRUE(Common::GlobalRecalc);
    EXPECT_TRUE(Common::GlobalDrawn);
    EXPECT_TRUE(Common::GlobalAutomatic);
    EXPECT_EQ(Key("HOSTED", "Acad", "Automatic"), "0");

    Common::ResetRun();
    Common::InitApplication("/C_BASE HOSTED");  // a second start is not automatic
    EXPECT_FALSE(Common::GlobalAutomatic);

    Common::ResetRun();
    MakeHostProtocol("OTHER", "yes");
    Protocol::PutKeyWord("OTHER", "Acad", "ReCalc", "2");
    Common::InitApplication("/C_BASE OTHER");
    EXPECT_FALSE(Common::GlobalRecalc);
    EXPECT_FALSE(Common::GlobalAutomatic);
    EXPECT_EQ(Key("OTHER", "Acad", "Automatic"), "yes");
}

// A broken message file and missing database settings warn in a host start; a quiet start
// knows it is quiet before it reads them and shows nothing.
TEST_F(StartupTest, QuietStartShowsNoMessage) {
    root.write("bin/calc.lng", "[1]\r\nEN=\"Cancel\"\r\n[99999]\r\nEN=\"x\"\r\n");
    Common::InitApplication("/C_BASE SOMEWHERE");
    EXPECT_GE(Count("messagebox"), 2u);  // the message file and the database settings

    win::recorder().clear();
    Common::ResetRun();
    Common::InitApplication("/OPTIM");
    EXPECT_TRUE(Common::GlobalQuiet);
    EXPECT_EQ(Count("messagebox"), 0u);
    EXPECT_EQ(Count("beep"), 0u);
}

TEST_F(StartupTest, HostMessagesLoadReportAndSave) {
    Common::InitApplication("/OPTIM");
    MakeHostProtocol("JOB1", "0");
    Protocol::PutKeyWord("JOB1", "ACAD", "ReportFile", root.native("tmp/job1.txt"));

    EXPECT_EQ(Common::PylarnCallback(1005, "JOB1"), 1);
    EXPECT_EQ(Common::GlobalProtocolName, "JOB1");
    EXPECT_EQ(program.hookLog, "load JOB1;");
    EXPECT_EQ(Key("JOB1", "Object", "Object"), "TESTCALC");
    EXPECT_EQ(Key("JOB1", "Calc", "Optim"), "1");
    EXPECT_EQ(DataParam("JOB1", "Result"), "42");
    EXPECT_EQ(root.read("tmp/job1.txt"), "");

    EXPECT_EQ(Common::PylarnCallback(1010, "JOB1"), 1);
    EXPECT_EQ(root.read("tmp/job1.txt"), "Value = 21 mm\r\nResult = 42 mm\r\n");

    // A message without a protocol name, or of an unknown code, changes nothing.
    program.hookLog.clear();
    EXPECT_EQ(Common::PylarnCallback(1005, ""), 1);
    EXPECT_EQ(Common::PylarnCallback(1010, ""), 1);
    EXPECT_EQ(Common::PylarnCallback(4711, "JOB1"), 1);
    EXPECT_EQ(Common::GlobalProtocolName, "JOB1");
    EXPECT_EQ(program.hookLog, "");
}

// A protocol comes from anywhere, and so does the report file it names: a report replaces only a
// report a run wrote, or takes a new name in the folder of the user's reports (or below it).
// Anything else is left as it was, and the run fails saying why.
TEST_F(StartupTest, AReportReplacesOnlyAReport) {
    Common::InitApplication("/OPTIM");
    MakeHostProtocol("JOB2", "0");
    root.write("protocols/OTHER.txt", "[Data]\nValue=1\n");
    root.write("tmp/notes.txt", "mine");
    root.write("bin/keep.txt", "kept");
    std::filesystem::create_directories(root.native("tmp/sub"));
    std::filesystem::create_symlink(root.native("protocols/OTHER.txt"), root.native("tmp/link.txt"));
    const std::string report = "Value = 21 mm\r\nResult = 42 mm\r\n";
    // A name whose line end would forge a line of the record naming the protocol as a report.
    const std::string stored = "[Data]\nValue=1\n";
    const std::string forged = "tmp/x\n" + std::to_string(stored.size()) + " " +
                               std::to_string(std::hash<std::string>{}(stored)) + " " + root.native("protocols/OTHER.txt");
    struct Case {
        int line;
        std::string file;       // below the root
        bool written;
        std::string before;     // the file's contents before the run ("" none)
    } cases[] = {
        {1, "tmp/job2.txt", true, ""},            // a new name in the report folder
        {2, "tmp/job2.txt", true, report},        // the run's own report again
        {3, "tmp/sub/job2.htm", true, ""},        // a new name below it
        {4, "protocols/OTHER.txt", false, "[Data]\nValue=1\n"},
        {5, "tmp/notes.txt", false, "mine"},      // the user's own file in the report folder
        {6, "tmp/link.txt", false, "[Data]\nValue=1\n"},   // a link to a protocol
        {7, "bin/keep.txt", false, "kept"},
        {8, "bin/new.txt", false, ""},            // a new name elsewhere
        {9, "tmp/../protocols/NEW.txt", false, ""},
        {10, forged, false, ""},   // its folder is not there: no report, and no record of one
        {11, "protocols/OTHER.txt", false, stored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Common::ResetRefusals();
        Protocol::PutKeyWord("JOB2", "ACAD", "ReportFile", root.native(c.file));
        testing::internal::CaptureStderr();
        EXPECT_EQ(Common::PylarnCallback(1010, "JOB2"), 1);
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string look = c.line == 6 ? "protocols/OTHER.txt" : c.file;   // a link in tmp/ is not read
        const std::string now = std::filesystem::exists(root.native(look)) ? root.read(look) : "";
        EXPECT_EQ(now, c.written ? report : c.before);
        EXPECT_EQ(Common::RunExitCode(), c.written ? 0 : Common::kRefusedExitCode);
        if (!c.written) EXPECT_NE(said.find("could not be written"), std::string::npos) << said;
        EXPECT_EQ(DataParam("JOB2", "Result"), "42");   // the results are handed back all the same
    }
    // A report the user replaced with a file of their own is theirs now.
    std::filesystem::remove(root.native("tmp/job2.txt"));
    root.write("tmp/job2.txt", "my own text");
    Common::ResetRefusals();
    Protocol::PutKeyWord("JOB2", "ACAD", "ReportFile", root.native("tmp/job2.txt"));
    testing::internal::CaptureStderr();
    Common::PylarnCallback(1010, "JOB2");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(root.read("tmp/job2.txt"), "my own text");
}

// A message naming a protocol that is gone is refused: no protocol is made with the program's
// defaults, and the run fails.
TEST_F(StartupTest, AHostMessageNamingNoProtocolMakesNone) {
    Common::InitApplication("/OPTIM");
    for (int code : {1005, 1010}) {
        SCOPED_TRACE(code);
        Common::ResetRefusals();
        program.hookLog.clear();
        EXPECT_EQ(Common::PylarnCallback(code, "GONE1"), 1);
        EXPECT_FALSE(ProtocolExists("GONE1"));
        EXPECT_EQ(program.hookLog, "");
        EXPECT_EQ(Common::CalculationRefusal(), "there is no such protocol (it was removed, or never made); none is made anew");
        EXPECT_EQ(Common::RunExitCode(), Common::kRefusedExitCode);
    }
}

TEST_F(StartupTest, ExitRequestEndsTheProgramOneSecondLater) {
    win::setTickCount(5000);
    Common::InitApplication("/OPTIM");
    program.frmMain.Load();
    program.frmMain.Move(100, 200, 6000, 3600);
    EXPECT_EQ(Common::PylarnCallback(1003, ""), 1);
    runtime.Advance(999);
    EXPECT_EQ(program.hookLog, "");
    try {
        runtime.Advance(1);
        FAIL() << "the program did not end";
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.exitCode, 0);
    }
    EXPECT_EQ(program.hookLog, "exit;");
    EXPECT_EQ(Settings::GetSetting("MainLeft", ""), "100");
    EXPECT_EQ(Settings::GetSetting("MainTop", ""), "200");
    EXPECT_EQ(Settings::GetSetting("MainWidth", ""), "6000");
    EXPECT_EQ(Settings::GetSetting("MainHeight", ""), "3600");
    auto help = win::recorder().events("help");
    ASSERT_FALSE(help.empty());
    EXPECT_NE(help.back().field("file").find("calcshell_tests.chm"), std::string::npos);
}

TEST_F(StartupTest, ShutdownKeepsThePlaceOfAMinimisedWindowAndUnloadsOtherForms) {
    Settings::SaveSetting("MainLeft", "77");
    program.frmMain.Load();
    program.frmMain.SetWindowState(forms::vbMinimized);
    forms::Form other("frmOther", runtime);
    other.Load();
    EXPECT_THROW(Common::ExitApplication(), ProgramEnded);
    EXPECT_EQ(Settings::GetSetting("MainLeft", ""), "77");
    EXPECT_FALSE(other.IsLoaded());
    EXPECT_TRUE(program.frmMain.IsLoaded());
}

TEST_F(StartupTest, ToolsAndHelpMenus) {
    MultiMsg::LoadMessages();
    AssistantStub assistant;
    Common::SetAssistant(&assistant);
    forms::Menu& options = program.frmMain.mnuToolsOptions;
    forms::Menu& separator = program.frmMain.mnuToolsOptionsSep;
    forms::Menu& show = program.frmMain.mnuHelpShowVelbrant;
    forms::Menu& nul = program.frmMain.mnuHelpNul;

    Common::SetupToolsMenus(true);
    EXPECT_FALSE(options.Visible());
    EXPECT_FALSE(separator.Visible());
    EXPECT_FALSE(show.Visible());
    EXPECT_FALSE(nul.Visible());

    options.SetVisible(true);
    separator.SetVisible(false);
    Settings::SaveCommonSetting("UseSettingsModule", "1");
    assistant.mode = 1;
    Common::SetupToolsMenus(true);
    EXPECT_TRUE(options.Visible());
    EXPECT_EQ(options.Caption(), "&Options...");
    EXPECT_TRUE(separator.Visible());
    EXPECT_TRUE(show.Visible());
    EXPECT_TRUE(nul.Visible());
    EXPECT_EQ(show.Caption(), "Show &Assistant");

    assistant.mode = 2;
    Common::SetupToolsMenus(false);
    EXPECT_EQ(show.Caption(), "Show &Messages");
}

TEST_F(StartupTest, FoldersAndFiles) {
    EXPECT_EQ(Common::GetTempReportFile("htm"), Common::GetTempFolder() + "CalcProt.htm");
    EXPECT_EQ(Common::GetTempFolder().back(), '\\');

    root.write("bin/list/b.cal", "b");
    root.write("bin/list/a.cal", "a");
    root.write("bin/list/c.txt", "c");
    std::string folder = AppFolder() + "list";
    EXPECT_EQ(Common::ListFiles(folder, "cal"), "a.cal,b.cal,");
    EXPECT_EQ(Common::ListFiles(folder + "\\", "ini"), "");
    EXPECT_TRUE(Common::FileExists(folder + "\\a.cal"));
    EXPECT_TRUE(Common::FileExists(folder + "\\*.txt"));
    EXPECT_FALSE(Common::FileExists(folder));  // a folder is no file
    EXPECT_FALSE(Common::FileExists(""));
    EXPECT_TRUE(Common::PathExists(folder));
    EXPECT_FALSE(Common::PathExists(folder + "\\none"));

    EXPECT_EQ(Common::GetOpenFolder(), "");
    Settings::SaveCommonSetting("OpenDir", "C:\\Calcs");
    EXPECT_EQ(Common::GetOpenFolder(), "C:\\Calcs");
    Common::SaveUsedFolder("3", "C:\\Used");
    EXPECT_EQ(Settings::GetCommonSetting("UsedDir\\3", ""), "C:\\Used");
}

// The shell reaches the protocol, data and link libraries only through the copies the start-up
// loaded by name. One that is missing gives no message; calls into it answer nothing.
TEST_F(StartupTest, AMissingOutsideLibraryAnswersNothing) {
    ASSERT_EQ(::unlink(root.native("tools/xavcomm.dll").c_str()), 0);
    EXPECT_FALSE(Common::LoadCommonLibraries());
    std::string name, value = "stale";
    Protocol::OpenProtocol(name);
    EXPECT_EQ(name, "");
    EXPECT_EQ(Protocol::GetKeyWord("ANY", "Main", "DataFile", value), 0);
    EXPECT_EQ(value, "");
    EXPECT_EQ(Protocol::SetWholeProtocol("ANY", "[Main]\nDDErrCode=1\n"), 0);
    EXPECT_TRUE(xavcomm::ProtocolStore::atRoot().list().empty());
    int16_t handle = 0;
    XavCBF::InitData(handle, 0);  // the data library is there
    EXPECT_NE(handle, 0);
    EXPECT_EQ(Count("messagebox"), 0u);

    // A shell used without its start-up loads a library at its first call.
    Common::ResetRun();
    ASSERT_EQ(::symlink((std::string(std::getenv("TORQVANE_INSTALL")) + "/tools/xavcomm.dll").c_str(),
                        root.native("tools/xavcomm.dll").c_str()),
              0);
    Protocol::OpenProtocol(name);
    EXPECT_NE(name, "");
}

TEST_F(StartupTest, OutsideLibrariesLoadFromTheInstallation) {
    // Without the host library the login fails, and the main form is loaded all the same.
    EXPECT_FALSE(Common::LoginToHost());
    EXPECT_TRUE(program.frmMain.IsLoaded());
    CopyFromInstall("tools/Pylarn.dll");
    EXPECT_NE(Common::LoadCommonLibrary("Pylarn.dll"), nullptr);
    EXPECT_EQ(Common::LoadCommonLibrary("Nowhere.dll"), nullptr);
    EXPECT_EQ(Common::LoadCommonLibrary("C:\\Nowhere\\Pylarn.dll"), nullptr);
    // No host listens: the login fails without a message.
    ::setenv("TORQVANE_CALCHOST", root.native("tmp/nobody.sock").c_str(), 1);
    EXPECT_FALSE(Common::LoginToHost());
    EXPECT_TRUE(program.frmMain.IsLoaded());  // the login read the main form's handle
    EXPECT_EQ(Common::WaitHostMessage(0), -1);
    ::unsetenv("TORQVANE_CALCHOST");
}

// A host's start whose socket folder (TORQVANE_CALCHOST) no longer is the host's says what stands
// under its name and whose it is, and leaves it as it is; "no calculation host is running" only
// where the folder is there, the user's alone, and nobody listens in it.
TEST_F(StartupTest, AHostStartNamesWhatStandsInPlaceOfItsHostsFolder) {
    const std::string folder = root.native("tmp/calchost-4711-Xq3bZ9"), socket = folder + "/calchost.sock";
    const std::string me = win::resolve::userName(::geteuid());
    const bool asRoot = ::geteuid() == 0;
    const struct {
        const char* what;
        std::function<void()> make;
        std::string said;
    } rows[] = {
        /* 1 */ {"nothing", [] {}, "is gone: it was removed or renamed while the run lasted"},
        /* 2 */ {"a file", [&] { std::ofstream(folder) << "someone's\n"; },
                 "was moved or replaced: a file of " + me + " stands under its name now, which it does not use"},
        /* 3 */ {"a folder others may enter", [&] { ::mkdir(folder.c_str(), 0700), ::chmod(folder.c_str(), 0777); },
                 "was moved or replaced: a folder of " + me + " stands under its name now, which it does not use"},
        /* 4 */ {"another user's folder",
                 [&] { ::mkdir(folder.c_str(), 0700), (void)::chown(folder.c_str(), 47101, 47100); },
                 "was moved or replaced: a folder of " + win::resolve::userName(47101) +
                     " stands under its name now, which it does not use"},
        /* 5 */ {"the host's folder, nobody listening", [&] { ::mkdir(folder.c_str(), 0700); },
                 "is the calculation host's start, and no calculation host is running"},
    };
    ::setenv("TORQVANE_CALCHOST", socket.c_str(), 1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.said.find(win::resolve::userName(47101)) != std::string::npos && !asRoot) continue;
        std::filesystem::remove_all(folder);
        row.make();
        const std::string before = std::filesystem::is_regular_file(folder) ? root.read("tmp/calchost-4711-Xq3bZ9") : "";
        std::ostringstream out, err;
        EXPECT_EQ(Common::CheckStart("rotacalc", "/OPTIM", false, out, err, [] { return false; }), 2);
        const std::string named = "rotacalc: \"/OPTIM\" is the calculation host's start, and its host's socket folder " +
                                  folder + " (TORQVANE_CALCHOST=" + socket + ") ";
        if (row.said.find("no calculation host") == std::string::npos)
            EXPECT_EQ(err.str().find(named + row.said + "\n"), 0u) << err.str();
        EXPECT_NE(err.str().find(row.said + "\n"), std::string::npos) << err.str();
        EXPECT_EQ(err.str().find("no calculation host is running") != std::string::npos,
                  row.said.find("no calculation host") != std::string::npos)
            << err.str();
        if (!before.empty()) EXPECT_EQ(root.read("tmp/calchost-4711-Xq3bZ9"), before);
    }
    ::unsetenv("TORQVANE_CALCHOST");
    std::filesystem::remove_all(folder);
}

TEST(StartCheck, WhichStartsRunAndWhichPrintTheUsage) {
    const char* const noHost = "is the calculation host's start, and no calculation host is running";
    const struct {
        const char* arguments;
        bool uiScript;
        bool host;         // a calculation host listens
        int code;          // -1: the program runs
        const char* said;  // the reason of a refused start
    } rows[] = {
        /*  1 */ {"/C_BASE SHAFT1", false, true, -1, ""},
        /*  2 */ {"/c_base SHAFT1", false, true, -1, ""},
        /*  3 */ {"/OPTIM", false, true, -1, ""},
        /*  4 */ {"", true, false, -1, ""},
        /*  5 */ {"", false, false, 2, "started without the calculation host and without a UI script"},
        /*  6 */ {"/C_BASE ", false, true, 2, "/C_BASE needs the name of a protocol"},
        /*  7 */ {"--bogus", false, false, 2, "unknown argument \"--bogus\""},
        /*  8 */ {"--help", false, false, 0, ""},
        /*  9 */ {"-h", true, false, 0, ""},
        /* 10 */ {"/C_BASE SHAFT1", false, false, 2, noHost},
        /* 11 */ {"/C_BASE SHAFT1", true, false, 2, noHost},
        /* 12 */ {"/OPTIM", false, false, 2, noHost},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments);
        std::ostringstream out, err;
        EXPECT_EQ(Common::CheckStart("rotacalc", row.arguments, row.uiScript, out, err, [&] { return row.host; }),
                  row.code);
        EXPECT_EQ(out.str().empty(), row.code != 0);
        EXPECT_EQ(err.str().empty(), row.code != 2);
        const std::string said = out.str() + err.str();
        if (row.code >= 0) {
            EXPECT_NE(said.find("usage: rotacalc /C_BASE NAME"), std::string::npos) << said;
        }
        EXPECT_NE(err.str().find(row.said), std::string::npos) << said;
    }
}
