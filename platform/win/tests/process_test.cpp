// Processes: command lines split by the Windows quoting rules, real processes started with
// argument vectors (blanks and quotes arrive intact), programs found by Windows name, standard
// handles, waits, exit codes and termination.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "testsupport/users.h"
#include "win/clock.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/root.h"
#include "win/shell.h"
#include "win/sync.h"
#include "win/testing.h"

namespace {

using ProcessTest = win::test::RootTest;
using Args = std::vector<std::string>;

TEST(CommandLine, SplitsByTheWindowsRules) {
  struct Row {
    int row;
    const char* line;
    Args args;
  } rows[] = {
      {1, "prog a b", {"prog", "a", "b"}},
      {2, "\"C:\\Program Files\\x.exe\" \"a b\" c", {"C:\\Program Files\\x.exe", "a b", "c"}},
      {3, "p \"a \\\"q\\\" b\"", {"p", "a \"q\" b"}},
      {4, "p a\\\\\\\"b", {"p", "a\\\"b"}},          // 3 backslashes + quote: one backslash, a quote
      {5, "p \"a\\\\\" b", {"p", "a\\", "b"}},         // 2 backslashes + quote: one backslash, quote ends
      {6, "p a\\b\\c", {"p", "a\\b\\c"}},              // backslashes without a quote are literal
      {7, "p \"\" x", {"p", "", "x"}},
      {8, "p \"a\"\"b\"", {"p", "a\"b"}},             // "" inside quotes: a quote
      {9, "  p\t  x  ", {"p", "x"}},
      {10, "C:\\dir\\prog.exe /C_BASE NAME", {"C:\\dir\\prog.exe", "/C_BASE", "NAME"}},
      {11, "p a\"b c\"d", {"p", "ab cd"}},
      {12, "", {}},
      {13, "\"/r/q\"\"uote/bin/p\" /C_BASE N", {"/r/q\"uote/bin/p", "/C_BASE", "N"}},   // "" in the program: a quote
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.row) + ": " + row.line);
    EXPECT_EQ(win::splitCommandLine(row.line), row.args);
  }
  Args awkward{"C:\\Program Files\\p.exe", "a b", "q\"uote", "back\\", "back\\\\\"x", "", "plain", "tab\there", "\\\\srv\\s"};
  EXPECT_EQ(win::splitCommandLine(win::joinCommandLine(awkward)), awkward);
  // A native program path may hold quotes (Linux allows them in names).
  for (const Args& quoted : {Args{"/r/q\"uote/bin/p", "x"}, Args{"/r/end\"/p", "a b"}, Args{"\"", "\""}})
    EXPECT_EQ(win::splitCommandLine(win::joinCommandLine(quoted)), quoted) << win::joinCommandLine(quoted);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    out.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return out;
}

TEST_F(ProcessTest, CreateProcessPassesArgumentsWithBlanksAndQuotes) {
  std::string out = root.native("tmp/args.txt");
  std::string line = win::joinCommandLine({WIN_TEST_ARGDUMP, out, "two words", "say \"hi\"", "C:\\dir\\", "*.txt", "$HOME;ls"});
  STARTUPINFO si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = CreateFile("C:\\stdout.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(si.hStdOutput, INVALID_HANDLE_VALUE);
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, "C:\\", &si, &pi));
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(CloseHandle(pi.hProcess));
  EXPECT_TRUE(CloseHandle(pi.hThread));
  CloseHandle(si.hStdOutput);
  EXPECT_EQ(lines(root.read("tmp/args.txt")),
            (Args{"[two words]", "[say \"hi\"]", "[C:\\dir\\]", "[*.txt]", "[$HOME;ls]", "root=" + root.path()}));
  EXPECT_EQ(root.read("drive_c/stdout.txt"), "hello\n");
  auto started = win::recorder().events("process");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].field("result"), "started");
  EXPECT_EQ(started[0].field("folder"), "C:\\");
}

TEST_F(ProcessTest, ProgramsAreFoundByWindowsName) {
  // A program of ours in <root>/bin is named "ArgDump.exe" by the calling code.
  std::string program = win::readFile(WIN_TEST_ARGDUMP).value_or("");
  ASSERT_TRUE(root.write("bin/argdump", program));
  chmod(root.native("bin/argdump").c_str(), 0755);
  EXPECT_EQ(win::findProgram("ArgDump.exe").value_or(""), root.native("bin/argdump"));
  EXPECT_EQ(win::findProgram(win::windowsPath(root.native("bin")) + "\\ARGDUMP.EXE").value_or(""),
            root.native("bin/argdump"));
  EXPECT_FALSE(win::findProgram("nosuchprogram.exe").has_value());

  std::string out = root.native("tmp/winexec.txt");   // the helper is a Linux program
  UINT rc = WinExec(("ArgDump.exe " + out + " \"a b\"").c_str(), SW_SHOWNORMAL);
  EXPECT_GT(rc, 31u);
  auto started = win::recorder().events("process");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].field("program"), "ArgDump.exe");
  // WinExec does not wait: wait for the file to appear.
  for (int i = 0; i < 500 && root.read("tmp/winexec.txt").find("root=") == std::string::npos; ++i) Sleep(10);
  EXPECT_EQ(lines(root.read("tmp/winexec.txt")), (Args{"[a b]", "root=" + root.path()}));

  EXPECT_EQ(WinExec("nosuchprogram.exe x", SW_SHOWNORMAL), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(WinExec("C:\\NoFolder\\p.exe", SW_SHOWNORMAL), static_cast<UINT>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(win::recorder().events("process").back().field("result"), "error 3");

  // ShellExecute of a program of ours starts it.
  win::recorder().clear();
  std::string params = root.native("tmp/shell.txt") + " x";
  HINSTANCE h = ShellExecute(nullptr, "open", "argdump.exe", params.c_str(), nullptr, SW_SHOWNORMAL);
  EXPECT_GT(reinterpret_cast<uintptr_t>(h), 32u);
  EXPECT_EQ(win::recorder().events("shell").at(0).field("action"), "started");
  for (int i = 0; i < 500 && root.read("tmp/shell.txt").find("root=") == std::string::npos; ++i) Sleep(10);
  EXPECT_EQ(lines(root.read("tmp/shell.txt")).at(0), "[x]");
}

// A program named without a folder is taken from the installation's bin/ and tools/ and from
// PATH, never from the current folder, windows/ or a place another user may change: what it
// holds would run as this user.
TEST_F(ProcessTest, ProgramsAreNeverTakenFromPlacesOthersMayChange) {
  const std::string program = win::readFile(WIN_TEST_ARGDUMP).value_or("");
  ASSERT_FALSE(program.empty());
  struct Row {
    int row;
    const char* file;     // below the root
    mode_t folderMode;    // 0: as made
    mode_t fileMode;
    bool onPath;          // its folder is on PATH (absolute)
    bool found;
    bool byPath;          // found when named by its full path
  } rows[] = {
      {1, "work/tqprog1", 0, 0755, false, false, true},        // the current folder
      {2, "windows/tqprog2", 0, 0755, false, false, true},     // the Windows folder
      {3, "bin/tqprog3", 0, 0755, false, true, true},
      {4, "tools/tqprog4", 0, 0755, false, true, true},
      {5, "bin/tqprog5", 0, 0775, false, false, false},         // the office's group may change the program
      {6, "path6/tqprog6", 0755, 0755, true, true, true},
      {7, "path7/tqprog7", 0777, 0755, true, false, false},     // everybody may write the folder
      {8, "path8/tqprog8", 01777, 0755, true, true, true},      // sticky: nobody replaces another's file
      {9, "path9/tqprog9", 02775, 0755, true, false, false},    // the office's shared folder
  };
  std::string path = "/usr/bin:/bin";
  for (const Row& r : rows) {
    ASSERT_TRUE(root.write(r.file, program)) << r.row;
    ASSERT_EQ(chmod(root.native(r.file).c_str(), r.fileMode), 0) << r.row;
    const std::string folder = std::filesystem::path(root.native(r.file)).parent_path().string();
    if (r.folderMode) ASSERT_EQ(chmod(folder.c_str(), r.folderMode), 0) << r.row;
    // A group write bit counts where the group holds other users: the office's group.
    if (geteuid() == 0) {
      ASSERT_EQ(chown(root.native(r.file).c_str(), -1, testsupport::kOfficeGroup), 0);
      ASSERT_EQ(chown(folder.c_str(), -1, testsupport::kOfficeGroup), 0);
    }
    if (r.onPath) path += ":" + folder;
  }
  ASSERT_EQ(chmod(root.native("work").c_str(), 0755), 0);
  ASSERT_TRUE(SetCurrentDirectory(root.native("work").c_str()));
  // A relative folder on PATH is the current folder too.
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (path + ":.:work").c_str(), 1);
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.row));
    if ((r.row == 5 || r.row == 9) && geteuid() != 0) continue;   // needs a group of other users
    const std::string name = std::filesystem::path(r.file).filename().string();
    EXPECT_EQ(win::findProgram(name).value_or(""), r.found ? root.native(r.file) : "");
    EXPECT_EQ(win::findProgram(name + ".exe").value_or(""), r.found ? root.native(r.file) : "");
    std::string refused;
    const std::string full = win::windowsPath(root.native(r.file));
    EXPECT_EQ(win::findProgram(full, &refused).value_or(""), r.byPath ? root.native(r.file) : "");
    EXPECT_EQ(refused.find(root.native(r.file) + " is not run: "), r.byPath ? std::string::npos : 0u) << refused;
  }
  // The shell does not start a program of the current folder: the name is recorded only.
  HINSTANCE h = ShellExecute(nullptr, "open", "tqprog1.exe", "x", nullptr, SW_SHOWNORMAL);
  EXPECT_GT(reinterpret_cast<uintptr_t>(h), 32u);
  EXPECT_EQ(win::recorder().events("shell").at(0).field("action"), "recorded");
  EXPECT_TRUE(win::recorder().events("process").empty());
  // A program that another user owns.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(root.native("bin/tqprog3").c_str(), 47109, 47109), 0);
    EXPECT_FALSE(win::findProgram("tqprog3").has_value());
  }
  setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(ProcessTest, WaitsTimeOutAndTerminationSetsTheExitCode) {
  std::string line = win::joinCommandLine({WIN_TEST_ARGDUMP, "--sleep"});
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_TIMEOUT);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_TRUE(TerminateProcess(pi.hProcess, 3));
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 1000), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 3u);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  EXPECT_EQ(win::runProcess({WIN_TEST_ARGDUMP, root.native("tmp/run.txt")}), 7);
  EXPECT_FALSE(CreateProcess("C:\\missing.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A program starts with SIGPIPE at its default action, also from a host that ignores it for its
// own output: a shell that signals itself so ends by the signal.
TEST_F(ProcessTest, AProgramStartsWithSigpipeAtItsDefault) {
  const auto before = signal(SIGPIPE, SIG_IGN);
  EXPECT_EQ(win::runProcess({"/bin/sh", "-c", "kill -PIPE $$"}), 128 + SIGPIPE);
  signal(SIGPIPE, before);
}

// The argument helper, run by a test runner that hands every program it finds an option (as
// listing tests does), writes nothing into the folder it was started in.
TEST_F(ProcessTest, TheArgumentHelperWritesNothingIntoItsCurrentFolder) {
  ASSERT_TRUE(win::makeDirectories(root.native("here")));
  for (const char* first : {"--gtest_list_tests", "out.txt"}) {
    SCOPED_TRACE(first);
    EXPECT_EQ(win::runProcess({WIN_TEST_ARGDUMP, first}, root.native("here")), 2);
    EXPECT_TRUE(win::listFiles(root.native("here") + "/*").empty());
  }
}

TEST(CriticalSection, IsRecursiveForItsOwnerAndExcludesOthers) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EXPECT_TRUE(TryEnterCriticalSection(&cs));   // the owner enters again
  BOOL other = TRUE;
  DWORD otherThread = 0;
  std::thread([&] {
    other = TryEnterCriticalSection(&cs);
    otherThread = GetCurrentThreadId();
  }).join();
  EXPECT_FALSE(other);
  EXPECT_NE(otherThread, GetCurrentThreadId());
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  std::thread([&] {
    other = TryEnterCriticalSection(&cs);
    if (other) LeaveCriticalSection(&cs);
  }).join();
  EXPECT_TRUE(other);
  DeleteCriticalSection(&cs);
}

}  // namespace
