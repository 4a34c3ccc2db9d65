// The sysprobe program as a user runs it: its command line and exit codes, a live window driven
// by a UI script (ids shown, Find in folded sections, Export), a saved report read back, a
// mistyped root refused, and a copy of the installation root that runs without the build.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "fixture.h"
#include "testsupport/faultydisk.h"
#include "testsupport/sanitizer.h"
#include "tools.h"
#include "win/files.h"
#include "win/profile.h"

namespace {

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class ProgramTest : public ::testing::Test {
protected:
  // Runs the installed sysprobe against this test's root with `args`, the UI script `script`
  // (none when empty) and more environment settings ("NAME=value ...").
  ToolRun sysprobe(const std::string& args, const std::string& script = {}, const std::string& env = {}) {
    std::string command = "env TORQVANE_ROOT=" + quoted(root.path()) + " ";
    if (!script.empty()) {
      root.write("script.ui", script);
      command += "TORQVANE_UI_SCRIPT=" + quoted(root.native("script.ui")) + " ";
    }
    command += env + " " + quoted(program()) + " " + args + " </dev/null";
    ToolRun run = runTool(command);
    run.status = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
    return run;
  }
  // As sysprobe, with standard output to `out` (read back when it is a file of the root) and
  // standard error apart.
  struct Streams {
    int status = -1;
    std::string out, err;
  };
  // `typed`: the script comes on standard input, as a user types it.
  Streams apart(const std::string& args, const std::string& script, const std::string& out = {}, bool typed = false) {
    root.write("out/.keep", "");
    std::string command = "( env TORQVANE_ROOT=" + quoted(root.path()) + " ";
    if (!script.empty()) {
      root.write("script.ui", script);
      if (!typed) command += "TORQVANE_UI_SCRIPT=" + quoted(root.native("script.ui")) + " ";
    }
    const std::string outFile = out.empty() ? root.native("out/stdout.txt") : out;
    const std::string output = out == "&-" ? ">&-" : ">" + quoted(outFile);   // "&-": started with it closed
    const std::string input = typed ? quoted(root.native("script.ui")) : "/dev/null";
    command += quoted(program()) + " " + args + " <" + input + " " + output + " 2>" +
               quoted(root.native("out/stderr.txt")) + " )";
    const ToolRun run = runTool(command);
    Streams streams;
    streams.status = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
    if (out.empty()) streams.out = root.read("out/stdout.txt");
    streams.err = root.read("out/stderr.txt");
    return streams;
  }
  // The mail system: MAPI32.DLL of the build in the root, switched on in WIN.INI, a mail program
  // that takes every mail, and the support's mailbox in the program's profile.
  void installMail() {
    ASSERT_TRUE(root.write("windows/sysprobe.ini", "[Support]\nMailbox1=support@torqvane.example\n"));
    auto library = win::readFile(install() + "/bin/MAPI32.DLL");
    ASSERT_TRUE(library && root.write("bin/MAPI32.DLL", *library));
    ASSERT_TRUE(WriteProfileString("MAIL", "MAPI", "1"));
    ASSERT_TRUE(root.write("tools/sendmail", "#!/bin/sh\ncat > /dev/null\n"));
    ASSERT_EQ(chmod(root.native("tools/sendmail").c_str(), 0755), 0);
    ASSERT_TRUE(WriteProfileString("MAIL", "Sendmail", root.native("tools/sendmail").c_str()));
  }
  static std::string install() {
    const char* at = std::getenv("TORQVANE_INSTALL");
    return at ? at : "";
  }
  static std::string program() { return install() + "/bin/sysprobe"; }

  win::test::TempRoot root;
};

TEST_F(ProgramTest, CommandLineErrorsNameTheirCauseAndEndWithTheirCode) {
  ASSERT_TRUE(root.write("saved/report.txt", "Diagnostics\r\n"));
  struct Row {
    std::string args;
    std::string script;
    std::string env;
    int status;
    std::string says;
  };
  const std::string missing = root.native("saved/missing.zip");
  const Row rows[] = {
      {"--help", "", "", 0, "Usage: sysprobe [OnTop | REPORT]"},                                   // 0
      {"--export", "", "", 2, "sysprobe: unknown option --export"},                                // 1
      {quoted(missing), "exit\n", "", 1,
       "text=\"Cannot open diagnostics file!\\n" + missing + "\\nNo such file or directory.\""},   // 2
      {quoted(root.native("saved/report.txt")), "exit\n", "", 1, "text=\"Invalid diagnostics file!\\n"},   // 3
      {"", "show\nclick 99\nexit\n", "", 1, "ui: no button 99"},                                   // 4
      {"", "", "TORQVANE_UI_SCRIPT=" + quoted(root.native("nosuch.ui")), 2,
       "sysprobe: cannot read the UI script " + root.native("nosuch.ui")},                          // 5
      {"", "exit\n", "TORQVANE_ROOT=" + quoted(root.native("typo")), 2,
       "TORQVANE_ROOT is \"" + root.native("typo") + "\", which is not an installation root (no such folder)"},   // 6
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args + " | " + row.env);
    ToolRun run = sysprobe(row.args, row.script, row.env);
    EXPECT_EQ(run.status, row.status) << run.output;
    EXPECT_NE(run.output.find(row.says), std::string::npos) << run.output;
  }
  EXPECT_FALSE(win::fileExists(root.native("typo")));   // a mistyped root is not created

  // Without a UI script the person reads the message, not the record of its box.
  ToolRun unscripted = sysprobe(quoted(missing));
  EXPECT_EQ(unscripted.status, 1) << unscripted.output;
  EXPECT_NE(unscripted.output.find("] Cannot open diagnostics file!\n" + missing + "\nNo such file or directory.\n"),
            std::string::npos)
      << unscripted.output;
  EXPECT_EQ(unscripted.output.find("[messagebox"), std::string::npos) << unscripted.output;
}

// What the system says (here a registry value) and what a saved report holds reach the terminal,
// the exported report and its viewing with their control characters escaped.
TEST_F(ProgramTest, ControlCharactersOfTheSystemAndOfReportsAreShownEscaped) {
  const std::string exported = root.native("out/my-sysprobe.txt");
  ASSERT_TRUE(root.write("out/.keep", ""));
  ASSERT_TRUE(root.write("registry/HKLM.reg", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Dulmo]\r\n"
                                              "\"Owner\"=\"a\x1b[2J\x1b[31mRED\a\r\xc2\x9bx\"\r\n"));
  const ToolRun live = sysprobe("", "expand 1000 Registry>LOCAL_MACHINE\nshow all\nanswer " + exported + "\nclick 3\nexit\n");
  EXPECT_EQ(live.status, 0) << live.output;
  const std::string shown = "Owner=a\\x1B[2J\\x1B[31mRED\\x07\\x0D\\u009Bx";
  ASSERT_TRUE(root.write("out/planted-sysprobe.txt", "Diagnostics\r\n\r\nOperating System\r\n  Owner: b\x1b]0;title\x07\x9b" "1m\r\n"));
  const ToolRun viewed = sysprobe(quoted(exported), "show all\nexit\n");
  const ToolRun planted = sysprobe(quoted(root.native("out/planted-sysprobe.txt")), "show all\nexit\n");
  const std::string report = root.read("out/my-sysprobe.txt");
  for (const std::string* text : {&live.output, &viewed.output, &report, &planted.output}) {
    EXPECT_EQ(text->find_first_of("\x1b\x07\x9b"), std::string::npos) << *text;
    if (text != &planted.output) EXPECT_NE(text->find(shown), std::string::npos) << *text;
  }
  EXPECT_NE(planted.output.find("Owner: b\\x1B]0;title\\x07\\x9B1m"), std::string::npos) << planted.output;
}

// The usage the page shows is the program's own, and both say where Export takes its file from.
TEST_F(ProgramTest, TheHelpIsThePagesUsageAndSaysWhereExportsGo) {
  const char* source = std::getenv("TORQVANE_SOURCE");
  ASSERT_NE(source, nullptr);
  auto page = win::readFile(std::string(source) + "/docs/sysprobe.md");
  ASSERT_TRUE(page);
  // The indented block after "## Usage", its indentation taken off.
  std::string usage;
  const size_t start = page->find("\n    Usage: sysprobe");
  ASSERT_NE(start, std::string::npos);
  for (size_t at = start + 1; at < page->size();) {
    const size_t end = page->find('\n', at);
    const std::string line = page->substr(at, end - at);
    if (!line.empty() && line.rfind("    ", 0) != 0) break;
    usage += (line.size() > 4 ? line.substr(4) : "") + "\n";
    at = end + 1;
  }
  while (usage.size() > 1 && usage.compare(usage.size() - 2, 2, "\n\n") == 0) usage.pop_back();
  const Streams help = apart("--help", "");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, usage);
  EXPECT_NE(help.out.find("\"answer PATH\" line before \"click 3\""), std::string::npos) << help.out;
}

// Standard output holds the window; what failed goes to standard error: a saved report that
// cannot be opened (its box, as a record under a UI script and as a message without one) and a
// failing script line. Standard output that cannot be written fails the run.
TEST_F(ProgramTest, FailuresGoToStandardErrorAndAnUnwritableOutputFailsTheRun) {
  const std::string missing = root.native("saved/missing.zip");
  const struct {
    std::string args, script, out;
    std::string err;      // a part of standard error, absent from standard output
    bool typed = false;   // the script on standard input
  } rows[] = {
      {quoted(missing), "exit\n", "", "[messagebox caption=\"Diagnostics\" text=\"Cannot open diagnostics file!\\n" + missing},  // 0
      {quoted(missing), "", "", "[Diagnostics] Cannot open diagnostics file!\n" + missing},                                      // 1
      {"", "show\nclick 99\nexit\n", "", "ui: no button 99\n"},                                                                   // 2
      {"", "show\nexit\n", "/dev/full", "sysprobe: cannot write the standard output: No space left on device\n"},           // 3
      {"", "show\nexit\n", "&-", "sysprobe: cannot write the standard output: Bad file descriptor\n", true},                   // 4
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.err);
    const Streams run = apart(row.args, row.script, row.out, row.typed);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(row.err), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find(row.err), std::string::npos) << run.out;
  }
  // The window itself stays on standard output.
  const Streams shown = apart("", "show\nexit\n");
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("Buttons: [3 &Export...]"), std::string::npos) << shown.out;
  EXPECT_EQ(shown.err, "");
}

// Every mode checks its output and names the system's reason: the usage and the window typed on
// standard input (which writes out the window before each line it reads), into a full device and
// into a pipe nobody reads (SIGPIPE ignored, as a service manager may start it).
TEST_F(ProgramTest, EveryModeSaysWhyItsOutputCouldNotBeWritten) {
  root.write("typed.ui", "show all\nshow\nexit\n");
  const std::string python = "import os, subprocess, sys\n"
                             "r, w = os.pipe()\n"
                             "os.close(r)\n"
                             "env = dict(os.environ, TORQVANE_ROOT=sys.argv[1])\n"
                             "p = subprocess.run([sys.argv[3]] + sys.argv[4:], stdin=open(sys.argv[2]), stdout=w,\n"
                             "                   stderr=subprocess.PIPE, env=env, restore_signals=False)\n"
                             "sys.stdout.write('%d %s' % (p.returncode, p.stderr.decode()))\n";
  root.write("pipe.py", python);
  for (const std::string args : {"--help", ""}) {
    SCOPED_TRACE("args: " + args);
    const Streams full = apart(args, "show all\nshow\nexit\n", "/dev/full", true);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "sysprobe: cannot write the standard output: No space left on device\n");
    const ToolRun broken = runTool("python3 " + quoted(root.native("pipe.py")) + " " + quoted(root.path()) + " " +
                                   quoted(root.native("typed.ui")) + " " + quoted(program()) + " " + args);
    EXPECT_EQ(broken.output, "1 sysprobe: cannot write the standard output: Broken pipe\n");
  }
}

TEST_F(ProgramTest, ALiveWindowFindsInFoldedSectionsExportsAndReadsTheReportBack) {
  const std::string zip = root.native("reports/sysprobe.zip");
  ASSERT_TRUE(win::makeDirectories(root.native("reports")));
  ToolRun live = sysprobe("", "show\n"
                              "key Ctrl+F\nset 1004 Temporary Files\nclick 1\nshow\n"
                              "expand 1000 Torqvane\nexpand 1000 Torqvane>Veldaris\nshow\n"
                              "answer " + zip + "\nclick 3\nexit\n");
  ASSERT_EQ(live.status, 0) << live.output;
  for (const std::string& seen : {std::string("Buttons: [3 &Export...] [4 &Send...] [2 &Close]"),
                                  std::string("[32789 Refresh]"),
                                  std::string(">     Temporary Files Folder: "),
                                  std::string("      Language: EN (default)"),
                                  std::string("        Location: "),
                                  std::string("text=\"Informations are exported in file:\\n" + zip + "\"")}) {
    EXPECT_NE(live.output.find(seen), std::string::npos) << seen << "\n" << live.output;
  }
  EXPECT_EQ(live.output.find("NOT DETECTED"), std::string::npos) << live.output;
  EXPECT_EQ(live.output.find("Language: ??"), std::string::npos);
  ToolRun check = runTool("unzip -t " + quoted(zip));
  EXPECT_EQ(check.status, 0) << check.output;

  ToolRun saved = sysprobe(quoted(zip), "show all\nexit\n");
  ASSERT_EQ(saved.status, 0) << saved.output;
  EXPECT_NE(saved.output.find("\n    Diagnostics: "), std::string::npos) << saved.output;   // the header line
  EXPECT_NE(saved.output.find("Temporary Files Folder: "), std::string::npos);
  EXPECT_NE(saved.output.find("[3 &Export...] (disabled)"), std::string::npos);
  EXPECT_FALSE(win::fileExists(root.native("tmp/Sysprobe.txt")));   // the extracted text is removed
}

// Exports and Sends started together on one root each make their own report: nothing they write
// has a fixed name in the shared temporary folder.
TEST_F(ProgramTest, ExportsAndSendsStartedTogetherAllLand) {
  installMail();
  ASSERT_TRUE(win::makeDirectories(root.native("out")));
  const std::string run = "env TORQVANE_ROOT=" + quoted(root.path()) + " " + quoted(program());
  const std::string out = quoted(root.native("out"));
  const int exports = 12, sends = 8;
  ToolRun together = runTool("cd " + out + " && for i in $(seq " + std::to_string(exports) + "); do "
                             "(printf 'answer %s\\nclick 3\\nexit\\n' \"$PWD/c$i.zip\" | " + run +
                             " >e$i.log 2>&1; echo \"export $i: $?\" >>status) & done; "
                             "for i in $(seq " + std::to_string(sends) + "); do "
                             "(printf 'answer OK\\nclick 4\\nexit\\n' | " + run + " >s$i.log 2>&1; echo \"send $i: $?\" >>status) & done; "
                             "wait; sort -V status");
  std::string expected;
  for (int i = 1; i <= exports; ++i) expected += "export " + std::to_string(i) + ": 0\n";
  for (int i = 1; i <= sends; ++i) expected += "send " + std::to_string(i) + ": 0\n";
  EXPECT_EQ(together.output, expected) << runTool("cat " + out + "/*.log").output;
  for (int i = 1; i <= exports; ++i) {
    const ToolRun check = runTool("unzip -tq " + quoted(root.native("out/c" + std::to_string(i) + ".zip")));
    EXPECT_EQ(check.status, 0) << check.output;
  }
  EXPECT_EQ(win::listFiles(root.native("outbox") + "/*.eml").size(), static_cast<size_t>(sends));
  EXPECT_TRUE(win::listFiles(root.native("tmp") + "/*", true).empty());
}

// An Export or Send that fails ends the run with status 1 and says why on standard error; an
// Export over an older report on a full disk keeps the older report whole.
TEST_F(ProgramTest, AFailedExportOrSendEndsTheRunWithOneAndSaysWhy) {
  installMail();
  ASSERT_TRUE(root.write("out/keep.zip", "kept"));
  ASSERT_EQ(chmod(root.native("out/keep.zip").c_str(), 0444), 0);
  ASSERT_TRUE(win::makeDirectories(root.native("out/t2")));
  const struct {
    std::string script;
    std::string err;
  } rows[] = {
      {"answer " + root.native("out/keep.zip") + "\nanswer Yes\nclick 3\nexit\n",
       "Cannot write file:\\n" + root.native("out/keep.zip") + "\\nPermission denied."},                 // 0
      {"answer " + root.native("out/t2") + "\nclick 3\nexit\n",
       "Cannot write file:\\n" + root.native("out/t2") + "\\nIs a directory."},                         // 1
      {"answer " + root.native("out/keep") + "\nclick 3\nexit\n", ""},                                   // 2: nobody's answer keeps it
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.script);
    const Streams run = apart("", row.script);
    EXPECT_EQ(run.status, row.err.empty() ? 0 : 1) << run.err;
    EXPECT_NE(run.err.find(row.err), std::string::npos) << run.err;
    EXPECT_EQ(root.read("out/keep.zip"), "kept");
  }
  const Streams kept = apart("", "answer " + root.native("out/keep") + "\nclick 3\nexit\n");
  EXPECT_NE(kept.out.find("keep.zip already exists.\\nDo you want to replace it?\" buttons=\"YesNo\" icon=\"Warning\" "
                          "default=\"No\" answer=\"No\""), std::string::npos) << kept.out;

  // A Send whose temporary archive cannot be made: the temporary folder is a file.
  std::filesystem::remove_all(root.native("tmp"));
  ASSERT_TRUE(root.write("tmp", "a file where the folder was"));
  const Streams send = apart("", "answer OK\nclick 4\nexit\n");
  EXPECT_EQ(send.status, 1) << send.err;
  EXPECT_NE(send.err.find("Cannot create ZIP file!\\n" + root.native("tmp") + "\\nNot a directory."), std::string::npos)
      << send.err;

  // A Send whose mail cannot be written: the outbox is a file. The reason, on standard error.
  std::filesystem::remove_all(root.native("tmp"));
  ASSERT_TRUE(win::makeDirectories(root.native("tmp")));
  ASSERT_TRUE(root.write("outbox", "a file where the folder was"));
  const Streams mail = apart("", "answer OK\nclick 4\nexit\n");
  EXPECT_EQ(mail.status, 1) << mail.err;
  EXPECT_NE(mail.err.find("Cannot send mail!\\n" + root.native("outbox") + ": Not a directory."), std::string::npos)
      << mail.err;

  // A full disk: the older report stays whole, as archive and as text.
  const std::string full = root.native("full");
  ASSERT_TRUE(root.write("full/old.zip", "an older report"));
  ASSERT_TRUE(root.write("full/old.txt", "an older report"));
  const int status = testsupport::withFaultyFolder(full, testsupport::DiskFault::Full, [&] {
    int failed = 0;
    for (const char* name : {"old.zip", "old.txt"}) {
      const Streams run = apart("", "answer " + full + "/" + name + "\nanswer Yes\nclick 3\nexit\n");
      const bool said = run.err.find("Cannot write file:\\n" + full + "/" + name + "\\nNo space left on device.") !=
                        std::string::npos;
      failed += run.status == 1 && said ? 1 : 0;
    }
    return failed;
  }, root.native("after"));
  if (status < 0) GTEST_SKIP() << "no private mount for a full disk on this system";
  EXPECT_EQ(status, 2);
  EXPECT_EQ(root.read("after/old.zip"), "an older report");
  EXPECT_EQ(root.read("after/old.txt"), "an older report");
  EXPECT_EQ(win::listFiles(root.native("after") + "/*", true), (std::vector<std::string>{"old.txt", "old.zip"}));
}

// A Send whose mail program has not ended when the program is ended by a signal leaves no
// temporary archive: the program ends by that signal, the mail in the outbox.
TEST_F(ProgramTest, ASendEndedByASignalLeavesNoArchive) {
  installMail();
  ASSERT_TRUE(root.write("tools/sendmail", "#!/bin/sh\necho $$ > " + quoted(root.native("mailpid")) + "\nexec sleep 30\n"));
  root.write("script.ui", "answer OK\nclick 4\nexit\n");
  const ToolRun run = runTool(
      "env TORQVANE_ROOT=" + quoted(root.path()) + " TORQVANE_UI_SCRIPT=" + quoted(root.native("script.ui")) + " " +
      quoted(program()) + " </dev/null >/dev/null 2>&1 & p=$!; for i in $(seq 400); do [ -s " +
      quoted(root.native("mailpid")) + " ] && break; sleep 0.05; done; kill -TERM $p; wait $p; echo \"status $?\"; "
      "kill $(cat " + quoted(root.native("mailpid")) + ")");
  EXPECT_EQ(run.output, "status 143\n");
  EXPECT_TRUE(win::listFiles(root.native("tmp") + "/*.*").empty());
  EXPECT_TRUE(win::fileExists(root.native("outbox/mail-0001.eml")));
}

// The shared temporary folder of a root is written by the group: links planted there under the
// names the program once used lead nowhere.
TEST_F(ProgramTest, LinksPlantedInTheTemporaryFolderAreNeverWrittenThrough) {
  installMail();
  ASSERT_TRUE(root.write("victim.txt", "the victim's file"));
  for (const char* name : {"tmp/Sysprobe.txt", "tmp/Sysprobe.zip"})
    std::filesystem::create_symlink(root.native("victim.txt"), root.native(name));
  const std::string zip = root.native("out/r1.zip");
  ASSERT_TRUE(win::makeDirectories(root.native("out")));
  EXPECT_EQ(apart("", "answer " + zip + "\nclick 3\nexit\n").status, 0);
  EXPECT_EQ(apart(quoted(zip), "exit\n").status, 0);
  EXPECT_EQ(apart("", "answer OK\nclick 4\nexit\n").status, 0);
  EXPECT_EQ(root.read("victim.txt"), "the victim's file");
  EXPECT_EQ(win::listFiles(root.native("tmp") + "/*", true), (std::vector<std::string>{"Sysprobe.txt", "Sysprobe.zip"}));
  EXPECT_EQ(win::listFiles(root.native("outbox") + "/*.eml").size(), 1u);
}

// A window kept open for many Exports stays the same size: 1 000 more Exports than another run
// (about 1 KB each when everything shown was held) leave its largest size where it was. A run's
// largest size varies by some 300 KB from run to run, so each figure is the least of two runs, the
// two at once (each Export gathers every section anew, the processor's clock measured for 50 ms).
TEST_F(ProgramTest, AWindowStaysTheSameSizeOverManyExports) {
  if (testsupport::kAddressSanitized) GTEST_SKIP() << "the address sanitizer holds freed memory in quarantine: sizes say nothing";
  ASSERT_TRUE(win::makeDirectories(root.native("out")));
  auto largest = [&](int exports, const std::string& run) {
    std::string script;
    for (int i = 0; i < exports; ++i) script += "answer " + root.native("out/" + run + ".txt") + "\nanswer Yes\nclick 3\n";
    root.write(run + ".ui", script + "exit\n");
    runTool("env TORQVANE_ROOT=" + quoted(root.path()) + " TORQVANE_UI_SCRIPT=" + quoted(root.native(run + ".ui")) +
            " /usr/bin/time -o " + quoted(root.native(run + ".size")) + " -f %M " + quoted(program()) +
            " </dev/null >/dev/null");
    const std::string size = root.read(run + ".size");
    return size.empty() ? -1L : std::stol(size);
  };
  auto leastOfTwo = [&](int exports) {
    long first = -1;
    std::thread other([&] { first = largest(exports, "a" + std::to_string(exports)); });
    const long second = largest(exports, "b" + std::to_string(exports));
    other.join();
    return std::min(first, second);
  };
  const long few = leastOfTwo(30), many = leastOfTwo(1030);
  ASSERT_GT(few, 0);
  EXPECT_LT(many - few, 400) << few << " KB, then " << many << " KB";
}

TEST_F(ProgramTest, ACopiedRootRunsWithoutTheBuild) {
  // Every program and library of the root finds the others relative to itself.
  for (const char* folder : {"bin", "tools"}) {
    for (const auto& entry : std::filesystem::directory_iterator(install() + "/" + folder)) {
      ToolRun elf = runTool("readelf -d " + quoted(entry.path().string()) + " | grep -E 'RUNPATH|RPATH'");
      if (elf.output.find("path: [") == std::string::npos) continue;
      SCOPED_TRACE(entry.path().string());
      std::string paths = elf.output.substr(elf.output.find("path: [") + 7);
      paths = paths.substr(0, paths.find(']'));
      for (size_t at = 0; at <= paths.size();) {
        size_t end = paths.find(':', at);
        if (end == std::string::npos) end = paths.size();
        EXPECT_EQ(paths.substr(at, 7), "$ORIGIN") << paths;
        at = end + 1;
      }
    }
  }
  // A copy of the program and its libraries loads its own libraries and runs.
  const std::string copy = root.native("copy/bin");
  ASSERT_TRUE(win::makeDirectories(copy));
  for (const char* file : {"sysprobe", "libtqwin.so", "libtqmfc.so", "libtqforms.so"})
    std::filesystem::copy_file(install() + "/bin/" + file, copy + "/" + file);
  std::filesystem::permissions(copy + "/sysprobe", std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  ToolRun libraries = runTool("env LD_TRACE_LOADED_OBJECTS=1 " + quoted(copy + "/sysprobe"));
  EXPECT_NE(libraries.output.find("libtqwin.so => " + copy + "/libtqwin.so"), std::string::npos) << libraries.output;
  EXPECT_NE(libraries.output.find("libtqmfc.so => " + copy + "/libtqmfc.so"), std::string::npos) << libraries.output;
  root.write("copy/script.ui", "show\nexit\n");
  ToolRun run = runTool("env -u TORQVANE_ROOT TORQVANE_UI_SCRIPT=" + quoted(root.native("copy/script.ui")) + " " +
                        quoted(copy + "/sysprobe") + " </dev/null");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Tree 1000:"), std::string::npos) << run.output;
}

// A person at a terminal (a pseudo-terminal made by script(1)) sees the window before the prompt.
TEST_F(ProgramTest, AtATerminalTheWindowIsShownFirst) {
  const std::string inner = "env TORQVANE_ROOT=" + quoted(root.path()) + " " + quoted(program());
  ToolRun run = runTool("printf 'exit\\n' | script -qec " + quoted(inner) + " /dev/null");
  const size_t window = run.output.find("Tree 1000:"), prompt = run.output.find("sysprobe> ");
  ASSERT_NE(window, std::string::npos) << run.output;
  ASSERT_NE(prompt, std::string::npos) << run.output;
  EXPECT_LT(window, prompt) << run.output;
}

}  // namespace
