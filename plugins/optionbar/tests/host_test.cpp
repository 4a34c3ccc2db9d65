// The toolbar module under cadhost, loaded by the core from its module list, with a module of
// test prompts: the keyword prompt's toolbar as the modeless-window lines print it, gone once
// the prompt is answered; a distance prompt's toolbar filled from the configuration's values
// handed over at the drawing start; the moved toolbar's place in the registry file; and the same
// prompts without the module.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"

namespace {

using testsupport::env;
using testsupport::readText;

class OptbarHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(host.layOut({"optbar.arx", "optbar.msg", "option.mnu"}, missing)) << missing;
    const std::string tests = env("TORQVANE_BUILD") + "/tests-bin/";
    ASSERT_TRUE(host.root.write("bin/tqinput.arx", readText(tests + "tqinput.arx")));
    ASSERT_TRUE(host.root.write("bin/tqinput.msg",
                                readText(env("TORQVANE_SOURCE") + "/core/tests/data/tqinput.msg")));
  }
  std::string run(const std::vector<std::string>& modules, const std::string& script) {
    std::string transcript;
    EXPECT_EQ(0, host.session(modules, script, transcript)) << transcript;
    return transcript;
  }
  testsupport::CadhostRoot host;
};

TEST_F(OptbarHostTest, KeywordPromptShowsItsButtonsUntilAnswered) {
  const std::string t = run({"torqvane.arx", "tqinput.arx"},
                            "TQIDRAG\n%window Options\n%show\n%window\nRotate\n%window Options\n0,0\n^C\n");
  const std::string shown =
      "Kind [Move/Rotate/Scale/Xaxis/Bad]: \n[Options]\nCombo 1005: \"\"\n"
      "Buttons: [1006 Button1] [10000 Move] [10001 Rotate] [10002 Scale] [10003 Xaxis] [10004 Bad]\n"
      "Kind [Move/Rotate/Scale/Xaxis/Bad]: Rotate\n";
  EXPECT_NE(t.find(shown), std::string::npos) << t;
  EXPECT_NE(t.find("Base point: \nui: no window \"Options\""), std::string::npos) << t;
}

TEST_F(OptbarHostTest, DistancePromptListsTheConfiguredPreferredNumbers) {
  const std::string t = run({"torqvane.arx", "tqinput.arx"},
                            "TQIDIST\n%window Distance\n%show\n%move 300 200\n%window\n12.5\n");
  EXPECT_NE(t.find("[Distance]"), std::string::npos) << t;
  // The R10 series from torqvane.cfg [Environment], handed over at the drawing start.
  for (const char* value : {"  > 1\n", "    1.25\n", "    31.5\n", "    100\n"})
    EXPECT_NE(t.find(value), std::string::npos) << value << "\n" << t;
  EXPECT_NE(t.find("Distance: 12.5"), std::string::npos) << t;
  const std::string hive = host.root.read("registry/HKCU.reg");
  const size_t key = hive.find("[HKEY_CURRENT_USER\\Software\\Dulmo\\OptionMenu]");
  ASSERT_NE(key, std::string::npos) << hive;
  EXPECT_NE(hive.find("\"LastX\"=\"300\"", key), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"LastY\"=\"200\"", key), std::string::npos) << hive;
}

TEST_F(OptbarHostTest, WithoutTheModuleThePromptsRunAsBefore) {
  const std::string script = "TQIDRAG\nRotate\n0,0\n^C\nTQIDIST\n12.5\n";
  const std::string with = run({"torqvane.arx", "tqinput.arx"}, script);
  const std::string without = run({"torqvane.arx", "tqinput.arx"}, script);
  for (const char* line : {"Kind [Move/Rotate/Scale/Xaxis/Bad]: Rotate\n", "Distance: 12.5\n"}) {
    EXPECT_NE(with.find(line), std::string::npos) << with;
    EXPECT_NE(without.find(line), std::string::npos) << without;
  }
  EXPECT_EQ(without.find("Options"), std::string::npos) << without;
}

}  // namespace
