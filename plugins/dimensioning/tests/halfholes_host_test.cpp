// Half and hole dimensions under cadhost: DIMHALF shows twice the distance from the contour
// point to the axis with the diameter sign and the half arrow; a circle picked as the axis does
// nothing; DIMHOLES dimensions every selected circle at the remembered angle and writes the
// angle back in degrees. Every dimension is read back with ezdxf.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "measurahost.h"

namespace {

class HalfHolesHostTest : public dimtest::MeasuraHost {
 protected:
  HalfHolesHostTest() : MeasuraHost("runs_dxf.py", {"BLK/P-HLFARW.dwg"}) {}
};

}  // namespace

TEST_F(HalfHolesHostTest, HalfDimensionsAndHoles) {
  std::string transcript;
  const std::string dims = run(
      "LINE 0,0 100,0 \nCIRCLE 200,0 5\nCIRCLE 220,0 3\n"
      "TQDIMHALF\n50,0\n20,15\n30,40\n"
      "TQDIMHALF\n205,0\n\n"
      "TQDIMHOLES\n200,5\n220,3\n\n\n"
      "TQDIMHOLES\n200,5\n\n30\n",
      transcript);
  EXPECT_NE(testsupport::readText(root.native("bin/torqvane.cfg")).find("_zlq_dimdiamangle=30"), std::string::npos);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // The half dimension measures 15 and shows 30 (DIMLFAC 2) after the diameter sign; the
  // circle taken for an axis made nothing; two holes, then one.
  EXPECT_NE(transcript.find("Dimension text = %%c30\n"), std::string::npos) << transcript;
  EXPECT_EQ(dims, "errors 0\n"
                  "rotated 15 '' DIMBLK2=P-HLFARW DIMLFAC=2 DIMPOST=%%c<> DIMSAH=1 DIMSCALE=1 DIMSE2=1 DIMTIX=1\n"
                  "diameter 10 '' DIMLFAC=1 DIMSCALE=1\n"
                  "diameter 6 '' DIMLFAC=1 DIMSCALE=1\n"
                  "diameter 10 '' DIMLFAC=1 DIMSCALE=1\n")
      << transcript;
}

// A pick of nothing, a contour point on the axis, a circle, a line of a dimension are refused at
// their prompt with the reason and asked again; the host never gets one point twice.
TEST_F(HalfHolesHostTest, DegeneratePicksAreRefusedAndAskedAgain) {
  std::string transcript;
  const std::string dims = run(
      "LINE 0,0 100,0 \nCIRCLE 200,0 5\nDIMLINEAR\n0,-40\n100,-40\n50,-60\n"
      "TQDIMHALF\n500,500\n205,0\n50,-60\n50,0\n30,0\n20,15\n30,40\n"
      "LINE 0,10 100,10 \n",
      transcript);
  EXPECT_NE(transcript.find("Select the axis line: 500,500\nNo object found at that point.\n"
                            "Select the axis line: 205,0\nThat is no line.\n"
                            "Select the axis line: 50,-60\nThat is part of a dimension.\n"
                            "Select the axis line: 50,0\n"
                            "Point on the contour: 30,0\nThe point lies on the axis: a half diameter needs a point off it.\n"
                            "Point on the contour: 20,15\n"),
            std::string::npos)
      << transcript;
  EXPECT_EQ(transcript.find("coincide"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Dimension text = %%c30\n"), std::string::npos) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(dims, "errors 0\n"
                  "rotated 100 '' DIMLFAC=1 DIMSCALE=1\n"
                  "rotated 15 '' DIMBLK2=P-HLFARW DIMLFAC=2 DIMPOST=%%c<> DIMSAH=1 DIMSCALE=1 DIMSE2=1 DIMTIX=1\n")
      << transcript;
}

// Four holes inside a block: each gets its diameter at the chosen angle; the exploded copies the
// dimensions were made on do not stay in the drawing.
TEST_F(HalfHolesHostTest, HolesInsideABlock) {
  std::string transcript;
  const std::string dims = run(
      "CIRCLE 300,0 4\nCIRCLE 320,0 4\nCIRCLE 340,0 3\nCIRCLE 360,0 3\n"
      "BLOCK HOLES 300,0 W 290,-10 370,10 \n"
      "-INSERT HOLES 300,0 1 1 0\n"
      "TQDIMHOLES\n304,0\n\n60\n",
      transcript);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(dims, "errors 0\n"
                  "diameter 8 '' DIMLFAC=1 DIMSCALE=1\n"
                  "diameter 8 '' DIMLFAC=1 DIMSCALE=1\n"
                  "diameter 6 '' DIMLFAC=1 DIMSCALE=1\n"
                  "diameter 6 '' DIMLFAC=1 DIMSCALE=1\n")
      << transcript;
  const std::string count = "/usr/bin/python3 -c \"import ezdxf,sys; sys.exit(len(ezdxf.readfile('" +
                            root.native("D.dxf") + "').modelspace().query('CIRCLE')))\"";
  EXPECT_EQ(std::system(count.c_str()), 0) << "exploded circles stayed";
}
