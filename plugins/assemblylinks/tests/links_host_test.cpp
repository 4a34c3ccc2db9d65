// Pins, links and placement under cadhost: a base part and an arm part get pins, TQTOPIN links
// them through the Edit link dialog, and the reference commands, the dialog's round trips to the
// drawing, the pin picks and the commands' refusals are checked in the transcript, in the link
// listing of linktest.arx and, with ezdxf, in the saved drawing.
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "solidlinkhost.h"
#include "testsupport/cursorfile.h"
#include "testsupport/process.h"

namespace {

using solidlinktest::after;
using solidlinktest::CadhostRoot;
using solidlinktest::inOrder;
using solidlinktest::SolidlinkHost;

// BASE (handle 26): a circle of radius 2 round 0,0 with a pin at 3,0,0 along the drawing's
// axes. ARM (handle 27): a circle of radius 1 round 20,0 with a pin one below it whose X axis
// points along +Y. Pins are numbered by their handles: 41 in BASE, 42 in ARM.
const char* const kParts =
    "CIRCLE 0,0 2\n-BLOCK BASE 0,0 L\n\n"
    "CIRCLE 20,0 1\n-BLOCK ARM 20,0 L\n\n"
    "-INSERT BASE 0,0 1 1 0\n-INSERT ARM 20,0 1 1 0\n"
    "TQPIN2D 2,0\n3,0,0\n0\n"
    "TQPIN2D 21,0\n20,-1\n90\n";

// TQTOPIN from BASE's pin to ARM's pin with the dialog answered OK after the extrusion 5: ARM's
// pin lands 5 above BASE's pin, ARM turned a quarter back (its pin's X along +X), at 4,0,5.
const char* const kLink = "TQTOPIN 2,0 21,0\n%set 1002=5\n%press OK\n";

class LinksHost : public SolidlinkHost {
 protected:
  std::string report(const std::string& drawing) {
    return root.report("plugins/assemblylinks/tests/links_dxf.py", drawing);
  }
};

TEST_F(LinksHost, LinkedPartIsPlacedSavedAndPlacedAgainFromItsRoot) {
  const std::string first = root.root.native("first.dxf");
  std::string t;
  ASSERT_EQ(run(std::string(kParts) + kLink + "TQTOPIN 2,0 4,1\nLTLIST\n", t, first), 0) << t;
  EXPECT_TRUE(inOrder(t, {"Command: TQTOPIN", "Placing the linked parts...",
                          // the child has a parent already
                          "Command: TQTOPIN", "The child already has a parent, or the link would close a loop.",
                          "model: 1 links", "26 -> 27 pins 41 42 orient 1 ext 5 0 0 angle 0 exp 0"}))
      << t;

  // Second run: the arm moved away is placed again from the root; the dialog turns it a quarter
  // about the pin; an explode factor of 3 is used by TQREFE and again by the next TQELINK
  // (mode 7 repeats the last placement); TQREFDW draws the path between the pins (one line, as
  // they differ in Z only); TQBLINK breaks the link.
  const std::string second = root.root.native("second.dxf");
  std::string u;
  ASSERT_EQ(run("MOVE #27\n\n0,0 50,50\nTQREF\n\nLTLIST\n"
                "TQELINK 4,1\n%set 1009=90\n%press OK\n"
                "TQSETEXP 3\n3,2\n\nTQREFE\n\n"
                "TQELINK 3,2\n%press OK\n"
                "TQSHOWTOPS\nLTLIT\n"
                "TQREFDW -2,0\nLTLIST\nTQBLINK 3,2\nLTLIST\n",
                u, second, first),
            0)
      << u;
  EXPECT_TRUE(inOrder(u, {"model: 1 links", "ext 5 0 0 angle 0 exp 0", "Command: TQELINK", "Placing",
                          "Command: TQREFE", "Command: TQELINK", "Placing", "lit: 26\n", "model: 1 links",
                          "ext 5 0 0 angle 1.5708 exp 3", "Command: TQBLINK", "model: 0 links"}))
      << u;
  if (!CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_TRUE(inOrder(report(first), {"errors 0", "insert BASE at 0.000,0.000,0.000 rot 0.000",
                                      "insert ARM at 4.000,0.000,5.000 rot 270.000 normal 0.000,0.000,1.000",
                                      "pin in BASE layer PINS number 41.0", "pin in ARM layer PINS number 42.0"}))
      << report(first);
  EXPECT_TRUE(inOrder(report(second), {"errors 0", "insert BASE at 0.000,0.000,0.000 rot 0.000",
                                       "insert ARM at 3.000,1.000,8.000 rot 0.000",
                                       "line layer CONSTRUCTION 3.000,0.000,0.000 3.000,0.000,8.000"}))
      << report(second);
}

// TRI (handle 2B): a circle round 0,40 with three pins at 10,40, 10,45 and 10,50, picked at -2,40
// (nearest to the first pin). NEST: BASE inside another block, inserted at 0,80.
const char* const kMorePins =
    "CIRCLE 0,40 2\n-BLOCK TRI 0,40 L\n\n-INSERT TRI 0,40 1 1 0\n"
    "TQPIN2D -2,40\n10,40\n0\nTQPIN2D -2,40\n10,45\n0\nTQPIN2D -2,40\n10,50\n0\n"
    "-INSERT BASE 0,80 1 1 0\n-BLOCK NEST 0,80 L\n\n-INSERT NEST 0,80 1 1 0\n"
    "LINE 50,50 60,50\n\n";

// The pin a pick settles on: one pin is taken at once; with three each pick moves on (after the
// third back to the first) and Enter takes the one shown; a pick two blocks deep, on a plain line
// or on nothing is refused with its message. The pin editor does not touch an external part.
TEST_F(LinksHost, PinPicksCycleThroughThePinsOfAPart) {
  std::string t;
  ASSERT_EQ(run(std::string(kParts) + kMorePins +
                    "TQPINLIST -2,0\n"
                    "TQPINLIST -2,40\n5,5\n5,5\n5,5\n\n"
                    "TQPINLIST -2,40\n5,5\n\n"
                    "TQPINLIST -2,40\n^C\n"
                    "TQPINLIST -2,80\nTQPINLIST 55,50\nTQPINLIST 200,200\n"
                    "LTXREF\nTQEPIN 21,0\nTQPINLIST 21,0\n",
                t),
            0)
      << t;
  const std::string one = after(t, "Command: TQPINLIST\nSelect the child part near its pin: -2,0");
  EXPECT_EQ(one.find("Click for the next pin"), std::string::npos) << one;
  EXPECT_TRUE(inOrder(one, {"\nOrigin: 3.000,0.000,0.000", "\nAxisZ: 0.000,0.000,1.000",
                            "\n\nWCS Origin: 3.000,0.000,0.000", "\n\nHandle: 41.0000000000"}))
      << one;
  const std::string prompt = "Click for the next pin, Enter to take this one: ";
  EXPECT_TRUE(inOrder(t, {"-2,40", prompt + "5,5", prompt + "5,5", prompt + "5,5", prompt + "\n",
                          "WCS Origin: 10.000,40.000,0.000",  // round the three and back to the first
                          "-2,40", prompt + "5,5", prompt + "\n", "WCS Origin: 10.000,45.000,0.000",
                          "-2,40", prompt + "*Cancel*", "No pin of the part was taken."}))
      << t;
  EXPECT_TRUE(inOrder(t, {"-2,80", "Pick a part that lies directly in the drawing, not inside another block.",
                          "55,50", "Pick a part that lies directly in the drawing, not inside another block.",
                          "200,200", "Nothing was selected."}))
      << t;
  // the pin editor leaves a part of an external reference alone
  const std::string external = after(t, "Command: TQEPIN");
  EXPECT_TRUE(inOrder(external, {"Select the child part near its pin: 21,0"})) << external;
  EXPECT_EQ(external.find("Ucs/Move"), std::string::npos) << external;
  EXPECT_TRUE(inOrder(t, {"Command: TQEPIN", "Command: TQPINLIST", "WCS Origin: 20.000,-1.000,0.000"})) << t;
}

// The walk and its refusals. TQREFDW draws the path to a child away from its place; TQREFHL
// highlights the child and moves nothing; a held Escape
// stops TQREF before it places anything; a part reached twice (a loop written past the store's
// rules) is reported and its link removed; TQEPIN moves the parent's pin and the child follows
// it, then deletes it: the link that used the pin goes with it, said. Picks of things that are
// no linked part are refused with their messages.
TEST_F(LinksHost, WalkStopsOnEscapeLoopsAndMissingPins) {
  std::string t;
  ASSERT_EQ(run(std::string(kParts) + kLink +
                    "MOVE #27\n\n0,0 50,30\nTQREFDW -2,0\n"
                    "TQREFHL -2,0\nLTLIT\n"
                    "%hold Escape\nTQREF\n\n%release Escape\nLTLIST\n"
                    "LTLOOP\nLTLIST\nTQREF -2,0\nLTLIST\nLTLIT\n"
                    "TQEPIN -2,0\nM\n0,0\n0,1\nE\nTQREF\n\n"
                    "TQEPIN -2,0\nD\nTQREFCH\n\nLTLIT\nLTLIST\n"
                    "LINE 50,50 60,50\n\nTQPIN2D 55,50\nTQELINK 55,50\nTQBLINK -2,0\n"
                    "TQSETEXP 4\n-2,0\n\nLTLIST\n",
                t, root.root.native("walk.dxf")),
            0)
      << t;
  EXPECT_TRUE(inOrder(t, {"Command: TQREFHL", "Placing the linked parts...", "lit: 27\n"})) << t;
  // the loop 27 -> 26 is removed by the walk from 26
  EXPECT_TRUE(inOrder(t, {"LTLOOP", "model: 2 links", "27 -> 26", "Command: TQREF",
                          "A part was reached twice; its link is removed.", "model: 1 links\n  26 -> 27",
                          "lit: 27\n"}))
      << t;
  EXPECT_TRUE(inOrder(t, {"Command: TQEPIN", "Ucs/Move/Xturn/Yturn/Zturn/Delete/<Exit>: M",
                          "Base point of the move: 0,0", "Second point of the move: 0,1",
                          "Ucs/Move/Xturn/Yturn/Zturn/Delete/<Exit>: E"}))
      << t;
  EXPECT_TRUE(inOrder(t, {"Ucs/Move/Xturn/Yturn/Zturn/Delete/<Exit>: D",
                          "The link of ARM (handle 27) to its parent BASE (handle 26) used the deleted pin; it is "
                          "removed with it.",
                          "Command: TQREFCH", "model: 0 links"}))
      << t;
  EXPECT_TRUE(inOrder(t, {"Command: TQPIN2D", "That is no part that can take a pin.", "Command: TQELINK",
                          "That is no part that can take a pin.", "Command: TQBLINK", "That part has no link.",
                          "Command: TQSETEXP", "model: 0 links\n"}))
      << t;
  if (!CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // held Escape left the arm where MOVE put it; the last TQREF put it on the moved pin; TQREFCH
  // moved nothing; the deleted pin is gone from BASE
  const std::string r = report(root.root.native("walk.dxf"));
  EXPECT_TRUE(inOrder(r, {"insert ARM at 4.000,1.000,5.000 rot 270.000"})) << r;
  // the path to the moved arm's pin turns on the plane x = 28 (mostly along +X), on layer 3
  EXPECT_NE(r.find("polyline layer CONSTRUCTION 3.000,0.000,0.000 28.000,0.000,0.000 28.000,30.000,5.000 "
                   "53.000,30.000,5.000"),
            std::string::npos)
      << r;
  EXPECT_EQ(r.find("pin in BASE"), std::string::npos) << r;
}

// The Edit link dialog's round trips. "Set <" of the extrusion asks a distance and shows the
// dialog again with it; Cancel then keeps the old value, OK takes it. The orientation's "Set <"
// shows an arrow that each pick reverses (colour 5 as first shown, 1 reversed, 0 erasing):
// two picks keep the orientation, one turns the child to the other side of the parent's pin.
// The angle's "Set <" asks an angle; an angle typed in degrees is stored in radians and comes
// back unchanged through the dialog whatever the drawing's angle units (a rounded text shown in
// radians would show as 100.00000020g in grads); F1 opens the help.
TEST_F(LinksHost, EditLinkDialogAsksTheDrawingAndKeepsTheAngle) {
  std::string t;
  ASSERT_EQ(run(std::string(kParts) + kLink +
                    "TQELINK 4,1\n%press 1011\n7\n%show\n%press Cancel\nLTLIST\n"
                    "TQELINK 4,1\n%press 1011\n7\n%press OK\nLTLIST\n"
                    "TQELINK 4,1\n%press 1010\n1,1\n1,1\n\n%press OK\nLTLIST\nLTARROWS\n"
                    "TQELINK 4,1\n%press 1010\n1,1\n\n%press OK\nLTLIST\nTQPINLIST 2,1\n"
                    "TQELINK #27\n%press 1012\n45\n%set 1014=-1.5\n%key F1\n%press OK\nLTLIST\n"
                    "TQELINK #27\n%set 1009=90\n%press OK\nLTLIST\n"
                    "(setvar \"AUNITS\" 3)\nTQELINK #27\n%show\n%press OK\nLTLIST\n"
                    "(setvar \"AUNITS\" 2)\nTQELINK #27\n%show\n%press OK\nLTLIST\n",
                t),
            0)
      << t;
  EXPECT_TRUE(inOrder(t, {"Extrusion <5>: 7", "Edit 1002: \"7.000000\"", "ext 5 0 0", "Extrusion <5>: 7",
                          "ext 7 0 0 angle 0"}))
      << t;
  const std::string pick = "Pick the direction: ";
  EXPECT_TRUE(inOrder(t, {pick + "1,1", pick + "1,1", pick + "\n", "orient 1 ext 7", "arrows 5 0 1 0 5 0; on screen 0",
                          pick + "1,1", pick + "\n", "orient 0 ext 7"}))
      << t;
  // turned: the arm's pin lies 7 below the base's pin, pointing down
  EXPECT_TRUE(inOrder(t, {"Command: TQPINLIST", "WCS Origin: 3.000,0.000,-7.000", "WCS AxisZ: 0.000,0.000,-1.000"}))
      << t;
  EXPECT_TRUE(inOrder(t, {"Angle <0>: 45", "solidlink.htm#edit-link", "ext 7 0 0 angle 0.785398 exp -1.5",
                          "angle 1.5708 exp -1.5",
                          // radians, then grads: shown in the units, read back the same
                          "Edit 1009: \"1.57079633r\"", "angle 1.5708 exp", "Edit 1009: \"100.00000000g\"",
                          "angle 1.5708 exp"}))
      << t;
}

// Escape at a prompt the Edit link dialog closed for goes back to the dialog as it was: the
// direction picked and the extrusion keep their values, and the dialog takes the next lines (OK
// keeps what it then holds, Cancel ends the command and the next line is read at Command:).
TEST_F(LinksHost, EscapeAtTheDialogsPickGoesBackToTheDialog) {
  std::string t;
  ASSERT_EQ(run(std::string(kParts) + kLink +
                    "TQELINK 4,1\n%press 1010\n1,1\n^C\n%set 1002=7\n%press OK\nLTLIST\n"
                    "TQELINK 4,1\n%press 1011\n^C\n%press 1010\n1,1\n1,1\n^C\n%press Cancel\n(princ \"NEXT\")\nLTLIST\n",
                t),
            0)
      << t;
  const std::string pick = "Pick the direction: ";
  EXPECT_TRUE(inOrder(t, {pick + "1,1", "orient 1 ext 7", "Extrusion <7>: ", pick + "1,1", pick + "1,1", "NEXT",
                          "orient 1 ext 7"}))
      << t;
}

// Escape at TQREF's part pick ends the command: the arm stays where MOVE put it. Enter places
// every link tree from its root: the arm goes back onto the base's pin.
TEST_F(LinksHost, EscapeAtThePartPickCancelsAndEnterPlacesEveryTree) {
  if (!CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  struct Row {
    const char* answer;
    const char* arm;
  } rows[] = {{"^C", "insert ARM at 54.000,50.000,5.000 rot 270.000"},
              {"", "insert ARM at 4.000,0.000,5.000 rot 270.000"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer[0] ? "Escape" : "Enter");
    const std::string saved = root.root.native("answered.dxf");
    std::string t;
    ASSERT_EQ(run(std::string(kParts) + kLink + "MOVE #27\n\n0,0 50,50\nTQREF\n" + row.answer + "\n", t, saved), 0)
        << t;
    const std::string r = report(saved);
    EXPECT_NE(r.find(row.arm), std::string::npos) << r << "\n" << t;
  }
}

// The Assembly menu's item "Highlight the linked parts" highlights the picked part's children and
// moves none of them (the arm stays where MOVE put it).
TEST_F(LinksHost, TheMenusHighlightItemHighlightsAndMovesNothing) {
  const std::string menu = testsupport::readText(testsupport::env("TORQVANE_SOURCE") + "/data/bin/solidlink.mnu");
  const std::smatch found = [&] {
    std::smatch m;
    std::regex_search(menu, m, std::regex("\\[Highlight the linked parts\\]\\^C\\^C(_TQ[A-Z]+)"));
    return m;
  }();
  ASSERT_EQ(found.size(), 2u) << menu;
  const std::string saved = root.root.native("lit.dxf");
  std::string t;
  ASSERT_EQ(run(std::string(kParts) + kLink + "MOVE #27\n\n0,0 50,50\n^C\n^C\n" + found[1].str() + "\n-2,0\nLTLIT\n",
                t, saved),
            0)
      << t;
  EXPECT_TRUE(inOrder(t, {"Placing the linked parts...", "lit: 27\n"})) << t;
  if (!CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string r = report(saved);
  EXPECT_NE(r.find("insert ARM at 54.000,50.000,5.000 rot 270.000"), std::string::npos) << r << "\n" << t;
}

// A pick of nothing at a part prompt is said as the host's picks say it and asked again, never
// taken as Enter: TQREF then places nothing (Escape ends it there); Enter's walk of every tree is
// said. A link broken is said.
TEST_F(LinksHost, APickOfNothingIsSaidAndABrokenLinkToo) {
  struct Row {
    const char* command;
    const char* prompt;
  };
  const Row rows[] = {
      /* 0 */ {"TQREF", "Select a part: "},
      /* 1 */ {"TQREFCH", "Select a part: "},
      /* 2 */ {"TQREFDW", "Select a part: "},
      /* 3 */ {"TQELINK", "Select a linked part: "},
      /* 4 */ {"TQBLINK", "Select a linked part: "},
  };
  std::string script = std::string(kParts) + kLink + "MOVE #27\n\n0,0 50,50\n";
  for (const Row& row : rows) script += std::string(row.command) + "\n100,100\n^C\n";
  script += "TQREFCH\n\nTQBLINK\n100,100\n#27\nLTLIST\n";
  const std::string saved = root.root.native("nothing.dxf");
  std::string t;
  ASSERT_EQ(run(script, t, saved), 0) << t;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    EXPECT_TRUE(inOrder(t, {std::string("Command: ") + row.command + "\n" + row.prompt + "100,100\n"
                                "No object found at that point.\n" + row.prompt + "*Cancel*"}))
        << t;
  }
  // Enter at the part prompt walks every tree, said as a pick's walk is.
  EXPECT_TRUE(inOrder(t, {"Command: TQREFCH\nSelect a part: \nPlacing the linked parts...\nCommand: TQBLINK"})) << t;
  EXPECT_TRUE(inOrder(t, {"Command: TQBLINK\nSelect a linked part: 100,100\nNo object found at that point.\n"
                          "Select a linked part: #27\n"
                          "The link of ARM (handle 27) to its parent BASE (handle 26) is broken.",
                          "model: 0 links"}))
      << t;
  if (!CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string r = report(saved);
  EXPECT_NE(r.find("insert ARM at 54.000,50.000,5.000 rot 270.000"), std::string::npos) << r << "\n" << t;
}

// A link table that closes a ring (written past the store's rules) has no part to place from:
// TQREF at Enter says so and moves nothing, and the links stay.
TEST_F(LinksHost, LinksClosingARingAreSaidAtEnter) {
  std::string t;
  ASSERT_EQ(run(std::string(kParts) + kLink + "LTLOOP\nTQREF\n\nLTLIST\n", t, root.root.native("ring.dxf")), 0) << t;
  EXPECT_TRUE(inOrder(t, {"LTLOOP", "Command: TQREF",
                          "Every linked part is the child of another one (the links close a ring): no tree is "
                          "placed.",
                          "model: 2 links"}))
      << t;
}

// The pin and 3D input services as another module calls them, and drawlib's "_pin" making a pin
// through the pin service.
class LinksHostWithDrawlib : public LinksHost {
 protected:
  void SetUp() override {
    std::vector<std::string> files = solidlinktest::kModuleFiles;
    files.push_back("drawlib.arx");
    layOut(files);
  }
};

TEST_F(LinksHostWithDrawlib, ServicesAnswerForPartsPinsAndLinks) {
  const std::string saved = root.root.native("services.dxf");
  std::string t;
  ASSERT_EQ(run(std::string(kParts) + kLink + "LTSRV\n1,1\n1,3\n-4,2\nLTLIST\n(_pin '(5 5 0) 0 2 0.0 0)\n", t, saved), 0)
      << t;
  EXPECT_TRUE(inOrder(t, {"hasPins 1 0", "getPinOrigin 1 3.000,0.000,0.000, missing 0", "addPin layer PINS isPin 1 0",
                          "getLinkExtrusion 1 5, of the root 0", "removeLinkOf 1, again 0", "addLink 1",
                          "updateFrom 1, updateLinkOf 1, of the root 0",
                          "Origin of the frame: 1,1", "Point on the X axis: 1,3", "Point in the XY plane: -4,2",
                          "frame 1 1.000,1.000,0.000 x 0.000,2.000,0.000 y -20.000,0.000,0.000 z 0.000,0.000,10.000",
                          "parsePickList 1 3 27 7 1.000,2.000,3.000 0.000,0.000,1.000, without a list 0",
                          "namesToIds 26 27", "26 -> 27 pins 41 42 orient 0 ext 2.5 0 0 angle 0 exp 0"}))
      << t;
  if (!CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // the link added through the service turned the arm to the other side of the base's pin
  const std::string r = report(saved);
  EXPECT_TRUE(inOrder(r, {"insert ARM at 2.000,0.000,-2.500 rot 270.000 normal 0.000,0.000,-1.000", "pin in model space layer PINS"})) << r;
}

}  // namespace

// A bare number at the pin's origin prompt is no point: it is refused with a message and the
// origin asked again; the pin then lands in the part at the point given. A pick at a pin's origin
// (away from the part's own lines) or along its drawn X axis finds the pin; a pick inside the
// pin's extents but on none of its axes finds nothing.
TEST_F(LinksHost, PinOriginTakesOnlyAPointAndAPickThereFindsThePin) {
  const std::string saved = root.root.native("pins.dxf");
  std::string t;
  ASSERT_EQ(run("CIRCLE 0,0 2\n-BLOCK BASE 0,0 L\n\n-INSERT BASE 0,0 1 1 0\n"
                "TQPIN2D 2,0\n45\n3,0,0\n0\n"
                "TQPINLIST 3,0\nTQPINLIST 3.6,0\nTQPINLIST 3.7,0.7\n",
                t, saved),
            0)
      << t;
  EXPECT_TRUE(inOrder(t, {"Origin of the pin <0,0,0>: 45",
                          "The input is not a point, try again.",
                          "Origin of the pin <0,0,0>: 3,0,0", "Angle of the pin's X axis: 0"}))
      << t;
  for (const char* pick : {"3,0", "3.6,0"}) {
    const std::string listed = after(t, std::string("Select the child part near its pin: ") + pick + "\n");
    EXPECT_TRUE(inOrder(listed, {"WCS Origin: 3.000,0.000,0.000", "Handle: "})) << pick << "\n" << t;
  }
  EXPECT_TRUE(inOrder(after(t, "Select the child part near its pin: 3.7,0.7"), {"Nothing was selected."})) << t;
  if (!CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string drawing = report(saved);
  EXPECT_TRUE(inOrder(drawing, {"errors 0", "insert BASE at 0.000,0.000,0.000", "pin in BASE layer"})) << drawing;
  EXPECT_EQ(drawing.find("pin in model space"), std::string::npos) << drawing;
}

namespace {

// The cursor changes and the mouse messages the drawing's window took, in transcript order
// ("cursor NAME", "MESSAGE X,Y"), with the answers of LTFLIP ("kept N") between them.
std::string mouseEvents(const std::string& transcript) {
  static const std::regex event(
      R"re(\[cursor shown="([^"]*)"\]|\[mouse message="(\w+)" at="([-\d,]+)"\]|chooseDirection (\d))re");
  std::string out;
  for (auto it = std::sregex_iterator(transcript.begin(), transcript.end(), event); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    out += out.empty() ? "" : "; ";
    out += m[1].matched ? "cursor " + m[1].str() : m[2].matched ? m[2].str() + " " + m[3].str() : "kept " + m[4].str();
  }
  return out;
}

}  // namespace

// While a direction is chosen the drawing's window shows the flip cursor found beside the module
// and takes every mouse move as if far off the drawing (3333, 3333); clicks pass unchanged. A
// typo and an AutoLISP error at the prompt are refused with the cursor still shown. The window's
// own procedure is back after Enter, after Escape, and after a direction chosen within another
// (LTFLIP at the prompt): the inner one leaves the outer cursor in place.
TEST_F(LinksHost, FlipCursorIsShownWhileADirectionIsChosen) {
  const std::string cursor = testsupport::readText(testsupport::env("TORQVANE_INSTALL") + "/bin/lmflip.ani");
  ASSERT_TRUE(root.root.write("bin/lmflip.ani", cursor));
  std::string t;
  ASSERT_EQ(run(std::string(kParts) + kLink + "%mouse move 10 20\n" +
                    "TQELINK 4,1\n%press 1010\n%mouse move 100 80\n%mouse down 100 80\n%mouse up 100 80\n1,1\nabc\n"
                    "(car 1)\n%mouse move 50 60\n\n%press OK\n%mouse move 30 40\n"
                    "TQELINK #27\n%press 1010\n%mouse move 7 7\n1,1\n^C\n%press Cancel\n%mouse move 8 8\n"
                    "LTFLIP\n%mouse move 1 1\n'LTFLIP\n%mouse move 2 2\n1,1\n\n%mouse move 3 3\n\n%mouse move 4 4\n",
                t),
            0)
      << t;
  EXPECT_EQ(mouseEvents(t),
            "cursor cross; move 10,20; "
            "cursor lmflip.ani; move 3333,3333; down 100,80; up 100,80; move 3333,3333; "
            "cursor cross; move 30,40; "
            "cursor lmflip.ani; move 3333,3333; cursor cross; move 8,8; "
            "cursor lmflip.ani; move 3333,3333; move 3333,3333; kept 0; move 3333,3333; kept 1; cursor cross; move 4,4")
      << t;
  const std::string pick = "Pick the direction: ";
  EXPECT_TRUE(inOrder(t, {pick + "abc", "Invalid point.", pick + "(car 1)", "; error:", pick + "\n"})) << t;
}

// Without the cursor file, or with a file that is no cursor (text, or frames buried under
// 100 000 lists), the direction is chosen all the same and the drawing's window keeps its
// crosshair and takes the mouse where it is.
TEST_F(LinksHost, DirectionIsChosenWithoutAFlipCursor) {
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"missing", ""},
      {"unreadable", "not a cursor"},
      {"lists nested too deep", testsupport::animatedCursor(1, testsupport::cursorFrame(), 100000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.file.empty()) ASSERT_TRUE(root.root.write("bin/lmflip.ani", c.file));
    std::string t;
    ASSERT_EQ(run("LTFLIP\n%mouse move 1 1\n1,1\n%mouse move 2 2\n\n", t), 0) << t;
    EXPECT_EQ(mouseEvents(t), "cursor cross; move 1,1; move 2,2; kept 0") << t;
  }
}

// A cursor file in the current folder, or beside the drawing, is a stranger's: the installation
// has none, so the crosshair stays.
TEST_F(LinksHost, FlipCursorIsNeverTakenFromTheCurrentOrTheDrawingsFolder) {
  const std::string cursor = testsupport::readText(testsupport::env("TORQVANE_INSTALL") + "/bin/lmflip.ani");
  ASSERT_TRUE(root.root.write("work/lmflip.ani", cursor));
  ASSERT_TRUE(root.root.write("drawings/lmflip.ani", cursor));
  const std::string drawing = root.root.native("drawings/d.dxf");
  std::string t;
  ASSERT_EQ(run("(princ)\n", t, drawing), 0) << t;
  char before[4096];
  ASSERT_TRUE(getcwd(before, sizeof before));
  ASSERT_EQ(chdir(root.root.native("work").c_str()), 0);
  const int status = run("LTFLIP\n%mouse move 1 1\n1,1\n%mouse move 2 2\n\n", t, "", drawing);
  ASSERT_EQ(chdir(before), 0);
  ASSERT_EQ(status, 0) << t;
  EXPECT_EQ(mouseEvents(t), "cursor cross; move 1,1; move 2,2; kept 0") << t;
}

// TIP (its reference after the pins above): a circle of radius 1 round 40,0 with a pin one below
// it whose X axis points along +Y.
const char* const kTip = "CIRCLE 40,0 1\n-BLOCK TIP 40,0 L\n\n-INSERT TIP 40,0 1 1 0\nTQPIN2D 41,0\n40,-1\n90\n";

// A part erased takes its links along in the same step: neither its link to its parent nor the
// link to its child stays (nor is saved), UNDO brings the part and both links back, and the
// child, free again, takes another parent.
TEST_F(LinksHost, ErasedPartTakesItsLinksAlongAndUndoBringsThemBack) {
  const std::string drawing = root.root.native("erased.dxf");
  std::string t;
  ASSERT_EQ(run(std::string(kParts) + kTip + kLink + "TQTOPIN 4,1 41,0\n%press OK\nLTLIST\n" +
                    "ERASE #27\n\nLTLIST\nUNDO 1\nLTLIST\nERASE #27\n\nTQREFCH\n\nLTLIST\n",
                t, drawing),
            0)
      << t;
  EXPECT_TRUE(inOrder(t, {"model: 2 links\n  26 -> 27", "Command: ERASE", "model: 0 links", "Command: UNDO",
                          "model: 2 links\n  26 -> 27", "Command: ERASE", "Command: TQREFCH", "model: 0 links"}))
      << t;
  EXPECT_EQ(t.find("The child already has a parent"), std::string::npos) << t;
  // nothing of the dead links was saved
  std::string u;
  ASSERT_EQ(run("LTLIST\n", u, root.root.native("again.dxf"), drawing), 0) << u;
  EXPECT_TRUE(inOrder(u, {"Command: LTLIST", "model: 0 links"})) << u;
}

// A child whose parent is gone is free: with BASE -> ARM -> TIP and ARM erased in the session
// (by ERASE or entdel), or gone from the saved drawing (removed by another program, so that the
// store still names it), TIP takes BASE as its parent.
TEST_F(LinksHost, AChildWhoseParentIsGoneTakesAnotherParent) {
  if (!CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string linked = root.root.native("linked.dxf"), cut = root.root.native("cut.dxf");
  const std::string chain = std::string(kParts) + kTip + kLink + "TQTOPIN 4,1 41,0\n%press OK\n";
  std::string t;
  ASSERT_EQ(run(chain + "LTLIST\n", t, linked), 0) << t;
  EXPECT_TRUE(inOrder(t, {"model: 2 links"})) << t;
  ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", "-c",
                                     "import ezdxf,sys\nd=ezdxf.readfile(sys.argv[1])\n"
                                     "d.modelspace().delete_entity(d.entitydb['27'])\nd.saveas(sys.argv[2])\n",
                                     linked, cut}),
            0);
  struct Road {
    const char* name;
    const char* open;
    std::string script;
  };
  const std::string relink = "TQTOPIN 2,0 4,1\n%press OK\nLTLIST\n";
  const Road roads[] = {
      {"ERASE", "", chain + "ERASE #27\n\n" + relink},
      {"entdel", "", chain + "(entdel (ssname (ssget \"X\" (list (cons 2 \"ARM\"))) 0))\n" + relink},
      {"ERASE, saved and opened again", linked.c_str(), "ERASE #27\n\n" + relink},
      {"gone from the saved drawing", cut.c_str(), relink},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    std::string u;
    ASSERT_EQ(run(road.script, u, root.root.native("relinked.dxf"), road.open), 0) << u;
    EXPECT_EQ(u.find("The child already has a parent"), std::string::npos) << u;
    EXPECT_TRUE(inOrder(u, {"Command: TQTOPIN", "Placing the linked parts...", "model: 1 links\n  26 -> "})) << u;
  }
}

// A pin that links use is deleted with TQEPIN: both links on it go, each one said, and none
// points at the deleted pin (TQREF leaves no link behind).
TEST_F(LinksHost, DeletedPinTakesTheLinksThatUseItAlong) {
  std::string t;
  ASSERT_EQ(run(std::string(kParts) + kTip + kLink + "TQTOPIN 2,0 41,0\n%press OK\nLTLIST\n" +
                    "TQEPIN -2,0\nD\nLTLIST\nTQREF\n\nLTLIST\n",
                t),
            0)
      << t;
  EXPECT_TRUE(inOrder(t, {"model: 2 links\n  26 -> 27", "Delete/<Exit>: D",
                          "The link of ARM (handle 27) to its parent BASE (handle 26) used the deleted pin",
                          "The link of TIP (handle", "to its parent BASE (handle 26) used the deleted pin",
                          "model: 0 links", "Command: TQREF", "model: 0 links"}))
      << t;
}

// The dialog's boxes are read by the one number reader: a decimal comma, "nan" and a value beyond
// a drawing's reach are refused naming the box, the dialog stays open, and the value typed next
// is taken.
TEST_F(LinksHost, EditLinkDialogRefusesWhatIsNoNumberAndStaysOpen) {
  std::string t;
  ASSERT_EQ(run(std::string(kParts) + kLink +
                    "TQELINK 4,1\n%set 1002=2,5\n%press OK\n%answer OK\n%set 1002=nan\n%press OK\n%answer OK\n"
                    "%set 1002=2.5\n%set 1014=1e300\n%press OK\n%answer OK\n%set 1014=0\n%press OK\nLTLIST\n",
                t),
            0)
      << t;
  EXPECT_TRUE(inOrder(t, {"Command: TQELINK", "text=\"Extrusion: \\\"2,5\\\" is not a number.\"",
                          "text=\"Extrusion: \\\"nan\\\" is not a number.\"",
                          "text=\"Explode factor: The value must lie between -1e+10 and 1e+10.\"", "Placing",
                          "ext 2.5 0 0"}))
      << t;
}

// TQPIN2D: Escape at the part prompt or at the angle ends the command without a pin; a pick of
// nothing says so and makes none; Enter at the part prompt files the pin in the current space.
TEST_F(LinksHost, PinCommandEndsOnEscapeAndAMissedPick) {
  std::string t;
  ASSERT_EQ(run("TQPIN2D ^C\nTQPIN2D 200,200\nTQPIN2D \n5,5\n^C\n(entlast)\n"
                "TQPIN2D \n5,5\n30\n(entlast)\n",
                t),
            0)
      << t;
  EXPECT_TRUE(inOrder(t, {"Command: TQPIN2D", "*Cancel*", "Command: TQPIN2D",
                          "Select the part for the pin <current space>: 200,200", "Nothing was selected.",
                          "Command: TQPIN2D", "Angle of the pin's X axis: *Cancel*", "(entlast)\nnil",
                          "Command: TQPIN2D", "Angle of the pin's X axis: 30", "(entlast)\n<Entity name:"}))
      << t;
  EXPECT_EQ(t.find("Origin of the pin <0,0,0>: ^C"), std::string::npos) << t;
  EXPECT_EQ(t.find("Select the part for the pin <current space>: ^C\nOrigin"), std::string::npos) << t;
}

// A drawing with pins, saved again where the pin enabler is not loaded (its pins kept as read,
// their extents unknown there) and then where it is, keeps every byte: the extents too.
TEST_F(LinksHost, APinnedDrawingIsSavedAgainAsItWasRead) {
  std::string t;
  ASSERT_EQ(run("(entmake '((0 . \"BLOCK\") (2 . \"BASE\") (70 . 0) (10 100.0 0.0 0.0)))\n"
                "(entmake '((0 . \"CIRCLE\") (8 . \"0\") (10 100.0 0.0 0.0) (40 . 2.0)))\n"
                "(entmake '((0 . \"ENDBLK\")))\n-INSERT BASE 100,0 1 1 0\n"
                "TQPIN2D 102,0\n103,0,0\n0\nTQPIN2D \n5,5,0\n30\n",
                t, root.root.native("A.dxf")),
            0)
      << t;
  ASSERT_EQ(root.session({}, "", t, root.root.native("B.dxf"), root.root.native("A.dxf")), 0) << t;
  ASSERT_EQ(run("", t, root.root.native("C.dxf"), root.root.native("B.dxf")), 0) << t;
  const std::string pinned = testsupport::readText(root.root.native("A.dxf"));
  ASSERT_NE(pinned.find("AssemblyPin"), std::string::npos);
  EXPECT_EQ(testsupport::readText(root.root.native("B.dxf")), pinned);
  EXPECT_EQ(testsupport::readText(root.root.native("C.dxf")), pinned);
}

// ARM put on a new layer LK, which is then locked.
const char* const kLockArm =
    "-LAYER\nN\nLK\n\n(setq e (entget (ssname (ssget \"X\" '((2 . \"ARM\"))) 0)))\n"
    "(entmod (subst (cons 8 \"LK\") (assoc 8 e) e))\n-LAYER\nLO\nLK\n\n";

// With BASE -> ARM -> TIP, ARM moved away and its layer locked, every road that places links
// leaves ARM where it stands and says why, and places TIP on ARM's pin there (as far as ARM was
// moved from where it was linked). TQREFDW changes no part: it draws the path to ARM's pin.
TEST_F(LinksHost, APartOnALockedLayerStaysSaidAndTheRestIsPlaced) {
  if (!CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string chain = std::string(kParts) + kTip + kLink + "TQTOPIN 4,1 41,0\n%press OK\n";
  const std::string saved = root.root.native("locked.dxf");
  std::string t;
  ASSERT_EQ(run(chain, t, saved), 0) << t;
  const std::string linked = report(saved);
  std::smatch tip;
  ASSERT_TRUE(std::regex_search(linked, tip, std::regex("insert TIP at ([-0-9.]+),([-0-9.]+),([-0-9.]+) (.*)")))
      << linked;
  char moved[160];
  std::snprintf(moved, sizeof moved, "insert TIP at %.3f,%.3f,%s %s", std::stod(tip[1]) + 50, std::stod(tip[2]) + 50,
                tip[3].str().c_str(), tip[4].str().c_str());
  const std::string said = "ARM (handle 27) lies on the locked layer LK and stays where it is.";
  struct Road {
    const char* name;
    const char* script;
  } roads[] = {{"TQREF picked", "TQREF -2,0\n"},
               {"TQREF from the roots", "TQREF\n\n"},
               {"TQREFE", "TQREFE\n\n"},
               {"TQELINK", "TQELINK 55,50\n%press OK\n"}};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    std::string u;
    ASSERT_EQ(run(chain + "MOVE #27\n\n0,0 50,50\n" + kLockArm + road.script, u, saved), 0) << u;
    EXPECT_TRUE(inOrder(u, {"Placing the linked parts...", said})) << u;
    const std::string r = report(saved);
    EXPECT_TRUE(inOrder(r, {"insert ARM at 54.000,50.000,5.000 rot 270.000"})) << r;
    EXPECT_NE(r.find(moved), std::string::npos) << moved << "\n" << r << "\n" << linked;
  }
  std::string u;
  ASSERT_EQ(run(chain + "MOVE #27\n\n0,0 50,50\n" + kLockArm + "TQREFDW -2,0\n", u, saved), 0) << u;
  EXPECT_EQ(u.find("locked layer LK"), std::string::npos) << u;
  const std::string r = report(saved);
  EXPECT_TRUE(std::regex_search(r, std::regex("polyline layer CONSTRUCTION 3.000,0.000,0.000 .* 53.000,50.000,5.000")))
      << r;
}

// TQEPIN changes a pin in a part: a part on a locked layer, or a pin on one, is refused with the
// reason and the pick asked again; TQPINLIST, which changes nothing, takes them.
TEST_F(LinksHost, PinEditorRefusesAPartOrAPinOnALockedLayer) {
  std::string t;
  ASSERT_EQ(run(std::string(kParts) + kLockArm + "TQEPIN 21,0\n-2,0\nM\n0,0\n0,1\nE\n" + "TQPINLIST -2,0\n" +
                    "TQPINLIST 21,0\n-LAYER\nLO\nPINS\n\nTQEPIN -2,0\n^C\nTQPINLIST -2,0\n",
                t),
            0)
      << t;
  const std::string prompt = "Select the child part near its pin: ";
  EXPECT_TRUE(inOrder(t, {"Command: TQEPIN", prompt + "21,0", "The object is on a locked layer.", prompt + "-2,0",
                          "Ucs/Move/Xturn/Yturn/Zturn/Delete/<Exit>: M", "Ucs/Move/Xturn/Yturn/Zturn/Delete/<Exit>: E",
                          "Command: TQPINLIST", "WCS Origin: 3.000,1.000,0.000", "Command: TQPINLIST",
                          "WCS Origin: 20.000,-1.000,0.000", "Command: TQEPIN", prompt + "-2,0",
                          "The object is on a locked layer.", prompt + "*Cancel*", "Command: TQPINLIST",
                          "WCS Origin: 3.000,1.000,0.000"}))
      << t;
  EXPECT_EQ(after(t, "Command: TQEPIN\n" + prompt + "-2,0").find("Ucs/Move"), std::string::npos) << t;
}
