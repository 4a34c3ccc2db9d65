// Chain respacing under cadhost: DIMBASEEDIT on a baseline chain selected in any order (the
// spacing kept, then changed), DIMCONTEDIT on a continued chain whose short neighbours share an
// extension line (their arrows joined by the small dot), in the world and on a copy drawn under
// a UCS moved and turned 30 degrees; one UNDO takes a command back; a selection without a
// dimension gets its message. ezdxf reads every dimension back.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"

namespace {

// Two baseline chains from 0,0 (lengths 10, 30, 20 and 15, 40 with their lines in no order) and
// a continued chain of 3, 3 and 24 from 100,0.
const char kChainDimensions[] =
    "DIMLINEAR\n0,0\n10,0\n10,5\n"
    "DIMLINEAR\n0,0\n30,0\n30,9\n"
    "DIMLINEAR\n0,0\n20,0\n20,31\n"
    "DIMLINEAR\n0,100\n0,115\n-6,115\n"
    "DIMLINEAR\n0,100\n0,140\n-20,140\n"
    "DIMLINEAR\n100,0\n103,0\n100,5\n"
    "DIMLINEAR\n103,0\n106,0\n106,8\n"
    "DIMLINEAR\n106,0\n130,0\n130,12\n";

// Dimensions are picked on their lines (the short ones on an extension line: their arrows stand
// outside with no line between), in an order that says nothing about their lengths.
const char kChainCommands[] =
    "TQDIMBASEEDIT\n15,9\n5,5\n10,31\n\n\n"
    "TQDIMBASEEDIT\n-20,120\n-6,107\n\n10\n"
    "TQDIMCONTEDIT\n100,3\n103,9.5\n118,12\n\n110,20\n";

// kind, measurement, text, points (13 14 10), layer, overrides.
const char kExpected[] =
    // Baseline, kept spacing 7: 10 stays at 5, then 12 and 19.
    "rotated 10 '' 0,0 10,0 10,5 0 DIMLFAC=1 DIMSCALE=1\n"
    "rotated 30 '' 0,0 30,0 30,19 0 DIMLFAC=1 DIMSCALE=1\n"
    "rotated 20 '' 0,0 20,0 20,12 0 DIMLFAC=1 DIMSCALE=1\n"
    // Baseline, spacing 10: 15 stays at -6, 40 at -16.
    "rotated 15 '' 0,100 0,115 -6,115 0 DIMLFAC=1 DIMSCALE=1\n"
    "rotated 40 '' 0,100 0,140 -16,140 0 DIMLFAC=1 DIMSCALE=1\n"
    // Continued: one line through y 20, each back to its style's arrows and fit, then the chain's
    // fit and the dot where the two short ones meet.
    "rotated 3 '' 100,0 103,0 100,20 0 DIMATFIT=3 DIMBLK1= DIMBLK2=_DOTSMALL DIMLFAC=1 DIMSAH=1 DIMSCALE=1 "
    "DIMTMOVE=1 DIMTOFL=0\n"
    "rotated 3 '' 103,0 106,0 106,20 0 DIMATFIT=3 DIMBLK1=_DOTSMALL DIMBLK2= DIMLFAC=1 DIMSAH=1 DIMSCALE=1 "
    "DIMTMOVE=1 DIMTOFL=0\n"
    "rotated 24 '' 106,0 130,0 130,20 0 DIMATFIT=3 DIMBLK1= DIMBLK2= DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMTMOVE=1 "
    "DIMTOFL=0\n";

std::vector<std::string> chainLinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ChainSpacingHostTest : public ::testing::Test, protected testsupport::CadhostRoot {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(layOut({"measura.arx", "measura.msg", "measura.mnu", "BLK/P-HLFARW.dwg"}, missing)) << missing;
  }
};

}  // namespace

TEST_F(ChainSpacingHostTest, BaselineAndContinuedChainsInTheWorldAndUnderATurnedUcs) {
  const std::string turned = "(setvar \"DIMDLI\" 7.0)\nUCS\n_o\n1000,0\nUCS\n_z\n30\n";
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  std::string script = kChainDimensions;
  script += kChainCommands;
  script += turned;
  script += kChainDimensions;
  script += kChainCommands;
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing),
            0)
      << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> read = chainLinesOf(report("plugins/dimensioning/tests/quickdim_dxf.py", drawing));
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read[0], "errors 0");
  ASSERT_EQ(read.size(), 17u) << transcript;
  const std::vector<std::string> world(read.begin() + 1, read.begin() + 9), ucs(read.begin() + 9, read.end());
  EXPECT_EQ(ucs, world);
  std::ostringstream all;
  for (const std::string& line : world) all << line << "\n";
  EXPECT_EQ(all.str(), kExpected) << transcript;
}

// One UNDO takes DIMBASEEDIT back whole; a selection without a dimension prints message 67.
TEST_F(ChainSpacingHostTest, OneUndoAndNoDimension) {
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"},
                    std::string(kChainDimensions) + "LINE 200,0 210,0 \n" + kChainCommands + "UNDO\n1\n" +
                        "TQDIMCONTEDIT\n205,0\n\n",
                    transcript, drawing),
            0)
      << transcript;
  EXPECT_NE(transcript.find("No dimension selected."), std::string::npos) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> read = chainLinesOf(report("plugins/dimensioning/tests/quickdim_dxf.py", drawing));
  ASSERT_EQ(read.size(), 9u) << transcript;
  // The continued chain is back where it was drawn; the baselines stay respaced.
  EXPECT_EQ(read[6].substr(0, 26), "rotated 3 '' 100,0 103,0 1");
  EXPECT_NE(read[6].find("100,5"), std::string::npos) << read[6];
  EXPECT_NE(read[8].find("130,12"), std::string::npos) << read[8];
  EXPECT_NE(read[2].find("30,19"), std::string::npos) << read[2];
}
