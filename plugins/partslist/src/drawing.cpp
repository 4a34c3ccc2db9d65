// Drawing helpers: the working database and its current space, blocks (with the block library),
// appending, erasing with linked objects, nested erase and redraw, entity collections and the
// block transform, nearest nested reference and block size.
#include <cstring>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/dimensions.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/sysvars.h"
#include "cad/tables.h"
#include "cad/ucs.h"
#include "common/kernelsrv.h"
#include "common/transaction.h"
#include "common/zelkoxdata.h"
#include "filing.h"
#include "partslist/drawing.h"

// Finds, adds, moves, erases and redraws objects of the working database, mostly by object id and
// with 1 for success and 0 for failure. Objects are opened briefly and closed again before other
// helpers open them, because an object still open can make a later open for write fail. Blocks
// come from the drawing first and from the block library second. A balloon is a reference to a
// balloon block whose definition holds nested references as its marks; its extended data names the
// leader by handle, and the erase functions follow that link and test whether the leader belongs
// to the balloon.
AcDbDatabase* tqWorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// With tilemode on, model space is current. With it off, cvport 1 means the paper itself; inside a
// floating viewport cvport is higher, so cvport 2 gives 0 and new entities go to model space.
int tqIsPaperSpaceActive() {
  AcDbDatabase* db = tqWorkingDatabase();
  if (!db || db->tilemode()) return 0;
  resbuf value;
  if (acedGetVar("cvport", &value) != RTNORM) return 0;
  return value.restype == RTSHORT && value.resval.rint == 1 ? 1 : 0;
}

// The id is null after each failure, so a caller may test either the id or the result.
int tqGetCurrentSpaceId(AcDbObjectId& id) {
  id = AcDbObjectId::kNull;
  AcDbDatabase* db = tqWorkingDatabase();
  if (!db) return 0;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  const Acad::ErrorStatus es = table->getAt(tqIsPaperSpaceActive() ? "*Paper_Space" : "*Model_Space", id);
  table->close();
  if (es != Acad::eOk) id = AcDbObjectId::kNull;
  return id.isNull() ? 0 : 1;
}

int tqGetTextStyleId(const char* styleName, AcDbObjectId& id) {
  AcDbDatabase* db = tqWorkingDatabase();
  AcDbTextStyleTable* table = nullptr;
  if (!db || !styleName || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  const Acad::ErrorStatus es = table->getAt(styleName, id);
  table->close();
  return es == Acad::eOk ? 1 : 0;
}

namespace {

// The id is written only when the block is found, and may be null when the caller just asks
// whether the block exists.
bool blockInDrawing(const char* name, AcDbObjectId* id) {
  AcDbDatabase* db = tqWorkingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || !name || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectId found;
  const bool has = table->getAt(name, found) == Acad::eOk;
  table->close();
  if (has && id) *id = found;
  return has;
}

}  // namespace

void tqFlushGraphics() {
  if (AcDbTransactionManager* tm = tqCurDocTransactionManager()) {
    tm->queueForGraphicsFlush();
    tm->enableGraphicsFlush(true);
    tm->flushGraphics();
  }
}

namespace {

// Opens the reference for write, gives it the identity transform (a redraw with its attributes)
// and closes it; its owner record's id when asked.
bool touchReference(AcDbObjectId id, AcDbObjectId* owner = nullptr) {
  AcDbEntity* ent = nullptr;
  if (acdbOpenObject(ent, id, AcDb::kForWrite) != Acad::eOk) return false;
  ent->transformBy(AcGeMatrix3d::kIdentity);
  if (owner) *owner = ent->ownerId();
  ent->close();
  return true;
}

}  // namespace

int tqFindBlockInDrawing(const char* blockName, AcDbObjectId& id) { return blockInDrawing(blockName, &id) ? 1 : 0; }

// On success path is the full file found. On failure it keeps the relative name, for example
// blk\X.dwg for block X.
int tqFindBlockLibraryFile(const char* blockName, CString& path) {
  path = CString("blk\\") + (blockName ? blockName : "") + ".dwg";
  TQKernelSrv* kernel = tqKernelSrv();
  CString found;
  if (!kernel || !kernel->findFile(path, found)) return 0;
  path = found;
  return 1;
}

int tqLoadBlockFromLibrary(const char* blockName, AcDbObjectId& id) {
  AcDbDatabase* db = tqWorkingDatabase();
  if (!db || !blockName || !*blockName) return 0;
  CString path;
  // The result is not tested: if the file was not found, path holds the relative name, the read
  // below fails, and its message shows that name.
  tqFindBlockLibraryFile(blockName, path);
  // The side database is made without the default drawing contents and without a document, as
  // readDwgFile needs an empty database to read into.
  auto* source = new AcDbDatabase(false, true);
  Acad::ErrorStatus es = source->readDwgFile(path, 0x20);
  if (es != Acad::eOk) {
    acutPrintf("\nReadDwgFile %s failed [es==%d : %s]", path.GetString(), static_cast<int>(es),
               acadErrorStatusText(es));
    delete source;
    return 0;
  }
  // The last argument keeps the source database intact during the insert, so it is still ours to
  // delete, whether the insert succeeded or not.
  es = db->insert(id, blockName, source, true);
  delete source;
  if (es != Acad::eOk) {
    acutPrintf("\nInsert %s failed [es==%d : %s]", blockName, static_cast<int>(es), acadErrorStatusText(es));
    return 0;
  }
  return 1;
}

// A definition already in the drawing wins, even if the library file of that name differs.
int tqGetBlockId(const char* blockName, AcDbObjectId& id) {
  if (blockInDrawing(blockName, &id)) return 1;
  return tqLoadBlockFromLibrary(blockName, id);
}

int tqEnsureBlock(const char* blockName) {
  AcDbObjectId id;
  // The conditional covers the whole "or": 1 when the block was there or has just been loaded. The
  // library is not touched in the first case.
  return blockInDrawing(blockName, nullptr) || tqLoadBlockFromLibrary(blockName, id) ? 1 : 0;
}

// On success the entity belongs to the database but is still open, and the caller must close it.
// On failure it still belongs to the caller, who must delete it; tqAddLine shows both.
int tqAppendToCurrentSpace(AcDbEntity* entity, AcDbObjectId& id) {
  AcDbObjectId spaceId;
  if (!entity || !tqGetCurrentSpaceId(spaceId)) return 0;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, spaceId, AcDb::kForWrite) != Acad::eOk) return 0;
  const Acad::ErrorStatus es = space->appendAcDbEntity(id, entity);
  space->close();
  return es == Acad::eOk ? 1 : 0;
}

int tqAddLine(const AcGePoint3d& start, const AcGePoint3d& end, AcDbObjectId& id) {
  auto* line = new AcDbLine(start, end);
  line->setDatabaseDefaults(tqWorkingDatabase());
  if (!tqAppendToCurrentSpace(line, id)) {
    delete line;
    return 0;
  }
  line->close();
  return 1;
}

int tqMoveLine(AcDbObjectId lineId, const AcGePoint3d& start, const AcGePoint3d& end) {
  AcDbLine* line = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(line, lineId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    acutPrintf("\nEntity open failed [es==%d %s]", static_cast<int>(es), acadErrorStatusText(es));
    return 0;
  }
  line->setStartPoint(start);
  line->setEndPoint(end);
  line->close();
  // The flush shows the moved line at once instead of at the next screen update.
  tqFlushGraphics();
  return 1;
}

// An object already erased cannot be opened this way, so a second erase of the same id gives 0.
// The object is closed even when the erase itself fails.
int tqEraseObject(AcDbObjectId id) {
  if (id.isNull()) return 0;
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForWrite) != Acad::eOk) return 0;
  const Acad::ErrorStatus es = obj->erase();
  obj->close();
  if (es != Acad::eOk) {
    acutPrintf("\nEntity erase failed [es==%d %s]", static_cast<int>(es), acadErrorStatusText(es));
    return 0;
  }
  return 1;
}

namespace {

// The object the entity's "ZELKO" data links to (id block 700); null when none resolves.
AcDbObjectId linkedObject(const CTQEname& name) {
  CTQZelkoXData xdata(name);
  CString handle;
  if (!xdata.getHandle700(handle) || handle.IsEmpty()) return AcDbObjectId::kNull;
  AcDbObjectId id;
  AcDbDatabase* db = tqWorkingDatabase();
  // The false asks for existing objects only, so an unknown handle does not create an id. The id
  // found may belong to an erased object; the callers test that themselves.
  if (!db || db->getAcDbObjectId(id, false, AcDbHandle(handle.GetString())) != Acad::eOk) return AcDbObjectId::kNull;
  return id;
}

constexpr int kMsgLeaderNotOwn = 185;
constexpr int kMsgBalloonNotMark = 186;

// The object's DXF type and handle, as a user finds it: "INSERT 2F".
CString describeObject(AcDbObjectId id) {
  const AcRxClass* cls = id.objectClass();
  // A handle has at most 16 hexadecimal digits, plus the closing NUL.
  char handle[17] = "";
  id.handle().getIntoAsciiBuffer(handle, sizeof handle);
  CString text;
  text.Format("%s %s", cls && cls->dxfName() ? cls->dxfName() : "object", handle);
  return text;
}

// The block a reference (erased or not) places; null when it is no reference.
AcDbObjectId blockOfReference(AcDbObjectId referenceId) {
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, referenceId, AcDb::kForRead, true) != Acad::eOk) return AcDbObjectId::kNull;
  const AcDbObjectId block = reference->blockTableRecord();
  reference->close();
  return block;
}

// The balloon's own leader: a leader attached to the balloon, to a copy of it (a reference of
// the same block) or to nothing. Anything else a balloon's data may name (a part, another
// balloon's leader) is no business of the balloon's erase.
bool isOwnLeader(AcDbObjectId balloonId, AcDbObjectId leaderId) {
  // The true in the open call also admits erased objects, because this is asked for balloons that
  // are already gone.
  AcDbLeader* leader = nullptr;
  if (acdbOpenObject(leader, leaderId, AcDb::kForRead, true) != Acad::eOk) return false;
  const AcDbObjectId annotation = leader->annotationObjId();
  leader->close();
  if (annotation.isNull() || annotation == balloonId) return true;
  const AcDbObjectId block = blockOfReference(balloonId);
  // The null test comes first because blockOfReference gives null for anything that is no
  // reference, and two nulls would otherwise count as the same block.
  return !block.isNull() && blockOfReference(annotation) == block;
}

// Erases the leader the balloon names when it is the balloon's own (else it is left, and said).
void eraseOwnLeader(AcDbObjectId balloonId, AcDbObjectId linked) {
  if (isOwnLeader(balloonId, linked)) {
    tqEraseObject(linked);
    return;
  }
  acutPrintf(tqBomMessage(kMsgLeaderNotOwn), describeObject(linked).GetString(),
             describeObject(balloonId).GetString());
}

// Erases the entity's own leader (eraseOwnLeader) and the entity; false when it has no entity
// name.
bool eraseWithLinked(AcDbObjectId id) {
  ads_name name = {0, 0};
  if (acdbGetAdsName(name, id) != Acad::eOk) return false;
  // The link is read before the erase, since it is stored on the entity itself. An erased leader
  // is passed over.
  const AcDbObjectId linked = linkedObject(CTQEname(name));
  if (!linked.isNull() && !linked.isErased()) eraseOwnLeader(id, linked);
  tqEraseObject(id);
  return true;
}

}  // namespace

int tqEraseWithLinkedObject(AcDbObjectId id) {
  if (id.isNull() || id.isErased()) return 0;
  return eraseWithLinked(id) ? 1 : 0;
}

namespace {

// The handle a balloon reference names its leader by (id block 700), erased or not; false for a
// reference of no balloon block or without one.
bool balloonLeaderHandle(AcDbObjectId referenceId, AcDbObjectId& block, CString& handle) {
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, referenceId, AcDb::kForRead, true) != Acad::eOk) return false;
  block = reference->blockTableRecord();
  resbuf* data = reference->xData(kZelkoAppName);
  reference->close();
  CTQZelkoXData xdata;
  xdata.attach(data);
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return false;
  std::string name;
  record->getName(name);
  record->close();
  // Only the current prefix counts here, compared over its first eight characters; blocks with the
  // old prefix, which tqIsBalloonBlockName also accepts, give false.
  return std::strncmp(name.c_str(), kBalloonBlockPrefix, 8) == 0 && xdata.getHandle700(handle) && !handle.IsEmpty();
}

}  // namespace

// Takes ids of any kind and skips those that are not erased or are no balloons with a leader
// handle. The count holds leaders really erased: if a balloon and its copy are both gone and name
// the same leader, the first erases it, the second finds it erased, and the result is 1.
int tqEraseLeadersOfErasedBalloons(const AcDbObjectIdArray& erased) {
  AcDbDatabase* db = tqWorkingDatabase();
  int count = 0;
  for (const AcDbObjectId& id : erased) {
    AcDbObjectId block, leader;
    CString handle;
    if (!db || !id.isErased() || !balloonLeaderHandle(id, block, handle)) continue;
    if (db->getAcDbObjectId(leader, false, AcDbHandle(handle.GetString())) != Acad::eOk || leader.isNull() ||
        leader.isErased())
      continue;
    // A copy of the balloon still drawn shares the leader: it stays.
    AcDbBlockTableRecord* record = nullptr;
    AcDbObjectIdArray references;
    if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) continue;
    record->getBlockReferenceIds(references);
    record->close();
    bool shared = false;
    // Handles are compared without regard to case because they are hexadecimal text: 2f and 2F
    // name the same object.
    for (const AcDbObjectId& other : references) {
      AcDbObjectId otherBlock;
      CString otherHandle;
      shared = shared || (!other.isErased() && balloonLeaderHandle(other, otherBlock, otherHandle) &&
                          otherHandle.CompareNoCase(handle) == 0);
    }
    if (shared) continue;
    // The other branch tests ownership again and ends in the message that the leader was left.
    if (isOwnLeader(id, leader)) count += tqEraseObject(leader);
    else eraseOwnLeader(id, leader);
  }
  return count;
}

// The reference is a mark nested in a balloon's block definition, so its owner is that definition.
// With several marks only the given one is erased and the balloon stays. With a single mark the
// balloon would be left empty, so every insert of the block is erased instead, each with its own
// leader.
int tqEraseNestedReference(AcDbObjectId referenceId) {
  if (referenceId.isNull() || referenceId.isErased()) return 0;
  AcDbBlockReference* reference = nullptr;
  // A failed open leaves the owner id null and so ends in the same message as an owner that cannot
  // be opened.
  const Acad::ErrorStatus opened = acdbOpenObject(reference, referenceId, AcDb::kForRead);
  const AcDbObjectId ownerId = opened == Acad::eOk ? reference->ownerId() : AcDbObjectId::kNull;
  if (opened == Acad::eOk) reference->close();
  AcDbBlockTableRecord* owner = nullptr;
  if (ownerId.isNull() || acdbOpenObject(owner, ownerId, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(tqBomMessage(kMsgBalloonNotMark), describeObject(referenceId).GetString());
    return 0;
  }
  // Only a mark of a balloon block is a balloon: a part or anything else a row may name stays.
  std::string ownerName;
  owner->getName(ownerName);
  if (!tqIsBalloonBlockName(ownerName.c_str())) {
    owner->close();
    acutPrintf(tqBomMessage(kMsgBalloonNotMark), describeObject(referenceId).GetString());
    return 0;
  }
  AcDbObjectIdArray nested;
  tqCollectEntitiesOfClass(AcDbBlockReference::desc(), nested, owner);
  if (nested.isEmpty()) {
    owner->close();
    return 0;
  }
  if (nested.length() > 1) {
    owner->close();
    return tqEraseObject(referenceId);
  }
  AcDbObjectIdArray inserts;
  // The inserts are collected while the definition is open, and it is closed before they are
  // erased.
  owner->getBlockReferenceIds(inserts);
  owner->close();
  for (const AcDbObjectId& insert : inserts)
    if (!eraseWithLinked(insert)) return 0;
  tqFlushGraphics();
  return 1;
}

int tqRedrawReference(AcDbObjectId referenceId) {
  if (!touchReference(referenceId)) return 0;
  tqFlushGraphics();
  return 1;
}

// Changing a nested reference does not by itself redraw the inserts of the block around it, so
// each insert of the owner block is touched as well, followed by one flush for all.
int tqRedrawReferencesOfOwnerBlock(AcDbObjectId referenceId) {
  if (referenceId.isNull() || referenceId.isErased()) return 0;
  AcDbObjectId ownerId;
  if (!touchReference(referenceId, &ownerId)) return 0;
  AcDbBlockTableRecord* owner = nullptr;
  if (acdbOpenObject(owner, ownerId, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbObjectIdArray inserts;
  owner->getBlockReferenceIds(inserts);
  owner->close();
  for (const AcDbObjectId& insert : inserts) touchReference(insert);
  tqFlushGraphics();
  return 1;
}

// Ids are added to what the array already holds, without duplicates. The result says whether the
// array is non-empty afterwards, so it is 1 even when nothing was added to a filled array.
int tqCollectEntitiesOfClass(const AcRxClass* cls, AcDbObjectIdArray& ids, const AcDbBlockTableRecord* record) {
  if (!record || !cls) return 0;
  for (const AcDbObjectId& id : record->entityIds()) {
    if (id.isErased()) continue;
    const AcRxClass* c = id.objectClass();
    if (c && c->isDerivedFrom(cls) && !ids.contains(id)) ids.append(id);
  }
  return ids.isEmpty() ? 0 : 1;
}

// Also adds to the array, but does not look for duplicates as tqCollectEntitiesOfClass does.
int tqCollectAllEntities(AcDbObjectIdArray& ids, const AcDbBlockTableRecord* record) {
  if (!record) return 0;
  for (const AcDbObjectId& id : record->entityIds())
    if (!id.isErased()) ids.append(id);
  return ids.isEmpty() ? 0 : 1;
}

int tqCollectCurrentSpaceEntities(const AcRxClass* cls, AcDbObjectIdArray& ids) {
  AcDbObjectId spaceId;
  if (!tqGetCurrentSpaceId(spaceId)) return 0;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, spaceId, AcDb::kForRead) != Acad::eOk) return 0;
  const int result = tqCollectEntitiesOfClass(cls, ids, space);
  space->close();
  return result;
}

// The lengths 8 and 6 belong to the two prefixes and must follow them if they change. A null name
// gives false.
bool tqIsBalloonBlockName(const char* name) {
  return name && (std::strncmp(name, kBalloonBlockPrefix, 8) == 0 || std::strncmp(name, kOldBalloonBlockPrefix, 6) == 0);
}

// Gives one name per reference, so a block inserted twice appears twice. The result is 1 even when
// there are no balloons; the caller has to look at the vector.
int tqCollectBalloonBlockNames(std::vector<std::string>& names) {
  AcDbObjectIdArray inserts;
  tqCollectCurrentSpaceEntities(AcDbBlockReference::desc(), inserts);
  for (const AcDbObjectId& id : inserts) {
    AcDbBlockReference* reference = nullptr;
    if (acdbOpenObject(reference, id, AcDb::kForRead) != Acad::eOk) continue;
    const AcDbObjectId blockId = reference->blockTableRecord();
    reference->close();
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) continue;
    std::string name;
    block->getName(name);
    block->close();
    if (tqIsBalloonBlockName(name.c_str())) names.push_back(name);
  }
  return 1;
}

// The shift is multiplied on the right and therefore acts first: with the block origin at
// (10,0,0), the definition point (12,0,0) becomes (2,0,0) before the caller's matrix applies. On a
// null reference or a failed open the matrix stays as it was.
void tqBlockTransform(const AcDbBlockReference* reference, AcGeMatrix3d& matrix) {
  if (!reference) return;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, reference->blockTableRecord(), AcDb::kForRead) != Acad::eOk) return;
  const AcGePoint3d origin = block->origin();
  block->close();
  matrix = matrix * AcGeMatrix3d::translation(AcGePoint3d::kOrigin - origin);
}

// Brings the picked point into the coordinates of the block definition and takes the nested
// reference whose insertion point lies closest. The matrix runs from definition to world, so its
// inverse is applied to the point.
int tqNearestNestedReference(AcDbObjectId definitionId, AcDbObjectId pickedReferenceId, const AcGePoint3d& point,
                             AcDbObjectId& id) {
  AcDbBlockTableRecord* definition = nullptr;
  if (acdbOpenObject(definition, definitionId, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbObjectIdArray nested;
  tqCollectEntitiesOfClass(AcDbBlockReference::desc(), nested, definition);
  definition->close();
  if (nested.isEmpty()) return 0;
  // With one candidate the point does not matter, and the picked reference is not even opened.
  if (nested.length() == 1) {
    id = nested[0];
    return 1;
  }
  AcDbBlockReference* picked = nullptr;
  if (acdbOpenObject(picked, pickedReferenceId, AcDb::kForRead) != Acad::eOk) return 0;
  AcGeMatrix3d toWorld = picked->blockTransform();
  tqBlockTransform(picked, toWorld);
  picked->close();
  ads_point ucs = {point.x, point.y, point.z}, wcs = {0, 0, 0};
  // The point arrives in the user coordinate system. The false marks it as a point, not a
  // direction, so the shift of the origin is applied too.
  acdbUcs2Wcs(ucs, wcs, false);
  const AcGePoint3d local = toWorld.inverse() * AcGePoint3d(wcs[0], wcs[1], wcs[2]);
  AcDbObjectId best;
  double bestDistance = 0;
  for (int k = 0; k < nested.length(); ++k) {
    AcDbBlockReference* candidate = nullptr;
    if (acdbOpenObject(candidate, nested[k], AcDb::kForRead) != Acad::eOk) {
      if (k == 0) return 0;
      continue;
    }
    const double distance = candidate->position().distanceTo(local);
    candidate->close();
    // The strict comparison keeps the earlier one of two equally near: distances 5, 2, 2 give the
    // second reference.
    if (best.isNull() || distance < bestDistance) {
      best = nested[k];
      bestDistance = distance;
    }
  }
  id = best;
  return 1;
}

// Measures a temporary reference that is never added to the drawing, placed at the origin with
// scale 1, so the size is that of the definition. Asking for the size may load the block from the
// library into the drawing. An empty block has no extents and gives 0, with width and height left
// alone.
int tqGetBlockSize(const char* blockName, double& width, double& height) {
  AcDbObjectId blockId;
  if (!tqGetBlockId(blockName, blockId)) return 0;
  AcDbBlockReference probe;
  probe.setDatabaseDefaults(tqWorkingDatabase());
  probe.setBlockTableRecord(blockId);
  probe.setPosition(AcGePoint3d::kOrigin);
  probe.setScaleFactors(AcGeScale3d(1, 1, 1));
  AcDbExtents extents;
  if (probe.getGeomExtents(extents) == Acad::eNullExtents) return 0;
  width = std::abs(extents.maxPoint().x - extents.minPoint().x);
  height = std::abs(extents.maxPoint().y - extents.minPoint().y);
  return 1;
}
