// cadhost at a terminal (a pseudo terminal, keys as a keyboard sends them): Ctrl-C and Escape
// cancel wherever the session waits and break a runaway AutoLISP loop, and the session goes on
// with its drawing; Ctrl-D cancels a prompt; QUIT and Ctrl-D at "Command:" ask before unsaved
// changes are dropped; a Yes/No message box asks again. A script run ends as it does, and names
// the changes it did not save; so does a session ended by a signal while it waits for input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/killedsave.h"
#include "testsupport/process.h"
#include "testsupport/terminal.h"
#include "win/files.h"
#include "win/testing.h"

namespace {

using testsupport::env;
using testsupport::Terminal;

// In a child: a signal that dumps core (SIGQUIT) writes no core file.
void noCoreFiles() {
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

// cadhost started with `args` in `folder`, standard input from /dev/null, output and error into
// out.txt and err.txt there; answers its process id.
pid_t startHost(const std::vector<std::string>& args, const std::string& folder) {
  const pid_t host = ::fork();
  if (host != 0) return host;
  noCoreFiles();
  if (::chdir(folder.c_str()) != 0) ::_exit(126);
  const int in = ::open("/dev/null", O_RDONLY);
  const int o = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int e = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(in, 0);
  ::dup2(o, 1);
  ::dup2(e, 2);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

int waitFor(pid_t host) {
  int status = 0;
  while (::waitpid(host, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return status;
}

class CadhostTerminal : public ::testing::Test {
 protected:
  win::test::TempRoot root;
  const std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/probe.arx";
  const std::string mfcprobe = env("TORQVANE_BUILD") + "/tests-bin/mfcprobe.arx";

  // A session with the test modules (a plug-in's prompt, a dialog, a message box), at "Command:"
  // with one line in its drawing unless `withALine` is false.
  std::unique_ptr<Terminal> startSession(bool withALine = true) {
    auto t = std::make_unique<Terminal>(
        std::vector<std::string>{cadhost, "--root", root.path(), "--load", probe, "--load", mfcprobe});
    EXPECT_TRUE(t->started());
    EXPECT_TRUE(t->waitFor("Command: ")) << t->screen();
    if (!withALine) return t;
    t->line("LINE 0,0 10,10");
    EXPECT_TRUE(t->waitFor("[Undo]: ")) << t->screen();
    t->line("");
    EXPECT_TRUE(t->waitFor("Command: ")) << t->screen();
    return t;
  }

  static ::testing::AssertionResult shows(Terminal& t, const std::string& text) {
    if (t.waitFor(text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" did not show:\n" << t.screen();
  }

  // The session takes commands, and its drawing holds what it had and what they add.
  static ::testing::AssertionResult goesOn(Terminal& t, int linesBefore) {
    t.line("LINE 20,20 30,30");
    if (auto r = shows(t, "[Undo]: "); !r) return r;
    t.line("");
    if (auto r = shows(t, "Command: "); !r) return r;
    t.line("(sslength (ssget \"X\"))");
    return shows(t, "\n" + std::to_string(linesBefore + 1) + "\nCommand: ");
  }
};

// Each row reaches a place where the session waits (or runs), presses a key there, and sees the
// cancel; the session then goes on.
TEST_F(CadhostTerminal, CancelKeysComeBackToTheCommandPrompt) {
  const std::string ctrlC = Terminal::kCtrlC, escape = std::string(Terminal::kEscape) + "\r", ctrlD = Terminal::kCtrlD;
  struct Case {
    const char* where;
    const char* typed;    // what gets there
    const char* waitsAt;  // what shows when it is there
    std::string key;
    const char* shows;    // what shows after the key
  };
  const Case cases[] = {
      /* 1 */ {"Command:", "", "", ctrlC, "*Cancel*"},
      /* 2 */ {"a host command's prompt", "LINE", "Specify first point: ", ctrlC, "*Cancel*"},
      /* 3 */ {"a plug-in's prompt", "PROBECIRCLE", "Centre of the probe circle: ", ctrlC, "*Cancel*"},
      /* 4 */ {"a dialog's prompt", "MFCDIALOG", "Dialog: ", ctrlC, "dialog ended with 2"},
      /* 5 */ {"a runaway AutoLISP loop", "(progn (princ (strcat \"loo\" \"ping\")) (while t))", "looping", ctrlC,
               "; error: Function cancelled"},
      /* 6 */ {"Command:", "", "", escape, "*Cancel*"},
      /* 7 */ {"a host command's prompt", "LINE", "Specify first point: ", escape, "*Cancel*"},
      /* 8 */ {"a plug-in's prompt", "PROBECIRCLE", "Centre of the probe circle: ", escape, "*Cancel*"},
      /* 9 */ {"a dialog's prompt", "MFCDIALOG", "Dialog: ", escape, "dialog ended with 2"},
      /* 10 */ {"a host command's prompt", "LINE", "Specify first point: ", ctrlD, "*Cancel*"},
      /* 11 */ {"a plug-in's prompt", "PROBECIRCLE", "Centre of the probe circle: ", ctrlD, "*Cancel*"},
      /* 12 */ {"a dialog's prompt", "MFCDIALOG", "Dialog: ", ctrlD, "dialog ended with 2"},
  };
  auto cancels = [&](const Case& c) -> ::testing::AssertionResult {
    std::unique_ptr<Terminal> t = startSession();
    if (*c.typed) {
      t->line(c.typed);
      if (auto r = shows(*t, c.waitsAt); !r) return r;
    }
    t->type(c.key);
    if (auto r = shows(*t, c.shows); !r) return r;
    if (auto r = shows(*t, "Command: "); !r) return r;
    return goesOn(*t, 1);
  };
  int row = 0;
  for (const Case& c : cases) EXPECT_TRUE(cancels(c)) << "row " << ++row << ": " << c.where;
}

// A cancel key at a message box answers Cancel only where the box has that button: a Yes/No box
// says so and asks again, rather than taking its default, Yes.
TEST_F(CadhostTerminal, ACancelKeyAtAYesNoBoxAsksAgain) {
  std::unique_ptr<Terminal> t = startSession(false);
  t->line("PROBEASK");
  ASSERT_TRUE(shows(*t, "answer (YesNo)? "));
  t->type(Terminal::kCtrlC);
  EXPECT_TRUE(shows(*t, "The box has no Cancel button: answer one of its buttons."));
  EXPECT_TRUE(shows(*t, "answer (YesNo)? "));
  t->line("No");
  EXPECT_TRUE(shows(*t, "The answer was No"));
}

// QUIT, and Ctrl-D at "Command:", ask CLOSE's question when the drawing has unsaved changes: Yes
// saves (asking for a name, as the drawing has none), No ends without saving, a cancel key comes
// back to "Command:" with the drawing as it was. Without changes they end at once.
TEST_F(CadhostTerminal, QuitAndCtrlDAtTheCommandPromptAskBeforeDroppingChanges) {
  const std::string quit = "QUIT\r", ctrlD = Terminal::kCtrlD, ctrlC = Terminal::kCtrlC;
  const std::string escape = std::string(Terminal::kEscape) + "\r";
  const std::string saveAs = root.native("kept");
  struct Case {
    std::string ends;
    bool withALine;
    std::string answer;  // "" when nothing is asked
    bool saved;
    int status;  // -1: the session goes on
  };
  const Case cases[] = {
      /* 1 */ {quit, true, "Yes\r", true, 0},
      /* 2 */ {quit, true, "No\r", false, 0},
      /* 3 */ {quit, true, escape, false, -1},
      /* 4 */ {quit, true, ctrlD, false, -1},
      /* 5 */ {ctrlD, true, "\r", true, 0},  // Enter takes the default, Yes
      /* 6 */ {ctrlD, true, "No\r", false, 0},
      /* 7 */ {ctrlD, true, ctrlC, false, -1},
      /* 8 */ {quit, false, "", false, 0},
      /* 9 */ {ctrlD, false, "", false, 0},
  };
  auto ends = [&](const Case& c) -> ::testing::AssertionResult {
    win::removeFile(saveAs + ".dxf");
    std::unique_ptr<Terminal> t = startSession(c.withALine);
    t->type(c.ends);
    if (!c.answer.empty()) {
      if (auto r = shows(*t, "Save changes to Drawing1.dxf? [Yes/No] <Yes>: "); !r) return r;
      t->type(c.answer);
      if (c.saved) {
        if (auto r = shows(*t, "Save drawing as <Drawing1.dxf>: "); !r) return r;
        t->line(saveAs);
      }
    }
    if (c.status < 0) {
      if (auto r = shows(*t, "Command: "); !r) return r;
      return goesOn(*t, 1);
    }
    const int status = t->exitStatus();
    const bool asked = t->screen().find("Save changes") != std::string::npos;
    if (status != c.status || asked != !c.answer.empty() || win::fileExists(saveAs + ".dxf") != c.saved ||
        t->screen().find("not saved") != std::string::npos)
      return ::testing::AssertionFailure() << "exit status " << status << ", saved "
                                           << win::fileExists(saveAs + ".dxf") << ":\n" << t->screen();
    return ::testing::AssertionSuccess();
  };
  int row = 0;
  for (const Case& c : cases) EXPECT_TRUE(ends(c)) << "row " << ++row;
}

// A script run ends as it did (a QUIT in it too), and names on standard error each drawing whose
// changes nothing saved.
TEST_F(CadhostTerminal, ScriptRunsNameTheChangesTheyDidNotSave) {
  const std::string said = "cadhost: the changes to Drawing1.dxf were not saved";
  struct Case {
    const char* script;
    bool save;
    bool named;
  };
  const Case cases[] = {
      /* 1 */ {"LINE 0,0 1,1 \nQUIT\nLINE 2,2 3,3 \n", false, true},
      /* 2 */ {"LINE 0,0 1,1 \n", false, true},
      /* 3 */ {"LINE 0,0 1,1 \nQUIT\n", true, false},
      /* 4 */ {"(+ 1 2)\nQUIT\n", false, false},
      /* 5 */ {"LINE 0,0 1,1 \nQSAVE\nsaved\n", false, false},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << ++row << ": " << c.script);
    root.write("s.scr", c.script);
    std::string command = "cd '" + root.path() + "' && '" + cadhost + "' --root '" + root.path() + "' --script s.scr";
    if (c.save) command += " --save out.dxf";
    // Standard error only, then the exit status.
    const std::string err = testsupport::commandOutput(command + " 2>&1 >/dev/null; echo \"exit status $?\"");
    EXPECT_NE(err.find("exit status 0"), std::string::npos) << err;
    EXPECT_EQ(err.find(said) != std::string::npos, c.named) << err;
  }
}

// A session whose input is a pipe held open, ended by a signal while it waits at "Command:":
// standard error names each drawing whose changes were not saved (none that were saved), and the
// host ends by that signal.
TEST_F(CadhostTerminal, ASignalNamesTheDrawingsItDropped) {
  struct Case {
    int signal;
    const char* input;
    std::vector<const char*> named;
    std::vector<const char*> notNamed;
  };
  const Case cases[] = {
      /* 1 */ {SIGTERM, "LINE 0,0 1,1 \n", {"Drawing1.dxf"}, {}},
      /* 2 */ {SIGINT, "LINE 0,0 1,1 \n", {"Drawing1.dxf"}, {}},
      /* 3 */ {SIGHUP, "LINE 0,0 1,1 \n", {"Drawing1.dxf"}, {}},
      /* 4 */ {SIGTERM, "LINE 0,0 1,1 \nQSAVE\nkept\n", {}, {"kept.dxf", "Drawing1.dxf"}},
      /* 5 */ {SIGTERM, "LINE 0,0 1,1 \nQSAVE\nkept\nNEW Second\nLINE 0,0 1,1 \n", {"Second.dxf"}, {"kept.dxf"}},
      /* 6 */ {SIGQUIT, "LINE 0,0 1,1 \n", {"Drawing1.dxf"}, {}},
      /* 7 */ {SIGUSR1, "LINE 0,0 1,1 \n", {"Drawing1.dxf"}, {}},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << ++row << ": " << ::strsignal(c.signal));
    // Each row in a folder of its own, so that no file of an earlier row is taken for its own.
    const std::string folder = root.native("row" + std::to_string(row));
    ASSERT_TRUE(root.write("row" + std::to_string(row) + "/err.txt", ""));
    const std::string out = folder + "/out.txt", err = folder + "/err.txt";
    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    const pid_t host = ::fork();
    ASSERT_GE(host, 0);
    if (host == 0) {
      noCoreFiles();
      ::dup2(input[0], 0);
      ::close(input[0]);
      ::close(input[1]);
      const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(o, 1);
      ::dup2(e, 2);
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      ::execl(cadhost.c_str(), cadhost.c_str(), "--root", root.path().c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(input[0]);
    const std::string lines = std::string(c.input) + "(princ (strcat \"wait\" \"ing\"))\n";
    ASSERT_EQ(::write(input[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    // The host waits at "Command:" once the last line has run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto waiting = [&] {
      const std::string shown = testsupport::readText(out);
      const size_t at = shown.find("waiting");
      return at != std::string::npos && shown.find("Command: ", at) != std::string::npos;
    };
    while (!waiting() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(waiting()) << testsupport::readText(out);
    ::kill(host, c.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(host, &status, 0), host);
    ::close(input[1]);
    const std::string said = testsupport::readText(err);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "wait status " << status << "\n" << said;
    EXPECT_NE(said.find(std::string("cadhost: ended by SIG") + ::sigabbrev_np(c.signal) + "."), std::string::npos)
        << said;
    for (const char* drawing : c.named)
      EXPECT_NE(said.find(std::string("the changes to ") + drawing + " were not saved"), std::string::npos)
          << drawing << "\n" << said;
    for (const char* drawing : c.notNamed)
      EXPECT_EQ(said.find(std::string("the changes to ") + drawing), std::string::npos) << drawing << "\n" << said;
  }
}

// A signal while the host waits for the rest of a drawing coming down a FIFO ends it at once; one
// during the save at the end is said once the save is done. Either way the host says so and ends
// by it: a --save into a FIFO of a small pipe holds the host in its save while the signal comes.
TEST_F(CadhostTerminal, ASignalEndsAWaitingReadAtOnceAndTheLastSaveOnceItIsDone) {
  const std::string drawing =
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n5\n0\nENDSEC\n0\nEOF\n";
  struct Case {
    bool inTheSave;  // else in the read
    int signal;
  };
  const Case cases[] = {{false, SIGTERM}, {false, SIGQUIT}, {true, SIGTERM}, {true, SIGHUP}};
  // A write into a FIFO whose reader has gone must fail, not end the test.
  const auto previous = ::signal(SIGPIPE, SIG_IGN);
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << ++row << (c.inTheSave ? ": the save, " : ": the read, ")
                                    << ::strsignal(c.signal));
    const std::string name = "row" + std::to_string(row);
    ASSERT_TRUE(root.write(name + "/s.scr", "LINE 0,0 1,1 \n"));
    const std::string folder = root.native(name), fifo = folder + "/pipe.dxf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::vector<std::string> args = {cadhost, "--root", root.path(), "--script", "s.scr"};
    args.insert(args.end(), {c.inTheSave ? "--save" : "--open", fifo});
    // The save's writes wait for a pipe that holds less than the drawing.
    const int saveFd = c.inTheSave ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    if (c.inTheSave) ASSERT_EQ(::fcntl(saveFd, F_SETPIPE_SZ, 4096), 4096);
    const pid_t host = startHost(args, folder);
    ASSERT_GT(host, 0);
    std::string saved;
    int ended = -1;
    if (c.inTheSave) {
      const int fd = saveFd;
      pollfd written{fd, POLLIN, 0};
      ASSERT_EQ(::poll(&written, 1, 20000), 1);  // the save has begun
      ::kill(host, c.signal);
      ASSERT_EQ(::fcntl(fd, F_SETFL, 0), 0);
      char buffer[4096];
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;)
        if (n > 0) saved.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR) break;
      ::close(fd);
    } else {
      const int fd = ::open(fifo.c_str(), O_WRONLY);  // the read has begun once this opens
      ASSERT_GE(fd, 0);
      const size_t half = drawing.size() / 2;
      EXPECT_EQ(::write(fd, drawing.data(), half), static_cast<ssize_t>(half));
      ::kill(host, c.signal);
      // The host waits for no more: it ends without the rest (whose write then fails).
      for (int i = 0; i < 200 && ended < 0; ++i) {
        int got = 0;
        if (::waitpid(host, &got, WNOHANG) == host) ended = got;
        else std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (ended < 0) ADD_FAILURE() << "the host waited for the rest of the drawing";
      (void)!::write(fd, drawing.data() + half, drawing.size() - half);
      ::close(fd);
      if (ended < 0) ended = waitFor(host);
    }
    const int status = c.inTheSave ? waitFor(host) : ended;
    const std::string out = testsupport::readText(folder + "/out.txt");
    const std::string err = testsupport::readText(folder + "/err.txt");
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "wait status " << status << "\n" << err;
    EXPECT_NE(err.find(std::string("cadhost: ended by SIG") + ::sigabbrev_np(c.signal) + ".\n"), std::string::npos)
        << err;
    if (c.inTheSave) {
      EXPECT_GE(saved.size(), 4u);
      EXPECT_EQ(saved.substr(saved.size() - 4), "EOF\n") << "the save did not end";
      EXPECT_NE(out.find("saved the drawing as"), std::string::npos) << out;
      EXPECT_EQ(err.find("were not saved"), std::string::npos) << err;
    } else {
      EXPECT_EQ(out.find("LINE"), std::string::npos) << "the script ran:\n" << out;
    }
  }
  ::signal(SIGPIPE, previous);
}

// A second signal during a save ends the host at once; the drawing keeps its old contents whole
// and the partial copy beside it is removed. strace sends the first signal as the save's
// temporary is finished (its mode set), the second as it is synced, before it replaces the file.
TEST_F(CadhostTerminal, ASecondSignalDuringASaveLeavesNoPartialCopy) {
  if (const std::string why = testsupport::whyNoKillInjection(); !why.empty()) GTEST_SKIP() << why;
  const std::string old = "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
  int row = 0;
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal));
    const std::string name = "row" + std::to_string(++row);
    ASSERT_TRUE(root.write(name + "/work.dxf", old));
    ASSERT_TRUE(root.write(name + "/line.scr", "LINE 0,0 1,1 \n"));
    const std::string folder = root.native(name);
    const std::string sig = std::string("SIG") + ::sigabbrev_np(signal);
    const std::string sent = std::string(":signal=") + ::sigabbrev_np(signal) + ":when=1";
    const int status = testsupport::runProgramStatus(
        {testsupport::kStrace, "-o", "/dev/null", "-qq", "-e", "trace=fchmod,fsync", "-e", "inject=fchmod" + sent,
         "-e", "inject=fsync" + sent, cadhost, "--root", root.path(), "--open", folder + "/work.dxf", "--script",
         folder + "/line.scr", "--save", folder + "/work.dxf"},
        "/dev/null", folder + "/out.txt", folder + "/err.txt");
    const std::string err = testsupport::readText(folder + "/err.txt");
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "wait status " << status << "\n" << err;
    EXPECT_EQ(testsupport::readText(folder + "/work.dxf"), old);
    EXPECT_EQ(testsupport::leftTemporaries(folder, "work.dxf"), std::vector<std::string>{});
  }
}

// A signal while a drawing file is read ends the session there, at the reader's cancel point,
// not once the drawing has opened: strace sends it as the file is opened to be read, and the
// open's note about the drawing's self-referencing block is never said.
TEST_F(CadhostTerminal, ASignalWhileADrawingIsReadEndsTheSessionThere) {
  if (const std::string why = testsupport::whyNoKillInjection(); !why.empty()) GTEST_SKIP() << why;
  std::string drawing = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nSELF\n70\n0\n10\n0\n20\n0\n30\n0\n"
                        "0\nINSERT\n8\n0\n2\nSELF\n10\n1\n20\n1\n30\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
                        "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 200; ++i)
    drawing += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n30\n0\n11\n" + std::to_string(i) + "\n21\n5\n31\n0\n";
  drawing += "0\nENDSEC\n0\nEOF\n";
  ASSERT_TRUE(root.write("drawings/self.dxf", drawing));
  ASSERT_TRUE(root.write("line.scr", "LINE 0,0 1,1 \n"));
  const std::string file = root.native("drawings/self.dxf");
  // the reader opens the file in its folder as it holds it: the first open relative to that folder
  const int status = testsupport::runProgramStatus(
      {testsupport::kStrace, "-o", "/dev/null", "-qq", "-e", "trace=openat", "-e", "inject=openat:signal=TERM:when=1",
       "-P", root.native("drawings"), cadhost, "--root", root.path(), "--open", file, "--script", root.native("line.scr")},
      "/dev/null", root.native("out.txt"), root.native("err.txt"));
  const std::string out = testsupport::readText(root.native("out.txt"));
  const std::string err = testsupport::readText(root.native("err.txt"));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "wait status " << status << "\n" << err;
  EXPECT_NE(err.find("cadhost: ended by SIGTERM."), std::string::npos) << err;
  EXPECT_EQ(out.find("references itself"), std::string::npos) << out;
  EXPECT_EQ(out.find("LINE"), std::string::npos) << out;
}

// Standard output into a pipe whose reader has gone costs no drawing: the host saves it, says
// that the output could not be written and fails the run.
TEST_F(CadhostTerminal, AClosedOutputPipeCostsNoDrawing) {
  ASSERT_TRUE(root.write("l.scr", "LINE 0,0 1,1 \n"));
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  ::close(output[0]);
  const pid_t host = ::fork();
  ASSERT_GE(host, 0);
  if (host == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    ::dup2(output[1], 1);
    const int e = ::open(root.native("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(e, 2);
    ::execl(cadhost.c_str(), cadhost.c_str(), "--root", root.path().c_str(), "--script", root.native("l.scr").c_str(),
            "--save", root.native("p.dxf").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(output[1]);
  const int status = waitFor(host);
  const std::string err = testsupport::readText(root.native("err.txt"));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status << "\n" << err;
  EXPECT_NE(err.find("cadhost: the output could not be written: Broken pipe."), std::string::npos) << err;
  EXPECT_NE(testsupport::readText(root.native("p.dxf")).find("LINE"), std::string::npos);
}

}  // namespace
