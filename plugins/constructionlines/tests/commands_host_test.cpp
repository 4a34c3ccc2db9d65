// The tangent line, construction circle and construction layer commands of auxgeom.arx under
// cadhost: the drawings they leave, read back with ezdxf (every entity on a layer of the
// tables), the transcript where it shows a message or a restored variable, the stored line
// length, undo groups and input refused or cancelled.
#include <string>

#include <gtest/gtest.h>

#include "auxgeom_session.h"
#include "testsupport/process.h"

namespace {

using namespace auxgeomtest;
using testsupport::readText;

class AuxgeomCommandsTest : public AuxgeomSession {
 protected:
  // Runs the script on a new drawing (or `open`), saves it as `name` and answers what it holds
  // with its geometry; empty when ezdxf is missing.
  std::string run(const std::string& script, const std::string& name, std::string& transcript,
                  const std::string& open = "") {
    const std::string drawing = root.native(name);
    EXPECT_EQ(session(script, transcript, drawing, open), 0) << transcript;
    return haveEzdxf() ? entities(drawing, true) : std::string();
  }
  // Whether the transcript holds the text.
  static bool shows(const std::string& transcript, const std::string& text) {
    return transcript.find(text) != std::string::npos;
  }
};

#define SKIP_WITHOUT_EZDXF() \
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf or numpy is not installed (scripts/deps.sh installs them)"

}  // namespace

// Tangent lines: XLTAN2CIR's outer tangent y = 2, its inner tangent through (5, 0) touching the
// first circle above, nothing for picks parallel to the centre line (asked again); XLPERTAN's
// x = -5, 5 and 0 about a circle at (30, 0); XL1PARTAN's y = 5 and its centre line by the pick;
// XLTANPOS's two tangents from distance 10 to a circle of radius 6 (contact at distance 8) and
// nothing from its centre.
// The repeating commands end with Enter: an Escape cancels the command and takes back its lines.
TEST_F(AuxgeomCommandsTest, TangentLines) {
  const std::string script =
      "CIRCLE\n0,0\n2\nCIRCLE\n10,0\n2\n"
      "TQXLTAN2CIR\n0,2\n12,0\n-1.6,1.2\n10,-2\n-1.6,1.2\n11.6,1.2\n\n"
      "CIRCLE\n30,0\n5\nLINE\n20,-10\n40,-10\n\n"
      "TQXLPERTAN\n35,0\n25,-10\n\n"
      "CIRCLE\n60,0\n5\nLINE\n50,-10\n70,-10\n\n"
      "TQXL1PARTAN\n60,5\n55,-10\n64,3\n55,-10\n\n"
      "CIRCLE\n90,30\n6\n"
      "TQXLTANPOS\n84,30\n100,30\n96,30\n90,30\n\n";
  std::string transcript;
  const std::string drawing = run(script, "Tangents.dxf", transcript);
  EXPECT_TRUE(shows(transcript, "Select a circle or arc: 11.6,1.2\nSelect a circle or arc: \n")) << transcript;
  EXPECT_TRUE(shows(transcript, "Point: 90,30\nSelect a circle or arc: \n")) << transcript;
  SKIP_WITHOUT_EZDXF();
  EXPECT_EQ(drawing,
            "errors 0\n"
            "CIRCLE 0 0,0 2\nCIRCLE 0 10,0 2\n"
            "XLINE CONSTRUCTION 8 ISO02W100 0,2 -1,0\n"
            "XLINE CONSTRUCTION 8 ISO02W100 5,0 -0.9165,0.4\n"
            "CIRCLE 0 30,0 5\nLINE 0 20,-10 40,-10\n"
            "XLINE CONSTRUCTION 8 ISO02W100 25,0 0,1\n"
            "XLINE CONSTRUCTION 8 ISO02W100 35,0 0,1\n"
            "XLINE CONSTRUCTION 8 ISO02W100 30,0 0,1\n"
            "CIRCLE 0 60,0 5\nLINE 0 50,-10 70,-10\n"
            "XLINE CONSTRUCTION 8 ISO02W100 60,5 1,0\n"
            "XLINE CONSTRUCTION 8 ISO02W100 60,0 1,0\n"
            "CIRCLE 0 90,30 6\n"
            "XLINE CONSTRUCTION 8 ISO02W100 100,30 -0.8,-0.6\n"
            "XLINE CONSTRUCTION 8 ISO02W100 100,30 -0.8,0.6\n"
            "layer 0 on\nlayer CONSTRUCTION on\n");
}

// Construction circles: XCCENDIAM and XCCENRAD with 10 (radius 5 and 10), XC2PTS (0,60)-(10,60)
// and the same in a UCS turned by 30 degrees (centre at UCS (5, 200)); a cancelled drag leaves
// no circle; XC3PTS on collinear points makes nothing and asks again; XC2TANRAD on parallels
// makes nothing; XCTANDIAMPT prints its message for a point too far and makes radius 2 through
// the point on the pick's side; XCCONCEN "5;0;10" two circles; XCTANCEN takes the tangent point
// through the perpendicular snap and leaves OSMODE as it was.
TEST_F(AuxgeomCommandsTest, ConstructionCircles) {
  const std::string script =
      "TQXCCENDIAM\n0,0\n10\n50,50\n\n"
      "TQXCCENRAD\n0,30\n10\n\n"
      "TQXC2PTS\n0,60\n10,60\n\n"
      "TQXCCENDIAM\n80,80\n^C\n"
      "TQXC3PTS\n100,0\n105,5\n110,10\n100,0\n110,0\n110,10\n\n"
      "LINE\n-10,-30\n10,-30\n\nLINE\n-10,-40\n10,-40\n\n"
      "TQXC2TANRAD\n-5,-30\n5,-40\n1\n\n"
      "TQXCTANDIAMPT\n-5,-30\n4\n0,-20\n-5,-30\n4\n0,-27\n\n"
      "CIRCLE\n200,0\n3\nTQXCCONCEN\n203,0\n5;0;10\n\n"
      "(setvar \"OSMODE\" 7)\nLINE\n-10,140\n10,140\n\n"
      "TQXCTANCEN\n0,130\n3,140.05\n\n(getvar \"OSMODE\")\n"
      "UCS\n_z\n30\nTQXC2PTS\n0,200\n10,200\n\n";
  std::string transcript;
  const std::string drawing = run(script, "Circles.dxf", transcript);
  EXPECT_TRUE(shows(transcript, "Point: 110,10\nPoint: 100,0\n")) << transcript;
  EXPECT_TRUE(shows(transcript, "Point: 0,-20\n Circle does not exist.\nSelect a straight segment: ")) << transcript;
  EXPECT_EQ(transcript.find(" Circle does not exist."), transcript.rfind(" Circle does not exist.")) << transcript;
  EXPECT_TRUE(shows(transcript, "Command: (getvar \"OSMODE\")\n7\n")) << transcript;
  SKIP_WITHOUT_EZDXF();
  EXPECT_EQ(drawing,
            "errors 0\n"
            "CIRCLE CONSTRUCTION 0,0 5\n"
            "CIRCLE CONSTRUCTION 0,30 10\n"
            "CIRCLE CONSTRUCTION 5,60 5\n"
            "CIRCLE CONSTRUCTION 105,5 7.0711\n"
            "LINE 0 -10,-30 10,-30\nLINE 0 -10,-40 10,-40\n"
            "CIRCLE CONSTRUCTION -1.7321,-28 2\n"
            "CIRCLE 0 200,0 3\nCIRCLE CONSTRUCTION 200,0 5\nCIRCLE CONSTRUCTION 200,0 10\n"
            "LINE 0 -10,140 10,140\nCIRCLE CONSTRUCTION 0,130 10\n"
            "CIRCLE CONSTRUCTION -95.6699,175.7051 5\n"
            "layer 0 on\nlayer CONSTRUCTION on\n");
}

// XC2TANPT and XCTAN2PTS hand their circle to the host's CIRCLE 3P with deferred tangents at the
// segments' midpoints: tangent to both axes through (2, 1), and tangent to the X axis through
// (0, 2) and (4, 2); both on the construction layer, the user's layer current afterwards. A
// refused input sends nothing.
TEST_F(AuxgeomCommandsTest, CirclesThroughTheHostCircleCommand) {
  const std::string script =
      "LINE\n0,0\n10,0\n\nLINE\n0,0\n0,10\n\n"
      "TQXC2TANPT\n5,0\n0,5\n2,1\n"
      "TQXCTAN2PTS\n5,0\n0,2\n4,2\n"
      "TQXC2TANPT\n5,0\n^C\n"
      "TQXCTAN2PTS\n5,0\n0,2\n^C\n(getvar \"CLAYER\")\n";
  std::string transcript;
  const std::string drawing = run(script, "HostCircles.dxf", transcript);
  EXPECT_TRUE(shows(transcript, "Command: (getvar \"CLAYER\")\n\"0\"\n")) << transcript;
  SKIP_WITHOUT_EZDXF();
  EXPECT_EQ(drawing,
            "errors 0\nLINE 0 0,0 10,0\nLINE 0 0,0 0,10\n"
            "CIRCLE CONSTRUCTION 5,5 5\nCIRCLE CONSTRUCTION 2,2 2\n"
            "layer 0 on\nlayer CONSTRUCTION on\n");
}

// XLGRID: lines at 5, 7, 9, 3, 1 both ways; with dx 0 only the lines along X; a base outside the
// rectangle makes nothing. XLOUTLPTS on layer number 0 (CONTOUR) under the end and intersection
// snaps: (0,-100), (10,-100), (10,-90) and Enter give the arc about (5, -95) instead of the two
// lines; a second Enter asks for a point again instead of making the arc twice, a third ends;
// Enter before a third point ends the command and keeps the line. The user's layer and OSMODE
// come back.
TEST_F(AuxgeomCommandsTest, GridAndOutline) {
  const std::string script =
      "TQXLGRID\n0,200\n10,210\n5,205\n2\n2\n"
      "TQXLGRID\n20,200\n30,210\n25,205\n0\n2\n"
      "TQXLGRID\n40,200\n50,210\n60,205\n"
      "(setvar \"CLAYER\" \"CONSTRUCTION\")\n(setvar \"OSMODE\" 4)\n"
      "TQXLOUTLPTS\n0,-100\n10,-100\n10,-90\n\n\n\n"
      "TQXLOUTLPTS\n20,-100\n30,-100\n\n"
      "(getvar \"CLAYER\")\n(getvar \"OSMODE\")\n";
  std::string transcript;
  const std::string drawing = run(script, "Grid.dxf", transcript);
  EXPECT_TRUE(shows(transcript, "Base point of the grid: 60,205\nCommand: ")) << transcript;
  EXPECT_TRUE(shows(transcript,
                    "Next point or Enter for an arc: 10,-90\nNext point or Enter for an arc: \n"
                    "Next point or Enter for an arc: \nNext point or Enter for an arc: \nCommand: "))
      << transcript;
  EXPECT_TRUE(shows(transcript, "Second point: 30,-100\nNext point or Enter for an arc: \nCommand: ")) << transcript;
  EXPECT_TRUE(shows(transcript, "(getvar \"CLAYER\")\n\"CONSTRUCTION\"\nCommand: (getvar \"OSMODE\")\n4\n")) << transcript;
  SKIP_WITHOUT_EZDXF();
  std::string grid;
  for (const char* x : {"5", "7", "9", "3", "1"}) grid += std::string("XLINE CONSTRUCTION 8 ISO02W100 ") + x + ",205 0,1\n";
  for (const char* y : {"205", "207", "209", "203", "201"}) grid += std::string("XLINE CONSTRUCTION 8 ISO02W100 5,") + y + " 1,0\n";
  for (const char* y : {"205", "207", "209", "203", "201"}) grid += std::string("XLINE CONSTRUCTION 8 ISO02W100 25,") + y + " 1,0\n";
  EXPECT_EQ(drawing, "errors 0\n" + grid +
                         "ARC CONTOUR 5,-95 7.0711 225 45\nLINE CONTOUR 20,-100 30,-100\n"
                         "layer CONSTRUCTION on\nlayer CONTOUR on\n");
}

// An Escape ends XLOUTLPTS keeping its finished rounds (the arc an Enter made, a line), and
// XLHOR keeping the lines picked before it; the user's layer and OSMODE come back as after Enter.
TEST_F(AuxgeomCommandsTest, EscapeKeepsTheLinesAndArcsMade) {
  const std::string script =
      "TQXLHOR\n0,-60\n0,-70\n^C\n"
      "(setvar \"CLAYER\" \"CONSTRUCTION\")\n(setvar \"OSMODE\" 4)\n"
      "TQXLOUTLPTS\n0,-100\n10,-100\n10,-90\n\n^C\n"
      "TQXLOUTLPTS\n20,-100\n30,-100\n^C\n"
      "(getvar \"CLAYER\")\n(getvar \"OSMODE\")\n";
  std::string transcript;
  const std::string drawing = run(script, "Escaped.dxf", transcript);
  EXPECT_TRUE(shows(transcript, "(getvar \"CLAYER\")\n\"CONSTRUCTION\"\nCommand: (getvar \"OSMODE\")\n4\n")) << transcript;
  SKIP_WITHOUT_EZDXF();
  EXPECT_EQ(drawing,
            "errors 0\nXLINE CONSTRUCTION 8 ISO02W100 0,-60 1,0\nXLINE CONSTRUCTION 8 ISO02W100 0,-70 1,0\n"
            "ARC CONTOUR 5,-95 7.0711 225 45\nLINE CONTOUR 20,-100 30,-100\n"
            "layer CONSTRUCTION on\nlayer CONTOUR on\n");
}

// XLLENGTH and XLERASE touch the construction layer, also under a layer group ("G$"), and no
// layer whose name only ends in the same text: XLLENGTH 100 centres the lines on their midpoints
// and stores the length; a cancelled XLERASE erases nothing; XLERASE with Enter erases every
// construction object of the drawing.
TEST_F(AuxgeomCommandsTest, LengthAndEraseKeepToTheConstructionLayer) {
  const std::string fixture =
      "TQXLHOR\n0,-50\n\n"
      "(entmake '((0 . \"LINE\") (8 . \"CONSTRUCTION\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))\n"
      "(entmake '((0 . \"LINE\") (8 . \"XCONSTRUCTION\") (10 0.0 5.0 0.0) (11 10.0 5.0 0.0)))\n"
      "(entmake '((0 . \"LINE\") (8 . \"G$CONSTRUCTION\") (10 0.0 7.0 0.0) (11 10.0 7.0 0.0)))\n"
      "(entmake '((0 . \"CIRCLE\") (8 . \"G$CONSTRUCTION\") (10 0.0 9.0 0.0) (40 . 1.0)))\n";
  std::string transcript;
  std::string drawing = run(fixture + "TQXLERASE\n^C\nTQXLLENGTH\n100\n", "Length.dxf", transcript);
  const std::string cfg = readText(root.native("bin/torqvane.cfg"));
  const size_t section = cfg.find("[Modelling]\n");
  ASSERT_NE(section, std::string::npos) << cfg;
  const std::string modelling = cfg.substr(section, cfg.find("\n[", section + 1) - section);
  EXPECT_TRUE(shows(modelling, "\nXlineLength=100\n")) << modelling;
  if (haveEzdxf()) {
    EXPECT_EQ(drawing,
              "errors 0\nXLINE CONSTRUCTION 8 ISO02W100 0,-50 1,0\n"
              "LINE CONSTRUCTION 55,0 -45,0\nLINE XCONSTRUCTION 0,5 10,5\nLINE G$CONSTRUCTION 55,7 -45,7\n"
              "CIRCLE G$CONSTRUCTION 0,9 1\n"
              "layer CONSTRUCTION on\nlayer G$CONSTRUCTION on\nlayer XCONSTRUCTION on\n");
  }
  drawing = run("TQXLERASE\n\n", "Erased.dxf", transcript, root.native("Length.dxf"));
  EXPECT_TRUE(shows(transcript, "Enter for all.\nSelect objects: \nCommand: ")) << transcript;
  SKIP_WITHOUT_EZDXF();
  EXPECT_EQ(drawing, "errors 0\nLINE XCONSTRUCTION 0,5 10,5\nlayer XCONSTRUCTION on\n");
}

// XLLOCK and XLSWITCH replace the whole state word: XLSWITCH turns the layer off; locking a
// layer that is off switches it on; XLSWITCH on the locked layer turns it off and unlocks it; a
// second XLSWITCH turns it on, still unlocked. The layer's flags (4 locked) and colour (negative
// when off) after each step.
TEST_F(AuxgeomCommandsTest, LockAndSwitchReplaceTheLayerState) {
  struct Step {
    const char* command;
    const char* state;   // (flags colour)
  };
  const Step steps[] = {
      /* 0 */ {"TQXLSWITCH", "(0 -8)"},
      /* 1 */ {"TQXLLOCK", "(4 8)"},
      /* 2 */ {"TQXLSWITCH", "(0 -8)"},
      /* 3 */ {"TQXLSWITCH", "(0 8)"},
      /* 4 */ {"TQXLLOCK", "(4 8)"},
      /* 5 */ {"TQXLLOCK", "(0 8)"},
  };
  const std::string query =
      "(list (cdr (assoc 70 (tblsearch \"LAYER\" \"CONSTRUCTION\"))) "
      "(cdr (assoc 62 (tblsearch \"LAYER\" \"CONSTRUCTION\"))))\n";
  std::string script = "TQXLHOR\n0,0\n\n";
  for (const Step& step : steps) script += std::string(step.command) + "\n" + query;
  std::string transcript;
  run(script, "States.dxf", transcript);
  size_t at = 0;
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const std::string shown = std::string("Command: ") + steps[i].command + "\nCommand: " + query + steps[i].state + "\n";
    const size_t found = transcript.find(shown, at);
    ASSERT_NE(found, std::string::npos) << transcript.substr(at);
    at = found + 1;
  }
}

// In a drawing without the construction layer XLLOCK and XLSWITCH say so and make no layer;
// once the first construction line made it, XLLOCK locks it without a word.
TEST_F(AuxgeomCommandsTest, LockAndSwitchWithoutTheLayerSaySo) {
  const std::string message =
      "There is no construction layer in this drawing yet: the first construction line makes it.\n";
  std::string transcript;
  const std::string drawing = run("LINE\n0,0\n5,0\n\nTQXLLOCK\nTQXLSWITCH\nTQXLHOR\n0,3\n\nTQXLLOCK\n",
                                  "NoLayer.dxf", transcript);
  EXPECT_TRUE(shows(transcript, "Command: TQXLLOCK\n" + message + "Command: TQXLSWITCH\n" + message)) << transcript;
  size_t said = 0;
  for (size_t at = transcript.find(message); at != std::string::npos; at = transcript.find(message, at + 1)) ++said;
  EXPECT_EQ(said, 2u) << transcript;   // not after the layer exists
  SKIP_WITHOUT_EZDXF();
  EXPECT_EQ(drawing,
            "errors 0\nLINE 0 0,0 5,0\nXLINE CONSTRUCTION 8 ISO02W100 0,3 1,0\n"
            "layer 0 on\nlayer CONSTRUCTION locked\n");
}

// One UNDO takes back the whole command: every radius cycle of XCCONCEN (10, 12 and 7) and a
// whole XLLENGTH run.
TEST_F(AuxgeomCommandsTest, OneUndoRemovesTheWholeCommand) {
  const std::string script =
      "CIRCLE\n0,0\n3\nTQXCCONCEN\n3,0\n10;12\n7\n\nUNDO\n1\n"
      "(entmake '((0 . \"LINE\") (8 . \"CONSTRUCTION\") (10 0.0 20.0 0.0) (11 10.0 20.0 0.0)))\n"
      "TQXLLENGTH\n40\nUNDO\n1\n";
  std::string transcript;
  const std::string drawing = run(script, "Undo.dxf", transcript);
  SKIP_WITHOUT_EZDXF();
  EXPECT_EQ(drawing,
            "errors 0\nCIRCLE 0 0,0 3\nLINE CONSTRUCTION 0,20 10,20\nlayer 0 on\nlayer CONSTRUCTION on\n");
}

// XLGRID counts its lines before it makes one: 2 x 10^8 lines (100 000 square at 0.001) are
// refused, 1 050 are asked (No and Enter make none, Yes with Escape held stops before the first)
// and the drawing keeps no line of any of them.
TEST_F(AuxgeomCommandsTest, ALargeGridIsAskedOrRefusedAndEscapeStopsIt) {
  const std::string script =
      "TQXLGRID\n0,0\n100000,100000\n5,5\n0.001\n0.001\n"
      "TQXLGRID\n0,0\n10.5,10\n0,5\n0.01\n0\nNo\n"
      "TQXLGRID\n0,0\n10.5,10\n0,5\n0.01\n0\n\n"
      "TQXLGRID\n0,0\n10.5,10\n0,5\n0.01\n0\n%hold Escape\nYes\n%release Escape\n";
  std::string transcript;
  const std::string drawing = run(script, "LargeGrid.dxf", transcript);
  EXPECT_TRUE(shows(transcript, "Grid spacing along Y: 0.001\nThe grid would make more than 10000 construction lines; "
                                "nothing is drawn: take a larger spacing.\nCommand: "))
      << transcript;
  EXPECT_TRUE(shows(transcript, "The grid makes 1050 construction lines. Make them? [Yes/No] <No>: No\nCommand: "))
      << transcript;
  EXPECT_TRUE(shows(transcript, "The grid makes 1050 construction lines. Make them? [Yes/No] <No>: \nCommand: "))
      << transcript;
  EXPECT_TRUE(shows(transcript, "Make them? [Yes/No] <No>: Yes\n*Cancel* 0 of 1050 grid lines made.")) << transcript;
  SKIP_WITHOUT_EZDXF();
  EXPECT_EQ(drawing.find("XLINE"), std::string::npos) << drawing;
}

// XLAUTOM on arcs takes the arc's own points: its centre, its ends and only the quadrant points
// on it (none on 30 to 60 degrees, the top one on 60 to 120), never those of its whole circle.
TEST_F(AuxgeomCommandsTest, AutomaticLinesOnAnArcTakeItsOwnPoints) {
  const std::string script =
      "(entmake '((0 . \"ARC\") (10 200.0 0.0 0.0) (40 . 10.0) (50 . 0.5235987755982988) (51 . 1.0471975511965976)))\n"
      "(entmake '((0 . \"ARC\") (10 300.0 0.0 0.0) (40 . 10.0) (50 . 1.0471975511965976) (51 . 2.0943951023931953)))\n"
      "TQXLAUTOM\n207.0711,7.0711\n\n"
      "TQXLAUTOM\n300,10\n\n";
  std::string transcript;
  const std::string drawing = run(script, "AutoArc.dxf", transcript);
  SKIP_WITHOUT_EZDXF();
  std::string lines;
  for (const char* p : {"200,0", "208.6603,5", "205,8.6603"}) lines += std::string("XLINE CONSTRUCTION 8 ISO02W100 ") + p + " 0,1\n";
  for (const char* p : {"200,0", "208.6603,5", "205,8.6603"}) lines += std::string("XLINE CONSTRUCTION 8 ISO02W100 ") + p + " 1,0\n";
  for (const char* p : {"300,0", "305,8.6603", "295,8.6603"}) lines += std::string("XLINE CONSTRUCTION 8 ISO02W100 ") + p + " 0,1\n";
  for (const char* p : {"300,0", "305,8.6603", "300,10"}) lines += std::string("XLINE CONSTRUCTION 8 ISO02W100 ") + p + " 1,0\n";
  EXPECT_EQ(drawing, "errors 0\nARC 0 200,0 10 30 60\nARC 0 300,0 10 60 120\n" + lines +
                         "layer 0 on\nlayer CONSTRUCTION on\n");
}

// Escape held while XLLENGTH works stops it before the first line: nothing changes and no
// length is stored. A refused length asks nothing more.
TEST_F(AuxgeomCommandsTest, EscapeHeldStopsTheLengthAndStoresNone) {
  const std::string script =
      "(entmake '((0 . \"LINE\") (8 . \"CONSTRUCTION\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))\n"
      "TQXLLENGTH\n%hold Escape\n100\n%release Escape\nTQXLLENGTH\n^C\n";
  std::string transcript;
  const std::string drawing = run(script, "Escape.dxf", transcript);
  EXPECT_FALSE(shows(readText(root.native("bin/torqvane.cfg")), "XlineLength")) << transcript;
  EXPECT_TRUE(shows(transcript, "Length of the construction lines: *Cancel*\nCommand: ")) << transcript;
  SKIP_WITHOUT_EZDXF();
  EXPECT_EQ(drawing, "errors 0\nLINE CONSTRUCTION 0,0 10,0\nlayer CONSTRUCTION on\n");
}

// A pick in empty space says so and asks again, at the segment pick (XC2TANRAD) and at the
// circle pick (XLTAN2CIR); the command then goes on with the next pick. Enter at the pick ends it.
TEST_F(AuxgeomCommandsTest, APickOfNothingSaysSoAndAsksAgain) {
  const std::string script =
      "LINE\n-10,-30\n10,-30\n\nLINE\n20,-50\n20,-20\n\n"
      "TQXC2TANRAD\n50,50\n-5,-30\n50,50\n20,-45\n1\n\n"
      "CIRCLE\n0,0\n2\nCIRCLE\n10,0\n2\n"
      "TQXLTAN2CIR\n50,50\n0,2\n50,50\n12,0\n\n";
  std::string transcript;
  const std::string drawing = run(script, "EmptyPicks.dxf", transcript);
  for (const char* asked : {"Select a straight segment: 50,50\nNo object found at that point.\nSelect a straight "
                            "segment: -5,-30\n",
                            "Select a straight segment: 50,50\nNo object found at that point.\nSelect a straight "
                            "segment: 20,-45\n",
                            "Select a circle or arc: 50,50\nNo object found at that point.\nSelect a circle or arc: 0,2\n",
                            "Select a circle or arc: 50,50\nNo object found at that point.\nSelect a circle or arc: 12,0\n"})
    EXPECT_TRUE(shows(transcript, asked)) << asked << "\n" << transcript;
  SKIP_WITHOUT_EZDXF();
  EXPECT_NE(drawing.find("CIRCLE CONSTRUCTION 19,-31 1\n"), std::string::npos) << drawing;
  EXPECT_NE(drawing.find("XLINE CONSTRUCTION 8 ISO02W100 0,2 -1,0\n"), std::string::npos) << drawing;
}
