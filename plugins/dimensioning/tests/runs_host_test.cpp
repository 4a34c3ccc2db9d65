// Running dimensions under cadhost: DIMRUN continues a linear and an angular dimension from the
// extension line away from the first pick, DIMRUNBOTH makes horizontal and vertical pairs, zero
// dimensions show only their value, and nothing selected or a dimension that cannot run gets its
// message with no undo group left open. Every dimension is read back with ezdxf.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "measurahost.h"

namespace {

class RunsHostTest : public dimtest::MeasuraHost {
 protected:
  RunsHostTest() : MeasuraHost("runs_dxf.py") {}
};

}  // namespace

// The first pick nearer the second extension line makes the first one the origin (side 2); a
// pick halfway is a tie, which takes the first one too.
TEST_F(RunsHostTest, ALinearDimensionRunsOnFromItsFarEnd) {
  std::string transcript;
  const std::string dims = run(
      "DIMLINEAR\n0,0\n20,0\n10,10\n"
      "TQDIMRUN\n10,10\n35,0\n50,0\n\n"
      "DIMLINEAR\n0,-40\n20,-40\n10,-30\n"
      "TQDIMRUN\n10,-30\n10,-60\n\n",
      transcript);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // Members: the origin block first, the first extension line suppressed, the text at the end.
  const std::string member = "DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTMOVE=2 DIMTOFL=1";
  EXPECT_EQ(dims, "errors 0\n"
                  "rotated 20 '' DIMBLK1=_DOTBLANK DIMBLK2= DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1\n"
                  "rotated 35 '' " + member + "\n"
                  "rotated 50 '' " + member + "\n"
                  "rotated 20 '' DIMBLK1=_DOTBLANK DIMBLK2= DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1\n"
                  "rotated 10 '' " + member + "\n") << transcript;
}

TEST_F(RunsHostTest, AnAngularDimensionRunsOnAndZeroDimensionsShowOnlyTheirValue) {
  std::string transcript;
  const std::string dims = run(
      "(setvar \"DIMAUNIT\" 0)\n"
      "LINE 0,0 100,0 \nLINE 0,0 0,100 \n"
      "DIMANGULAR\n\n0,0\n10,0\n10,10\n30,10\n"
      "TQDIMRUN\n30,10\n0,10\n\n",
      transcript);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(dims, "errors 0\n"
                  "angular3 0.7854 '' DIMBLK1=_DOTBLANK DIMBLK2= DIMJUST=1 DIMLFAC=1 DIMSAH=1 DIMSCALE=1\n"
                  "angular3 1.571 '' DIMBLK1=_DOTBLANK DIMJUST=1 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTMOVE=2 DIMTOFL=1\n") << transcript;
}

TEST_F(RunsHostTest, PairsFromAnOriginAndBadSelections) {
  std::string transcript;
  const std::string dims = run(
      "TQDIMRUNBOTH\n0,0\n30,20\n-10,40\n0,0\n"
      "TQDIMRUN\n500,500\n"
      "(princ)\n",
      transcript);
  // Nothing selected: the message, no undo group.
  EXPECT_NE(transcript.find("Select a dimension: 500,500\nNo dimension selected.\nCommand: (princ)"),
            std::string::npos) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // The first pair's members keep their first extension line, the later ones suppress it.
  const std::string first = "DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMTMOVE=2 DIMTOFL=1";
  EXPECT_EQ(dims, "errors 0\n"
                  "rotated 30 '' " + first + "\n"
                  "rotated 20 '' " + first + "\n"
                  "rotated 10 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTMOVE=2 DIMTOFL=1\n"
                  "rotated 40 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTMOVE=2 DIMTOFL=1\n") << transcript;
}

// With zero dimensions on, the origin gets a dimension that shows only its value: both extension
// and dimension lines suppressed, no arrows, the text inside; DIMRUNBOTH's also DIMZIN 12. The
// host refuses coincident extension line origins, so they are made directly and no host
// command is left asking for points.
TEST_F(RunsHostTest, ZeroDimensionsShowOnlyTheirValue) {
  std::string config = testsupport::readText(root.native("bin/torqvane.cfg"));
  const size_t at = config.find("_zlq_drawzero=0");
  ASSERT_NE(at, std::string::npos);
  config.replace(at, 15, "_zlq_drawzero=1");
  ASSERT_TRUE(root.write("bin/torqvane.cfg", config));
  std::string transcript;
  const std::string dims = run(
      "DIMLINEAR\n0,0\n20,0\n10,10\n"
      "TQDIMRUN\n10,10\n35,0\n\n"
      "TQDIMRUNBOTH\n100,0\n130,20\n\n",
      transcript);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string zero = "rotated 0 '' DIMBLK1=_NONE DIMBLK2=_NONE DIMSAH=1 DIMSD1=1 DIMSD2=1 DIMSE1=1 DIMSE2=1 DIMSOXD=1 DIMTIX=1";
  EXPECT_EQ(dims, "errors 0\n"
                  "rotated 20 '' DIMBLK1=_DOTBLANK DIMBLK2= DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1\n"
                  "rotated 35 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTMOVE=2 DIMTOFL=1\n" +
                  zero + "\n"
                  "rotated 30 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMTMOVE=2 DIMTOFL=1\n"
                  "rotated 20 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMTMOVE=2 DIMTOFL=1\n" +
                  zero + " DIMZIN=12\n" + zero + " DIMZIN=12\n") << transcript;
}

// Under a UCS rotated 30 degrees the runs, a smart dimension and a chamfer label measure along
// its axes as they do in the world.
TEST_F(RunsHostTest, UnderARotatedUcs) {
  std::string transcript;
  const std::string dims = run(
      "UCS\n_z\n30\n"
      "DIMLINEAR\n0,0\n20,0\n10,10\n"
      "TQDIMRUN\n10,10\n35,0\n\n"
      "TQDIMRUNBOTH\n100,0\n130,20\n\n"
      "LINE 200,0 202,2 \nTQDIMCHAM\n201,1\n205,0\n"
      "LINE 0,-50 30,-10 \nTQDIMSMART\n15,-30\n\n\n40,-30\n\n",
      transcript);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(dims, "errors 0\n"
                  "rotated 20 '' DIMBLK1=_DOTBLANK DIMBLK2= DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1\n"
                  "rotated 35 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTMOVE=2 DIMTOFL=1\n"
                  "rotated 30 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMTMOVE=2 DIMTOFL=1\n"
                  "rotated 20 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMTMOVE=2 DIMTOFL=1\n"
                  "radius 2 '' DIMATFIT=0 DIMLFAC=1 DIMPOST=C<> DIMSCALE=1 DIMTMOVE=0 DIMTOFL=0 DIMUPT=1\n"
                  "rotated 40 '' DIMLFAC=1 DIMSCALE=1 DIMSE1=0 DIMSE2=0\n")
      << transcript;
}

// A two-line angular dimension runs on about the lines' intersection; an aligned one along its
// own direction.
TEST_F(RunsHostTest, TwoLineAngularAndAlignedDimensionsRunOn) {
  std::string transcript;
  const std::string dims = run(
      "LINE 0,0 100,0 \nLINE 0,0 100,100 \n"
      "DIMANGULAR\n50,0\n50,50\n30,10\n"
      "TQDIMRUN\n30,10\n0,60\n\n"
      "DIMALIGNED\n200,0\n230,40\n190,20\n"
      "TQDIMRUN\n190,20\n260,80\n\n",
      transcript);
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // The run from the first line to 0,60 measures 90 degrees; the aligned run to 260,80 measures
  // 100 along the dimension's direction (0.6, 0.8).
  EXPECT_EQ(dims, "errors 0\n"
                  "angular 0.7854 '' DIMBLK1=_DOTBLANK DIMBLK2= DIMJUST=1 DIMLFAC=1 DIMSAH=1 DIMSCALE=1\n"
                  "angular3 1.571 '' DIMBLK1=_DOTBLANK DIMJUST=1 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTMOVE=2 DIMTOFL=1\n"
                  "aligned 50 '' DIMBLK1=_DOTBLANK DIMBLK2= DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1\n"
                  "rotated 100 '' DIMBLK1=_DOTBLANK DIMJUST=2 DIMLFAC=1 DIMSAH=1 DIMSCALE=1 DIMSE1=1 DIMTMOVE=2 DIMTOFL=1\n")
      << transcript;
}

// An aligned dimension whose extension line origins coincide has no direction to run along: the
// message, and no undo group left open (a later UNDO takes back only the line drawn after).
TEST_F(RunsHostTest, AnAlignedDimensionWithCoincidentOriginsCannotRun) {
  std::string transcript;
  const std::string made = root.native("E.dxf");
  ASSERT_EQ(session({},
                    "(entmake (list (cons 0 \"DIMENSION\") (cons 100 \"AcDbEntity\") (cons 100 \"AcDbDimension\") "
                    "(list 10 20.0 10.0 0.0) (list 11 10.0 10.0 0.0) (cons 70 33) (cons 1 \"\") "
                    "(cons 100 \"AcDbAlignedDimension\") (list 13 5.0 5.0 0.0) (list 14 5.0 5.0 0.0)))\n"
                    "(strcat \"handle=\" (cdr (assoc 5 (entget (entlast)))) \";\")\n",
                    transcript, made),
            0)
      << transcript;
  // The answer's line, not the echoed expression.
  size_t at = transcript.find("\n\"handle=");
  ASSERT_NE(at, std::string::npos) << transcript;
  ++at;
  const std::string handle = transcript.substr(at + 8, transcript.find(';', at) - at - 8);
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"}, "TQDIMRUN\n#" + handle + "\nLINE 0,0 10,0 \nUNDO\n1\n", transcript, drawing, made),
            0)
      << transcript;
  EXPECT_NE(transcript.find("Select a dimension: #" + handle + "\nThis is not possible for that kind of dimension.\n"
                            "Command: LINE"),
            std::string::npos)
      << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(report("plugins/dimensioning/tests/runs_dxf.py", drawing), "errors 0\naligned 0 ''\n");
  const std::string lines = "/usr/bin/python3 -c \"import ezdxf,sys; sys.exit(len(ezdxf.readfile('" + drawing +
                            "').modelspace().query('LINE')))\"";
  EXPECT_EQ(std::system(lines.c_str()), 0) << "the line drawn after stayed";
}
