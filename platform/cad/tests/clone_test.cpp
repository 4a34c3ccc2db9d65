// Deep clone with its id mapping (owned sub-entities, references among the clones, extended-data
// handles), inserting a drawing as a block (and redefining it), writing objects out, and the
// listeners told at the end of a clone.
#include <array>

#include "cad/blocks.h"
#include "cad/clone.h"
#include "cad/curves.h"
#include "cad/dictionaries.h"
#include "cad/polylines.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "support.h"

using namespace cadtest;

class CloneTest : public DbTest {
 protected:
  AcDbObjectId append(AcDbEntity* e, AcDbObjectId owner = AcDbObjectId::kNull) {
    AcDbBlockTableRecord* btr = nullptr;
    acdbOpenObject(btr, owner.isNull() ? db->modelSpaceId() : owner, AcDb::kForWrite);
    AcDbObjectId id;
    btr->appendAcDbEntity(id, e);
    e->close();
    btr->close();
    return id;
  }
};

TEST_F(CloneTest, DeepCloneMapsEveryObjectAndTranslatesReferences) {
  acdbRegApp("ZELKO");
  // a block with an attribute definition, a reference with its attribute
  Chain blk(acutBuildList(RTDXF0, "BLOCK", 2, "PART", 70, 0, 10, std::array<double, 3>{0, 0, 0}.data(), 0));
  acdbEntMake(blk);
  Chain ad(acutBuildList(RTDXF0, "ATTDEF", 10, std::array<double, 3>{0, 0, 0}.data(), 40, 1.0, 1, "", 2, "POS", 3, "P", 70, 0, 0));
  acdbEntMake(ad);
  Chain end(acutBuildList(RTDXF0, "ENDBLK", 0));
  acdbEntMake(end);
  AcDbObjectId partId = blockId(db, "PART");
  auto* ref = new AcDbBlockReference(AcGePoint3d(10, 0, 0), partId);
  auto* att = new AcDbAttribute(AcGePoint3d(10, 0, 0), "7", "POS");
  ref->appendAttribute(att);
  AcDbObjectId refId = append(ref);
  // a line whose extended data points at the reference
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  Chain x(acutBuildList(1001, "ZELKO", 1002, "{", 1070, 700, 1005, refId.handle().ascii().c_str(), 1002, "}", 0));
  line->setXData(x);
  AcDbObjectId lineId = append(line);

  int told = 0;
  int handle = cad::addDeepCloneListener([&](AcDbIdMapping& m) {
    ++told;
    EXPECT_EQ(m.deepCloneContext(), AcDb::kDcCopy);
  });
  AcDbObjectIdArray ids;
  ids.append(lineId);
  ids.append(refId);
  AcDbIdMapping map;
  ASSERT_EQ(db->deepCloneObjects(ids, db->modelSpaceId(), map), Acad::eOk);
  cad::removeDeepCloneListener(handle);
  EXPECT_EQ(told, 1);
  // pairs in clone order: the line, the reference, its attribute, its end marker
  ASSERT_EQ(map.numPairs(), 4);
  EXPECT_EQ(map.pairAt(0).key(), lineId);
  EXPECT_EQ(map.pairAt(1).key(), refId);
  EXPECT_TRUE(map.pairAt(0).isPrimary());
  EXPECT_FALSE(map.pairAt(2).isPrimary());
  AcDbIdPair p(refId, AcDbObjectId::kNull, false);
  ASSERT_TRUE(map.compute(p));
  AcDbObjectId refClone = p.value();
  AcDbBlockReference* rc = nullptr;
  ASSERT_EQ(acdbOpenObject(rc, refClone, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(rc->blockTableRecord(), partId);
  EXPECT_EQ(rc->ownerId(), db->modelSpaceId());
  AcDbObjectIterator* it = rc->attributeIterator();
  ASSERT_FALSE(it->done());
  AcDbObjectId attClone = it->objectId();
  delete it;
  rc->close();
  AcDbAttribute* ac = nullptr;
  ASSERT_EQ(acdbOpenObject(ac, attClone, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ac->ownerId(), refClone);
  EXPECT_STREQ(ac->textStringConst(), "7");
  ac->close();
  // the handle in the clone's extended data names the clone of the reference
  AcDbIdPair lp(lineId, AcDbObjectId::kNull, false);
  map.compute(lp);
  AcDbLine* lc = nullptr;
  ASSERT_EQ(acdbOpenObject(lc, lp.value(), AcDb::kForRead), Acad::eOk);
  Chain cx(lc->xData("ZELKO"));
  lc->close();
  EXPECT_EQ(str(cx, 1005), refClone.handle().ascii());
  // the clones can be undone as one step
  db->undoJournal().undoSteps(1);
  EXPECT_TRUE(refClone.isErased());
}

TEST_F(CloneTest, InsertMakesAndRedefinesABlockFromAnotherDrawing) {
  AcDbDatabase src(true);
  src.setInsbase(AcGePoint3d(5, 5, 0));
  // the source has its own layer and an attribute definition
  AcDbLayerTable* lt = nullptr;
  src.getLayerTable(lt, AcDb::kForWrite);
  auto* layer = new AcDbLayerTableRecord;
  layer->setName("CONTOUR");
  AcDbObjectId srcLayer;
  lt->add(srcLayer, layer);
  layer->close();
  lt->close();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, src.modelSpaceId(), AcDb::kForWrite);
  auto* c = new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2);
  c->setLayer(srcLayer);
  ms->appendAcDbEntity(c);
  c->close();
  ms->close();

  AcDbObjectId blockId;
  ASSERT_EQ(db->insert(blockId, "flange", &src), Acad::eOk);
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, blockId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(btr->origin(), AcGePoint3d(5, 5, 0));
  ASSERT_EQ(btr->entityIds().size(), 1u);
  AcDbObjectId circleId = btr->entityIds()[0];
  btr->close();
  AcDbCircle* cc = nullptr;
  ASSERT_EQ(acdbOpenObject(cc, circleId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(cc->database(), db);
  EXPECT_EQ(cc->layerId(), layerId(db, "CONTOUR"));  // the layer came along
  EXPECT_DOUBLE_EQ(cc->radius(), 2);
  cc->close();
  // a reference keeps its block when the block is redefined
  auto* ref = new AcDbBlockReference(AcGePoint3d(0, 0, 0), blockId);
  AcDbObjectId refId = append(ref);
  acdbOpenObject(ms, src.modelSpaceId(), AcDb::kForWrite);
  auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 0, 0));
  ms->appendAcDbEntity(l);
  l->close();
  ms->close();
  AcDbObjectId again;
  ASSERT_EQ(db->insert(again, "FLANGE", &src), Acad::eOk);
  EXPECT_EQ(again, blockId);
  EXPECT_TRUE(circleId.isErased());
  AcDbBlockReference* r = nullptr;
  acdbOpenObject(r, refId, AcDb::kForRead);
  EXPECT_EQ(r->blockTableRecord(), blockId);
  AcDbExtents e;
  ASSERT_EQ(r->getGeomExtents(e), Acad::eOk);
  r->close();
  // the base point (5, 5) lands on the reference's position
  EXPECT_NEAR(e.minPoint().x, -5, 1e-9);
  EXPECT_NEAR(e.maxPoint().y, 2 - 5 + 5, 1e-9);
}

// A block holding an object on a locked layer is not redefined, by insert nor by entmake: each
// refuses with eOnLockedLayer and the block keeps its objects; unlocked, insert redefines it.
TEST_F(CloneTest, ABlockWithAnObjectOnALockedLayerIsNotRedefined) {
  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(db->getLayerTable(lt, AcDb::kForWrite), Acad::eOk);
  auto* layer = new AcDbLayerTableRecord;
  layer->setName("LK");
  AcDbObjectId lk;
  lt->add(lk, layer);
  layer->close();
  lt->close();
  const std::array<double, 3> o{0, 0, 0}, x{1, 0, 0};
  auto defineKL = [&] {
    Chain blk(acutBuildList(RTDXF0, "BLOCK", 2, "KL", 70, 0, 10, o.data(), 0));
    Chain line(acutBuildList(RTDXF0, "LINE", 8, "LK", 10, o.data(), 11, x.data(), 0));
    Chain circle(acutBuildList(RTDXF0, "CIRCLE", 8, "0", 10, o.data(), 40, 1.0, 0));
    Chain end(acutBuildList(RTDXF0, "ENDBLK", 0));
    acdbEntMake(blk);
    acdbEntMake(line);
    acdbEntMake(circle);
    return acdbEntMake(end);
  };
  ASSERT_EQ(defineKL(), RTKWORD);
  const AcDbObjectId kl = blockId(db, "KL");
  ASSERT_FALSE(kl.isNull());
  auto held = [&] {
    AcDbBlockTableRecord* btr = nullptr;
    EXPECT_EQ(acdbOpenObject(btr, kl, AcDb::kForRead), Acad::eOk);
    std::vector<AcDbObjectId> ids = btr->entityIds();
    btr->close();
    return ids;
  };
  const std::vector<AcDbObjectId> before = held();
  ASSERT_EQ(before.size(), 2u);
  AcDbLayerTableRecord* lr = nullptr;
  ASSERT_EQ(acdbOpenObject(lr, lk, AcDb::kForWrite), Acad::eOk);
  lr->setIsLocked(true);
  lr->close();
  EXPECT_EQ(cad::lockedLayerInBlock(kl), "LK");

  AcDbDatabase src(true);
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, src.modelSpaceId(), AcDb::kForWrite);
  auto* c = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2);
  ms->appendAcDbEntity(c);
  c->close();
  ms->close();
  AcDbObjectId made;
  EXPECT_EQ(db->insert(made, "kl", &src), Acad::eOnLockedLayer);
  EXPECT_TRUE(made.isNull());
  EXPECT_EQ(held(), before);
  EXPECT_EQ(defineKL(), RTERROR);
  EXPECT_EQ(held(), before);
  for (AcDbObjectId id : before) EXPECT_FALSE(id.isErased());

  ASSERT_EQ(acdbOpenObject(lr, lk, AcDb::kForWrite), Acad::eOk);
  lr->setIsLocked(false);
  lr->close();
  EXPECT_TRUE(cad::lockedLayerInBlock(kl).empty());
  ASSERT_EQ(db->insert(made, "KL", &src), Acad::eOk);
  EXPECT_EQ(made, kl);
  EXPECT_EQ(held().size(), 1u);
  for (AcDbObjectId id : before) EXPECT_TRUE(id.isErased());
}

TEST_F(CloneTest, WblockWritesObjectsToANewDrawing) {
  AcDbObjectId line = append(new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)));
  AcDbObjectIdArray ids;
  ids.append(line);
  AcDbDatabase* out = nullptr;
  ASSERT_EQ(db->wblock(out, ids, AcGePoint3d(1, 1, 0)), Acad::eOk);
  std::unique_ptr<AcDbDatabase> owner(out);
  EXPECT_EQ(out->insbase(), AcGePoint3d(1, 1, 0));
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, out->modelSpaceId(), AcDb::kForRead);
  EXPECT_EQ(ms->entityIds().size(), 1u);
  ms->close();
  EXPECT_FALSE(line.isErased());  // the source keeps its entity
}
