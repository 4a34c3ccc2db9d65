// Undo: steps, groups, marks and "back", creation, change and erasure of entities, table records,
// extended data and header variables; transactions ending and aborting, nested.
#include <array>

#include "cad/curves.h"
#include "cad/dictionaries.h"
#include "cad/dxf.h"
#include "cad/tables.h"
#include "support.h"

using namespace cadtest;

class UndoTest : public DbTest {
 protected:
  AcDbObjectId addLine(double y) {
    AcDbBlockTableRecord* btr = nullptr;
    acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForWrite);
    auto* line = new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(10, y, 0));
    AcDbObjectId id;
    btr->appendAcDbEntity(id, line);
    line->close();
    btr->close();
    return id;
  }
  int liveEntities() {
    int n = 0;
    AcDbBlockTableRecord* btr = nullptr;
    acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    btr->newIterator(it);
    for (; !it->done(); it->step()) ++n;
    delete it;
    btr->close();
    return n;
  }
  double endX(AcDbObjectId id) {
    AcDbLine* l = nullptr;
    if (acdbOpenObject(l, id, AcDb::kForRead) != Acad::eOk) return -1;
    double x = l->endPoint().x;
    l->close();
    return x;
  }
  void setEndX(AcDbObjectId id, double x) {
    AcDbLine* l = nullptr;
    ASSERT_EQ(acdbOpenObject(l, id, AcDb::kForWrite), Acad::eOk);
    l->setEndPoint(AcGePoint3d(x, l->endPoint().y, 0));
    l->close();
  }
  cad::UndoJournal& undo() { return db->undoJournal(); }
};

TEST_F(UndoTest, BackToMarkRestoresEverythingAfterIt) {
  AcDbObjectId keep = addLine(0);
  undo().newStep();
  undo().mark();
  undo().newStep();
  AcDbObjectId made = addLine(1);
  setEndX(keep, 99);
  undo().newStep();
  db->setDimlfac(0.5);
  db->setHeaderVar("USERR2", cad::HeaderValue::realValue(2.0));
  acdbRegApp("ZELKO");
  ads_name name;
  acdbGetAdsName(name, keep);
  Chain l(acdbEntGet(name));
  resbuf* t = l.rb;
  while (t->rbnext) t = t->rbnext;
  t->rbnext = acutBuildList(-3, 1001, "ZELKO", 1000, "x", 0);
  ASSERT_EQ(acdbEntMod(l), RTNORM);
  ASSERT_TRUE(undo().backToMark());
  EXPECT_TRUE(made.isErased());
  EXPECT_DOUBLE_EQ(endX(keep), 10);
  EXPECT_DOUBLE_EQ(db->dimlfac(), 1.0);
  cad::HeaderValue v;
  db->getHeaderVar("USERR2", v);
  EXPECT_DOUBLE_EQ(v.r, 0.0);
  Chain apps(acutBuildList(RTSTR, "*", 0));
  Chain got(acdbEntGetX(name, apps));
  EXPECT_EQ(group(got, 1001), nullptr);
  Chain app(acdbTblSearch("APPID", "ZELKO"));
  EXPECT_EQ(app.rb, nullptr);
  EXPECT_EQ(liveEntities(), 1);
}

TEST_F(UndoTest, StepsGroupsAndHarmlessEnd) {
  AcDbObjectId a = addLine(0);
  undo().newStep();
  undo().beginGroup();
  addLine(1);
  undo().newStep();  // inside a group: no separate step
  addLine(2);
  undo().endGroup();
  undo().endGroup();  // no open group: harmless
  undo().newStep();
  setEndX(a, 5);
  EXPECT_EQ(liveEntities(), 3);
  EXPECT_EQ(undo().undoSteps(1), 1);  // the change of a
  EXPECT_DOUBLE_EQ(endX(a), 10);
  EXPECT_EQ(liveEntities(), 3);
  EXPECT_EQ(undo().undoSteps(1), 1);  // the whole group
  EXPECT_EQ(liveEntities(), 1);
  EXPECT_EQ(undo().undoSteps(5), 1);  // only one step left
  EXPECT_EQ(liveEntities(), 0);
  EXPECT_FALSE(undo().backToMark());  // no mark: everything undone already
}

TEST_F(UndoTest, RecordsAndBlocksComeAndGo) {
  undo().newStep();
  undo().mark();
  AcDbLayerTable* lt = nullptr;
  db->getLayerTable(lt, AcDb::kForWrite);
  auto* rec = new AcDbLayerTableRecord;
  rec->setName("TEMP");
  lt->add(rec);
  rec->close();
  lt->close();
  Chain blk(acutBuildList(RTDXF0, "BLOCK", 2, "B1", 70, 0, 10, std::array<double, 3>{0, 0, 0}.data(), 0));
  acdbEntMake(blk);
  Chain line(acutBuildList(RTDXF0, "LINE", 10, std::array<double, 3>{0, 0, 0}.data(), 11, std::array<double, 3>{1, 0, 0}.data(), 0));
  acdbEntMake(line);
  Chain end(acutBuildList(RTDXF0, "ENDBLK", 0));
  ASSERT_EQ(acdbEntMake(end), RTKWORD);
  ads_name n;
  ASSERT_EQ(acdbTblObjName("LAYER", "TEMP", n), RTNORM);
  ASSERT_EQ(acdbTblObjName("BLOCK", "B1", n), RTNORM);
  undo().backToMark();
  EXPECT_EQ(acdbTblObjName("LAYER", "TEMP", n), RTERROR);
  EXPECT_EQ(acdbTblObjName("BLOCK", "B1", n), RTERROR);
  // a new record of the same name can be made again
  db->getLayerTable(lt, AcDb::kForWrite);
  rec = new AcDbLayerTableRecord;
  rec->setName("TEMP");
  EXPECT_EQ(lt->add(rec), Acad::eOk);
  rec->close();
  lt->close();
}

// Each append in its own undo step (as the segments of LINE are) costs the journal the same,
// however many entities the block already holds; undoing takes the entities off the list.
TEST_F(UndoTest, AppendingRecordsTheAppendNotTheWholeBlock) {
  auto blockList = [&] {
    AcDbBlockTableRecord* btr = nullptr;
    acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForRead);
    std::vector<AcDbObjectId> ids = btr->entityIds();
    btr->close();
    return ids;
  };
  undo().newStep();
  addLine(-1);
  std::vector<AcDbObjectId> before = blockList();
  auto appendMarked = [&](int n) {
    size_t start = undo().stateBytes();
    for (int k = 0; k < n; ++k) {
      undo().mark();
      addLine(k);
    }
    return undo().stateBytes() - start;
  };
  size_t first = appendMarked(1000);
  size_t second = appendMarked(1000);  // onto a block twice as full
  EXPECT_LT(second, first + first / 4) << first << " then " << second;
  EXPECT_EQ(liveEntities(), 2001);

  for (int k = 0; k < 2000; ++k) ASSERT_TRUE(undo().backToMark());
  EXPECT_EQ(liveEntities(), 1);
  EXPECT_EQ(blockList(), before);
}

// Appends and a redefinition of the same block in one step undo together.
TEST_F(UndoTest, AppendsAndARedefinitionUndoTogether) {
  auto define = [&](double x) {
    Chain blk(acutBuildList(RTDXF0, "BLOCK", 2, "B2", 70, 0, 10, std::array<double, 3>{0, 0, 0}.data(), 0));
    acdbEntMake(blk);
    Chain line(acutBuildList(RTDXF0, "LINE", 10, std::array<double, 3>{x, 0, 0}.data(), 11,
                             std::array<double, 3>{x + 1, 0, 0}.data(), 0));
    acdbEntMake(line);
    Chain end(acutBuildList(RTDXF0, "ENDBLK", 0));
    acdbEntMake(end);
  };
  auto blockEntities = [&] {
    AcDbBlockTableRecord* btr = nullptr;
    acdbOpenObject(btr, blockId(db, "B2"), AcDb::kForRead);
    std::vector<AcDbObjectId> ids = btr->entityIds();
    btr->close();
    return ids;
  };
  undo().newStep();
  define(0);
  std::vector<AcDbObjectId> first = blockEntities();
  ASSERT_EQ(first.size(), 1u);
  undo().newStep();
  define(5);  // replaces the line
  addLine(3);
  EXPECT_NE(blockEntities(), first);
  undo().undoSteps(1);
  EXPECT_EQ(blockEntities(), first);
  EXPECT_EQ(liveEntities(), 0);
}

TEST_F(UndoTest, TransactionAbortRollsBackAndEndKeeps) {
  AcDbObjectId a = addLine(0);
  AcDbObjectId b = addLine(1);
  AcDbTransactionManager* tm = db->transactionManager();
  tm->startTransaction();
  AcDbObject* o = nullptr;
  ASSERT_EQ(tm->getObject(o, a, AcDb::kForWrite), Acad::eOk);
  AcDbLine::cast(o)->setEndPoint(AcGePoint3d(50, 0, 0));
  ASSERT_EQ(tm->getObject(o, b, AcDb::kForWrite), Acad::eOk);
  o->erase();
  AcDbObjectId c = addLine(2);
  // nested: ended inside, rolled back with the outer one
  tm->startTransaction();
  ASSERT_EQ(tm->getObject(o, a, AcDb::kForWrite), Acad::eOk);
  AcDbLine::cast(o)->setStartPoint(AcGePoint3d(-5, 0, 0));
  EXPECT_EQ(tm->numActiveTransactions(), 2);
  tm->endTransaction();
  ASSERT_EQ(tm->abortTransaction(), Acad::eOk);
  EXPECT_EQ(tm->numActiveTransactions(), 0);
  EXPECT_DOUBLE_EQ(endX(a), 10);
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, a, AcDb::kForRead), Acad::eOk);
  EXPECT_DOUBLE_EQ(l->startPoint().x, 0);
  l->close();
  EXPECT_FALSE(b.isErased());
  EXPECT_TRUE(c.isErased());
  // objects got through an aborted transaction are closed: they open again
  ASSERT_EQ(acdbOpenObject(l, b, AcDb::kForWrite), Acad::eOk);
  l->close();

  tm->startTransaction();
  ASSERT_EQ(tm->getObject(o, a, AcDb::kForWrite), Acad::eOk);
  AcDbLine::cast(o)->setEndPoint(AcGePoint3d(7, 0, 0));
  // an inner abort undoes only what happened inside it
  tm->startTransaction();
  ASSERT_EQ(tm->getObject(o, a, AcDb::kForWrite), Acad::eOk);
  AcDbLine::cast(o)->setEndPoint(AcGePoint3d(8, 0, 0));
  tm->abortTransaction();
  ASSERT_EQ(tm->getObject(o, a, AcDb::kForRead), Acad::eOk);
  EXPECT_DOUBLE_EQ(AcDbLine::cast(o)->endPoint().x, 7);
  tm->endTransaction();
  EXPECT_DOUBLE_EQ(endX(a), 7);
  EXPECT_EQ(tm->endTransaction(), Acad::eNoActiveTransactions);
}

// A plain open for read of an object a transaction holds is released by its close: the
// transaction's own open then upgrades, and a close of the transaction's pointer never takes away
// the transaction's hold.
TEST_F(UndoTest, APlainOpenInsideATransactionIsReleasedByItsClose) {
  AcDbObjectId a = addLine(0);
  AcDbTransactionManager* tm = db->transactionManager();
  for (bool plainFirst : {false, true}) {
    SCOPED_TRACE(plainFirst);
    AcDbLine* plain = nullptr;
    AcDbObject* held = nullptr;
    tm->startTransaction();
    if (plainFirst) ASSERT_EQ(acdbOpenObject(plain, a, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(tm->getObject(held, a, AcDb::kForRead), Acad::eOk);
    if (!plainFirst) ASSERT_EQ(acdbOpenObject(plain, a, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(held->upgradeOpen(), Acad::eHadMultipleReaders);
    EXPECT_EQ(plain->close(), Acad::eOk);
    EXPECT_EQ(held->close(), Acad::eOk);  // the transaction closes it: still readable
    EXPECT_TRUE(held->isReadEnabled());
    ASSERT_EQ(held->upgradeOpen(), Acad::eOk);
    AcDbLine::cast(held)->setEndPoint(AcGePoint3d(20, 0, 0));
    ASSERT_EQ(tm->endTransaction(), Acad::eOk);
    EXPECT_DOUBLE_EQ(endX(a), 20);
    ASSERT_EQ(acdbOpenObject(plain, a, AcDb::kForWrite), Acad::eOk);  // nothing left open
    plain->close();
  }
}

// An erase is journaled as the flag alone when nothing else changed at that open; a change of
// the erased object later in the same step, an erase together with a change, and an undo while
// an object is open for write still come back whole.
TEST_F(UndoTest, ErasesAndLaterChangesInOneStepUndoWhole) {
  AcDbObjectId plain = addLine(0), changedAfter = addLine(1), changedWith = addLine(2), open = addLine(3);
  undo().newStep();
  const size_t bytesBefore = undo().stateBytes();
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, plain, AcDb::kForWrite), Acad::eOk);
  l->erase();
  l->close();
  EXPECT_LT(undo().stateBytes() - bytesBefore, 8u);  // the flag, not a copy of the line
  ASSERT_EQ(acdbOpenObject(l, changedAfter, AcDb::kForWrite), Acad::eOk);
  l->erase();
  l->close();
  ASSERT_EQ(acdbOpenObject(l, changedAfter, AcDb::kForWrite, true), Acad::eOk);
  l->setEndPoint(AcGePoint3d(40, 1, 0));
  l->close();
  ASSERT_EQ(acdbOpenObject(l, changedWith, AcDb::kForWrite), Acad::eOk);
  l->setEndPoint(AcGePoint3d(50, 2, 0));
  l->erase();
  l->close();
  undo().newStep();
  setEndX(open, 60);
  AcDbLine* held = nullptr;
  ASSERT_EQ(acdbOpenObject(held, open, AcDb::kForWrite), Acad::eOk);
  held->erase();
  EXPECT_EQ(undo().undoSteps(1), 1);  // the step of the open object
  held->close();
  EXPECT_FALSE(open.isErased());
  EXPECT_DOUBLE_EQ(endX(open), 10);
  EXPECT_EQ(undo().undoSteps(1), 1);
  struct Row { AcDbObjectId id; const char* name; } rows[] = {
      {plain, "erased alone"}, {changedAfter, "changed after its erase"}, {changedWith, "changed and erased"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(row.id.isErased());
    EXPECT_DOUBLE_EQ(endX(row.id), 10);
  }
  EXPECT_EQ(liveEntities(), 4);
}

// What an erased entity's extension dictionary holds goes with the entity: no file keeps the
// dictionary or its records; an undo brings all of them back.
TEST_F(UndoTest, AnErasedEntityTakesItsDictionaryAndItsRecords) {
  const AcDbObjectId line = addLine(0);
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(l->createExtensionDictionary(), Acad::eOk);
  const AcDbObjectId dictId = l->extensionDictionary();
  l->close();
  AcDbDictionary* dict = nullptr;
  ASSERT_EQ(acdbOpenObject(dict, dictId, AcDb::kForWrite), Acad::eOk);
  auto* record = new AcDbXrecord;
  AcDbObjectId recordId;
  ASSERT_EQ(dict->setAt("MYREC", record, recordId), Acad::eOk);
  record->close();
  dict->close();
  auto written = [&](AcDbObjectId id) {
    std::string text;
    EXPECT_EQ(cad::writeDxfText(db, text), Acad::eOk);
    return text.find("\n  5\n" + std::string(id.handle().ascii()) + "\n") != std::string::npos;
  };
  EXPECT_TRUE(written(dictId));
  EXPECT_TRUE(written(recordId));
  undo().newStep();
  ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
  l->erase();
  l->close();
  EXPECT_FALSE(written(dictId));
  EXPECT_FALSE(written(recordId));
  EXPECT_EQ(undo().undoSteps(1), 1);
  EXPECT_TRUE(written(line));
  EXPECT_TRUE(written(dictId));
  EXPECT_TRUE(written(recordId));
}

// A scope (a running command): its own marks and groups stop no undo of the user's, and it
// commits as one step or rolls back whole, under Control None too.
TEST_F(UndoTest, ScopeIsOneStepWhateverItsMarks) {
  AcDbObjectId userLine = addLine(0);
  undo().newStep();
  undo().mark();  // the user's mark
  undo().newStep();
  AcDbObjectId line = addLine(1);
  undo().newStep();
  undo().openScope();
  AcDbObjectId inside = addLine(2);
  undo().mark();  // marks, groups and "back" of the command stay inside it
  undo().beginGroup();
  addLine(3);
  undo().endGroup();
  undo().endGroup();  // no group of its own open: the user's state is kept
  db->setHeaderVar("USERR2", cad::HeaderValue::realValue(2.0));
  undo().openScope();  // nested: joins the enclosing command
  addLine(4);
  undo().commitScope();
  EXPECT_FALSE(undo().groupOpen());
  EXPECT_EQ(undo().undoSteps(9), 4);  // the command's own steps, back to its start, no further
  EXPECT_EQ(liveEntities(), 2);
  addLine(5);
  undo().mark();
  addLine(6);
  EXPECT_TRUE(undo().backToMark());
  EXPECT_FALSE(undo().backToMark());  // no further mark inside: back to its start
  EXPECT_EQ(liveEntities(), 2);
  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(db->getLayerTable(lt, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbLayerTableRecord;
  rec->setName("MADE");
  AcDbObjectId layer;
  ASSERT_EQ(lt->add(layer, rec), Acad::eOk);
  rec->close();
  lt->close();
  addLine(7);
  undo().commitScope();
  EXPECT_EQ(liveEntities(), 3);
  EXPECT_TRUE(undo().backToMark());  // the user's mark: the line and the command go
  EXPECT_TRUE(line.isErased());
  EXPECT_FALSE(userLine.isErased());
  Chain gone(acdbTblSearch("LAYER", "MADE"));
  EXPECT_EQ(gone.rb, nullptr);
  EXPECT_TRUE(inside.isErased());

  // rolled back whole, nested or not; under Control None the journal is empty afterwards
  for (bool none : {false, true}) {
    SCOPED_TRACE(none ? "Control None" : "Control All");
    undo().setRecording(!none);
    undo().newStep();
    undo().openScope();
    setEndX(userLine, 40);
    undo().openScope();
    addLine(8);
    setEndX(userLine, 50);
    undo().abortScope();
    EXPECT_DOUBLE_EQ(endX(userLine), 40);
    EXPECT_EQ(liveEntities(), 1);
    db->setHeaderVar("USERR2", cad::HeaderValue::realValue(3.0));
    undo().abortScope();
    EXPECT_DOUBLE_EQ(endX(userLine), 10);
    cad::HeaderValue v;
    db->getHeaderVar("USERR2", v);
    EXPECT_DOUBLE_EQ(v.r, 0.0);
    EXPECT_EQ(undo().entryCount() == 0, none);
    EXPECT_EQ(undo().recording(), !none);
  }
  undo().setRecording(true);
}

// A scope's finished rounds: an abort to the last round keeps them (an object changed in a kept
// round and again after it comes back as the round left it) and the rest goes; a rollback inside
// the scope past a round takes that round back; a transaction that holds a kept round ends, one
// opened after it is aborted; a failure (abort whole) takes every round back.
// A command whose every change was set back (an object changed, then changed back in another
// round of opens) makes no step; with one change left its step undoes whole.
TEST_F(UndoTest, ACommandThatSetsEverythingBackMakesNoStep) {
  const AcDbObjectId a = addLine(1), b = addLine(2);
  for (bool leaveOne : {false, true}) {
    SCOPED_TRACE(leaveOne ? "one change left" : "all set back");
    undo().newStep();
    const int steps = undo().stepCount();
    undo().openScope();
    setEndX(a, 40);
    setEndX(b, 40);
    undo().keepRound();  // a new segment: the next opens are journaled again
    setEndX(a, 10);
    if (!leaveOne) setEndX(b, 10);
    undo().commitScope();
    EXPECT_EQ(undo().stepCount(), leaveOne ? steps + 1 : steps);
    if (!leaveOne) continue;
    EXPECT_EQ(undo().undoSteps(1), 1);
    EXPECT_DOUBLE_EQ(endX(a), 10);
    EXPECT_DOUBLE_EQ(endX(b), 10);
  }
}

TEST_F(UndoTest, AbortToTheLastRoundKeepsFinishedRounds) {
  AcDbObjectId userLine = addLine(0);
  undo().newStep();
  undo().openScope();
  AcDbObjectId first = addLine(1);
  setEndX(userLine, 20);
  undo().keepRound();
  setEndX(userLine, 30);
  addLine(2);
  EXPECT_TRUE(undo().abortScope(true));
  EXPECT_FALSE(first.isErased());
  EXPECT_DOUBLE_EQ(endX(userLine), 20);
  EXPECT_EQ(liveEntities(), 2);
  EXPECT_EQ(undo().undoSteps(1), 1);  // the kept rounds are one step
  EXPECT_DOUBLE_EQ(endX(userLine), 10);
  EXPECT_EQ(liveEntities(), 1);

  undo().newStep();
  undo().openScope();
  addLine(3);
  undo().keepRound();
  undo().mark();
  addLine(4);
  undo().keepRound();
  EXPECT_TRUE(undo().backToMark());  // the command's own "back" takes the second round back
  addLine(5);
  EXPECT_TRUE(undo().abortScope(true));
  EXPECT_EQ(liveEntities(), 2);
  EXPECT_EQ(undo().undoSteps(1), 1);

  AcDbTransactionManager* tm = db->transactionManager();
  undo().newStep();
  undo().openScope();
  tm->startTransaction();
  addLine(6);
  undo().keepRound();
  addLine(7);
  tm->startTransaction();
  addLine(8);
  EXPECT_TRUE(undo().abortScope(true));
  EXPECT_EQ(tm->numActiveTransactions(), 0);
  EXPECT_EQ(liveEntities(), 2);
  EXPECT_EQ(undo().undoSteps(1), 1);
  EXPECT_EQ(liveEntities(), 1);

  // no round finished, or a failure: nothing stays
  for (bool rounds : {false, true}) {
    undo().newStep();
    undo().openScope();
    addLine(9);
    if (rounds) undo().keepRound();
    addLine(10);
    EXPECT_FALSE(undo().abortScope(!rounds));
    EXPECT_EQ(liveEntities(), 1);
  }
}
