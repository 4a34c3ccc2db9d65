// The commands that edit one dimension, under cadhost: each family applied to a linear, a radius
// and an angular dimension and read back with ezdxf (overrides, texts, the changed value's
// underline), each toggle applied twice giving the text or setting back, the value change of a
// detail keeping the detail's factor, the chamfer text dialog with its help, and the oblique
// angle of extension lines.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "measurahost.h"
#include "textrows.h"

namespace {

using testsupport::readText;
using namespace texttest;

class TextsHostTest : public dimtest::MeasuraHost {
 protected:
  TextsHostTest() : MeasuraHost("edits_dxf.py", {"BLK/p-dot.dwg"}) {}
};

}  // namespace

TEST_F(TextsHostTest, EachFamilyOnALinearARadiusAndAnAngularDimension) {
  std::string script;
  for (size_t i = 0; i < std::size(kRows); ++i) script += rowScript(i);
  std::string transcript;
  const std::string read = run(script, transcript);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> lines = reportLines(read);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "errors 0");
  size_t at = 1;
  for (size_t i = 0; i < std::size(kRows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + kRows[i].script);
    std::string expected, got;
    for (const char* dim : kRows[i].dims) expected += std::string(dim) + "\n";
    expected += kRows[i].companions;
    const std::string companions = kRows[i].companions;
    const size_t count = 3 + static_cast<size_t>(std::count(companions.begin(), companions.end(), '\n'));
    for (size_t k = 0; k < count && at < lines.size(); ++k) got += lines[at++] + "\n";
    EXPECT_EQ(got, expected);
  }
  EXPECT_EQ(at, lines.size());
}

// DIMVAL on a dimension of a detail (DIMLFAC 0.5): 25 on a length of 20 (shown 10) shows 25; Enter takes the
// change back to the detail's factor, not to 1.
TEST_F(TextsHostTest, AChangedValueOfADetailGoesBackToTheDetailsFactor) {
  std::string transcript;
  const std::string read = run(
      "(setvar \"DIMLFAC\" 0.5)\n"
      "DIMLINEAR\n0,0\n20,0\n10,10\n"
      "TQDIMVAL\n10,10\n25\n"
      "DIMLINEAR\n0,50\n20,50\n10,60\n"
      "TQDIMVAL\n10,60\n25\nTQDIMVAL\n10,60\n\n",
      transcript);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(read, "errors 0\n"
                  "rotated 20 '' DIMCLRT=1 DIMLFAC=1.25 DIMSCALE=1 497=1,0,0 498=LINE\n"
                  "LINE 0 (7.9,10.5)-(12.1,10.5)\n"
                  "rotated 20 '' DIMCLRT=0 DIMLFAC=0.5 DIMSCALE=1 497=0,0,0\n")
      << transcript;
}

// The chamfer text dialog opens with the dimension's symbol part and its help topic; the oblique
// angle of the extension lines reaches the dimension; a pick of anything else changes nothing.
TEST_F(TextsHostTest, ChamferDialogHelpObliqueAngleAndAMissedPick) {
  std::string transcript;
  const std::string read = run(
      "DIMLINEAR\n0,0\n20,0\n10,10\n"
      "TQDIMSUFFX45\n10,10\n"
      "TQDIMSUFFANG\n10,10\n%key F1\n%set 1018 2x45%%d\n%click 1\n"
      "LINE 0,-20 30,-20 \nTQDIMPREC2\n15,-20\n"
      "DIMLINEAR\n0,50\n20,50\n10,60\n"
      "TQDIMOBLIQUE\n10,60\n15\n"
      "(rtos (cdr (assoc 52 (entget (entlast)))) 2 4)\n",
      transcript);
  EXPECT_NE(transcript.find("data=\"torqvane.htm#context-4630\""), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("\n\"0.2618\"\n"), std::string::npos) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(read, "errors 0\n"
                  "rotated 20 '<>2x45%%d' DIMLFAC=1 DIMPOST=<> DIMSCALE=1\n"
                  "LINE 0 (0,-20)-(30,-20)\n"
                  "rotated 20 '' oblique=15 DIMLFAC=1 DIMSCALE=1\n")
      << transcript;
}
