// DIMGEOMEDT under cadhost, in the world and on a copy drawn under a UCS moved and turned 30
// degrees: a diameter scales its circle (the text outside keeps its distance, the centre lines
// grow at their outer ends only), a "%%C" linear dimension of a circle scales it alike, a linear
// dimension stretches the windows drawn at both ends (and offers them again), and a "%%C" linear
// dimension without a circle mirrors its windows and moves both ends by half. ezdxf reads the
// drawing back; LibreCAD prints it. Bad input gets its message; one UNDO takes an edit back.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "librecad.h"
#include "testsupport/cadhost.h"

namespace {

// A circle of radius 10 with centre lines on AXIS (one ending inside the circle) and its diameter;
// a circle of radius 5 with a "%%C" linear dimension.
const char kCircles[] =
    "CIRCLE\n0,0\n10\n"
    "-LAYER\n_M\nAXIS\n\n"
    "LINE\n-14,0\n14,0\n\n"
    "LINE\n0,-14\n0,5\n\n"
    "-LAYER\n_S\n0\n\n"
    "DIMDIAMETER\n7.0711,7.0711\n20,20\n"
    "CIRCLE\n60,0\n5\n"
    "(setvar \"DIMPOST\" \"%%C<>\")\nDIMLINEAR\n55,0\n65,0\n60,15\n(setvar \"DIMPOST\" \"\")\n";
// A plate 40 wide with its width.
const char kPlate[] =
    "LINE\n100,0\n140,0\n\n"
    "LINE\n100,10\n140,10\n\n"
    "LINE\n100,0\n100,10\n\n"
    "LINE\n140,0\n140,10\n\n"
    "DIMLINEAR\n100,10\n140,10\n120,20\n";
// A block 20 high with its "%%C" height.
const char kBlock[] =
    "LINE\n200,-10\n240,-10\n\n"
    "LINE\n200,10\n240,10\n\n"
    "(setvar \"DIMPOST\" \"%%C<>\")\nDIMLINEAR\n200,-10\n200,10\n190,0\n(setvar \"DIMPOST\" \"\")\n";
const std::string kDrawing = std::string(kCircles) + kPlate + kBlock;

// The diameter to 30; the %%C circle to 12; a window at each end of the plate's width (the
// second after switching ends), then 50; the plate again to 45 (the windows offered again, the
// end at 13 active); the block's height to 30 with one window at its lower end.
const char kEdits[] =
    "TQDIMGEOMEDT\n12,12\n30\n"
    "TQDIMGEOMEDT\n58,15\n12\n"
    "TQDIMGEOMEDT\n115,20\n95,-5\n105,15\n_S\n135,-5\n145,15\n50\n"
    "TQDIMGEOMEDT\n115,20\n45\n"
    "TQDIMGEOMEDT\n190,3\n195,-15\n245,-5\n30\n";

// As geomedit_dxf.py prints them: the circle 15 with its centre lines out to 19 (the end inside
// stays at 0,5) and the diameter's text 5 further out; the circle 12 with its dimension's points
// on it; the plate 50 then 45 wide (its right end moved, then its left), both ends' windows
// kept; the block 30 high, 5 more at each end, the lower end's window kept.
const char kGeomExpected[] =
    "circle 0,0 15 0\n"
    "line -19,0 19,0 AXIS\n"
    "line 0,-19 0,5 AXIS\n"
    "diameter 30 '' - - -10.607,-10.607 10.607,10.607 23.536,23.536\n"
    "circle 60,0 6 0\n"
    "rotated 12 '' 54,0 66,0 60,15.845 -\n"
    "line 105,0 150,0 0\n"
    "line 105,10 150,10 0\n"
    "line 105,0 105,10 0\n"
    "line 150,0 150,10 0\n"
    "rotated 45 '' 105,10 150,10 120,20 - w13=-5,-15;5,-15;5,5;-5,5 w14=-5,-15;5,-15;5,5;-5,5\n"
    "line 200,-15 240,-15 0\n"
    "line 200,15 240,15 0\n"
    "rotated 30 '' 200,-15 200,15 190,0 - w13=-5,-5;45,-5;45,5;-5,5\n";

std::vector<std::string> readLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class GeomEditHostTest : public ::testing::Test, protected testsupport::CadhostRoot {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(layOut({"measura.arx", "measura.msg", "measura.mnu"}, missing)) << missing;
  }
};

}  // namespace

TEST_F(GeomEditHostTest, SizesAndStretchesInTheWorldAndUnderATurnedUcs) {
  const std::string turned = "UCS\n_o\n1000,0\nUCS\n_z\n30\n";
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"}, kDrawing + kEdits + turned + kDrawing + kEdits, transcript,
                    drawing),
            0)
      << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> read = readLines(report("plugins/dimensioning/tests/geomedit_dxf.py", drawing));
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read[0], "errors 0");
  // No marker, frame or grip is left: the drawing holds what the script drew.
  ASSERT_EQ(read.size(), 29u) << transcript;
  const std::vector<std::string> world(read.begin() + 1, read.begin() + 15), ucs(read.begin() + 15, read.end());
  EXPECT_EQ(ucs, world);
  std::ostringstream all;
  for (const std::string& line : world) all << line << "\n";
  EXPECT_EQ(all.str(), kGeomExpected) << transcript;
  // The prompts as the message file words them.
  EXPECT_NE(transcript.find("New size <20>: 30"), std::string::npos);
  EXPECT_NE(transcript.find("New value or [Remove/Move/<Switch>] <40>: "), std::string::npos);
  if (dimtest::haveLibreCad()) {
    EXPECT_TRUE(dimtest::libreCadPrints(root.path(), "D"));
  }
}

// A radius of an arc finds no circle; a value with no window at the active end (also after Remove
// took the only one) and "Move" with no window get their messages and the prompt again; Cancel
// keeps no window; one UNDO takes a whole edit back.
TEST_F(GeomEditHostTest, RefusalsCancelAndOneUndo) {
  const std::string script = kDrawing +
                             "ARC\n300,0\n310,10\n320,0\n"
                             "DIMRADIUS\n317.071,7.071\n330,20\n"
                             "TQDIMGEOMEDT\n325,15\n"
                             "TQDIMGEOMEDT\n115,20\n50\n_M\n95,-5\n105,15\n_R\n50\n95,-5\n105,15\n^C\n"
                             "TQDIMGEOMEDT\n12,12\n30\n"
                             "UNDO\n1\n";
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  EXPECT_NE(transcript.find("No geometry was found for that dimension."), std::string::npos) << transcript;
  // Asked again after a value with no window, and again once Remove took the only window.
  const size_t noWindow = transcript.find("There is no window at the active end.");
  ASSERT_NE(noWindow, std::string::npos) << transcript;
  EXPECT_NE(transcript.find("There is no window at the active end.", noWindow + 1), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("There is no window to move."), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Opposite corner:"), std::string::npos) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> read = readLines(report("plugins/dimensioning/tests/geomedit_dxf.py", drawing));
  ASSERT_EQ(read.size(), 16u) << transcript;
  EXPECT_EQ(read[0], "errors 0");
  // The diameter's edit is undone whole: circle, centre lines and dimension as drawn.
  EXPECT_EQ(read[1], "circle 0,0 10 0");
  EXPECT_EQ(read[2], "line -14,0 14,0 AXIS");
  EXPECT_EQ(read[4], "diameter 20 '' - - -7.071,-7.071 7.071,7.071 20,20");
  // The plate is as drawn and its dimension keeps no window.
  EXPECT_EQ(read[11], "rotated 40 '' 100,10 140,10 120,20 -");
}

// A window drawn beside the edge, moved onto it and one corner dragged: the stretch takes the
// edge, and the window is kept as dragged.
TEST_F(GeomEditHostTest, AWindowMovedAndACornerDragged) {
  const std::string script = std::string(kPlate) +
                             "TQDIMGEOMEDT\n115,20\n90,-5\n96,15\n_M\n90,-5\n96,-5\n96,-5\n97,-6\n45\n";
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  EXPECT_NE(transcript.find("Base point: "), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Grip position: "), std::string::npos) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> read = readLines(report("plugins/dimensioning/tests/geomedit_dxf.py", drawing));
  const std::vector<std::string> expected = {
      "errors 0",
      "line 95,0 140,0 0",
      "line 95,10 140,10 0",
      "line 95,0 95,10 0",
      "line 140,0 140,10 0",
      "rotated 45 '' 95,10 140,10 120,20 - w13=-3,-16;2,-15;2,5;-4,5",
  };
  EXPECT_EQ(read, expected) << transcript;
}

// A diameter whose text stands inside the circle: the text stays inside as it shrinks. The current value
// typed again changes nothing. One UNDO takes a stretch back with its kept windows.
TEST_F(GeomEditHostTest, TextInsideTheCurrentValueAndAStretchUndone) {
  const std::string script = std::string(kCircles) + kPlate +
                             "CIRCLE\n400,0\n10\n"
                             "DIMDIAMETER\n407.0711,7.0711\n403,3\n"
                             "TQDIMGEOMEDT\n404,4\n15\n"
                             "TQDIMGEOMEDT\n58,15\n10\n"
                             "TQDIMGEOMEDT\n115,20\n95,-5\n105,15\n50\n"
                             "UNDO\n1\n";
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> read = readLines(report("plugins/dimensioning/tests/geomedit_dxf.py", drawing));
  ASSERT_EQ(read.size(), 14u) << transcript;
  EXPECT_EQ(read[5], "circle 60,0 5 0");
  EXPECT_EQ(read[6], "rotated 10 '' 55,0 65,0 60,15 -");
  EXPECT_EQ(read[7], "line 100,0 140,0 0");
  EXPECT_EQ(read[11], "rotated 40 '' 100,10 140,10 120,20 -");
  EXPECT_EQ(read[12], "circle 400,0 7.5 0");
  // The text stays inside the smaller circle, where the host places it.
  const std::string diameter = "diameter 15 '' - - 394.697,-5.303 405.303,5.303 ";
  ASSERT_EQ(read[13].substr(0, diameter.size()), diameter);
  double x = 0, y = 0;
  ASSERT_EQ(std::sscanf(read[13].c_str() + diameter.size(), "%lf,%lf", &x, &y), 2) << read[13];
  EXPECT_LT(std::hypot(x - 400.0, y), 7.5) << read[13];
}

// The circle symbol (a block reference of ZLCIRTOP, its X scale the radius) measured by a "%%C"
// linear dimension is scaled like a circle.
TEST_F(GeomEditHostTest, TheCircleSymbolScales) {
  const std::string script =
      "(entmake '((0 . \"BLOCK\") (2 . \"ZLCIRTOP\") (70 . 0) (10 0.0 0.0 0.0)))\n"
      "(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1.0)))\n"
      "(entmake '((0 . \"ENDBLK\")))\n"
      "-INSERT\nZLCIRTOP\n300,100\n8\n\n0\n"
      "(setvar \"DIMPOST\" \"%%C<>\")\nDIMLINEAR\n292,100\n308,100\n300,120\n(setvar \"DIMPOST\" \"\")\n"
      "TQDIMGEOMEDT\n296,120\n20\n";
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> read = readLines(report("plugins/dimensioning/tests/geomedit_dxf.py", drawing));
  const std::vector<std::string> expected = {"errors 0", "insert ZLCIRTOP 300,100 10",
                                             "rotated 20 '' 290,100 310,100 300,121.758 -"};
  EXPECT_EQ(read, expected) << transcript;
}

// A window takes the end it lies at: drawn around the far end while the near end is active (and
// around the near end after switching to the far one), the typed size is what the dimension reads
// afterwards, and the window is kept under that end's key.
TEST_F(GeomEditHostTest, AWindowTakesTheEndItLiesAt) {
  const char plate[] =
      "LINE\n0,0\n40,0\n\n"
      "LINE\n0,10\n40,10\n\n"
      "LINE\n0,0\n0,10\n\n"
      "LINE\n40,0\n40,10\n\n"
      "DIMLINEAR\n0,0\n40,0\n20,-10\n";
  struct Case {
    const char* edit;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"TQDIMGEOMEDT\n20,-10\n35,-5\n45,15\n50\n",
       {"errors 0", "line 0,0 50,0 0", "line 0,10 50,10 0", "line 0,0 0,10 0", "line 50,0 50,10 0",
        "rotated 50 '' 0,0 50,0 20,-10 - w14=-5,-5;5,-5;5,15;-5,15"}},
      {"TQDIMGEOMEDT\n20,-10\n_S\n-5,-5\n5,15\n30\n",
       {"errors 0", "line 10,0 40,0 0", "line 10,10 40,10 0", "line 10,0 10,10 0", "line 40,0 40,10 0",
        "rotated 30 '' 10,0 40,0 20,-10 - w13=-5,-5;5,-5;5,15;-5,15"}},
  };
  for (const Case& c : cases) {
    std::string transcript;
    const std::string drawing = root.native("D.dxf");
    ASSERT_EQ(session({"torqvane.arx"}, std::string(plate) + c.edit, transcript, drawing), 0) << transcript;
    if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
    EXPECT_EQ(readLines(report("plugins/dimensioning/tests/geomedit_dxf.py", drawing)), c.expected)
        << c.edit << transcript;
  }
}

// Sizes that are no number, zero or negative are refused with the reason, the prompt comes again
// and nothing changes: at the stretch prompt (with a window drawn) and at a radius's prompt.
TEST_F(GeomEditHostTest, RefusedSizesChangeNothing) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case stretch[] = {
      {"0", "The new value must be greater than 0."},
      {"-5", "The new value must be greater than 0."},
      {"xyz5", "That is neither a number nor an option of the prompt."},
      {"4O", "That is neither a number nor an option of the prompt."},
      {"abc", "That is neither a number nor an option of the prompt."},
  };
  const Case radius[] = {
      {"0", "The new value must be greater than 0."},
      {"-5", "The new value must be greater than 0."},
  };
  std::string script = std::string(kPlate) + "CIRCLE\n300,0\n10\nDIMRADIUS\n307.0711,7.0711\n320,20\n" +
                       "TQDIMGEOMEDT\n115,20\n95,-5\n105,15\n";
  std::string asked;
  const std::string stretchPrompt = "New value or [Remove/Move/<Switch>] <40>: ";
  for (const Case& c : stretch) {
    script += std::string(c.typed) + "\n";
    asked += stretchPrompt + c.typed + "\n" + c.message + "\n";
  }
  script += "^C\nTQDIMGEOMEDT\n315,15\n";
  asked += stretchPrompt + "*Cancel*\n";
  std::string radiusAsked;
  for (const Case& c : radius) {
    script += std::string(c.typed) + "\n";
    radiusAsked += std::string("New radius <10>: ") + c.typed + "\n" + c.message + "\n";
  }
  script += "\n";
  radiusAsked += "New radius <10>: \n";
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  EXPECT_NE(transcript.find(asked), std::string::npos) << transcript;
  EXPECT_NE(transcript.find(radiusAsked), std::string::npos) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // The plate and the circle as drawn; no window kept, no marker or frame left.
  const std::vector<std::string> expected = {
      "errors 0",
      "line 100,0 140,0 0",
      "line 100,10 140,10 0",
      "line 100,0 100,10 0",
      "line 140,0 140,10 0",
      "rotated 40 '' 100,10 140,10 120,20 -",
      "circle 300,0 10 0",
      "radius 10 '' - - 300,0 307.071,7.071 320,20",
  };
  EXPECT_EQ(readLines(report("plugins/dimensioning/tests/geomedit_dxf.py", drawing)), expected) << transcript;
}

// Every dimension of the scaled circle follows it: a radius and a "%%C" linear one beside the
// diameter edited, which alone would leave them at the old size (R10 with its arrow inside).
TEST_F(GeomEditHostTest, EveryDimensionOfTheCircleFollows) {
  const std::string script =
      "CIRCLE\n0,0\n10\n"
      "DIMDIAMETER\n7.0711,7.0711\n20,20\n"
      "DIMRADIUS\n-7.0711,7.0711\n-20,20\n"
      "(setvar \"DIMPOST\" \"%%C<>\")\nDIMLINEAR\n-10,0\n10,0\n0,-25\n(setvar \"DIMPOST\" \"\")\n"
      "TQDIMGEOMEDT\n12,12\n30\n";
  std::string transcript;
  const std::string drawing = root.native("D.dxf");
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> read = readLines(report("plugins/dimensioning/tests/geomedit_dxf.py", drawing));
  ASSERT_EQ(read.size(), 5u) << transcript;
  EXPECT_EQ(read[1], "circle 0,0 15 0") << transcript;
  EXPECT_EQ(read[2].substr(0, 11), "diameter 30") << read[2];
  EXPECT_EQ(read[3].substr(0, 9), "radius 15") << read[3];
  EXPECT_EQ(read[4].substr(0, 11), "rotated 30 ") << read[4];
}
