// End-to-end runs of the test calculation program: under the calculation host (host messages,
// hand-back, cancel, an automatic run, the HTML report and a calculation file made by a UI
// script, a reload that fails on the way), in quiet mode against a host played by the test, and
// as a standalone start.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "pylarn/wire.h"
#include "testsupport/faultydisk.h"
#include "testsupport/process.h"
#include "shell/protocol.h"
#include "testsupport/reportfiles.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/testing.h"
#include "xavcomm/store.h"

extern char** environ;

namespace {

struct ProcessRun {
    int exitCode = -1;
    std::string output;
};

class HostRunTest : public win::test::RootTest {
protected:
    void SetUp() override {
        install = std::getenv("TORQVANE_INSTALL");
        for (const char* part : {"bin/calc.lng", "bin/shelltestcalc.lng", "bin/Report", "tools"})
            ASSERT_TRUE(Copy(part)) << part;
        // The database folder of host starts: the application folder (its Report\ holds the reports).
        WritePrivateProfileStringA("DataBases", "XAVData", win::windowsPath(root.native("bin")).c_str(),
                                   win::windowsPath(root.native("bin/RUNDHOLM.INI")).c_str());
        transcript = root.native("tmp/transcript.txt");
    }

    bool Copy(const std::string& relative) {
        return Spawn({"/bin/cp", "-rT", install + "/" + relative, root.native(relative)}, {}).exitCode == 0;
    }

    // Runs a program to its end with its output captured; env adds to the test's environment.
    ProcessRun Spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
        pid_t pid = Start(args, env);
        ProcessRun run;
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid) run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        run.output = root.read("tmp/output.txt");
        return run;
    }

    pid_t Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
        std::map<std::string, std::string> all;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            size_t eq = entry.find('=');
            if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        all["TORQVANE_ROOT"] = root.path();
        all["TORQVANE_TRANSCRIPT"] = transcript;
        all.erase("TORQVANE_UI_SCRIPT");
        all.erase("TORQVANE_CALCHOST");
        for (const auto& [k, v] : env) all[k] = v;
        std::vector<std::string> entries;
        for (const auto& [k, v] : all) entries.push_back(k + "=" + v);
        std::vector<char*> argv, envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (auto& e : entries) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        std::string output = root.native("tmp/output.txt");
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return failed ? -1 : pid;
    }

    // `calchost run shelltestcalc NAME ...` with a UI script (none when empty).
    ProcessRun HostRun(const std::string& protocol, std::vector<std::string> options, const std::string& script = "") {
        std::vector<std::string> args{install + "/bin/calchost", "--root", root.path(), "run",
                                      install + "/bin/shelltestcalc", protocol, "--create", "--timeout", "30"};
        args.insert(args.end(), options.begin(), options.end());
        std::map<std::string, std::string> env;
        if (!script.empty()) {
            root.write("tmp/script.txt", script);
            env["TORQVANE_UI_SCRIPT"] = root.native("tmp/script.txt");
        }
        return Spawn(args, env);
    }

    // A protocol as the host prepares it, with the calculation's input.
    static void Prepare(std::string name, const std::string& value) {
        Protocol::OpenProtocol(name);
        Protocol::PutDataParam(name, "Value", value, "mm");
        Protocol::PutGlobalData(name, "Unit", "mm");
        Protocol::PutGlobalData(name, "Standard", "ISO");
    }
    static std::string Key(const std::string& protocol, const std::string& section, const std::string& key) {
        std::string value;
        Protocol::GetKeyWord(protocol, section, key, value);
        return value;
    }
    static std::string Value(const std::string& protocol, const std::string& name) {
        std::string value;
        Protocol::GetDataParam(protocol, name, value, "", "");
        return value;
    }
    bool Transcribed(const std::string& text) { return root.read("tmp/transcript.txt").find(text) != std::string::npos; }
    // The material database of the installation, with the density cell of its first steel (S235JR
    // in MatTypes.SI) holding `ro`.
    bool MaterialsWithSteelDensity(const std::string& ro) {
        for (const char* part : {"bin/Mat", "bin/matdb.lng", "bin/MatDb.msg", "bin/MatEditor.ini"})
            if (!Copy(part)) return false;
        std::string table = root.read("bin/Mat/MatTypes.SI.tb");
        const std::string steel = "\t7850\t235\t360\tStructural steel";
        const size_t at = table.find(steel);
        if (at == std::string::npos) return false;
        table.replace(at, steel.size(), "\t" + ro + "\t235\t360\tStructural steel");
        root.write("bin/Mat/MatTypes.SI.tb", table);
        return true;
    }

    std::string install;
    std::string transcript;
};

}  // namespace

TEST_F(HostRunTest, HostMessagesReloadReportAndExit) {
    Prepare("T1", "21");
    ProcessRun run = HostRun("T1", {"--send", "1005", "--send", "1010", "--send", "1003"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("calchost: login shelltestcalc.EXE"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("exit code: 0\nDDErrCode: (none)"), std::string::npos) << run.output;
    EXPECT_EQ(Key("T1", "Object", "Object"), "TESTCALC");
    EXPECT_EQ(Key("T1", "Calc", "Optim"), "1");
    EXPECT_EQ(Value("T1", "Result"), "42");
    EXPECT_EQ(root.read("tmp/CalcProt.txt"), "Value = 21 mm\r\nResult = 42 mm\r\n");
    EXPECT_FALSE(Transcribed("messagebox"));
}

TEST_F(HostRunTest, HandBackAndCancel) {
    Prepare("T2", "21");
    ProcessRun run = HostRun("T2", {}, "set frmMain.txtValue 7\nclick frmMain.cmdOK\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("DDErrCode: 1"), std::string::npos) << run.output;
    EXPECT_EQ(Value("T2", "Result"), "14");
    EXPECT_EQ(Key("T2", "CalcData", "IsKDX"), "0");
    EXPECT_EQ(Key("T2", "Globals", "OwnerHWND"), "");
    EXPECT_TRUE(Transcribed("member=\"ShowDialog\" arg1=\"T2\""));

    Prepare("T3", "21");
    run = HostRun("T3", {}, "set frmMain.txtValue 9\nclose frmMain\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("DDErrCode: 0"), std::string::npos) << run.output;
    EXPECT_EQ(Value("T3", "Value"), "21");  // cancelled: nothing saved
    EXPECT_EQ(Key("T3", "Object", "Object"), "");
}

// A stored calculation at level 0 opens the two-step wizard; its user walks it and finishes,
// cancels, or leaves it with its close box.
TEST_F(HostRunTest, TheWizardFinishesOrCancels) {
    struct Row {
        int line;
        std::string script;
        std::string ddErrCode, value, result;
    } rows[] = {
        {1,
         "expect frmWizard.Caption \"Shell Test Calculation - 1/2\"\n"
         "set frmWizard.txtWizValue 8\n"
         "click frmWizard.cmdNav(3)\n"
         "expect frmWizard.Caption \"Shell Test Calculation - 2/2\"\n"
         "expect frmWizard.lblWizResult.Caption \"Result = 16\"\n"
         "click frmWizard.cmdNav(2)\n"
         "expect frmWizard.cmdNav(4).Enabled False\n"
         "click frmWizard.cmdNav(3)\n"
         "click frmWizard.cmdNav(4)\n",
         "1", "8", "16"},
        {2, "set frmWizard.txtWizValue 8\nclick frmWizard.cmdNav(1)\n", "0", "21", ""},
        {3, "set frmWizard.txtWizValue 8\nclose frmWizard\n", "0", "21", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        Protocol::EraseProtocol("W1");
        Prepare("W1", "21");
        Protocol::PutDataParam("W1", "Ready", "0", "");
        Protocol::PutKeyWord("W1", "Calc", "WizardMode", "0");
        ProcessRun run = HostRun("W1", {}, r.script);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("DDErrCode: " + r.ddErrCode), std::string::npos) << run.output;
        EXPECT_EQ(Value("W1", "Value"), r.value);
        EXPECT_EQ(Value("W1", "Result"), r.result);
    }
}

TEST_F(HostRunTest, AScriptWaitsForTheMeasuringAnswer) {
    Prepare("T6", "21");
    ProcessRun run = HostRun("T6", {"--answer-measure", "12.5"},
                             "click frmMain.mnuEditMeasure\n"
                             "wait host-message 20000 4102\n"
                             "click frmMain.cmdOK\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("DDErrCode: 1"), std::string::npos) << run.output;
    EXPECT_EQ(Value("T6", "Value"), "12.5");
    EXPECT_EQ(Value("T6", "Result"), "25");
}

// A density beyond the double range in the table: the window refuses that row, naming table,
// row, column and value, and the calculation goes on with the next row taken.
TEST_F(HostRunTest, AMaterialValueBeyondTheDoubleRangeIsRefused) {
    ASSERT_TRUE(MaterialsWithSteelDensity("1e400"));
    Prepare("T10", "21");
    ProcessRun run = HostRun("T10", {},
                             "click frmMain.mnuEditMaterial\n"
                             "key frmMatSelect.grdTable {ENTER}\n"
                             "key frmMatSelect.grdTable {DOWN}\n"
                             "key frmMatSelect.grdTable {ENTER}\n"
                             "click frmMain.cmdOK\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Value("T10", "Material"), "S275JR");
    EXPECT_EQ(Value("T10", "Density"), "7.85E-06");
    const std::string transcript = root.read("tmp/transcript.txt");
    const size_t refusal = transcript.find("Table MatTypes.SI, row 1, column ro: ");
    ASSERT_NE(refusal, std::string::npos) << transcript;
    EXPECT_NE(transcript.find("1e400", refusal), std::string::npos) << transcript.substr(refusal, 200);
}

// The material database's selection window opened by the program: the steel found by the find
// bar comes back with its density in the program's units; the choice, the search text and the
// window's place stay in the registry.
TEST_F(HostRunTest, AMaterialChosenFromTheDatabase) {
    for (const char* part : {"bin/Mat", "bin/matdb.lng", "bin/MatDb.msg", "bin/MatEditor.ini"})
        ASSERT_TRUE(Copy(part)) << part;
    Prepare("T9", "21");
    ProcessRun run = HostRun("T9", {},
                             "click frmMain.mnuEditMaterial\n"
                             "button frmMatSelect.Toolbar1 Find\n"
                             "select frmMatSelect.cboFind Material\n"
                             "set frmMatSelect.cboLook 42crmo4\n"
                             "key frmMatSelect.cboLook {F3}\n"
                             "key frmMatSelect.grdTable {ENTER}\n"
                             "click frmMain.cmdOK\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Value("T9", "Material"), "42CrMo4");
    EXPECT_EQ(Value("T9", "Density"), "7.85E-06");
    EXPECT_EQ(Value("T9", "MaterialID").size(), 32u);
    const std::string registry = root.read("registry/HKCU.reg");
    EXPECT_NE(registry.find("\"42crmo4\""), std::string::npos) << registry;
    EXPECT_NE(registry.find("\"SelMatWidth\""), std::string::npos) << registry;
}

// A program that cannot follow its script, or is killed, fails the host's run at once; a
// DDErrCode of an earlier run does not pass for this run's hand-back.
TEST_F(HostRunTest, AFailedProgramFailsTheRun) {
    struct Row {
        int line;
        std::string script;  // "-": a script file that does not exist
        std::string said;
    } rows[] = {
        {1, "-", "cannot read"},
        {2, "click frmMain.cmdNope\n", "cmdNope"},
        {3, "wait host-message 300 4102\n", "waited 300 ms for host-message 4102"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        Prepare("F1", "21");
        Protocol::PutDDErrCode("F1", 1);
        ProcessRun run = r.script == "-" ? Spawn({install + "/bin/calchost", "--root", root.path(), "run",
                                                  install + "/bin/shelltestcalc", "F1", "--timeout", "30"},
                                                 {{"TORQVANE_UI_SCRIPT", root.native("tmp/nosuch.script")}})
                                         : HostRun("F1", {}, r.script);
        EXPECT_EQ(run.exitCode, 3) << run.output;
        EXPECT_NE(run.output.find(r.said), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("failed: exit code 2\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("DDErrCode: (none)"), std::string::npos) << run.output;
    }

    // Killed while it waits for its user.
    Protocol::PutDDErrCode("F1", 1);
    pid_t host = Start({install + "/bin/calchost", "--root", root.path(), "run", install + "/bin/shelltestcalc", "F1",
                        "--timeout", "30"},
                       {});
    ASSERT_GT(host, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t at = std::string::npos;
    while (at == std::string::npos && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        at = root.read("tmp/output.txt").find("calchost: login");
    }
    std::string output = root.read("tmp/output.txt");
    const size_t process = output.find("(process ");
    ASSERT_NE(process, std::string::npos) << output;
    ::kill(std::atoi(output.c_str() + process + 9), SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(host, &status, 0), host);
    output = root.read("tmp/output.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << output;
    EXPECT_NE(output.find("failed: exit code 137 (signal 9"), std::string::npos) << output;
    EXPECT_NE(output.find("DDErrCode: (none)"), std::string::npos) << output;
    EXPECT_NE(output.find("no UI script (TORQVANE_UI_SCRIPT) and no --send 1003"), std::string::npos) << output;
}

TEST_F(HostRunTest, AutomaticRunHandsBackWithoutTheUser) {
    Prepare("T4", "5");
    Protocol::PutKeyWord("T4", "Acad", "Automatic", "1");
    ProcessRun run = HostRun("T4", {});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("DDErrCode: 1"), std::string::npos) << run.output;
    EXPECT_EQ(Key("T4", "Acad", "Automatic"), "0");
    EXPECT_EQ(Value("T4", "Result"), "10");
}

TEST_F(HostRunTest, ReportAndCalculationFileMadeByTheUser) {
    Prepare("T5", "21");
    const std::string file = root.native("tmp/mine.cal");
    ProcessRun run = HostRun("T5", {},
                      "set frmMain.txtValue 6.25\n"
                      "file " + file + "\n"
                      "click frmMain.mnuFileSave\n"
                      "click frmMain.mnuFileReport\n"
                      "click frmMain.cmdOK\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::string cal = root.read("tmp/mine.cal");
    EXPECT_NE(cal.find("Value=6.25"), std::string::npos) << cal;
    EXPECT_EQ(cal.substr(cal.size() - 2), "\r\n");
    std::string html = root.read("tmp/CalcProt.htm");
    EXPECT_NE(html.find("charset=iso-8859-1"), std::string::npos) << html;
    // The root's style sheet, in the report's folder beside the page and linked there.
    const std::string files = testsupport::reportFilesFolder(html);
    ASSERT_FALSE(files.empty()) << html;
    EXPECT_NE(html.find("href=\"" + files + "colors.css\""), std::string::npos) << html;
    EXPECT_EQ(root.read("tmp/" + files + "colors.css"), root.read("bin/Report/colors.css"));
    EXPECT_NE(html.find("<title>Shell Test Calculation</title>"), std::string::npos) << html;
    EXPECT_NE(html.find("<TR><TH>Result</TH><TD>12.5 mm</TD></TR>"), std::string::npos) << html;
    EXPECT_NE(html.find("<p class=\"note\">Lengths in millimetres.</p>"), std::string::npos) << html;
    EXPECT_EQ(html.find("no input value"), std::string::npos) << html;
    EXPECT_EQ(html.find("§"), std::string::npos) << html;
    EXPECT_TRUE(Transcribed("CalcProt.htm"));
}

// Quiet mode against a host played by the test: no message even with a broken message file and
// no database settings; a message without a protocol name is ignored; 1010 writes the report
// named by the protocol; 1003 ends the program.
TEST_F(HostRunTest, QuietRunAnswersTheHost) {
    root.write("bin/calc.lng", "[99999]\r\n");
    ::unlink(root.native("bin/RUNDHOLM.INI").c_str());
    Prepare("Q1", "8");
    Protocol::PutKeyWord("Q1", "ACAD", "ReportFile", win::windowsPath(root.native("tmp/quiet.txt")));
    const std::string socket = root.native("tmp/host/host.sock");
    pylarn::Listener host;
    ASSERT_TRUE(host.listen(socket));
    pid_t pid = Start({install + "/bin/shelltestcalc", "/OPTIM"}, {{"TORQVANE_CALCHOST", socket}});
    ASSERT_GT(pid, 0);
    auto program = host.accept(20000);
    ASSERT_TRUE(program);
    auto login = program->receive(20000);
    ASSERT_FALSE(login.empty());
    EXPECT_EQ(login[0].verb(), "LOGIN");
    size_t before = xavcomm::ProtocolStore::atRoot().list().size();
    program->send(pylarn::Message{{"CALL", "1005", ""}});
    program->send(pylarn::Message{{"CALL", "1010", "Q1"}});
    program->send(pylarn::Message{{"CALL", "1003", ""}});
    auto started = std::chrono::steady_clock::now();
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << root.read("tmp/output.txt");
    EXPECT_GE(took, std::chrono::milliseconds(900));  // the exit waits for its timer
    EXPECT_EQ(root.read("tmp/quiet.txt"), "Value = 8 mm\r\nResult = 16 mm\r\n");
    EXPECT_EQ(Value("Q1", "Result"), "16");
    EXPECT_EQ(xavcomm::ProtocolStore::atRoot().list().size(), before);  // 1005 without a name made none
    EXPECT_FALSE(Transcribed("messagebox"));
    EXPECT_FALSE(Transcribed("beep"));
}

// A host that goes away right after the login, before the program has waited for it once: the
// program ends at once, saying so, instead of running on alone.
TEST_F(HostRunTest, AProgramWhoseHostGoesRightAfterTheLoginEnds) {
    Prepare("GONE1", "8");
    root.write("tmp/wait.ui", "wait host-message 30000 1010\n");
    const std::string socket = root.native("tmp/host/host.sock");
    pylarn::Listener host;
    ASSERT_TRUE(host.listen(socket));
    pid_t pid = Start({install + "/bin/shelltestcalc", "/C_BASE", "GONE1"},
                      {{"TORQVANE_CALCHOST", socket}, {"TORQVANE_UI_SCRIPT", root.native("tmp/wait.ui")}});
    ASSERT_GT(pid, 0);
    {
        auto program = host.accept(20000);
        ASSERT_TRUE(program);
        auto login = program->receive(20000);
        ASSERT_FALSE(login.empty());
        EXPECT_EQ(login[0].verb(), "LOGIN");
    }  // the connection closes here
    auto started = std::chrono::steady_clock::now();
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << root.read("tmp/output.txt");
    EXPECT_NE(root.read("tmp/output.txt").find("the calculation host has gone"), std::string::npos)
        << root.read("tmp/output.txt");
}

// A quiet run whose load or text report fails on the way hands nothing back as done: the error
// is the refusal's reason on standard error, the run ends with exit code 1, and the stored
// calculation gets no results.
TEST_F(HostRunTest, AReloadThatFailsOnTheWayIsRefused) {
    const struct {
        const char* value;
        const char* said;
    } rows[] = {
        /* 1 */ {"fail:load", ": E1: the test program cannot read its input\n"},
        /* 2 */ {"fail:report", ": E1: the test program cannot write its report\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        Protocol::EraseProtocol("E1");
        Prepare("E1", row.value);
        Protocol::PutKeyWord("E1", "ACAD", "ReportFile", win::windowsPath(root.native("tmp/report.txt")));
        ProcessRun run = HostRun("E1", {"--quiet", "--send", "1010", "--send", "1003"});
        EXPECT_EQ(run.exitCode, 3) << run.output;
        EXPECT_NE(run.output.find("exit code: 1\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("DDErrCode: 0\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(row.said), std::string::npos) << run.output;
        EXPECT_EQ(Value("E1", "Result"), "");
        EXPECT_EQ(Value("E1", "Value"), row.value);
    }
}

// A quiet run whose message names a protocol that is gone (removed meanwhile, or never made) makes
// none with the program's defaults: the program says so and fails, and so does the run.
TEST_F(HostRunTest, AQuietRunOfAProtocolThatIsGoneMakesNone) {
    Prepare("G1", "8");
    ProcessRun run = HostRun("G1", {"--quiet", "--send", "1010=G2", "--send", "1003"});
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("exit code: 1\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(": G2: there is no such protocol (it was removed, or never made); none is made anew\n"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(xavcomm::ProtocolStore::atRoot().exists("G2"));
    EXPECT_EQ(Value("G1", "Value"), "8");
}

// A start that can do nothing, a host's start without a calculation host among them, says how to
// run the program and leaves no protocol behind.
TEST_F(HostRunTest, AStartThatCanDoNothingSaysHowToRunTheProgramAndLeavesNothing) {
    const size_t before = xavcomm::ProtocolStore::atRoot().list().size();
    const char* const noHost = "\" is the calculation host's start, and no calculation host is running";
    const struct {
        const char* program;
        std::vector<std::string> args;
        int exitCode;
        std::string said;
    } starts[] = {
        /* 1 */ {"shelltestcalc", {}, 2, "shelltestcalc: started without the calculation host and without a UI script"},
        /* 2 */ {"shelltestcalc", {"--bogus"}, 2, "shelltestcalc: unknown argument \"--bogus\""},
        /* 3 */ {"shelltestcalc", {"/C_BASE"}, 2, "shelltestcalc: /C_BASE needs the name of a protocol"},
        /* 4 */ {"shelltestcalc", {"--help"}, 0, "usage: shelltestcalc /C_BASE NAME"},
        /* 5 */ {"rotacalc", {"/C_BASE", "NOSUCH"}, 2, std::string("rotacalc: \"/C_BASE NOSUCH") + noHost},
        /* 6 */ {"beam", {"/C_BASE", "NEWB"}, 2, std::string("beam: \"/C_BASE NEWB") + noHost},
        /* 7 */ {"shelltestcalc", {"/C_BASE", "NEWS"}, 2, std::string("shelltestcalc: \"/C_BASE NEWS") + noHost},
        /* 8 */ {"rotacalc", {"/OPTIM"}, 2, std::string("rotacalc: \"/OPTIM") + noHost},
    };
    for (const auto& start : starts) {
        std::vector<std::string> args{install + "/bin/" + start.program};
        args.insert(args.end(), start.args.begin(), start.args.end());
        SCOPED_TRACE(args.back());
        ProcessRun run = Spawn(args, {});
        EXPECT_EQ(run.exitCode, start.exitCode) << run.output;
        EXPECT_EQ(run.output.find(start.said), 0u) << run.output;
        EXPECT_NE(run.output.find(std::string("calchost run ") + start.program + " NAME"), std::string::npos)
            << run.output;
        EXPECT_EQ(xavcomm::ProtocolStore::atRoot().list().size(), before);
    }
}

// A calculation started alone and handed back keeps its new protocol, with the defaults of a
// start alone.
TEST_F(HostRunTest, StandaloneStart) {
    root.write("tmp/script.txt", "set frmMain.txtValue 3\nclick frmMain.cmdOK\n");
    ProcessRun run = Spawn({install + "/bin/shelltestcalc"}, {{"TORQVANE_CALCHOST", root.native("tmp/nobody.sock")},
                                                       {"TORQVANE_UI_SCRIPT", root.native("tmp/script.txt")}});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    auto names = xavcomm::ProtocolStore::atRoot().list();
    ASSERT_EQ(names.size(), 1u);
    const std::string& name = names[0];
    std::string file;
    Protocol::GetDataFile(name, file);
    EXPECT_EQ(file, "shelltestcalc");
    std::string value;
    Protocol::GetGlobalData(name, "Standard", value);
    EXPECT_EQ(value, "ISO");
    Protocol::GetGlobalData(name, "Language", value);
    EXPECT_EQ(value, "CZ");
    Protocol::GetGlobalData(name, "Unit", value);
    EXPECT_EQ(value, "mm");
    EXPECT_EQ(Key(name, "Main", "DDErrCode"), "1");
    EXPECT_EQ(Value(name, "Result"), "6");
    std::string registry = root.read("registry/HKCU.reg");
    EXPECT_NE(registry.find("Calcs\\shelltestcalc]"), std::string::npos) << registry;
    EXPECT_NE(registry.find("\"MainLeft\"=\"1200\""), std::string::npos) << registry;

    // A run alone whose script fails hands nothing back and leaves no protocol of its own.
    root.write("tmp/failing.txt", "set frmMain.txtValue 3\nclick frmMain.cmdNope\n");
    ProcessRun failed = Spawn({install + "/bin/shelltestcalc"}, {{"TORQVANE_CALCHOST", root.native("tmp/nobody.sock")},
                                                          {"TORQVANE_UI_SCRIPT", root.native("tmp/failing.txt")}});
    EXPECT_EQ(failed.exitCode, 2) << failed.output;
    EXPECT_NE(failed.output.find("cmdNope"), std::string::npos) << failed.output;
    EXPECT_EQ(xavcomm::ProtocolStore::atRoot().list(), names);
}

// A new calculation started alone that is cancelled, or whose window is closed, hands nothing back
// and leaves no protocol behind.
TEST_F(HostRunTest, ACancelledCalculationAloneLeavesNoProtocol) {
    for (const char* part : {"bin/beam.lng", "bin/rotacalc.lng", "bin/Rotacalc.ini"}) ASSERT_TRUE(Copy(part)) << part;
    const struct {
        const char* program;
        const char* script;
    } runs[] = {
        /* 1 */ {"shelltestcalc", "set frmMain.txtValue 3\nclick frmMain.cmdCancel\n"},
        /* 2 */ {"shelltestcalc", "set frmMain.txtValue 3\n"},  // the script ends: the user closes the window
        /* 3 */ {"rotacalc", "click frmWizard.cmdNav(1)\n"},
        /* 4 */ {"beam", "click frmWizard.cmdNav(1)\n"},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(std::string(r.program) + ": " + r.script);
        root.write("tmp/script.txt", r.script);
        ProcessRun run =
            Spawn({install + "/bin/" + r.program}, {{"TORQVANE_UI_SCRIPT", root.native("tmp/script.txt")}});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(xavcomm::ProtocolStore::atRoot().list(), std::vector<std::string>{}) << run.output;
    }
}

// Every run that cannot save its calculation says why on standard error, and a run with a window
// shows it as well; the run fails and the protocol stays as it was.
TEST_F(HostRunTest, ASaveOnAFullOrReadOnlyDiskSaysSoAndFailsTheRun) {
    const struct {
        const char* road;
        std::vector<std::string> options;
        bool automatic;
        const char* script;  // the user's, "" none
    } roads[] = {
        /* 1 */ {"host message 1010", {"--quiet", "--send", "1010", "--send", "1003"}, false, ""},
        /* 2 */ {"host message 1005", {"--quiet", "--send", "1005", "--send", "1003"}, false, ""},
        /* 3 */ {"automatic hand-back", {}, true, ""},   // not quiet: the message is shown
        /* 4 */ {"the user's hand-back", {}, false, "click frmMain.cmdOK\n"},
    };
    const std::string folder = xavcomm::ProtocolStore::atRoot().folder();
    for (const auto& f : testsupport::kDiskFaults) {
        for (const auto& r : roads) {
            SCOPED_TRACE(std::string(f.reason) + ", " + r.road);
            Prepare("T9", "21");
            if (r.automatic) Protocol::PutKeyWord("T9", "Acad", "Automatic", "1");
            const std::string before = root.read("protocols/T9.txt");
            const std::string after = root.native("tmp/after");
            std::filesystem::remove_all(after);
            std::filesystem::remove(transcript);
            ProcessRun run;
            const int status = testsupport::withFaultyFolder(folder, f.fault, [&] {
                run = HostRun("T9", r.options, r.script);
                return run.exitCode;
            }, after);
            if (status < 0) GTEST_SKIP() << "no private mount on this system";
            run.output = root.read("tmp/output.txt");
            EXPECT_EQ(status, 3) << run.output;
            EXPECT_NE(run.output.find("exit code: 1"), std::string::npos) << run.output;
            const std::string said = std::string("The calculation cannot be saved in the protocol T9: ") + f.reason + ".";
            EXPECT_NE(run.output.find("shelltestcalc: " + said), std::string::npos) << run.output;
            const bool shown = r.automatic || *r.script;
            EXPECT_EQ(Transcribed(said), shown) << root.read("tmp/transcript.txt");
            EXPECT_NE(run.output.find("DDErrCode: (none)"), std::string::npos) << run.output;
            EXPECT_EQ(testsupport::readText(after + "/T9.txt"), before);
        }
    }
}

// Every road a number takes into the program reads it with the one number reader: a stored Value
// told by the host (with the window, or quiet) and one typed into the Value box. A text the reader
// refuses is said naming the key or the box; a refused stored value fails the run and changes
// nothing, a refused typed one leaves the window as it was. The user's language (CZ here) changes
// nothing of how "2,5" reads.
TEST_F(HostRunTest, EveryRoadReadsTheValueWithTheOneReader) {
    ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE", "CZ"));
    const struct {
        const char* value;
        const char* result;  // "": refused
    } values[] = {
        {"1,000", ""}, {"0,25", "0.5"}, {"2,5", "5"}, {"nan", ""}, {"inf", ""}, {"0x10", ""}, {"12 mm", ""}, {"1e400", ""},
    };
    const struct {
        const char* road;
        std::vector<std::string> options;
    } told[] = {
        {"host-told", {"--send", "1010", "--send", "1003"}},
        {"quiet", {"--quiet", "--send", "1010", "--send", "1003"}},
    };
    for (const auto& v : values) {
        for (const auto& road : told) {
            SCOPED_TRACE(std::string(road.road) + ": " + v.value);
            Protocol::EraseProtocol("SV");
            Prepare("SV", v.value);
            ProcessRun run = HostRun("SV", road.options);
            if (*v.result) {
                EXPECT_EQ(run.exitCode, 0) << run.output;
                EXPECT_EQ(Value("SV", "Result"), v.result);
            } else {
                EXPECT_EQ(run.exitCode, 3) << run.output;
                EXPECT_NE(run.output.find("[Data] Value = " + std::string(v.value) + " ("), std::string::npos)
                    << run.output;
                EXPECT_EQ(Value("SV", "Result"), "");
            }
            EXPECT_EQ(Value("SV", "Value"), v.value);
        }
        // The window: typed into the box, Calculate, OK. A refused text is said naming the box; the
        // click that left the box is not carried out, and OK then hands back the value the box
        // shows again.
        SCOPED_TRACE(std::string("typed: ") + v.value);
        Protocol::EraseProtocol("SW");
        Prepare("SW", "21");
        std::filesystem::remove(transcript);
        ProcessRun run = HostRun("SW", {},
                                 "set frmMain.txtValue " + std::string(v.value) +
                                     "\nclick frmMain.cmdCalc\nclick frmMain.cmdOK\n");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("DDErrCode: 1"), std::string::npos) << run.output;
        EXPECT_EQ(Value("SW", "Value"), *v.result ? v.value : "21");
        EXPECT_EQ(Value("SW", "Result"), *v.result ? v.result : "42");
        EXPECT_EQ(Transcribed("Value: \\\"" + std::string(v.value) + "\\\" is not taken"), !*v.result)
            << root.read("tmp/transcript.txt");
    }
}

// A reload and save told by the host (1005), or a user's hand-back, writes back every stored load
// value nobody changed as it was read; one that is not a number refuses the reload naming its
// key, and the protocol stays as it was.
TEST_F(HostRunTest, AReloadKeepsStoredLoadsAndRefusesUnreadableOnes) {
    const std::map<std::string, std::string> kept{
        {"F0", "1.2345678"}, {"F1", "-2.5e3"}, {"F2", "1e-7"}, {"M0", "7"}, {"M1", "0"}, {"M2", "0.5"},
        {"Q0", "0.00012345"}, {"Q1", "3"}};
    const struct {
        const char* key;
        const char* value;  // "": none, every value is kept
    } rows[] = {{"", ""}, {"F1", "1,000"}, {"M2", "nan"}, {"Q0", "12 N"}};
    for (const auto& r : rows) {
        for (const bool quiet : {true, false}) {
            SCOPED_TRACE(std::string(r.key) + "=" + r.value + (quiet ? " quiet" : " with the window"));
            Protocol::EraseProtocol("L1");
            Prepare("L1", "21");
            for (const auto& [key, value] : kept) Protocol::PutDataParam("L1", key, value, "");
            if (*r.key) Protocol::PutDataParam("L1", r.key, r.value, "");
            std::vector<std::string> options{"--send", "1005", "--send", "1003"};
            if (quiet) options.insert(options.begin(), "--quiet");
            ProcessRun run = HostRun("L1", options);
            for (const auto& [key, value] : kept)
                if (key != r.key) EXPECT_EQ(Value("L1", key), value) << key;
            if (!*r.key) {
                EXPECT_EQ(run.exitCode, 0) << run.output;
                EXPECT_EQ(Value("L1", "Result"), "42");
                if (quiet) continue;
                // A user who opens the load dialog and leaves the load boxes unchanged hands back
                // the same texts.
                run = HostRun("L1", {}, "click frmMain.cmdZat\nclick frm3D.cmdOK\nfocus frmMain.TextM(2)\n"
                                        "focus frmMain.TextF(0)\nfocus frmMain.TextQ(0)\nclick frmMain.cmdOK\n");
                EXPECT_NE(run.output.find("DDErrCode: 1"), std::string::npos) << run.output;
                for (const auto& [key, value] : kept) EXPECT_EQ(Value("L1", key), value) << key;
                continue;
            }
            EXPECT_EQ(Value("L1", r.key), r.value);
            EXPECT_EQ(Value("L1", "Result"), "");
            EXPECT_NE(run.output.find("[Data] " + std::string(r.key) + " = " + r.value + " ("), std::string::npos)
                << run.output;
            if (quiet) EXPECT_EQ(run.exitCode, 3) << run.output;
        }
    }
}

// Edit > Material reads the density cell as the material database reads its number cells: a
// decimal comma is a decimal point.
TEST_F(HostRunTest, TheMaterialsDensityIsReadAsTheDatabaseReadsIt) {
    ASSERT_TRUE(MaterialsWithSteelDensity("7850,5"));
    Prepare("T11", "21");
    ProcessRun run = HostRun("T11", {}, "click frmMain.mnuEditMaterial\nkey frmMatSelect.grdTable {ENTER}\nclick frmMain.cmdOK\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Value("T11", "Material"), "S235JR");
    EXPECT_EQ(Value("T11", "Density"), "7.8505E-06");
}

// A calculation whose input check fails is not handed back, with the assistant on (the log says
// why) or off (a message says it); the user may then cancel it.
TEST_F(HostRunTest, ACalculationThatFailsItsInputCheckIsNotHandedBack) {
    const struct {
        bool assistant;
        const char* stored;
        const char* script;
    } rows[] = {
        {true, "-5", "click frmMain.cmdCalc\nclick frmMain.cmdOK\nclick frmMain.cmdCancel\n"},
        {true, "-5", "set frmMain.txtValue nan\nclick frmMain.cmdOK\nclick frmMain.cmdOK\nclick frmMain.cmdCancel\n"},
        {false, "-5", "click frmMain.cmdOK\nclick frmMain.cmdCancel\n"},
        {false, "21", "set frmMain.txtValue 0\nclick frmMain.cmdOK\nclick frmMain.cmdCancel\n"},
    };
    const char* infoKey = "Software\\Dulmo\\Calcs\\Common\\InfoWND";
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.assistant ? "assistant on: " : "assistant off: ") + r.script);
        ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, infoKey, "UseVelbrantinProject", r.assistant ? "1" : "0"));
        ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, infoKey, "ShowLogsWindow", "1"));
        Protocol::EraseProtocol("C1");
        Prepare("C1", r.stored);
        std::filesystem::remove(transcript);
        ProcessRun run = HostRun("C1", {}, r.script);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("DDErrCode: 0"), std::string::npos) << run.output;
        EXPECT_EQ(Value("C1", "Result"), "");
        EXPECT_EQ(Value("C1", "Value"), r.stored);
        EXPECT_TRUE(Transcribed("The value must be a positive number.")) << root.read("tmp/transcript.txt");
    }
}

// The 3D load dialog of every program that opens it keeps the forces as typed: the stored load
// holds them whole (every box of the dialog alike: load_input_test).
TEST_F(HostRunTest, TheLoadDialogKeepsTypedLoadsInEveryProgram) {
    for (const char* part : {"bin/beam.lng", "bin/rotacalc.lng", "bin/Rotacalc.ini", "bin/CBF"})
        ASSERT_TRUE(Copy(part)) << part;
    // The beam's section table and its user data in the database folder.
    ASSERT_EQ(Spawn({"/bin/cp", install + "/data/rudo.cbf", root.native("bin/rudo.cbf")}, {}).exitCode, 0);
    WritePrivateProfileStringA("DataBases", "UserData", win::windowsPath(root.native("bin")).c_str(),
                               win::windowsPath(root.native("bin/RUNDHOLM.INI")).c_str());
    const std::string typed = "click frmMain.cmdZat\nset frm3D.TextF(0) 1.23456789\nset frm3D.TextF(1) 0.004\n"
                              "set frm3D.TextF(2) 1e-7\nclick frm3D.cmdOK\n";
    const struct {
        const char* program;
        std::string before, after;  // the script around the dialog
        const char* key;            // the load's forces: key + 0, 1, 2 (+ suffix)
        const char* suffix;
    } roads[] = {
        {"shelltestcalc", "", "click frmMain.cmdOK\n", "F", ""},
        {"beam", "click frmWizard.OptionWiz(2)\nclick frmWizard.cmdNav(3)\ntab frmMain.TabStrip1 2\n",
         "click frmMain.cmdDatabase\n", "ZF", "_0"},
        {"rotacalc", "click frmWizard.cmdNav(3)\nclick frmMain.cmdNav(3)\n", "click frmMain.cmdNav(4)\n", "ZF", "_0"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.program);
        const std::string p = std::string("D") + road.program;
        Protocol::EraseProtocol(p);
        Prepare(p, "21");
        if (std::string(road.program) == "beam") {
            Protocol::PutKeyWord(p, "Main", "DataFile", "RUDO");
            Protocol::PutGlobalData(p, "Language", "EN");
        } else if (std::string(road.program) == "rotacalc") {
            // Three elements, two supports and one load.
            Protocol::PutDataParam(p, "Ready", "0", "");
            Protocol::PutKeyWord(p, "Calc", "WizardMode", "2");
            Protocol::PutDataParam(p, "#xavCount", "3", "");
            const char* sizes[][2] = {{"30", "40"}, {"40", "60"}, {"30", "40"}};
            for (int n = 1; n <= 3; ++n) {
                const std::string x = std::to_string(n);
                Protocol::PutDataParam(p, "d_" + x, sizes[n - 1][0], "");
                Protocol::PutDataParam(p, "l_" + x, sizes[n - 1][1], "");
                for (const char* key : {"#xavType_", "#xav1Add_", "#xav2Add_"}) Protocol::PutDataParam(p, key + x, "1", "");
            }
            const std::pair<const char*, const char*> inputs[] = {
                {"#xavnSupports", "2"}, {"PShaftID_0", "1"}, {"PXrel_0", "10"}, {"axial_0", "1"},
                {"PShaftID_1", "3"},    {"PXrel_1", "30"},   {"#xavnForces", "1"}, {"ZShaftID_0", "2"},
                {"ZXrel_0", "30"},      {"ZF0_0", "1000"}};
            for (const auto& [key, value] : inputs) Protocol::PutDataParam(p, key, value, "");
        }
        const std::vector<std::string> args{install + "/bin/calchost", "--root", root.path(), "run",
                                            install + "/bin/" + road.program, p, "--timeout", "30"};
        root.write("tmp/script.txt", road.before + typed + road.after);
        ProcessRun run = Spawn(args, {{"TORQVANE_UI_SCRIPT", root.native("tmp/script.txt")}});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("DDErrCode: 1"), std::string::npos) << run.output;
        const double typedForces[] = {1.23456789, 0.004, 1e-7};
        for (int i = 0; i < 3; ++i) {
            const std::string key = road.key + std::to_string(i) + road.suffix;
            const double value = typedForces[i];
            const std::string text = Value(p, key);
            EXPECT_FALSE(text.empty()) << key;
            EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << key << " = " << text;
        }
    }
}

// The main window's buttons say what they do.
TEST_F(HostRunTest, TheMainWindowsButtonsHaveCaptions) {
    Prepare("B1", "21");
    ProcessRun run = HostRun("B1", {}, "dump frmMain\nclick frmMain.cmdCancel\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("cmdOK CommandButton 2400,2400 1335x375 Caption=\"OK\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("cmdCancel CommandButton 3840,2400 1335x375 Caption=\"Cancel\""), std::string::npos)
        << run.output;
}

// A refusal is said once for one state of the input: the load's calculation, Calculate and Finish
// on the same input show it once; Finish after a load was typed (the input changed, still
// refused) shows it again; nothing is handed back.
TEST_F(HostRunTest, EachRefusalIsSaidOnceForOneInput) {
    for (const char* part : {"bin/beam.lng", "bin/rotacalc.lng", "bin/Rotacalc.ini", "bin/CBF"})
        ASSERT_TRUE(Copy(part)) << part;
    ASSERT_EQ(Spawn({"/bin/cp", install + "/data/rudo.cbf", root.native("bin/rudo.cbf")}, {}).exitCode, 0);
    WritePrivateProfileStringA("DataBases", "UserData", win::windowsPath(root.native("bin")).c_str(),
                               win::windowsPath(root.native("bin/RUNDHOLM.INI")).c_str());
    // Messages in boxes rather than in the assistant's log.
    ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo\\Calcs\\Common\\InfoWND", "UseVelbrantinProject", "0"));
    const std::string typedLoad = "click frmMain.cmdZat\nset frm3D.TextF(0) 2000\nclick frm3D.cmdOK\n";
    const struct {
        const char* program;
        const char* protocol;  // "" for the test program's value -5
        std::string unchanged, changed;  // the script before and after the load is typed
        const char* refusal;
    } rows[] = {
        {"shelltestcalc", "", "click frmMain.cmdCalc\nclick frmMain.cmdOK\nclick frmMain.cmdOK\n",
         "click frmMain.cmdOK\nclick frmMain.cmdCancel\n", "The value must be a positive number."},
        {"rotacalc",
         "[Globals]\nUnit=mm\nStandard=ISO\nLanguage=EN\n\n[Calc]\nWizardMode=2\n\n[Data]\n\"#xavCount\"=2\n"
         "\"#xavType_1\"=1\nd_1=-50\nl_1=500\n\"#xavType_2\"=1\nd_2=50\nl_2=500\nE=210000\nG=81000\nndx=100\n"
         "\"#xavnSupports\"=2\nPShaftID_0=1\nPXrel_0=0\nPShaftID_1=2\nPXrel_1=500\n\"#xavnForces\"=1\n"
         "ZShaftID_0=2\nZXrel_0=0\nZF0_0=1000\n",
         "click frmWizard.OptionWiz(2)\nclick frmWizard.cmdNav(3)\nclick frmMain.cmdNav(3)\nclick frmMain.cmdCalc\n"
         "click frmMain.cmdNav(4)\n",
         "click frmMain.cmdNav(4)\nkeys {ESC}\n", "An element needs a length and a diameter above zero"},
        {"beam",
         "[Globals]\nUnit=mm\nStandard=ISO\nLanguage=EN\n\n[Main]\nDataFile=RUDO\n\n[Calc]\nWizardMode=2\n\n"
         "[Data]\n\"#xavCount\"=1\nE_1=210000\nG_1=81000\nro_1=7850\nL_1=1000\nS_1=2400\nWx_1=24000\nWy_1=16000\n"
         "Jx_1=720000\nJy_1=320000\nWk_1=22100\nJk_1=752000\nBeta_1=1.177\nChkRo=0\nChkBeta=0\nndx=600\n"
         "\"#xavnSupports\"=2\nPShaftID_0=1\nPXrel_0=0\naxial_0=1\nPShaftID_1=1\nPXrel_1=0\n\"#xavnForces\"=1\n"
         "ZShaftID_0=1\nZXrel_0=500\nZF0_0=1000\n",
         "click frmWizard.OptionWiz(2)\nclick frmWizard.cmdNav(3)\nclick frmMain.cmdCalc(1)\nclick frmMain.cmdDatabase\n"
         "tab frmMain.TabStrip1 2\n",
         "click frmMain.cmdDatabase\nclose frmMain\n", "The supports cannot hold the beam: they all stand at one place."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.program);
        const std::string p = std::string("R") + row.program;
        Protocol::EraseProtocol(p);
        Prepare(p, "-5");
        if (*row.protocol) Protocol::SetWholeProtocol(p, row.protocol);
        std::filesystem::remove(transcript);
        root.write("tmp/script.txt", row.unchanged + typedLoad + row.changed);
        ProcessRun run = Spawn({install + "/bin/calchost", "--root", root.path(), "run", install + "/bin/" + row.program,
                                p, "--timeout", "30"},
                               {{"TORQVANE_UI_SCRIPT", root.native("tmp/script.txt")}});
        EXPECT_EQ(run.output.find("DDErrCode: 1"), std::string::npos) << run.output;
        // The boxes shown with the refusal, before and after the load was typed.
        const std::string shown = root.read("tmp/transcript.txt");
        const size_t typed = shown.find("command=\"set frm3D.TextF(0) 2000\"");
        ASSERT_NE(typed, std::string::npos) << shown << run.output;
        int before = 0, after = 0;
        for (size_t at = shown.find("messagebox "); at != std::string::npos; at = shown.find("messagebox ", at + 1)) {
            const std::string line = shown.substr(at, shown.find('\n', at) - at);
            if (line.find(row.refusal) != std::string::npos) ++(at < typed ? before : after);
        }
        EXPECT_EQ(before, 1) << shown;
        EXPECT_EQ(after, 1) << shown;
    }
}
