// Arc lengths under cadhost: the length as the angular dimension's text (the sweep across 0
// degrees, the decimal separator of DIMDSEP or of the user's locale), the arc-length symbol on
// the dimension made, and none on an older dimension when the host command was cancelled or the
// pick was no arc.
#include <string>

#include <gtest/gtest.h>

#include "measurahost.h"

namespace {

class ArcLengthHostTest : public dimtest::MeasuraHost {
 protected:
  ArcLengthHostTest() : MeasuraHost("edits_dxf.py") {}
};

// Arcs of radius 10 from 350 to 10 degrees and from 10 to 100 degrees.
const char kArcs[] =
    "(setvar \"DIMDEC\" 2)\n"
    "ARC _c 0,0 9.848078,-1.736482 9.848078,1.736482\n"
    "ARC _c 100,0 109.848078,1.736482 98.263518,9.848078\n";

}  // namespace

TEST_F(ArcLengthHostTest, TheLengthWithItsSymbolAndNoSymbolAfterACancel) {
  std::string transcript;
  const std::string read = run(std::string(kArcs) +
                                   "TQDIMARCLEN\n10,0\n15,0\n"
                                   "TQDIMARCLEN\n107.071068,7.071068\n115,15\n"
                                   "TQDIMARCLEN\n107.071068,7.071068\n^C\n"   // cancelled in the host
                                   // no arc: refused and asked again, nothing sent
                                   "LINE 200,0 210,0 \nCIRCLE 300,0 5\nTQDIMARCLEN\n205,0\n305,0\n\n"
                                   "TQDIMARCSYM\n",                            // after a line: nothing
                               transcript);
  EXPECT_NE(transcript.find("Enter dimension text <20%%d>: 3.49\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Enter dimension text <90%%d>: 15.71\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Select an arc: 205,0\nThat is no arc.\nSelect an arc: 305,0\nThat is no arc.\n"
                            "Select an arc: \nCommand: TQDIMARCSYM"),
            std::string::npos)
      << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // Each symbol an arc of the text's height over the text; the cancelled run put none on the
  // second dimension's neighbour.
  EXPECT_EQ(read, "errors 0\n"
                  "ARC 0 r=10 350..10\n"
                  "ARC 0 r=10 10..100\n"
                  "angular3 0.3491 '3.49' DIMLFAC=1 DIMSCALE=1 502=ARC\n"
                  "ARC DIMENSION r=3.5 135..225\n"
                  "angular3 1.571 '15.71' DIMLFAC=1 DIMSCALE=1 502=ARC\n"
                  "ARC DIMENSION r=3.5 10..100\n"
                  "LINE 0 (200,0)-(210,0)\n"
                  "CIRCLE 0\n")
      << transcript;
}

// A comma from DIMDSEP with decimal units, and from the user's locale with DIMLUNIT 6.
TEST_F(ArcLengthHostTest, TheSeparatorOfTheUnits) {
  ASSERT_TRUE(root.write("registry/HKCU.reg",
                         "REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\International]\n\"sDecimal\"=\",\"\n\n"));
  std::string transcript;
  run(std::string(kArcs) +
          "(setvar \"DIMLUNIT\" 2)\n(setvar \"DIMDSEP\" 44)\nTQDIMARCLEN\n107.071068,7.071068\n115,15\n"
          "(setvar \"DIMLUNIT\" 6)\n(setvar \"DIMDSEP\" 46)\nTQDIMARCLEN\n107.071068,7.071068\n120,20\n",
      transcript);
  const size_t first = transcript.find("Enter dimension text <90%%d>: 15,71\n");
  EXPECT_NE(first, std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Enter dimension text <90%%d>: 15,71\n", first + 1), std::string::npos) << transcript;
}

// Far from the origin the pick point reaches the host whole: an arc centred beyond 10 000 (radius
// 10, 10 to 100 degrees) is found and measured; a line at the point rounded to six digits is not
// taken instead.
TEST_F(ArcLengthHostTest, AnArcFarFromTheOrigin) {
  std::string transcript;
  run("(setvar \"DIMDEC\" 2)\n"
      "ARC _c 1234567.25,7654321.5 1234577.098078,7654323.236482 1234565.513518,7654331.348078\n"
      "LINE 1234569,7654330 1234571,7654330 \n"
      "TQDIMARCLEN\n1234574.321068,7654328.571068\n1234585,7654340\n",
      transcript);
  EXPECT_NE(transcript.find("Enter dimension text <90%%d>: 15.71\n"), std::string::npos) << transcript;
}
