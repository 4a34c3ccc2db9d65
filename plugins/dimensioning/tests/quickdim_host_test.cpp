// Quick dimensioning under cadhost on a shaft opened from a drawing file: the outline (chamfers,
// fillets, two holes) on the contour layer, its axis on another. DIMQUICK runs once per
// arrangement keyword and once through the settings dialog driven by "%" lines, in the world
// and again on a copy drawn under a UCS moved and turned 30 degrees. ezdxf reads every dimension
// back; no exploded piece stays; LibreCAD renders the drawing. Bad input gets its message.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"
#include "testsupport/probe.h"

namespace {

using testsupport::readText;

// The shaft about the X axis (diameters 40 and 30, 2 mm chamfers at the left, 5 mm fillets into
// the right end face), two holes, and its axis on the layer AXIS. Drawn as one polyline for the
// upper half so that quick dimensioning explodes it.
const char kQuickShaft[] =
    "-LAYER\nM\nAXIS\n\n"
    "LINE -10,0 130,0 \n"
    "-LAYER\nM\nCONTOUR\n\n"
    "PLINE 0,0 0,18 2,20 60,20 60,22 63,22 63,20 66,20 66,15 115,15 \n"
    "ARC _c 115,10 120,10 115,15\n"
    "LINE 120,10 120,0 \n"
    "LINE 0,0 0,-18 2,-20 60,-20 60,-22 63,-22 63,-20 66,-20 66,-15 115,-15 \n"
    "ARC _c 115,-10 115,-15 120,-10\n"
    "LINE 120,-10 120,0 \n"
    "CIRCLE 30,8 3\n"
    "CIRCLE 30,-8 3\n"
    "-LAYER\nS\n0\n\n";

// A window around the shaft, wide enough to hold the turned copy too (the window is a box of
// world coordinates).
const char kSelect[] = "W\n-60,-80\n160,60\n\n";

// One run per arrangement keyword (the three beginning with S by their shortcuts S, ST and SE),
// then the dialog: baseline with a spacing of 10, chamfers, fillets and the circles as
// horizontal diameters.
std::string commands() {
  std::string s;
  s += std::string("TQDIMQUICK\n") + kSelect + "Chained\n90\n";
  s += std::string("TQDIMQUICK\n") + kSelect + "Baseline\n0,0\n90\n";
  s += std::string("TQDIMQUICK\n") + kSelect + "Ordinate\n0,0\n90\n";
  s += std::string("TQDIMQUICK\n") + kSelect + "S\n125,0\n-10,0\n";
  s += std::string("TQDIMQUICK\n") + kSelect + "Halfdiameters\n125,0\n-10,0\n";
  s += std::string("TQDIMQUICK\n") + kSelect + "st\n125,0\n";
  s += std::string("TQDIMQUICK\n") + kSelect +
       "SE\n%click 1070\n%set 1075 10\n%tab 1068 #2\n%click 1076\n%click 1079\n%click 1080\n%click 1062\n"
       "%click 1\n0,0\n90\n";
  return s;
}

// What a shell command prints.
std::string output(const std::string& command) { return testsupport::commandOutput(command); }

// What ezdxf reads of each dimension of one pass: kind, measurement, text, the definition points
// (in the UCS of the pass), the layer and the overrides.
const char kQuickDimensions[] =
    // Chained (the two 3 mm steps of the collar share the small dot)
    "rotated 54 '' 120,0 66,15 60,29 DIMENSION DIMLFAC=1 DIMSCALE=1 DIMTMOVE=1 DIMTOFL=0\n"
    "rotated 3 '' 66,15 63,20 60,29 DIMENSION DIMBLK2=_DOTSMALL DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMTMOVE=1 DIMTOFL=0\n"
    "rotated 3 '' 63,20 60,20 60,29 DIMENSION DIMBLK1=_DOTSMALL DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMTMOVE=1 DIMTOFL=0\n"
    "rotated 30 '' 60,20 30,11 60,29 DIMENSION DIMLFAC=1 DIMSCALE=1 DIMTMOVE=1 DIMTOFL=0\n"
    "rotated 30 '' 30,11 0,0 60,29 DIMENSION DIMLFAC=1 DIMSCALE=1 DIMTMOVE=1 DIMTOFL=0\n"
    // Baseline from 0,0
    "rotated 30 '' 0,0 30,11 60,29 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 60 '' 0,0 60,20 60,36 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 63 '' 0,0 63,20 60,43 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 66 '' 0,0 66,15 60,50 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 120 '' 0,0 120,0 60,57 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    // Ordinate from 0,0
    "ordinate 120 '' 120,0 120,29 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "ordinate 66 '' 66,15 66,29 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "ordinate 63 '' 63,20 63,29 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "ordinate 60 '' 60,20 60,29 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "ordinate 30 '' 30,11 30,29 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "ordinate 0 '' 0,0 0,29 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    // Symmetric diameters about the axis, to the left (the outline's only: no hole is a step)
    "rotated 30 '%%c<>' 115,15 115,-15 -7,0 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 40 '%%c<>' 60,20 60,-20 -14,0 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 44 '%%c<>' 63,22 63,-22 -21,0 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    // Half diameters from the middle of the axis, the side below it first
    "rotated 8 '%%c<>' 60,0 27,-8 -7,0 DIMENSION DIMATFIT=3 DIMBLK1=P-HLFARW DIMLFAC=2 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTIX=1 DIMTMOVE=0\n"
    "rotated 15 '%%c<>' 60,0 115,-15 -14,0 DIMENSION DIMATFIT=3 DIMBLK1=P-HLFARW DIMLFAC=2 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTIX=1 DIMTMOVE=0\n"
    "rotated 20 '%%c<>' 60,0 60,-20 -21,0 DIMENSION DIMATFIT=3 DIMBLK1=P-HLFARW DIMLFAC=2 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTIX=1 DIMTMOVE=0\n"
    "rotated 22 '%%c<>' 60,0 63,-22 -28,0 DIMENSION DIMATFIT=3 DIMBLK1=P-HLFARW DIMLFAC=2 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTIX=1 DIMTMOVE=0\n"
    "rotated 8 '%%c<>' 60,0 27,8 -7,0 DIMENSION DIMATFIT=3 DIMBLK1=P-HLFARW DIMLFAC=2 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTIX=1 DIMTMOVE=0\n"
    "rotated 15 '%%c<>' 60,0 115,15 -14,0 DIMENSION DIMATFIT=3 DIMBLK1=P-HLFARW DIMLFAC=2 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTIX=1 DIMTMOVE=0\n"
    "rotated 20 '%%c<>' 60,0 60,20 -21,0 DIMENSION DIMATFIT=3 DIMBLK1=P-HLFARW DIMLFAC=2 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTIX=1 DIMTMOVE=0\n"
    "rotated 22 '%%c<>' 60,0 63,22 -28,0 DIMENSION DIMATFIT=3 DIMBLK1=P-HLFARW DIMLFAC=2 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTIX=1 DIMTMOVE=0\n"
    // Step diameters (the holes have no step line)
    "rotated 30 '%%c<>' 90.5,-15 90.5,15 90.5,-15 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 40 '%%c<>' 64.5,-20 64.5,20 64.5,-20 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 40 '%%c<>' 31,-20 31,20 31,-20 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 44 '%%c<>' 61.5,-22 61.5,22 61.5,-22 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    // The dialog: baseline at a spacing of 10 with the chamfer, the fillet and the holes
    "rotated 2 '<>x45%%d' 0,18 2,20 0,28 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "radius 5 '' 122.071,17.071 118.536,13.536 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 6 '%%c<>' 27,8 33,8 30,21 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 6 '%%c<>' 27,-8 33,-8 30,5 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 30 '' 0,0 30,11 0,38 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 60 '' 0,0 60,20 0,48 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 63 '' 0,0 63,20 0,58 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 66 '' 0,0 66,15 0,68 DIMENSION DIMLFAC=1 DIMSCALE=1\n"
    "rotated 120 '' 0,0 120,0 0,78 DIMENSION DIMLFAC=1 DIMSCALE=1\n";

std::vector<std::string> quickLinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class QuickDimHostTest : public ::testing::Test, protected testsupport::CadhostRoot {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(layOut({"measura.arx", "measura.msg", "measura.mnu", "BLK/P-HLFARW.dwg"}, missing)) << missing;
  }
};

}  // namespace

TEST_F(QuickDimHostTest, EveryArrangementInTheWorldAndUnderATurnedUcs) {
  const std::string turned = "UCS\n_o\n1000,0\nUCS\n_z\n30\n";
  // The dialog's spacing stays in DIMDLI: the second pass starts from the same spacing again.
  const std::string again = "(setvar \"DIMDLI\" 7.0)\n" + turned;
  std::string transcript;
  const std::string shaft = root.native("shaft.dxf"), drawing = root.native("D.dxf");
  ASSERT_EQ(session({}, testsupport::kMillimetreDrawing + std::string(kQuickShaft) + turned + kQuickShaft, transcript, shaft), 0)
      << transcript;
  ASSERT_EQ(session({"torqvane.arx"}, "UCS\n_w\n" + commands() + again + commands(), transcript, drawing, shaft), 0)
      << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> read = quickLinesOf(report("plugins/dimensioning/tests/quickdim_dxf.py", drawing));
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read[0], "errors 0");
  ASSERT_EQ(read.size() % 2, 1u) << transcript;
  const std::vector<std::string> world(read.begin() + 1, read.begin() + 1 + (read.size() - 1) / 2);
  const std::vector<std::string> ucs(read.begin() + 1 + (read.size() - 1) / 2, read.end());
  EXPECT_EQ(ucs, world);
  std::ostringstream all;
  for (const std::string& line : world) all << line << "\n";
  EXPECT_EQ(all.str(), kQuickDimensions) << transcript;
  // The exploded outline pieces are gone: per copy the axis, eleven lines and the polyline stay.
  EXPECT_EQ(output("/usr/bin/python3 -c \"import ezdxf; m=ezdxf.readfile('" + drawing +
                   "').modelspace(); print(len(m.query('LINE')), len(m.query('LWPOLYLINE POLYLINE')), "
                   "len(m.query('ARC CIRCLE')))\""),
            "24 2 8\n");
  if (!testsupport::haveProgram("librecad")) GTEST_SKIP() << "LibreCAD is not installed";
  const std::string render = "cd " + root.path() + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf D.dxf > librecad.txt 2>&1";
  EXPECT_EQ(std::system(render.c_str()), 0) << readText(root.native("librecad.txt"));
  EXPECT_FALSE(readText(root.native("D.pdf")).empty());
}

// Bad input: an empty selection, a selection without a geometry layer (the dialog then opens and
// refuses OK without one), an axis pick that is no line, a cancelled selection, a cancelled
// angle and a line chained across its own direction (no distance to dimension, said). Nothing is
// created.
TEST_F(QuickDimHostTest, BadInputCreatesNothing) {
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  const std::string script = std::string(kQuickShaft) +
                             "TQDIMQUICK\n\n"
                             "TQDIMQUICK\n-10,0\n\n%click 1\n%click 2\n"
                             "TQDIMQUICK\n" + kSelect + "Symmetric\n33,8\n"
                             "TQDIMQUICK\n^C\n"
                             "TQDIMQUICK\n" + kSelect + "Chained\n^C\n"
                             "LINE 200,100 300,100 \n"
                             "TQDIMQUICK\n250,100\n\nChained\n0\n";
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  EXPECT_NE(transcript.find("Select objects: \nNothing was selected."), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("No geometry layer is among the selected layers.\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("caption=\"Torqvane-Zelko\" text=\"Choose at least one geometry layer.\""),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("Select the axis line: 33,8\nThe axis must be a line."), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("direction: 0\nNothing was dimensioned: the geometry on the geometry layers gives no "
                            "distance in that direction.\n"),
            std::string::npos)
      << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(report("plugins/dimensioning/tests/quickdim_dxf.py", drawing), "errors 0\n");
}

// A stepped shaft with one cross hole off the axis: the symmetric and the step diameters are the
// shaft's, 30 and 40, as without the hole; the hole makes no diameter of its quadrant points.
TEST_F(QuickDimHostTest, AnUnpairedHoleMakesNoShaftDiameter) {
  const std::string shaft =
      "-LAYER\nM\nAXIS\n\nLINE -10,0 130,0 \n-LAYER\nM\nCONTOUR\n\n"
      "PLINE 0,0 0,20 60,20 60,15 118,15 118,0 \nPLINE 0,0 0,-20 60,-20 60,-15 118,-15 118,0 \n"
      "CIRCLE 30,8 3\n-LAYER\nS\n0\n\n";
  const std::string script = shaft + "TQDIMQUICK\n" + kSelect + "S\n125,0\n-10,0\n" + "TQDIMQUICK\n" + kSelect +
                             "st\n125,0\n";
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  std::vector<std::string> sizes;
  for (const std::string& line : quickLinesOf(report("plugins/dimensioning/tests/quickdim_dxf.py", drawing)))
    if (line.rfind("rotated ", 0) == 0) sizes.push_back(line.substr(0, line.find(" '")));
  EXPECT_EQ(sizes, (std::vector<std::string>{"rotated 30", "rotated 40", "rotated 30", "rotated 40"})) << transcript;
}
