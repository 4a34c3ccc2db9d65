// Pins: search by number, picks of a part's pin, new pins on the pins' layer, and the pin
// commands (a 2D pin, the pin editor, the pin listing).
#include "pins.h"

#include <string>
#include <vector>

#include "cad/blocks.h"
#include "cad/database.h"
#include "cad/entlist.h"
#include "common/pickfirst.h"
#include "common/transaction.h"
#include "cad/input.h"
#include "cad/tables.h"
#include "cad/ucs.h"
#include "linkstore.h"
#include "pinconfig.h"
#include "solidlinkapp.h"

namespace pins {

namespace {

// Finds, picks, creates and edits the pins that live in the block definitions of parts. A pick
// goes through selectPartPin, which falls back on choosePinOfPart when something other than a pin
// was hit, and hands back the pin together with its part. Pin data is in block coordinates, so
// blockTransform carries it into the drawing, and edits return through the inverse. Changing
// commands end with an identity transform on the part. What is opened through the command's
// transaction stays with it, while a new pin belongs to its maker until it is appended.
constexpr int kPinLayer = 44;
constexpr int kMsgNextPin = 9, kMsgPinPart = 14, kMsgNoPart = 15, kMsgChild = 17, kMsgOrigin = 19, kMsgAngle = 20,
              kMsgNothing = 25, kMsgNotInPart = 26, kMsgNotOpened = 27, kMsgEditChoices = 37, kMsgBase = 38,
              kMsgSecond = 39, kMsgCentre = 40, kMsgLinkDropped = 41;

AcGePoint3d ucsToWorld(const AcGePoint3d& p) {
  ads_point in = {p.x, p.y, p.z}, out;
  // The false marks a point rather than a displacement, so the shift of the UCS origin is applied
  // along with its rotation.
  acdbUcs2Wcs(in, out, false);
  return {out[0], out[1], out[2]};
}

// Appends the entity to the current space and closes it.
bool appendToCurrentSpace(AcDbEntity* entity) {
  TQRxUtilsSrv* utils = slUtils();
  AcDbObjectId id;
  // On failure the entity is neither closed nor deleted; it still belongs to the caller, who has
  // to delete it.
  if (!utils || !utils->appendEntityToSpaceId(entity, &id, 0)) return false;
  entity->close();
  return true;
}

void eraseById(AcDbObjectId id) {
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return;
  object->erase();
  object->close();
}

// A copy of the pin carried into the drawing by the block transform, appended to the current
// space; its id, or null.
AcDbObjectId temporaryCopy(const CPin* pin, const AcGeMatrix3d& m) {
  // Until the append succeeds the copy belongs to this function and is deleted; afterwards the
  // database owns it and it is only closed.
  AcDbEntity* copy = nullptr;
  if (pin->getTransformedCopy(m, copy) != Acad::eOk || !copy) return AcDbObjectId::kNull;
  AcDbObjectId id;
  TQRxUtilsSrv* utils = slUtils();
  if (!utils || !utils->appendEntityToSpaceId(copy, &id, 0)) {
    delete copy;
    return AcDbObjectId::kNull;
  }
  copy->close();
  return id;
}

// Inside a running transaction, changes may not be drawn until it ends; the flush shows them
// before the next prompt.
void flushGraphics() {
  if (AcDbTransactionManager* tm = tqCurDocTransactionManager()) {
    tm->queueForGraphicsFlush();
    tm->flushGraphics();
  }
}

// A part's pin picked with prompt 17 (a failed pick says why) and the part's block transform.
// With `toChange`, a pick refused for a locked layer is asked again.
bool pickPinOfPart(AcTransaction* tr, CPin*& pin, AcDbBlockReference*& part, AcGeMatrix3d& m, bool toChange) {
  // Starting as kLocked makes the loop run at least once; any other status ends it.
  int status = kLocked;
  while (status == kLocked) status = selectPartPin(slMessage(kMsgChild), tr, pin, part, toChange);
  if (status != kSelected) {
    printSelectStatus(status);
    return false;
  }
  return blockTransform(part, m);
}

}  // namespace

// "NAME (handle 4A)" of a part, for messages.
std::string partName(AcTransaction* tr, AcDbObjectId id) {
  // The name stays "?" when the part or its block cannot be opened; the handle comes from the id
  // alone and is still given.
  std::string name = "?";
  AcDbObject* object = nullptr;
  if (tr && tr->getObject(object, id, AcDb::kForRead) == Acad::eOk) {
    if (auto* part = AcDbBlockReference::cast(object)) {
      AcDbObject* record = nullptr;
      if (tr->getObject(record, part->blockTableRecord(), AcDb::kForRead) == Acad::eOk)
        if (auto* block = AcDbBlockTableRecord::cast(record)) block->getName(name);
    }
  }
  return name + " (handle " + id.handle().ascii() + ")";
}

// Null while no class is registered under that name; asPin, pinsOf and makePin then yield null or
// an empty list.
AcRxClass* pinClass() { return acrxFindAcRxClass("CPin"); }

// The cast is made only after the run-time class check, so a null object or one of another class
// gives null.
CPin* asPin(AcRxObject* object) {
  AcRxClass* cls = pinClass();
  return object && cls && object->isKindOf(cls) ? static_cast<CPin*>(object) : nullptr;
}

std::vector<CPin*> pinsOf(AcTransaction* tr, const AcDbBlockReference* part) {
  std::vector<CPin*> found;
  TQRxUtilsSrv* utils = slUtils();
  AcRxClass* cls = pinClass();
  if (!part || !utils || !cls) return found;
  AcDbVoidPtrArray entities;
  AcDbObjectId record = part->blockTableRecord();
  utils->collectBlockEntitiesById(tr, cls, &entities, &record);
  // The array holds bare void pointers, so asPin checks the class of each entry before it is kept.
  for (int i = 0; i < entities.length(); ++i)
    if (CPin* pin = asPin(static_cast<AcDbObject*>(entities[i]))) found.push_back(pin);
  return found;
}

CPin* findPinByNumber(AcTransaction* tr, const AcDbBlockReference* part, double number) {
  // Numbers are compared exactly, without a tolerance, so the number must come unrounded from a
  // pin or a link. If two pins share it, the first collected wins.
  for (CPin* pin : pinsOf(tr, part))
    if (pin->Pin() == number) return pin;
  return nullptr;
}

// Pin origins are carried through m before measuring, as the point lies in the drawing. On a tie
// the earlier pin stays: distances 5, 3, 3 give index 1. An empty list also gives 0, so callers
// must rule it out first.
int nearestPinIndex(const std::vector<CPin*>& pins, const AcGeMatrix3d& m, const AcGePoint3d& point) {
  int best = 0;
  double bestDistance = 0;
  for (size_t i = 0; i < pins.size(); ++i) {
    const double d = (m * pins[i]->Origin()).distanceTo(point);
    if (i == 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

bool blockTransform(AcDbBlockReference* part, AcGeMatrix3d& m) {
  TQRxUtilsSrv* utils = slUtils();
  return part && utils && utils->getBlockRefTransform(part, m);
}

bool frameInDrawing(AcDbBlockReference* part, const CPin* pin, linkgeom::Frame& frame) {
  AcGeMatrix3d m;
  if (!pin || !blockTransform(part, m)) return false;
  frame = linkgeom::pinFrame(pin->getCoordSystem(), m, part->scaleFactors());
  return true;
}

// Lets the user step through a part's pins, starting at the one nearest the pick. A point click
// moves to the next, Enter takes the highlighted one, and anything else gives null. A single pin
// is returned without asking.
CPin* choosePinOfPart(AcTransaction* tr, AcDbBlockReference* part, const AcGePoint3d& pick) {
  const std::vector<CPin*> pins = pinsOf(tr, part);
  if (pins.empty()) return nullptr;
  if (pins.size() == 1) return pins.front();
  AcGeMatrix3d m;
  if (!blockTransform(part, m)) return nullptr;
  std::vector<AcDbObjectId> copies;
  // One entry is pushed per pin, null if its copy failed, so an index means the same pin in both
  // lists.
  for (const CPin* pin : pins) copies.push_back(temporaryCopy(pin, m));
  flushGraphics();
  int current = nearestPinIndex(pins, m, pick);
  int previous = -1;
  CPin* chosen = nullptr;
  for (;;) {
    if (previous >= 0) slHighlight(copies[previous], false);
    slHighlight(copies[current], true);
    ads_point at;
    const int r = acedGetPoint(nullptr, slMessage(kMsgNextPin), at);
    if (r == RTNORM) {
      previous = current;
      // The step wraps round: with three pins and the nearest at index 2, clicks go to 0, then 1,
      // then 2.
      current = (current + 1) % static_cast<int>(pins.size());
      continue;
    }
    if (r == RTNONE) chosen = pins[current];
    break;
  }
  // Reached however the prompt ended, so no temporary copy stays in the drawing.
  for (AcDbObjectId id : copies)
    if (!id.isNull()) eraseById(id);
  return chosen;
}

int selectPartPin(const char* prompt, AcTransaction* tr, CPin*& pin, AcDbBlockReference*& part, bool toChange) {
  pin = nullptr;
  part = nullptr;
  // Lives until the function returns, so pins that were hidden stay visible through
  // choosePinOfPart too and are hidden again on each way out.
  PinsVisibleScope visible;
  TQRxUISrv* ui = slUI();
  AcDbEntity* picked = nullptr;
  AcGePoint3d at;
  AcGeMatrix3d xform;
  resbuf* containers = nullptr;
  if (!ui || !ui->nentSelPOpen(tr, prompt, AcDb::kForRead, picked, at, xform, containers)) return kNothingPicked;
  int levels = 0;
  ads_name container = {0, 0};
  for (const resbuf* rb = containers; rb; rb = rb->rbnext) {
    if (levels == 0) {
      container[0] = rb->resval.rlname[0];
      container[1] = rb->resval.rlname[1];
    }
    ++levels;
  }
  // The name was copied out of the list above, so the list can be freed before the first return
  // that follows.
  acutRelRb(containers);
  // Exactly one container means an entity lying directly in a part's block. Zero is an entity of
  // the space itself; two or more is a part nested in another block.
  if (levels != 1) return kNotInOnePart;
  if (toChange && tqOnLockedLayer(container)) {
    slSayLockedPick();
    return kLocked;
  }
  AcDbObjectId partId;
  AcDbObject* object = nullptr;
  if (acdbGetObjectId(partId, container) != Acad::eOk || !tr || tr->getObject(object, partId, AcDb::kForRead) != Acad::eOk)
    return kNotOpened;
  part = AcDbBlockReference::cast(object);
  if (!part) return kNotOpened;
  pin = asPin(picked);
  // Any entity of the part will do as a pick: if it is no pin, the pick point decides where the
  // choice among the part's pins starts.
  if (!pin) pin = choosePinOfPart(tr, part, at);
  if (!pin) return kNotOpened;
  // The part's own layer was checked above; the pin inside the block may lie on a different,
  // locked one.
  if (toChange && !slLockedLayer(tr, pin).empty()) {
    slSayLockedPick();
    return kLocked;
  }
  return kSelected;
}

// Prints nothing for kLocked, since selectPartPin has already told the user.
void printSelectStatus(int status) {
  if (status == kNothingPicked) slPrint(kMsgNothing);
  else if (status == kNotInOnePart) slPrint(kMsgNotInPart);
  else if (status == kNotOpened) slPrint(kMsgNotOpened);
}

CPin* makePin(const AcGePoint3d& origin, int a, int b, double c, int e) {
  AcRxClass* cls = pinClass();
  CPin* pin = cls ? asPin(cls->create()) : nullptr;
  if (!pin) return nullptr;
  pin->init(origin, a, b, c, e);
  TQRxLayerSrv* layers = slLayers();
  // setDatabaseDefaults gives the pin the current layer, so the pin layer has to be current during
  // that call and the user's layer is restored straight after. The pin returned is in no database
  // yet and belongs to the caller.
  if (layers) layers->setCurrentLayer(kPinLayer);
  pin->setDatabaseDefaults();
  if (layers) layers->restoreCurrentLayer();
  return pin;
}

// --- commands ----------------------------------------------------------------------------------


void cmdPin2d() {
  SlTransaction tr;
  TQRxUISrv* ui = slUI();
  if (!tr || !ui) return;
  AcDbEntity* picked = nullptr;
  AcGePoint3d at;
  AcDbBlockReference* part = nullptr;
  if (ui->entSelOpen(tr.get(), slMessage(kMsgPinPart), AcDb::kForRead, picked, at)) {
    part = AcDbBlockReference::cast(picked);
    if (!part) {
      slPrint(kMsgNoPart);
      return;
    }
  } else if (const int pick = ui->lastPickResult(); pick != RTNONE) {
    // Enter files the pin in the current space; Escape ends, a missed pick says so and ends.
    if (pick != RTCAN) slPrint(kMsgNothing);
    return;
  }
  AcGePoint3d origin;
  // Text that is no point (a bare number) is refused by the prompt, which asks again.
  const int r = ui->getPointEx(nullptr, slMessage(kMsgOrigin), origin);
  if (r != RTNORM && r != RTNONE) return;
  // This is the origin of the UCS, not of the world, because ucsToWorld is applied below. With a
  // UCS placed at world (10,0,0), Enter puts the pin at (10,0,0).
  if (r == RTNONE) origin = AcGePoint3d::kOrigin;
  // Enter keeps the X axis along the UCS's; Escape ends without a pin.
  double angle = 0;
  ads_point from = {origin.x, origin.y, origin.z};
  const int turned = acedGetAngle(from, slMessage(kMsgAngle), &angle);
  if (turned != RTNORM && turned != RTNONE) return;
  if (turned == RTNONE) angle = 0;
  CPin* pin = makePin(ucsToWorld(origin), 0, 2, angle, -4000);
  if (!pin) return;
  if (!part) {
    if (!appendToCurrentSpace(pin)) delete pin;
    return;
  }
  TQDrawSrv* draw = slDraw();
  // The pick opened the part for read, and the final transformBy needs write access. Asking before
  // the append means a refusal leaves the block unchanged.
  if (part->upgradeOpen() != Acad::eOk) {
    delete pin;
    slPrint(kMsgNoPart);
    return;
  }
  if (!draw || !draw->appendToReferencedBlock(part, pin)) {
    delete pin;
    slPrint(kMsgNoPart);
    return;
  }
  // The block owns the pin from here on, so it is closed, no longer deleted.
  pin->close();
  // The identity moves nothing, but it marks the reference as modified, so it is drawn again with
  // the new pin.
  part->transformBy(AcGeMatrix3d::kIdentity);
}

// Edits a pin by way of a copy in the drawing: the part is hidden, the copy is moved and turned in
// world coordinates, and its final frame is written back to the pin in the block. Since the
// definition is changed, all references of that block share the result.
void cmdEditPin() {
  SlTransaction tr;
  TQRxUISrv* ui = slUI();
  TQRxUtilsSrv* utils = slUtils();
  if (!tr || !ui || !utils) return;
  CPin* pin = nullptr;
  AcDbBlockReference* part = nullptr;
  AcGeMatrix3d m;
  if (!pickPinOfPart(tr.get(), pin, part, m, true)) return;
  auto* record = tr.open<AcDbBlockTableRecord>(part->blockTableRecord(), AcDb::kForRead);
  // The definition of an external reference belongs to another drawing, so its pins are not edited
  // here.
  if (!record || record->isFromExternalReference() || record->isFromOverlayReference()) return;
  if (part->upgradeOpen() != Acad::eOk) return;
  AcDbEntity* copy = nullptr;
  if (pin->getTransformedCopy(m, copy) != Acad::eOk || !asPin(copy)) {
    delete copy;
    return;
  }
  AcDbObjectId copyId;
  if (!utils->appendEntityToSpaceId(copy, &copyId, 0)) {
    delete copy;
    return;
  }
  // The transaction takes over the open copy, which can then be used through the whole loop and
  // needs no close, unlike those of temporaryCopy.
  if (AcDbTransactionManager* tm = tqCurDocTransactionManager()) tm->addNewlyCreatedDBRObject(copy, true);
  CPin* edited = asPin(copy);
  part->setVisibility(AcDb::kInvisible);
  slHighlight(copyId);
  int choice = 0;
  for (;;) {
    choice = 0;
    // Choice 1 aligns with the UCS, 2 moves, 3 to 5 turn about the pin's X, Y or Z axis. 6 deletes
    // the pin, and 7 or a failed prompt ends. Each way out goes on to the write-back below, so
    // moves already made are kept.
    if (!ui->getKword("\n%s: ", slMessage(kMsgEditChoices), &choice, nullptr, nullptr, 1) || choice == 6 ||
        choice == 7 || choice < 1)
      break;
    AcGeMatrix3d move;
    bool apply = true;
    if (choice == 1) {
      linkgeom::Frame target;
      // The target keeps the pin's own origin, so only the directions of the axes change.
      target.origin = edited->Origin();
      target.x = utils->getSpaceUcsXDir();
      target.y = utils->getSpaceUcsYDir();
      target.z = target.x.crossProduct(target.y);
      linkgeom::Frame own{edited->Origin(), edited->VecX(), edited->VecY(), edited->VecZ()};
      move = utils->alignCoordSystems(own.matrix(), target.matrix());
    } else if (choice == 2) {
      AcGePoint3d base, second;
      // Both points are converted before they are subtracted, as the copy is moved in world
      // coordinates. In a UCS turned 90 degrees about Z, going from (1,0,0) to (4,0,0) moves the
      // pin by (0,3,0).
      if (!ui->getPointExNoBase(slMessage(kMsgBase), base) || !ui->getPointExFrom(base, slMessage(kMsgSecond), second))
        apply = false;
      else
        move = AcGeMatrix3d::translation(ucsToWorld(second) - ucsToWorld(base));
    } else {
      AcGePoint3d centre;
      ads_point from;
      double angle = 0;
      apply = ui->getPointExNoBase(slMessage(kMsgCentre), centre) != 0;
      if (apply) {
        centre.toAds(from);
        apply = acedGetAngle(from, slMessage(kMsgAngle), &angle) == RTNORM;
      }
      // The axes are read from the copy as it stands now, so each turn builds on the earlier ones.
      const AcGeVector3d axis = choice == 3 ? edited->VecX() : choice == 4 ? edited->VecY() : edited->VecZ();
      if (apply) move = AcGeMatrix3d::rotation(angle, axis, ucsToWorld(centre));
    }
    // A cancelled point or angle returns to the choices and leaves the copy as it was.
    if (!apply) continue;
    edited->transformBy(move);
    slHighlight(copyId);
    flushGraphics();
  }
  const AcGePoint3d origin = edited->Origin();
  const AcGeVector3d x = edited->VecX(), y = edited->VecY(), z = edited->VecZ();
  edited->erase();
  AcGeMatrix3d back;
  // m was read before the loop and the part has not moved since, so its inverse still leads from
  // the drawing back to block coordinates.
  m.inverse(back);
  part->setVisibility(AcDb::kVisible);
  if (pin->upgradeOpen() == Acad::eOk) {
    pin->setOrigin(back * origin);
    // The inverse also undoes the part's scale, which changes the length of an axis: at scale 2 a
    // unit vector comes back 0.5 long. Normalising makes it 1 again; the origin is a point and
    // must keep the scaling.
    pin->setVecX((back * x).normal());
    pin->setVecY((back * y).normal());
    pin->setVecZ((back * z).normal());
    if (choice == 6) {
      // No link keeps pointing at the deleted pin: those that use it go, each one said.
      std::vector<linkstore::DroppedLink> dropped;
      // Runs before the erase, while the pin's number can still be read. It covers links of every
      // part in the current space that uses this block, not just the picked one.
      linkstore::removeLinksOfPin(tr.get(), part->blockTableRecord(), pin->Pin(), dropped);
      pin->erase();
      for (const linkstore::DroppedLink& link : dropped)
        acutPrintf(slMessage(kMsgLinkDropped), partName(tr.get(), link.child).c_str(),
                   partName(tr.get(), link.parent).c_str());
    }
  }
  // As in cmdPin2d, the identity only marks the part as changed so that it is redrawn.
  part->transformBy(AcGeMatrix3d::kIdentity);
}

void cmdPinList() {
  SlTransaction tr;
  if (!tr) return;
  CPin* pin = nullptr;
  AcDbBlockReference* part = nullptr;
  AcGeMatrix3d m;
  // Nothing is changed here, so the locked-layer checks are off and pins on locked layers can be
  // listed too.
  if (!pickPinOfPart(tr.get(), pin, part, m, false)) return;
  const AcGePoint3d o = pin->Origin();
  const AcGeVector3d x = pin->VecX(), y = pin->VecY(), z = pin->VecZ();
  acutPrintf("\nOrigin: %.3f,%.3f,%.3f", o.x, o.y, o.z);
  acutPrintf("\nAxisX: %.3f,%.3f,%.3f", x.x, x.y, x.z);
  acutPrintf("\nAxisY: %.3f,%.3f,%.3f", y.x, y.y, y.z);
  acutPrintf("\nAxisZ: %.3f,%.3f,%.3f", z.x, z.y, z.z);
  const AcGePoint3d wo = m * o;
  // A matrix applied to a vector leaves out the translation but keeps the scale, and the result is
  // not normalised: on a part scaled by 2 these axes print with length 2.
  const AcGeVector3d wx = m * x, wy = m * y, wz = m * z;
  acutPrintf("\n\nWCS Origin: %.3f,%.3f,%.3f", wo.x, wo.y, wo.z);
  acutPrintf("\nWCS AxisX: %.3f,%.3f,%.3f", wx.x, wx.y, wx.z);
  acutPrintf("\nWCS AxisY: %.3f,%.3f,%.3f", wy.x, wy.y, wy.z);
  acutPrintf("\nWCS AxisZ: %.3f,%.3f,%.3f", wz.x, wz.y, wz.z);
  // This is the pin number that findPinByNumber and removeLinksOfPin compare.
  acutPrintf("\n\nHandle: %.10f", pin->Pin());
}

}  // namespace pins
