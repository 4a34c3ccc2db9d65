// Chamfer dimensions under cadhost: the "C" label of a 45 degree chamfer, the length-and-angle
// dimension switching between its X and Y variants with Enter, one leg with the angle, both
// legs, and a chamfer along an axis refused. Every dimension is read back with ezdxf.
#include <string>

#include <gtest/gtest.h>

#include "measurahost.h"

namespace {

class ChamferHostTest : public dimtest::MeasuraHost {
 protected:
  ChamferHostTest() : MeasuraHost("runs_dxf.py") {}
};

}  // namespace

TEST_F(ChamferHostTest, EachCommandDimensionsTheChamfer) {
  std::string transcript;
  const std::string dims = run(
      "LINE 0,0 2,2 \nLINE 10,0 14,3 \nLINE 20,0 23,3 \nLINE 30,0 33,3 \nLINE 80,0 80,5 \n"
      "TQDIMCHAM\n1,1\n5,0\n"
      "TQDIMCHAM3\n12,1.5\n\n\n\n8,8\n"
      "TQDIMCHAM2\n21.5,1.5\n25,0\n"
      "TQDIMCHAM1\n31.5,1.5\n35,0\n"
      "TQDIMCHAM1\n80,2\n\n",
      transcript);
  EXPECT_NE(transcript.find("Select the chamfer line: 80,2\nThe chamfer line runs along a UCS axis.\n"
                            "Select the chamfer line: \nCommand: "),
            std::string::npos)
      << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // The label of the 45 degree chamfer; the length-and-angle dimension left at its Y variant after
  // three Enters (the angle to the Y axis, 53 degrees, never above 90); both legs; one leg with
  // the chamfer's angle.
  EXPECT_EQ(dims, "errors 0\n"
                  "radius 2 '' DIMATFIT=0 DIMLFAC=1 DIMPOST=C<> DIMSCALE=1 DIMTMOVE=0 DIMTOFL=0 DIMUPT=1\n"
                  "rotated 3 '<>x53%%d' DIMLFAC=1 DIMSCALE=1 DIMSE1=0 DIMSE2=0\n"
                  "rotated 3 '' DIMLFAC=1 DIMSCALE=1\n"
                  "rotated 3 '' DIMLFAC=1 DIMSCALE=1\n"
                  "rotated 3 '' DIMLFAC=1 DIMSCALE=1\n"
                  "angular 0.7854 '' DIMSCALE=1\n")
      << transcript;
}

// "C" stands for 45 degrees: a 2 x 5 chamfer, an axis line, a circle and a line of a dimension
// are refused at the prompt with the reason and asked again. The label is the measured leg
// behind "C", so that it reads as the style writes lengths.
TEST_F(ChamferHostTest, TheCLabelOnlyAt45DegreesInTheStylesFormat) {
  std::string transcript;
  const std::string dims = run(
      "LINE 40,0 42,5 \nLINE 60,0 60,5 \nCIRCLE 70,0 3\nDIMLINEAR\n0,-40\n100,-40\n50,-60\n"
      "LINE 0,0 0.0625,0.0625 \n"
      "TQDIMCHAM\n41,2.5\n60,2\n73,0\n50,-60\n0.03125,0.03125\n1,0\n",
      transcript);
  EXPECT_NE(transcript.find("Select the chamfer line: 41,2.5\nThe chamfer is not at 45 degrees: TQDIMCHAM1 to "
                            "TQDIMCHAM3 dimension its size and angle.\n"
                            "Select the chamfer line: 60,2\nThe chamfer line runs along a UCS axis.\n"
                            "Select the chamfer line: 73,0\nThat is no line.\n"
                            "Select the chamfer line: 50,-60\nThat is part of a dimension.\n"
                            "Select the chamfer line: 0.03125,0.03125\nPosition of the chamfer label: 1,0\n"),
            std::string::npos)
      << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(dims, "errors 0\n"
                  "rotated 100 '' DIMLFAC=1 DIMSCALE=1\n"
                  "radius 0.0625 '' DIMATFIT=0 DIMLFAC=1 DIMPOST=C<> DIMSCALE=1 DIMTMOVE=0 DIMTOFL=0 DIMUPT=1\n")
      << transcript;
}

// The label follows its line: STRETCH makes a 2 x 45 degree chamfer 2 x 5 (68 degrees), and the
// label becomes the leg with the angle; stretched back to 45 degrees it is "C" again; a stretch
// undone takes the label's change back with it.
TEST_F(ChamferHostTest, TheLabelFollowsItsLine) {
  std::string transcript;
  const std::string dims = run(
      "LINE 0,0 2,2 \nLINE 20,0 22,2 \nLINE 40,0 42,2 \n"
      "TQDIMCHAM\n1,1\n5,0\n"
      "TQDIMCHAM\n21,1\n25,0\n"
      "TQDIMCHAM\n41,1\n45,0\n"
      "STRETCH _CP 1.5,1.5 3,1.5 3,3 1.5,3 \n\n_none 2,2 _none 2,5\n"
      "STRETCH _CP 21.5,1.5 23,1.5 23,6 21.5,6 \n\n_none 22,2 _none 22,5\n"
      "STRETCH _CP 21.5,4.5 23,4.5 23,6 21.5,6 \n\n_none 22,5 _none 22,2\n"
      "STRETCH _CP 41.5,1.5 43,1.5 43,3 41.5,3 \n\n_none 42,2 _none 42,5\nUNDO\n1\n",
      transcript);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(dims, "errors 0\n"
                  "radius 2 '' DIMATFIT=0 DIMLFAC=1 DIMPOST=<>x68%%d DIMSCALE=1 DIMTMOVE=0 DIMTOFL=0 DIMUPT=1\n"
                  "radius 2 '' DIMATFIT=0 DIMLFAC=1 DIMPOST=C<> DIMSCALE=1 DIMTMOVE=0 DIMTOFL=0 DIMUPT=1\n"
                  "radius 2 '' DIMATFIT=0 DIMLFAC=1 DIMPOST=C<> DIMSCALE=1 DIMTMOVE=0 DIMTOFL=0 DIMUPT=1\n")
      << transcript;
}
