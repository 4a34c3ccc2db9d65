// cadhost end to end: the probe module loaded from the command line, a script that runs its
// command, AutoLISP functions, a message box and host commands, the saved drawing read back,
// the transcript compared with the golden file, and the exit status of failures.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "editor_fixture.h"

extern char** environ;

namespace {

using editortest::EditorTest;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

int runProgram(std::vector<std::string> args, const std::string& stdinFile = "/dev/null") {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdinFile.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CadhostTest : public EditorTest {
 protected:
  std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  std::string probe = env("TORQVANE_BUILD") + "/tests-bin/probe.arx";
  std::string golden = env("TORQVANE_SOURCE") + "/platform/cad/editor/tests/golden/probe/";
};

TEST_F(CadhostTest, ScriptWithTheProbeModuleMatchesTheGoldenTranscript) {
  std::string out = root.native("out.dxf"), transcriptFile = root.native("transcript.txt");
  int status = runProgram({cadhost, "--root", root.path(), "--load", probe, "--new", "Drawing1", "--script",
                           golden + "script.scr", "--save", out, "--transcript", transcriptFile});
  EXPECT_EQ(status, 0);
  std::string got = readText(transcriptFile);
  std::string expected = readText(golden + "transcript.txt");
  EXPECT_EQ(got, expected) << "the new transcript is in " << transcriptFile;
  if (got != expected && std::getenv("TORQVANE_KEEP_ROOT") == nullptr) {
    std::ofstream(golden + "transcript.new", std::ios::binary) << got;
  }

  // The drawing: the probe's circle, the closed LINE (3 lines), the circle on PARTS and the line
  // of (command); PROBEPAUSE's line was undone.
  AcApDocument* saved = cad::openDocument(out.c_str());
  ASSERT_NE(saved, nullptr);
  db = saved->database();
  EXPECT_EQ(countEntities(), 6);
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(layers->has("PARTS"));
  layers->close();
}

TEST_F(CadhostTest, TerminalInputKeepsTheAnswersInTheTranscript) {
  root.write("typed.txt", "LINE 0,0 3,4 \n(setq x 1)\n");
  std::string out = root.native("typed.dxf"), t = root.native("typed-transcript.txt");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--save", out, "--transcript", t}, root.native("typed.txt")), 0);
  std::string got = readText(t);
  EXPECT_NE(got.find("Command: LINE\nSpecify first point: 0,0\nSpecify next point or [Undo]: 3,4"), std::string::npos)
      << got;
  EXPECT_NE(got.find("Command: (setq x 1)\n1"), std::string::npos) << got;
}

TEST_F(CadhostTest, ExitStatusOfFailures) {
  EXPECT_EQ(runProgram({cadhost, "--bogus"}), 2);
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--load", "/no/such.arx", "--script", golden + "empty.scr"}), 1);
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--open", root.native("missing.dxf"), "--script",
                        golden + "script.scr"}),
            1);
  root.write("s.scr", "LINE 0,0 1,1 \n");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save",
                        root.native("no/such/folder/x.dxf")}),
            1);
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--script", root.native("s.scr"), "--save",
                        root.native("x.dxf")}),
            0);
  // A command that keeps asking after the script has ended makes the host give up.
  root.write("loop.scr", "PROBELOOP\n");
  EXPECT_EQ(runProgram({cadhost, "--root", root.path(), "--load", probe, "--script", root.native("loop.scr")}), 3);
}

}  // namespace
