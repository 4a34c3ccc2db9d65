// The text editing, arc length and symbol commands in one cadhost session on a drawing opened
// from a file (dims.dxf, written by a first session): every row of the editing table on its
// three dimensions, arc lengths with their symbols, a modifier toggled in the text and replaced,
// bar symbols; ezdxf reads the saved drawing clean and LibreCAD prints it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "librecad.h"
#include "testsupport/cadhost.h"
#include "textrows.h"

namespace {

using testsupport::readText;
using namespace texttest;

// Beyond the rows: arcs of radius 10 from 350 to 10 and from 10 to 100 degrees, a text of
// height 7 and two linear dimensions of 20 for the modifier.
const char kMoreObjects[] =
    "ARC _c 0,5000 9.848078,4998.263518 9.848078,5001.736482\n"
    "ARC _c 100,5000 109.848078,5001.736482 98.263518,5009.848078\n"
    "TEXT 50,5100 7 0 Shaft\n\n"
    "DIMLINEAR\n0,5200\n20,5200\n10,5210\n"
    "DIMLINEAR\n0,5300\n20,5300\n10,5310\n";

const char kMoreCommands[] =
    "(setvar \"DIMDEC\" 2)\n"
    "TQDIMARCLEN\n10,5000\n15,5000\n"
    "TQDIMARCLEN\n107.071068,5007.071068\n115,5015\n"
    "TQDIMSYMM\n10,5210\nTQDIMSYMM\n10,5210\n"
    "TQDIMSYMM\n10,5310\nTQDIMSYML\n10,5310\n"
    "TQTECH_KR\n50,5100\n80,5110\n"
    "UCS\n_z\n30\nTQTECH_4HR\n\n0,0\nUCS\n_w\n";

// What edits_dxf.py reports after the rows: the objects above with the two modifier dimensions,
// then what the session appended in its order (the changed values' underlines, the arc-length
// dimensions with their symbols, the bar symbols).
const char kMoreReport[] =
    "ARC 0 r=10 350..10\n"
    "ARC 0 r=10 10..100\n"
    "TEXT 0\n"
    "rotated 20 '<>' DIMLFAC=1 DIMPOST=<> DIMSCALE=1\n"
    "rotated 20 '<>{\\\\Fxavgdt;l}' DIMLFAC=1 DIMPOST=<> DIMSCALE=1\n";
const char kAppendedReport[] =
    "angular3 0.3491 '3.49' DIMLFAC=1 DIMSCALE=1 502=ARC\n"
    "ARC DIMENSION r=3.5 135..225\n"
    "angular3 1.571 '15.71' DIMLFAC=1 DIMSCALE=1 502=ARC\n"
    "ARC DIMENSION r=3.5 10..100\n"
    "INSERT 0 tech_kr (80,5110) x2 0deg\n"
    "INSERT DIMENSION tech_4hr (0,0) x1 30deg\n";

class OpenedDrawingHostTest : public ::testing::Test, protected testsupport::CadhostRoot {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(layOut({"measura.arx", "measura.msg", "measura.mnu", "BLK/p-dot.dwg", "BLK/tol_m.dwg",
                        "BLK/tol_l.dwg", "BLK/tech_kr.dwg", "BLK/tech_4hr.dwg"},
                       missing))
        << missing;
    ASSERT_TRUE(root.write("bin/xavgdt.shx", "fixture"));
  }
};

}  // namespace

TEST_F(OpenedDrawingHostTest, EditingArcLengthsAndSymbolsInOneSession) {
  std::string objects, commands;
  for (size_t i = 0; i < std::size(kRows); ++i) {
    objects += rowObjects(i);
    commands += rowCommands(i);
  }
  std::string transcript;
  const std::string dims = root.native("dims.dxf");
  ASSERT_EQ(session({"torqvane.arx"}, objects + kMoreObjects, transcript, dims), 0) << transcript;

  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"}, commands + kMoreCommands, transcript, drawing, dims), 0) << transcript;
  EXPECT_NE(transcript.find("Enter dimension text <20%%d>: 3.49\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Enter dimension text <90%%d>: 15.71\n"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("Unknown command"), std::string::npos) << transcript;

  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> lines = reportLines(report("plugins/dimensioning/tests/edits_dxf.py", drawing));
  std::string expected = "errors 0\n", companions;
  for (size_t i = 0; i < std::size(kRows); ++i) {
    for (const char* dim : kRows[i].dims) expected += std::string(dim) + "\n";
    companions += kRows[i].companions;
  }
  // Row 7: in the drawing read from the file the pick at the radius dimension's arrow finds it
  // after its text was moved, so its text goes home like the others'.
  const std::string movedRadius = "radius 10 '' moved DIMLFAC=1 DIMSCALE=1 DIMTMOVE=2\n";
  const size_t row7 = expected.find(movedRadius, expected.find(kRows[7].dims[0]));
  ASSERT_NE(row7, std::string::npos);
  expected.replace(row7, movedRadius.size(), "radius 10 '' DIMATFIT=3 DIMLFAC=1 DIMSCALE=1 DIMTMOVE=0\n");
  expected += std::string(kMoreReport) + companions + kAppendedReport;
  std::string got;
  for (const std::string& line : lines) got += line + "\n";
  EXPECT_EQ(got, expected);

  if (!dimtest::haveLibreCad()) GTEST_SKIP() << "LibreCAD is not installed";
  EXPECT_TRUE(dimtest::libreCadPrints(root.path(), "D"));
}
