// The drawing service: target space, lines, arcs, circles, ellipses, splines, 3-D polylines,
// polygons, pins, block look-up, and moving or erasing what a space holds.
#include <vector>

#include "adapter/utilsrxsrv.h"
#include "cad/clone.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/entlist.h"
#include "cad/polylines.h"
#include "cad/selection.h"
#include "cad/services.h"
#include "cad/tables.h"
#include "drawgeometry.h"
#include "pinclient.h"
#include "services.h"

namespace {

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

std::vector<AcGePoint3d> points(const AcGePoint3dArray& array) { return {array.begin(), array.end()}; }

AcDbArc* newArc(const drawlib::ArcGeometry& g) {
  return new AcDbArc(g.center, AcGeVector3d(0, 0, 1), g.radius, g.startAngle, g.endAngle);
}

// Null when the host refuses the values; make() turns that null into 0.
AcDbEllipse* newEllipse(const drawlib::EllipseGeometry& g) {
  auto* ellipse = new AcDbEllipse;
  if (ellipse->set(g.center, AcGeVector3d(0, 0, 1), g.majorAxis, g.ratio) == Acad::eOk) return ellipse;
  delete ellipse;
  return nullptr;
}

}  // namespace

// `made` is the answer of an add call. The name is written only when that was 1 and the id gave a
// name, so after a 0 the caller's name is unchanged.
int drawlib::asName(int made, AcDbObjectId id, ads_name name) {
  ads_name found;
  if (made != 1 || !name || acdbGetAdsName(found, id) != Acad::eOk) return 0;
  name[0] = found[0];
  name[1] = found[1];
  return 1;
}

// --- target space -------------------------------------------------------------------------------

int XavDrawSrv::setSpaceId(AcDbObjectId id) {
  // Stored unchecked: a null id clears the target, and the drawing functions then answer 0 with
  // the message of targetOrSaid().
  space_ = id;
  return 1;
}

int XavDrawSrv::getSpaceId(AcDbObjectId* id) {
  if (!id) return 0;
  *id = space_;
  return 1;
}

// Only reports a missing space and hands the null id back; callers must still test isNull() before
// they open it.
AcDbObjectId drawlib::targetOrSaid(AcDbObjectId set) {
  if (set.isNull())
    acutPrintf("\nThe drawing library has no target space: the calling program set none (setSpaceId), so nothing "
               "is drawn.");
  return set;
}

AcDbObjectId XavDrawSrv::target() const { return drawlib::targetOrSaid(space_); }

// Leaves ownership with the caller: after 0 the entity belongs to no database and the caller
// deletes it, after 1 the database holds it, still open, and the caller closes it. make() and
// addPin() both follow this.
int XavDrawSrv::appendToSpace(AcDbEntity* entity, AcDbObjectId* id) {
  if (!entity || target().isNull()) return 0;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, target(), AcDb::kForWrite) != Acad::eOk) return 0;
  AcDbObjectId appended;
  const bool ok = record->appendAcDbEntity(appended, entity) == Acad::eOk;
  // Closed whether or not the append worked; a record left open for write would block the next
  // open of the space.
  record->close();
  if (ok && id) *id = appended;
  return ok ? 1 : 0;
}

// Takes over the entity: stored and closed, or deleted. A null entity answers 0, which lets the
// curve functions pass a refused ellipse straight on.
int XavDrawSrv::make(AcDbEntity* entity, AcDbObjectId* id) {
  if (!entity) return 0;
  entity->setDatabaseDefaults(workingDb());
  AcDbObjectId made;
  if (!appendToSpace(entity, &made)) {
    delete entity;
    return 0;
  }
  entity->close();
  if (id) *id = made;
  return 1;
}

// --- curves -------------------------------------------------------------------------------------

int XavDrawSrv::addLineByVector(const AcGePoint3d& start, const AcGeVector3d& direction, double length,
                                AcDbObjectId* id) {
  // The direction is not normalised: (0, 2, 0) with length 5 ends 10 units from the start, so
  // `length` is the true length only for a unit vector.
  return addLine(start, start + direction * length, id);
}

int XavDrawSrv::addLine(const AcGePoint3d& start, const AcGePoint3d& end, AcDbObjectId* id) {
  return make(new AcDbLine(start, end), id);
}

int XavDrawSrv::addArcPointsRadius(const AcGePoint3d& first, const AcGePoint3d& second, double radius,
                                   AcDbObjectId* id) {
  drawlib::ArcGeometry arc;
  return drawlib::arcFromPointsRadius(first, second, radius, arc) ? make(newArc(arc), id) : 0;
}

int XavDrawSrv::addArc3Points(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& third,
                              AcDbObjectId* id) {
  drawlib::ArcGeometry arc;
  return drawlib::arcFrom3Points(first, second, third, arc) ? make(newArc(arc), id) : 0;
}

int XavDrawSrv::addArcCenterPoints(const AcGePoint3d& center, const AcGePoint3d& start, const AcGePoint3d& end,
                                   AcDbObjectId* id, int) {
  drawlib::ArcGeometry arc;
  return drawlib::arcFromCenterPoints(center, start, end, arc) ? make(newArc(arc), id) : 0;
}

// Two half arcs are both made or neither: a half circle alone would be a wrong drawing.
int XavDrawSrv::addCircle(const AcGePoint3d& center, double radius, AcDbObjectId* first, AcDbObjectId* second,
                          int wholeCircle) {
  // Written as a negation so that NaN is refused along with zero and negative radii.
  if (!(radius > 0)) return 0;
  const AcGeVector3d normal(0, 0, 1);
  // Only `first` is set for a whole circle; `second` keeps what it held.
  if (wholeCircle) return make(new AcDbCircle(center, normal, radius), first);
  // `lower` is the half from angle 0 to pi, `upper` that from pi to 2pi. Their ids stay local
  // until both exist, so a failure leaves the caller's ids unchanged.
  AcDbObjectId lower;
  if (!make(new AcDbArc(center, normal, radius, 0, cad::kPi), &lower)) return 0;
  AcDbObjectId upper;
  if (!make(new AcDbArc(center, normal, radius, cad::kPi, cad::kTwoPi), &upper)) {
    // The first half is already in the database and closed, so it must be reopened and erased
    // rather than deleted.
    AcDbEntity* made = nullptr;
    if (acdbOpenAcDbEntity(made, lower, AcDb::kForWrite) == Acad::eOk) {
      made->erase();
      made->close();
    }
    return 0;
  }
  if (first) *first = lower;
  if (second) *second = upper;
  return 1;
}

int XavDrawSrv::addEllipse(const AcGePoint3d& axisEnd1, const AcGePoint3d& axisEnd2, double otherAxis,
                           AcDbObjectId* id) {
  drawlib::EllipseGeometry ellipse;
  return drawlib::ellipseFromAxis(axisEnd1, axisEnd2, otherAxis, ellipse) ? make(newEllipse(ellipse), id) : 0;
}

int XavDrawSrv::addEllipse3Points(const AcGePoint3d& center, const AcGePoint3d& axisEnd, const AcGePoint3d& otherEnd,
                                  AcDbObjectId* id) {
  drawlib::EllipseGeometry ellipse;
  return drawlib::ellipseFrom3Points(center, axisEnd, otherEnd, ellipse) ? make(newEllipse(ellipse), id) : 0;
}

int XavDrawSrv::addSplineAds(ads_name name, const AcGeVector3d& startTangent, const AcGeVector3d& endTangent,
                             const AcGePoint3dArray& fitPoints) {
  const AcGeVector3d start = startTangent, end = endTangent;
  AcDbObjectId id;
  return drawlib::asName(addSpline(&id, start, end, fitPoints), id, name);
}

int XavDrawSrv::addSpline(AcDbObjectId* id, const AcGeVector3d& startTangent, const AcGeVector3d& endTangent,
                          const AcGePoint3dArray& fitPoints) {
  if (fitPoints.length() < 2) return 0;
  // Order 4 is a cubic; tolerance 0 makes the curve pass through the fit points themselves.
  return make(new AcDbSpline(points(fitPoints), startTangent, endTangent, 4, 0.0), id);
}

int XavDrawSrv::add3dPolylineAds(ads_name name, const AcGePoint3dArray& vertices) {
  AcDbObjectId id;
  return drawlib::asName(add3dPolyline(&id, vertices), id, name);
}

int XavDrawSrv::add3dPolyline(AcDbObjectId* id, const AcGePoint3dArray& vertices) {
  if (vertices.length() < 2) return 0;
  // The last argument leaves the polyline open: the last vertex is not joined to the first.
  return make(new AcDb3dPolyline(AcDb::k3dSimplePoly, points(vertices), false), id);
}

int XavDrawSrv::addPolygon(short sides, const AcGePoint3d& center, const AcGePoint3d& firstCorner, AcDbObjectId* id) {
  std::vector<AcGePoint3d> corners;
  if (!drawlib::polygonCorners(sides, center, firstCorner, corners)) return 0;
  for (AcGePoint3d& p : corners) p.z = 0;  // the polyline's elevation is 0
  // Closed, so the corner list does not repeat the first: 4 sides give 4 corners a quarter turn
  // apart, and the closing segment is the fourth edge.
  return make(new AcDb2dPolyline(AcDb::k2dSimplePoly, corners, 0, true, 0, 0), id);
}

// --- blocks and pins ----------------------------------------------------------------------------

int XavDrawSrv::hasBlock(const char* name, AcDbDatabase* db) {
  AcDbObjectId scratch;
  return findBlock(name, &scratch, db);
}

int XavDrawSrv::findBlock(const char* name, AcDbObjectId* id, AcDbDatabase* db) {
  if (!db) db = workingDb();
  if (!db || !name || !id) return 0;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbObjectId found;
  const bool ok = table->getAt(name, found) == Acad::eOk;
  table->close();
  if (ok) *id = found;
  return ok ? 1 : 0;
}

int XavDrawSrv::addPinAds(ads_name name, const AcGePoint3d& origin, int a, int b, double size, int e) {
  AcDbObjectId id;
  return drawlib::asName(addPin(&id, origin, a, b, size, e), id, name);
}

int XavDrawSrv::addPin(AcDbObjectId* id, const AcGePoint3d& origin, int a, int b, double size, int e) {
  // The pin service builds the entity and this service stores it. A missing service or a null pin
  // answers 0 before the target space is opened.
  if (!acrxServiceIsRegistered("TQPinService")) return 0;
  TQPinSrv* pins = tqHostService<TQPinSrv>("TQPinService");
  AcDbEntity* pin = pins ? pins->addPin(origin, a, b, size, e) : nullptr;
  if (!pin) return 0;
  AcDbObjectId made;
  if (!appendToSpace(pin, &made)) {
    delete pin;
    return 0;
  }
  pin->close();
  if (id) *id = made;
  return 1;
}

// --- moving and erasing contents ----------------------------------------------------------------

int XavDrawSrv::moveToSpace(const AcDbObjectIdArray& ids) {
  AcDbDatabase* db = workingDb();
  if (ids.isEmpty() || !db || target().isNull()) return 0;
  AcDbIdMapping map;
  // Cloned first, erased after: when cloning fails no original has been touched. The moved
  // entities are new objects with new ids, so ids kept from before name erased ones.
  if (db->deepCloneObjects(ids, target(), map) != Acad::eOk) return 0;
  for (const AcDbObjectId& id : ids) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return 0;
    const bool erased = object->erase() == Acad::eOk;
    object->close();
    if (!erased) return 0;
  }
  return 1;
}

int XavDrawSrv::moveSelectionToSpace(const ads_name ss) {
  long length = 0;
  if (acedSSLength(ss, &length) != RTNORM) return 0;
  AcDbObjectIdArray ids;
  for (long i = 0; i < length; ++i) {
    ads_name member;
    AcDbObjectId id;
    // A member without an id ends the list; those before it are still moved. With none collected
    // moveToSpace() answers 0.
    if (acedSSName(ss, i, member) != RTNORM || acdbGetObjectId(id, member) != Acad::eOk) break;
    ids.append(id);
  }
  return moveToSpace(ids);
}

int XavDrawSrv::eraseSpaceContents() {
  TQRxUtilsSrv* utils = tqHostService<TQRxUtilsSrv>("TQUtilsService");
  TQXavEditSrv* edit = tqHostService<TQXavEditSrv>("TQEditSrv");
  // Both services are needed: one lists the contents, the other erases them, so nothing is touched
  // unless both are there.
  if (!utils || !edit) return 0;
  AcDbObjectIdArray ids;
  utils->getBlockEntityIds(target(), ids);
  return edit->Erase(ids);
}
