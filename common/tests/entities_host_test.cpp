// The entity wrappers used from a module of their own (tqents.arx) under cadhost, with the core
// loaded: the transcript of what each command made and measured (from its first command on)
// matches tests/golden/entities/transcript.txt (a differing one is written beside it as
// transcript.new), and the saved drawing passes the ezdxf audit.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostsession.h"
#include "testsupport/process.h"

namespace {

using commontest::env;
using commontest::readText;

class EntitiesHostTest : public ::testing::Test {
 protected:
  void SetUp() override { commontest::installCoreAndModule(root, "tqents"); }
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

  if (!commontest::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string report = commontest::auditReport(drawing);
  EXPECT_EQ(report.substr(0, 9), "errors 0\n") << report;
}
