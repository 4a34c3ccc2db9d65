// Block editing in place, block composition and visibility outlines under cadhost on a drawing of
// three references of one block (one turned and carrying a level), loose objects, an attribute
// definition, an external reference and a paper-space line. The saved drawings are read back
// with ezdxf (blocks_dxf.py); an edit stays open across saving and reopening, one UNDO takes a
// whole run back, and the refusals leave the drawing as it was.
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

// The block PLATE (a 20 x 10 rectangle with a hole) three times, at 0,0, at 50,0 and turned by
// 90 degrees at 100,0 with level 3.5; a red line and a circle, an attribute definition, a
// reference of the external reference XR and a line in paper space. The mask layer is off.
const char kFixtureScript[] =
    "(entmake '((0 . \"LAYER\") (100 . \"AcDbSymbolTableRecord\") (100 . \"AcDbLayerTableRecord\") "
    "(2 . \"VISIBILITY\") (70 . 0) (62 . -8) (6 . \"CONTINUOUS\")))\n"
    "(entmake '((0 . \"BLOCK\") (2 . \"PLATE\") (70 . 0) (10 0.0 0.0 0.0)))\n"
    "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 20.0 0.0 0.0)))\n"
    "(entmake '((0 . \"LINE\") (10 20.0 0.0 0.0) (11 20.0 10.0 0.0)))\n"
    "(entmake '((0 . \"LINE\") (10 20.0 10.0 0.0) (11 0.0 10.0 0.0)))\n"
    "(entmake '((0 . \"LINE\") (10 0.0 10.0 0.0) (11 0.0 0.0 0.0)))\n"
    "(entmake '((0 . \"CIRCLE\") (10 10.0 5.0 0.0) (40 . 2.0)))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "(entmake '((0 . \"BLOCK\") (2 . \"XR\") (70 . 4) (1 . \"other.dxf\") (10 0.0 0.0 0.0)))\n"
    "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 5.0 5.0 0.0)))\n"
    "(entmake '((0 . \"ENDBLK\")))\n"
    "-INSERT PLATE 0,0 1 1 0\n"
    "-INSERT PLATE 50,0 1 1 0\n"
    "-INSERT PLATE 100,0 1 1 90\n"
    "(entmod (append (entget (entlast)) '((-3 (\"ZELKO\" (1002 . \"{\") (1070 . 110) (1040 . 3.5) (1002 . \"}\"))))))\n"
    "(entmake '((0 . \"LINE\") (10 0.0 30.0 0.0) (11 100.0 30.0 0.0) (62 . 1)))\n"
    "CIRCLE 150,30 5\n"
    "(entmake '((0 . \"ATTDEF\") (10 145.0 20.0 0.0) (40 . 2.0) (1 . \"\") (3 . \"Number\") (2 . \"NO\") (70 . 0)))\n"
    "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 50.0 50.0 0.0) (67 . 1)))\n"
    "(entmake '((0 . \"INSERT\") (2 . \"XR\") (10 200.0 -50.0 0.0)))\n";

// The fixture as blocks_dxf.py reports it.
const char kFixture[] =
    "errors 0\nRECORD - -\nMASK off\n"
    "INSERT 0 PLATE 0,0 r0 c256\nINSERT 0 PLATE 50,0 r0 c256\nINSERT 0 PLATE 100,0 r90 c256 level3.5\n"
    "LINE 0 0,30 100,30 c1\nCIRCLE 0 150,30 r5 c256\nATTDEF 0 \"\" 145,20 c256\nINSERT 0 XR 200,-50 r0 c256\n"
    "LINE 0 0,0 50,50 c256 paper\n"
    "BLOCK PLATE flags0 base 0,0\n"
    "  LINE 0 0,0 20,0 c256\n  LINE 0 20,0 20,10 c256\n  LINE 0 20,10 0,10 c256\n  LINE 0 0,10 0,0 c256\n"
    "  CIRCLE 0 10,5 r2 c256\n"
    "BLOCK XR flags4 base 0,0\n  LINE 0 0,0 5,5 c256\n";

const char kPlate[] =
    "BLOCK PLATE flags0 base 0,0\n"
    "  LINE 0 0,0 20,0 c256\n  LINE 0 20,0 20,10 c256\n  LINE 0 20,10 0,10 c256\n  LINE 0 0,10 0,0 c256\n"
    "  CIRCLE 0 10,5 r2 c256\n";

using testsupport::Change;
using testsupport::compare;
using testsupport::sorted;

class BlocksHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
    std::string missing;
    ASSERT_TRUE(host.layOut({"draftkit.arx", "draftkit.msg", "draftkit.mnu"}, missing)) << missing;
    ASSERT_TRUE(host.root.write("bin/tqbomrec.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/tqbomrec.arx")));
    ASSERT_EQ(host.session({"torqvane.arx"}, kFixtureScript, transcript, host.root.native("blocks.dxf")), 0)
        << transcript;
    ASSERT_EQ(report("blocks.dxf"), kFixture);
  }

  // blocks_dxf.py's report on a drawing of the root; unique block names shown as "ZELKUV~".
  std::string report(const std::string& drawing) {
    std::string text = host.report("plugins/drafting/tests/blocks_dxf.py", host.root.native(drawing));
    for (size_t at = 0; (at = text.find("ZELKUV", at)) != std::string::npos && at + 14 <= text.size();)
      text.replace(at += 6, 8, "~");
    return text;
  }

  // Runs the script on the drawing `open` of the root and saves it as `save`; its report.
  std::string run(const std::string& script, const std::string& open = "blocks.dxf", const std::string& save = "D.dxf",
                  const std::vector<std::string>& modules = {"torqvane.arx"}) {
    status = host.session(modules, script, transcript, host.root.native(save), host.root.native(open));
    return report(save);
  }

  void setting(const std::string& from, const std::string& to) { ASSERT_TRUE(host.changeSetting(from, to)) << from; }

  bool contains(const std::string& text) const { return transcript.find(text) != std::string::npos; }

  testsupport::CadhostRoot host;
  std::string transcript;
  int status = -1;
};

TEST_F(BlocksHostTest, EditStaysOpenAcrossSavingAndRedefinesTheBlockForEveryReference) {
  // The middle reference opened, a line drawn into it and one on the mask layer; a second drawing
  // of the same session knows of no open edit.
  const std::string edit = run(
      "TQBLKEDIT\n60,0\nLINE 55,5 65,5 \n"
      "(entmake '((0 . \"LINE\") (8 . \"VISIBILITY\") (10 50.0 -1.0 0.0) (11 70.0 -1.0 0.0)))\n"
      "NEW\nSecond\n(TQgpps \"DrawingData\" \"BlockEditName\")\n%document blocks\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("Command: (TQgpps \"DrawingData\" \"BlockEditName\")\n\"\"\n")) << transcript;
  EXPECT_EQ(edit,
            "errors 0\nRECORD PLATE INSERT:PLATE\nMASK on\n"
            "INSERT 0 PLATE 0,0 r0 c250 mark256\nINSERT 0 PLATE 50,0 r0 c256 hidden\n"
            "INSERT 0 PLATE 100,0 r90 c250 mark256 level3.5\nLINE 0 0,30 100,30 c250 mark1\n"
            "CIRCLE 0 150,30 r5 c250 mark256\nATTDEF 0 \"\" 145,20 c250 mark256\n"
            "INSERT 0 XR 200,-50 r0 c250 mark256\n"
            "LINE 0 50,0 70,0 c256\nLINE 0 70,0 70,10 c256\nLINE 0 70,10 50,10 c256\nLINE 0 50,10 50,0 c256\n"
            "CIRCLE 0 60,5 r2 c256\nLINE 0 55,5 65,5 c256\nLINE VISIBILITY 50,-1 70,-1 c256\n"
            "LINE 0 0,0 50,50 c250 paper mark256\n" +
                std::string(kPlate) + "BLOCK XR flags4 base 0,0\n  LINE 0 0,0 5,5 c256\n");

  // Reopened: the edit is found and composed into the block for all three references; the
  // bill of materials hears of the redefinition.
  const std::string composed = run("TQBLKCOMP\nAll\n", "D.dxf", "E.dxf", {"torqvane.arx", "tqbomrec.arx"});
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("[bom] findPartReference 2C\n[bom] replacePartReference 2C 2C 2C\n")) << transcript;
  const Change change = compare(kFixture, composed);
  EXPECT_EQ(change.gone, std::vector<std::string>{"INSERT 0 PLATE 50,0 r0 c256"}) << composed;
  EXPECT_EQ(change.came, sorted({"INSERT 0 PLATE 50,0 r0 c256 level7", "  LINE 0 5,5 15,5 c256",
                                 "  LINE VISIBILITY 0,-1 20,-1 c256"}))
      << composed;

  if (!testsupport::haveProgram("librecad")) return;
  const std::string pdf =
      "cd " + host.root.path() + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf E.dxf > librecad.txt 2>&1";
  EXPECT_EQ(std::system(pdf.c_str()), 0) << readText(host.root.native("librecad.txt"));
  EXPECT_EQ(readText(host.root.native("E.pdf")).substr(0, 5), "%PDF-");
}

TEST_F(BlocksHostTest, ADrawingSavedDuringAnEditIsSavedAgainAsItWasRead) {
  // An attributed reference greyed by the edit; its end marker keeps its own colour.
  run("(entmake '((0 . \"BLOCK\") (2 . \"TAG\") (70 . 2) (10 0.0 0.0 0.0)))\n"
      "(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 3.0)))\n"
      "(entmake '((0 . \"ATTDEF\") (10 -2.0 -1.0 0.0) (40 . 2.5) (1 . \"\") (3 . \"Note\") (2 . \"NOTE\") (70 . 0)))\n"
      "(entmake '((0 . \"ENDBLK\")))\n"
      "(entmake '((0 . \"INSERT\") (2 . \"TAG\") (66 . 1) (10 150.0 60.0 0.0)))\n"
      "(entmake '((0 . \"ATTRIB\") (10 148.0 59.0 0.0) (40 . 2.5) (1 . \"old\") (2 . \"NOTE\") (70 . 0)))\n"
      "(entmake '((0 . \"SEQEND\")))\n"
      "TQBLKEDIT\n60,0\n");
  ASSERT_EQ(status, 0) << transcript;
  run("", "D.dxf", "E.dxf");
  ASSERT_EQ(status, 0) << transcript;
  const std::string saved = readText(host.root.native("D.dxf")), again = readText(host.root.native("E.dxf"));
  ASSERT_NE(saved.find("ATTRIB"), std::string::npos);
  EXPECT_EQ(saved, again);
}

TEST_F(BlocksHostTest, CopyForTheTurnedReferenceAndOneUndoOfTheWholeRun) {
  // The turned reference with its level: a circle drawn at 95,15 lies at 15,5 in the block.
  const std::string script = "TQBLKEDIT\n100,10\nCIRCLE 95,15 1\nTQBLKCOMP\n\n";
  const std::string copied = run(script, "blocks.dxf", "D.dxf", {"torqvane.arx", "tqbomrec.arx"});
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_FALSE(contains("[bom]")) << transcript;   // a copy is no redefinition
  const Change change = compare(kFixture, copied);
  EXPECT_EQ(change.gone, std::vector<std::string>{"INSERT 0 PLATE 100,0 r90 c256 level3.5"}) << copied;
  // The copy holds the plate and the circle; the reference loses its level (no mask geometry).
  EXPECT_EQ(change.came, sorted({"INSERT 0 PLATE0 100,0 r90 c256", "BLOCK PLATE0 flags0 base 0,0",
                                 "  LINE 0 0,0 20,0 c256", "  LINE 0 20,0 20,10 c256", "  LINE 0 20,10 0,10 c256",
                                 "  LINE 0 0,10 0,0 c256", "  CIRCLE 0 10,5 r2 c256", "  CIRCLE 0 15,5 r1 c256"}))
      << copied;
  EXPECT_NE(copied.find(std::string(kPlate) + "BLOCK XR"), std::string::npos) << copied;   // PLATE as it was

  EXPECT_EQ(run(script + "UNDO\n3\n"), kFixture) << transcript;
}

TEST_F(BlocksHostTest, SecondEditIsRefusedAndAGoneReferenceStillTakesTheMarksOff) {
  // The second edit would store the grey as the saved colour: refused, the marks stay as made.
  const std::string twice = run("TQBLKEDIT\n60,0\nTQBLKEDIT\n10,0\n");
  EXPECT_TRUE(contains("The block edit of PLATE is still open; compose it with TQBLKCOMP first.")) << transcript;
  EXPECT_NE(twice.find("INSERT 0 PLATE 0,0 r0 c250 mark256\n"), std::string::npos) << twice;
  EXPECT_NE(twice.find("RECORD PLATE INSERT:PLATE\n"), std::string::npos) << twice;

  // The edited reference (handle 2C) erased before composing: every other entity gets its colour
  // back, the edited pieces stay where they are and the block is not moved by them.
  const std::string gone = run("ERASE\n#2C\n\nTQBLKCOMP\n", "D.dxf", "E.dxf");
  ASSERT_EQ(status, 0) << transcript;
  const Change change = compare(kFixture, gone);
  EXPECT_EQ(change.gone, std::vector<std::string>{"INSERT 0 PLATE 50,0 r0 c256"}) << gone;
  EXPECT_EQ(change.came, sorted({"LINE 0 50,0 70,0 c256", "LINE 0 70,0 70,10 c256", "LINE 0 70,10 50,10 c256",
                                 "LINE 0 50,10 50,0 c256", "CIRCLE 0 60,5 r2 c256"}))
      << gone;
}

TEST_F(BlocksHostTest, CompositionReadsTheSettingsOfItsOwnRun) {
  // Grey is colour 3 and the mask layer stays as the user left it (here on) while editing and
  // after composing in a later session.
  setting("BlockEditColor=250", "BlockEditColor=3");
  setting("BlockEditHideLayerOn=1", "BlockEditHideLayerOn=0");
  const std::string edit = run("TQHIDESOLON\nTQBLKEDIT\n60,0\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_NE(edit.find("MASK on\nINSERT 0 PLATE 0,0 r0 c3 mark256\n"), std::string::npos) << edit;
  const Change change = compare(kFixture, run("TQBLKCOMP\nAll\n", "D.dxf", "E.dxf"));
  EXPECT_EQ(change.gone, std::vector<std::string>{"MASK off"});
  EXPECT_EQ(change.came, std::vector<std::string>{"MASK on"});
}

TEST_F(BlocksHostTest, NewBlockOfLooseObjectsWithAnAttributeDefinition) {
  // The circle, the attribute definition and the first reference, based at the circle's centre;
  // the other-space line is never taken.
  const std::string made = run("TQBLKCOMP\n150,35\n145,20\n10,0\n\n150,30\n");
  ASSERT_EQ(status, 0) << transcript;
  const Change change = compare(kFixture, made);
  EXPECT_EQ(change.gone, sorted({"INSERT 0 PLATE 0,0 r0 c256", "CIRCLE 0 150,30 r5 c256",
                                 "ATTDEF 0 \"\" 145,20 c256"}))
      << made;
  EXPECT_EQ(change.came, sorted({"INSERT 0 ZELKUV~ 150,30 r0 c256 attribs NO", "BLOCK ZELKUV~ flags2 base 0,0",
                                 "  CIRCLE 0 0,0 r5 c256", "  ATTDEF 0 \"\" -5,-10 c256",
                                 "  INSERT 0 PLATE -150,-30 r0 c256"}))
      << made;
}

TEST_F(BlocksHostTest, OutlineOfAPickedReferenceCopiedFirst) {
  const std::string outlined = run("TQADDVIS\n60,0\nCopy\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("The block was copied as PLATE0")) << transcript;
  const Change change = compare(kFixture, outlined);
  EXPECT_EQ(change.gone, std::vector<std::string>{"INSERT 0 PLATE 50,0 r0 c256"}) << outlined;
  // The outline is the plate's rectangle, in block coordinates; no region stays in the drawing.
  EXPECT_EQ(change.came, sorted({"INSERT 0 PLATE0 50,0 r0 c256 level7", "BLOCK PLATE0 flags0 base 0,0",
                                 "  LINE 0 0,0 20,0 c256", "  LINE 0 20,0 20,10 c256", "  LINE 0 20,10 0,10 c256",
                                 "  LINE 0 0,10 0,0 c256", "  CIRCLE 0 10,5 r2 c256",
                                 "  REGION VISIBILITY area 200 c256"}))
      << outlined;
}

TEST_F(BlocksHostTest, OutlineOfASharedBlockGivesLevelsOnlyWhereNoneIs) {
  setting("UserLevel=7.0", "UserLevel=2.5");
  const std::string outlined = run("TQADDVIS\n100,10\nAll\n");
  ASSERT_EQ(status, 0) << transcript;
  const Change change = compare(kFixture, outlined);
  EXPECT_EQ(change.gone, sorted({"INSERT 0 PLATE 0,0 r0 c256", "INSERT 0 PLATE 50,0 r0 c256"})) << outlined;
  EXPECT_EQ(change.came, sorted({"INSERT 0 PLATE 0,0 r0 c256 level2.5", "INSERT 0 PLATE 50,0 r0 c256 level2.5",
                                 "  REGION VISIBILITY area 200 c256"}))
      << outlined;
}

TEST_F(BlocksHostTest, OutlineOfLooseObjectsBecomesANewBlock) {
  const std::string script = "TQADDVIS\n\n150,35\n\n150,30\n";
  const std::string outlined = run(script);
  ASSERT_EQ(status, 0) << transcript;
  const Change change = compare(kFixture, outlined);
  EXPECT_EQ(change.gone, std::vector<std::string>{"CIRCLE 0 150,30 r5 c256"}) << outlined;
  EXPECT_EQ(change.came, sorted({"INSERT 0 ZELKUV~ 150,30 r0 c256 level7", "BLOCK ZELKUV~ flags0 base 0,0",
                                 "  CIRCLE 0 0,0 r5 c256", "  REGION VISIBILITY area 78.54 c256"}))
      << outlined;
  EXPECT_EQ(run(script + "UNDO\n1\n"), kFixture) << transcript;
}

// A reference of an anonymous block (as dynamic blocks are stored) is refused with the reason
// before anything is hidden: the reference stays visible and no edit is left open, so the next
// edit of another block goes ahead.
TEST_F(BlocksHostTest, AnAnonymousBlockIsRefusedBeforeAnythingIsHidden) {
  const std::string visibility = "(cdr (assoc 60 (entget (entlast))))";
  run("(entmake '((0 . \"BLOCK\") (2 . \"*U\") (70 . 1) (10 0.0 0.0 0.0)))\n"
      "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))\n"
      "(entmake '((0 . \"ENDBLK\")))\n"
      "(entmake '((0 . \"INSERT\") (2 . \"*U1\") (10 300.0 0.0 0.0)))\n"
      "TQBLKEDIT\n305,0\n" + visibility + "\nTQBLKEDIT\n60,0\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("Select object: 305,0\nThe block *U1 is anonymous (as dynamic blocks are stored): it cannot be "
                       "defined again under its name, so it is not edited in place.\n"))
      << transcript;
  EXPECT_EQ(testsupport::answersTo(transcript, visibility), std::vector<std::string>{"nil"}) << transcript;
  EXPECT_FALSE(contains("still open")) << transcript;
  const std::string saved = report("D.dxf");
  EXPECT_NE(saved.find("RECORD PLATE "), std::string::npos) << saved;
}

// A multiple insert shows its block once per row and column: composing the pieces of all of
// them would put every copy into the block, so its edit is refused before anything is hidden.
TEST_F(BlocksHostTest, AMultipleInsertIsRefusedBeforeAnythingIsHidden) {
  const std::string visibility = "(cdr (assoc 60 (entget (entlast))))";
  run("(entmake '((0 . \"INSERT\") (2 . \"PLATE\") (10 300.0 0.0 0.0) (70 . 2) (71 . 2) (44 . 30.0) (45 . 20.0)))\n"
      "TQBLKEDIT\n310,0\n" + visibility + "\nTQBLKEDIT\n60,0\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("Select object: 310,0\nThe reference of PLATE is a multiple insert of 4 copies: it is "
                       "not edited in place; explode it or insert the block once.\n"))
      << transcript;
  EXPECT_EQ(testsupport::answersTo(transcript, visibility), std::vector<std::string>{"nil"}) << transcript;
  EXPECT_FALSE(contains("still open")) << transcript;
  const std::string saved = report("D.dxf");
  EXPECT_NE(saved.find(kPlate), std::string::npos) << saved;   // PLATE as it was
  EXPECT_NE(saved.find("RECORD PLATE "), std::string::npos) << saved;
}

// PLATE's hole cannot be shown in place under unequal scaling: the edit is refused with the
// reason and what it hid and greyed is shown as it was.
TEST_F(BlocksHostTest, AReferenceScaledUnequallyIsRefusedAndShownAgain) {
  const std::string visibility = "(cdr (assoc 60 (entget (entlast))))";
  const std::string refused =
      run("(entmake '((0 . \"INSERT\") (2 . \"PLATE\") (10 300.0 0.0 0.0) (41 . 2.0) (42 . 1.0)))\n"
          "TQBLKEDIT\n310,0\n" + visibility + "\n");
  ASSERT_EQ(status, 0) << transcript;
  EXPECT_TRUE(contains("Select object: 310,0\nThe reference of PLATE is scaled unequally and its circles or arcs "
                       "cannot be shown so: it is not edited in place.\n"))
      << transcript;
  EXPECT_EQ(testsupport::answersTo(transcript, visibility), std::vector<std::string>{"nil"}) << transcript;
  const Change change = compare(kFixture, refused);
  EXPECT_TRUE(change.gone.empty()) << refused;
  EXPECT_EQ(change.came.size(), 1u) << refused;   // the new reference alone
}

TEST_F(BlocksHostTest, RefusalsLeaveTheDrawingAsItWas) {
  // A line is no block reference (both commands end quietly), an external reference cannot be
  // edited, and a lone line has no outline.
  EXPECT_EQ(run("TQBLKEDIT\n0,30\nTQADDVIS\n50,30\nTQBLKEDIT\n205,-45\nTQADDVIS\n\n50,30\n\n"), kFixture) << transcript;
  EXPECT_TRUE(contains("Select object: 205,-45\nExternal references cannot be edited in place.\n")) << transcript;
  EXPECT_TRUE(contains("No outline could be made of the selection.")) << transcript;
  EXPECT_TRUE(contains("Command: TQBLKEDIT\nSelect object: 0,30\nCommand: TQADDVIS\nSelect one object: 50,30\nCommand: "))
      << transcript;
}

}  // namespace
