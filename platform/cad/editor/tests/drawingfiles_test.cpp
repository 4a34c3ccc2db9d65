// Drawing files read and written under pressure, end to end in cadhost: a file another program
// shortens while the host reads it, memory running out during an open or a save, and a NUL byte
// inside a value, through a file and through a pipe.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editor_fixture.h"
#include "testsupport/process.h"
#include "testsupport/sanitizer.h"
#include "win/files.h"

namespace {

using editortest::EditorTest;
using testsupport::env;
using testsupport::mapsFile;
using testsupport::readText;

class DrawingFilesTest : public EditorTest {
 protected:
  std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";

  // A drawing of lines of at least `bytes` bytes, its lines from x = 1000 on.
  std::string linesDrawing(size_t bytes) {
    std::string text = "  0\nSECTION\n  2\nENTITIES\n";
    text.reserve(bytes + 100);
    for (long i = 0; text.size() < bytes; ++i) {
      const std::string x = std::to_string(1000 + i);
      text += "  0\nLINE\n  8\n0\n 10\n" + x + ".0\n 20\n0.0\n 11\n" + x + ".5\n 21\n10.0\n";
    }
    return text + "  0\nENDSEC\n  0\nEOF\n";
  }
};

// Whether the child has not ended yet (it is left to be waited for).
bool running(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Runs a program, its output into `outFile`, and `during` beside it while it runs; the program's
// wait status (-1 when it did not start).
int runBeside(const std::vector<std::string>& args, const std::string& outFile, const std::function<void(pid_t)>& during) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  during(pid);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return status;
}

// A drawing file shortened by another program while the host reads it, on each road a drawing
// file is read: small and large ones (the latter read with threads beside the reader). The read
// is refused, naming the file, and the session goes on (the line after it is drawn and saved).
TEST_F(DrawingFilesTest, AFileShortenedWhileItIsReadIsRefusedAndTheSessionGoesOn) {
  const std::string file = root.native("shrinking.dxf"), saved = root.native("saved.dxf");
  const std::string said = root.native("said.txt");
  const std::string refused = "the file changed while it was read.";
  const struct {
    const char* name;
    size_t bytes;
    std::string script;
    std::string said;
  } rows[] = {
      /* 1 */ {"OPEN, 4 MB", 4 << 20, "OPEN " + file + "\n", "Cannot open \"" + file + "\": " + refused},
      /* 2 */ {"OPEN, 16 MB", 16 << 20, "OPEN " + file + "\n", "Cannot open \"" + file + "\": " + refused},
      /* 3 */ {"-INSERT of a file, 4 MB", 4 << 20, "-INSERT\n" + file + "\n0,0\n1\n1\n0\n",
               "The drawing file \"" + file + "\" cannot be read: " + refused},
      /* 4 */ {"-INSERT name=file, 16 MB", 16 << 20, "-INSERT\nPART=" + file + "\n0,0\n1\n1\n0\n",
               "The drawing file \"" + file + "\" cannot be read: " + refused},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string drawing = linesDrawing(row.bytes);
    ASSERT_TRUE(root.write("shrinking.dxf", drawing));
    std::filesystem::remove(saved);
    ASSERT_TRUE(root.write("s.scr", row.script + "LINE 0,0 5,5 \n"));
    bool shortened = false;
    const int status = runBeside({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save", saved},
                                 said, [&](pid_t pid) {
                                   const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                                   // the reader's mapping: a look that opens the file first is not the read
                                   while (!mapsFile(pid, file) && std::chrono::steady_clock::now() < until && running(pid))
                                     std::this_thread::sleep_for(std::chrono::microseconds(50));
                                   shortened = truncate(file.c_str(), 1 << 20) == 0;
                                 });
    ASSERT_TRUE(shortened);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                   << readText(said);
    EXPECT_EQ(WEXITSTATUS(status), 0) << readText(said);
    EXPECT_NE(readText(said).find(row.said), std::string::npos) << readText(said);
    const std::string out = readText(saved);
    EXPECT_NE(out.find("\n 11\n5.0\n 21\n5.0\n"), std::string::npos) << "the line after it was not drawn";
    EXPECT_EQ(out.find("\n1000.5\n"), std::string::npos) << "something of the file was kept";
  }
}

// A NUL byte, which no text of a drawing holds, refuses the file by its line on every road a
// drawing comes: a file and a pipe alike (the pipe's text was cut at its chunk before, refused as
// incomplete, and the file's value cut at the NUL without a word).
TEST_F(DrawingFilesTest, ANulByteIsRefusedByItsLineFromAFileAndFromAPipe) {
  const std::string head = std::string("0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n");
  const std::string tail = "0\nENDSEC\n0\nEOF\n";
  const struct {
    const char* name;
    std::string text;
    std::string said;
  } rows[] = {
      /* 1 */ {"in a value", head + "1\nab" + std::string(1, '\0') + "cd\n" + tail,
               "line 16: a NUL byte after \"ab\": no text of a drawing holds one."},
      /* 2 */ {"in a group code", head + "1" + std::string(1, '\0') + "\nab\n" + tail,
               "line 15: a NUL byte after \"1\": no text of a drawing holds one."},
      /* 3 */ {"first of all", std::string(3, '\0') + head + tail,
               "line 1: a NUL byte after \"\": no text of a drawing holds one."},
  };
  const std::string drawing = root.native("nul.dxf"), saved = root.native("saved.dxf"), said = root.native("said.txt");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(root.write("nul.dxf", row.text));
    const std::string host = "'" + cadhost + "' --root '" + root.path() + "' --open ";
    for (const std::string& road : {host + "'" + drawing + "'", "cat '" + drawing + "' | " + host + "/dev/stdin"}) {
      SCOPED_TRACE(road);
      std::filesystem::remove(saved);
      const int status =
          testsupport::runProgram({"/bin/bash", "-c", road + " --save '" + saved + "' > '" + said + "' 2>&1"});
      EXPECT_EQ(status, 1) << readText(said);
      EXPECT_NE(readText(said).find(row.said), std::string::npos) << readText(said);
      EXPECT_FALSE(win::fileExists(saved));
    }
  }
}

// A large drawing opened in a session held to an address space of two to thirty times its size:
// where memory runs out (in the reader or the threads beside it) the open is refused for that
// reason, naming the file, and the session goes on; with enough it opens.
TEST_F(DrawingFilesTest, MemoryRunningOutRefusesTheOpenAndTheSessionGoesOn) {
  if (testsupport::kAddressSanitized) GTEST_SKIP() << "the sanitizer's allocator ends the program when memory runs out";
  const std::string file = root.native("large.dxf"), saved = root.native("saved.dxf"), said = root.native("said.txt");
  const size_t bytes = size_t{16} << 20;
  ASSERT_TRUE(root.write("large.dxf", linesDrawing(bytes)));
  ASSERT_TRUE(root.write("s.scr", "OPEN " + file + "\nLINE 0,0 5,5 \n"));
  bool refused = false, opened = false;
  for (const size_t times : {2, 3, 30}) {
    SCOPED_TRACE(std::to_string(times) + " times the file");
    std::filesystem::remove(saved);
    const int status = testsupport::runProgramStatus(
        {"/bin/bash", "-c", "ulimit -v " + std::to_string((times * bytes) >> 10) + " && exec '" + cadhost + "' --root '" +
                                root.path() + "' --script '" + root.native("s.scr") + "' --save '" + saved + "'"},
        "/dev/null", said);
    const std::string text = readText(said);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    const bool no = text.find("Cannot open \"" + file + "\": there is not enough memory to read it.") != std::string::npos;
    refused = refused || no;
    opened = opened || text.find("Opened \"large.dxf\".") != std::string::npos;
    EXPECT_NE(no, text.find("Opened \"large.dxf\".") != std::string::npos) << text;
    // the line after it is drawn in whichever drawing is current, and saved
    EXPECT_NE(readText(saved).find("\n 11\n5.0\n 21\n5.0\n"), std::string::npos) << text;
  }
  EXPECT_TRUE(refused && opened);
}

}  // namespace
