// The dimensioning commands of this module together on a stepped shaft opened from a drawing
// file: chamfer labels and dimensions, runs from a rotated, an aligned, a three-point and a
// two-line angular dimension with zero dimensions, pairs from an origin, smart dimensions of a
// line, a circle and an arc, a half dimension and the holes of a block. The same shaft drawn a
// second time under a UCS moved and turned 30 degrees gets the same dimensions. Every dimension
// is read back with ezdxf and the drawing is rendered by LibreCAD.
#include <algorithm>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"
#include "testsupport/probe.h"

namespace {

using testsupport::readText;

// The shaft to its axis (diameters 40 and 30, 2 mm chamfers at both ends), an end view with a
// quarter arc, and four holes gathered into a block; "@" stands for the block's name.
const char kShaft[] =
    "LINE -10,0 150,0 \n"
    "LINE 0,0 0,18 2,20 60,20 60,15 118,15 120,13 120,0 \n"
    "CIRCLE 200,0 20\n"
    "ARC _c 200,0 215,0 200,15\n"
    "CIRCLE 250,0 3\n"
    "CIRCLE 270,0 3\n"
    "CIRCLE 250,20 2\n"
    "CIRCLE 270,20 2\n"
    "BLOCK @ 250,0 250,3 270,3 250,22 270,22 \n"
    "-INSERT @ 250,0 1 1 0\n";

// Every command in turn; points are in the current UCS.
const char kShaftCommands[] =
    "TQDIMCHAM\n1,19\n-5,25\n"
    "TQDIMCHAM1\n119,14\n125,10\n"
    "TQDIMCHAM2\n0.5,18.5\n-5,25\n"
    "TQDIMCHAM3\n119,14\n\n130,20\n"            // Enter: the Y variant
    "DIMLINEAR\n0,0\n60,20\n30,-15\n"
    "TQDIMRUN\n5,-15\n120,0\n\n"
    "DIMALIGNED\n60,20\n60,15\n70,17\n"
    "TQDIMRUN\n70,19\n120,0\n\n"
    "DIMANGULAR\n\n0,0\n10,0\n2,20\n8,5\n"
    "TQDIMRUN\n8,5\n0,10\n\n"
    "DIMANGULAR\n119,14\n120,5\n123,7\n"
    "TQDIMRUN\n123,7\n130,13\n\n"
    "TQDIMRUNBOTH\n0,0\n60,20\n120,13\n\n"
    // A line along X (fixed horizontal), the circle (Enter: its radius), the arc (Enter: its
    // horizontal span).
    "TQDIMSMART\n30,20\n30,40\n200,20\n\n130,60\n207.5,12.99\n\n140,-40\n\n"
    "TQDIMHALF\n50,0\n30,20\n30,35\n"
    "TQDIMHOLES\n250,3\n270,3\n250,22\n270,22\n\n60\n";

// What ezdxf reads of each dimension of one pass: kind, measurement, text and overrides.
const char kDimensions[] =
    "radius 2 '' DIMATFIT=0 DIMLFAC=1 DIMPOST=C<> DIMSCALE=1 DIMTMOVE=0 DIMTOFL=0 DIMUPT=1\n"
    "rotated 2 '' DIMLFAC=1 DIMSCALE=1\n"
    "angular 0.7854 '' DIMSCALE=1\n"
    "rotated 2 '' DIMLFAC=1 DIMSCALE=1\n"
    "rotated 2 '' DIMLFAC=1 DIMSCALE=1\n"
    "rotated 2 '<>x45%%d' DIMLFAC=1 DIMSCALE=1 DIMSE1=0 DIMSE2=0\n"
    "rotated 60 '' DIMBLK1=_DOTBLANK DIMBLK2= DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1\n"
    "rotated 120 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTMOVE=2 DIMTOFL=1\n"
    "rotated 0 '' DIMBLK1=_NONE DIMBLK2=_NONE DIMSAH=1 DIMSD1=1 DIMSD2=1 DIMSE1=1 DIMSE2=1 DIMSOXD=1 DIMTIX=1\n"
    "aligned 5 '' DIMBLK1=_DOTBLANK DIMBLK2= DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1\n"
    "rotated 20 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTMOVE=2 DIMTOFL=1\n"
    "rotated 0 '' DIMBLK1=_NONE DIMBLK2=_NONE DIMSAH=1 DIMSD1=1 DIMSD2=1 DIMSE1=1 DIMSE2=1 DIMSOXD=1 DIMTIX=1\n"
    "angular3 1.471 '' DIMBLK1=_DOTBLANK DIMBLK2= DIMJUST=1 DIMLFAC=1 DIMSAH=1 DIMSCALE=1\n"
    "angular3 1.571 '' DIMBLK1=_DOTBLANK DIMJUST=1 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTMOVE=2 DIMTOFL=1\n"
    "rotated 0 '' DIMBLK1=_NONE DIMBLK2=_NONE DIMSAH=1 DIMSD1=1 DIMSD2=1 DIMSE1=1 DIMSE2=1 DIMSOXD=1 DIMTIX=1\n"
    "angular 0.7854 '' DIMBLK1=_DOTBLANK DIMBLK2= DIMJUST=1 DIMLFAC=1 DIMSAH=1 DIMSCALE=1\n"
    "angular3 1.571 '' DIMBLK1=_DOTBLANK DIMJUST=1 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTMOVE=2 DIMTOFL=1\n"
    "rotated 0 '' DIMBLK1=_NONE DIMBLK2=_NONE DIMSAH=1 DIMSD1=1 DIMSD2=1 DIMSE1=1 DIMSE2=1 DIMSOXD=1 DIMTIX=1\n"
    "rotated 60 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMTMOVE=2 DIMTOFL=1\n"
    "rotated 20 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMTMOVE=2 DIMTOFL=1\n"
    "rotated 0 '' DIMBLK1=_NONE DIMBLK2=_NONE DIMSAH=1 DIMSD1=1 DIMSD2=1 DIMSE1=1 DIMSE2=1 DIMSOXD=1 DIMTIX=1 DIMZIN=12\n"
    "rotated 0 '' DIMBLK1=_NONE DIMBLK2=_NONE DIMSAH=1 DIMSD1=1 DIMSD2=1 DIMSE1=1 DIMSE2=1 DIMSOXD=1 DIMTIX=1 DIMZIN=12\n"
    "rotated 120 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTMOVE=2 DIMTOFL=1\n"
    "rotated 13 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTMOVE=2 DIMTOFL=1\n"
    "rotated 58 '' DIMLFAC=1 DIMSCALE=1 DIMSE1=0 DIMSE2=0\n"
    "radius 20 '' DIMLFAC=1 DIMSCALE=1\n"
    "rotated 15 '' DIMLFAC=1 DIMSCALE=1 DIMSE1=0 DIMSE2=0\n"
    "rotated 20 '' DIMBLK2=P-HLFARW DIMLFAC=2 DIMPOST=%%c<> DIMSAH=1 DIMSCALE=1 DIMSE2=1 DIMTIX=1\n"
    "diameter 6 '' DIMLFAC=1 DIMSCALE=1\n"
    "diameter 6 '' DIMLFAC=1 DIMSCALE=1\n"
    "diameter 4 '' DIMLFAC=1 DIMSCALE=1\n"
    "diameter 4 '' DIMLFAC=1 DIMSCALE=1\n";

std::string withBlock(std::string text, const std::string& name) {
  for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) text.replace(at, 1, name);
  return text;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ShaftHostTest : public ::testing::Test, protected testsupport::CadhostRoot {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(layOut({"measura.arx", "measura.msg", "measura.mnu", "BLK/P-HLFARW.dwg"}, missing)) << missing;
    std::string config = readText(root.native("bin/torqvane.cfg"));
    const size_t at = config.find("_zlq_drawzero=0");
    ASSERT_NE(at, std::string::npos);
    config.replace(at, 15, "_zlq_drawzero=1");
    ASSERT_TRUE(root.write("bin/torqvane.cfg", config));
  }
};

}  // namespace

TEST_F(ShaftHostTest, EveryCommandOnAShaftInTheWorldAndUnderATurnedUcs) {
  const std::string turned = "UCS\n_o\n1000,0\nUCS\n_z\n30\n";
  std::string transcript;
  const std::string shaft = root.native("shaft.dxf"), drawing = root.native("D.dxf");
  ASSERT_EQ(session({}, testsupport::kMillimetreDrawing + withBlock(kShaft, "HOLES") + turned + withBlock(kShaft, "HOLES2"), transcript,
                    shaft),
            0)
      << transcript;
  ASSERT_EQ(session({"torqvane.arx"}, std::string("UCS\n_w\n") + kShaftCommands + turned + kShaftCommands, transcript,
                    drawing, shaft),
            0)
      << transcript;
  // The half dimension shows twice its measurement with the diameter sign; the leader angle of
  // the holes is written back in degrees.
  EXPECT_NE(transcript.find("Dimension text = %%c40\n"), std::string::npos) << transcript;
  const std::string config = readText(root.native("bin/torqvane.cfg"));
  const size_t angle = config.find("_zlq_dimdiamangle=");
  ASSERT_NE(angle, std::string::npos);
  EXPECT_NEAR(std::stod(config.substr(angle + 18)), 60.0, 1e-9);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> read = linesOf(report("plugins/dimensioning/tests/runs_dxf.py", drawing));
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read[0], "errors 0");
  const std::vector<std::string> expected = linesOf(kDimensions);
  ASSERT_EQ(read.size(), 1 + 2 * expected.size()) << transcript;
  std::vector<std::string> world(read.begin() + 1, read.begin() + 1 + expected.size());
  std::vector<std::string> ucs(read.begin() + 1 + expected.size(), read.end());
  EXPECT_EQ(world, expected);
  // The holes come out of the block in another order under the turned UCS; the rest in order.
  std::sort(world.begin(), world.end());
  std::sort(ucs.begin(), ucs.end());
  EXPECT_EQ(ucs, world);
  // No exploded copy of a hole stays: one circle per pass, the end view's.
  const std::string count = "/usr/bin/python3 -c \"import ezdxf,sys; "
                            "sys.exit(len(ezdxf.readfile('" + drawing + "').modelspace().query('CIRCLE')))\"";
  EXPECT_EQ(WEXITSTATUS(std::system(count.c_str())), 2);
  if (!testsupport::haveProgram("librecad")) GTEST_SKIP() << "LibreCAD is not installed";
  const std::string render = "cd " + root.path() + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf D.dxf > librecad.txt 2>&1";
  EXPECT_EQ(std::system(render.c_str()), 0) << readText(root.native("librecad.txt"));
  EXPECT_FALSE(readText(root.native("D.pdf")).empty());
}
