// The entity wrappers used from a module of their own (tqents.arx) under cadhost, with the core
// loaded: the transcript of what each command made and measured (from its first command on)
// matches tests/golden/entities/transcript.txt (a differing one is written beside it as
// transcript.new), and the saved drawing passes the ezdxf audit.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/process.h"
#include "win/files.h"
#include "win/testing.h"

namespace {

std::string env(const char* name) { return std::getenv(name) ? std::getenv(name) : ""; }

// The file's contents; empty when it cannot be read.
std::string readText(const std::string& path) {
  std::string contents;
  return win::readFile(path, contents) ? contents : std::string();
}

class EntitiesHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string install = env("TORQVANE_INSTALL"), build = env("TORQVANE_BUILD");
    const std::string source = env("TORQVANE_SOURCE");
    // The core with its configuration as the installation ships it, and the outside libraries.
    for (const char* file : {"torqvane.arx", "torqvane.msg", "torqvane.lin", "torqvane.ini", "torqvane.cfg",
                             "torqvane.mnu", "torqvane.lsp", "Help/torqvane.htm"})
      ASSERT_TRUE(root.write(std::string("bin/") + file, readText(install + "/bin/" + file))) << file;
    for (const char* library : {"xavcomm.dll", "XavLink.dll"})
      ASSERT_TRUE(root.write(std::string("tools/") + library, readText(install + "/tools/" + library)));
    ASSERT_TRUE(root.write("bin/tqents.arx", readText(build + "/tests-bin/tqents.arx")));
    ASSERT_TRUE(root.write("bin/tqents.msg", readText(source + "/common/tests/data/tqents.msg")));
  }
  win::test::TempRoot root;
};

}  // namespace

TEST_F(EntitiesHostTest, TranscriptMatchesAndTheDrawingAuditsClean) {
  const std::string golden = env("TORQVANE_SOURCE") + "/common/tests/golden/entities/";
  const std::string transcript = root.native("entities.txt"), drawing = root.native("entities.dxf");
  std::vector<std::string> args = {env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path()};
  for (const char* module : {"torqvane.arx", "tqents.arx"}) {
    args.push_back("--load");
    args.push_back(root.native(std::string("bin/") + module));
  }
  for (const std::string& a : {std::string("--new"), std::string("Drawing1"), std::string("--script"),
                               golden + "script.scr", std::string("--transcript"), transcript,
                               std::string("--save"), drawing})
    args.push_back(a);
  ASSERT_EQ(testsupport::runProgram(args), 0);
  // From the module's first command on (the core's drawing start before it names the root).
  std::string got = readText(transcript);
  got = got.substr(std::min(got.find("Command: TQECURVES"), got.size()));
  const std::string expected = readText(golden + "transcript.txt");
  EXPECT_EQ(got, expected) << "the new transcript is in " << golden << "transcript.new";
  if (got != expected) std::ofstream(golden + "transcript.new", std::ios::binary) << got;

  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string report = root.native("audit.txt");
  const std::string check =
      "/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/core/tests/audit_dxf.py " + drawing + " > " + report;
  EXPECT_EQ(std::system(check.c_str()), 0) << readText(report);
  EXPECT_EQ(readText(report).substr(0, 9), "errors 0\n");
}
