// The pick-first selection taken by a command's first selection or single pick.
#include "common/pickfirst.h"

#include "cad/curves.h"
#include "cad/entity.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "cad/tables.h"
#include "common/geometry.h"
#include "common/kernelsrv.h"
#include "common/wrapper.h"

namespace {

// The core's messages of a refused pick.
constexpr int kMsgNothingPicked = 134, kMsgLockedPick = 150, kMsgLockedCount = 151;

const char* kernelMessage(int number) {
  TQKernelSrv* kernel = tqKernelSrv();
  const char* text = kernel ? kernel->getMessage(number) : nullptr;
  return text ? text : "";
}

// The pick-first set as a host selection set; false when there is none.
bool pickFirstSet(ads_name ss) {
  // On success only the set's name is copied into ss, before the result list is released. The set
  // belongs to the caller, who must free it with acedSSFree. When there is no set, ss is left as
  // it was.
  resbuf* first = nullptr;
  acedSSGetFirst(nullptr, &first);
  const bool any = first && first->restype == RTPICKS;
  if (any) {
    ss[0] = first->resval.rlname[0];
    ss[1] = first->resval.rlname[1];
  }
  acutRelRb(first);
  return any;
}

// A point on the entity (WCS): the middle of a line, the start of another curve, else the middle
// of its extents.
bool pointOn(const ads_name name, AcGePoint3d& point) {
  AcDbObjectId id;
  AcDbEntity* entity = nullptr;
  if (acdbGetObjectId(id, name) != Acad::eOk || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  bool found = true;
  AcDbExtents extents;
  // The order of the tests matters: a line is also a curve, so it must be caught first to get its
  // middle instead of its start. A line from (0,0,0) to (10,4,0) gives (5,2,0).
  if (auto* line = AcDbLine::cast(entity))
    point = line->startPoint() + (line->endPoint() - line->startPoint()) * 0.5;
  else if (auto* curve = AcDbCurve::cast(entity); curve && curve->getStartPoint(point) == Acad::eOk)
    ;
  else if (entity->getGeomExtents(extents) == Acad::eOk)
    point = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
  else
    found = false;
  entity->close();
  return found;
}

}  // namespace

// Answers RTNONE both when nothing was preselected and when the filter lets nothing through, so
// callers can simply go on to prompt.
int tqTakePickFirst(const resbuf* filter, ads_name ss) {
  ads_name first = {0, 0};
  if (!pickFirstSet(first)) return RTNONE;
  // The name only proved that a set exists; the filtered set for the caller is built by the "_I"
  // selection below.
  acedSSFree(first);
  const int rc = acedSSGet("_I", nullptr, nullptr, filter, ss);
  // Cleared whatever the filter let through, so that a later prompt of the same command does not
  // take the same picks again.
  acedSSSetFirst(nullptr, nullptr);
  return rc == RTNORM ? RTNORM : RTNONE;
}

int tqSSGet(const resbuf* filter, ads_name ss) {
  if (tqTakePickFirst(filter, ss) == RTNORM) return RTNORM;
  return acedSSGet(nullptr, nullptr, nullptr, filter, ss);
}

// Accepts a preselection of exactly one entity. A set of two or more is cleared and answered with
// RTNONE, so the user is asked to pick.
int tqTakePickFirstEntity(ads_name name, ads_point pick) {
  ads_name first = {0, 0};
  if (!pickFirstSet(first)) return RTNONE;
  long length = 0;
  ads_name only = {0, 0};
  AcGePoint3d on;
  // Each test relies on the one before it: the name is fetched only for a set of one, and the
  // point only for a valid name.
  const bool one = acedSSLength(first, &length) == RTNORM && length == 1 && acedSSName(first, 0, only) == RTNORM &&
                   pointOn(only, on);
  acedSSFree(first);
  acedSSSetFirst(nullptr, nullptr);
  if (!one) return RTNONE;
  name[0] = only[0];
  name[1] = only[1];
  // The point found is in world coordinates, while a real pick from acedEntSel is in the current
  // UCS, so it is converted to match. Callers may pass null for pick.
  if (pick) tqWcsToUcs(CTQPoint3d(on.x, on.y, on.z)).toAds(pick);
  return RTNORM;
}

int tqEntSel(const char* prompt, ads_name name, ads_point pick) {
  if (tqTakePickFirstEntity(name, pick) == RTNORM) return RTNORM;
  return acedEntSel(prompt, name, pick);
}

// An entity or layer that cannot be opened counts as not locked. Each object is closed before the
// next step, so none stays open in the host.
bool tqOnLockedLayer(const ads_name name) {
  AcDbObjectId id;
  AcDbEntity* entity = nullptr;
  if (acdbGetObjectId(id, name) != Acad::eOk || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  const AcDbObjectId layerId = entity->layerId();
  entity->close();
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk) return false;
  const bool locked = layer->isLocked();
  layer->close();
  return locked;
}

bool tqRefuseLocked(const ads_name name) {
  if (!tqOnLockedLayer(name)) return false;
  acutPrintf("%s", kernelMessage(kMsgLockedPick));
  return true;
}

// RTERROR, a pick that hit nothing, asks again; any other result, such as a cancel, ends the loop.
int tqEntSelUntilFound(const char* prompt, ads_name name, ads_point pick) {
  int rc;
  while ((rc = tqEntSel(prompt, name, pick)) == RTERROR) acutPrintf("%s", kernelMessage(kMsgNothingPicked));
  return rc;
}

// Nested picks always prompt: the pick-first set is not consulted here.
int tqNEntSelPUntilFound(const char* prompt, ads_name name, ads_point pick, ads_matrix xform, resbuf** containers) {
  int rc;
  while ((rc = acedNEntSelP(prompt, name, pick, 0, xform, containers)) == RTERROR)
    acutPrintf("%s", kernelMessage(kMsgNothingPicked));
  return rc;
}

// A locked entity leads to a new prompt. This cannot loop on a preselected one, because taking it
// has already cleared the pick-first set.
int tqEntSelToChange(const char* prompt, ads_name name, ads_point pick) {
  for (;;) {
    const int rc = tqEntSelUntilFound(prompt, name, pick);
    if (rc != RTNORM || !tqRefuseLocked(name)) return rc;
  }
}

// Unlike the functions above, this hands pick back in world coordinates, and pick must not be
// null. The caller owns the returned wrapper.
CTQEntity* tqPickToChange(const char* prompt, ads_point pick) {
  ads_name name = {0, 0};
  if (tqEntSelToChange(prompt, name, pick) != RTNORM) return nullptr;
  tqUcsToWcs(tqPoint3dFromAds(pick)).toAds(pick);
  CTQObject* object = CTQObject::createFromName(CTQEname(name));
  auto* entity = dynamic_cast<CTQEntity*>(object);
  if (!entity) delete object;
  return entity;
}

long tqLeaveOutLocked(ads_name ss) {
  long length = 0, locked = 0;
  acedSSLength(ss, &length);
  // Runs backwards because removing a member shifts the later ones down. With five members,
  // removing number 3 moves number 4 into its place, and that one has already been tested.
  for (long i = length - 1; i >= 0; --i) {
    ads_name member = {0, 0};
    if (acedSSName(ss, i, member) != RTNORM || !tqOnLockedLayer(member)) continue;
    acedSSDel(member, ss);
    ++locked;
  }
  if (locked) acutPrintf(kernelMessage(kMsgLockedCount), locked);
  return length - locked;
}

// When locked layers leave nothing, the set is freed here and RTERROR returned, so the caller has
// a set to free only after RTNORM.
int tqSSGetToChange(const resbuf* filter, ads_name ss) {
  const int rc = tqSSGet(filter, ss);
  if (rc != RTNORM || tqLeaveOutLocked(ss) > 0) return rc;
  acedSSFree(ss);
  return RTERROR;
}
