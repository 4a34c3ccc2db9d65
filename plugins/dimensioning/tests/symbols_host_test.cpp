// Dimension and technical symbols under cadhost: with the shape font a modifier goes into the
// dimension text and a second run takes it out again; without it the modifier's block lands at
// the dimension's text; bar symbols scale to the text picked, or stand at the UCS origin turned
// with the UCS; a cancelled drag leaves no block.
#include <string>

#include <gtest/gtest.h>

#include "measurahost.h"

namespace {

class SymbolsHostTest : public dimtest::MeasuraHost {
 protected:
  SymbolsHostTest() : MeasuraHost("edits_dxf.py", {"BLK/tol_m.dwg", "BLK/tech_kr.dwg", "BLK/tech_4hr.dwg", "BLK/tech_6hr.dwg"}) {}
};

}  // namespace

TEST_F(SymbolsHostTest, WithTheShapeFontTheSymbolTogglesInTheText) {
  ASSERT_TRUE(root.write("bin/xavgdt.shx", "fixture"));
  std::string transcript;
  const std::string read = run(
      "DIMLINEAR\n0,0\n20,0\n10,10\nTQDIMSYMM\n10,10\nTQDIMSYMM\n10,10\n"
      "DIMLINEAR\n0,50\n20,50\n10,60\nTQDIMSYMM\n10,60\nTQDIMSYML\n10,60\n"
      "DIMLINEAR\n0,100\n20,100\n10,110\nTQDIMSYMDEL\n10,110\n",
      transcript);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(read, "errors 0\n"
                  "rotated 20 '<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1\n"
                  "rotated 20 '<>{\\\\Fxavgdt;l}' DIMLFAC=1 DIMPOST=<> DIMSCALE=1\n"
                  "rotated 20 '<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1\n")
      << transcript;
}

TEST_F(SymbolsHostTest, BlocksWithoutTheFontAndBarSymbols) {
  std::string transcript;
  const std::string read = run(
      "DIMLINEAR\n0,0\n20,0\n10,10\nTQDIMSYMM\n10,10\n30,30\n"
      "TEXT 50,0 7 0 Shaft\n\nTQTECH_KR\n50,0\n80,10\n"
      "UCS\n_z\n30\nTQTECH_4HR\n\n0,0\nTQTECH_4HR\n\n^C\nUCS\n_w\n",
      transcript);
  EXPECT_NE(transcript.find("The symbol font xavgdt.shx is missing."), std::string::npos) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // Each dragged from where it was put: the modifier from the dimension's text, the round bar
  // from the text's middle at scale 7/3.5 on the text's layer, the square from the origin turned
  // with the UCS on the dimension layer; the cancelled one gone.
  EXPECT_EQ(read, "errors 0\n"
                  "rotated 20 '' DIMLFAC=1 DIMSCALE=1\n"
                  "INSERT 0 tol_m (30,30) x1 0deg\n"
                  "TEXT 0\n"
                  "INSERT 0 tech_kr (80,10) x2 0deg\n"
                  "INSERT DIMENSION tech_4hr (0,0) x1 30deg\n")
      << transcript;
}

// The square and hexagon prefixes are written in the shape font; without it the message and the
// bar symbol's block at the picked dimension, as for the modifiers, never the font's letters.
TEST_F(SymbolsHostTest, ShapeFontPrefixesFallBackToTheirBlocks) {
  const std::string script = "DIMLINEAR\n0,0\n60,0\n30,10\nTQDIMPREF4\n30,10\n40,40\n"
                             "DIMLINEAR\n0,50\n118,50\n60,60\nTQDIMPREF6\n60,60\n70,90\n";
  std::string transcript;
  const std::string without = run(script, transcript);
  EXPECT_NE(transcript.find("TQDIMPREF4\nThe symbol font xavgdt.shx is missing.\nSelect the dimension or text"),
            std::string::npos)
      << transcript;
  ASSERT_TRUE(root.write("bin/xavgdt.shx", "fixture"));
  std::string withFont;
  const std::string with = run(script, withFont);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(without, "errors 0\n"
                     "rotated 60 '' DIMLFAC=1 DIMSCALE=1\n"
                     "INSERT 0 tech_4hr (40,40) x1 0deg\n"
                     "rotated 118 '' DIMLFAC=1 DIMSCALE=1\n"
                     "INSERT 0 tech_6hr (70,90) x1 0deg\n")
      << transcript;
  EXPECT_EQ(with, "errors 0\n"
                  "rotated 60 '{\\\\Fxavgdt;o}<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1\n"
                  "rotated 118 '{\\\\Fxavgdt;0}<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1\n")
      << withFont;
}
