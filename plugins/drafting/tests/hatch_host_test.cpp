// Hatching, BOUNDARY and the hatch manager under cadhost on data/section.dxf (a shaft section
// with its axis, a plate with a text, a note on a frozen layer and a block reference on a locked
// layer): the -BHATCH answers each command sends, the boundaries drawn (in a turned UCS too), the
// layer filters kept in the configuration and edited in the Hatch Filters dialog, and every
// layer's state after the command; TQBOUNDARY against -BOUNDARY and a model on generated cells
// (boundary_cells.py). The drawings are read back with ezdxf (hatch_dxf.py) and rendered by
// LibreCAD.
#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"
#include "testsupport/probe.h"

namespace {

using testsupport::env;
using testsupport::readText;

// The fixture's layers as hatch_dxf.py prints them, before any command.
const char kLayersBefore[] =
    "LAYER 0 on\nLAYER CONTOUR on\nLAYER AXIS on noplot\nLAYER NOTES on frozen\nLAYER PARTS on locked\n"
    "LAYER HIDDEN off\nLAYER TEXT on\n";

const char kFixtureEntities[] =
    "CIRCLE CONTOUR 60,150 r30\nCIRCLE CONTOUR 60,150 r12\nLINE AXIS 20,150 100,150\n"
    "LINE CONTOUR 150,100 300,100\nLINE CONTOUR 300,100 300,200\nLINE CONTOUR 300,200 150,200\n"
    "LINE CONTOUR 150,200 150,100\nTEXT TEXT\nTEXT NOTES\nINSERT PARTS\n";

class HatchHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(host.layOut({"draftkit.arx", "draftkit.msg", "draftkit.mnu", "boundary.dll"}, missing)) << missing;
    ASSERT_TRUE(host.root.write("bin/tqoptrec.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/tqoptrec.arx")));
    ASSERT_TRUE(host.root.write(
        "section.dxf", readText(env("TORQVANE_SOURCE") + "/plugins/drafting/tests/data/section.dxf")));
  }

  // Runs the script on the fixture (with the recording option toolbar when asked), saves D.dxf
  // and answers hatch_dxf.py's report on it ("" without ezdxf).
  std::string run(const std::string& script, bool toolbar = false) {
    drawing = host.root.native("D.dxf");
    std::vector<std::string> modules = {"torqvane.arx"};
    if (toolbar) modules.push_back("tqoptrec.arx");
    status = host.session(modules, "(setvar \"cmdecho\" 1)\nZOOM\n_E\n" + script, transcript, drawing,
                          host.root.native("section.dxf"));
    if (!testsupport::CadhostRoot::haveEzdxf()) return "";
    return host.report("plugins/drafting/tests/hatch_dxf.py", drawing);
  }

  bool contains(const std::string& text) const { return transcript.find(text) != std::string::npos; }

  // The transcript from the start of the command's n-th run (from 0) to the next command of
  // the module.
  std::string commandText(const std::string& command, int n = 0) const {
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
      at = transcript.find("Command: " + command + "\n", i == 0 ? 0 : at + 1);
      if (at == std::string::npos) return "";
    }
    const size_t end = transcript.find("Command: TQ", at + 1);
    return transcript.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }

  // The answer given after a prompt that starts with the text, in the piece of transcript.
  static std::string answer(const std::string& text, const std::string& prompt) {
    const size_t at = text.find(prompt);
    if (at == std::string::npos) return "(not asked)";
    const size_t open = text.find(">: ", at);
    const size_t start = open == std::string::npos ? at + prompt.size() : open + 3;
    return text.substr(start, text.find('\n', start) - start);
  }

  std::string configSection() {
    const std::string cfg = readText(host.root.native("bin/torqvane.cfg"));
    const size_t at = cfg.find("[HatchPlus]");
    if (at == std::string::npos) return "";
    size_t end = cfg.find("\n[", at);
    std::string section = cfg.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    std::string plain;
    for (char c : section)
      if (c != '\r') plain += c;
    while (plain.size() > 1 && plain[plain.size() - 1] == '\n' && plain[plain.size() - 2] == '\n') plain.pop_back();
    return plain;
  }

  // LibreCAD renders D.dxf (it draws the boundaries; hatches of a user-defined pattern it leaves
  // out, as it draws hatches by the names of its own pattern library).
  void render() {
    if (!testsupport::haveProgram("librecad")) return;
    const std::string pdf =
        "cd " + host.root.path() + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a D.dxf > librecad.txt 2>&1";
    EXPECT_EQ(std::system(pdf.c_str()), 0) << readText(host.root.native("librecad.txt"));
    EXPECT_EQ(readText(host.root.native("D.pdf")).substr(0, 5), "%PDF-");
  }

  testsupport::CadhostRoot host;
  std::string drawing, transcript;
  int status = -1;
};

TEST_F(HatchHostTest, EachHatchCommandSendsItsPattern) {
  // hpSpace0 2.5 and hpAng0 0.785398 at drawing scale 2; the rest as shipped (3, 5 and 135 degrees).
  const std::string report = run(
      "(TQwpps \"Drawing\" \"hpSpace0\" \"2.5\")\n(TQwpps \"Drawing\" \"hpAng0\" \"0.785398\")\n(TQSetScale 2)\n"
      "TQHATCHSMALL\n60,165\n\nTQHATCHMIDDLE\n60,135\n\nTQHATCHLARGE\n60,165\n\n"
      "TQHATCHSMALLN\n60,135\n\nTQHATCHMIDDLEN\n60,165\n\nTQHATCHLARGEN\n60,135\n\n"
      "TQHATCH\n30\n4\nYes\n230,150\n\n");
  ASSERT_EQ(status, 0) << transcript;
  struct Row {
    const char* command;
    double angle;
    const char* spacing;
    const char* crossed;
  };
  const Row rows[] = {
      /* 0 */ {"TQHATCHSMALL", 0.785398 * 57.29577951308232, "5", "_n"},
      /* 1 */ {"TQHATCHMIDDLE", 0.785398 * 57.29577951308232, "6", "_n"},
      /* 2 */ {"TQHATCHLARGE", 0.785398 * 57.29577951308232, "10", "_n"},
      /* 3 */ {"TQHATCHSMALLN", 135.0, "5", "_n"},
      /* 4 */ {"TQHATCHMIDDLEN", 135.0, "6", "_n"},
      /* 5 */ {"TQHATCHLARGEN", 135.0, "10", "_n"},
      /* 6 */ {"TQHATCH", 30.0, "4", "_y"},   // asked; not scaled
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    const std::string text = commandText(row.command);
    // One -BHATCH with a user-defined pattern on the hatch layer, and no undo mark of its own.
    EXPECT_EQ(text.find("Enter the number of operations"), std::string::npos) << text;
    EXPECT_EQ(answer(text, "Enter a pattern name"), "_u");
    EXPECT_NEAR(std::atof(answer(text, "Specify angle for crosshatch lines").c_str()), row.angle, 1e-5);
    EXPECT_EQ(answer(text, "Specify spacing between the lines"), row.spacing);
    EXPECT_EQ(answer(text, "Double hatch area?"), row.crossed);
    EXPECT_NE(text.find("Specify internal point or [Properties]: _none"), std::string::npos) << text;
  }
  EXPECT_TRUE(contains("Command: TQHATCH\nHatch angle <135>: 30\nHatch spacing <10>: 4\nCrossed hatch? [Yes/No] <No>: Yes"))
      << transcript;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // The upper and lower halves of the section (pi (30^2 - 12^2) / 2 = 1187.5), then the plate
  // without the text's 9 x 5 box and the 10 x 10 square of the block reference.
  EXPECT_EQ(report.substr(report.find("HATCH HATCH")),
            "HATCH HATCH user angle 45 spacing 5 single paths 1 area 1188\n"
            "HATCH HATCH user angle 45 spacing 6 single paths 1 area 1188\n"
            "HATCH HATCH user angle 45 spacing 10 single paths 1 area 1188\n"
            "HATCH HATCH user angle 135 spacing 5 single paths 1 area 1188\n"
            "HATCH HATCH user angle 135 spacing 6 single paths 1 area 1188\n"
            "HATCH HATCH user angle 135 spacing 10 single paths 1 area 1188\n"
            "HATCH HATCH user angle 30 spacing 4 crossed paths 3 area 14855\n");
  EXPECT_EQ(report.rfind("errors 0\n", 0), 0u) << report;
  render();
}

// An inch drawing is hatched at the inch standard's spacing: one of another program that gives
// only its units (it takes the inch standard), and one of an installation whose standard is ANSI.
// A millimetre drawing keeps the millimetre spacing.
TEST_F(HatchHostTest, AnInchDrawingIsHatchedAtTheInchSpacing) {
  const std::string section = readText(host.root.native("section.dxf"));
  const std::string tables = section.substr(section.find("  0\nSECTION\n"));
  auto withUnits = [&](int insunits) {
    return "  0\nSECTION\n  2\nHEADER\n  9\n$INSUNITS\n 70\n" + std::to_string(insunits) + "\n  0\nENDSEC\n" + tables;
  };
  const struct Row {
    const char* what;
    std::string drawing;
    const char* standard;   // [General] $Default of the installation
    const char* spacing;
  } rows[] = {
      /* 0 */ {"inches from another program", withUnits(1), "ISO", "0.12"},
      /* 1 */ {"no units under ANSI", section, "ANSI", "0.12"},
      /* 2 */ {"millimetres under ANSI", withUnits(4), "ANSI", "3"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string cfg = readText(host.root.native("bin/torqvane.cfg"));
    const size_t at = cfg.find("\n$Default=");
    ASSERT_NE(at, std::string::npos);
    cfg.replace(at + 1, cfg.find('\n', at + 1) - at - 1, std::string("$Default=") + row.standard);
    ASSERT_TRUE(host.root.write("bin/torqvane.cfg", cfg));
    ASSERT_TRUE(host.root.write("units.dxf", row.drawing));
    status = host.session({"torqvane.arx"}, "(setvar \"cmdecho\" 1)\nZOOM\n_E\nTQHATCHMIDDLE\n60,135\n\n", transcript,
                          "", host.root.native("units.dxf"));
    ASSERT_EQ(status, 0) << transcript;
    EXPECT_EQ(answer(commandText("TQHATCHMIDDLE"), "Specify spacing between the lines"), row.spacing) << transcript;
  }
}

TEST_F(HatchHostTest, HatchWithoutPointsOrSpacingSendsNothing) {
  run("TQHATCHSMALL\n\n"
      "(TQwpps \"Drawing\" \"hpSpace1\" \"0\")\nTQHATCHMIDDLE\n"
      "TQHATCH\n\n-1\n^C\n"
      "(setvar \"HPDOUBLE\" 1)\nTQHATCH\n\n\n\n60,165\n\n");
  ASSERT_EQ(status, 0) << transcript;
  // Enter at the first point: no undo mark, no hatch.
  EXPECT_TRUE(contains("Command: TQHATCHSMALL\nPoint inside the area: \nCommand: (TQwpps")) << transcript;
  // A spacing of 0 is refused before any point is asked.
  EXPECT_TRUE(contains("Command: TQHATCHMIDDLE\nThe hatch spacing must be greater than 0.\nCommand: TQHATCH\n"))
      << transcript;
  // Escape at the crossing ends HATCH before the points.
  const std::string cancelled = commandText("TQHATCH", 0);
  EXPECT_EQ(cancelled.find("Point inside the area"), std::string::npos) << cancelled;
  // HPDOUBLE 1 offers No first and Yes as the default: Enter gives a crossed hatch.
  const std::string crossed = commandText("TQHATCH", 1);
  EXPECT_NE(crossed.find("Crossed hatch? [No/Yes] <Yes>: \n"), std::string::npos) << crossed;
  EXPECT_EQ(answer(crossed, "Double hatch area?"), "_y");
}

TEST_F(HatchHostTest, BoundaryAroundAPointWithIslands) {
  const std::string setup =
      "DIMLINEAR\n200,110\n250,110\n225,130\n(setvar \"DIMTXT\" 2.5)\n(setvar \"DIMGAP\" 1.0)\n"
      "TQBOUNDARY\n500,500\nTQBOUNDARY\n^C\n";
  const std::string world = run(setup + "TQBOUNDARY\n230,150\n");
  ASSERT_EQ(status, 0) << transcript;
  // Nothing around the first point: the message, and nothing made.
  EXPECT_NE(commandText("TQBOUNDARY", 0).find("No closed boundary was found around the point.\n"), std::string::npos)
      << transcript;
  EXPECT_EQ(commandText("TQBOUNDARY", 1), "Command: TQBOUNDARY\nPoint inside the area: *Cancel*\n");
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // The plate, then the islands: the text's box (a gap of 1 = DIMGAP x 0.5 x 5 / DIMTXT around
  // its 9 x 5 box), the block's square (from a piece on layer 0 of a reference on a locked
  // layer), the dimension text's box. No piece, box or aid line is left; the frozen note makes
  // no island.
  const std::string made =
      "LINE 0 150,100 300,100\nLINE 0 300,100 300,200\nLINE 0 300,200 150,200\nLINE 0 150,200 150,100\n"
      "LINE 0 170,179 159,179\nLINE 0 159,179 159,186\nLINE 0 159,186 170,186\nLINE 0 170,186 170,179\n"
      "LINE 0 275,125 265,125\nLINE 0 265,125 265,135\nLINE 0 265,135 275,135\nLINE 0 275,135 275,125\n"
      "LINE 0 227.8,130.3 222.2,130.3\nLINE 0 222.2,130.3 222.2,135.2\nLINE 0 222.2,135.2 227.8,135.2\n"
      "LINE 0 227.8,135.2 227.8,130.3\n";
  EXPECT_EQ(world.substr(world.find("CIRCLE")), std::string(kFixtureEntities) + "DIMENSION 0\n" + made) << world;
  render();

  // Under a UCS turned by 30 degrees the same point (given in that UCS) gives the same lines.
  const std::string turned = run(setup + "UCS\n_Z\n30\nTQBOUNDARY\n274.1858,14.9038\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_EQ(turned, world);
}

// An outline with an arc (drawn as an arc, or as a polyline's bulge) and a square beside it:
// TQBOUNDARY inside the outline draws the outline alone, as -BOUNDARY finds it (one loop); the
// square, outside the outline, is no island.
TEST_F(HatchHostTest, BoundaryBesideAnArcIsTheOutlineAlone) {
  struct Road {
    const char* name;
    std::string outline;
  };
  const Road roads[] = {
      {"lines and an arc", "LINE\n100,100\n0,100\n0,0\n100,0\n\nARC\n100,0\n120,50\n100,100\n"},
      {"a polyline with a bulge",
       "(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 4) (70 . 1) "
       "(10 0.0 0.0) (10 100.0 0.0) (42 . 0.4) (10 100.0 100.0) (10 0.0 100.0)))\n"},
      {"a polyline drawn clockwise",
       "(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 4) (70 . 1) "
       "(10 0.0 0.0) (10 0.0 100.0) (10 100.0 100.0) (42 . -0.4) (10 100.0 0.0)))\n"},
      {"an arc seen from below",
       "LINE\n100,100\n0,100\n0,0\n100,0\n\n(entmake '((0 . \"ARC\") (8 . \"0\") (10 -47.5 50.0 0.0) (40 . 72.5) "
       "(50 . 2.38057989936) (51 . 3.90260540782) (210 0.0 0.0 -1.0)))\n"},
  };
  const std::string square = "LINE\n130,40\n150,40\n150,60\n130,60\nC\n";
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    const std::string script = "(setvar \"cmdecho\" 1)\n" + road.outline + square + "ZOOM\n_E\n";
    status = host.session({"torqvane.arx"}, script + "TQBOUNDARY\n50,50\n", transcript, host.root.native("T.dxf"));
    ASSERT_EQ(status, 0) << transcript;
    EXPECT_EQ(transcript.find("No closed boundary"), std::string::npos) << transcript;
    std::string hostTranscript;
    status = host.session({"torqvane.arx"}, script + "-BOUNDARY\n50,50\n\n", hostTranscript, host.root.native("H.dxf"));
    ASSERT_EQ(status, 0) << hostTranscript;
    if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::string before = host.report("plugins/drafting/tests/hatch_dxf.py", host.root.native("T.dxf"));
    const std::string bySquare = "LINE 0 130,40 150,40\nLINE 0 150,40 150,60\nLINE 0 150,60 130,60\nLINE 0 130,60 130,40\n";
    const size_t drawn = before.find(bySquare);
    ASSERT_NE(drawn, std::string::npos) << before;
    // the outline's three lines and its arc (centre 47.5,50, radius 72.5), nothing of the square
    const std::string made = before.substr(drawn + bySquare.size());
    EXPECT_EQ(std::count(made.begin(), made.end(), '\n'), 4) << before;
    EXPECT_NE(made.find("ARC 0 47.5,50 r72.5 316.397-43.603\n"), std::string::npos) << before;
    EXPECT_EQ(made.find("130,"), std::string::npos) << before;
    EXPECT_EQ(made.find("150,"), std::string::npos) << before;
    // -BOUNDARY: the one loop, as one polyline
    const std::string byHost = host.report("plugins/drafting/tests/hatch_dxf.py", host.root.native("H.dxf"));
    EXPECT_EQ(byHost.substr(byHost.find(bySquare) + bySquare.size()), "LWPOLYLINE 0\n") << byHost;
  }
}

// TQBOUNDARY and -BOUNDARY at a point of every face of cells drawn by boundary_cells.py (outlines
// of lines and arcs or polylines with bulges, with squares inside, beside, level with their
// corners and touching them), every loop either draws checked against a model of the cell: the
// cells of data/boundary_cells.json (where TQBOUNDARY drew a square or an outline beside the
// outline as an island, and squares touching arcs), then forty cells in rows from a seed.
TEST_F(HatchHostTest, BoundaryOfGeneratedCellsAgreesWithTheHostAndAModel) {
  if (!testsupport::havePython("ezdxf, shapely")) GTEST_SKIP() << "python3-ezdxf or python3-shapely is not installed";
  const std::string tool = env("TORQVANE_SOURCE") + "/plugins/drafting/tests/boundary_cells.py";
  struct Cells {
    const char* name;
    std::vector<std::string> make;  // the tool's arguments that write cells.json, or none
    std::string file;
  };
  const Cells sets[] = {
      {"the cells kept", {}, env("TORQVANE_SOURCE") + "/plugins/drafting/tests/data/boundary_cells.json"},
      {"seed 110", {"generate", "110", "40", host.root.native("cells.json")}, host.root.native("cells.json")},
  };
  for (const Cells& set : sets) {
    SCOPED_TRACE(set.name);
    std::vector<std::string> make = {"/usr/bin/python3", tool};
    make.insert(make.end(), set.make.begin(), set.make.end());
    if (!set.make.empty()) ASSERT_EQ(testsupport::runProgram(make), 0);
    ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", tool, "sessions", set.file, host.root.path()}), 0);
    status = host.session({"torqvane.arx"}, host.root.read("T.scr"), transcript, host.root.native("T.dxf"));
    ASSERT_EQ(status, 0) << transcript;
    std::string hostTranscript;
    status = host.session({"torqvane.arx"}, host.root.read("H.scr"), hostTranscript, host.root.native("H.dxf"));
    ASSERT_EQ(status, 0) << hostTranscript;
    const std::string report = host.root.native("compare.txt");
    ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", tool, "compare", host.root.path(), host.root.native("T.dxf"),
                                       host.root.native("H.dxf")},
                                      "/dev/null", report),
              0);
    const std::string differences = readText(report);
    EXPECT_NE(differences.find(" differing 0\n"), std::string::npos) << differences;
    EXPECT_EQ(differences.rfind("picks ", 0), 0u) << differences;  // no line before the count
  }
}

// A square on the edge of the view (the drawing's extents, a long line making the view wide):
// what is drawn there is shown, so TQBOUNDARY finds the square.
TEST_F(HatchHostTest, BoundaryOnTheEdgeOfTheView) {
  struct Row {
    double x;       // the square's left side
    bool leftEdge;  // the line runs to the right (the square on the left edge) or to the left
  } rows[] = {{-27.5128, true}, {13.7, true}, {-1.1, false}, {0.3, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.x);
    std::ostringstream script;
    script << std::setprecision(10) << "(setvar \"cmdecho\" 1)\nLINE\n" << row.x << ",0\n" << row.x + 7 << ",0\n" << row.x + 7 << ",7\n" << row.x
           << ",7\nC\nLINE\n"
           << (row.leftEdge ? row.x + 7 : row.x) << ",0\n" << (row.leftEdge ? row.x + 1000 : row.x - 1000)
           << ",100\n\nZOOM\n_E\nTQBOUNDARY\n" << row.x + 3.5 << ",3.5\n";
    status = host.session({"torqvane.arx"}, script.str(), transcript, host.root.native("D.dxf"));
    ASSERT_EQ(status, 0) << transcript;
    EXPECT_EQ(transcript.find("No closed boundary"), std::string::npos) << transcript;
    if (!testsupport::CadhostRoot::haveEzdxf()) continue;
    const std::string report = host.report("plugins/drafting/tests/hatch_dxf.py", host.root.native("D.dxf"));
    size_t lines = 0;
    for (size_t k = report.find("\nLINE "); k != std::string::npos; k = report.find("\nLINE ", k + 1)) ++lines;
    EXPECT_EQ(lines, 4u + 1 + 4) << report;  // the square, the line and the boundary found
  }
}

// Nothing of the drawing in the view: TQBOUNDARY says so and asks for the point again, so the
// next line of the script is its answer, not a command; a transparent ZOOM at the prompt brings
// the outline into the view and the next point finds it. A drawing whose active view has no
// centre or height (a FreeCAD TechDraw page's VPORT) opens showing its extents, where the
// outline is found at once.
TEST_F(HatchHostTest, BoundaryWithNothingInTheView) {
  const std::string square = "LINE\n1000,1000\n1100,1000\n1100,1080\n1000,1080\nC\n";
  status = host.session({"torqvane.arx"}, "(setvar \"cmdecho\" 1)\n" + square +
                                              "TQBOUNDARY\n1050,1040\n\nTQBOUNDARY\n1050,1040\n'ZOOM\n_E\n1050,1040\n",
                        transcript, host.root.native("D.dxf"));
  ASSERT_EQ(status, 0) << transcript;
  const std::string nothing =
      "Nothing of the drawing is in the view: zoom to it ('ZOOM at the prompt), or Enter to end.\n"
      "Point inside the area: ";
  EXPECT_EQ(commandText("TQBOUNDARY", 0), "Command: TQBOUNDARY\n" + nothing + "1050,1040\n" + nothing + "\n");
  const std::string zoomed = commandText("TQBOUNDARY", 1);
  EXPECT_NE(zoomed.find(nothing + "'ZOOM\n"), std::string::npos) << zoomed;
  EXPECT_NE(zoomed.find("_E\nPoint inside the area: 1050,1040\nSearching the boundary"), std::string::npos) << zoomed;
  EXPECT_EQ(zoomed.find("No closed boundary"), std::string::npos) << zoomed;
  EXPECT_EQ(transcript.find("Unknown command"), std::string::npos) << transcript;  // no answer ran as a command
  if (testsupport::CadhostRoot::haveEzdxf()) {
    const std::string report = host.report("plugins/drafting/tests/hatch_dxf.py", host.root.native("D.dxf"));
    const std::string outline = "LINE 0 1000,1000 1100,1000\nLINE 0 1100,1000 1100,1080\nLINE 0 1100,1080 1000,1080\n"
                                "LINE 0 1000,1080 1000,1000\n";
    EXPECT_EQ(report.substr(report.find("LINE")), outline + outline) << report;
  }

  // The page: a VPORT "*ACTIVE" without groups 12 and 40, the outline far from the limits.
  std::string page = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\n"
                     "VPORT\n70\n1\n0\nVPORT\n2\n*ACTIVE\n70\n0\n10\n0.0\n20\n0.0\n11\n1.0\n21\n1.0\n0\nENDTAB\n0\n"
                     "ENDSEC\n0\nSECTION\n2\nENTITIES\n";
  const char* corners[] = {"1000,1000", "1100,1000", "1100,1080", "1000,1080"};
  for (int i = 0; i < 4; ++i) {
    const std::string a = corners[i], b = corners[(i + 1) % 4];
    page += "0\nLINE\n8\n0\n10\n" + a.substr(0, 4) + "\n20\n" + a.substr(5) + "\n11\n" + b.substr(0, 4) + "\n21\n" +
            b.substr(5) + "\n";
  }
  page += "0\nENDSEC\n0\nEOF\n";
  ASSERT_TRUE(host.root.write("page.dxf", page));
  status = host.session({"torqvane.arx"}, "(setvar \"cmdecho\" 1)\nTQBOUNDARY\n1050,1040\n", transcript,
                        host.root.native("D.dxf"), host.root.native("page.dxf"));
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_EQ(transcript.find("Nothing of the drawing"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("No closed boundary"), std::string::npos) << transcript;
  if (testsupport::CadhostRoot::haveEzdxf()) {
    const std::string report = host.report("plugins/drafting/tests/hatch_dxf.py", host.root.native("D.dxf"));
    size_t lines = 0;
    for (size_t k = report.find("\nLINE "); k != std::string::npos; k = report.find("\nLINE ", k + 1)) ++lines;
    EXPECT_EQ(lines, 8u) << report;  // the outline and the boundary found
  }
}

TEST_F(HatchHostTest, BoundaryWithoutAUsableLibrary) {
  // A library of that name without the search's entry points, found before the installed one.
  ASSERT_TRUE(host.root.write("bin/boundary.dll", readText(host.root.native("tools/xavcomm.dll"))));
  const std::string report = run("TQBOUNDARY\n60,165\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("Command: TQBOUNDARY\nThe boundary search library boundary.dll is missing or incomplete.\n"
                       "Command: 60,165\n"))
      << transcript;
  if (testsupport::CadhostRoot::haveEzdxf()) {
    EXPECT_EQ(report.substr(report.find("CIRCLE")), kFixtureEntities);
  }
}

TEST_F(HatchHostTest, FiltersChosenMadeEditedAndHatchedThrough) {
  const std::string report = run(
      "TQHATCHP\n"
      "2\n3\nx\n"                                                // Sections; no third filter; no number
      "_n\n%show\n%select 1000 CONTOUR\n%select 1000 NOTES ctrl\n%click 1002\n%set 1004 Plate\n%click 1\n"
      "_e\n%show\n%select 1001 NOTES\n%click 1003\n%set 1004 Plates\n%key F1\n%click 1\n"
      "230,150\n\nL\n2.5\n\n",
      true);
  ASSERT_EQ(status, 0) << transcript;
  const std::string manager = commandText("TQHATCHP");
  // The current filter heads the toolbar's list and is applied; new and renamed filters follow.
  EXPECT_NE(manager.find("Command: TQHATCHP\n[optbar 4] TQLayersFilter = Contours|Sections|\n"
                         "[optbar 2] show menu: (none) | HATCHMAN | (none) | (none) | 0\n"
                         "Point inside the area, a filter number or [New/Edit/Remove]: 2\n"
                         "Point inside the area, a filter number or [New/Edit/Remove]: 3\n"
                         "There is no filter of that number.\n"
                         "Point inside the area, a filter number or [New/Edit/Remove]: x\n"
                         "There is no filter of that number.\n"),
            std::string::npos)
      << manager;
  // A new filter: every layer offered, OK unavailable until there is a layer.
  EXPECT_NE(manager.find("Edit 1004: \"New filter\"\nList 1001:\nList 1000:\n  0\n  AXIS\n  CONTOUR\n  HIDDEN\n"
                         "  NOTES\n  PARTS\n  TEXT\nButtons: [1002 <<] [1003 >>] [1 OK] (disabled) [2 Cancel]"),
            std::string::npos)
      << manager;
  // Editing it shows its layers read back from the stored numbers.
  EXPECT_NE(manager.find("Edit 1004: \"Plate\"\nList 1001:\n  CONTOUR\n  NOTES\nList 1000:\n"), std::string::npos)
      << manager;
  EXPECT_NE(manager.find("data=\"torqvane.htm#context-8001\""), std::string::npos) << manager;
  EXPECT_NE(manager.find("[optbar 4] TQLayersFilter = Plate|Contours|Sections|"), std::string::npos);
  EXPECT_NE(manager.find("[optbar 4] TQLayersFilter = Plates|Contours|Sections|"), std::string::npos);
  // "L", spacing 2.5 then Enter: single lines 2.5 apart at the default angle, without object
  // snaps.
  EXPECT_NE(manager.find("Hatch property [Linespacing/Angle/Single/Double/Hatch] <Single>: L\nHatch spacing <3>: 2.5\n"
                         "Hatch property [Linespacing/Angle/Single/Double/Hatch] <Single>: \n[optbar 3] hide\n"),
            std::string::npos)
      << manager;
  EXPECT_NEAR(std::atof(answer(manager, "Specify angle for crosshatch lines").c_str()), 45.0, 1e-9);
  EXPECT_EQ(answer(manager, "Specify spacing between the lines"), "2.5");
  EXPECT_EQ(answer(manager, "Double hatch area?"), "_n");
  EXPECT_NE(manager.find("Specify internal point or [Properties]: 230,150,0\n"), std::string::npos) << manager;
  // The renamed filter's old key is gone, not left empty; a defined layer is stored by number.
  EXPECT_EQ(configSection(), "[HatchPlus]\n_Current=Plates\nContours=0\nSections=0,7,11,$PARTS\nPlates=0\n");
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(report.substr(report.find("LAYER"), sizeof kLayersBefore - 1), kLayersBefore) << report;
  EXPECT_NE(report.find("HATCH HATCH user angle 45 spacing 2.5 single paths 1 area 15000\n"), std::string::npos)
      << report;
}

TEST_F(HatchHostTest, EveryLayerStateComesBackAndTheLastFilterStays) {
  const std::string report = run(
      // A filter of the not plotted, frozen and locked layers; two removals; the last one stays;
      // Enter.
      "(setvar \"OSMODE\" 33)\nTQHATCHP\n_n\n%select 1000 AXIS\n%select 1000 NOTES ctrl\n%select 1000 PARTS ctrl\n%dblclick 1000\n"
      "%set 1004 Lined\n%click 1\n_r\n_r\n_r\n%answer OK\n\n"
      // Preset 5 (middle spacing, the other direction) with the axis off: the whole ring.
      "TQHATCHP\n60,165\n\nH\n5\n"
      // An angle, then crossed lines.
      "TQHATCHP\n60,135\n\nA\n30\nD\n"
      // Escape at the properties.
      "TQHATCHP\n60,135\n\n^C\n(getvar \"OSMODE\")\n",
      true);
  ASSERT_EQ(status, 0) << transcript;
  const std::string removals = commandText("TQHATCHP", 0);
  EXPECT_NE(removals.find("[optbar 4] TQLayersFilter = Lined|Contours|Sections|\n"), std::string::npos) << removals;
  EXPECT_NE(removals.find("Point inside the area, a filter number or [New/Edit/Remove]: _r\n[optbar 3] hide\n"
                          "[optbar 4] TQLayersFilter = Contours|Sections|\n"),
            std::string::npos)
      << removals;
  EXPECT_NE(removals.find("[optbar 4] TQLayersFilter = Sections|\n"), std::string::npos) << removals;
  EXPECT_NE(removals.find("text=\"The last filter cannot be removed.\""), std::string::npos) << removals;
  EXPECT_EQ(configSection(), "[HatchPlus]\n_Current=Sections\nSections=0,7,11,$PARTS\n");
  const std::string preset = commandText("TQHATCHP", 1);
  EXPECT_NEAR(std::atof(answer(preset, "Specify angle for crosshatch lines").c_str()), 135.0, 1e-9);
  EXPECT_EQ(answer(preset, "Specify spacing between the lines"), "3");
  EXPECT_EQ(answer(preset, "Double hatch area?"), "_n");
  const std::string crossed = commandText("TQHATCHP", 2);
  EXPECT_EQ(answer(crossed, "Specify angle for crosshatch lines"), "30");
  EXPECT_EQ(answer(crossed, "Double hatch area?"), "_y");
  EXPECT_EQ(commandText("TQHATCHP", 3).find("_-bhatch"), std::string::npos);
  // Object snaps are off only while the hatch command runs.
  EXPECT_TRUE(contains("Command: (getvar \"OSMODE\")\n33\n")) << transcript;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // Frozen, locked and not plotted again after the filters had them on, thawed, unlocked and
  // plotted; the axis was off for the hatches, so each fills the whole ring (2 x 1187.5).
  EXPECT_EQ(report.substr(report.find("LAYER"), sizeof kLayersBefore - 1), kLayersBefore) << report;
  EXPECT_NE(report.find("HATCH HATCH user angle 135 spacing 3 single paths 2 area 2376\n"
                        "HATCH HATCH user angle 30 spacing 3 crossed paths 2 area 2376\n"),
            std::string::npos)
      << report;
}

TEST_F(HatchHostTest, FiltersAreWrittenAtTheEndAndARunThatMakesNothingLeavesNothing) {
  const std::string report = run(
      // Sections chosen and removed, a new filter, then Escape: the settings stay as they were.
      "TQHATCHP\n2\n_r\n_n\n%select 1000 CONTOUR\n%click 1002\n%set 1004 Plate\n%click 1\n^C\n"
      // Removed again, and Cancel in the dialog of an edit: that too ends it, writing nothing.
      "TQHATCHP\n2\n_r\n_e\n%click 2\n"
      // A line, Sections chosen and Enter, U: the U takes back the choice, a settings write of
      // that run's own step. A line, a point with no boundary around it (no hatch), U: the U
      // takes the line back, as that run made no step.
      "LINE\n0,0\n5,0\n\nTQHATCHP\n2\n\nU\nLINE\n0,10\n5,10\n\nTQHATCHP\n400,400\n\n\nU\n",
      true);
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("No hatch made.")) << transcript;
  const std::string cancelled = commandText("TQHATCHP", 1);
  EXPECT_NE(cancelled.find("[New/Edit/Remove]: _e\n"), std::string::npos) << cancelled;
  EXPECT_EQ(cancelled.find("Point inside", cancelled.find("_e\n")), std::string::npos) << cancelled;
  EXPECT_EQ(commandText("TQHATCHP", 2).find("There is no filter of that number."), std::string::npos)
      << commandText("TQHATCHP", 2);
  EXPECT_EQ(configSection(), "[HatchPlus]\n_Current=Contours\nContours=0\nSections=0,7,11,$PARTS\n");
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // No layer HATCH left; the first line stays, the second is undone.
  EXPECT_EQ(report.substr(report.find("LAYER"), sizeof kLayersBefore - 1), kLayersBefore) << report;
  EXPECT_EQ(report.find("LAYER HATCH"), std::string::npos) << report;
  EXPECT_EQ(report.substr(report.find("CIRCLE")), std::string(kFixtureEntities) + "LINE 0 0,0 5,0\n") << report;
}

TEST_F(HatchHostTest, EscapeAtAPropertyValueEndsWithoutAHatch) {
  // Escape at the spacing, the angle and the preset number, each followed by a LINE of its own.
  struct Case {
    const char* answer;
    const char* prompt;
  };
  const Case cases[] = {
      {"L", "Hatch spacing <3>: "},
      {"A", "Hatch angle <45>: "},
      {"H", "Hatch preset, 1 to 3 small to large, 4 to 6 the same the other way: "},
  };
  std::string script;
  for (int i = 0; i < 3; ++i)
    script += std::string("TQHATCHP\n60,135\n\n") + cases[i].answer + "\n^C\nLINE\n0," + std::to_string(10 * i) +
              "\n5," + std::to_string(10 * i) + "\n\n";
  const std::string report = run(script, true);
  ASSERT_EQ(status, 0) << transcript;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].answer);
    const std::string text = commandText("TQHATCHP", i);
    const std::string escaped = std::string("Hatch property [Linespacing/Angle/Single/Double/Hatch] <Single>: ") +
                                cases[i].answer + "\n" + cases[i].prompt + "*Cancel*\n[optbar 3] hide\nCommand: LINE\n";
    EXPECT_NE(text.find(escaped), std::string::npos) << text;
    EXPECT_EQ(text.find("_-bhatch"), std::string::npos) << text;
    EXPECT_EQ(text.find("Invalid option keyword."), std::string::npos) << text;
  }
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // Every layer as before, no hatch, and the three lines drawn by the commands that followed.
  EXPECT_EQ(report.substr(report.find("LAYER"), sizeof kLayersBefore - 1), kLayersBefore) << report;
  EXPECT_EQ(report.substr(report.find("CIRCLE")),
            std::string(kFixtureEntities) + "LINE 0 0,0 5,0\nLINE 0 0,10 5,10\nLINE 0 0,20 5,20\n");
}

TEST_F(HatchHostTest, WithoutTheOptionToolbarTheManagerDoesNothing) {
  run("TQHATCHP\n60,165\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("Command: TQHATCHP\nCommand: 60,165\n")) << transcript;
}

}  // namespace
