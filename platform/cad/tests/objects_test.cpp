// Objects and their open states, dictionaries (sorted keys, generated anonymous keys), groups,
// xrecords, erase and unerase, locked layers, iterators, block references of a block, runtime
// classes, database reactors.
#include <array>
#include <vector>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/dictionaries.h"
#include "cad/reactors.h"
#include "cad/tables.h"
#include "db/core.h"
#include "support.h"

using namespace cadtest;

class ObjectsTest : public DbTest {
 protected:
  // Appends a line to the given block record, or to model space when the owner is null, and
  // returns its id. Both the line and the record are closed again, so a test can open either in
  // whatever mode it needs.
  AcDbObjectId addLine(const AcGePoint3d& a, const AcGePoint3d& b, AcDbObjectId owner = AcDbObjectId::kNull) {
    AcDbBlockTableRecord* btr = nullptr;
    acdbOpenObject(btr, owner.isNull() ? db->modelSpaceId() : owner, AcDb::kForWrite);
    auto* line = new AcDbLine(a, b);
    AcDbObjectId id;
    btr->appendAcDbEntity(id, line);
    line->close();
    btr->close();
    return id;
  }
};

TEST_F(ObjectsTest, DictionaryIteratesSortedWithIncreasingAnonymousKeys) {
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  auto* dict = new AcDbDictionary;
  AcDbObjectId dictId;
  ASSERT_EQ(nod->setAt("TQPITEMROLLDICTIONARY", dict, dictId), Acad::eOk);
  nod->close();
  std::vector<std::string> made;
  for (int i = 0; i < 12; ++i) {
    auto* x = new AcDbXrecord;
    AcDbObjectId id;
    // The key "*P" asks for a generated name: the entry is stored under "*P" and the next number,
    // so the key actually used has to be read back with nameAt.
    ASSERT_EQ(dict->setAt("*P", x, id), Acad::eOk);
    std::string key;
    dict->nameAt(id, key);
    made.push_back(key);
    x->close();
  }
  // These go in out of order, so the sorted listing below cannot come from the order of insertion.
  // "*R1" already has its number and is kept as it stands.
  for (const char* k : {"beta", "Alpha", "*R1"}) {
    auto* x = new AcDbXrecord;
    AcDbObjectId id;
    dict->setAt(k, x, id);
    x->close();
  }
  EXPECT_EQ(made.front(), "*P1");
  EXPECT_EQ(made.back(), "*P12");
  // removing the last key does not give its number out again
  ASSERT_EQ(dict->remove("*P12"), Acad::eOk);
  auto* x = new AcDbXrecord;
  AcDbObjectId id;
  // The counter does not look at which keys are free: twelve were made and "*P12" is gone, yet the
  // next one is "*P13".
  dict->setAt("*P", x, id);
  x->close();
  std::string again;
  dict->nameAt(id, again);
  EXPECT_EQ(again, "*P13");
  dict->close();
  std::vector<std::string> order;
  AcDbDictionary* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, dictId, AcDb::kForRead), Acad::eOk);
  AcDbDictionaryIterator* it = d->newIterator();
  for (; !it->done(); it->next()) order.push_back(it->name());
  // The iterator belongs to the caller and is deleted while the dictionary it walks is still open.
  delete it;
  EXPECT_TRUE(d->has("ALPHA"));  // keys compare without case
  d->close();
  // Numbers within keys sort by value: "*P2" comes before "*P10", where a plain string comparison
  // would put "*P10" right after "*P1". The removed "*P12" is absent.
  std::vector<std::string> expect = {"*P1", "*P2", "*P3", "*P4", "*P5", "*P6", "*P7", "*P8", "*P9", "*P10", "*P11",
                                     "*P13", "*R1", "Alpha", "beta"};
  EXPECT_EQ(order, expect);
}

TEST_F(ObjectsTest, OpenStatesAndLockedLayers) {
  AcDbObjectId line = addLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbObject *a = nullptr, *b = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(a, line, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbObject(b, line, AcDb::kForRead), Acad::eOk);
  // Several readers may share an object, but a writer must be alone, so the upgrade fails until b
  // is closed. The failed attempt leaves a open for read.
  EXPECT_EQ(a->upgradeOpen(), Acad::eHadMultipleReaders);
  b->close();
  AcDbObject* w = nullptr;
  // The same rule for a fresh open: one reader is enough to refuse a writer, while that reader
  // itself may upgrade on the next line.
  EXPECT_EQ(acdbOpenAcDbObject(w, line, AcDb::kForWrite), Acad::eWasOpenForRead);
  EXPECT_EQ(a->upgradeOpen(), Acad::eOk);
  // While an object is open for write even a reader is turned away; the error names the mode that
  // stands in the way.
  EXPECT_EQ(acdbOpenAcDbObject(w, line, AcDb::kForRead), Acad::eWasOpenForWrite);
  EXPECT_EQ(a->downgradeOpen(), Acad::eOk);
  a->close();
  // a locked layer refuses write opens and upgrades of its entities
  AcDbLayerTable* lt = nullptr;
  db->getLayerTable(lt, AcDb::kForWrite);
  auto* locked = new AcDbLayerTableRecord;
  locked->setName("LOCKED");
  locked->setIsLocked(true);
  AcDbObjectId layerId;
  lt->add(layerId, locked);
  locked->close();
  lt->close();
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, line, AcDb::kForWrite), Acad::eOk);
  // The lock is checked when an entity is opened or upgraded, so this write open, made while the
  // line was still on its old layer, can move it to the locked one. The next write open is
  // refused.
  e->setLayer(layerId);
  e->close();
  EXPECT_EQ(acdbOpenObject(e, line, AcDb::kForWrite), Acad::eOnLockedLayer);
  ASSERT_EQ(acdbOpenObject(e, line, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(e->upgradeOpen(), Acad::eOnLockedLayer);
  e->close();
  ads_name name;
  acdbGetAdsName(name, line);
  Chain l(acdbEntGet(name));
  // The entity-name interface obeys the same lock: the data can be read with acdbEntGet, but
  // writing it back fails.
  EXPECT_EQ(acdbEntMod(l), RTERROR);
}

TEST_F(ObjectsTest, EraseUneraseIteratorsAndReferences) {
  AcDbObjectId a = addLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbObjectId b = addLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
  AcDbObject* o = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(o, a, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(o->erase(), Acad::eOk);
  o->close();
  // An erased object keeps its id, but an ordinary open refuses it, even for read.
  EXPECT_EQ(acdbOpenAcDbObject(o, a, AcDb::kForRead), Acad::eWasErased);
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  std::vector<AcDbObjectId> live;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    live.push_back(id);
  }
  delete it;
  ms->close();
  // The iterator passes over erased entities without being asked to, so just the second line is
  // left.
  EXPECT_EQ(live, std::vector<AcDbObjectId>{b});
  // The last argument lets erased objects be opened, which is the way to reach one and bring it
  // back with erase(false).
  ASSERT_EQ(acdbOpenAcDbObject(o, a, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(o->erase(false), Acad::eOk);
  o->close();
  EXPECT_FALSE(a.isErased());

  // references of a block, in model space and inside another block
  AcDbBlockTable* bt = nullptr;
  db->getBlockTable(bt, AcDb::kForWrite);
  // This record stays open until its references have been listed further down. References name it
  // by id, so they can be made meanwhile.
  auto* part = new AcDbBlockTableRecord;
  part->setName("PART");
  AcDbObjectId partId;
  bt->add(partId, part);
  auto* outer = new AcDbBlockTableRecord;
  outer->setName("OUTER");
  AcDbObjectId outerId;
  bt->add(outerId, outer);
  bt->close();
  auto* r1 = new AcDbBlockReference(AcGePoint3d(5, 5, 0), partId);
  auto* r2 = new AcDbBlockReference(AcGePoint3d(0, 0, 0), partId);
  AcDbObjectId r1Id, r2Id;
  // OUTER is itself inserted nowhere, yet the reference inside it must count: the list holds
  // direct references, whichever block owns them.
  outer->appendAcDbEntity(r2Id, r2);
  r2->close();
  outer->close();
  // Model space was opened for read above and closed; appending needs it open for write.
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  ms->appendAcDbEntity(r1Id, r1);
  r1->close();
  ms->close();
  AcDbObjectIdArray refs;
  part->getBlockReferenceIds(refs);
  part->close();
  EXPECT_EQ(refs.length(), 2);
  EXPECT_TRUE(refs.contains(r1Id));
  EXPECT_TRUE(refs.contains(r2Id));
}

TEST_F(ObjectsTest, GroupsListLiveMembersInOrder) {
  AcDbObjectId a = addLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbObjectId b = addLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  auto* g = new AcDbGroup("detail");
  // Marks the group as unnamed before it is stored under "*", for which the dictionary makes up a
  // name; the first one in this drawing is "*A1".
  g->setAnonymous();
  AcDbObjectId gid;
  ASSERT_EQ(groups->setAt("*", g, gid), Acad::eOk);
  g->append(b);
  g->append(a);
  std::string name;
  g->getName(name);
  EXPECT_EQ(name, "*A1");
  g->close();
  groups->close();
  AcDbObject* o = nullptr;
  acdbOpenAcDbObject(o, b, AcDb::kForWrite);
  // The line is erased but never taken out of the group, so the group itself has to leave it out
  // when asked for its members.
  o->erase();
  o->close();
  AcDbGroup* gr = nullptr;
  ASSERT_EQ(acdbOpenObject(gr, gid, AcDb::kForRead), Acad::eOk);
  AcDbObjectIdArray ids;
  // Both the returned count and the array cover live members alone, so a, appended second, is now
  // at index 0.
  EXPECT_EQ(gr->allEntityIds(ids), 1);
  EXPECT_EQ(ids[0], a);
  gr->close();
}

TEST_F(ObjectsTest, XrecordsKeepTheirData) {
  auto* x = new AcDbXrecord;
  // The arguments are pairs of group code and value, closed by the 0. The code decides how its
  // value is read, so the types must match: 40 takes a double, 70 an integer, 10 a pointer to
  // three doubles. The temporary array lasts until the end of this statement, long enough for the
  // point to be copied into the list.
  Chain data(acutBuildList(1, "text", 40, 2.5, 70, 7, 10, std::array<double, 3>{1, 2, 3}.data(), 0));
  ASSERT_EQ(x->setFromRbChain(data), Acad::eOk);
  AcDbDictionary* nod = nullptr;
  db->getNamedObjectsDictionary(nod, AcDb::kForWrite);
  AcDbObjectId id;
  nod->setAt("SETTINGS", x, id);
  x->close();
  nod->close();
  AcDbXrecord* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForRead), Acad::eOk);
  resbuf* out = nullptr;
  // Hands out a chain that is read after the record is closed, so it must not depend on the open
  // object.
  r->rbChain(&out);
  r->close();
  Chain got(out);
  EXPECT_EQ(str(got, 1), "text");
  EXPECT_DOUBLE_EQ(real(got, 40), 2.5);
  EXPECT_EQ(shortv(got, 70), 7);
  // The third coordinate shows that the whole point came through, not just its first value.
  EXPECT_DOUBLE_EQ(group(got, 10)->resval.rpoint[2], 3.0);
}

namespace {
// Writes each notification down as a verb and the runtime class name, so that a test can compare
// both kinds and order of events in one go.
struct Recorder : AcDbDatabaseReactor {
  std::vector<std::string> events;
  void objectAppended(const AcDbDatabase*, const AcDbObject* o) override { events.push_back("appended " + std::string(o->isA()->name())); }
  void objectModified(const AcDbDatabase*, const AcDbObject* o) override { events.push_back("modified " + std::string(o->isA()->name())); }
  void objectErased(const AcDbDatabase*, const AcDbObject* o, bool e) override {
    events.push_back(std::string(e ? "erased " : "unerased ") + o->isA()->name());
  }
};
}  // namespace

TEST_F(ObjectsTest, ReactorsSeeChangesButNotUndo) {
  Recorder r;
  // The recorder is on the stack while the database belongs to the fixture, so it has to be
  // removed again before the test returns. The checks in between are EXPECTs, which do not leave
  // early.
  db->addReactor(&r);
  AcDbObjectId line = addLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbLine* l = nullptr;
  acdbOpenObject(l, line, AcDb::kForWrite);
  l->close();  // opened for write, nothing changed: no notification
  acdbOpenObject(l, line, AcDb::kForWrite);
  // Two changes within one open give a single "modified", and it comes after "erased" although the
  // end point was set first: modification is reported later than the erase itself.
  l->setEndPoint(AcGePoint3d(2, 0, 0));
  l->erase();
  l->close();
  // the block record that the line was appended to changed too
  std::vector<std::string> expect = {"appended AcDbLine", "modified AcDbBlockTableRecord", "erased AcDbLine",
                                     "modified AcDbLine"};
  EXPECT_EQ(r.events, expect);
  // Starts from an empty list, so whatever undo might report would show up by itself.
  r.events.clear();
  db->undoJournal().undoSteps(1);
  EXPECT_TRUE(r.events.empty());
  db->removeReactor(&r);
}

TEST_F(ObjectsTest, RuntimeClassesKnowTheirParents) {
  EXPECT_TRUE(AcDbLine::desc()->isDerivedFrom(AcDbCurve::desc()));
  EXPECT_TRUE(AcDbLine::desc()->isDerivedFrom(AcDbEntity::desc()));
  EXPECT_FALSE(AcDbLine::desc()->isDerivedFrom(AcDbDictionary::desc()));
  EXPECT_STREQ(AcDbBlockReference::desc()->dxfName(), "INSERT");
  AcDbLine line;
  EXPECT_NE(AcDbCurve::cast(&line), nullptr);
  // A cast to a class that is not among the object's parents gives null rather than a wrong
  // pointer.
  EXPECT_EQ(AcDbCircle::cast(&line), nullptr);
  // Looking a class up by name gives the very same descriptor, so descriptors can be compared by
  // address.
  EXPECT_EQ(acrxFindAcRxClass("AcDbLine"), AcDbLine::desc());
}

// The ids of a deleted drawing go back to the system with their objects: a session that opens
// and closes drawings does not grow with them, and an old id names nothing.
TEST_F(ObjectsTest, ADeletedDrawingGivesItsIdsBack) {
  const size_t before = cad::stubChunksHeld();
  AcDbObjectId last;
  {
    AcDbDatabase other(true);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, other.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    // Enough lines to need at least three more chunks of ids; last ends up holding the id of the
    // final line for the checks after the drawing is gone.
    for (int k = 0; k < 50000; ++k) {
      auto* line = new AcDbLine(AcGePoint3d(k, 0, 0), AcGePoint3d(k, 1, 0));
      ASSERT_EQ(ms->appendAcDbEntity(last, line), Acad::eOk);
      line->close();
    }
    // Model space must be closed before the block ends, because the drawing is destroyed there.
    ms->close();
    EXPECT_GE(cad::stubChunksHeld(), before + 3);
  }
  EXPECT_LE(cad::stubChunksHeld(), before + 1);   // the chunk being filled stays
  // The id outlives its drawing, and looking it up must give null instead of reaching into storage
  // already given back.
  EXPECT_EQ(cad::objectOf(last), nullptr);
  AcDbObjectId again;
  // The same holds for the id's integer form: turning it back into an id yields a null one.
  EXPECT_TRUE(again.setFromOldId(last.asOldId()).isNull());
}

// A chunk filled exactly and released whole before the next id is handed out goes back to the
// system once the next id starts the chunk after it.
TEST_F(ObjectsTest, AChunkFilledExactlyAndReleasedGoesBack) {
  // Hands out ids until the number of chunks held changes. The last id in the list is therefore
  // the first of a new chunk, which the caller has to move to where it belongs.
  const auto handOutUntilAChunkStarts = [&](std::vector<AcDbObjectId>& ids) {
    const size_t held = cad::stubChunksHeld();
    do ids.push_back(cad::newId(db, AcDbHandle()));
    while (cad::stubChunksHeld() == held);
  };
  std::vector<AcDbObjectId> rest, whole;
  handOutUntilAChunkStarts(rest);    // the chunk being filled now, up to its end
  // The chunk in use may also hold ids of the fixture's own drawing, so it cannot serve as the
  // whole one. Its successor's first id moves over to begin a chunk that is entirely this test's.
  whole.push_back(rest.back());
  rest.pop_back();
  handOutUntilAChunkStarts(whole);   // a whole chunk, and the first id of the next one
  const AcDbObjectId started = whole.back();
  // Without the first id of the following chunk, whole now holds exactly one chunk, and its size
  // tells how many ids a chunk takes.
  whole.pop_back();
  cad::releaseStubs(db, rest);
  cad::releaseStubs(db, whole);
  // The chunk just begun now has no live id, but it is still the one being filled and one of its
  // places is used up.
  cad::releaseStubs(db, {started});
  const size_t held = cad::stubChunksHeld();
  // One fewer than a full chunk is handed out, because the released first id has taken a place:
  // with N places, 1 + (N - 1) fills it exactly without starting another.
  std::vector<AcDbObjectId> filling;
  while (filling.size() + 1 < whole.size()) filling.push_back(cad::newId(db, AcDbHandle()));
  EXPECT_EQ(cad::stubChunksHeld(), held);   // the chunk started is now full
  // Now the chunk is both full and without live ids, the case in question: no later release will
  // touch it, so it must go when the next id starts a new chunk.
  cad::releaseStubs(db, filling);
  const AcDbObjectId next = cad::newId(db, AcDbHandle());
  EXPECT_EQ(cad::stubChunksHeld(), held);   // the full chunk went, the next one came
  cad::releaseStubs(db, {next});
}
