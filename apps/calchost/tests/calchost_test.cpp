// calchost: measuring answers, the protocol tool, and a whole host run of a small program that
// logs in, measures, receives 1005 and 1003 and hands back.
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "answers.h"
#include "commands.h"
#include "outside/budgets.h"
#include "pylarn/wire.h"
#include "win/end_by_signal.h"
#include "win/files.h"
#include "win/testing.h"
#include "xavcomm/store.h"
#include "testsupport/faultydisk.h"
#include "testsupport/locks.h"
#include "testsupport/process.h"
#include "testsupport/users.h"

namespace {

using testsupport::env;

// A run of a protocol by one of the test's users.
struct TestRun {
  testsupport::TestUser user;
  const char* protocol;
};

struct Output {
  int status = -1;
  std::string out;   // standard output and error, in the order they were read
  std::string err;   // standard error alone
};

// Runs a program with an argument vector and collects its standard output and error; with
// `stdoutFile`, its standard output goes to that file instead.
Output runProgram(const std::vector<std::string>& args, const char* stdoutFile = nullptr) {
  int outFds[2], errFds[2];
  if (::pipe(outFds) != 0) return {};
  if (::pipe(errFds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(stdoutFile ? ::open(stdoutFile, O_WRONLY) : outFds[1], 1);
    ::dup2(errFds[1], 2);
    for (int fd : {outFds[0], outFds[1], errFds[0], errFds[1]}) ::close(fd);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(outFds[1]);
  ::close(errFds[1]);
  Output result;
  pollfd fds[2] = {{outFds[0], POLLIN, 0}, {errFds[0], POLLIN, 0}};
  char buffer[4096];
  for (int open = 2; open > 0;) {
    if (::poll(fds, 2, -1) < 0) break;
    for (pollfd& f : fds) {
      if (f.fd < 0 || f.revents == 0) continue;
      const ssize_t n = ::read(f.fd, buffer, sizeof buffer);
      if (n <= 0) {
        ::close(f.fd);
        f.fd = -1;
        --open;
        continue;
      }
      result.out.append(buffer, static_cast<size_t>(n));
      if (f.fd == errFds[0]) result.err.append(buffer, static_cast<size_t>(n));
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Starts a program with its standard output and error into files and waits until its output
// holds `awaited` (30 s at most); answers its process number, or -1 (the program then killed)
// when that never came.
pid_t startAndAwait(const std::vector<std::string>& args, const std::string& out, const std::string& err,
                    const std::string& awaited) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  for (int i = 0; i < 600; ++i) {
    if (testsupport::readText(out).find(awaited) != std::string::npos) return pid;
    ::usleep(50 * 1000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

// Binds a socket at `path` in a folder of its own and closes it: a socket file nobody listens on,
// as a run killed outright leaves.
// The folder of the socket of calchost process `pid` in `tmp` (calchost-PID-XXXXXX, a name
// nobody could take ahead of the run); "" when there is none.
std::string runFolder(const std::string& tmp, pid_t pid) {
  std::error_code ec;
  const std::string prefix = "calchost-" + std::to_string(pid) + "-";
  for (const auto& entry : std::filesystem::directory_iterator(tmp, ec))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) return entry.path().string();
  return "";
}

bool bindOnly(const std::string& path) {
  ::mkdir(path.substr(0, path.rfind('/')).c_str(), 0700);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  socklen_t length = 0;
  int folderFd = -1;
  const sockaddr_un address = pylarn::socketAddress(path, length, folderFd);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  ::close(fd);
  return bound;
}

class CalchostTest : public win::test::RootTest {
 protected:
  int tool(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return calchost::protocolCommand(args, out, err);
  }
  std::ostringstream out, err;

  // Lays out what shelltestcalc needs, with a UI script (tmp/wait.ui) that waits up to 30 s for
  // the host message `code`.
  void layOutWaitingProgram(const char* code) {
    for (const char* part : {"tools", "bin/calc.lng", "bin/shelltestcalc.lng"}) ASSERT_TRUE(root.copyFromInstall(part)) << part;
    ASSERT_TRUE(root.write("tmp/wait.ui", std::string("wait host-message 30000 ") + code + "\n"));
  }
  std::string waitingProgram() const { return install + "/bin/shelltestcalc"; }
  // calchost's command line that runs that program with its UI script on the protocol `name` the
  // run makes; `more` options go before the timeout.
  std::vector<std::string> waitingRunArgs(const std::string& name, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"/usr/bin/env", "TORQVANE_UI_SCRIPT=" + root.native("tmp/wait.ui"),
                                  install + "/bin/calchost", "--root", root.path(), "run",
                                  waitingProgram(), name, "--create"};
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), {"--timeout", "60"});
    return args;
  }
  // Starts such a run with its output into tmp/out.txt and tmp/err.txt and waits for the login.
  pid_t startWaitingRun(const std::vector<std::string>& args) {
    return startAndAwait(args, root.native("tmp/out.txt"), root.native("tmp/err.txt"), "calchost: login");
  }
  // The started program's process number in calchost's start line ("(process N)"), 0 without one.
  static pid_t startedProcess(const std::string& said) {
    const size_t at = said.find("(process ");
    return at == std::string::npos ? 0 : std::atoi(said.c_str() + at + 9);
  }
  void TearDown() override {
    if (install != env("TORQVANE_INSTALL")) std::filesystem::remove_all(std::filesystem::path(install).parent_path());
  }
  // The installation whose programs the runs start (a copy other users reach, in some tests).
  std::string install = env("TORQVANE_INSTALL");
};

}  // namespace

TEST(CalchostAnswers, Forms) {
  const struct {
    const char* answer;
    int kind;             // -1: refused
    const char* described;
  } rows[] = {
      /* 1 */ {"12.5", 0, "length 12.5"},
      /* 2 */ {"length= 40", 0, "length 40"},
      /* 3 */ {"point=10, 20.5", 2, "point 10,20.5"},
      /* 4 */ {"polyline=0,0, 0,10, 50,10", 1, "polyline 0,0,0,10,50,10"},
      /* 5 */ {"none", 3, "none"},
      /* 6 */ {"point=1", -1, ""},
      /* 7 */ {"polyline=0,0,1", -1, ""},
      /* 8 */ {"length=abc", -1, ""},
      /* 9 */ {"area=4", -1, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.answer);
    std::string why;
    auto a = calchost::parseAnswer(row.answer, &why);
    if (row.kind < 0) {
      EXPECT_FALSE(a);
      EXPECT_FALSE(why.empty());
      continue;
    }
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, row.kind);
    EXPECT_EQ(a->describe(), row.described);
  }
  xavcomm::Protocol p;
  calchost::parseAnswer("point=3,4")->writeTo(p);
  EXPECT_EQ(p.toText(), "[PylarnCallParam]\nMeasureType=2\nX=3\nY=4\n");

  auto file = calchost::parseAnswerFile("# answers\n12.5\n\nnone\r\n");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 2u);
  std::string why;
  EXPECT_FALSE(calchost::parseAnswerFile("1\nbad=2\n", &why));
  EXPECT_EQ(why.rfind("line 2", 0), 0u);
}

TEST_F(CalchostTest, ProtocolToolCreatesFillsDumpsAndErases) {
  ASSERT_EQ(tool({"new", "Shaft1"}), 0);
  EXPECT_EQ(out.str(), "SHAFT1\n");
  EXPECT_EQ(tool({"new", "SHAFT1"}), 1);   // exists already
  ASSERT_EQ(tool({"set", "shaft1", "Globals", "Unit", "mm"}), 0);
  ASSERT_EQ(tool({"set", "SHAFT1", "Data", "E", "210000"}), 0);
  ASSERT_EQ(tool({"get", "SHAFT1", "GLOBALS", "unit"}), 0);
  EXPECT_EQ(out.str(), "mm\n");
  EXPECT_EQ(tool({"get", "SHAFT1", "Globals", "Language"}), 1);
  // A value's control characters reach the terminal escaped, as dump shows them.
  ASSERT_EQ(tool({"set", "SHAFT1", "Data", "mat", "\x1b]0;owned\x07S235\xC2\x9B" "2J"}), 0);
  ASSERT_EQ(tool({"get", "SHAFT1", "Data", "mat"}), 0);
  EXPECT_EQ(out.str(), "\\x1B]0;owned\\x07S235\\xC2\\x9B2J\n");
  ASSERT_EQ(tool({"erase", "SHAFT1", "Data", "mat"}), 0);
  ASSERT_EQ(tool({"dump", "SHAFT1"}), 0);
  EXPECT_EQ(out.str(), "[Globals]\nUnit=mm\n\n[Data]\nE=210000\n");
  ASSERT_EQ(tool({"new"}), 0);
  const std::string created = out.str().substr(0, out.str().size() - 1);
  ASSERT_EQ(tool({"list"}), 0);
  EXPECT_EQ(out.str(), "SHAFT1\n" + created + "\n");
  EXPECT_EQ(tool({"erase", "SHAFT1", "Data", "E"}), 0);
  EXPECT_EQ(tool({"erase", "SHAFT1", "Data", "E"}), 1);
  EXPECT_EQ(tool({"erase", "SHAFT1", "Globals"}), 0);
  EXPECT_EQ(tool({"erase", "SHAFT1"}), 0);
  EXPECT_EQ(tool({"dump", "SHAFT1"}), 1);
  EXPECT_EQ(tool({"frobnicate"}), 1);
}

// get escapes a backslash too, so that what it prints reads back whole (printf '%b' reads it): a
// stored "\x1B" and an ESC print apart, and every value comes back byte for byte.
TEST_F(CalchostTest, GetPrintsAValueThatReadsBackWhole) {
  // printf '%b' of a line, as a script takes a value back.
  auto readBack = [](const std::string& line) {
    std::string text;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line.compare(i, 2, "\\\\") == 0) {
        text += '\\';
        ++i;
      } else if (line.compare(i, 2, "\\x") == 0 && i + 3 < line.size()) {
        text += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else {
        text += line[i];
      }
    }
    return text;
  };
  const struct {
    const char* value;
    const char* printed;
  } rows[] = {
      /* 1 */ {"\\x1B[2J", "\\\\x1B[2J"},
      /* 2 */ {"\x1B[2J", "\\x1B[2J"},
      /* 3 */ {"C:\\Db\\shaft.cbf", "C:\\\\Db\\\\shaft.cbf"},
      /* 4 */ {"a\\\\b\\", "a\\\\\\\\b\\\\"},
      /* 5 */ {"S235\xC2\x9B" "2J \xC3\xA9", "S235\\xC2\\x9B" "2J \xC3\xA9"},
  };
  ASSERT_EQ(tool({"new", "BACK"}), 0);
  int row = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE("row " + std::to_string(++row));
    ASSERT_EQ(tool({"set", "BACK", "Data", "v", r.value}), 0);
    ASSERT_EQ(tool({"get", "BACK", "Data", "v"}), 0);
    EXPECT_EQ(out.str(), std::string(r.printed) + "\n");
    EXPECT_EQ(readBack(out.str().substr(0, out.str().size() - 1)), r.value);
  }
}

TEST_F(CalchostTest, ImportAndExportKeepTheWholeText) {
  const std::string text = "[Object]\nObject=ROTACALC\n\n[LOGS]\n1=\"a~b\\r\\nc\"\n";
  ASSERT_TRUE(root.write("tmp/shaft.txt", text));
  ASSERT_EQ(tool({"import", "S1", root.native("tmp/shaft.txt")}), 0) << err.str();
  ASSERT_EQ(tool({"export", "S1", root.native("tmp/shaft.cal")}), 0);
  EXPECT_EQ(root.read("tmp/shaft.cal"), text + "\r\n");   // a calculation file ends with CR LF
  ASSERT_EQ(tool({"import", "S2", root.native("tmp/shaft.cal")}), 0);
  ASSERT_EQ(tool({"export", "S2", root.native("tmp/again.txt")}), 0);
  EXPECT_EQ(root.read("tmp/again.txt"), text);
  ASSERT_TRUE(root.write("tmp/bad.txt", "not a protocol\n"));
  EXPECT_EQ(tool({"import", "S3", root.native("tmp/bad.txt")}), 1);
  EXPECT_FALSE(xavcomm::ProtocolStore::atRoot().exists("S3"));
  // An unquoted #xav key is the format's comment: the import says it left the line out.
  ASSERT_TRUE(root.write("tmp/comment.txt", "[Data]\n#xavCount=1\n\"#xavAct\"=1\n; a note\n"));
  err.str("");
  ASSERT_EQ(tool({"import", "S4", root.native("tmp/comment.txt")}), 0) << err.str();
  EXPECT_EQ(err.str(), "calchost: " + root.native("tmp/comment.txt") +
                           " line 2: #xavCount=1 is a comment and was left out (a key beginning with \"#\" is "
                           "written in quotes: \"#xavCount\"=1)\n");
  ASSERT_EQ(tool({"export", "S4", root.native("tmp/s4.txt")}), 0);
  EXPECT_EQ(root.read("tmp/s4.txt"), "[Data]\n\"#xavAct\"=1\n");
  // The line is a stranger's text: its control characters reach the terminal escaped.
  ASSERT_TRUE(root.write("tmp/escapes.txt", "[Data]\n#xavCount=1\x1b[2J\x07\r\n"));
  err.str("");
  ASSERT_EQ(tool({"import", "S5", root.native("tmp/escapes.txt")}), 0) << err.str();
  EXPECT_EQ(err.str(), "calchost: " + root.native("tmp/escapes.txt") +
                           " line 2: #xavCount=1\\x1B[2J\\x07 is a comment and was left out (a key beginning with "
                           "\"#\" is written in quotes: \"#xavCount\"=1\\x1B[2J\\x07)\n");
}

// export writes the file a link names (the link kept), writes a FIFO or a device straight through
// (standard output through a link to /proc/self/fd/1, as /dev/stdout is, prints the text; a full
// device fails with its reason) and refuses a folder by its name. The links and the device are
// private ones: the machine's own are never written by a test.
TEST_F(CalchostTest, ExportFollowsLinksAndWritesDevicesStraightThrough) {
  namespace fs = std::filesystem;
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const std::string text = "[Globals]\nUnit=mm\n";
  ASSERT_TRUE(root.write("tmp/p.txt", text));
  ASSERT_EQ(tool({"import", "P1", root.native("tmp/p.txt")}), 0) << err.str();
  ASSERT_TRUE(root.write("shared/part.txt", "old"));
  // The user's own folder: in the root's tmp/ a name is the programs' own, replaced, not followed.
  fs::create_directory(root.native("out"));
  fs::create_symlink("../shared/part.txt", root.native("out/link.txt"));
  fs::create_symlink("/proc/self/fd/1", root.native("out/stdout"));
  fs::create_directory(root.native("out/folder"));
  const bool full = mknod(root.native("out/full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
  const struct {
    const char* name;
    int status;
    std::string printed;   // standard output and error
  } rows[] = {
      {"link.txt", 0, ""},
      {"stdout", 0, text},
      {"folder", 1, "calchost: cannot write " + root.native("out/folder") + ": Is a directory\n"},
      {"full", 1, "calchost: cannot write " + root.native("out/full") + ": No space left on device\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = root.native("out/") + row.name;
    if (std::string(row.name) == "full" && !full) {
      std::printf("[ SKIPPED  ] a private device cannot be made here (%s)\n", std::strerror(errno));
      continue;
    }
    const auto kind = fs::symlink_status(path).type();
    const Output run = runProgram({calchost, "--root", root.path(), "protocol", "export", "P1", path});
    EXPECT_EQ(run.status, row.status) << run.out;
    EXPECT_EQ(run.out, row.printed);
    EXPECT_EQ(fs::symlink_status(path).type(), kind);   // the link, folder or device is kept
  }
  EXPECT_EQ(root.read("shared/part.txt"), text);
  EXPECT_EQ(fs::read_symlink(root.native("out/link.txt")), "../shared/part.txt");
  for (const char* folder : {"out", "shared"})
    for (const auto& entry : fs::directory_iterator(root.native(folder)))
      EXPECT_NE(entry.path().filename().string()[0], '.') << "left: " << entry.path();
}

// A file beyond the budget of a protocol text is refused by its size before any of it is read:
// one byte past the budget, and 3 GiB (sparse) at once and in little memory; at the budget the
// file is read (these zeros are no protocol text).
TEST_F(CalchostTest, ImportRefusesAFileBeyondTheBudgetBeforeReadingIt) {
  const uint64_t budget = outside::budget::kProtocolTextBytes;
  const std::string file = root.native("tmp/big.txt");
  for (uint64_t size : {budget + 1, uint64_t{3} << 30}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(root.write("tmp/big.txt", ""));
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(size)), 0);
    err.str("");
    EXPECT_EQ(tool({"import", "BIG", file}), 1);
    EXPECT_EQ(err.str(), "calchost: " + file + " holds " + std::to_string(size) +
                             " bytes, more than a protocol text may (16777216): it is not read\n");
    EXPECT_FALSE(xavcomm::ProtocolStore::atRoot().exists("BIG"));
  }
  ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(budget)), 0);
  err.str("");
  EXPECT_EQ(tool({"import", "BIG", file}), 1);
  EXPECT_NE(err.str().find("is not a protocol text"), std::string::npos) << err.str();
}

// An import under the name of an existing protocol keeps that protocol unless asked to replace it.
TEST_F(CalchostTest, ImportReplacesAnExistingProtocolOnlyWhenAsked) {
  const std::string other = root.native("tmp/other.txt");
  ASSERT_TRUE(root.write("tmp/other.txt", "[Globals]\nUnit=in\n"));
  ASSERT_EQ(tool({"new", "KEEP"}), 0);
  ASSERT_EQ(tool({"set", "KEEP", "Globals", "Unit", "mm"}), 0);
  EXPECT_EQ(tool({"import", "keep", other}), 1);
  EXPECT_EQ(err.str(), "calchost: protocol KEEP exists (import --replace replaces it)\n");
  ASSERT_EQ(tool({"dump", "KEEP"}), 0);
  EXPECT_EQ(out.str(), "[Globals]\nUnit=mm\n");

  const std::vector<std::vector<std::string>> replacing = {{"import", "--replace", "KEEP", other},
                                                           {"import", "KEEP", other, "--replace"}};
  for (const auto& args : replacing) {
    SCOPED_TRACE(args[2]);
    ASSERT_EQ(tool({"set", "KEEP", "Globals", "Unit", "mm"}), 0);
    EXPECT_EQ(tool(args), 0) << err.str();
    ASSERT_EQ(tool({"dump", "KEEP"}), 0);
    EXPECT_EQ(out.str(), "[Globals]\nUnit=in\n");
  }
  EXPECT_EQ(tool({"import", "--replace", "NEW1", other}), 0) << err.str();   // nothing to replace
  EXPECT_EQ(tool({"export", "--replace", "KEEP", other}), 1);
}

TEST_F(CalchostTest, AnUnreadableProtocolIsNamedWithItsFileAndLine) {
  ASSERT_EQ(tool({"new", "B1"}), 0);
  const std::string path = xavcomm::ProtocolStore::atRoot().filePath("B1");
  ASSERT_TRUE(root.write("protocols/B1.txt", "[Main]\nDDErrCode=1\n\"unclosed\n"));
  const std::string said = "calchost: protocol B1 is unreadable: " + path + ": line 3: ";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"dump", "B1"}, {"get", "B1", "Main", "DDErrCode"}, {"set", "B1", "Main", "X", "1"}, {"export", "B1", "x.cal"}}) {
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(tool(args), 1);
    EXPECT_EQ(err.str().rfind(said, 0), 0u) << err.str();
  }
  EXPECT_EQ(tool({"dump", "B2"}), 1);
  EXPECT_EQ(err.str(), "calchost: no protocol B2\n");
}

TEST_F(CalchostTest, RunServesTheProgramUntilItHandsBack) {
  ASSERT_TRUE(root.copyFromInstall("tools"));   // the libraries the program loads by name
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  ASSERT_EQ(tool({"new", "CALC1"}), 0);

  Output run = runProgram({calchost, "--root", root.path(), "run", probe, "calc1", "--answer-measure", "12.5",
                           "--send", "1005", "--send", "1003", "--timeout", "60"});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("calchost: login PROBE.EXE\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("calchost: sent 1005 CALC1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("(length 12.5)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("exit code: 0\nDDErrCode: 1\n--- protocol CALC1 ---\n"), std::string::npos) << run.out;

  auto p = xavcomm::ProtocolStore::atRoot().read("CALC1");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->value("Probe", "LoggedIn"), "1");
  EXPECT_EQ(p->value("Probe", "Measured"), "12.5");
  EXPECT_EQ(p->value("Probe", "Reloaded"), "CALC1");
  EXPECT_EQ(p->value("Probe", "Messages"), "1005,1003,4102");
  EXPECT_EQ(p->value("Globals", "OwnerHWND"), "");
  EXPECT_NE(run.out.find("Messages=1005,1003,4102\n"), std::string::npos);   // the printed protocol
  // Request and answer protocols are gone: only the calculation's protocol is left.
  EXPECT_EQ(xavcomm::ProtocolStore::atRoot().list(), std::vector<std::string>{"CALC1"});
}

TEST_F(CalchostTest, RunStopsAProgramThatNeverHandsBack) {
  ASSERT_TRUE(root.copyFromInstall("tools"));
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  ASSERT_TRUE(root.write("tmp/answers.txt", "# one answer\npoint=3,4\n"));
  // No 1003: the program waits for the host until the host gives up on it.
  Output run = runProgram({calchost, "--root", root.path(), "run", probe, "CALC2", "--create", "--answer-file",
                           root.native("tmp/answers.txt"), "--timeout", "4"});
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_NE(run.out.find("(point 3,4)"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("calchost: no hand-back within 4 s; program stopped\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("DDErrCode: (none)"), std::string::npos) << run.out;
  // The protocol the failed run made is not left behind.
  EXPECT_NE(run.out.find("the protocol CALC2 this failed run made was removed"), std::string::npos) << run.out;
  EXPECT_FALSE(xavcomm::ProtocolStore::atRoot().exists("CALC2"));

  Output missing = runProgram({calchost, "--root", root.path(), "run", root.native("bin/nothing"), "CALC3", "--create"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_FALSE(xavcomm::ProtocolStore::atRoot().exists("CALC3"));
}

// Without the host library (no tools/ in the root) a program cannot log in and takes none of the
// messages sent to it, whatever its exit code: the run fails and the protocol it made is removed.
TEST_F(CalchostTest, ARunWhoseProgramNeverLogsInFails) {
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const struct {
    const char* program;
    const char* protocol;
  } rows[] = {{"rotacalc", "P4"}, {"beam", "B4"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.program);
    const std::string path = env("TORQVANE_INSTALL") + "/bin/" + row.program;
    Output run = runProgram({calchost, "--root", root.path(), "run", path, row.protocol, "--create", "--send", "1010",
                             "--send", "1003", "--timeout", "60"});
    EXPECT_EQ(run.status, 3) << run.out;
    EXPECT_EQ(run.out.find("calchost: login"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("calchost: sent"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("calchost: " + path + " ended without logging in to the host; not sent: 1010, 1003\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(std::string("the protocol ") + row.protocol + " this failed run made was removed"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(xavcomm::ProtocolStore::atRoot().exists(row.protocol));
  }
}

// A misspelt protocol name is refused before the program starts, and nothing is made; --create
// makes it. A --send code the programs do not know is refused as a wrong command line.
TEST_F(CalchostTest, RunRefusesANameThatNamesNoProtocolAndAnUnknownMessage) {
  ASSERT_TRUE(root.copyFromInstall("tools"));
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  ASSERT_EQ(tool({"new", "SHAFT1"}), 0);
  Output typo = runProgram({calchost, "--root", root.path(), "run", probe, "SHAFT2", "--send", "1003"});
  EXPECT_EQ(typo.status, 1);
  EXPECT_EQ(typo.out, "calchost: no protocol SHAFT2 (--create makes a new one)\n");
  EXPECT_EQ(xavcomm::ProtocolStore::atRoot().list(), std::vector<std::string>{"SHAFT1"});

  Output made = runProgram({calchost, "--root", root.path(), "run", probe, "shaft2", "--create", "--send", "1003"});
  EXPECT_EQ(made.status, 0) << made.out;
  EXPECT_EQ(made.out.rfind("calchost: new protocol SHAFT2\ncalchost: started ", 0), 0u) << made.out;
  EXPECT_TRUE(xavcomm::ProtocolStore::atRoot().exists("SHAFT2"));

  for (const char* code : {"9999", "1004", "4102", "1003x", "=1003", "", "1010 "}) {
    SCOPED_TRACE(code);
    Output run = runProgram({calchost, "--root", root.path(), "run", probe, "SHAFT1", "--send", code});
    EXPECT_EQ(run.status, 1);
    const std::string head = std::string(code).substr(0, std::string(code).find('='));
    EXPECT_EQ(run.out, "calchost: --send " + std::string(code) + ": " + head +
                           " is no host message (1003 exit, 1005 reload and save, 1010 the same with the text report)\n");
  }
  Output text = runProgram({calchost, "--root", root.path(), "run", probe, "SHAFT1", "--send", "1005=SHAFT2", "--send", "1003"});
  EXPECT_EQ(text.status, 0) << text.out;
}

// A wrong command line says what was wrong; a mistyped root is refused before anything is made.
TEST_F(CalchostTest, AWrongCommandLineSaysWhatWasWrong) {
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const struct {
    std::vector<std::string> args;
    int status;
    const char* said;
  } cases[] = {
      {{}, 1, "calchost: no command (protocol or run)\nusage:"},
      {{"protocl", "list"}, 1, "calchost: unknown command \"protocl\" (protocol or run)\nusage:"},
      {{"protocol", "get", "X"}, 1, "calchost: protocol get takes NAME SECTION KEY\nusage:"},
      {{"protocol", "frob"}, 1, "calchost: unknown protocol command \"frob\"\nusage:"},
      {{"run", "rotacalc"}, 1, "calchost: run needs a PROGRAM and a protocol NAME\nusage:"},
      {{"run", "rotacalc", "X", "--bogus"}, 1, "calchost: unknown option --bogus\nusage:"},
      {{"--root", "/elsewhere", "protocol", "list"}, 2, "calchost: --root was given twice\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{calchost, "--root", root.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Output run = runProgram(args);
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_EQ(run.out.rfind(c.said, 0), 0u) << run.out;
  }
  const std::string typo = root.native("no-such-root");
  Output run = runProgram({calchost, "--root", typo, "protocol", "new", "X"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "calchost: --root \"" + typo + "\" is not an installation root (no such folder).\n");
  EXPECT_FALSE(std::filesystem::exists(typo));
  // The folder above a root (build for build/root) is no root: nothing is laid out in it.
  const std::string above = root.native("above");
  std::filesystem::create_directories(above);
  for (const bool asVariable : {false, true}) {
    SCOPED_TRACE(asVariable ? "TORQVANE_ROOT" : "--root");
    Output refused = asVariable ? runProgram({"/usr/bin/env", "TORQVANE_ROOT=" + above, calchost, "protocol", "new", "Z"})
                                : runProgram({calchost, "--root", above, "protocol", "new", "Z"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find("\"" + above + "\"" + (asVariable ? ", which is" : " is") +
                               " not an installation root (it holds no bin/ folder of an installation)"),
              std::string::npos)
        << refused.out;
    EXPECT_TRUE(std::filesystem::is_empty(above));
  }
}

TEST_F(CalchostTest, RunRefusesABadTimeoutByName) {
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  for (const char* value : {"0", "-5", "abc", "12s", ""}) {
    SCOPED_TRACE(value);
    Output run = runProgram({calchost, "--root", root.path(), "run", probe, "C1", "--timeout", value});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, std::string("calchost: --timeout needs whole seconds from 1 to 86400, not \"") + value + "\"\n");
  }
}

TEST_F(CalchostTest, ChangesOnAFullOrReadOnlyDiskNameTheReasonAndKeepTheOldFile) {
  ASSERT_EQ(tool({"new", "B1"}), 0);
  ASSERT_EQ(tool({"set", "B1", "Main", "DDErrCode", "1"}), 0);
  const std::string folder = root.native("protocols");
  const std::string before = root.read("protocols/B1.txt");
  const std::vector<std::vector<std::string>> changes = {
      {"set", "B1", "Main", "DDErrCode", "0"}, {"erase", "B1", "Main", "DDErrCode"},
      {"import", "--replace", "B1", root.native("tmp/b1.txt")}};
  ASSERT_TRUE(root.write("tmp/b1.txt", "[Main]\nDDErrCode=7\n"));
  for (const auto& f : testsupport::kDiskFaults) {
    for (const auto& args : changes) {
      SCOPED_TRACE(f.reason + std::string(": ") + args[0] + " " + args.back());
      const std::string after = root.native("tmp/after");
      std::filesystem::remove_all(after);
      const int status = testsupport::withFaultyFolder(folder, f.fault, [&] {
        const int rc = tool(args);
        root.write("tmp/said.txt", err.str());
        return rc;
      }, after);
      if (status < 0) GTEST_SKIP() << "no private mount on this system";
      EXPECT_EQ(status, 1);
      const std::string said = root.read("tmp/said.txt");
      EXPECT_EQ(said.rfind("calchost: cannot write protocol B1: " + folder + "/B1.txt: " + f.reason, 0), 0u) << said;
      EXPECT_EQ(testsupport::readText(after + "/B1.txt"), before);
    }
  }
}

TEST_F(CalchostTest, HelpNamesTheProgramsTheSendCodesAndTheExitStatus) {
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  Output help = runProgram({calchost, "--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* said : {"usage: calchost", "rotacalc (the shaft), beam (the beam), shelltestcalc", "1003  exit",
                           "1005  reload and save", "1010  the same with the text report", "Exit status: 0 done",
                           "2 the program\nwas not found, did not start or was stopped at the timeout",
                           "--create               makes the protocol NAME when there is none"})
    EXPECT_NE(help.out.find(said), std::string::npos) << said << "\n" << help.out;

  // A missing answer file is named.
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  const std::string missing = root.native("no/answers.txt");
  Output run = runProgram({calchost, "--root", root.path(), "run", probe, "C1", "--answer-file", missing});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "calchost: cannot read the answer file \"" + missing + "\"\n");
}

// Output that cannot be written is no success: every command that prints says so on standard
// error and fails.
TEST_F(CalchostTest, OutputThatCannotBeWrittenFailsTheCommand) {
  ASSERT_TRUE(root.copyFromInstall("tools"));
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  ASSERT_EQ(tool({"new", "FULL1"}), 0);
  ASSERT_EQ(tool({"set", "FULL1", "Globals", "Unit", "mm"}), 0);
  const std::vector<std::vector<std::string>> commands = {
      {"protocol", "dump", "FULL1"}, {"protocol", "list"},          {"protocol", "get", "FULL1", "Globals", "Unit"},
      {"protocol", "new"},           {"run", probe, "FULL1", "--send", "1003"}, {"--help"}};
  for (const auto& command : commands) {
    std::vector<std::string> args{calchost, "--root", root.path()};
    SCOPED_TRACE(command.size() > 1 ? command[1] : command[0]);
    args.insert(args.end(), command.begin(), command.end());
    Output run = runProgram(args, "/dev/full");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.err.find("calchost: cannot write the standard output: No space left on device\n"), std::string::npos)
        << run.err;
  }
}

// A socket that cannot be made names the system's reason: tmp/ being a file stops root too; a
// read-only tmp/ is mounted for the run alone where the system allows it.
TEST_F(CalchostTest, ARunThatCannotListenSaysWhy) {
  ASSERT_TRUE(root.copyFromInstall("tools"));
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  const std::string tmp = root.native("tmp");
  auto cannotListen = [&](const std::string& reason) {
    Output run = runProgram({calchost, "--root", root.path(), "run", probe, "L1", "--create", "--send", "1003"});
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.err.find("calchost: cannot listen on " + tmp + "/calchost-"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(".sock: " + reason + "\n"), std::string::npos) << run.err;
    EXPECT_FALSE(xavcomm::ProtocolStore::atRoot().exists("L1"));
    return ::testing::Test::HasFailure() ? 1 : 0;
  };
  std::filesystem::remove_all(tmp);
  ASSERT_TRUE(root.write("tmp", "a file where the folder belongs"));
  cannotListen("Not a directory");
  std::filesystem::remove(tmp);

  const int readOnly = testsupport::withFaultyFolder(tmp, testsupport::DiskFault::ReadOnly,
                                                     [&] { return cannotListen("Read-only file system"); },
                                                     root.native("after"));
  if (readOnly < 0) GTEST_SKIP() << "no private mount on this system for a read-only tmp/";
  EXPECT_EQ(readOnly, 0);
}

// The sockets of runs killed outright go with the next run, with their folders; those of live
// processes stay, as does any other file.
TEST_F(CalchostTest, ARunRemovesTheSocketsOfKilledRuns) {
  ASSERT_TRUE(root.copyFromInstall("tools"));
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  auto socketOf = [&](pid_t pid) { return root.native("tmp/calchost-" + std::to_string(pid) + "/calchost.sock"); };
  // Killed runs: each made its socket and ended without removing it.
  std::vector<std::string> stale;
  for (int i = 0; i < 3; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(bindOnly(socketOf(::getpid())) ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    stale.push_back(socketOf(pid));
  }
  // A live run's socket (this process listens), a live process's that does not listen, another file.
  pylarn::Listener live;
  ASSERT_TRUE(live.listen(socketOf(::getpid())));
  const std::string quiet = socketOf(::getppid());
  ASSERT_TRUE(bindOnly(quiet));
  ASSERT_TRUE(root.write("tmp/calchost-notes.sock", "no socket"));

  Output run = runProgram({calchost, "--root", root.path(), "run", probe, "S1", "--create", "--send", "1003"});
  EXPECT_EQ(run.status, 0) << run.out;
  for (const std::string& gone : stale)
    EXPECT_FALSE(std::filesystem::exists(gone.substr(0, gone.rfind('/')))) << gone;
  for (const std::string& kept : {socketOf(::getpid()), quiet, root.native("tmp/calchost-notes.sock")})
    EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
  ::unlink(quiet.c_str());
}

// On a root a group shares, a run's socket lies in a folder of its user alone, whatever the umask:
// another member neither reaches nor removes it, and the user's next run removes what their run
// killed outright left.
TEST_F(CalchostTest, ARunsSocketIsItsUsersAlone) {
  if (const std::string why = testsupport::whyNoOtherUsers(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(layOutWaitingProgram("1003"));
  ASSERT_TRUE(testsupport::shareRoot(root.path(), testsupport::kOfficeGroup));
  for (const testsupport::TestUser& user : {testsupport::kMemberA, testsupport::kMemberB})
    if (const std::string why = testsupport::whyUnreachable(user, root.path()); !why.empty()) GTEST_SKIP() << why;
  // The build may lie where only its owner enters: the members run a copy they reach, the probe
  // beside it as in the build.
  const std::string copy = root.path() + "-build";
  install = testsupport::installFor(testsupport::kMemberB, install, copy + "/root");
  const std::string calchost = install + "/bin/calchost";
  std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  if (install != env("TORQVANE_INSTALL")) {
    ASSERT_TRUE(std::filesystem::create_directory(copy + "/tests-bin"));
    ASSERT_EQ(::chmod((copy + "/tests-bin").c_str(), 0755), 0);
    std::filesystem::copy_file(probe, copy + "/tests-bin/calchost_probe");
    probe = copy + "/tests-bin/calchost_probe";
  }
  auto folderOf = [&](pid_t pid) { return runFolder(root.native("tmp"), pid); };
  // A member's run under umask 002, killed outright.
  const std::string out = root.path() + "-out.txt", err = root.path() + "-err.txt";
  const pid_t killed = startAndAwait(testsupport::asUser(testsupport::kMemberB, waitingRunArgs("SOCK1"), "002"), out,
                                     err, "calchost: login");
  ASSERT_GT(killed, 0) << testsupport::readText(out) << testsupport::readText(err);
  const std::string killedFolder = folderOf(killed);
  struct stat st {};
  ASSERT_EQ(::lstat(killedFolder.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, testsupport::kMemberB.uid);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(testsupport::reaches(testsupport::kMemberA, killedFolder + "/calchost.sock"), EACCES);
  ::kill(killed, SIGKILL);
  ::waitpid(killed, nullptr, 0);
  ::unlink(out.c_str());
  ::unlink(err.c_str());

  for (const TestRun& run : {TestRun{testsupport::kMemberA, "S2"}, TestRun{testsupport::kMemberB, "S1"}}) {
    Output result = runProgram(testsupport::asUser(
        run.user, {calchost, "--root", root.path(), "run", probe, run.protocol, "--create", "--send", "1003"}));
    EXPECT_EQ(result.status, 0) << result.out;
    // Only B's own run removes B's folder.
    EXPECT_EQ(std::filesystem::exists(killedFolder), run.user.uid == testsupport::kMemberA.uid);
  }
}

// A --create run whose root is renamed while it lasts removes the protocol it made, and its
// socket, where they now lie, and shows the protocol, never "no protocol".
TEST_F(CalchostTest, ACreateRunRemovesWhatItMadeWhereTheMovedRootNowLies) {
  ASSERT_NO_FATAL_FAILURE(layOutWaitingProgram("1003"));
  std::vector<std::string> args = waitingRunArgs("L1");
  args.back() = "5";   // --timeout 5: the program waits for a 1003 nobody sends
  const std::string out = root.path() + "-out.txt", err = root.path() + "-err.txt", moved = root.path() + "-moved";
  const pid_t host = startAndAwait(args, out, err, "calchost: login");
  ASSERT_GT(host, 0) << testsupport::readText(out) << testsupport::readText(err);
  ASSERT_EQ(::rename(root.path().c_str(), moved.c_str()), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(host, &status, 0), host);
  std::string madeAgain;   // nothing of the run may make the root anew where it lay
  if (std::filesystem::exists(root.path()))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
      madeAgain += entry.path().string() + "\n";
  ASSERT_EQ(::rename(moved.c_str(), root.path().c_str()), 0) << std::strerror(errno) << "\n" << madeAgain;
  const std::string said = testsupport::readText(out) + testsupport::readText(err);
  ::unlink(out.c_str());
  ::unlink(err.c_str());
  // The run fails: stopped at its timeout, or ended by the program once its root had gone.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << said;
  EXPECT_EQ(said.find("(no protocol"), std::string::npos) << said;
  EXPECT_NE(said.find("--- protocol L1 (now in " + moved + "/protocols) ---"), std::string::npos) << said;
  EXPECT_NE(said.find("calchost: the protocol L1 (now in " + moved + "/protocols) this failed run made was removed"),
            std::string::npos)
      << said;
  EXPECT_FALSE(std::filesystem::exists(root.native("protocols/L1.txt")));
  EXPECT_EQ(runFolder(root.native("tmp"), host), "");
}

// A terminating signal while a program runs (Ctrl-C, SIGTERM, a closed terminal's SIGHUP, ...) or
// SIGPIPE: calchost stops the program, removes the protocol the run made and ends by that signal,
// saying so on standard error.
TEST_F(CalchostTest, AnInterruptedRunStopsItsProgramAndRemovesItsProtocol) {
  ASSERT_NO_FATAL_FAILURE(layOutWaitingProgram("1003"));
  const std::string program = waitingProgram();
  const std::string out = root.native("tmp/out.txt"), err = root.native("tmp/err.txt");
  std::vector<int> signals(std::begin(win::kTerminatingSignals), std::end(win::kTerminatingSignals));
  signals.push_back(SIGPIPE);
  for (const int signal : signals) {
    SCOPED_TRACE(::strsignal(signal));
    // The program runs once it has logged in; its process number is in calchost's start line.
    const pid_t host = startWaitingRun(waitingRunArgs("INT1"));
    const std::string said = testsupport::readText(out);
    if (host < 0) FAIL() << "no login\n" << said << testsupport::readText(err);
    const pid_t started = startedProcess(said);
    ASSERT_GT(started, 0) << said;
    EXPECT_TRUE(xavcomm::ProtocolStore::atRoot().exists("INT1"));

    ::kill(host, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(host, &status, 0), host);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    const bool programGone = ::kill(started, 0) != 0 && errno == ESRCH;
    EXPECT_TRUE(programGone);
    if (!programGone) ::kill(started, SIGKILL);
    const std::string complaint = testsupport::readText(err);
    EXPECT_NE(complaint.find(std::string("calchost: interrupted by SIG") + ::sigabbrev_np(signal) +
                             ": " + program + " stopped (process " + std::to_string(started) + ")\n"),
              std::string::npos)
        << complaint;
    EXPECT_NE(complaint.find("calchost: the protocol INT1 this interrupted run made was removed\n"), std::string::npos)
        << complaint;
    EXPECT_FALSE(xavcomm::ProtocolStore::atRoot().exists("INT1"));
    EXPECT_FALSE(std::filesystem::exists(root.native("protocols/.INT1.txt.run")));
    EXPECT_EQ(runFolder(root.native("tmp"), host), "");
  }
}

// calchost killed outright (SIGKILL, which no program can catch): the program it started does not
// run on alone, waiting in its UI script for a message that will never come.
TEST_F(CalchostTest, AProgramEndsWhenItsHostIsKilled) {
  ASSERT_NO_FATAL_FAILURE(layOutWaitingProgram("1010"));
  const pid_t host = startWaitingRun(waitingRunArgs("KILL1"));
  ASSERT_GT(host, 0) << root.read("tmp/out.txt") << root.read("tmp/err.txt");
  const std::string said = root.read("tmp/out.txt");
  const pid_t started = startedProcess(said);
  ASSERT_GT(started, 0) << said;
  ::kill(host, SIGKILL);
  ASSERT_EQ(::waitpid(host, nullptr, 0), host);
  // Ended: gone, or a zombie nobody has reaped yet (its parent was calchost).
  auto ended = [started] {
    const std::string stat = testsupport::readText("/proc/" + std::to_string(started) + "/stat");
    const size_t paren = stat.rfind(')');
    return stat.empty() || (paren != std::string::npos && stat.compare(paren + 2, 1, "Z") == 0);
  };
  bool gone = false;
  for (int i = 0; i < 100 && !gone; ++i) {   // 5 s at most
    gone = ended();
    if (!gone) ::usleep(50 * 1000);
  }
  EXPECT_TRUE(gone);
  if (!gone) ::kill(started, SIGKILL);
}

// A signal ignored when calchost started (nohup's SIGHUP) stays ignored: the run goes on.
TEST_F(CalchostTest, ASignalIgnoredAtStartDoesNotStopTheRun) {
  ASSERT_NO_FATAL_FAILURE(layOutWaitingProgram("1003"));
  const std::vector<std::string> args = waitingRunArgs("HUP1");
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGHUP, &ignore, &before);
  const pid_t host = startWaitingRun(args);
  ::sigaction(SIGHUP, &before, nullptr);
  ASSERT_GT(host, 0) << root.read("tmp/out.txt") << root.read("tmp/err.txt");
  ::kill(host, SIGHUP);
  ::usleep(300 * 1000);
  EXPECT_EQ(::waitpid(host, nullptr, WNOHANG), 0);
  EXPECT_TRUE(xavcomm::ProtocolStore::atRoot().exists("HUP1"));
  ::kill(host, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(host, &status, 0), host);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

// A run whose standard output nobody reads any more (`calchost run ... | grep -q started`) leaves
// no half-made protocol: the run is stopped as by a signal and what --create made is removed.
TEST_F(CalchostTest, ARunWhoseOutputIsClosedLeavesNoHalfMadeProtocol) {
  ASSERT_NO_FATAL_FAILURE(layOutWaitingProgram("1003"));
  const std::string err = root.native("tmp/err.txt");
  const std::vector<std::string> args = waitingRunArgs("PIPE1", {"--send", "1005", "--send", "1003"});
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const pid_t host = ::fork();
  if (host == 0) {
    ::dup2(ends[1], 1);
    ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    ::close(ends[0]);
    ::close(ends[1]);
    ::signal(SIGPIPE, SIG_DFL);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  // The reader stops at the end of the start line, as grep -q does.
  std::string said;
  char buffer[256];
  auto startLineRead = [&] {
    const size_t start = said.find("calchost: started");
    return start != std::string::npos && said.find('\n', start) != std::string::npos;
  };
  for (ssize_t n; !startLineRead() && (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<size_t>(n));
  ::close(ends[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(host, &status, 0), host);
  ASSERT_NE(said.find("calchost: started"), std::string::npos) << said;
  const pid_t started = startedProcess(said);
  ASSERT_GT(started, 0) << said;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
  const std::string complaint = testsupport::readText(err);
  EXPECT_NE(complaint.find("calchost: interrupted by SIGPIPE"), std::string::npos) << complaint;
  EXPECT_NE(complaint.find("calchost: the protocol PIPE1 this interrupted run made was removed\n"), std::string::npos)
      << complaint;
  EXPECT_FALSE(xavcomm::ProtocolStore::atRoot().exists("PIPE1"));
  EXPECT_FALSE(std::filesystem::exists(root.native("protocols/.PIPE1.txt.run")));
  EXPECT_TRUE(started > 0 && ::kill(started, 0) != 0 && errno == ESRCH);
}

TEST_F(CalchostTest, ARunThatCannotClearTheOldCodeDoesNotReportIt) {
  ASSERT_TRUE(root.copyFromInstall("tools"));
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  ASSERT_EQ(tool({"new", "OLD1"}), 0);
  ASSERT_EQ(tool({"set", "OLD1", "Main", "DDErrCode", "1"}), 0);   // an earlier run's hand-back
  const std::string folder = root.native("protocols");
  for (const auto& f : testsupport::kDiskFaults) {
    SCOPED_TRACE(f.reason);
    const int status = testsupport::withFaultyFolder(folder, f.fault, [&] {
      Output run = runProgram({calchost, "--root", root.path(), "run", probe, "OLD1", "--send", "1005", "--send", "1003",
                               "--timeout", "60"});
      root.write("tmp/said.txt", run.out);
      root.write("tmp/complaint.txt", run.err);
      return 0;
    }, root.native("tmp/after"));
    if (status < 0) GTEST_SKIP() << "no private mount on this system";
    const std::string said = root.read("tmp/said.txt");
    // Standard error alone: its pieces and standard output's arrive through two pipes in any order.
    const std::string complaint = root.read("tmp/complaint.txt");
    EXPECT_NE(complaint.find("calchost: cannot clear the DDErrCode of an earlier run: cannot write protocol OLD1: " + folder +
                        "/OLD1.txt: " + f.reason),
              std::string::npos)
        << complaint;
    EXPECT_NE(said.find("DDErrCode: (unknown: the code of an earlier run could not be cleared)"), std::string::npos) << said;
    EXPECT_EQ(said.find("DDErrCode: 1"), std::string::npos) << said;
  }
}

// A member who locks the protocols' folder keeps a change waiting no longer than the bound: it is
// refused naming the folder and that member, and a run waiting for the folder ends at SIGTERM at
// once. A member's process that holds a protocol is named by its user as the system shows it,
// whatever the process calls itself, its name's controls shown escaped.
TEST_F(CalchostTest, AMembersLockIsWaitedForWithinABoundAndNamedByItsOwner) {
  if (const std::string why = testsupport::whyNoOtherUsers(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(tool({"new", "P"}), 0);
  ASSERT_TRUE(testsupport::shareRoot(root.path(), testsupport::kOfficeGroup));
  if (const std::string why = testsupport::whyUnreachable(testsupport::kMemberA, root.path()); !why.empty())
    GTEST_SKIP() << why;
  const std::string folder = root.native("protocols");
  const pid_t holder = testsupport::holdLock(folder, testsupport::kMemberA);
  ASSERT_GT(holder, 0);
  ::setenv("TORQVANE_LOCK_WAIT", "0.5", 1);
  EXPECT_EQ(tool({"set", "P", "Globals", "Unit", "in"}), 1);
  ::unsetenv("TORQVANE_LOCK_WAIT");
  EXPECT_EQ(err.str(), "calchost: cannot write protocol P: " + root.native("protocols/P.txt") + ": the folder " +
                           folder + " is locked by uid 47101 (process " + std::to_string(holder) +
                           "), who did not release it within 0.5 s\n");
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  const std::string said = root.path() + "-err.txt";
  const pid_t run = startAndAwait({calchost, "--root", root.path(), "run", probe, "P", "--send", "1003"},
                                  root.path() + "-out.txt", said, "");
  ASSERT_GT(run, 0);
  ::usleep(300 * 1000);
  ASSERT_EQ(::kill(run, SIGTERM), 0);
  int status = 0;
  for (int i = 0; i < 100 && ::waitpid(run, &status, WNOHANG) == 0; ++i) ::usleep(50 * 1000);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(testsupport::readText(said), "calchost: interrupted by SIGTERM\n");
  ::kill(run, SIGKILL);
  ::waitpid(run, nullptr, 0);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);

  // A member's process that holds P for a run, under a name of its choosing.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t forger = ::fork();
  ASSERT_GE(forger, 0);
  if (forger == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(testsupport::kOfficeGroup, testsupport::kOfficeGroup,
                                                    testsupport::kOfficeGroup) != 0 ||
        ::setresuid(testsupport::kMemberA.uid, testsupport::kMemberA.uid, testsupport::kMemberA.uid) != 0)
      ::_exit(2);
    ::prctl(PR_SET_NAME, "beam\x1b[2J\x07");
    const xavcomm::ProtocolUse use = xavcomm::ProtocolStore::atRoot().useForRun("P");
    (void)!::write(ready[1], use.granted() ? "1" : "0", 1);
    for (;;) ::pause();
  }
  char granted = 0;
  ASSERT_EQ(::read(ready[0], &granted, 1), 1);
  ASSERT_EQ(granted, '1');
  EXPECT_EQ(tool({"set", "P", "Globals", "Unit", "in"}), 1);
  EXPECT_EQ(err.str(), "calchost: the protocol P is in a run of uid 47101 (beam\\x1B[2J\\x07, process " +
                           std::to_string(forger) + "); try again when it ends\n");
  ::kill(forger, SIGKILL);
  ::waitpid(forger, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  ::unlink((root.path() + "-out.txt").c_str());
  ::unlink(said.c_str());
}

// A protocol in a run takes no change of the protocol tool and starts no other run until the run
// has ended: each is refused naming the run, and the protocol stays as the run has it. Then the
// change is made.
TEST_F(CalchostTest, AProtocolInARunTakesNoChangeUntilTheRunEnds) {
  ASSERT_TRUE(root.copyFromInstall("tools"));
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  const std::string other = root.native("tmp/other.txt");
  ASSERT_TRUE(root.write("tmp/other.txt", "[Globals]\nUnit=in\n"));
  ASSERT_EQ(tool({"new", "RUN1"}), 0);
  ASSERT_EQ(tool({"set", "RUN1", "Globals", "Unit", "mm"}), 0);
  ASSERT_EQ(tool({"new", "JOB2"}), 0);
  // Without --send 1003 the probe serves the host until the run is stopped.
  const pid_t host = startAndAwait({calchost, "--root", root.path(), "run", probe, "run1", "--timeout", "120"},
                                   root.native("tmp/out.txt"), root.native("tmp/err.txt"), "calchost: login");
  ASSERT_GT(host, 0) << root.read("tmp/out.txt") << root.read("tmp/err.txt");
  const std::string said = "calchost: the protocol RUN1 is in a run of " + win::userName(::geteuid()) + " (calchost, process " +
                           std::to_string(host) + "); try again when it ends\n";
  const std::vector<std::vector<std::string>> changes = {{"import", "--replace", "RUN1", other},
                                                         {"erase", "run1"},
                                                         {"erase", "RUN1", "Globals"},
                                                         {"set", "RUN1", "Globals", "Unit", "in"}};
  for (const auto& args : changes) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    EXPECT_EQ(tool(args), 1);
    EXPECT_EQ(err.str(), said);
  }
  const std::vector<std::vector<std::string>> runs = {{"run1", "--send", "1003"},
                                                      {"JOB2", "--send", "1005=run1", "--send", "1003"}};
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0]);
    std::vector<std::string> command{calchost, "--root", root.path(), "run", probe};
    command.insert(command.end(), args.begin(), args.end());
    const Output refused = runProgram(command);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, said);
  }
  EXPECT_EQ(xavcomm::ProtocolStore::atRoot().read("RUN1")->value("Globals", "Unit"), "mm");

  ::kill(host, SIGTERM);
  ASSERT_EQ(::waitpid(host, nullptr, 0), host);
  EXPECT_EQ(tool({"import", "--replace", "RUN1", other}), 0) << err.str();
  ASSERT_EQ(tool({"dump", "RUN1"}), 0);
  EXPECT_EQ(out.str(), "[Globals]\nUnit=in\n");
  for (const auto& entry : std::filesystem::directory_iterator(root.native("protocols")))
    EXPECT_NE(entry.path().extension(), ".run") << "left: " << entry.path();
}

// A name starting with "-" would be read as an option: no protocol is made under it, and one an
// earlier version made is reached after "--". Names match without case for every letter.
TEST_F(CalchostTest, ProtocolNamesAreOnesEveryCommandTakes) {
  ASSERT_TRUE(root.copyFromInstall("tools"));
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  const std::string file = root.native("tmp/p.txt");
  ASSERT_TRUE(root.write("tmp/p.txt", "[Globals]\nUnit=mm\n"));
  const std::string refused = "\": a name starting with \"-\" would be read as an option\n";
  const std::vector<std::vector<std::string>> making = {
      {"new", "-y"}, {"import", "-x", file}, {"import", "--replace", "-x", file}, {"new", " -"}};
  for (const auto& args : making) {
    const std::string& name = args[0] == "new" ? args[1] : args[args.size() - 2];
    SCOPED_TRACE(args[0] + " " + name);
    EXPECT_EQ(tool(args), 1);
    EXPECT_EQ(err.str(), "calchost: cannot make a protocol named \"" + name + refused);
  }
  const Output created = runProgram({calchost, "--root", root.path(), "run", probe, "--create", "--send", "1003", "--", "-z"});
  EXPECT_EQ(created.status, 1);
  EXPECT_EQ(created.out, "calchost: cannot make a protocol named \"-z" + refused);
  EXPECT_EQ(xavcomm::ProtocolStore::atRoot().list(), std::vector<std::string>{});

  // Made by an earlier version.
  ASSERT_TRUE(root.write("protocols/-Y.txt", "[Globals]\nUnit=mm\n"));
  const Output run = runProgram({calchost, "--root", root.path(), "run", probe, "--send", "1003", "--", "-y"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("--- protocol -Y ---\n"), std::string::npos) << run.out;
  EXPECT_EQ(tool({"erase", "-y"}), 0) << err.str();

  EXPECT_EQ(tool({"import", "ä-x", file}), 0) << err.str();
  EXPECT_EQ(tool({"import", "Ä-x", file}), 1);
  EXPECT_EQ(err.str(), "calchost: protocol Ä-X exists (import --replace replaces it)\n");
  EXPECT_EQ(tool({"new", "ä-X"}), 1);
  ASSERT_EQ(tool({"list"}), 0);
  EXPECT_EQ(out.str(), "Ä-X\n");
}

// In the folders a group shares, a link another member planted is followed by no command: a
// change, an import and a run's settings are refused (the change and the import naming the link
// and its owner), and nothing is written where the link points. Run as root, so the planted link
// is one of another uid.
TEST_F(CalchostTest, AnotherMembersLinkInTheSharedRootIsNotFollowed) {
  namespace fs = std::filesystem;
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another user is made with lchown, which needs root";
  layOutWaitingProgram("1003");
  ASSERT_TRUE(root.copyFromInstall("registry"));
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  ASSERT_TRUE(root.write("home/victim.ini", "[Globals]\nUnit=in\n"));
  ASSERT_TRUE(root.write("tmp/np.txt", "[Globals]\nUnit=mm\n"));
  const struct {
    const char* name;
    const char* link;
    const char* target;
    std::vector<std::string> args;
    bool named;   // the refusal names the link and its owner
  } rows[] = {
      {"protocol set", "protocols/SHARED.txt", "home/victim.ini",
       {calchost, "--root", root.path(), "protocol", "set", "SHARED", "Globals", "Unit", "mm"}, true},
      {"protocol import", "protocols/NP.txt", "home/np.txt",
       {calchost, "--root", root.path(), "protocol", "import", "NP", root.native("tmp/np.txt")}, true},
      {"a run's settings", "registry/HKCU.reg", "home/.bash_aliases", waitingRunArgs("MINE", {"--send", "1003"}),
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string link = root.native(row.link);
    fs::remove(link);
    fs::create_symlink(root.native(row.target), link);
    ASSERT_EQ(::lchown(link.c_str(), 64001, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(fs::path(link).parent_path().c_str(), 02775), 0);
    const Output run = runProgram(row.args);
    EXPECT_EQ(root.read("home/victim.ini"), "[Globals]\nUnit=in\n");
    EXPECT_FALSE(fs::exists(root.native("home/np.txt")));
    EXPECT_FALSE(fs::exists(root.native("home/.bash_aliases")));
    EXPECT_TRUE(fs::is_symlink(link));
    if (!row.named) continue;
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.err.find("Permission denied (the link " + link + " is uid 64001's"), std::string::npos) << run.err;
  }
}

// A FIFO under a protocol's name is named by every command that meets it, never waited for nor
// taken for "no protocol"; nor is a protocol made over it.
TEST_F(CalchostTest, AFifoUnderAProtocolsNameIsNamed) {
  ASSERT_TRUE(root.copyFromInstall("tools"));
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  ASSERT_EQ(::mkfifo(root.native("protocols/FF.txt").c_str(), 0644), 0);
  const std::string fifo = root.native("protocols/FF.txt") + " is a FIFO, not a regular file";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"dump", "FF"}, {"get", "FF", "Globals", "Unit"}, {"new", "FF"}, {"set", "FF", "Globals", "Unit", "mm"}}) {
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(tool(args), 1);
    EXPECT_NE(err.str().find(fifo), std::string::npos) << err.str();
  }
  for (const char* create : {"--create", "--send"}) {
    SCOPED_TRACE(create);
    std::vector<std::string> command{calchost, "--root", root.path(), "run", probe, "FF", create, "1003"};
    if (std::string(create) == "--create") command.back() = "--timeout";
    if (std::string(create) == "--create") command.push_back("5");
    const Output run = runProgram(command);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(fifo), std::string::npos) << run.out;
  }
  struct stat st {};
  ASSERT_EQ(::lstat(root.native("protocols/FF.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A program found only where others may change it is not run, and the run says where and why,
// not that there is no such program.
TEST_F(CalchostTest, AProgramOthersMayChangeIsRefusedSayingWhy) {
  ASSERT_TRUE(root.copyFromInstall("tools"));
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  const std::string program = root.native("bin/groupcalc");
  std::filesystem::copy_file(env("TORQVANE_BUILD") + "/tests-bin/calchost_probe", program);
  // bin/ writable by a group this system does not know, which may hold anybody.
  ASSERT_EQ(::chown(root.native("bin").c_str(), static_cast<uid_t>(-1), testsupport::kOfficeGroup), 0);
  ASSERT_EQ(::chmod(root.native("bin").c_str(), 0775), 0);
  const Output run = runProgram({calchost, "--root", root.path(), "run", "groupcalc", "G1", "--create", "--send", "1003"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "calchost: " + program + " is not run: \"" + root.native("bin") + "\" may be written by its group\n");
  EXPECT_FALSE(std::filesystem::exists(root.native("protocols/G1.txt")));
}

// On a root a group shares, each member's protocols stay their own: a colleague changes one the
// group may write in place (it stays its maker's), is refused one its maker keeps to themself,
// and can neither replace, rename nor remove either; a nameless new protocol is a file of its
// maker's own, whatever a member put in the folder; and a run's hold is one no member moves: a
// change and a second run are refused at once, naming the run's user and process.
TEST_F(CalchostTest, NoMemberReplacesOrMovesAColleaguesProtocolOrHold) {
  namespace fs = std::filesystem;
  if (const std::string why = testsupport::whyNoOtherUsers(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(root.copyFromInstall("tools"));
  ASSERT_TRUE(testsupport::shareRoot(root.path(), testsupport::kOfficeGroup));
  for (const testsupport::TestUser& user : {testsupport::kMemberA, testsupport::kMemberB})
    if (const std::string why = testsupport::whyUnreachable(user, root.path()); !why.empty()) GTEST_SKIP() << why;
  const std::string copy = root.path() + "-build";
  install = testsupport::installFor(testsupport::kMemberB, install, copy + "/root");
  const std::string calchost = install + "/bin/calchost";
  std::string probe = env("TORQVANE_BUILD") + "/tests-bin/calchost_probe";
  if (install != env("TORQVANE_INSTALL")) {
    ASSERT_TRUE(fs::create_directory(copy + "/tests-bin"));
    ASSERT_EQ(::chmod((copy + "/tests-bin").c_str(), 0755), 0);
    fs::copy_file(probe, copy + "/tests-bin/calchost_probe");
    probe = copy + "/tests-bin/calchost_probe";
  }
  const testsupport::TestUser a = testsupport::kMemberA, b = testsupport::kMemberB;
  auto as = [&](const testsupport::TestUser& user, std::vector<std::string> args, const std::string& umask = "002") {
    args.insert(args.begin(), {calchost, "--root", root.path()});
    return runProgram(testsupport::asUser(user, args, umask));
  };
  auto shell = [&](const testsupport::TestUser& user, const std::string& command) {
    return runProgram(testsupport::asUser(user, {"/bin/sh", "-c", command})).status;
  };
  auto statOf = [](const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
  };
  const std::string protocols = root.native("protocols");
  const std::string text = root.path() + "-p.txt";
  std::ofstream(text) << "[Globals]\nUnit=mm\n";
  ASSERT_EQ(::chmod(text.c_str(), 0644), 0);
  for (const char* name : {"SHARED", "PRIVATE"}) {
    const Output imported = as(a, {"protocol", "import", name, text}, *name == 'P' ? "077" : "002");
    ASSERT_EQ(imported.status, 0) << imported.out;
  }
  ASSERT_EQ(shell(a, "chmod 600 '" + protocols + "/PRIVATE.txt'"), 0);

  // A nameless protocol is its maker's own file, whatever a member put in the folder.
  ASSERT_EQ(shell(b, "umask 0 && : >'" + protocols + "/.empty'"), 0);   // where earlier stores linked new names
  const Output first = as(a, {"protocol", "new"}, "077");
  const Output second = as(b, {"protocol", "new"});
  ASSERT_EQ(first.status, 0) << first.out;
  ASSERT_EQ(second.status, 0) << second.out;
  const struct stat made = statOf(protocols + "/" + first.out.substr(0, first.out.size() - 1) + ".txt");
  const struct stat other = statOf(protocols + "/" + second.out.substr(0, second.out.size() - 1) + ".txt");
  EXPECT_EQ(made.st_uid, a.uid);
  EXPECT_EQ(made.st_nlink, 1u);
  EXPECT_EQ(made.st_mode & 07, 0u) << std::oct << made.st_mode;
  EXPECT_EQ(other.st_uid, b.uid);
  EXPECT_NE(made.st_ino, other.st_ino);

  // A colleague writes a protocol the group may write in place; it stays its maker's.
  EXPECT_EQ(as(b, {"protocol", "set", "SHARED", "Globals", "Unit", "in"}).status, 0);
  EXPECT_EQ(statOf(protocols + "/SHARED.txt").st_uid, a.uid);
  EXPECT_EQ(root.read("protocols/SHARED.txt"), "[Globals]\nUnit=in\n");
  // One its maker keeps to themself is neither written, replaced, renamed nor removed.
  const Output refused = as(b, {"protocol", "set", "PRIVATE", "Globals", "Unit", "in"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("Permission denied"), std::string::npos) << refused.err;
  ASSERT_EQ(shell(b, "echo '[Globals]' >'" + root.native("tmp/forged.txt") + "'"), 0);
  EXPECT_NE(shell(b, "mv -f '" + root.native("tmp/forged.txt") + "' '" + protocols + "/PRIVATE.txt'"), 0);
  EXPECT_NE(shell(b, "mv '" + protocols + "/SHARED.txt' '" + protocols + "/MOVED.txt'"), 0);
  const Output erased = as(b, {"protocol", "erase", "SHARED"});
  EXPECT_EQ(erased.status, 1);
  EXPECT_NE(erased.err.find(protocols + "/SHARED.txt is a file of uid 47101"), std::string::npos) << erased.err;
  EXPECT_EQ(root.read("protocols/PRIVATE.txt"), "[Globals]\nUnit=mm\n");
  EXPECT_EQ(statOf(protocols + "/PRIVATE.txt").st_uid, a.uid);
  EXPECT_EQ(root.read("protocols/SHARED.txt"), "[Globals]\nUnit=in\n");

  // A's run holds SHARED: no member moves the hold, and a change and a second run are refused
  // at once, naming A and the run's process.
  const std::string out = root.path() + "-out.txt", err = root.path() + "-err.txt";
  const pid_t run = startAndAwait(
      testsupport::asUser(a, {calchost, "--root", root.path(), "run", probe, "SHARED", "--timeout", "60"}), out, err,
      "calchost: login");
  ASSERT_GT(run, 0) << testsupport::readText(out) << testsupport::readText(err);
  for (const std::string& name : {std::string(".store"), std::string(".SHARED.txt.run")})
    if (fs::exists(protocols + "/" + name))
      EXPECT_NE(shell(b, "mv '" + protocols + "/" + name + "' '" + protocols + "/gone'"), 0) << name;
  const std::string held = "the protocol SHARED is in a run of uid 47101 (calchost, process " + std::to_string(run) +
                           "); try again when it ends\n";
  const Output change = as(b, {"protocol", "set", "SHARED", "Globals", "Unit", "ft"});
  EXPECT_EQ(change.status, 1);
  EXPECT_EQ(change.err, "calchost: " + held);
  ::setenv("TORQVANE_LOCK_WAIT", "20", 1);
  const auto start = std::chrono::steady_clock::now();
  const Output again = as(b, {"run", probe, "SHARED", "--send", "1003"});
  const auto waited = std::chrono::steady_clock::now() - start;
  ::unsetenv("TORQVANE_LOCK_WAIT");
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "calchost: " + held);
  EXPECT_LT(waited, std::chrono::seconds(3));
  ::kill(run, SIGTERM);
  ::waitpid(run, nullptr, 0);
  EXPECT_EQ(root.read("protocols/SHARED.txt").find("Unit=ft"), std::string::npos);
  EXPECT_EQ(as(b, {"protocol", "set", "SHARED", "Globals", "Unit", "ft"}).status, 0);
  ::unlink(out.c_str());
  ::unlink(err.c_str());
  ::unlink(text.c_str());
}
