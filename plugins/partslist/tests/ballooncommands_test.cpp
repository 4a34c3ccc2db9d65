// The balloon commands on the numbered gearbox bill, answered by scripts: balloons by picking
// and from the part, manual balloons and their next number, balloons for the parts without one,
// automatic rows with Enter and Cancel, leaders, leader notes, collecting, mirroring, and what
// the list editor's open window still lets run.
#include <cstdio>
#include <memory>
#include <iostream>
#include <string>
#include <vector>

#include "balloonfixture.h"
#include "cad/commandline.h"
#include "cad/selection.h"
#include "cad/text.h"
#include "common/transaction.h"
#include "fakestore.h"
#include "partslist/ballooncommands.h"
#include "partslist/bomcommands.h"
#include "partslist/module.h"
#include "partslist/partedit.h"
#include "common/wrappers.h"

namespace {

using bomtest::BalloonTest;
using bomtest::FakeStore;

class BalloonCommandsTest : public BalloonTest {
 protected:
  void SetUp() override {
    BalloonTest::SetUp();
    savedStore = tqXavFunctions();
    FakeStore::install();
    tqSetDocProtocolName("");
    gearboxBill();
  }
  void TearDown() override {
    if (HasFailure()) std::cout << transcript() << std::endl;
    tqXavFunctions() = savedStore;
    BalloonTest::TearDown();
  }

  // The answers of the next command; what an earlier command left unread goes.
  static void script(const std::string& text) {
    cad::resetCommandLine();
    cad::commandLine().addScript(text);
  }
  static bool said(int number) { return transcript().find(bomtest::message(number)) != std::string::npos; }

  // The position text of each balloon, by the balloon's type reference.
  static std::string positionOf(AcDbObjectId typeReference) {
    CMapStringToString attributes;
    if (!tqReadAttributes(typeReference, attributes)) return "?";
    CString text;
    attributes.Lookup("POS", text);
    return text.GetString();
  }
  // The type references nested in a balloon's block.
  static AcDbObjectIdArray typeReferences(AcDbObjectId balloon) {
    AcDbObjectIdArray ids;
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, balloon, AcDb::kForRead) != Acad::eOk) return ids;
    AcDbBlockTableRecord* block = nullptr;
    acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead);
    ref->close();
    tqCollectEntitiesOfClass(AcDbBlockReference::desc(), ids, block);
    block->close();
    return ids;
  }
  // The lines of a balloon's block (ticks, dashes, connectors).
  static std::vector<AcDbObjectId> linesIn(AcDbObjectId balloon) {
    std::vector<AcDbObjectId> out;
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, balloon, AcDb::kForRead) != Acad::eOk) return out;
    AcDbBlockTableRecord* block = nullptr;
    acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead);
    ref->close();
    AcDbObjectIdArray ids;
    tqCollectEntitiesOfClass(AcDbLine::desc(), ids, block);
    block->close();
    for (const AcDbObjectId& id : ids) out.push_back(id);
    return out;
  }
  static AcGePoint3d originOf(AcDbObjectId balloon) {
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, balloon, AcDb::kForRead) != Acad::eOk) return AcGePoint3d();
    const AcDbObjectId block = ref->blockTableRecord();
    ref->close();
    return blockOrigin(block);
  }
  // Every balloon id recorded by the bill's rows.
  AcDbObjectIdArray rowBalloons() {
    AcDbObjectIdArray ids;
    for (const AcDbObjectId& rowId : bomtest::rowsOf(bomId)) {
      const bomtest::RowView row = bomtest::viewRow(rowId);
      for (const TQPBomLink& link : row.links) ids.append(link.balloonIds);
    }
    return ids;
  }
  // One balloon for the part picked at the point, made through the builder.
  AcDbObjectId balloonFor(const AcGePoint3d& partPoint, const AcGePoint3d& at) {
    CTQBalloonCommand command;
    EXPECT_TRUE(command.openBom(bomId));
    EXPECT_TRUE(command.loadKeyDefinition());
    ads_name picked;
    ads_point point = {partPoint.x, partPoint.y, 0};
    AcDbObjectId part;
    cad::commandLine().addScript(std::to_string(partPoint.x) + "," + std::to_string(partPoint.y) + "\n");
    EXPECT_EQ(acedEntSel("", picked, point), RTNORM);
    acdbGetObjectId(part, picked);
    CTQBalloonTarget target;
    EXPECT_TRUE(command.targetFromReference(part, target));
    const size_t before = balloons().size();
    EXPECT_TRUE(command.buildBalloonAt(target, at));
    const auto all = balloons();
    EXPECT_EQ(all.size(), before + 1);
    return all.empty() ? AcDbObjectId::kNull : all.back();
  }

  CTQXavFunctions savedStore;
};

TEST_F(BalloonCommandsTest, PickedBalloonsCarryTheRowsNumberAndJoinTheRow) {
  // TQBALL2: the screw, a free leader of two points; TQBALL1: the nut, the leader from the part.
  script("25,20\n60,60\n80,70\n\n");
  tqCmdBall2();
  script("25,30\n70,90\n\n");
  tqCmdBall1();
  const auto made = balloons();
  ASSERT_EQ(made.size(), 2u);
  const AcDbObjectIdArray linked = rowBalloons();
  ASSERT_EQ(linked.length(), 2);
  EXPECT_EQ(positionOf(linked[0]), "1");   // the screw's row
  EXPECT_EQ(positionOf(linked[1]), "3");   // the nut's row

  const auto free = leaderVertices(leaderOf(made[0]));
  ASSERT_EQ(free.size(), 2u);
  EXPECT_NEAR(free[0].x, 60, 1e-9);
  const auto fromPart = leaderVertices(leaderOf(made[1]));
  ASSERT_EQ(fromPart.size(), 2u);
  EXPECT_NEAR(fromPart[0].x, 20, 1e-9);   // the nut's insertion point
  EXPECT_NEAR(fromPart[0].y, 30, 1e-9);
  // The leader stops 5 short of the picked point (the circle's edge).
  EXPECT_NEAR(std::hypot(fromPart[1].x - 70, fromPart[1].y - 90), 5, 1e-9);
}

TEST_F(BalloonCommandsTest, PickingSomethingElseAsksAgain) {
  shapeBlock("LOOSE", {{0, 0, 10, 0}});
  insert(gearbox::blockId(db, "LOOSE"), AcGePoint3d(300, 300, 0));
  script("305,300\n25,20\n60,60\n80,70\n\n");
  tqCmdBall2();
  EXPECT_TRUE(said(47));
  EXPECT_EQ(balloons().size(), 1u);
}

TEST_F(BalloonCommandsTest, ManualBalloonsOfferTheNextNumber) {
  // "A7" is no number: it is offered again; "9" is followed by 10.
  script("A7\n0,0\n10,10\n\n\n0,0\n10,-10\n\n9\n0,0\n-10,10\n\n");
  tqCmdManualBall();
  char prompt[128];
  std::snprintf(prompt, sizeof prompt, bomtest::message(22).c_str(), "A7");
  size_t count = 0;
  for (size_t at = transcript().find(prompt); at != std::string::npos; at = transcript().find(prompt, at + 1)) ++count;
  EXPECT_EQ(count, 2u);   // after the first balloon and after the second
  std::snprintf(prompt, sizeof prompt, bomtest::message(22).c_str(), "10");
  EXPECT_NE(transcript().find(prompt), std::string::npos);
  std::vector<std::string> texts;
  for (const AcDbObjectId& balloon : balloons()) texts.push_back(positionOf(typeReferences(balloon)[0]));
  EXPECT_EQ(texts, (std::vector<std::string>{"A7", "A7", "9"}));
  EXPECT_TRUE(rowBalloons().isEmpty());   // manual balloons belong to no row
}

TEST_F(BalloonCommandsTest, CheckingPlacesBalloonsOnlyForThePartsWithout) {
  script("25,20\n60,60\n\n");
  tqCmdBall2();
  // Every other part: a second point, except one answered with Enter alone (skipped).
  std::string answers;
  for (int i = 0; i < 40; ++i) answers += i == 2 ? "\n" : std::to_string(300 + 10 * i) + ",200\n\n";
  script(answers);
  tqCmdCheckBall();
  const size_t first = balloons().size();
  EXPECT_GT(first, 10u);
  EXPECT_EQ(static_cast<size_t>(rowBalloons().length()), first);

  // Now only the skipped part is missing one.
  script("700,300\n\n");
  tqCmdCheckBall();
  EXPECT_EQ(balloons().size(), first + 1);
  script("");
  tqCmdCheckBall();
  EXPECT_EQ(balloons().size(), first + 1);
  EXPECT_TRUE(transcript().find(bomtest::message(108)) == std::string::npos);
}

TEST_F(BalloonCommandsTest, AutomaticRowPlacesOnEnterAndNothingOnCancel) {
  const std::string screws = "25,20\n65,20\n105,20\n145,20\n\n";
  script(screws + "\n20,100\n^C\n");
  tqCmdAutomaticBallX();
  EXPECT_TRUE(balloons().empty());
  EXPECT_TRUE(modelSpace(AcDbLine::desc()).empty());   // the preview lines went

  // Enter at the next position places the row laid out for the last position: 10 wide, 5 apart.
  script(screws + "\n20,100\n40,120\n\n");
  tqCmdAutomaticBallX();
  const auto made = balloons();
  ASSERT_EQ(made.size(), 4u);
  std::vector<double> centres;
  for (const AcDbObjectId& balloon : made) {
    const auto vertices = leaderVertices(leaderOf(balloon));
    ASSERT_EQ(vertices.size(), 2u);
    const AcGeVector3d toward = (vertices[1] - vertices[0]).normal();
    centres.push_back(vertices[1].x + toward.x * 5);
    EXPECT_NEAR(vertices[1].y + toward.y * 5, 120, 1e-9);
  }
  EXPECT_EQ(centres.size(), 4u);
  for (size_t i = 0; i < centres.size(); ++i) EXPECT_NEAR(centres[i], 40 + 15.0 * i, 1e-9);
  EXPECT_TRUE(modelSpace(AcDbLine::desc()).empty());
  EXPECT_EQ(rowBalloons().length(), 4);
}

TEST_F(BalloonCommandsTest, PartsWithoutARowAndMissingSettingsDrawNothing) {
  configure(bomtest::kPartsConfig);
  for (void (*body)() : {tqCmdBallLeader, tqCmdManualBall, tqCmdBall2, tqCmdBallMirror, tqCmdHorCollect}) {
    script("1\n0,0\n10,10\n\n");
    body();
    EXPECT_TRUE(said(44));
  }
  EXPECT_TRUE(modelSpace(AcDbLeader::desc()).empty());

  // A type block that cannot be loaded: the commands name it and its library file (the settings
  // are there), and no balloon block is left behind.
  configure(bomtest::balloonConfig("LOST"));
  char lost[256];
  std::snprintf(lost, sizeof lost, bomtest::message(140).c_str(), "NOSUCHBLOCK", "blk\\NOSUCHBLOCK.dwg");
  for (void (*body)() : {tqCmdManualBall, tqCmdBall2}) {
    script("1\n25,20\n60,60\n80,70\n\n");
    body();
    EXPECT_NE(transcript().find(lost), std::string::npos) << transcript();
    EXPECT_FALSE(said(44));
  }
  EXPECT_TRUE(balloons().empty());
  EXPECT_TRUE(modelSpace(AcDbLeader::desc()).empty());

  configure(bomtest::kBalloonConfig);
  AcDbObjectId empty;
  ASSERT_EQ(tqCreateBom("EMPTY", "ISO_BOM.dft", empty), Acad::eOk);
  CTQBalloonCommand command;
  ASSERT_TRUE(command.openBom(empty));
  script("25,20\n65,20\n\n");
  tqAutomaticBalloons(command, false);
  // The parts are no parts of this bill: said as a picked one is (not as unreadable part data).
  EXPECT_TRUE(said(47));
  EXPECT_FALSE(said(3));
}

// A row or column of balloons over a selection without parts says that no part was selected,
// whether nothing was selected or a window held something else; nothing is drawn.
TEST_F(BalloonCommandsTest, ASelectionWithoutPartsSaysSo) {
  AcDbObjectId line;
  ASSERT_EQ(tqAddLine({400, 400, 0}, {420, 400, 0}, line), 1);
  const struct {
    const char* what;
    const char* selection;
  } selections[] = {
      {"nothing", "\n"},
      {"an empty window", "600,600\n700,700\n\n"},
      {"a window holding a line", "390,390\n430,410\n\n"},
  };
  for (void (*body)() : {tqCmdAutomaticBallX, tqCmdAutomaticBallY})
    for (const auto& selection : selections) {
      SCOPED_TRACE(selection.what);
      cad::commandLine().clearTranscript();
      script(selection.selection);
      body();
      EXPECT_TRUE(said(147)) << transcript();
      EXPECT_FALSE(said(3)) << transcript();
    }
  EXPECT_TRUE(balloons().empty());
}

TEST_F(BalloonCommandsTest, LeadersAndNotesWithThePartsValues) {
  script("0,0\n10,10\n20,10\n\n");
  tqCmdBallLeader();
  const auto leaders = modelSpace(AcDbLeader::desc());
  ASSERT_EQ(leaders.size(), 1u);
  EXPECT_EQ(leaderVertices(leaders[0]).size(), 3u);

  uiLines({"select 1145 Name", "click 1144", "select 1145 Reference", "click 1144", "click 1"});
  script("125,80\n150,100\n170,100\n\n");
  tqCmdBallInfo();
  const auto texts = modelSpace(AcDbMText::desc());
  ASSERT_EQ(texts.size(), 1u);
  AcDbMText* text = nullptr;
  ASSERT_EQ(acdbOpenObject(text, texts[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(std::string(text->contents()), "Parallel key DIN 6885 - A 8 x 7 x 40");
  text->close();
  EXPECT_EQ(modelSpace(AcDbLeader::desc()).size(), 2u);
}

TEST_F(BalloonCommandsTest, CollectingMovesTheMarksAndTheRowsFollow) {
  const AcDbObjectId target = balloonFor(AcGePoint3d(25, 20, 0), AcGePoint3d(60, 80, 0));
  const AcDbObjectId added = balloonFor(AcGePoint3d(25, 25, 0), AcGePoint3d(100, 80, 0));
  const AcDbObjectId addedLeader = leaderOf(added);

  // Into itself: message 17; then the washer's balloon to the right (the leader comes from the
  // left, the side point is right of the balloon).
  script("65,80\n65,80\n105,80\n90,80\n^C\n");
  tqCmdHorCollect();
  EXPECT_TRUE(said(17));
  EXPECT_TRUE(added.isErased());
  EXPECT_TRUE(addedLeader.isErased());
  const AcDbObjectIdArray marks = typeReferences(target);
  ASSERT_EQ(marks.length(), 2);
  // A circle collected to the right touches the first: one inner width (10) on, no line.
  EXPECT_NEAR(BalloonTest::positionOf(marks[1]).x - BalloonTest::positionOf(marks[0]).x, 10, 1e-9);
  EXPECT_NEAR(BalloonTest::positionOf(marks[1]).y, BalloonTest::positionOf(marks[0]).y, 1e-9);
  EXPECT_EQ(linesIn(target).size(), 0u);
  EXPECT_EQ(positionOf(marks[1]), "2");
  const AcDbObjectIdArray linked = rowBalloons();
  EXPECT_GE(linked.find(marks[0]), 0);
  EXPECT_GE(linked.find(marks[1]), 0);   // the washer's row now names the clone
}

TEST_F(BalloonCommandsTest, ANewPositionReachesTheRowsBalloons) {
  balloonFor(AcGePoint3d(25, 20, 0), AcGePoint3d(60, 80, 0));
  balloonFor(AcGePoint3d(65, 20, 0), AcGePoint3d(90, 80, 0));   // the second screw, same row
  const AcDbObjectIdArray marks = rowBalloons();
  ASSERT_EQ(marks.length(), 2);
  AcDbObjectId rowId;
  ASSERT_TRUE(tqFindRowByEntity(marks[0], rowId));
  CTQPartEdit edit;
  ASSERT_TRUE(edit.setRowNumbers(rowId, "12", ""));
  EXPECT_EQ(positionOf(marks[0]), "12");
  EXPECT_EQ(positionOf(marks[1]), "12");
}

TEST_F(BalloonCommandsTest, TextOnlyMarksAreCollectedWithADashBetween) {
  makeBlock("TEXTONLY", {{"POS", ""}});
  configure(bomtest::balloonConfig("TEXT"));
  const AcDbObjectId target = balloonFor(AcGePoint3d(25, 20, 0), AcGePoint3d(60, 80, 0));
  const AcDbObjectId added = balloonFor(AcGePoint3d(25, 25, 0), AcGePoint3d(100, 80, 0));
  CTQBalloonCommand command;
  ASSERT_TRUE(command.readBalloon(target));
  EXPECT_EQ(command.kind, 3);
  const double r = command.radius, sy = command.innerScale.sy;
  ASSERT_GT(r, 0);
  // A text-only balloon is picked on its number (1 right of the part's point, 2.5 high).
  script("61,80\n101,80\n90,80\n^C\n");
  tqCmdHorCollect();
  const auto dashes = linesIn(target);
  ASSERT_EQ(dashes.size(), 1u);
  AcDbLine* dash = nullptr;
  ASSERT_EQ(acdbOpenObject(dash, dashes[0], AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(dash->endPoint().x - dash->startPoint().x, 0.3 * sy, 1e-9);
  EXPECT_NEAR(dash->startPoint().x, r, 1e-9);
  dash->close();
  EXPECT_TRUE(added.isErased());
  const AcDbObjectIdArray marks = typeReferences(target);
  ASSERT_EQ(marks.length(), 2);
  EXPECT_NEAR(BalloonTest::positionOf(marks[1]).x, r + 0.3 * sy + r, 1e-9);
}

// A copied balloon shares the original's block and leader: mirroring it is refused with the
// reason and neither moves; the original still mirrors.
TEST_F(BalloonCommandsTest, ACopiedBalloonIsNotMirroredOntoTheOriginal) {
  shapeBlock("FRAME", {{0, 0, 12, 0}, {12, 0, 12, 8}, {12, 8, 0, 8}, {0, 8, 0, 0}}, {}, {{"POS", ""}});
  configure(bomtest::balloonConfig("FRAME"));
  const AcDbObjectId balloon = balloonFor(AcGePoint3d(25, 20, 0), AcGePoint3d(60, 80, 0));
  const AcGePoint3d first = originOf(balloon);
  // COPY's way: the insert with its extended data, 40 to the right.
  AcDbBlockReference* original = nullptr;
  ASSERT_EQ(acdbOpenObject(original, balloon, AcDb::kForRead), Acad::eOk);
  auto* copy = new AcDbBlockReference(original->position() + AcGeVector3d(40, 0, 0), original->blockTableRecord());
  copy->setScaleFactors(original->scaleFactors());
  resbuf* xdata = original->xData();
  original->close();
  copy->setXData(xdata);
  acutRelRb(xdata);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId copyId;
  ASSERT_EQ(space->appendAcDbEntity(copyId, copy), Acad::eOk);
  copy->close();
  space->close();
  script("106,88\n");
  tqCmdBallMirror();
  EXPECT_TRUE(said(173));
  EXPECT_NEAR(originOf(balloon).x, first.x, 1e-9);
  script("66,88\n");
  tqCmdBallMirror();
  EXPECT_NEAR(originOf(balloon).x, 12, 1e-9);
}

TEST_F(BalloonCommandsTest, MirroringTwiceRestoresTheBalloon) {
  shapeBlock("FRAME", {{0, 0, 12, 0}, {12, 0, 12, 8}, {12, 8, 0, 8}, {0, 8, 0, 0}}, {}, {{"POS", ""}});
  configure(bomtest::balloonConfig("FRAME"));
  const AcDbObjectId balloon = balloonFor(AcGePoint3d(25, 20, 0), AcGePoint3d(60, 80, 0));
  const AcGePoint3d first = originOf(balloon);
  EXPECT_NEAR(first.x, 0, 1e-9);   // the leader comes from the left
  script("66,88\n");
  tqCmdBallMirror();
  EXPECT_NEAR(originOf(balloon).x, 12, 1e-9);
  // The service's slot mirrors the same way.
  script("54,88\n");
  CTQPBOMSrv* service = new CTQPBOMSrv;   // the registry frees it
  service->mirrorBalloons(0);
  EXPECT_NEAR(originOf(balloon).x, first.x, 1e-9);
  EXPECT_NEAR(originOf(balloon).y, first.y, 1e-9);
}

TEST_F(BalloonCommandsTest, ABalloonWhoseLeaderWasErasedIsNotTaken) {
  const AcDbObjectId balloon = balloonFor(AcGePoint3d(25, 20, 0), AcGePoint3d(60, 80, 0));
  const AcDbObjectId other = balloonFor(AcGePoint3d(25, 25, 0), AcGePoint3d(100, 80, 0));
  erase(leaderOf(balloon));
  script("65,80\n");
  tqCmdBallMirror();
  EXPECT_TRUE(said(15));
  script("65,80\n^C\n");
  tqCmdHorCollect();
  EXPECT_TRUE(said(15));
  EXPECT_FALSE(other.isErased());
  EXPECT_EQ(typeReferences(balloon).length(), 1);
}

TEST_F(BalloonCommandsTest, WithTheListEditorOpenOnlyTheDrawingCommandsRun) {
  HWND editor = win::createWindow(nullptr);
  FakeStore::keys["REQ|Globals"]["hwnd"] = std::to_string(reinterpret_cast<uintptr_t>(editor));
  tqSetDocProtocolName("REQ");
  script("25,20\n60,60\n\n");
  tqCmdBall2();
  EXPECT_TRUE(balloons().empty());
  script("7\n0,0\n10,10\n\n");
  tqCmdManualBall();
  EXPECT_EQ(balloons().size(), 1u);
  script("0,0\n-10,10\n\n");
  tqCmdBallLeader();
  EXPECT_EQ(modelSpace(AcDbLeader::desc()).size(), 2u);
  ASSERT_FALSE(balloons().empty());
  const AcDbObjectId balloon = balloons()[0];
  const double before = originOf(balloon).x;
  script("15,10\n");
  tqCmdBallMirror();
  EXPECT_NE(transcript().find(bomtest::message(95)), std::string::npos);
  EXPECT_FALSE(said(15));
  EXPECT_EQ(originOf(balloon).x, before);   // a single circle looks the same turned
  win::destroyWindow(editor);
}

TEST_F(BalloonCommandsTest, EditingTheRowOfAPickedMark) {
  writeFormat("ISO_BOM.dft", testsupport::readText(testsupport::env("TORQVANE_SOURCE") +
                                                   "/data/drive_c/Rundholm/Formats/ISO_BOM.dft"));
  serveFolder();
  balloonFor(AcGePoint3d(25, 20, 0), AcGePoint3d(60, 80, 0));
  std::vector<std::string> shown;
  ui->onEditStringMap = [&](CStringList&, CStringList& values, const CArray<int, int>*) {
    shown = bomtest::texts(values);
    return 0;   // Cancel
  };
  script("65,80\n");
  tqCmdEditBallRow();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], "1");   // the screw's row: its position first

  // Something that is no balloon.
  script("25,20\n");
  tqCmdEditBallRow();
  EXPECT_TRUE(said(15));
}

// A row's new item number is a whole number from 1 up that no other row of the bill has, and a
// row's new key is no other row's: anything else is refused with its reason and the dialog asked
// again. A number taken puts the row in item order.
TEST_F(BalloonCommandsTest, EditingARowKeepsNumbersAndKeysUnique) {
  writeFormat("ISO_BOM.dft", testsupport::readText(testsupport::env("TORQVANE_SOURCE") +
                                                   "/data/drive_c/Rundholm/Formats/ISO_BOM.dft"));
  serveFolder();
  balloonFor(AcGePoint3d(25, 20, 0), AcGePoint3d(60, 80, 0));
  // The rows by rank: item number and key.
  auto rows = [&] {
    std::vector<std::string> out;
    TQPBom* bom = nullptr;
    EXPECT_EQ(acdbOpenObject(bom, bomId, AcDb::kForRead), Acad::eOk);
    std::unique_ptr<BomRowIterator> it(bom->rowsByRank());
    bom->close();
    for (; !it->done(); it->step()) {
      TQPBomRow* row = nullptr;
      if (acdbOpenObject(row, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      out.push_back(std::string(row->position()) + " " + row->key());
      row->close();
    }
    return out;
  };
  const std::vector<std::string> before = rows();
  ASSERT_GE(before.size(), 3u);
  // Each answer the dialog gets: the item number, and with `as` the washer's name and
  // designation; then it is cancelled.
  struct Answer {
    const char* position;
    int as;   // 0: the values as shown
  };
  const std::vector<Answer> answers = {{"", 0},   {"0", 0},   {"-1", 0}, {"abc", 0},  {"2.5", 0},
                                       {"99999999999", 0}, {"2", 0}, {"1", 2}};
  size_t asked = 0;
  ui->onEditStringMap = [&](CStringList&, CStringList& values, const CArray<int, int>*) {
    if (asked >= answers.size()) return 0;
    const Answer& answer = answers[asked++];
    std::vector<std::string> shown = bomtest::texts(values);
    shown[0] = answer.position;
    if (answer.as) {
      // The screw's name and designation become the washer's (its key).
      for (std::string& value : shown) {
        if (value == gearbox::kScrew.name) value = gearbox::kWasher.name;
        if (value == gearbox::kScrew.designation) value = gearbox::kWasher.designation;
      }
    }
    values.RemoveAll();
    for (const std::string& v : shown) values.AddTail(v.c_str());
    return 1;
  };
  script("65,80\n");
  tqCmdEditBallRow();
  EXPECT_EQ(asked, answers.size());
  for (const char* refused : {"", "0", "-1", "abc", "2.5", "99999999999"})
    EXPECT_NE(transcript().find(std::string("The item number \"") + refused + "\" is refused"), std::string::npos)
        << refused;
  EXPECT_NE(transcript().find("Item 2 is another row's number"), std::string::npos);
  EXPECT_NE(transcript().find("has that key (its name and designation)"), std::string::npos);
  EXPECT_EQ(rows(), before);   // cancelled at last: nothing changed

  // A free number is taken, and the list follows item order.
  ui->onEditStringMap = [&](CStringList&, CStringList& values, const CArray<int, int>*) {
    std::vector<std::string> shown = bomtest::texts(values);
    shown[0] = " 9 ";
    values.RemoveAll();
    for (const std::string& v : shown) values.AddTail(v.c_str());
    return 1;
  };
  script("65,80\n");
  tqCmdEditBallRow();
  const std::vector<std::string> after = rows();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.back(), "9" + before.front().substr(before.front().find(' ')));
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.end() - 1),
            std::vector<std::string>(before.begin() + 1, before.end()));
}

// The commands that pick a balloon answer a pick of anything else in words and ask again: a line
// or a circle is no balloon (message 15), a pick of empty space finds nothing (message 137); no
// open failure is printed.
TEST_F(BalloonCommandsTest, APickOfNoBalloonIsSaidInWords) {
  AcDbObjectId line;
  ASSERT_EQ(tqAddLine({400, 400, 0}, {420, 400, 0}, line), 1);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* circle = new AcDbCircle(AcGePoint3d(450, 400, 0), AcGeVector3d(0, 0, 1), 5);
  ASSERT_EQ(space->appendAcDbEntity(circle), Acad::eOk);
  circle->close();
  space->close();
  const AcDbObjectId balloon = balloonFor(AcGePoint3d(25, 20, 0), AcGePoint3d(60, 80, 0));

  const struct {
    const char* name;
    void (*command)();
    int prompt;
  } commands[] = {
      {"TQBALLMIRROR", tqCmdBallMirror, 95},
      {"TQEDITBALLROW", tqCmdEditBallRow, 95},
      {"TQHORCOLLECT", tqCmdHorCollect, 14},
      {"TQVERCOLLECT", tqCmdVerCollect, 14},
  };
  const struct {
    const char* what;
    const char* pick;
    int message;
  } picks[] = {
      {"a line", "410,400", 15},
      {"a circle", "455,400", 15},
      {"empty space", "600,600", 137},
  };
  const AcGePoint3d origin = originOf(balloon);
  for (const auto& command : commands)
    for (const auto& pick : picks) {
      SCOPED_TRACE(std::string(command.name) + " on " + pick.what);
      cad::commandLine().clearTranscript();
      script(std::string(pick.pick) + "\n\n");   // the pick, then Enter where it is asked again
      command.command();
      const std::string out = transcript();
      EXPECT_TRUE(said(pick.message)) << out;
      EXPECT_EQ(out.find("open failed"), std::string::npos) << out;
      // Asked again after the message.
      const std::string prompt = bomtest::message(command.prompt);
      EXPECT_NE(out.find(prompt, out.find(bomtest::message(pick.message))), std::string::npos) << out;
    }
  // Nothing was changed by any of them.
  EXPECT_FALSE(balloon.isErased());
  EXPECT_EQ(originOf(balloon), origin);
  EXPECT_EQ(typeReferences(balloon).length(), 1);
}

// A pick that finds nothing is said and asked again, by each command that picks parts.
TEST_F(BalloonCommandsTest, AMissedPickIsSaidAndAskedAgain) {
  const struct {
    const char* name;
    void (*command)();
    const char* answers;   // after the missed pick
  } rows[] = {
      {"TQBALL2", tqCmdBall2, "25,20\n60,60\n80,70\n\n"},
      {"TQBALL1", tqCmdBall1, "25,30\n70,90\n\n"},
  };
  size_t made = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    script(std::string("600,600\n") + row.answers);
    row.command();
    EXPECT_TRUE(said(137));
    EXPECT_EQ(balloons().size(), ++made);
  }
  uiLines({"select 1145 Name", "click 1144", "click 1"});
  script("600,600\n125,80\n150,100\n170,100\n\n");
  tqCmdBallInfo();
  EXPECT_TRUE(said(137));
  EXPECT_EQ(modelSpace(AcDbMText::desc()).size(), 1u);
}

// The key's balloon leader starts on the key: picking that point takes the key, not the leader,
// when picking one part and when selecting parts for a row.
TEST_F(BalloonCommandsTest, APickWhereALeaderStartsTakesThePart) {
  script("125,80\n170,120\n\n");
  tqCmdBall1();
  ASSERT_EQ(balloons().size(), 1u);
  ASSERT_NEAR(leaderVertices(leaderOf(balloons()[0]))[0].x, 120, 1e-9);

  script("120,80\n150,130\n160,130\n\n");
  tqCmdBall2();
  EXPECT_FALSE(said(47));
  script("120,80\n\n\n200,150\n\n");
  tqCmdAutomaticBallX();
  EXPECT_FALSE(said(47));
  const AcDbObjectIdArray marks = rowBalloons();
  ASSERT_EQ(marks.length(), 3);
  for (const AcDbObjectId& mark : marks) EXPECT_EQ(positionOf(mark), positionOf(marks[0]));
}

// Parts leaving the bill take their balloons whole: the insert, its leader and the row's record.
TEST_F(BalloonCommandsTest, DeletingPartsOrTheBillErasesTheirBalloonsWhole) {
  const AcDbObjectId screw = balloonFor(AcGePoint3d(25, 20, 0), AcGePoint3d(60, 80, 0));
  const AcDbObjectId washer = balloonFor(AcGePoint3d(25, 25, 0), AcGePoint3d(100, 80, 0));
  const AcDbObjectId screwLeader = leaderOf(screw), washerLeader = leaderOf(washer);
  ASSERT_EQ(rowBalloons().length(), 2);

  script("25,20\n\n");
  tqCmdDelBomPart();
  EXPECT_TRUE(screw.isErased());
  EXPECT_TRUE(screwLeader.isErased());
  EXPECT_FALSE(washer.isErased());
  EXPECT_EQ(rowBalloons().length(), 1);

  uiLines({"click 1"});   // both boxes checked: the parts lists and the balloons go
  tqCmdDelBom();
  EXPECT_TRUE(washer.isErased());
  EXPECT_TRUE(washerLeader.isErased());
  EXPECT_TRUE(balloons().empty());
  EXPECT_TRUE(modelSpace(AcDbLeader::desc()).empty());
}

// A mark of no row (a manual balloon): its attributes are offered in the attribute editor; OK
// writes them, Cancel keeps them.
TEST_F(BalloonCommandsTest, EditingAMarkWithoutARowEditsItsAttributes) {
  tqRegisterWrapperClasses();   // as the module's start does
  script("7\n0,0\n10,10\n\n\n");
  tqCmdManualBall();
  ASSERT_EQ(balloons().size(), 1u);
  const AcDbObjectId mark = typeReferences(balloons()[0])[0];
  for (const auto& [answer, expected] : {std::pair<int, const char*>{0, "7"}, {1, "12"}}) {
    std::vector<std::string> shown;
    ui->onEditStringMap = [&, answer = answer](CStringList&, CStringList& values, const CArray<int, int>*) {
      shown = bomtest::texts(values);
      values.RemoveAll();
      values.AddTail("12");
      return answer;
    };
    script("15,10\n");
    tqCmdEditBallRow();
    EXPECT_EQ(shown, (std::vector<std::string>{"7"}));
    EXPECT_EQ(positionOf(mark), expected);
  }
}

}  // namespace
