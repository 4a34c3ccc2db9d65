// ADDVIS: a circle around the objects, the host's -BOUNDARY from a point between the circle and
// the objects with island detection; the outer loop is the circle's, the islands are the
// objects' outer contours. Those regions go into the block; none stays in the drawing.
#include "visoutline.h"

#include <memory>

#include "blockcompose.h"
#include "cad/commands.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/curves.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/records.h"
#include "common/uisrv.h"
#include "common/uniquename.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "common/zelkoxdata.h"
#include "keywordprompt.h"
#include "mechapp.h"

namespace {

constexpr int kOutlineMaskLayer = 15, kOutlineLayerOff = 4, kFirstLayer = 0;
constexpr int kOutlineMsgBasePoint = 34, kOutlineMsgShared = 38, kOutlineMsgSharedKeywords = 39, kOutlineMsgSelectOne = 53, kOutlineMsgNoOutline = 54,
              kOutlineMsgCopied = 55;
constexpr int kKeepShared = 2;

// The working set: one picked reference, or the selected loose objects.
struct Objects {
  CTQEntityArray members;
  CTQBlock* reference = nullptr;   // the picked reference (owned by members)
};

int pickOrSelect(Objects& objects) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return 0;
  CTQEntity* picked = nullptr;
  ads_point at = {0, 0, 0};
  if (ui->entSel(tqDraftMessage(kOutlineMsgSelectOne), &picked, at)) {
    objects.reference = CTQBlock::cast(picked);
    if (!objects.reference) {
      delete picked;
      return 0;
    }
    objects.members.Add(picked);
    return 1;
  }
  resbuf* notDimensions = acutBuildList(-4, "<not", RTDXF0, "DIMENSION", -4, "not>", RTNONE);
  const int selected = objects.members.select(nullptr, notDimensions);
  acutRelRb(notDimensions);
  return selected;
}

CTQPoint3d ucs(const CTQPoint3d& world) { return tqWcsToUcs(world); }

void zoomWindow(const CTQPoint3d& a, const CTQPoint3d& b) {
  double p1[3], p2[3];
  ucs(a).toAds(p1);
  ucs(b).toAds(p2);
  acedCommand(RTSTR, "_zoom", RTSTR, "_none", RT3DPOINT, p1, RTSTR, "_none", RTPOINT, p2, RTNONE);
}

// The regions the boundary search made: every REGION after `last`, in creation order.
void regionsAfter(const ads_name last, CTQEntityArray& regions) {
  ads_name at = {last[0], last[1]};
  bool fromStart = at[0] == 0 && at[1] == 0;
  ads_name next = {0, 0};
  while (acdbEntNext(fromStart ? nullptr : at, next) == RTNORM) {
    fromStart = false;
    at[0] = next[0];
    at[1] = next[1];
    CTQObject* object = CTQObject::createFromName(CTQEname(next));
    if (CTQRegion* region = object ? CTQRegion::cast(object) : nullptr)
      regions.Add(region);
    else
      delete object;
  }
}

// The loops of the boundary search around the objects and the circle, from the point.
void findOutlines(Objects& objects, CTQCircle& circle, const CTQPoint3d& inside, CTQEntityArray& regions) {
  TQLayerSrv* layers = tqLayerSrv();
  if (layers) layers->setCurrentLayer(kOutlineMaskLayer);
  ads_name ss = {0, 0};
  objects.members.addToSelectionSet(ss);
  ads_name circleName = {circle.getEntityName().adsName()[0], circle.getEntityName().adsName()[1]};
  acedSSAdd(circleName, ss, ss);
  ads_name last = {0, 0};
  acdbEntLast(last);
  double p[3];
  ucs(inside).toAds(p);
  acedCommand(RTSTR, "_-boundary", RTSTR, "_a", RTSTR, "_b", RTSTR, "_n", RTPICKS, ss, RTSTR, "", RTSTR, "_i",
              RTSTR, "_y", RTSTR, "_o", RTSTR, "_r", RTSTR, "", RTSTR, "_none", RT3DPOINT, p, RTSTR, "", RTNONE);
  acedSSFree(ss);
  if (layers) layers->restoreCurrentLayer();
  regionsAfter(last, regions);
}

// The block that receives the outline: the picked reference's (perhaps a copy of it), or a new
// one made of the loose objects at a base point; its reference's transformation in `placement`.
int blockOfObjects(Objects& objects, CString& name, CTQMatrix3d& placement) {
  if (objects.reference) {
    name = objects.reference->getName();
    placement = objects.reference->getTransform();
    return copyBlockIfShared(name, *objects.reference);
  }
  TQUISrv* ui = tqUISrv();
  ads_point at = {0, 0, 0};
  if (!ui || !ui->getPointNoBase(tqDraftMessage(kOutlineMsgBasePoint), at)) return 0;
  const CTQPoint3d base = tqUcsToWcs(tqPoint3dFromAds(at));
  name = tqMakeUniqueName("UV");
  CTQSelectionSet names;
  for (int i = 0; i < objects.members.GetSize(); ++i) names.Add(objects.members[i]->getEntityName());
  objects.members.transformAll(CTQMatrix3d(tqOrigin - base));
  {
    CTQBlockDef block;
    if (!block.begin(name, 0, tqOrigin)) return 0;
    objects.members.duplicateAllWithXData();
    block.end();
  }
  CTQEntityArray originals;
  originals.setFromNameArray(names);
  originals.eraseAll();
  CTQBlock insert;
  if (!insert.createInsert(name, base, 0.0, 1.0, 1.0, 1.0, 0)) return 0;
  insert.update();
  placement = insert.getTransform();
  return 1;
}

// Every reference of the block without a level gets the user level.
void giveReferencesLevel(const CString& name) {
  double userLevel = 7.0;
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->getProfileDist("General", "UserLevel", &userLevel);
  resbuf* filter = acutBuildList(RTDXF0, "INSERT", 2, name.GetString(), RTNONE);
  ads_name ss;
  const int selected = acedSSGet("_X", nullptr, nullptr, filter, ss);
  acutRelRb(filter);
  if (selected != RTNORM) return;
  long count = 0;
  acedSSLength(ss, &count);
  for (long i = 0; i < count; ++i) {
    ads_name reference;
    if (acedSSName(ss, i, reference) != RTNORM) continue;
    CTQZelkoXData xdata{CTQEname(reference)};
    double level = 0;
    if (xdata.getLevel(level)) continue;
    xdata.setLevel(userLevel);
    xdata.save();
  }
  acedSSFree(ss);
}

// Back to where the command started: its changes undone, the layer current again.
void undoAll(const CString& layer) {
  tqDraftUndo("_b");
  tqDraftUndo("_e");
  CTQLayer().setCurrent(layer);
}

}  // namespace

CTQCircle* makeDiameterCircle(const CTQPoint3d& a, const CTQPoint3d& b, double factor) {
  TQUtilsSrv* utils = tqUtilsSrv();
  const CTQPoint3d normal = utils ? utils->getUcsZDir() : tqZAxis;
  auto* circle = new CTQCircle((a + b) * 0.5, a.distanceTo(b) * factor * 0.5, normal);
  circle->update();
  return circle;
}

int findLargestValue(CTQEntityArray& entities) {
  int found = -1;
  double largest = -1.0;
  for (int i = 0; i < entities.GetSize(); ++i) {
    CTQRegion* region = CTQRegion::cast(entities[i]);
    double area = 0;
    if (!region || !region->getRegionMeasure(area)) continue;
    if (area > largest) {
      largest = area;
      found = i;
    }
  }
  return found;
}

int copyBlockIfShared(CString& name, CTQBlock& reference) {
  const CString oldName = name;
  {
    CTQBlockDef definition;
    CTQSelectionSet references;
    if (definition.open(oldName) && definition.getReferences(references) && references.GetSize() < 2) return 1;
  }
  TQUISrv* ui = tqUISrv();
  int answer = 0;
  if (!ui || !ui->getKword(tqKeywordPrompt(tqDraftMessage(kOutlineMsgShared), tqDraftMessage(kOutlineMsgSharedKeywords)),
                           tqDraftMessage(kOutlineMsgSharedKeywords), &answer, nullptr, nullptr, 1))
    return 0;
  if (answer == kKeepShared) return 1;
  const CString copyName = makeUniqueBlockName(oldName);
  {
    CTQBlockDef old;
    CTQEntityArray entities;
    if (!old.open(oldName)) return 0;
    old.getEntities(entities);
    CTQBlockDef copy;
    if (!copy.begin(copyName, old.getFlags(), old.getBasePoint())) return 0;
    entities.duplicateAllWithXData();
    copy.end();
  }
  reference.setName(copyName);
  reference.update();
  name = copyName;
  acutPrintf("\n%s %s", tqDraftMessage(kOutlineMsgCopied), copyName.GetString());
  return 1;
}

void addVisibilityOutline() {
  Objects objects;
  if (!pickOrSelect(objects)) return;
  tqDraftUndo("_g");
  tqDraftUndo("_m");
  const CString layer = CTQLayer().getCurrentName();
  if (TQLayerSrv* layers = tqLayerSrv()) layers->setCurrentLayer(kFirstLayer);

  CTQPoint3d a, b;
  if (!objects.members.getExtents(a, b)) return undoAll(layer);
  std::unique_ptr<CTQCircle> circle(makeDiameterCircle(a, b, 2.0));
  CTQPoint3d a2, b2;
  if (!circle->getExtents(a2, b2)) return undoAll(layer);
  zoomWindow(a2, b2);
  // Inside the circle and outside the objects' box.
  const CTQPoint3d inside = a2 + (b2 - a2) * 0.75;
  CTQEntityArray regions;
  findOutlines(objects, *circle, inside, regions);
  circle->erase();

  // The largest loop is the circle's; the others are the outlines. The first region found may
  // well be the largest.
  const int outer = findLargestValue(regions);
  if (outer < 0 || regions.GetSize() < 2) {
    acutPrintf("%s", tqDraftMessage(kOutlineMsgNoOutline));
    return undoAll(layer);
  }
  if (TQLayerSrv* layers = tqLayerSrv()) layers->setLayerStateByIndex(kOutlineMaskLayer, kOutlineLayerOff);
  acedCommand(RTSTR, "_zoom", RTSTR, "_p", RTNONE);
  regions[outer]->erase();
  regions.removeAt(outer);
  CTQLayer().setCurrent("0");

  CString name;
  CTQMatrix3d placement;
  if (!blockOfObjects(objects, name, placement)) return undoAll(layer);
  CTQMatrix3d toBlock;
  if (!placement.invert(toBlock)) return undoAll(layer);
  regions.transformAll(toBlock);
  {
    CTQBlockDef block;
    if (!block.open(name) || !block.appendEntities(regions)) return undoAll(layer);
  }
  giveReferencesLevel(name);
  CTQLayer().setCurrent(layer);
  tqDraftUndo("_e");
}
