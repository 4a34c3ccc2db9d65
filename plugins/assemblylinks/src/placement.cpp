// Link placement down the trees of links, the path drawing of mode 6, and the reference
// commands. A walk remembers the parts it reached, so a part met twice stops its branch.
#include "placement.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "cad/blocks.h"
#include "cad/database.h"
#include "cad/input.h"
#include "cad/curves.h"
#include "cad/polylines.h"
#include "linkgeometry.h"
#include "linkstore.h"
#include "pins.h"
#include "solidlinkapp.h"
#include "win/keyboard.h"

namespace placement {

namespace {

// Walks the tree of links depth first. A command or another module starts propagateLinks on a
// part; it hands each of the part's links to applyLink, which finds both pins, lets placeChild do
// the mode's work and then calls propagateLinks for the child. A 0 from applyLink travels back up
// as the order to remove that link from the store. The set of reached parts is shared by the whole
// walk and emptied by the call that gets first == 1, while the last placing mode outlives the walk
// so that kRepeat can use it.
constexpr int kMsgNoFrame = 10, kMsgTwice = 11, kMsgPlacing = 12, kMsgPickPart = 13, kMsgLockedPart = 42;
constexpr int kMsgNoRoot = 46, kMsgRootNoPart = 47;
constexpr int kPathLayer = 3;

// Starts as kPlace, so a kRepeat before any placement places with the plain extrusion.
int gLastLinkMode = 0;
std::set<AcDbObjectId> gVisitedParts;

bool visited(AcDbObjectId id) { return gVisitedParts.count(id) > 0; }

// The high bit tells that the key is down at this moment; a tap that falls between two links goes
// unseen.
bool escapeHeld() { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

// Null for a null id, a failed open or an object that is no block reference. The transaction owns
// the opened object, so callers do not close it.
AcDbBlockReference* openPart(AcTransaction* tr, AcDbObjectId id, AcDb::OpenMode mode) {
  AcDbObject* object = nullptr;
  if (!tr || id.isNull() || tr->getObject(object, id, mode) != Acad::eOk) return nullptr;
  return AcDbBlockReference::cast(object);
}

// Takes over the entity: once appended it belongs to the drawing and is only closed, otherwise
// nothing else owns it and it is deleted.
void appendToCurrentSpace(AcDbEntity* entity) {
  TQRxUtilsSrv* utils = slUtils();
  if (utils && utils->appendEntityToSpace(entity, 0)) entity->close();
  else delete entity;
}

void drawLinkPath(const AcGePoint3d& o, const AcGePoint3d& p) {
  TQRxLayerSrv* layers = slLayers();
  // Must come before setDatabaseDefaults, which gives the entity the layer current at that time.
  if (layers) layers->setCurrentLayer(kPathLayer);
  const std::vector<AcGePoint3d> path = linkgeom::linkPath(o, p);
  AcDbEntity* entity = nullptr;
  if (path.size() == 2) entity = new AcDbLine(path[0], path[1]);
  else entity = new AcDb3dPolyline(AcDb::k3dSimplePoly, path, false);
  entity->setDatabaseDefaults();
  appendToCurrentSpace(entity);
  if (layers) layers->restoreCurrentLayer();
}

bool finite(const AcGeMatrix3d& m) {
  for (const auto& row : m.entry)
    for (double v : row)
      if (!std::isfinite(v)) return false;
  return true;
}

// The placing modes need the child open for write; highlight, check and path only read it.
// applyLink ignores the result, so a child that cannot be placed still keeps its link.
int placeChild(const linkgeom::Frame& parent, AcDbBlockReference* child, const CPin* childPin, const XLink& link,
               int mode) {
  if (mode == kHighlight) {
    slHighlight(child->objectId());
    return 1;
  }
  AcGeMatrix3d m;
  if (!pins::blockTransform(child, m)) {
    slHighlight(child->objectId());
    slPrint(kMsgNoFrame);
    return 0;
  }
  if (mode == kCheck) return 1;
  const linkgeom::Frame own = linkgeom::pinFrame(childPin->getCoordSystem(), m, child->scaleFactors());
  if (mode == kPath) {
    drawLinkPath(parent.origin, m * childPin->Origin());
    return 1;
  }
  // Modes 4 to 6 have returned by now, so they never replace the remembered mode. After a kLow
  // run, kRepeat becomes 2 here and modeOffset gets the low offset's mode.
  if (mode == kRepeat) mode = gLastLinkMode;
  else gLastLinkMode = mode;
  TQRxUtilsSrv* utils = slUtils();
  if (!utils) return 0;
  const double offset =
      linkgeom::modeOffset(mode, link.extrusion(), link.highOffset(), link.lowOffset(), link.explodeFactor());
  // Both matrices are worked out and tested before the child moves, so a bad value cannot leave it
  // half placed.
  const AcGeMatrix3d align = utils->alignCoordSystems(own.matrix(), parent.matrix()),
                     turn = linkgeom::turnAndOffset(parent, link.angle(), offset);
  // A link whose values are no numbers (a record from elsewhere) places nothing.
  if (!finite(align) || !finite(turn)) {
    slHighlight(child->objectId());
    slPrint(kMsgNoFrame);
    return 0;
  }
  // The order matters: turn is built on the parent's frame, and the child's pin lies there only
  // after align.
  child->transformBy(align);
  child->transformBy(turn);
  if (!pins::blockTransform(child, m)) return 0;
  if (link.orientation() == 0) child->transformBy(linkgeom::flip(parent));
  return 1;
}

}  // namespace

int lastLinkMode() { return gLastLinkMode; }

// The 0 of a nested walk is not passed on by applyLink, so an outer loop stops only if Escape is
// still down when it polls the key itself.
int propagateLinks(AcTransaction* tr, AcDbObjectId part, int mode, int first) {
  XLinks* xlinks = nullptr;
  if (!linkstore::getLinksObject(tr, xlinks, linkstore::kRead, nullptr, linkstore::kCurrentSpace)) return 0;
  bool firstGiven = false;
  // Holds pointers instead of indices, since each removal shifts the indices behind it.
  std::vector<const XLink*> links;
  for (int i : xlinks->linksFromParent(part)) links.push_back(xlinks->at(i));
  for (const XLink* link : links) {
    if (escapeHeld()) return 0;
    // The walk below may have removed links of this store: each is looked for again.
    if (xlinks->indexOf(link) < 0) continue;
    // Only the first link applied gets the caller's value; a 1 for the later ones would empty the
    // set of reached parts in mid-walk.
    const int passFirst = firstGiven ? 0 : first;
    firstGiven = true;
    const int kept = applyLink(tr, part, *link, mode, passFirst);
    const int at = xlinks->indexOf(link);
    // A negative index means the walk below has already removed this link.
    if (at < 0 || kept) continue;
    // The store goes back to read only if it was upgraded here; if the upgrade fails, the link
    // stays.
    const bool wasWrite = xlinks->isWriteEnabled();
    if (wasWrite || xlinks->upgradeOpen() == Acad::eOk) {
      xlinks->removeAt(at);
      if (!wasWrite) xlinks->downgradeOpen();
    }
  }
  return 1;
}

// Returns 0 for a part met twice or a child without its pin, and the caller then drops the link in
// every mode, checking and highlighting included. After the nested walk the link must not be
// touched, because that walk may have removed it.
int applyLink(AcTransaction* tr, AcDbObjectId parentId, const XLink& link, int mode, int first) {
  AcDbObjectId record = link.targetId();
  if (first == 1) {
    gVisitedParts.clear();
    // The starting part is entered in place of the child, so a chain that leads back to it is
    // caught. With A to B, B to C and C to A, the set holds A, then C, and the link C to A finds A
    // and is removed.
    record = parentId;
  }
  AcDbBlockReference* parent = openPart(tr, parentId, AcDb::kForRead);
  if (visited(record)) {
    gVisitedParts.clear();
    slHighlight(parentId);
    slPrint(kMsgTwice);
    return 0;
  }
  gVisitedParts.insert(record);
  const CPin* parentPin = parent ? pins::findPinByNumber(tr, parent, link.sourcePinNumber()) : nullptr;
  linkgeom::Frame frame;
  // A parent without a usable pin frame keeps its link, but the branch below is not walked.
  if (!parentPin || !pins::frameInDrawing(parent, parentPin, frame)) {
    slHighlight(parentId);
    slPrint(kMsgNoFrame);
    return 1;
  }
  AcDbBlockReference* child = openPart(tr, link.targetId(), AcDb::kForRead);
  const CPin* childPin = child ? pins::findPinByNumber(tr, child, link.targetPinNumber()) : nullptr;
  if (!childPin) return 0;
  // Highlighting, checking and drawing the path change no part.
  if (mode == kHighlight || mode == kCheck || mode == kPath) {
    placeChild(frame, child, childPin, link, mode);
    propagateLinks(tr, link.targetId(), mode, 0);
    return 1;
  }
  // A child on a locked layer stays where it is, said; its own children are placed from it there.
  if (const std::string locked = slLockedLayer(tr, child); !locked.empty()) {
    acutPrintf(slMessage(kMsgLockedPart), pins::partName(tr, link.targetId()).c_str(), locked.c_str());
    // placeChild is skipped for a locked child, so the mode is remembered here for a later
    // kRepeat.
    if (mode != kRepeat) gLastLinkMode = mode;
    propagateLinks(tr, link.targetId(), mode, 0);
    return 1;
  }
  const bool wasWrite = child->isWriteEnabled();
  if (wasWrite || child->upgradeOpen() == Acad::eOk) {
    // The child is moved before its own links are followed, because the nested walk reads its new
    // position as the parent frame.
    placeChild(frame, child, childPin, link, mode);
    if (!wasWrite) child->downgradeOpen();
    propagateLinks(tr, link.targetId(), mode, 0);
  }
  return 1;
}

void cmdReference(int mode) {
  SlTransaction tr;
  TQRxUISrv* ui = slUI();
  if (!tr || !ui) return;
  AcDbEntity* picked = nullptr;
  AcGePoint3d at;
  if (slPickObject(tr.get(), slMessage(kMsgPickPart), picked, at)) {
    // Picking something other than a block reference ends the command without a message.
    if (AcDbBlockReference::cast(picked)) {
      slPrint(kMsgPlacing);
      propagateLinks(tr.get(), picked->objectId(), mode, 1);
    }
    return;
  }
  if (ui->lastPickResult() != RTNONE) return;  // Escape ends; Enter places every link tree, said
  slPrint(kMsgPlacing);
  placeFromRoots(tr.get(), mode);
}

void placeFromRoots(AcTransaction* tr, int mode) {
  AcDbObjectIdArray roots;
  int links = 0;
  linkstore::findRootParts(tr, roots, &links);
  // Links that close a ring (a table the store's rules never write) have no part to start from.
  if (links > 0 && roots.isEmpty()) slPrint(kMsgNoRoot);
  for (int i = 0; i < roots.length(); ++i) {
    if (!openPart(tr, roots[i], AcDb::kForRead)) {
      acutPrintf(slMessage(kMsgRootNoPart), roots[i].handle().ascii().c_str());
      continue;
    }
    // A 0 can also mean that the space has no links, so the key is asked again before the other
    // roots are given up.
    if (!propagateLinks(tr, roots[i], mode, 1) && escapeHeld()) break;
  }
}

void cmdShowTops() {
  SlTransaction tr;
  if (!tr) return;
  AcDbObjectIdArray roots;
  linkstore::findRootParts(tr.get(), roots);
  for (int i = 0; i < roots.length(); ++i)
    if (openPart(tr.get(), roots[i], AcDb::kForRead)) slHighlight(roots[i]);
}

}  // namespace placement
