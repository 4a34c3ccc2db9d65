// Smart dimensioning under cadhost: a general line cycles aligned, horizontal, vertical; a line
// along an axis is fixed; a circle's linear variants show the diameter sign; an arc skips the
// variant it does not span; a cancelled drag ends the command with the user's object snap back
// and its undo group closed. Every dimension is read back with ezdxf.
#include <string>

#include <gtest/gtest.h>

#include "measurahost.h"

namespace {

class SmartHostTest : public dimtest::MeasuraHost {
 protected:
  SmartHostTest() : MeasuraHost("runs_dxf.py") {}
};

}  // namespace

TEST_F(SmartHostTest, EachObjectCyclesThroughItsVariants) {
  std::string transcript;
  const std::string dims = run(
      "(setvar \"OSMODE\" 4)\n"
      "LINE 0,0 30,40 \nLINE 0,-20 30,-20 \nCIRCLE 100,0 10\nARC _c 50,0 60,0 50,10\n"
      "TQDIMSMART\n15,20\n\n\n45,20\n"      // aligned, horizontal, vertical placed
      "15,-20\n\n"                          // horizontal, fixed: Enter keeps it
      "110,0\n\n\n100,30\n"                 // diameter, radius, horizontal diameter placed
      "57.0710678,7.0710678\n\n\n\n130,130\n"   // radius, horizontal, vertical, radius placed
      "\n(getvar \"OSMODE\")\n",
      transcript);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // Enter threw each proposal away: the placed vertical, the kept horizontal, the circle's
  // horizontal diameter with the sign and the arc's radius remain, extension lines shown again.
  EXPECT_EQ(dims, "errors 0\n"
                  "rotated 40 '' DIMLFAC=1 DIMSCALE=1 DIMSE1=0 DIMSE2=0\n"
                  "rotated 30 '' DIMLFAC=1 DIMSCALE=1 DIMSE1=0 DIMSE2=0\n"
                  "rotated 20 '%%c<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1 DIMSE1=0 DIMSE2=0\n"
                  "radius 10 '' DIMLFAC=1 DIMSCALE=1\n")
      << transcript;
  EXPECT_NE(transcript.find("Select a line, circle or arc to dimension: \n"
                            "Command: (getvar \"OSMODE\")\n4\n"),
            std::string::npos)
      << transcript;
}

// A cancelled drag erases the proposal and ends the command normally: the undo group closed, the
// user's object snap back; an object of another type is passed over.
TEST_F(SmartHostTest, ACancelledDragEndsTheCommandNormally) {
  std::string transcript;
  const std::string dims = run(
      "(setvar \"OSMODE\" 4)\n"
      "LINE 0,0 30,40 \n"
      "TQDIMSMART\n15,20\n^C\n(getvar \"OSMODE\")\n",
      transcript);
  EXPECT_NE(transcript.find("Dimension line position: *Cancel*\n"
                            "Command: (getvar \"OSMODE\")\n4\n"),
            std::string::npos)
      << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(dims, "errors 0\n");
}
