// The programs as a user starts them from a shell: a root that is no installation (an empty bin/
// made by hand) stops each of them at start, saying why and making nothing there; and relative
// paths on the command line climb above the current folder as the shell's do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/process.h"
#include "win/testing.h"

namespace fs = std::filesystem;
using testsupport::readText;

namespace {

std::string program(const std::string& name) { return testsupport::env("TORQVANE_INSTALL") + "/bin/" + name; }

// Every file and folder below `folder`, relative to it, in order.
std::vector<std::string> contents(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    names.push_back(fs::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CommandLine, ARootWithoutTheInstallationsFilesStopsEveryProgram) {
  win::test::TempRoot scratch;
  const std::string bare = scratch.native("bare"), out = scratch.native("out.txt"), err = scratch.native("err.txt");
  fs::create_directories(bare + "/bin");
  const std::string why = "not an installation root (its bin/ folder holds no libtqwin.so of an installation)";
  const struct {
    std::vector<std::string> args;
    bool byEnvironment;   // TORQVANE_ROOT, else --root
  } rows[] = {
      {{program("matlist")}, true},
      {{program("calchost"), "protocol", "list"}, true},
      {{program("cadhost"), "--new", "D"}, true},
      {{program("rotacalc")}, true},
      {{program("sysprobe")}, true},
      {{program("calchost"), "--root", bare, "protocol", "list"}, false},
      {{program("cadhost"), "--root", bare, "--new", "D"}, false},
  };
  const std::string given = testsupport::env("TORQVANE_ROOT");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.args[0] + (row.byEnvironment ? " with TORQVANE_ROOT" : " with --root"));
    if (row.byEnvironment) setenv("TORQVANE_ROOT", bare.c_str(), 1);
    const int status = testsupport::runProgramApart(row.args, out, err);
    if (given.empty()) unsetenv("TORQVANE_ROOT");
    else setenv("TORQVANE_ROOT", given.c_str(), 1);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(readText(out), "");
    const std::string said = readText(err);
    EXPECT_NE(said.find("\"" + bare + "\""), std::string::npos) << said;
    EXPECT_NE(said.find(why), std::string::npos) << said;
    EXPECT_EQ(contents(bare), std::vector<std::string>{"bin"});
  }
}

// In a working folder outside the root, "../NAME" names the file beside that folder: cadhost
// saves, opens and reads its script there, and calchost exports a protocol there and imports it
// back from there.
TEST(CommandLine, RelativePathsClimbAboveTheWorkingFolder) {
  win::test::TempRoot root;
  const fs::path above = root.path() + "-above", work = above / "work";
  fs::create_directories(work);
  const fs::path started = fs::current_path();
  fs::current_path(work);
  auto write = [](const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; };
  write(work / "l.scr", "LINE 0,0 3,4 \n");
  write(above / "s.scr", "CIRCLE 1,1 2\n");
  const std::string cadhost = program("cadhost"), calchost = program("calchost"), log = root.native("log.txt");

  EXPECT_EQ(testsupport::runProgram({cadhost, "--root", root.path(), "--new", "D", "--script", "l.scr", "--save",
                                     "../keep.dxf"}, "/dev/null", log), 0) << readText(log);
  EXPECT_TRUE(fs::exists(above / "keep.dxf"));
  EXPECT_FALSE(fs::exists(work / "keep.dxf"));
  EXPECT_EQ(testsupport::runProgram({cadhost, "--root", root.path(), "--open", "../keep.dxf", "--script", "../s.scr",
                                     "--save", "../both.dxf"}, "/dev/null", log), 0) << readText(log);
  const std::string both = readText((above / "both.dxf").string());
  EXPECT_NE(both.find("\nLINE\n"), std::string::npos);
  EXPECT_NE(both.find("\nCIRCLE\n"), std::string::npos);

  EXPECT_EQ(testsupport::runProgram({calchost, "--root", root.path(), "protocol", "new", "P"}, "/dev/null", log), 0);
  EXPECT_EQ(testsupport::runProgram({calchost, "--root", root.path(), "protocol", "set", "P", "Calc", "Length", "25"},
                                    "/dev/null", log), 0) << readText(log);
  EXPECT_EQ(testsupport::runProgram({calchost, "--root", root.path(), "protocol", "export", "P", "../p.txt"},
                                    "/dev/null", log), 0) << readText(log);
  EXPECT_NE(readText((above / "p.txt").string()).find("Length"), std::string::npos);
  EXPECT_FALSE(fs::exists(work / "p.txt"));
  EXPECT_EQ(testsupport::runProgram({calchost, "--root", root.path(), "protocol", "import", "Q", "../p.txt"},
                                    "/dev/null", log), 0) << readText(log);
  EXPECT_EQ(testsupport::runProgram({calchost, "--root", root.path(), "protocol", "get", "Q", "Calc", "Length"},
                                    "/dev/null", log), 0) << readText(log);
  EXPECT_EQ(readText(log), "25\n");

  fs::current_path(started);
  fs::remove_all(above);
}

}  // namespace
