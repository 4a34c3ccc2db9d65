// draftkit.arx under cadhost on the sheets fixture (sheets_dxf.py): each session runs a script on
// the fixture and saves it; ezdxf's report of the saved drawing is compared with the fixture's,
// and the lines that went and came must be exactly those of the table. Moves along UCS axes,
// move-and-rotate both ways, cancelled copies, mirror about a picked segment, symbol groups,
// table stamps, text editing with its registry memory, the explode modes and sheet zooms;
// every Escape leaves the drawing as it was.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"
#include "testsupport/probe.h"
#include "testsupport/reportchange.h"

namespace {

using testsupport::env;
using testsupport::readText;
using testsupport::Change;
using testsupport::compare;
using testsupport::sorted;

const char kLimits[] = "(list (getvar \"LIMMIN\") (getvar \"LIMMAX\") (TQGetScale) (getvar \"VIEWCTR\") (getvar \"VIEWSIZE\"))";

class EditingHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
    std::string missing;
    ASSERT_TRUE(host.layOut({"draftkit.arx", "draftkit.msg", "draftkit.mnu", "BLK/GEARDATA_SPUR.dwg",
                             "BLK/GEARDATA_HELICAL.dwg"},
                            missing))
        << missing;
    fixture = host.root.native("sheets.dxf");
    ASSERT_EQ(std::system(("/usr/bin/python3 " + tool() + " make " + fixture).c_str()), 0);
    base = report(fixture);
    ASSERT_EQ(base.rfind("errors 0\n", 0), 0u) << base;
  }

  static std::string tool() { return env("TORQVANE_SOURCE") + "/plugins/drafting/tests/sheets_dxf.py"; }

  std::string report(const std::string& drawing) {
    const std::string out = drawing + ".txt";
    std::system(("/usr/bin/python3 " + tool() + " report " + drawing + " > " + out).c_str());
    return readText(out);
  }

  // cadhost on the fixture with the script; the drawing saved as D.dxf. Answers the change of
  // the report and keeps the transcript.
  Change run(const std::string& script) {
    const std::string saved = host.root.native("D.dxf");
    std::remove(saved.c_str());
    std::vector<std::string> loaded = {"torqvane.arx"};
    loaded.insert(loaded.end(), modules.begin(), modules.end());
    status = host.session(loaded, script, transcript, saved, fixture);
    after = report(saved);
    return compare(base, after);
  }

  // The answer the host printed after the probe's n-th (from 0) evaluation.
  std::vector<std::string> answers(const std::string& probe) { return testsupport::answersTo(transcript, probe); }

  // The user's registry hive with LF line ends.
  std::string userHive() {
    std::string text = readText(host.root.native("registry/HKCU.reg"));
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
  }

  testsupport::CadhostRoot host;
  std::vector<std::string> modules;   // loaded after the core
  std::string fixture, base, after, transcript;
  int status = -1;
};

TEST_F(EditingHostTest, MovesAlongUcsAxesAndMovesAndRotatesInOneUndoStep) {
  // Picks are in the UCS turned by 30 degrees: the line's middle (120,40) and the circle's top
  // (120,64) in world coordinates.
  const Change change = run(
      "UCS _z 30\n"
      "TQMOVEX\n123.923,-25.359\n\n0,0\n5,3\n"       // only along the UCS X axis: 5
      "TQMOVEY\n^C\n"
      "TQMOVEZ\n135.923,-4.574\n\n0,0\n7\n"          // a typed distance along Z
      "UCS _w\n"
      "TQMOVEANDROT\n160,25\n\n160,20\n170,20\n90\n"  // move, then turn about the new point
      "TQMOVEANDROT\n120,20\n\n100,20\nRotate\n180\n100,0\n"   // turn about the base, then move
      "TQMOVEANDROT\n120,0\n\n100,0\n100,10\n90\nU\n"          // one undo step takes it all back
      "TQMOVEANDROT\n120,0\n\n100,0\n^C\n"
      "TQMOVEANDROT\n120,0\n\n^C\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_EQ(change.gone, sorted({"LINE CONTOUR 256 (110,40,0) (130,40,0)", "CIRCLE CONTOUR 256 (120,60,0) r4",
                                 "ARC CONTOUR 256 (160,20,0) r5 0-90deg",
                                 "LWPOLYLINE CONTOUR 256 (100,20,0) (140,20,0) (140,30,0)"}))
      << after;
  EXPECT_EQ(change.came, sorted({"LINE CONTOUR 256 (114.33,42.5,0) (134.33,42.5,0)",
                                 "CIRCLE CONTOUR 256 (120,60,7) r4", "ARC CONTOUR 256 (170,20,0) r5 90-180deg",
                                 "LWPOLYLINE CONTOUR 256 (100,0,0) (60,0,0) (60,-10,0)"}))
      << after;
}

TEST_F(EditingHostTest, CancelledCopiesLeaveTheDrawingAsItWas) {
  const Change change = run(
      "TQCOPYANDROT\n120,20\n\n100,20\n^C\n"            // at the move
      "TQCOPYANDROT\n120,20\n\n100,20\n100,0\n^C\n"     // at the rotation after the move
      "TQCOPYANDROT\n120,20\n\n100,20\nRotate\n^C\n"    // at the rotation before the move
      "TQCOPYANDROT\n120,20\n\n^C\n"
      "TQCOPYANDROT\n110,40\n\n110,40\n120,80\n180\n");  // accepted: the copy turned about its new place
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(change.gone.empty()) << after;
  EXPECT_EQ(change.came, std::vector<std::string>{"LINE CONTOUR 256 (120,80,0) (100,80,0)"}) << after;
}

TEST_F(EditingHostTest, MirrorsAboutAPickedSegment) {
  const Change change = run(
      "TQMIRROR\n120,64\n\n\n120,20\nYes\n"    // about the polyline's first segment, source erased
      "TQMIRROR\n110,40\n\n\n140,25\n\n"       // about its second segment, source kept
      "TQMIRROR\n110,40\n\n\n160,25\n"         // an arc: nothing
      "TQMIRROR\n110,40\n\n^C\n"
      "TQMIRROR\n110,40\n\n\n^C\n"
      "TQMIRROR\n110,40\n\n0,0\n^C\n"
      "TQMIRROR\n110,40\n\n0,0\n0,10\n^C\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_EQ(change.gone, std::vector<std::string>{"CIRCLE CONTOUR 256 (120,60,0) r4"}) << after;
  EXPECT_EQ(change.came, sorted({"CIRCLE CONTOUR 256 (120,-20,0) r4", "LINE CONTOUR 256 (170,40,0) (150,40,0)"}))
      << after;
}

TEST_F(EditingHostTest, PartsOffLeavesOtherSymbolsAndNestedReferencesAlone) {
  const Change change = run("TQPARTSOFF\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_EQ(change.gone, sorted({"INSERT PARTS 256 ZELKSP01 (50,50,0) x1 0deg ",
                                 "INSERT PARTS 256 ZELKSP01 (60,50,0) x1 0deg "}));
  EXPECT_EQ(change.came, sorted({"INSERT PARTS 256 hidden ZELKSP01 (50,50,0) x1 0deg ",
                                 "INSERT PARTS 256 hidden ZELKSP01 (60,50,0) x1 0deg "}));
  EXPECT_NE(after.find("in ASSY: INSERT ZELKSP01 (0,0,0) x1 0deg"), std::string::npos) << after;
}

TEST_F(EditingHostTest, SymbolGroupsAndTableStamps) {
  const Change change = run(
      "TQPARTSOFF\n"
      "TQENTSOFF\n%select 1000 Surface textures\n%click 1\n"
      "TQENTSOFF\n%select 1000 Parts\n%click 2\n"          // cancelled list: nothing
      "TQENTSON\n%select 1000 Parts\n%click 1\n"           // shows the parts PARTSOFF hid
      "TQINSTABLE\n%select 1000 Spur gear data\n%click 1\n^C\n"   // the stamp and its layers go
      "(tblsearch \"LAYER\" \"TABLEFRAME\")\n"
      "TQINSTABLE\n%click 2\n"
      "UCS _z 30\n"
      "TQINSTABLE\n%select 1000 Helical gear data\n%click 1\n@100,50\n"
      "%dblclick 1003 Number of teeth\n%type 41\n%key Enter\n%click 1\n"
      "UCS _w\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_EQ(answers("(tblsearch \"LAYER\" \"TABLEFRAME\")"), std::vector<std::string>{"nil"});
  EXPECT_EQ(change.gone, sorted({"INSERT PARTS 256 ZELKST01 (70,50,0) x1 0deg ",
                                 "layers 0 AXES CONTOUR Defpoints NOTES PARTS"}));
  // Placed at the UCS origin, turned with the UCS, moved by (100,50) in the UCS; the table and
  // title-block layers made.
  EXPECT_EQ(change.came,
            sorted({"INSERT PARTS 256 hidden ZELKST01 (70,50,0) x1 0deg ",
                    "INSERT TITLEBLOCK 256 GEARDATA_HELICAL (61.603,93.301,0) x1 30deg MODULE=2 TEETH=41 "
                    "PRESSUREANGLE=20%%d HELIXANGLE=15%%d HAND=right PROFILESHIFT=0 GRADE=7 MATINGTEETH=- "
                    "MATINGDRAWING=-",
                    "layers 0 AXES CONTOUR Defpoints NOTES PARTS TABLEFRAME TABLELINE TABLETEXT-2.5 TABLETEXT-5 "
                    "TABLETEXT-7 TITLEBLOCK"}))
      << after;
}

TEST_F(EditingHostTest, TextEditChangesTextsAndAttributesAndRemembersItsPlace) {
  const std::string script =
      "TQTEXTEDIT\n50.5,100.5\n%key Space\n%key 2\n%key 0\n%click 1\n"   // a text
      "TQTEXTEDIT\n51,110.5\n%type Hub\n%click 2\n"                       // a multiline text, cancelled
      "TQTEXTEDIT\n50.5,120.5\n%key S\n%click 1\n"                        // a reference's attribute
      "TQTEXTEDIT\n110,40\n"                                              // a line
      "TQTEXTEDIT\n50.5,120.5\n%key F1\n%click 2\n"                       // help, then cancelled
      "TQTEXTEDIT\n^C\n";
  const Change change = run(script);
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_EQ(change.gone, sorted({"TEXT NOTES 256 \"Shaft\" (50,100,0) h3.5",
                                 "INSERT NOTES 256 LABEL (50,120,0) x1 0deg NAME=Gear"}));
  EXPECT_EQ(change.came, sorted({"TEXT NOTES 256 \"Shaft 20\" (50,100,0) h3.5",
                                 "INSERT NOTES 256 LABEL (50,120,0) x1 0deg NAME=Gears"}));
  EXPECT_NE(transcript.find("Select object: 110,40\nThat is no text, multiline text or attribute."),
            std::string::npos)
      << transcript;
  // The dialog's help topic in the shipped HTML help.
  EXPECT_NE(transcript.find("Help\\\\torqvane.htm\" command=\"HH_DISPLAY_TOPIC\" data=\"torqvane.htm#context-8000\"]"), std::string::npos)
      << transcript;
  const std::string registry = userHive();
  const std::string key = "[HKEY_CURRENT_USER\\Software\\Dulmo\\Torqvane\\TextEdit]\n";
  const size_t at = registry.find(key);
  ASSERT_NE(at, std::string::npos) << registry;
  const std::string placed = registry.substr(at + key.size(), registry.find("\n\n", at) - at - key.size());
  EXPECT_NE(placed.find("\"PosX\"="), std::string::npos) << placed;
  EXPECT_NE(placed.find("\"PosY\"="), std::string::npos) << placed;

  // Both values: the dialog opens there (and is saved there again); only PosX: it opens where
  // the framework places it.
  struct Row {
    const char* values;
    std::string saved;
  };
  const Row rows[] = {
      {"\"PosX\"=\"10\"\n\"PosY\"=\"20\"\n", "\"PosX\"=\"10\"\n\"PosY\"=\"20\""},
      {"\"PosX\"=\"10\"\n", placed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.values);
    ASSERT_TRUE(host.root.write("registry/HKCU.reg", "REGEDIT4\n\n" + key + row.values));
    run("TQTEXTEDIT\n50.5,100.5\n%click 1\n");
    ASSERT_EQ(status, 0) << transcript;
    const std::string now = userHive();
    EXPECT_NE(now.find(key + row.saved), std::string::npos) << now;
  }
}

// OK on an emptied text or multiline text is refused saying so (it would leave a text nothing
// shows or picks) and Cancel then keeps the text; an attribute may be emptied.
TEST_F(EditingHostTest, TextEditRefusesAnEmptyText) {
  const Change change = run(
      "TQTEXTEDIT\n50.5,100.5\n%set 1014\n%click 1\n%click 2\n"   // a text
      "TQTEXTEDIT\n51,110.5\n%set 1014\n%click 1\n%click 2\n"     // a multiline text
      "TQTEXTEDIT\n50.5,120.5\n%set 1014\n%click 1\n");            // a reference's attribute
  ASSERT_EQ(status, 0) << transcript;
  size_t refusals = 0;
  for (size_t at = 0; (at = transcript.find("The text is empty: type a text, or Cancel", at)) != std::string::npos; ++at)
    ++refusals;
  EXPECT_EQ(refusals, 2u) << transcript;
  EXPECT_EQ(change.gone, sorted({"INSERT NOTES 256 LABEL (50,120,0) x1 0deg NAME=Gear"})) << transcript;
  EXPECT_EQ(change.came, sorted({"INSERT NOTES 256 LABEL (50,120,0) x1 0deg NAME="})) << transcript;
}

TEST_F(EditingHostTest, ExplodesInEachLayerModeWithAttributesAndADimension) {
  const Change change = run(
      "(setvar \"CLAYER\" \"NOTES\")\nDIMLINEAR\n110,40\n130,40\n120,50\n(setvar \"CLAYER\" \"0\")\n"
      "COPY\n200,110\n\n200,100\n200,150\n"
      "COPY\n200,110\n\n200,100\n200,200\n"
      "(TQwpps \"System\" \"explodeLayerMode\" \"5\")\n"   // out of range: reads as 0
      // Mode 0 on the flange, the dimension (its layer-0 pieces still move) and a circle (stays).
      "TQEXPLODE\n200,110\n120,50\n120,64\n\n\n"
      "TQEXPLODE\n200,160\n\nLayers\nAttributes\n\n"      // mode 1, attributes to texts
      "TQEXPLODE\n200,210\n\nLayers\n\n"                  // mode 2
      "(list (TQgpps \"System\" \"explodeLayerMode\") (TQgpps \"System\" \"explodeAttribsMode\"))\n"
      "TQEXPLODE\n100,20\n\n"                             // a polyline: no options asked
      "TQEXPLODE\n^C\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_NE(transcript.find("Layers of the pieces: No; attributes to texts: No."), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Layers of the pieces: Block; attributes to texts: Yes."), std::string::npos);
  EXPECT_EQ(answers("(list (TQgpps \"System\" \"explodeLayerMode\") (TQgpps \"System\" \"explodeAttribsMode\"))"),
            std::vector<std::string>{"(\"2\" \"1\")"});
  EXPECT_EQ(change.gone, sorted({"INSERT PARTS 256 FLANGE (200,100,0) x1 0deg ITEM=7 MATERIAL=S235",
                                 "LWPOLYLINE CONTOUR 256 (100,20,0) (140,20,0) (140,30,0)"}))
      << after;
  EXPECT_EQ(change.came, sorted({
                             // mode 0
                             "CIRCLE 0 256 (200,100,0) r10", "LINE AXES 1 (188,100,0) (212,100,0)",
                             "ATTDEF 0 256 ", "ATTDEF 0 256 ",
                             // the dimension, on NOTES
                             "LINE NOTES 256 (110,40,0) (110,52,0)", "LINE NOTES 256 (130,40,0) (130,52,0)",
                             "LINE NOTES 256 (110,50,0) (130,50,0)", "SOLID NOTES 256 ", "SOLID NOTES 256 ",
                             "POINT Defpoints 256 ", "POINT Defpoints 256 ", "POINT Defpoints 256 ",
                             "MTEXT NOTES 256 \"20\" (120,52.75,0)",
                             // mode 1 with the attributes as texts
                             "CIRCLE PARTS 256 (200,150,0) r10", "LINE AXES 1 (188,150,0) (212,150,0)",
                             "TEXT PARTS 256 \"7\" (212,158,0) h3.5", "TEXT PARTS 256 \"S235\" (212,153,0) h2.5",
                             // mode 2
                             "CIRCLE PARTS 256 (200,200,0) r10", "LINE PARTS 256 (188,200,0) (212,200,0)",
                             "TEXT PARTS 256 \"7\" (212,208,0) h3.5", "TEXT PARTS 256 \"S235\" (212,203,0) h2.5",
                             // the polyline
                             "LINE CONTOUR 256 (100,20,0) (140,20,0)", "LINE CONTOUR 256 (140,20,0) (140,30,0)"}))
      << after;
}

// Escape at the option prompt ends TQEXPLODE with every selected object as it was (both
// references keep their attributes, the polyline stays whole) and the modes it stepped unstored.
TEST_F(EditingHostTest, EscapeAtTheExplodeOptionsLeavesEverything) {
  const Change change = run(
      "COPY\n200,110\n\n200,100\n200,150\n"
      "TQEXPLODE\n100,20\n200,110\n200,160\n\nLayers\nAttributes\n^C\n"
      "(list (TQgpps \"System\" \"explodeLayerMode\") (TQgpps \"System\" \"explodeAttribsMode\"))\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_NE(transcript.find("*Cancel*"), std::string::npos) << transcript;
  EXPECT_EQ(answers("(list (TQgpps \"System\" \"explodeLayerMode\") (TQgpps \"System\" \"explodeAttribsMode\"))"),
            std::vector<std::string>{"(\"0\" \"0\")"});
  EXPECT_TRUE(change.gone.empty()) << after;
  EXPECT_EQ(change.came, sorted({"INSERT PARTS 256 FLANGE (200,150,0) x1 0deg ITEM=7 MATERIAL=S235"})) << after;
}

// What TQEXPLODE cannot explode is counted as the host's EXPLODE counts it: entities the host
// keeps as unknown (no wrapper stands for them), an external reference, a line. A solid hatch
// whose boundary has a spline edge explodes without a piece of no length.
TEST_F(EditingHostTest, WhatCannotBeExplodedIsCountedAndNoPieceIsDegenerate) {
  const std::string kinds = host.root.native("kinds.dxf");
  ASSERT_EQ(testsupport::runProgramApart({"/usr/bin/python3", env("TORQVANE_SOURCE") + "/common/tests/unknown_kinds_dxf.py",
                                          kinds},
                                         host.root.native("handles.txt"), "/dev/null"),
            0);
  std::string tq, hosts;
  ASSERT_EQ(host.session({"torqvane.arx"}, "TQEXPLODE\nALL\n\n\n", tq, host.root.native("D.dxf"), kinds), 0) << tq;
  ASSERT_EQ(host.session({"torqvane.arx"}, "EXPLODE\nALL\n\n", hosts, host.root.native("E.dxf"), kinds), 0) << hosts;
  // The line, the seven kinds and the external reference; the dimension explodes.
  const std::string counted = "\n8 objects could not be exploded.";
  EXPECT_NE(hosts.find(counted), std::string::npos) << hosts;
  EXPECT_NE(tq.find(counted), std::string::npos) << tq;

  const std::string hatch = host.root.native("hatch.dxf");
  const std::string make =
      "import ezdxf,sys\n"
      "d=ezdxf.new('R2018'); h=d.modelspace().add_hatch(color=1)\n"
      "p=h.paths.add_edge_path(); p.add_line((0,0),(10,0))\n"
      "p.add_spline(control_points=[(10,0),(12,3),(12,7),(10,10)], knot_values=[0,0,0,0,1,1,1,1], degree=3)\n"
      "p.add_line((10,10),(0,10)); p.add_line((0,10),(0,0))\n"
      "d.saveas(sys.argv[1])\n";
  ASSERT_TRUE(host.root.write("hatch.py", make));
  ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", host.root.native("hatch.py"), hatch}), 0);
  ASSERT_EQ(host.session({"torqvane.arx"}, "TQEXPLODE\nALL\n\n", tq, host.root.native("H.dxf"), hatch), 0) << tq;
  const std::string check =
      "import ezdxf,sys\n"
      "lines=ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')\n"
      "print(len(lines), sum(1 for l in lines if l.dxf.start.isclose(l.dxf.end)))\n";
  ASSERT_TRUE(host.root.write("check.py", check));
  ASSERT_EQ(testsupport::runProgramApart({"/usr/bin/python3", host.root.native("check.py"), host.root.native("H.dxf")},
                                         host.root.native("lines.txt"), "/dev/null"),
            0);
  // Three straight edges and the spline's three chords, none of them of no length.
  EXPECT_EQ(readText(host.root.native("lines.txt")), "6 0\n") << tq;
}

// A multiple insert explodes into every copy, as the host's EXPLODE makes them (turned, scaled,
// the rows and columns apart in the reference's turned axes); one of more pieces than the host
// explodes at a time is refused, counted and said, and stays.
TEST_F(EditingHostTest, ExplodesEveryCopyOfAMultipleInsertAsTheHostDoes) {
  const std::string minsert =
      "LINE 300,300 301,300 \nBLOCK M 300,300 L \n"
      "(entmake '((0 . \"INSERT\") (2 . \"M\") (10 5.0 0.0 0.0) (41 . 2.0) (42 . 2.0) "
      "(50 . 1.5707963267948966) (44 . 10.0) (45 . 20.0) ";
  const std::string twoByTwo = minsert + "(70 . 2) (71 . 2)))\n";
  const Change hosts = run(twoByTwo + "EXPLODE\nL\n\n");
  ASSERT_EQ(status, 0) << transcript;
  const Change tq = run(twoByTwo + "TQEXPLODE\nL\n\n\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_EQ(tq.came, hosts.came) << transcript;
  EXPECT_EQ(std::count_if(tq.came.begin(), tq.came.end(), [](const std::string& e) { return e.rfind("LINE", 0) == 0; }),
            4)
      << after;

  const Change big = run(minsert + "(70 . 400) (71 . 400)))\nTQEXPLODE\nL\n\n\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_NE(transcript.find("1 object could not be exploded."), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("1 multiple insert(s) would make more than 100000 objects each."), std::string::npos)
      << transcript;
  EXPECT_EQ(std::count_if(big.came.begin(), big.came.end(), [](const std::string& e) { return e.rfind("INSERT", 0) == 0; }),
            1)
      << after;
}

// A reference scaled unequally shows its circles and arcs as ellipses (the host's EXPLODE makes
// them so); copies of them cannot become ellipses, so such a reference is refused, counted and
// said, and stays: no circle lands at the block's own coordinates.
TEST_F(EditingHostTest, RefusesAReferenceScaledUnequallyThatHoldsCircles) {
  const std::string scaled =
      "(entmake '((0 . \"BLOCK\") (2 . \"S\") (70 . 0) (10 0.0 0.0 0.0)))\n"
      "(entmake '((0 . \"CIRCLE\") (10 15.0 10.0 0.0) (40 . 5.0)))\n"
      "(entmake '((0 . \"ARC\") (10 0.0 0.0 0.0) (40 . 3.0) (50 . 0.0) (51 . 1.5707963267948966)))\n"
      "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 20.0 0.0 0.0)))\n"
      "(entmake '((0 . \"ENDBLK\")))\n"
      "(entmake '((0 . \"INSERT\") (2 . \"S\") (10 100.0 0.0 0.0) (41 . 2.0) (42 . 1.0)))\n";
  const Change hosts = run(scaled + "EXPLODE\nL\n\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_EQ(std::count_if(hosts.came.begin(), hosts.came.end(),
                          [](const std::string& e) { return e.rfind("ELLIPSE", 0) == 0; }),
            2)
      << after;

  const Change tq = run(scaled + "TQEXPLODE\nL\n\n\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_NE(transcript.find("1 object could not be exploded."), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("1 reference(s) scaled unequally hold circles or arcs, which cannot be scaled so; "
                            "EXPLODE makes them ellipses."),
            std::string::npos)
      << transcript;
  ASSERT_EQ(tq.came.size(), 1u) << after;
  EXPECT_EQ(tq.came[0].rfind("INSERT", 0), 0u) << after;
}

TEST_F(EditingHostTest, ZoomsToSheetsByPointAndByOverview) {
  const std::string sheet = "((1000.0 0.0) (1840.0 594.0) 2.0 (1420.0 297.0 0.0) 630.0)";
  run(std::string("(setvar \"LIMMAX\" '(10.0 10.0))\n") +
      "TQZOOMBYPOINT\n1840,594\n" + kLimits + "\n" +     // the corner of the sheet scaled 2
      "TQZOOMBYPOINT\n3005,5\n" + kLimits + "\n" +       // a sheet without area: extents
      "TQZOOMBYPOINT\n^C\nU\n" + kLimits + "\n");       // one undo step takes the zoom back
  ASSERT_EQ(status, 0) << transcript;
  std::vector<std::string> got = answers(kLimits);
  ASSERT_EQ(got.size(), 3u) << transcript;
  EXPECT_EQ(got[0], sheet);
  EXPECT_EQ(got[1].rfind("((1000.0 0.0) (1840.0 594.0) 2.0 (", 0), 0u) << got[1];
  EXPECT_NE(got[1], sheet);   // zoomed to the extents
  EXPECT_EQ(got[2].rfind("((0.0 0.0) (10.0 10.0) 1.0 (1503.", 0), 0u) << got[2];
  EXPECT_TRUE(compare(base, after).came.empty()) << after;

  // The overview in the new drawing's view (height 297, 1024 x 768 pixels, centre 210,148.5)
  // maps the sheet scaled 2 to x 226.4 to 398.1, y 7.4 to 289.6.
  run(std::string("TQZOOMBYPREVIEW\n300,100\n") + kLimits + "\n" +
      "TQZOOMBYPREVIEW\n5,5\n" + kLimits + "\n" +      // outside every rectangle: the view stays
      "TQZOOMBYPREVIEW\n^C\n" + kLimits + "\n");
  ASSERT_EQ(status, 0) << transcript;
  got = answers(kLimits);
  EXPECT_EQ(got, std::vector<std::string>(3, sheet)) << transcript;
}

TEST_F(EditingHostTest, ZigzagKeywordsRedrawOnlyTheLastSegment) {
  // Two segments of 8.0546 and 10 at the default settings, each mark 3 high; on the second Fewer
  // (no mark), Ahead (refused: no single mark to move), More (one again) and Opposite (centred at
  // 0.65 of its length); the first keeps its mark centred at 0.35.
  const Change change = run(
      "TQZIGZAG\n^C\n"
      "TQZIGZAG\n0,-20\n^C\n"
      "TQZIGZAG\n0,-20\n0,-20\n8.0546,-20\n8.0546,-20\n18.0546,-20\nFewer\nAhead\nMore\nOpposite\n\n");
  ASSERT_EQ(status, 0) << transcript;
  // A point on the segment's start is refused and asked again: no break line of no length.
  EXPECT_NE(transcript.find("Next point: 0,-20\nThe point is the segment's start: a break line needs a length.\n"
                            "Next point: 8.0546,-20"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("8.0546,-20\nThe point is the segment's start: a break line needs a length.\n"
                            "Next point or [More/Fewer/Higher/Lower/Back/Ahead/Opposite]: 18.0546,-20"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("Next point or [More/Fewer/Higher/Lower/Back/Ahead/Opposite]: Ahead\n"
                            "The mark moves only while the segment has one mark.\n"),
            std::string::npos)
      << transcript;
  EXPECT_EQ(change.gone, std::vector<std::string>{"layers 0 AXES CONTOUR Defpoints NOTES PARTS"});
  EXPECT_EQ(change.came,
            sorted({"POLYLINE BREAK 256 (0,-20,0) (1.812,-20,0) (2.316,-18.5,0) (3.323,-21.5,0) (3.826,-20,0) "
                    "(8.055,-20,0)",
                    "POLYLINE BREAK 256 (8.055,-20,0) (13.548,-20,0) (14.051,-18.5,0) (15.058,-21.5,0) "
                    "(15.561,-20,0) (18.055,-20,0)",
                    "layers 0 AXES BREAK CONTOUR Defpoints NOTES PARTS"}))
      << after;
}

// Each toolbar is shown at the prompt its buttons answer, none while objects are selected (where
// a button's "_c" would start a crossing window).
TEST_F(EditingHostTest, TheOptionToolbarIsShownAtThePromptItServes) {
  // A recording toolbar module prints every call; the commands look the service up at each use.
  modules = {env("TORQVANE_BUILD") + "/tests-bin/tqoptrec.arx"};
  const Change change = run(
      "TQMOVEY\n110,40\n\n0,0\n0,5\n"
      "TQCOPYANDROT\n110,45\n\n0,0\n0,0\n^C\n"
      "TQMOVEANDROT\n110,45\n\n0,0\nRotate\n0\n0,0\n"
      "TQZIGZAG\n0,-20\n8.0546,-20\n\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_EQ(transcript.find("show menu: (none) | MOVEY | (none) | (none) | 0\nSelect objects"), std::string::npos)
      << transcript;
  for (const char* shown :
       {"Base point: 0,0\n[optbar 2] show menu: (none) | MOVEY | (none) | (none) | 0\nPoint to move to: 0,5\n"
        "[optbar 3] hide\n",
        "to or [Rotate]: 0,0\n[optbar 3] hide\n[optbar 2] show menu: (none) | COPYANDROT | (none) | (none) | 0\n"
        "Rotation angle: *Cancel*",
        "to or [Rotate]: Rotate\n[optbar 3] hide\n[optbar 2] show menu: (none) | MOVEANDROT | (none) | (none) | 0\n"
        "Rotation angle: 0\n[optbar 3] hide\nPoint to move to: 0,0\n"})
    EXPECT_NE(transcript.find(shown), std::string::npos) << shown << "\n" << transcript;
  EXPECT_NE(transcript.find("[optbar 2] show menu: (none) | ZIGZAGLINE | (none) | (none) | 0"), std::string::npos);
  EXPECT_EQ(change.came.size(), 3u) << after;   // the moved line, the break line and its layer
}

TEST_F(EditingHostTest, LibreCadRendersTheEditedDrawing) {
  if (!testsupport::haveProgram("librecad")) GTEST_SKIP() << "LibreCAD is not installed";
  run("TQINSTABLE\n%select 1000 Spur gear data\n%click 1\n100,200\n%click 1\n"
      "TQZIGZAG\n0,-20\n100,-20\n\n");
  ASSERT_EQ(status, 0) << transcript;
  const std::string folder = host.root.path();
  const std::string render = "cd " + folder + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf D.dxf >librecad.txt 2>&1";
  ASSERT_EQ(std::system(render.c_str()), 0) << readText(host.root.native("librecad.txt"));
  EXPECT_GT(readText(host.root.native("D.pdf")).size(), 1000u);
}

}  // namespace
