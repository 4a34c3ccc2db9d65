// The drawing service's hatches, regions made from curves (2-D polylines split into their line and
// arc segments), extrusions, revolutions and sweeps of regions, and the six solid primitives.
#include <memory>
#include <vector>

#include "adapter/utilsrxsrv.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/entlist.h"
#include "cad/hatch.h"
#include "cad/polylines.h"
#include "cad/services.h"
#include "cad/surfaces.h"
#include "cad/ucs.h"
#include "doctransaction.h"
#include "drawgeometry.h"
#include "services.h"

namespace {

using Transaction = drawlib::DocTransaction;

// Frees objects this code still owns, such as new polyline segments or regions not yet added.
// Never pass it objects opened from the drawing, as those belong to the database. The array is
// emptied afterwards, so a second call deletes nothing twice.
void deleteAll(AcDbVoidPtrArray& objects) {
  for (void* object : objects) delete static_cast<AcRxObject*>(object);
  objects.setLogicalLength(0);
}

// The segments of a 2-D polyline as new lines and arcs (not in a drawing), in the polyline's plane.
bool polylineToCurves(const AcDb2dPolyline& polyline, AcDbVoidPtrArray& curves) {
  std::vector<AcGePoint3d> vertices;
  std::vector<double> bulges;
  polyline.getVertices(vertices, &bulges);
  const AcGeVector3d normal = polyline.normal();
  const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(normal);
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal);
  const size_t n = vertices.size();
  // A closed polyline has one segment more, from the last vertex back to the first: 4 vertices
  // give 4 segments closed and 3 open. The test for n > 0 keeps the unsigned n - 1 from wrapping
  // round to a huge count when there are no vertices.
  const size_t segments = polyline.isClosed() ? n : (n > 0 ? n - 1 : 0);
  for (size_t i = 0; i < segments; ++i) {
    const AcGePoint3d& a = vertices[i];
    // The modulo matters only for the closing segment: with 4 vertices, i = 3 leads back to vertex
    // 0.
    const AcGePoint3d& b = vertices[(i + 1) % n];
    // Bulge i belongs to the segment that starts at vertex i; a missing one counts as straight.
    const double bulge = i < bulges.size() ? bulges[i] : 0;
    // A bulge is the tangent of a quarter of the arc's angle, so 0 is a straight line and 1 a half
    // circle. Zero has to be handled here because a straight segment has no finite radius.
    if (bulge == 0) {
      auto* line = new AcDbLine(a, b);
      line->setNormal(normal);
      curves.append(line);
      continue;
    }
    drawlib::ArcGeometry arc;
    // The arc is worked out in the polyline's plane, so both ends are converted first. On failure
    // the segments made so far stay in curves, and the caller has to delete them.
    if (!drawlib::arcFromBulge(toPlane * a, toPlane * b, bulge, arc)) return false;
    // Only the centre goes back to world coordinates; the angles stay measured in the plane given
    // by the normal.
    curves.append(new AcDbArc(toWorld * arc.center, normal, arc.radius, arc.startAngle, arc.endAngle));
  }
  return true;
}

void eraseObject(AcDbObject* object) {
  if (object) object->erase();
}

// The UCS current on entry and "UCSFOLLOW" are set back when it goes.
class WorldUcs {
 public:
  // kept_ must hold the old UCS before make switches to the world UCS. The initialisers run before
  // the body, which guarantees that order.
  explicit WorldUcs(TQRxUtilsSrv& utils) : utils_(utils), kept_(utils.getSpaceUcsMatrix()) { make(AcGeMatrix3d()); }
  ~WorldUcs() { make(kept_); }
  WorldUcs(const WorldUcs&) = delete;
  WorldUcs& operator=(const WorldUcs&) = delete;

 private:
  // Switching the UCS must not change the view: "UCSFOLLOW" is off meanwhile.
  void make(const AcGeMatrix3d& ucs) {
    int follow = 0;
    const bool read = utils_.getVarInt("UCSFOLLOW", &follow) != 0;
    // The variable is touched only if it could be read and was on. A value of 1, for example, goes
    // to 0, the UCS is switched, and 1 is written back; an unreadable variable is never
    // overwritten.
    if (read && follow != 0) utils_.setVarInt("UCSFOLLOW", 0);
    acedSetCurrentUCS(ucs);
    if (read && follow != 0) utils_.setVarInt("UCSFOLLOW", follow);
  }
  TQRxUtilsSrv& utils_;
  AcGeMatrix3d kept_;
};

// Looked up anew on each call and not cached; callers test for null and return 0.
TQRxUtilsSrv* utilsService() { return tqHostService<TQRxUtilsSrv>("TQUtilsService"); }

// The selection's ids, the id operation, its result as an entity name.
template <class Operation>
int overSelection(ads_name name, const ads_name ss, Operation operation) {
  TQRxUtilsSrv* utils = utilsService();
  AcDbObjectIdArray ids;
  if (!utils || !utils->ssToIds(ss, ids)) return 0;
  AcDbObjectId made;
  // Kept as a statement of its own, so that made is filled before it is passed to asName.
  const int result = operation(&made, ids);
  ids.setLogicalLength(0);
  return drawlib::asName(result, made, name);
}

}  // namespace

// --- hatches ------------------------------------------------------------------------------------

int XavDrawSrv::addHatch(const AcDbObjectIdArray& boundary, double patternAngle, double patternSpace,
                         AcDbObjectIdArray& result) {
  // A hatch without a boundary would be made and hatch nothing.
  TQRxUtilsSrv* utils = utilsService();
  if (!utils || boundary.isEmpty()) return 0;
  // Declared before the hatch, so on every return below, failures included, the hatch pointer is
  // dealt with first and the user's UCS is set back last.
  WorldUcs world(*utils);
  auto hatch = std::make_unique<AcDbHatch>();
  // The hatch will not follow later changes to its boundary objects.
  hatch->setAssociative(false);
  hatch->setHatchStyle(AcDbHatch::kNormal);
  hatch->setNormal(AcGeVector3d(0, 0, 1));
  // Angle and spacing come before setPattern, which builds the user-defined line pattern from the
  // values set by then.
  hatch->setPatternAngle(patternAngle);
  hatch->setPatternSpace(patternSpace);
  if (hatch->setPattern(AcDbHatch::kUserDefined, "") != Acad::eOk) return 0;
  hatch->setElevation(0);
  // All boundary ids form one outer loop, so together they should enclose a single area.
  if (hatch->appendLoop(AcDbHatch::kExternal, boundary) != Acad::eOk) return 0;
  // Computes the hatch lines, so it must follow the pattern, the elevation and the loop.
  if (hatch->evaluateHatch(false) != Acad::eOk) return 0;
  AcDbObjectId id;
  if (!appendToSpace(hatch.get(), &id)) return 0;
  result.append(id);
  // The drawing owns the hatch once it is appended, so the smart pointer gives it up and the
  // object is closed, not deleted. Before that point each early return deletes it.
  hatch.release()->close();
  return 1;
}

int XavDrawSrv::addHatchAds(const ads_name boundary, double patternAngle, double patternSpace) {
  TQRxUtilsSrv* utils = utilsService();
  AcDbObjectIdArray ids;
  if (!utils || !utils->ssToIds(boundary, ids)) return 0;
  // addHatch appends to its result while it holds the boundary by reference. The copy keeps the
  // two arrays apart, so the new hatch's id cannot turn up among the boundary ids.
  const AcDbObjectIdArray given = ids;
  return addHatch(given, patternAngle, patternSpace, ids);
}

// --- regions ------------------------------------------------------------------------------------

int XavDrawSrv::regionFromCurves(AcDbObjectId* id, const AcDbObjectIdArray& curves) {
  Transaction transaction;
  if (!transaction) return 0;
  // Ownership depends on the case: lines, arcs and circles belong to the drawing and must not be
  // deleted here, while segments split from a polyline are ours to delete.
  AcDbVoidPtrArray collected;  // curves of the drawing, or the polyline's new segments
  std::vector<AcDbObject*> sources;
  AcDbObject* polyline = nullptr;
  for (const AcDbObjectId& curveId : curves) {
    AcDbObject* object = transaction.open(curveId);
    if (!object) return 0;
    if (auto* poly = AcDb2dPolyline::cast(object)) {
      // A polyline takes over: curves gathered before it are dropped from both lists, so they are
      // neither used nor erased, and the break ignores the ids after it. For a line, a polyline
      // and an arc, only the polyline becomes a region.
      collected.setLogicalLength(0);
      sources.clear();
      const AcDb::Poly2dType type = poly->polyType();
      // Only simple and arc-fitted polylines are split; for other types collected stays empty.
      if ((type == AcDb::k2dSimplePoly || type == AcDb::k2dFitCurvePoly) && !polylineToCurves(*poly, collected)) {
        deleteAll(collected);
        return 0;
      }
      polyline = object;
      break;
    }
    if (AcDbLine::cast(object) || AcDbArc::cast(object) || AcDbCircle::cast(object)) {
      collected.append(object);
      sources.push_back(object);
    } else if (AcDbRegion::cast(object)) {
      // A region needs no building, so its own id is the result. Curves gathered before it stay in
      // the drawing.
      if (id) *id = curveId;
      return transaction.end();
    }
  }
  AcDbVoidPtrArray regions;
  const bool built = AcDbRegion::createFromCurves(collected, regions) == Acad::eOk;
  // The segments served only as input to createFromCurves, so they go whether or not it succeeded.
  if (polyline) deleteAll(collected);
  if (!built || regions.isEmpty()) {
    deleteAll(regions);
    return 0;
  }
  // Only the first region is kept; the others made from the same curves are dropped.
  AcDbRegion* region = AcDbRegion::cast(static_cast<AcRxObject*>(regions[0]));
  AcDbObjectId made;
  if (!region || !appendToSpace(region, &made)) {
    deleteAll(regions);
    return 0;
  }
  // Taken out of the array first, because deleteAll would otherwise delete the region that now
  // belongs to the drawing.
  regions.removeAt(0);
  deleteAll(regions);
  // The sources are erased last, after the region has been added, so the earlier failure returns
  // never reach this step.
  if (polyline) {
    eraseObject(polyline);
  } else {
    for (AcDbObject* source : sources) eraseObject(source);
  }
  region->close();
  if (id) *id = made;
  return transaction.end();
}

int XavDrawSrv::addRegionAds(ads_name name, const ads_name curves) {
  return overSelection(name, curves,
                       [this](AcDbObjectId* id, const AcDbObjectIdArray& ids) { return regionFromCurves(id, ids); });
}

// --- solids from regions ------------------------------------------------------------------------

namespace {

// Opens the region, lets `shape` make the solid from it, adds the solid and erases the region.
template <class Shape>
int solidFromRegion(XavDrawSrv& service, AcDbObjectId* id, AcDbObjectId regionId, Shape shape) {
  Transaction transaction;
  if (!transaction) return 0;
  AcDbRegion* region = AcDbRegion::cast(transaction.open(regionId));
  if (!region) return 0;
  auto solid = std::make_unique<AcDb3dSolid>();
  // If shaping or appending fails, the unique_ptr deletes the solid and the region has not been
  // erased.
  if (!shape(*solid, *region)) return 0;
  AcDbObjectId made;
  if (!service.appendToSpace(solid.get(), &made)) return 0;
  solid.release()->close();
  region->erase();
  if (id) *id = made;
  return transaction.end();
}

}  // namespace

int XavDrawSrv::extrude(AcDbObjectId* id, AcDbObjectId region, double height, double taper) {
  return solidFromRegion(*this, id, region, [&](AcDb3dSolid& solid, const AcDbRegion& from) {
    return solid.extrude(&from, height, taper) == Acad::eOk;
  });
}

// A path that is no curve is refused before the host sees it.
int XavDrawSrv::extrudeAlongPath(AcDbObjectId* id, AcDbObjectId region, AcDbObjectId path) {
  Transaction transaction;
  if (!transaction) return 0;
  const AcDbCurve* curve = AcDbCurve::cast(transaction.open(path));
  if (!curve) return 0;
  // The helper opens a second transaction inside this one; the outer one stays open so that the
  // path curve remains usable while the solid is made.
  const int made = solidFromRegion(*this, id, region, [&](AcDb3dSolid& solid, const AcDbRegion& from) {
    return solid.extrudeAlongPath(&from, curve) == Acad::eOk;
  });
  return made ? transaction.end() : 0;
}

int XavDrawSrv::revolve(AcDbObjectId* id, AcDbObjectId region, AcGePoint3d axisPoint, AcGeVector3d axisDir,
                        double angle) {
  return solidFromRegion(*this, id, region, [&](AcDb3dSolid& solid, const AcDbRegion& from) {
    return solid.revolve(&from, axisPoint, axisDir, angle) == Acad::eOk;
  });
}

int XavDrawSrv::extrudeCurves(AcDbObjectId* id, const AcDbObjectIdArray& curves, double height, double taper) {
  AcDbObjectId region;
  // Only the first region made from the curves is extruded, as regionFromCurves keeps no other.
  return regionFromCurves(&region, curves) ? extrude(id, region, height, taper) : 0;
}

int XavDrawSrv::revolveCurves(AcDbObjectId* id, const AcDbObjectIdArray& curves, AcGePoint3d axisPoint,
                              AcGeVector3d axisDir, double angle) {
  AcDbObjectId region;
  return regionFromCurves(&region, curves) ? revolve(id, region, axisPoint, axisDir, angle) : 0;
}

int XavDrawSrv::extrudeCurvesAds(ads_name name, const ads_name curves, double height, double taper) {
  return overSelection(name, curves, [&](AcDbObjectId* id, const AcDbObjectIdArray& ids) {
    return extrudeCurves(id, ids, height, taper);
  });
}

int XavDrawSrv::revolveCurvesAds(ads_name name, const ads_name curves, const AcGePoint3d& axisStart,
                                 const AcGePoint3d& axisEnd, double angle) {
  return overSelection(name, curves, [&](AcDbObjectId* id, const AcDbObjectIdArray& ids) {
    // The direction is not normalised: an axis from (0,0,0) to (0,10,0) is passed on as (0,10,0).
    return revolveCurves(id, ids, axisStart, axisEnd - axisStart, angle);
  });
}

int XavDrawSrv::extrudeAlongPathAds(ads_name name, const ads_name region, const ads_name path) {
  AcDbObjectId regionId, pathId, made;
  // Both names must resolve before anything is opened or changed.
  if (acdbGetObjectId(regionId, region) != Acad::eOk || acdbGetObjectId(pathId, path) != Acad::eOk) return 0;
  return drawlib::asName(extrudeAlongPath(&made, regionId, pathId), made, name);
}

// --- primitives ---------------------------------------------------------------------------------

namespace {

// The host's primitive about the world origin, moved by `offset`, added to the target space.
template <class Create>
int primitive(XavDrawSrv& service, AcDbObjectId* id, const AcGeVector3d& offset, Create create) {
  auto solid = std::make_unique<AcDb3dSolid>();
  if (create(*solid) != Acad::eOk) return 0;
  // Skipped for a zero offset, as for the torus and the sphere, which stay centred on the origin.
  if (!offset.isZeroLength()) solid->transformBy(AcGeMatrix3d::translation(offset));
  AcDbObjectId made;
  if (!service.appendToSpace(solid.get(), &made)) return 0;
  solid.release()->close();
  if (id) *id = made;
  return 1;
}

}  // namespace

int XavDrawSrv::addBox(AcDbObjectId* id, double x, double y, double z) {
  // The host centres the box on the origin; moving it by half its size puts one corner there. A
  // box of 10 by 20 by 30 is moved by (5,10,15) and then spans 0 to 10, 0 to 20 and 0 to 30.
  return primitive(*this, id, AcGeVector3d(x / 2, y / 2, z / 2), [&](AcDb3dSolid& s) { return s.createBox(x, y, z); });
}

int XavDrawSrv::addCylinder(AcDbObjectId* id, double radius, double height) {
  // Equal radii at base and top make the frustum a cylinder. Raising it by half its height sets
  // the base on z = 0: a height of 40 runs from -20 to 20 before the move and from 0 to 40 after
  // it.
  return primitive(*this, id, AcGeVector3d(0, 0, height / 2),
                   [&](AcDb3dSolid& s) { return s.createFrustum(height, radius, radius, radius); });
}

int XavDrawSrv::addCone(AcDbObjectId* id, double baseRadius, double height, double topRadius) {
  // A negative top radius counts as 0, which gives a pointed cone; a positive one gives a
  // truncated cone.
  const double top = topRadius < 0 ? 0 : topRadius;
  return primitive(*this, id, AcGeVector3d(0, 0, height / 2),
                   [&](AcDb3dSolid& s) { return s.createFrustum(height, baseRadius, baseRadius, top); });
}

int XavDrawSrv::addTorus(AcDbObjectId* id, double majorRadius, double minorRadius) {
  return primitive(*this, id, AcGeVector3d(), [&](AcDb3dSolid& s) { return s.createTorus(majorRadius, minorRadius); });
}

int XavDrawSrv::addWedge(AcDbObjectId* id, double x, double y, double z) {
  // Moved like the box, by half of each size, so the wedge's bounding box starts at the origin.
  return primitive(*this, id, AcGeVector3d(x / 2, y / 2, z / 2), [&](AcDb3dSolid& s) { return s.createWedge(x, y, z); });
}

int XavDrawSrv::addSphere(AcDbObjectId* id, double radius) {
  return primitive(*this, id, AcGeVector3d(), [&](AcDb3dSolid& s) { return s.createSphere(radius); });
}

int XavDrawSrv::addBoxAds(ads_name name, double x, double y, double z) {
  AcDbObjectId id;
  return drawlib::asName(addBox(&id, x, y, z), id, name);
}

int XavDrawSrv::addCylinderAds(ads_name name, double height, double radius) {
  AcDbObjectId id;
  // Swaps the arguments, since addCylinder takes the radius first.
  return drawlib::asName(addCylinder(&id, radius, height), id, name);
}

int XavDrawSrv::addConeAds(ads_name name, double height, double baseRadius, double topRadius) {
  AcDbObjectId id;
  return drawlib::asName(addCone(&id, baseRadius, height, topRadius), id, name);
}

int XavDrawSrv::addTorusAds(ads_name name, double majorRadius, double minorRadius) {
  AcDbObjectId id;
  return drawlib::asName(addTorus(&id, majorRadius, minorRadius), id, name);
}

int XavDrawSrv::addWedgeAds(ads_name name, double x, double y, double z) {
  AcDbObjectId id;
  return drawlib::asName(addWedge(&id, x, y, z), id, name);
}

int XavDrawSrv::addSphereAds(ads_name name, double radius) {
  AcDbObjectId id;
  return drawlib::asName(addSphere(&id, radius), id, name);
}
