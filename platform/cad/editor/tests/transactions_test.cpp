// Every command one transaction: U takes back all a command made (table records, anonymous
// blocks, dictionary entries, header variables), marks a command sets inside itself are no stops
// for the user's UNDO Back, a cancelled command takes no further input and changes nothing, a
// command that changes nothing leaves no step, and loops stopped at the cancel point are rolled
// back; a repeating command keeps the rounds it finished before an Escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cad/commands.h"
#include "cad/dictionaries.h"
#include "cad/dimensions.h"
#include "cad/dxf.h"
#include "cad/input.h"
#include "cad/sysvars.h"
#include "cad/terminal.h"
#include "cad/transactions.h"
#include "editor_fixture.h"
#include "win/menumodel.h"
#include "win/menus.h"
#include "win/recorder.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/root.h"
#include "win/shell.h"

namespace {

using editortest::EditorTest;

std::vector<int>& asked() {
  static std::vector<int> rcs;
  return rcs;
}

AcDbObjectId appendTo(AcDbObjectId space, AcDbEntity* e) {
  AcDbBlockTableRecord* btr = nullptr;
  AcDbObjectId id;
  if (acdbOpenObject(btr, space, AcDb::kForWrite) != Acad::eOk) {
    delete e;
    return id;
  }
  e->setDatabaseDefaults(btr->database());
  if (btr->appendAcDbEntity(id, e) == Acad::eOk) e->close();
  else delete e;
  btr->close();
  return id;
}

AcDbDatabase* current() { return acDocManagerPtr()->curDocument()->database(); }

AcDbObjectId lineAt(double y) {
  return appendTo(current()->modelSpaceId(), new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(5, y, 0)));
}

// Three prompts, their answers' codes kept.
cad::CommandResult askThrice() {
  for (int k = 0; k < 3; ++k) {
    ads_point p;
    asked().push_back(acedGetPoint(nullptr, "\nPoint: ", p));
  }
  return cad::CommandResult::Ended;
}

// TXASK nested, then a LINE: the codes of both acedCommand calls kept.
cad::CommandResult askNested() {
  asked().push_back(acedCommand(RTSTR, "TXASK", RTSTR, PAUSE, RTNONE));
  asked().push_back(acedCommand(RTSTR, "_.LINE", RTSTR, "0,0", RTSTR, "1,1", RTSTR, "", RTNONE));
  return cad::CommandResult::Ended;
}

// As plug-ins mark their work: a line, its own mark, a line, its own group, an "_e" of a
// group it never began.
cad::CommandResult ownMarks() {
  lineAt(100);
  acedCommand(RTSTR, "_.UNDO", RTSTR, "_M", RTNONE);
  lineAt(101);
  acedCommand(RTSTR, "_.UNDO", RTSTR, "_BE", RTNONE);
  lineAt(102);
  acedCommand(RTSTR, "_.UNDO", RTSTR, "_E", RTNONE);
  acedCommand(RTSTR, "_.UNDO", RTSTR, "_E", RTNONE);
  return cad::CommandResult::Ended;
}

// A block made before the command's own group; a layer, a dimension (an anonymous block), a
// dictionary entry and the extents inside it.
cad::CommandResult tables() {
  AcDbDatabase* db = current();
  AcDbBlockTable* blocks = nullptr;
  AcDbObjectId block;
  if (db->getBlockTable(blocks, AcDb::kForWrite) == Acad::eOk) {
    auto* rec = new AcDbBlockTableRecord;
    rec->setName("TXBLOCK");
    if (blocks->add(block, rec) == Acad::eOk) rec->close();
    else delete rec;
    blocks->close();
  }
  appendTo(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  acedCommand(RTSTR, "_.UNDO", RTSTR, "_BE", RTNONE);
  AcDbLayerTable* layers = nullptr;
  if (db->getLayerTable(layers, AcDb::kForWrite) == Acad::eOk) {
    auto* rec = new AcDbLayerTableRecord;
    rec->setName("TXLAYER");
    AcDbObjectId id;
    if (layers->add(id, rec) == Acad::eOk) rec->close();
    else delete rec;
    layers->close();
  }
  appendTo(db->modelSpaceId(), new AcDbRotatedDimension(0, AcGePoint3d(-500, -500, 0), AcGePoint3d(500, -500, 0),
                                                       AcGePoint3d(0, -600, 0), nullptr, AcDbObjectId()));
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForWrite) == Acad::eOk) {
    auto* x = new AcDbXrecord;
    AcDbObjectId id;
    if (nod->setAt("TXENTRY", x, id) == Acad::eOk) x->close();
    else delete x;
    nod->close();
  }
  db->updateExt();
  acedCommand(RTSTR, "_.UNDO", RTSTR, "_E", RTNONE);
  return cad::CommandResult::Ended;
}

// The same, then a failure.
cad::CommandResult tablesThenFail() {
  tables();
  return cad::CommandResult::Failed;
}

// As a plug-in explodes: every reference of model space walked, exploded, the pieces appended.
cad::CommandResult explodeAll() {
  AcDbDatabase* db = current();
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return cad::CommandResult::Failed;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  ms->close();
  std::vector<AcDbObjectId> refs;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    refs.push_back(id);
  }
  delete it;
  for (AcDbObjectId id : refs) {
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, id, AcDb::kForWrite) != Acad::eOk) continue;
    AcDbVoidPtrArray pieces;
    if (ref->explode(pieces) == Acad::eOk) {
      for (void* p : pieces) appendTo(db->modelSpaceId(), static_cast<AcDbEntity*>(p));
      ref->erase();
    }
    ref->close();
  }
  return cad::CommandResult::Ended;
}

AcDbObjectId addLayer(const char* name) {
  AcDbLayerTable* layers = nullptr;
  AcDbObjectId layer;
  if (current()->getLayerTable(layers, AcDb::kForWrite) != Acad::eOk) return layer;
  auto* rec = new AcDbLayerTableRecord;
  rec->setName(name);
  if (layers->add(layer, rec) == Acad::eOk) rec->close();
  else delete rec;
  layers->close();
  return layer;
}

// As a plug-in draws on a layer of its own: the layer made current, the user's LINE, the layer
// set back; with `fail`, the command then fails.
cad::CommandResult roundsOnALayer(bool fail, const char* command = "_.LINE") {
  AcDbDatabase* db = current();
  const AcDbObjectId layer = addLayer("TXROUNDS");
  const AcDbObjectId before = db->clayer();
  db->setClayer(layer);
  const int rc = acedCommand(RTSTR, command, RTNONE);
  db->setClayer(before);
  return fail ? cad::CommandResult::Failed : rc == RTCAN ? cad::CommandResult::Cancelled : cad::CommandResult::Ended;
}
cad::CommandResult roundsThenEnd() { return roundsOnALayer(false); }
cad::CommandResult plineRoundsThenEnd() { return roundsOnALayer(false, "_.PLINE"); }

// The same layer set-up round a loop of its own: a line from the origin to each point, each a
// round; the layer set back however the loop ends.
cad::CommandResult loopOnALayer() {
  AcDbDatabase* db = current();
  const AcDbObjectId layer = addLayer("TXLOOP");
  const AcDbObjectId before = db->clayer();
  db->setClayer(layer);
  ads_point p;
  int rc;
  while ((rc = acedGetPoint(nullptr, "\nPoint: ", p)) == RTNORM) {
    appendTo(db->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(p[0], p[1], 0)));
    acedKeepRound();
  }
  db->setClayer(before);
  return rc == RTCAN ? cad::CommandResult::Cancelled : cad::CommandResult::Ended;
}
cad::CommandResult roundsThenFail() { return roundsOnALayer(true); }

// As a plug-in's round that runs a command, on a layer of its own: a line, then everything copied
// by the point given, a round each (whatever the copy answered); the layer set back at the end.
cad::CommandResult copyRoundsOnALayer() {
  AcDbDatabase* db = current();
  const AcDbObjectId layer = addLayer("TXCOPIES");
  const AcDbObjectId before = db->clayer();
  db->setClayer(layer);
  ads_point p;
  int rc;
  for (int k = 0; (rc = acedGetPoint(nullptr, "\nPoint: ", p)) == RTNORM; ++k) {
    lineAt(-10 - k);
    acedCommand(RTSTR, "_.COPY", RTSTR, "_ALL", RTSTR, "", RTSTR, "0,0", RTPOINT, p, RTNONE);
    acedKeepRound();
  }
  db->setClayer(before);
  return rc == RTCAN ? cad::CommandResult::Cancelled : cad::CommandResult::Ended;
}

// As a plug-in's loop of few, slow steps: a line each, the keys looked at after each.
cad::CommandResult fewSteps() {
  for (int k = 0; k < 3; ++k) {
    lineAt(200 + k);
    if (cad::cancelPointNow()) break;
  }
  return cad::CommandResult::Ended;
}

// As a plug-in that goes on after a prompt or a loop was cancelled: a message box and a popup
// menu, their answers kept.
cad::CommandResult boxesAfter(bool loop) {
  ads_point p;
  if (loop) {
    for (int k = 0; k < 20000; ++k) cad::cancelPoint();
  } else {
    asked().push_back(acedGetPoint(nullptr, "\nPoint: ", p));
  }
  asked().push_back(win::messageBox("Replace the part?", "Torqvane", MB_OKCANCEL));
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 11, "&Edit");
  asked().push_back(static_cast<int>(win::showMenu(menu, 0, 0).id));
  DestroyMenu(menu);
  return cad::CommandResult::Ended;
}
cad::CommandResult boxesAfterPrompt() { return boxesAfter(false); }
cad::CommandResult boxesAfterLoop() { return boxesAfter(true); }

// As a plug-in opens what it may change: a header variable set and set back, every entity of
// model space opened for write and closed as it was, through a transaction, upgraded from read
// and plainly; with `move`, the last then opened once more and moved.
cad::CommandResult touch(bool move) {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, current()->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return cad::CommandResult::Failed;
  for (AcDbObjectId id : ms->entityIds())
    if (!id.isErased()) ids.push_back(id);
  ms->close();
  // a header variable set for a while and set back
  cad::HeaderValue arrow;
  current()->getHeaderVar("DIMBLK", arrow);
  current()->setHeaderVar("DIMBLK", cad::HeaderValue::text("_DOT"));
  current()->setHeaderVar("DIMBLK", arrow);
  AcDbTransactionManager* tm = current()->transactionManager();
  for (AcDbObjectId id : ids) {
    tm->startTransaction();
    AcDbObject* o = nullptr;
    tm->getObject(o, id, AcDb::kForWrite);
    tm->endTransaction();
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) == Acad::eOk) {
      if (e->upgradeOpen() == Acad::eOk) e->downgradeOpen();
      e->close();
    }
    if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) {
      e->setColorIndex(e->colorIndex());
      e->close();
    }
  }
  AcDbEntity* e = nullptr;
  if (move && !ids.empty() && acdbOpenObject(e, ids.back(), AcDb::kForWrite) == Acad::eOk) {
    e->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 7, 0)));
    e->close();
  }
  return cad::CommandResult::Ended;
}
cad::CommandResult touchOnly() { return touch(false); }
cad::CommandResult touchThenMove() { return touch(true); }

// A setting in a profile file and one in the user's registry hive, then a point.
cad::CommandResult settingsThenPoint() {
  WritePrivateProfileString("Last", "width", "7", win::rootPath("bin/tx.ini").c_str());
  win::regSetString(HKEY_CURRENT_USER, "Software\\Tx", "width", "7");
  ads_point p;
  return acedGetPoint(nullptr, "\nPoint: ", p) == RTNORM ? cad::CommandResult::Ended : cad::CommandResult::Cancelled;
}

class TransactionsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    static const bool registered = [] {
      cad::addHostCommand("TXASK", askThrice);
      cad::addHostCommand("TXTWICE", askNested);
      cad::addHostCommand("TXMARKS", ownMarks);
      cad::addHostCommand("TXTABLES", tables);
      cad::addHostCommand("TXFAIL", tablesThenFail);
      cad::addHostCommand("TXEXPLODE", explodeAll);
      cad::addHostCommand("TXBOXES", boxesAfterPrompt);
      cad::addHostCommand("TXLOOPBOXES", boxesAfterLoop);
      cad::addHostCommand("TXFEW", fewSteps);
      cad::addHostCommand("TXTOUCH", touchOnly);
      cad::addHostCommand("TXTOUCHMOVE", touchThenMove);
      cad::addHostCommand("TXROUNDS", roundsThenEnd);
      cad::addHostCommand("TXROUNDSFAIL", roundsThenFail);
      cad::addHostCommand("TXLOOP", loopOnALayer);
      cad::addHostCommand("TXCOPYROUNDS", copyRoundsOnALayer);
      cad::addHostCommand("TXPROUNDS", plineRoundsThenEnd);
      cad::addHostCommand("TXSETTINGS", settingsThenPoint);
      return true;
    }();
    (void)registered;
    asked().clear();
  }
  // The drawing as a file holds it, less the next handle (handles taken are not given back).
  std::string drawing() {
    std::string text;
    EXPECT_EQ(cad::writeDxfText(db, text), Acad::eOk);
    const size_t at = text.find("$HANDSEED\n");
    if (at != std::string::npos) {
      const size_t end = text.find('\n', text.find('\n', text.find('\n', at) + 1) + 1);
      text.erase(at, end - at);
    }
    return text;
  }
  int blockCount() {
    AcDbBlockTable* t = nullptr;
    if (db->getBlockTable(t, AcDb::kForRead) != Acad::eOk) return -1;
    int n = 0;
    for (AcDbObjectId id : t->recordIds())
      if (!id.isErased()) ++n;
    t->close();
    return n;
  }
  bool said(const std::string& text) { return transcript().find(text) != std::string::npos; }
};

// After an Escape the command's later prompts answer "cancelled" at once: the next line of the
// input is read at the command prompt, not taken as an answer.
TEST_F(TransactionsTest, AnEscapeCancelsEveryLaterPrompt) {
  run("TXASK 1,1\n^C\n(princ \"NEXT\")\n");
  EXPECT_EQ(asked(), (std::vector<int>{RTNORM, RTCAN, RTCAN}));
  EXPECT_TRUE(said("NEXT")) << transcript();
  // an Escape in a nested command cancels the command around it: its acedCommand runs nothing
  asked().clear();
  run("TXTWICE 1,1 ^C\n(princ \"NEXT\")\n");
  EXPECT_EQ(asked(), (std::vector<int>{RTNORM, RTCAN, RTCAN, RTCAN, RTCAN}));
  EXPECT_EQ(countEntities(), 0);
}

// Message boxes and menus pass the same gate as prompts: after an Escape at a prompt or a loop
// stopped at the cancel point they end as cancelled, and the answers queued stay queued.
TEST_F(TransactionsTest, BoxesAndMenusOfACancelledCommandTakeNoAnswer) {
  const struct {
    const char* lines;
    std::vector<int> codes;   // the prompt's (when asked), the box's, the menu item chosen
    std::vector<std::string> left;
  } cases[] = {
      {"TXBOXES\n1,1\n%answer OK\n%answer &Edit\n", {RTNORM, IDOK, 11}, {}},
      {"TXBOXES\n^C\n%answer OK\n%answer &Edit\n", {RTCAN, IDCANCEL, 0}, {"OK", "&Edit"}},
      {"%answer OK\n%answer &Edit\n%hold Escape\nTXLOOPBOXES\n%release Escape\n", {IDCANCEL, 0}, {"OK", "&Edit"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    asked().clear();
    win::answers().clear();
    run(std::string(c.lines) + "(princ \"NEXT\")\n");
    EXPECT_EQ(asked(), c.codes);
    EXPECT_EQ(win::answers().pending(), c.left);
    EXPECT_TRUE(said("NEXT")) << transcript();
  }
  win::answers().clear();
}

// The user's UNDO Back goes back to the user's mark, through every mark and group a command set
// inside itself; U takes such a command back whole.
TEST_F(TransactionsTest, MarksInsideACommandStopNoUndo) {
  line(0, -1, 5, -1);
  run("UNDO M\nLINE 0,0 5,0 \nTXMARKS\n");
  EXPECT_EQ(countEntities(), 5);
  run("UNDO B\n");
  EXPECT_EQ(countEntities(), 1);
  run("LINE 0,0 5,0 \nTXMARKS\nU\n");
  EXPECT_EQ(countEntities(), 2);
  run("U\n");
  EXPECT_EQ(countEntities(), 1);
  // a group the user began stays open through a command that ends a group it never began
  run("UNDO BE\nTXMARKS\nLINE 0,0 5,0 \nUNDO E\nU\n");
  EXPECT_EQ(countEntities(), 1);
}

// U after a command leaves nothing of it: records, a block made before its own group, the
// anonymous block of a dimension, a dictionary entry, the extents; a command that fails leaves
// nothing either.
TEST_F(TransactionsTest, UndoTakesBackTablesBlocksEntriesAndHeader) {
  line(0, 0, 5, 5);
  const std::string before = drawing();
  const int blocks = blockCount();
  const AcGePoint3d extmin = db->extmin();
  run("TXTABLES\n");
  ASSERT_EQ(blockCount(), blocks + 2);  // TXBLOCK and the dimension's
  EXPECT_DOUBLE_EQ(db->extmin().x, -500);
  run("U\n");
  EXPECT_EQ(blockCount(), blocks);
  EXPECT_EQ(db->extmin(), extmin);
  resbuf* layer = acdbTblSearch("LAYER", "TXLAYER", 0);
  EXPECT_EQ(layer, nullptr);
  acutRelRb(layer);
  EXPECT_EQ(drawing(), before);
  run("TXFAIL\n");
  EXPECT_EQ(drawing(), before);
  EXPECT_EQ(db->extmin(), extmin);
}

// A command that opens objects for write and changes nothing leaves no step: U after it takes
// back the command before it. One that changes an object it opened unchanged before in the same
// step is taken back whole.
TEST_F(TransactionsTest, ACommandThatChangesNothingLeavesNoStep) {
  line(0, 0, 5, 0);
  run("LINE 0,1 5,1 \n");
  const std::string drawn = drawing();
  const int steps = db->undoJournal().stepCount();
  run("TXTOUCH\n");
  EXPECT_EQ(db->undoJournal().stepCount(), steps);
  EXPECT_EQ(drawing(), drawn);
  run("U\n");
  EXPECT_EQ(countEntities(), 1);
  run("TXTOUCHMOVE\n");
  EXPECT_EQ(db->undoJournal().stepCount(), steps);
  EXPECT_NE(drawing(), drawn);
  run("U\n");
  AcDbLine* first = nullptr;
  ASSERT_EQ(acdbOpenObject(first, modelSpaceIds().front(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(first->startPoint(), AcGePoint3d(0, 0, 0));
  first->close();
}

// A loop stopped at the cancel point (Escape held down) leaves the drawing as it was, and the
// session reads on at the command prompt.
TEST_F(TransactionsTest, AStoppedLoopChangesNothing) {
  run("LINE 0,0 1,0 \nBLOCK M 0,0 L \n");
  const struct {
    const char* what;
    std::string lines;  // run with Escape held from the prompt after the selection
    bool none;          // under UNDO Control None
  } cases[] = {
      {"COPY", "COPY ALL \n%hold Escape\n0,0 3,3\n", false},
      {"COPY, Control None", "COPY ALL \n%hold Escape\n0,0 3,3\n", true},
      {"MOVE", "MOVE ALL \n%hold Escape\n0,0 3,3\n", false},
      {"MIRROR", "MIRROR ALL \n%hold Escape\n0,0 0,1 N\n", false},
      {"EXPLODE of a multiple insert", "%hold Escape\nEXPLODE L \n", false},
      {"a plug-in's explode", "%hold Escape\nTXEXPLODE\n", false},
      {"a plug-in's loop of few steps", "%hold Escape\nTXFEW\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run("ERASE ALL \n");
    if (c.lines.find("EXPLODE") != std::string::npos) {
      run("(entmake '((0 . \"INSERT\") (2 . \"M\") (10 5.0 0.0 0.0) (70 . 300) (71 . 60) (44 . 2.0) (45 . 2.0)))\n");
    } else {
      for (int i = 0; i < 20000; ++i) line(i, 0, i, 1);
    }
    if (c.none) run("UNDO C N\n");
    ASSERT_TRUE(cad::saveDocument(doc, root.native("saved.dxf").c_str()));
    const std::string before = drawing();
    const int steps = db->undoJournal().stepCount();
    cad::commandLine().clearTranscript();
    run(c.lines + "%release Escape\n(princ \"NEXT\")\n");
    EXPECT_TRUE(said("*Cancel*")) << transcript();
    EXPECT_TRUE(said("NEXT")) << transcript();
    EXPECT_EQ(drawing(), before);
    EXPECT_EQ(db->undoJournal().stepCount(), steps);
    EXPECT_EQ(cad::getSysVarInt("DBMOD", -1), 0);  // nothing to save
    run("UNDO C A\n");
  }
}

// A repeating command ended by Escape keeps the rounds it finished as Enter at that prompt leaves
// them, and one U takes them back; the round in progress goes, and so does set-up no kept round
// uses (TEXT's height, the layer a command draws on); what the command sets back after the Escape
// (the current layer) stays as it set it. A failure after finished rounds keeps nothing.
TEST_F(TransactionsTest, EscapeKeepsTheRoundsACommandFinished) {
  const struct {
    const char* enter;   // "": the drawing as before
    const char* escape;
  } cases[] = {
      {"LINE 0,0 1,0 2,2 \n", "LINE 0,0 1,0 2,2 ^C\n"},
      {"LINE 0,0 1,0 2,2 U \n", "LINE 0,0 1,0 2,2 U ^C\n"},
      {"", "LINE 0,0 ^C\n"},
      {"PLINE 0,0 1,0 2,2 \n", "PLINE 0,0 1,0 2,2 ^C\n"},
      {"PLINE 0,0 1,0 \n", "PLINE 0,0 1,0 W ^C\n"},
      {"PLINE 0,0 1,0 A \n", "PLINE 0,0 1,0 A S 2,2 ^C\n"},
      {"COPY L \nM 0,0 5,5 6,6 \n", "COPY L \nM 0,0 5,5 6,6 ^C\n"},
      {"", "COPY L \n0,0 ^C\n"},
      {"OFFSET 1 0.2,0 0.2,1 0.2,1 0.2,2 \n", "OFFSET 1 0.2,0 0.2,1 0.2,1 0.2,2 0.2,2 ^C\n"},
      {"", "OFFSET 1 0.2,0 ^C\n"},
      {"TRIM \n0.6,0 \n", "TRIM \n0.6,0 ^C\n"},
      {"XLINE 0,0 1,1 2,3 \n", "XLINE 0,0 1,1 2,3 ^C\n"},
      {"XLINE H 0,3 \n", "XLINE H 0,3 ^C\n"},
      {"RAY 0,0 1,1 \n", "RAY 0,0 1,1 ^C\n"},
      {"TEXT 0,0 1.5 0\nab\ncd\n\n", "TEXT 0,0 1.5 0\nab\ncd\n^C\n"},
      {"", "TEXT 0,0 1.5 0\n^C\n"},
      {"SOLID 0,0 1,0 0,1 1,1 \n", "SOLID 0,0 1,0 0,1 1,1 ^C\n"},
      {"TXROUNDS 0,0 1,0 2,2 \n", "TXROUNDS 0,0 1,0 2,2 ^C\n"},
      {"", "TXROUNDS 0,0 ^C\n"},
      {"TXPROUNDS 0,0 1,0 \n", "TXPROUNDS 0,0 1,0 ^C\n"},
      {"", "TXPROUNDS 0,0 ^C\n"},
      {"", "TXROUNDSFAIL 0,0 1,0 2,2 \n"},
      {"TXLOOP 1,1 2,3 \n", "TXLOOP 1,1 2,3 ^C\n"},
      {"", "TXLOOP ^C\n"},
  };
  line(0, 0, 1, 0);
  line(0.5, -1, 0.5, 1);
  line(0.7, -1, 0.7, 1);
  run("%snapshot before\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.escape);
    cad::commandLine().clearTranscript();
    if (*c.enter) run(std::string(c.enter) + "%snapshot enter\nU\n%snapshot = before\n");
    run(std::string(c.escape) + "(princ \"NEXT\")\n" + (*c.enter ? "%snapshot ~ enter\nU\n" : "") +
        "%snapshot = before\n");
    EXPECT_TRUE(said("NEXT")) << transcript();
    EXPECT_FALSE(said("differs")) << transcript();
    EXPECT_FALSE(said("%snapshot:")) << transcript();
  }
}

// Escape at a transparent command's prompt cancels it and the command it interrupted, which
// keeps the rounds it finished: the next line is read at the Command prompt.
TEST_F(TransactionsTest, EscapeInATransparentCommandEndsTheOneItInterrupted) {
  for (const char* lines : {"LINE 0,0 1,0 'ZOOM\n^C\n2,2\n\n", "LINE 0,0 1,0 'DIST 0,0\n^C\n2,2\n\n"}) {
    SCOPED_TRACE(lines);
    run("ERASE ALL \n");
    cad::commandLine().clearTranscript();
    run(lines);
    EXPECT_EQ(countEntities(), 1);
    EXPECT_TRUE(said("Unknown command \"2,2\"")) << transcript();
  }
}

// As a module sets up each drawing it is loaded into: units, a text height and a layer.
class SetUpDrawings : public AcApDocManagerReactor {
 public:
  void documentCreated(AcApDocument* doc) override {
    AcDbDatabase* d = doc->database();
    d->setHeaderVar("INSUNITS", cad::HeaderValue::shortValue(4));
    d->setHeaderVar("TEXTSIZE", cad::HeaderValue::realValue(3.5));
    AcDbLayerTable* layers = nullptr;
    if (d->getLayerTable(layers, AcDb::kForWrite) != Acad::eOk) return;
    auto* rec = new AcDbLayerTableRecord;
    rec->setName("SETUP");
    AcDbObjectId id;
    if (layers->add(id, rec) == Acad::eOk) rec->close();
    else delete rec;
    layers->close();
  }
};

// The drawing as opened, with what the modules set up in it, is the bottom of the undo list: U,
// UNDO n and UNDO Back without a mark stop there and say so, also after a cancelled command,
// whether the drawing is new or read from a file.
TEST_F(TransactionsTest, UndoStopsAtTheDrawingAsOpened) {
  line(0, 0, 5, 5);
  const std::string file = root.native("opened.dxf");
  ASSERT_TRUE(cad::saveDocument(doc, file.c_str()));
  SetUpDrawings setUp;
  acDocManagerPtr()->addReactor(&setUp);
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "opened" : "new");
    doc = fromFile ? cad::openDocument(file.c_str()) : cad::newDocument("SetUp.dwg");
    ASSERT_NE(doc, nullptr);
    db = doc->database();
    const std::string opened = drawing();
    ASSERT_NE(opened.find("SETUP"), std::string::npos);
    for (const char* undo : {"U\n", "UNDO 3\n", "UNDO B\n", "CIRCLE 0,0 ^C\nU\n", "LINE 1,1 2,2 \nUNDO 2\n"}) {
      SCOPED_TRACE(undo);
      cad::commandLine().clearTranscript();
      run(undo);
      EXPECT_TRUE(said("Everything has been undone")) << transcript();
      EXPECT_EQ(drawing(), opened);
    }
  }
  acDocManagerPtr()->removeReactor(&setUp);
}

// An AutoLISP expression typed at the command prompt is an undo step of its own: U after it
// leaves the command before it.
TEST_F(TransactionsTest, AnExpressionAtTheCommandPromptIsAStepOfItsOwn) {
  const char* expressions[] = {
      "(entmake '((0 . \"LINE\") (10 0.0 9.0 0.0) (11 5.0 9.0 0.0)))",
      "(entmod (subst '(8 . \"L2\") (assoc 8 (entget (entlast))) (entget (entlast))))",
      "(setvar \"TEXTSIZE\" 7.5)",
  };
  for (const char* expression : expressions) {
    SCOPED_TRACE(expression);
    run("ERASE ALL \nLINE 0,0 5,0 \n");
    const std::string drawn = drawing();
    run(std::string(expression) + "\n");
    ASSERT_NE(drawing(), drawn);
    run("U\n");
    EXPECT_EQ(drawing(), drawn);
  }
}

// The settings files a command wrote are part of its step: U, UNDO Back and an Escape put back
// what they held (a file the command made goes), unless another program wrote one since, which
// is said and stays as that program left it.
TEST_F(TransactionsTest, UndoAndEscapeSetBackTheSettingsACommandWrote) {
  ASSERT_TRUE(root.write("bin/tx.ini", "[Last]\r\nwidth=5\r\n"));
  ASSERT_TRUE(win::regSetString(HKEY_CURRENT_USER, "Software\\Tx", "width", "5"));
  const std::string hive = root.read("registry/HKCU.reg");
  for (const char* taken : {"TXSETTINGS 1,1\nU\n", "TXSETTINGS ^C\n", "UNDO M\nTXSETTINGS 1,1\nUNDO B\n",
                            "TXSETTINGS 1,1\nLINE 0,0 1,0 \nUNDO 2\n"}) {
    SCOPED_TRACE(taken);
    run(taken);
    EXPECT_EQ(root.read("bin/tx.ini"), "[Last]\r\nwidth=5\r\n");
    EXPECT_EQ(root.read("registry/HKCU.reg"), hive);
    EXPECT_EQ(win::regGetString(HKEY_CURRENT_USER, "Software\\Tx", "width"), std::optional<std::string>("5"));
  }
  run("TXSETTINGS 1,1\n");
  EXPECT_EQ(root.read("bin/tx.ini"), "[Last]\r\nwidth=7\r\n");
  ASSERT_TRUE(root.write("bin/tx.ini", "[Last]\r\nwidth=9\r\n"));  // another program
  cad::commandLine().clearTranscript();
  run("U\n");
  EXPECT_TRUE(said("The settings of " + root.native("bin/tx.ini") +
                   " are not set back: another program changed them since.")) << transcript();
  EXPECT_EQ(root.read("bin/tx.ini"), "[Last]\r\nwidth=9\r\n");
  EXPECT_EQ(root.read("registry/HKCU.reg"), hive);
  // A file the command made goes with it.
  ASSERT_TRUE(std::filesystem::remove(root.native("bin/tx.ini")));
  run("TXSETTINGS 1,1\nU\n");
  EXPECT_FALSE(std::filesystem::exists(root.native("bin/tx.ini")));
  // "%snapshot" holds the settings files the session wrote, and names a line that differs.
  run("TXSETTINGS 1,1\n%snapshot st\n");
  ASSERT_TRUE(root.write("bin/tx.ini", "[Last]\r\nwidth=3\r\n"));
  run("%snapshot = st\n");
  EXPECT_TRUE(said("%snapshot st: differs in bin/tx.ini: line 2 width=3 where it was line 2 width=7.")) << transcript();
}

// UNDO Control One keeps the last step alone: U takes back the last command, and nothing before.
TEST_F(TransactionsTest, UndoControlOneKeepsTheLastStep) {
  run("LINE 0,0 1,0 \nUNDO C O\nLINE 0,1 1,1 \nLINE 0,2 1,2 \nUNDO\n\n");
  EXPECT_TRUE(said("Control = One")) << transcript();
  EXPECT_EQ(countEntities(), 2);
  cad::commandLine().clearTranscript();
  run("U\n");
  EXPECT_TRUE(said("Everything has been undone")) << transcript();
  EXPECT_EQ(countEntities(), 2);
  run("UNDO C A\nLINE 0,3 1,3 \nLINE 0,4 1,4 \nUNDO 2\n");
  EXPECT_EQ(countEntities(), 2);
}

}  // namespace

namespace {

// A round in which the cancel point stopped a loop (Escape held down while the copies or the cuts
// are made) did not run to its end: it is taken back whole, and the rounds finished before it
// stay as Enter at its first prompt leaves them (one U takes them back). The same when the loop
// is in a command the round runs, and what the command sets back after the stop (the current
// layer) stays as it set it.
TEST_F(TransactionsTest, ARoundTheCancelPointStoppedIsTakenBackWhole) {
  const struct {
    const char* enter;  // "": the drawing as before
    const char* held;   // Escape held from the last line's answer on
  } cases[] = {
      /* 1 */ {"", "COPY ALL \nM 0,0\n%hold Escape\n3,3\n"},
      /* 2 */ {"COPY ALL \nM 0,0 3,3 \n", "COPY ALL \nM 0,0 3,3\n%hold Escape\n5,5\n"},
      /* 3 */ {"", "TRIM L \nF -1,0.8 10001,0.8\n%hold Escape\n\n"},
      /* 4 */ {"TRIM L \n5,0.9\n\n", "TRIM L \n5,0.9\nF -1,0.8 10001,0.8\n%hold Escape\n\n"},
      /* 5 */ {"", "TXCOPYROUNDS\n%hold Escape\n3,3\n"},
      /* 6 */ {"TXCOPYROUNDS 3,3 \n", "TXCOPYROUNDS 3,3\n%hold Escape\n5,5\n"},
  };
  for (int i = 0; i < 10000; ++i) line(i, 0, i, 1);
  line(-1, 0.5, 10001, 0.5);
  run("%snapshot before\n");
  const int steps = db->undoJournal().stepCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    cad::commandLine().clearTranscript();
    if (*c.enter) run(std::string(c.enter) + "%snapshot enter\nU\n%snapshot = before\n");
    run(std::string(c.held) + "%release Escape\n(princ \"NEXT\")\n" + (*c.enter ? "%snapshot ~ enter\nU\n" : "") +
        "%snapshot = before\n");
    EXPECT_TRUE(said("*Cancel*")) << transcript();
    EXPECT_TRUE(said("NEXT")) << transcript();
    EXPECT_FALSE(said("differs")) << transcript();
    EXPECT_FALSE(said("%snapshot:")) << transcript();
    EXPECT_EQ(db->undoJournal().stepCount(), steps);
  }
}

}  // namespace

namespace {

// What an AutoLISP expression typed at the Command prompt does is one undo step, whatever it runs
// and in whatever order: one U takes all of it back and nothing of the command before it. The
// same for a c: function it calls, ended at its prompt by Enter or by Escape.
TEST_F(TransactionsTest, AnExpressionAtTheCommandPromptIsOneStep) {
  const std::string line = "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))";
  const std::string lineCommand = "(command \"_line\" \"0,0\" \"2,2\" \"\")";
  const std::string circle = "(command \"_circle\" \"5,5\" \"2\")";
  run("(defun c:txlisp () " + lineCommand + " " + line + " (getpoint \"\\nPick: \") " + circle + " (princ))\n");
  const std::string cases[] = {
      /* 1 */ "(progn " + line + " " + circle + ")\n",
      /* 2 */ "(progn " + circle + " " + line + ")\n",
      /* 3 */ "(progn " + lineCommand + " " + circle + ")\n",
      /* 4 */ "(progn " + lineCommand + " " + line + " " + circle + " " + line + ")\n",
      /* 5 */ "(c:txlisp)\n\n",
      /* 6 */ "(c:txlisp)\n^C\n",
      /* 7 */ "(progn " + lineCommand + " (command \"_u\") " + circle + " " + line + ")\n",
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c);
    cad::commandLine().clearTranscript();
    run("LINE 0,-5 5,-5 \n%snapshot before\n");
    const std::string before = drawing();
    run(c + "(princ \"NEXT\")\n");
    EXPECT_TRUE(said("NEXT")) << transcript();
    EXPECT_NE(drawing(), before) << transcript();
    run("U\n%snapshot = before\nU\n");
    EXPECT_FALSE(said("differs")) << transcript();
    EXPECT_EQ(countEntities(), 0) << transcript();
  }
}

// A c: function defined in AutoLISP runs as a command when its name is typed at the Command
// prompt (HELP lists it): one step that U takes back; an Escape at its prompt takes it back whole.
TEST_F(TransactionsTest, ACFunctionRunsAsACommand) {
  run("(defun c:txlisp () (command \"_line\" \"0,0\" \"2,2\" \"\") (getpoint \"\\nPick: \") "
      "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0))) (princ))\n"
      "LINE 0,-5 5,-5 \n%snapshot before\nHELP\n");
  EXPECT_NE(transcript().find(" TXLISP"), std::string::npos) << transcript();
  run("TXLISP\n\n");
  EXPECT_FALSE(said("Unknown command")) << transcript();
  EXPECT_EQ(countEntities(), 3);
  run("U\n%snapshot = before\nTXLISP\n^C\n(princ \"NEXT\")\n%snapshot = before\n");
  EXPECT_TRUE(said("NEXT")) << transcript();
  EXPECT_FALSE(said("differs")) << transcript();
  // a name defined as a variable, not a function, is no command
  cad::commandLine().clearTranscript();
  run("(setq c:txvalue 1)\nTXVALUE\n");
  EXPECT_TRUE(said("Unknown command \"TXVALUE\"")) << transcript();
}

// UNDO with more steps than a count holds names the limit.
TEST_F(TransactionsTest, UndoNamesTheLimitOfItsCount) {
  run("UNDO 99999\n1\n");
  EXPECT_TRUE(said("The value must lie between 1 and 32767.")) << transcript();
}

}  // namespace
