// Balloons with several position marks: a balloon read back (its kind, sizes and leader), the
// marks of other balloons cloned into it in a row or a column, the balloon mirrored to the other
// side of its leader's end, and an old balloon rebuilt around a new leader.
#include <cmath>
#include <cstring>

#include "balloonprivate.h"
#include "cad/blocks.h"
#include "cad/clone.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/dimensions.h"
#include "cad/polylines.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "common/layersrv.h"
#include "common/pickfirst.h"
#include "common/transaction.h"
#include "common/zelkoxdata.h"
#include "filing.h"
#include "partslist/ballooncommands.h"
#include "partslist/bomdicts.h"
#include "partslist/drawing.h"

namespace {

constexpr int kMsgCollectTarget = 14;
constexpr int kMsgCollectNotABalloon = 15;
constexpr int kMsgCollectSameBalloon = 17;
constexpr int kMsgCollectSideRight = 18;
constexpr int kMsgCollectSideLeft = 19;
constexpr int kMsgCollectSideBelow = 20;
constexpr int kMsgCollectSideAbove = 21;
constexpr int kMsgCollectSettings = 44;
constexpr int kMsgCollectAdd = 89;
constexpr int kMsgMirrorPick = 95;
constexpr int kMsgMirrorCopy = 173;

// The lines of collected balloons lie on the leader layer.
CString leaderLayerName(int layer) {
  // Without a layer service the name stays empty, and addLineTo then leaves the line on the layer
  // from the database defaults.
  CString name;
  if (TQLayerSrv* layers = tqLayerSrv()) layers->getLayerName(layer, &name, 0);
  return name;
}

// The block must be open for write. A line that could not be appended still belongs to this
// function and is deleted.
int addLineTo(AcDbBlockTableRecord* block, const AcGePoint3d& start, const AcGePoint3d& end, const CString& layer) {
  auto* line = new AcDbLine(start, end);
  line->setDatabaseDefaults(tqWorkingDatabase());
  if (!layer.IsEmpty()) line->setLayer(layer);
  if (block->appendAcDbEntity(line) != Acad::eOk) {
    delete line;
    return 0;
  }
  line->close();
  return 1;
}

int moveReference(AcDbObjectId id, const AcGePoint3d& to) {
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, id, AcDb::kForWrite) != Acad::eOk) return 0;
  // The reference is moved by a transformation because that takes its attributes along;
  // setPosition would leave the texts where they were. From x 10 to x 14 the shift is 4.
  const AcGeVector3d by = to - reference->position();
  reference->transformBy(AcGeMatrix3d::translation(by));
  reference->close();
  return 1;
}

// The clone takes the source's place in the first bill that holds it.
void reportClone(AcDbObjectId source, AcDbObjectId clone) { tqReplaceBalloonInRows(source, clone); }

// A reference of a balloon block picked with the prompt (a pick of empty space, or of a balloon on
// a locked layer, is said and asked again): 1 picked, 0 nothing picked (Cancel gives -1 through
// `cancelled`).
int pickEntity(int prompt, AcDbObjectId& id, AcGePoint3d* at = nullptr, bool* cancelled = nullptr) {
  ads_name picked;
  ads_point point;
  int rc;
  while ((rc = tqBalloonEntSel(tqBomMessage(prompt), picked, point)) == RTNORM && tqRefuseLocked(picked)) {
  }
  // Set before the early return, so the caller can tell Cancel, which ends collecting, from Enter,
  // which goes on to another target.
  if (cancelled) *cancelled = rc == RTCAN;
  if (rc != RTNORM) return 0;
  if (at) *at = AcGePoint3d(point[X], point[Y], point[Z]);
  // An entity without an object id gives -1, which is why callers compare with 1 and do not test
  // for nonzero.
  return acdbGetObjectId(id, picked) == Acad::eOk ? 1 : -1;
}

// Tells the long connectors of a column from the short joint lines of a row, which also run along
// y. With sy 5 a joint is 1.5 long and leaves 0, while a connector of 7 leaves 5.5 and counts as
// vertical.
bool isVertical(const AcDbLine* line, double sy) {
  return std::fabs(line->startPoint().y - line->endPoint().y) - 0.3 * sy > 0.01;
}

}  // namespace

// Gathers the marks inside a balloon's block and measures them. Scale, size and the text-only test
// come from the first mark and stand for the others too. The extremes are taken from the insertion
// points of all marks that open, and tell the collecting methods where the next mark goes.
int CTQBalloonCommand::readInnerReferences(const AcDbBlockTableRecord* block) {
  innerReferences.setLogicalLength(0);
  for (const AcDbObjectId& id : block->entityIds()) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    if (entity->isKindOf(AcDbBlockReference::desc())) innerReferences.append(id);
    entity->close();
  }
  if (innerReferences.isEmpty()) return 0;
  for (int i = 0; i < innerReferences.length(); ++i) {
    AcDbBlockReference* reference = nullptr;
    if (acdbOpenObject(reference, innerReferences[i], AcDb::kForRead) != Acad::eOk) continue;
    const AcGePoint3d at = reference->position();
    if (i == 0) {
      innerScale = reference->scaleFactors();
      AcDbExtents extents;
      if (reference->getGeomExtents(extents) == Acad::eOk) {
        innerWidth = std::fabs(extents.maxPoint().x - extents.minPoint().x);
        innerHeight = std::fabs(extents.maxPoint().y - extents.minPoint().y);
      }
      // A mark counts as text only when its type block holds nothing but attribute definitions; a
      // single drawn entity clears the flag.
      textOnly = true;
      AcDbBlockTableRecord* type = nullptr;
      if (acdbOpenObject(type, reference->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
        for (const AcDbObjectId& id : type->entityIds()) {
          AcDbEntity* entity = nullptr;
          if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
          if (!entity->isKindOf(AcDbAttributeDefinition::desc())) textOnly = false;
          entity->close();
        }
        type->close();
      }
      largestX = largestY = smallestX = smallestY = at;
    } else {
      // Whole points are kept, not just the one coordinate, as a new mark continues from the
      // outermost one in its other coordinates too. For marks at x 0, 5 and 10, largestX is the
      // point at 10 and smallestX the one at 0.
      if (at.x > largestX.x) largestX = at;
      if (at.y > largestY.y) largestY = at;
      if (at.x < smallestX.x) smallestX = at;
      if (at.y < smallestY.y) smallestY = at;
    }
    reference->close();
  }
  return 1;
}

void CTQBalloonCommand::readLeaderDirection(AcDbObjectId leader) {
  // Flag 1 means that the last segment comes from the right or from above, 2 the opposite or no
  // difference. From (50,20) to (30,40) the horizontal flag is 1 and the vertical flag 2. A leader
  // with fewer than two vertices leaves both at 1 and the end points unchanged.
  horizontalFlag = verticalFlag = 1;
  AcDbLeader* entity = nullptr;
  if (acdbOpenObject(entity, leader, AcDb::kForRead) != Acad::eOk) return;
  const int n = entity->numVertices();
  if (n >= 2) {
    leaderBefore = entity->vertexAt(n - 2);
    leaderLast = entity->vertexAt(n - 1);
    horizontalFlag = leaderBefore.x > leaderLast.x ? 1 : 2;
    verticalFlag = leaderBefore.y > leaderLast.y ? 1 : 2;
  }
  entity->close();
}

// Loads the state that collecting, mirroring and ownsLeader work on: outer size, position, block,
// radius, leader and marks. It fails for a balloon whose leader is gone. Members are overwritten
// along the way, so after a 0 they may mix two balloons and must not be used.
int CTQBalloonCommand::readBalloon(AcDbObjectId entity) {
  AcDbBlockReference* reference = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(reference, entity, AcDb::kForRead);
  if (es == Acad::eNotThatKindOfClass) return 0;   // no block reference: no balloon, the caller says so
  if (es != Acad::eOk) {
    tqBalloonPrintStatus("\nEntity open failed [es==%d %s]", es);
    return 0;
  }
  AcDbExtents extents;
  if (reference->getGeomExtents(extents) == Acad::eOk) {
    outerWidth = std::fabs(extents.maxPoint().x - extents.minPoint().x);
    outerHeight = std::fabs(extents.maxPoint().y - extents.minPoint().y);
  }
  balloonPosition = reference->position();
  balloonBlock = reference->blockTableRecord();
  balloonScale = reference->scaleFactors();
  reference->close();

  AcDbBlockTableRecord* block = nullptr;
  es = acdbOpenObject(block, balloonBlock, AcDb::kForRead);
  if (es != Acad::eOk) {
    tqBalloonPrintStatus("\nDefinition open failed [es==%d %s]", es);
    return 0;
  }
  std::string name;
  block->getName(name);
  if (!tqIsBalloonBlockName(name.c_str())) {
    block->close();
    return 0;
  }
  ads_name ename;
  CString handle;
  double readRadius = 0;
  if (acdbGetAdsName(ename, entity) == Acad::eOk) {
    CTQZelkoXData xdata(CTQEname{ename});
    xdata.getReal701(readRadius);
    xdata.getHandle700(handle);
  }
  // The radius stored with the balloon replaces the one from the settings, since the balloon may
  // have been made with another type or scale.
  radius = readRadius;
  leaderId = AcDbObjectId::kNull;
  AcDbDatabase* db = tqWorkingDatabase();
  // A leader that was erased counts as none.
  if (handle.IsEmpty() || !db || db->getAcDbObjectId(leaderId, false, AcDbHandle(handle.GetString())) != Acad::eOk ||
      leaderId.isNull() || leaderId.isErased()) {
    block->close();
    return 0;
  }
  const int inner = readInnerReferences(block);
  block->close();
  if (!inner) return 0;
  readLeaderDirection(leaderId);
  // The kind steers how collected marks are laid out: 3 for text alone, 2 for a drawn mark with a
  // radius, 1 for one placed by its corner. Text is tested first, so a text mark with radius 4 is
  // 3 and not 2.
  kind = textOnly ? 3 : radius > 0 ? 2 : 1;
  balloonReference = entity;
  return 1;
}

// Gives 1 when the pick lies on the side the leader comes from, to the right for flag 1 and to the
// left for flag 2. Enter, Cancel and a pick on the other side or exactly at the balloon's x give
// 0, which lets the row grow away from the leader.
int CTQBalloonCommand::askSideX() const {
  ads_point picked;
  if (acedGetPoint(nullptr, tqBomMessage(horizontalFlag == 1 ? kMsgCollectSideRight : kMsgCollectSideLeft), picked) !=
      RTNORM)
    return 0;
  AcGePoint3d at;
  tqBalloonToWorld(picked, at);
  return (horizontalFlag == 1 && at.x > balloonPosition.x) || (horizontalFlag == 2 && at.x < balloonPosition.x);
}

int CTQBalloonCommand::askSideY() const {
  ads_point picked;
  if (acedGetPoint(nullptr, tqBomMessage(verticalFlag == 1 ? kMsgCollectSideAbove : kMsgCollectSideBelow), picked) !=
      RTNORM)
    return 0;
  AcGePoint3d at;
  tqBalloonToWorld(picked, at);
  return (verticalFlag == 1 && at.y > balloonPosition.y) || (verticalFlag == 2 && at.y < balloonPosition.y);
}

// Copies the marks of another balloon into balloonBlock, which must be set beforehand. Lines are
// not copied, as the collecting methods draw their own joints. Sources and clones are appended in
// parallel, so the same index names a mark and its copy.
int CTQBalloonCommand::cloneBalloonContent(AcDbObjectId sourceBlock, AcDbObjectIdArray& sources,
                                           AcDbObjectIdArray& clones) const {
  AcDbBlockTableRecord* block = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(block, sourceBlock, AcDb::kForRead);
  if (es != Acad::eOk) {
    tqBalloonPrintStatus("\nDefinition open failed [es==%d %s]", es);
    return 0;
  }
  AcDbObjectIdArray list;
  for (const AcDbObjectId& id : block->entityIds()) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    if (entity->isKindOf(AcDbBlockReference::desc())) list.append(id);
    entity->close();
  }
  block->close();
  AcDbDatabase* db = tqWorkingDatabase();
  if (list.isEmpty() || !db) return 0;
  AcDbIdMapping mapping;
  if (db->deepCloneObjects(list, balloonBlock, mapping) != Acad::eOk) return 0;
  for (int i = 0; i < mapping.numPairs(); ++i) {
    const AcDbIdPair& pair = mapping.pairAt(i);
    // The mapping also holds objects cloned along with the marks, such as their attributes; just
    // the pairs whose key was asked for are passed on.
    if (list.find(pair.key()) < 0) continue;
    sources.append(pair.key());
    clones.append(pair.value());
  }
  return 1;
}

// Lays the clones out in a row, starting from the extremes that readInnerReferences found before
// cloning. Each clone starts where the one before it ended. The target must be open for write, and
// on 0 some clones may already be moved, so the caller has to undo.
int CTQBalloonCommand::collectAlongX(AcDbBlockTableRecord* target, const AcDbObjectIdArray& clones,
                                     bool positive) const {
  const CString layer = leaderLayerName(leaderLayer);
  const double sy = innerScale.sy;
  if (kind == 1) {
    // Corner-placed marks stand side by side with a short line at each joint. With width 10 and a
    // mark at 0, going right draws the line at 10 and puts the clone at 10. Going left draws it at
    // 0 and puts the clone at -10, which is why the shift comes before the move there and after it
    // on the right.
    AcGePoint3d start = positive ? largestX + AcGeVector3d(innerWidth, 0, 0) : smallestX;
    for (const AcDbObjectId& clone : clones) {
      if (!addLineTo(target, start, start + AcGeVector3d(0, 0.3 * sy, 0), layer)) return 0;
      if (!positive) start.x -= innerWidth;
      if (!moveReference(clone, start)) return 0;
      if (positive) start.x += innerWidth;
    }
    return 1;
  }
  const double sign = positive ? 1 : -1;
  AcGePoint3d start = positive ? largestX : smallestX;
  for (const AcDbObjectId& clone : clones) {
    // Drawn marks with a radius simply follow at their own width. Text marks get a dash between
    // them: with radius 4 and sy 5, from 0 the dash runs from 4 to 5.5 and the clone sits at 9.5.
    start.x += sign * (kind == 3 ? radius : innerWidth);
    if (kind == 3) {
      if (!addLineTo(target, start, start + AcGeVector3d(sign * 0.3 * sy, 0, 0), layer)) return 0;
      start.x += sign * (0.3 * sy + radius);
    }
    if (!moveReference(clone, start)) return 0;
  }
  return 1;
}

// Lays the clones out in a column at x 0, each one starting from the y the previous one reached.
// The sign turns the same steps upwards or downwards.
int CTQBalloonCommand::collectAlongY(AcDbBlockTableRecord* target, const AcDbObjectIdArray& clones,
                                     bool positive) const {
  const CString layer = leaderLayerName(leaderLayer);
  const double sy = innerScale.sy;
  const double sign = positive ? 1 : -1;
  double y = positive ? largestY.y : smallestY.y;
  const double z = (positive ? largestY : smallestY).z;
  // For corner-placed marks the connector lies at the x of the block's origin, which is 0 or, for
  // a reversed balloon, its width. So the connectors stay on the side where the leader ends.
  const double connectorX = kind == 1 ? target->origin().x : 0;
  for (const AcDbObjectId& clone : clones) {
    if (kind == 3) y += sign * radius;
    if (kind == 1 || (kind == 3 && radius == 0)) {
      // With sy 5, a corner-placed mark at y 0 gets a connector from 0 to 7, and the clone is
      // moved to y 7.
      const double end = y + sign * 1.4 * sy;
      if (!addLineTo(target, AcGePoint3d(connectorX, y, z), AcGePoint3d(connectorX, end, z), layer)) return 0;
      y = end;
    }
    // Marks with a radius touch each other, so the step is one mark's height and no line is drawn.
    if (kind == 2 && radius > 0) y += sign * innerHeight;
    if (kind == 3) {
      const double end = y + sign * 0.3 * sy;
      if (!addLineTo(target, AcGePoint3d(0, y, z), AcGePoint3d(0, end, z), layer)) return 0;
      y = end + sign * radius;
    }
    if (!moveReference(clone, AcGePoint3d(0, y, z))) return 0;
  }
  return 1;
}

// The outer loop picks the balloon that receives marks, the inner one the balloons that are taken
// into it. Enter in the inner loop goes back to picking a target; Cancel ends the command. Each
// added balloon has its own transaction, so those already collected stay when a later one fails.
void tqCollectBalloons(CTQBalloonCommand& command, bool column) {
  if (!command.readBalloonSettings()) {
    acutPrintf("%s", tqBomMessage(kMsgCollectSettings));
    return;
  }
  AcDbTransactionManager* transactions = tqCurDocTransactionManager();
  if (!transactions) return;
  for (;;) {
    AcDbObjectId targetId;
    if (pickEntity(kMsgCollectTarget, targetId) != 1) return;
    if (!command.readBalloon(targetId)) {
      acutPrintf("%s", tqBomMessage(kMsgCollectNotABalloon));
      continue;
    }
    for (;;) {
      AcDbObjectId addedId;
      bool cancelled = false;
      const int picked = pickEntity(kMsgCollectAdd, addedId, nullptr, &cancelled);
      if (cancelled) return;
      if (picked != 1) break;
      AcDbObjectId addedBlock;
      if (!command.style.findBalloonBlock(addedId, addedBlock)) {
        acutPrintf("%s", tqBomMessage(kMsgCollectNotABalloon));
        continue;
      }
      // Compared by block, so a copy of the target is refused as well as the target itself: its
      // marks are the target's own marks.
      if (addedBlock == command.balloonBlock) {
        acutPrintf("%s", tqBomMessage(kMsgCollectSameBalloon));
        continue;
      }
      const int side = column ? command.askSideY() : command.askSideX();
      const int flag = column ? command.verticalFlag : command.horizontalFlag;
      // Turns the answer into a direction: true is right or up. For flag 1, a pick on the leader's
      // side gives true and no pick gives false; for flag 2 it is the other way round. So without
      // a pick a row whose leader comes from the right grows to the left.
      const bool positive = (side == 1) == (flag == 1);

      transactions->startTransaction();
      AcDbObject* object = nullptr;
      if (transactions->getObject(object, command.balloonBlock, AcDb::kForWrite) != Acad::eOk ||
          !AcDbBlockTableRecord::cast(object)) {
        transactions->endTransaction();
        return;
      }
      auto* target = AcDbBlockTableRecord::cast(object);
      AcDbObjectIdArray sources, clones;
      // The extremes must be read before cloning, since the clones land in the same block and
      // would otherwise be counted at their old places.
      if (!command.readInnerReferences(target) || !command.cloneBalloonContent(addedBlock, sources, clones)) {
        transactions->endTransaction();
        return;
      }
      const int laid = column ? command.collectAlongY(target, clones, positive)
                              : command.collectAlongX(target, clones, positive);
      if (!laid) {
        // Clones and joint lines are already in the target's block at this point; aborting takes
        // them out again.
        transactions->abortTransaction();
        return;
      }
      // The rows are pointed to the clones before the added balloon is erased, so they don't lose
      // their marks along with it.
      for (int i = 0; i < clones.length() && i < sources.length(); ++i) reportClone(sources[i], clones[i]);
      transactions->endTransaction();
      tqEraseWithLinkedObject(addedId);
      tqRedrawReference(targetId);
      // The target's extremes grew with the new marks.
      command.readBalloon(targetId);
    }
  }
}

// Turns the balloon to the other side of its leader's end, using the state from readBalloon. It
// has two parts: the contents of the block are mirrored, then the block's origin and the
// reference's position are set anew. When lineRule holds, the marks and short lines stay and just
// the long connectors change sides. A failure aborts the whole transaction.
int CTQBalloonCommand::mirrorBalloon() {
  const bool lineRule = innerScale.sx * innerWidth * balloonScale.sx - outerWidth < 0.001 ||
                        (!tqSamePointExactly(largestX, AcGePoint3d::kOrigin) &&
                         !tqSamePointExactly(smallestX, AcGePoint3d::kOrigin));
  AcDbTransactionManager* transactions = tqCurDocTransactionManager();
  if (!transactions) return 0;
  transactions->startTransaction();
  AcDbObject* object = nullptr;
  auto* block = transactions->getObject(object, balloonBlock, AcDb::kForWrite) == Acad::eOk
                    ? AcDbBlockTableRecord::cast(object)
                    : nullptr;
  if (!block) {
    transactions->abortTransaction();
    return 0;
  }
  const double sy = innerScale.sy;
  const std::vector<AcDbObjectId> entities = block->entityIds();
  for (const AcDbObjectId& id : entities) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) {
      transactions->abortTransaction();
      return 0;
    }
    if (auto* line = AcDbLine::cast(entity)) {
      AcGePoint3d start = line->startPoint(), end = line->endPoint();
      if (isVertical(line, sy)) {
        // A connector changes between the two edges of the mark: with width 10, x 0 becomes 10 and
        // a nonzero x becomes 0.
        const double x = start.x != 0 ? 0 : innerWidth;
        start.x = end.x = x;
      } else if (!lineRule) {
        if (radius != 0) {
          start.x = -start.x;
          end.x = -end.x;
        } else {
          // Marks placed by a corner move from x to -x but still extend to the right of their
          // point, so their joints are mirrored about the width. With width 10, marks at 0 and 10
          // and a joint at 10 become marks at 0 and -10 and a joint at 0, again where they meet.
          const double x = innerWidth - start.x;
          end.x = innerWidth - end.x;
          start.x = x;
        }
      }
      line->setStartPoint(start);
      line->setEndPoint(end);
    } else if (auto* reference = AcDbBlockReference::cast(entity); reference && !lineRule) {
      CMapStringToString texts;
      // setPosition does not take the attributes along, so the texts are saved, the attributes
      // erased and then made again from the definitions at the new place.
      tqReadAttributesOpen(reference, texts);
      AcGePoint3d at = reference->position();
      at.x = -at.x;
      reference->setPosition(at);
      AcDbObjectIterator* it = reference->attributeIterator();
      // The ids are collected before erasing, so the iterator does not walk over a list that is
      // being changed. The iterator is owned here and deleted.
      std::vector<AcDbObjectId> attributes;
      for (; it && !it->done(); it->step()) attributes.push_back(it->objectId());
      delete it;
      for (const AcDbObjectId& a : attributes) tqEraseObject(a);
      tqAddAttributesFromDefinitions(reference, texts, reference->scaleFactors().sx);
    }
    entity->close();
  }
  AcGeVector3d offset(0, 0, 0);
  AcGePoint3d base = AcGePoint3d::kOrigin;
  if (radius != 0) {
    AcGeVector3d d = leaderLast - leaderBefore;
    // The centre is to lie one radius beyond the leader's end, measured in block units. With a
    // leader going left to x 50, radius 10 and scale 2, the offset is -5 and the origin 5, so
    // block point 0 is shown at 50 - 10 = 40.
    if (d.length() > 0) offset = d.normal() * (radius / balloonScale.sx);
  } else if (tqSamePointExactly(block->origin(), AcGePoint3d::kOrigin)) {
    // Without a radius the origin changes between zero and the mark's width, the same toggle that
    // reverseBalloon uses.
    base = AcGePoint3d(innerWidth, 0, 0);
  }
  AcDbBlockReference* reference = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(reference, balloonReference, AcDb::kForWrite);
  if (es == Acad::eOk) {
    // The offset was found in world directions, but the origin is given along the block's axes, so
    // the reference's rotation is taken out of it first.
    offset.rotateBy(-reference->rotation(), reference->normal());
    es = block->setOrigin(base - offset);
    if (es == Acad::eOk) es = reference->setPosition(leaderLast);
    reference->close();
  }
  if (es != Acad::eOk) {
    tqBalloonPrintStatus("\nReverse balloon failed [es==%d : %s]\n", es);
    transactions->abortTransaction();
    return 0;
  }
  transactions->endTransaction();
  tqRedrawReference(balloonReference);
  return 1;
}

void tqMirrorBalloon(CTQBalloonCommand& command) {
  if (!command.readBalloonSettings()) {
    acutPrintf("%s", tqBomMessage(kMsgCollectSettings));
    return;
  }
  // Asks until a real balloon is picked; Enter or Cancel ends the command with nothing changed.
  for (;;) {
    AcDbObjectId picked;
    if (pickEntity(kMsgMirrorPick, picked) != 1) return;
    if (command.readBalloon(picked)) break;
    acutPrintf("%s", tqBomMessage(kMsgCollectNotABalloon));
  }
  // Mirroring changes the block that copies share and then moves the picked reference to the
  // leader's end, so a copy is turned away before that.
  if (!command.ownsLeader()) {
    acutPrintf("%s", tqBomMessage(kMsgMirrorCopy));
    return;
  }
  command.mirrorBalloon();
}

bool CTQBalloonCommand::ownsLeader() const {
  // A copy of a balloon shares its block and leader: of the block's references the one nearest
  // the leader's end is the balloon the leader was drawn to.
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, balloonBlock, AcDb::kForRead) != Acad::eOk) return true;
  AcDbObjectIdArray references;
  block->getBlockReferenceIds(references);
  block->close();
  // For a balloon at the leader's end and a copy 80 away, the balloon has distance 0 and is the
  // owner, while the copy finds a nearer reference and is not. On equal distances the picked one
  // counts as owner, as does one whose block can't be opened.
  const double own = balloonPosition.distanceTo(leaderLast);
  for (const AcDbObjectId& id : references) {
    if (id == balloonReference || id.isErased()) continue;
    AcDbBlockReference* other = nullptr;
    if (acdbOpenObject(other, id, AcDb::kForRead) != Acad::eOk) continue;
    const double distance = other->position().distanceTo(leaderLast);
    other->close();
    if (distance < own) return false;
  }
  return true;
}

// Gives an old balloon fresh copies of its marks and a new leader that ends at the given points.
// The copies go into the same block as the originals, which are left in place; the pairs go back
// to the caller through sources and clones. On a failure after cloning the transaction is aborted,
// though the two lists may still name the clones.
int CTQBalloonCommand::rebuildOldBalloon(AcDbObjectId oldReference, AcDbObjectId record, const TQPointList& points,
                                         AcDbObjectIdArray& sources, AcDbObjectIdArray& clones) {
  AcDbBlockReference* old = nullptr;
  if (acdbOpenObject(old, oldReference, AcDb::kForRead) != Acad::eOk) return 0;
  // cloneBalloonContent clones into balloonBlock, so it is set to the old balloon's own block
  // first.
  balloonBlock = old->blockTableRecord();
  old->close();
  AcDbTransactionManager* transactions = tqCurDocTransactionManager();
  if (!transactions) return 0;
  transactions->startTransaction();
  AcDbObject* object = nullptr;
  if (transactions->getObject(object, balloonBlock, AcDb::kForRead) != Acad::eOk ||
      !AcDbBlockTableRecord::cast(object)) {
    transactions->endTransaction();
    return 0;
  }
  if (!cloneBalloonContent(balloonBlock, sources, clones) || clones.isEmpty()) {
    transactions->abortTransaction();
    return 0;
  }
  AcDbBlockReference* first = nullptr;
  if (acdbOpenObject(first, clones[0], AcDb::kForRead) != Acad::eOk) {
    transactions->abortTransaction();
    return 0;
  }
  const AcDbObjectId typeId = first->blockTableRecord();
  innerScale = first->scaleFactors();
  first->close();
  std::string typeName;
  AcDbBlockTableRecord* type = nullptr;
  if (acdbOpenObject(type, typeId, AcDb::kForRead) == Acad::eOk) {
    type->getName(typeName);
    type->close();
  }
  const double saved = poscale;
  // computeBalloonSize multiplies by the drawing scale, so poscale is set for the moment to make
  // the product equal the mark's own scale: with sx 5 and drawing scale 10 it is 0.5, and 10 * 0.5
  // gives 5 again. The setting is put back straight after.
  poscale = innerScale.sx / tqDrawingScale();
  // The style's radius keeps the old balloon's size after this method, and placeBalloonInBlock
  // stores it with the balloon. The command's own radius is not changed here.
  style.radius = computeBalloonSize(typeName.c_str());
  poscale = saved;
  if (!style.placeBalloonInBlock(oldReference, record, points)) {
    transactions->abortTransaction();
    return 0;
  }
  transactions->endTransaction();
  return 1;
}
