// Entity picking of the interaction service and the picked-segment descriptions of the utility
// service: the geometry of the picked line, arc, circle, ellipse, construction line, ray or
// polyline segment, moved by the pick's block transformation and given in the current UCS.
#include <cstring>
#include <memory>

#include "cad/input.h"
#include "cad/entlist.h"
#include "cad/selection.h"
#include "common/curves.h"
#include "common/pickfirst.h"
#include "common/polylines.h"
#include "common/utilssrv.h"
#include "core/uisrv_impl.h"
#include "core/utilssrv_impl.h"

namespace {

// A point of the entity: moved by the block transformation, then into the current UCS.
struct Placed {
  // The array lives in a temporary object. That is enough for the lists below: the temporary lasts
  // until the whole acutBuildList expression ends, and acutBuildList copies the points.
  double p[3];
  Placed(const CTQPoint3d& point, const CTQMatrix3d& xform) {
    tqWcsToUcs(CTQPoint3d().setToProduct(xform, point)).toAds(p);
  }
};

// A direction moved by the block transformation (not converted to UCS).
struct Direction {
  double p[3];
  Direction(const CTQPoint3d& v, const CTQMatrix3d& xform) { CTQPoint3d().setToVectorProduct(xform, v).toAds(p); }
};

// The pick is already a world point, so unlike Placed it must not go through the block
// transformation, only into the current UCS.
struct Pick {
  double p[3];
  explicit Pick(const CTQPoint3d& wcs) { tqWcsToUcs(wcs).toAds(p); }
};

// The caller owns the returned entity and must delete it. An object that is no entity is freed
// here and answered with null, as is a name that opens nothing.
CTQEntity* entityOf(const ads_name name) {
  CTQObject* object = CTQObject::createFromName(CTQEname(name));
  auto* entity = dynamic_cast<CTQEntity*>(object);
  if (!entity) delete object;
  return entity;
}

// The polyline a vertex belongs to, found through its SEQEND; null when there is none.
CTQEntity* polylineOfVertex(CTQEntity* vertex) {
  if (!vertex) return nullptr;
  ads_name name;
  vertex->getEntityName().getAdsName(name);
  // Steps through the drawing from the vertex: further vertices are freed and passed over, and the
  // first other entity ends the search. It has to be the SEQEND, whose owner is the polyline;
  // anything else gives null.
  for (;;) {
    ads_name next;
    if (acdbEntNext(name, next) != RTNORM) return nullptr;
    CTQEntity* entity = entityOf(next);
    if (!entity) return nullptr;
    // ads_name is an array and cannot be assigned, so the next name is copied over the current one
    // to continue from there.
    std::memcpy(name, next, sizeof name);
    if (CTQVertex::cast(entity)) {
      delete entity;
      continue;
    }
    CTQSeqEnd* end = CTQSeqEnd::cast(entity);
    // The owner must be read before the delete, because end points into entity. After the delete,
    // end is only tested for null and not followed.
    const CTQEname owner = end ? end->getOwner() : CTQEname();
    delete entity;
    if (!end) return nullptr;
    ads_name ownerName;
    owner.getAdsName(ownerName);
    return entityOf(ownerName);
  }
}

// owner supplies the layer and name and need not be the line itself: for a polyline segment it is
// the polyline, since the segment is only a temporary object. pick, start and end differ in kind:
// pick is a world point, while start and end are still in the entity's own coordinates, before
// xform.
resbuf* lineList(const CTQPoint3d& pick, const CTQPoint3d& start, const CTQPoint3d& end, const CTQMatrix3d& xform,
                 int nested, CTQEntity* owner) {
  // Layer and name are held in locals so that the pointers passed to acutBuildList stay valid
  // during the call.
  const CString layer = owner->getLayer();
  const CTQEname name = owner->getEntityName();
  return acutBuildList(RTDXF0, "LINE", 18, Pick(pick).p, 10, Placed(start, xform).p, 11, Placed(end, xform).p, 70,
                       static_cast<short>(nested), 8, layer.GetString(), -1, name.adsName(), RTNONE);
}

resbuf* arcList(const CTQPoint3d& pick, CTQArc& arc, const CTQPoint3d& normal, const CTQMatrix3d& xform, int nested,
                CTQEntity* owner) {
  const CString layer = owner->getLayer();
  const CTQEname name = owner->getEntityName();
  // The radius (40) and the angles (50, 51) are written as the arc stores them; only the points
  // and the normal pass through xform. A caller that needs the placed shape should work from
  // points 10, 11 and 12.
  return acutBuildList(RTDXF0, "ARC", 18, Pick(pick).p, 40, arc.getRadius(), 50, arc.getStartAngle(), 51,
                       arc.getEndAngle(), 10, Placed(arc.getCenter(), xform).p, 11,
                       Placed(arc.getStartPoint(), xform).p, 12, Placed(arc.getEndPoint(), xform).p, 70,
                       static_cast<short>(nested), 8, layer.GetString(), 210, Direction(normal, xform).p, -1,
                       name.adsName(), RTNONE);
}

// The segment of a polyline (plain or lightweight) at the pick point, as a LINE or ARC list.
template <class Polyline>
resbuf* segmentList(Polyline* polyline, const CTQPoint3d& pick, const CTQMatrix3d& xform, int nested) {
  // A null polyline is accepted, so callers can pass the result of a cast straight in.
  if (!polyline) return nullptr;
  CTQMatrix3d inverse;
  // The pick is a world point, but the segments are in the coordinates of the block definition, so
  // the pick is taken back through the inverse. With a block moved by (10,0,0), a pick at (12,3,0)
  // is searched for at (2,3,0). A transformation that cannot be inverted gives no segment.
  if (!xform.invert(inverse)) return nullptr;
  const CTQPoint3d local = CTQPoint3d().setToProduct(inverse, pick);
  CTQTol tol;
  tol.setFromPickbox();
  // The segment is a separate object that this function owns and deletes below. Its end points go
  // forward through xform again when the list is built.
  CTQEntity* segment = polyline->findSegmentAt(local, tol);
  if (!segment) return nullptr;
  // The list stays null for a segment that is neither arc nor line.
  resbuf* list = nullptr;
  if (auto* arc = CTQArc::cast(segment))
    list = arcList(pick, *arc, polyline->getNormal(), xform, nested, polyline);
  else if (auto* line = CTQLine::cast(segment))
    list = lineList(pick, line->getStartPoint(), line->getEndPoint(), xform, nested, polyline);
  delete segment;
  return list;
}

}  // namespace

int CTQUISrv::entSel(const char* prompt, CTQEntity** out, ads_point pickPoint) {
  ads_name name;
  // On failure *out is left untouched, so callers should set it to null beforehand.
  if (tqEntSel(prompt, name, pickPoint) != RTNORM) return 0;
  // The pick arrives in the current UCS and is handed on in world coordinates, as nentSelP does
  // too.
  tqUcsToWcs(tqPoint3dFromAds(pickPoint)).toAds(pickPoint);
  *out = entityOf(name);
  return *out ? 1 : 0;
}

int CTQUISrv::nentSelP(const char* prompt, CTQEntity** out, ads_point pickPoint, CTQMatrix3d* xform,
                       resbuf** containers) {
  ads_name name;
  ads_matrix matrix;
  resbuf* stack = nullptr;
  // The pick-first object is picked itself, not an object nested in it.
  if (tqTakePickFirstEntity(name, pickPoint) == RTNORM) {
    // No nesting means no block transformation, so the matrix is set to identity by hand. stack
    // stays null on this path, which later reads as "not nested".
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) matrix[r][c] = r == c ? 1.0 : 0.0;
  } else if (tqNEntSelPUntilFound(prompt, name, pickPoint, matrix, &stack) != RTNORM) {
    return 0;
  }
  tqUcsToWcs(tqPoint3dFromAds(pickPoint)).toAds(pickPoint);
  // Copies the 16 values as one block, so CTQMatrix3d::entry has to keep the same row and column
  // layout as ads_matrix.
  if (xform) std::memcpy(xform->entry, matrix, sizeof matrix);
  // Ownership of the container list passes to a caller that asks for it; otherwise it is released
  // here.
  if (containers)
    *containers = stack;
  else
    acutRelRb(stack);
  *out = entityOf(name);
  return *out ? 1 : 0;
}

resbuf* CTQUISrv::nentSelPSegment(const char* prompt) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return nullptr;
  // Running object snaps are switched off for the pick, because a snap could move the point away
  // from the segment under the cursor. The old value is put back at the end, and only if it could
  // be read.
  int osmode = 0;
  const int savedOsmode = utils->getVarInt("OSMODE", &osmode);
  utils->setVarInt("OSMODE", 0);
  CTQEntity* entity = nullptr;
  ads_point pick;
  CTQMatrix3d xform;
  resbuf* containers = nullptr;
  resbuf* list = nullptr;
  if (nentSelP(prompt, &entity, pick, &xform, &containers)) {
    // Whether there were containers must be noted before the list is released; only this flag goes
    // on into group 70.
    const int nested = containers ? 1 : 0;
    acutRelRb(containers);
    const CTQPoint3d at = tqPoint3dFromAds(pick);
    if (CTQLine::cast(entity))
      list = utils->getPickedLine(entity, at, xform, nested);
    else if (CTQArc::cast(entity))
      list = utils->getPickedArc(entity, at, xform, nested);
    else if (CTQCircle::cast(entity))
      list = utils->getPickedCircle(entity, at, xform, nested);
    else if (CTQXline::cast(entity))
      list = utils->getPickedXline(entity, at, xform, nested);
    else if (CTQRay::cast(entity))
      list = utils->getPickedRay(entity, at, xform, nested);
    else if (CTQEllipse::cast(entity))
      list = utils->getPickedEllipse(entity, at, xform, nested);
    else if (CTQPolyline::cast(entity))
      list = utils->getPickedPolylineSegment(entity, at, xform, nested);
    else if (CTQLWPolyline::cast(entity))
      list = utils->getPickedLwPolylineSegment(entity, at, xform, nested);
    else if (CTQVertex::cast(entity))
      list = utils->getPickedVertexSegment(entity, at, xform, nested);
    // An object picked that is no segment (a text, a spline, a 3D polyline): its type, pick, layer
    // and name without geometry, so that the caller can say what it takes instead of seeing no pick.
    std::unique_ptr<CTQEntity> polyline(list || !CTQVertex::cast(entity) ? nullptr : polylineOfVertex(entity));
    // Chooses what to describe when no segment was found: the polyline for a vertex whose polyline
    // can be reached, otherwise the picked entity. With a list already built, object is null and
    // the block is skipped. polyline keeps its entity alive until the description is complete.
    if (CTQEntity* object = polyline ? polyline.get() : list ? nullptr : entity) {
      const CString type = object->getType(), layer = object->getLayer();
      const CTQEname name = object->getEntityName();
      list = acutBuildList(RTDXF0, type.GetString(), 18, Pick(at).p, 70, static_cast<short>(nested), 8,
                           layer.GetString(), -1, name.adsName(), RTNONE);
    }
  }
  // The picked entity belongs to this function. Deleting it is fine once the list is built, as the
  // list holds its own copies, and deleting null after a failed pick does nothing.
  delete entity;
  if (savedOsmode) utils->setVarInt("OSMODE", osmode);
  return list;
}

resbuf* CTQUtilsSrv::getPickedLine(CTQEntity* entity, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) {
  CTQLine* line = CTQLine::cast(entity);
  if (!line) return nullptr;
  return lineList(pick, line->getStartPoint(), line->getEndPoint(), xform, nested, line);
}

resbuf* CTQUtilsSrv::getPickedArc(CTQEntity* entity, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) {
  CTQArc* arc = CTQArc::cast(entity);
  if (!arc) return nullptr;
  // A plain arc is its own owner, so layer, name and normal all come from it.
  return arcList(pick, *arc, arc->getNormal(), xform, nested, arc);
}

resbuf* CTQUtilsSrv::getPickedCircle(CTQEntity* entity, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) {
  CTQCircle* circle = CTQCircle::cast(entity);
  if (!circle) return nullptr;
  const CTQPoint3d c = circle->getCenter(), n = circle->getNormal();
  const double r = circle->getRadius();
  // u and v are radius vectors in the plane of the circle, at right angles to each other, and give
  // the four quadrant points 11 to 14. With radius 2, normal +Z and u along +X, u is (2,0,0) and v
  // is (0,-2,0), so 12 lies below the centre and 14 above it.
  const CTQPoint3d u = n.arbitraryAxis().normal() * r, v = u.crossProduct(n.normal());
  const CString layer = circle->getLayer();
  const CTQEname name = circle->getEntityName();
  return acutBuildList(RTDXF0, "CIRCLE", 18, Pick(pick).p, 40, r, 10, Placed(c, xform).p, 11,
                       Placed(c + u, xform).p, 12, Placed(c + v, xform).p, 13, Placed(c - u, xform).p, 14,
                       Placed(c - v, xform).p, 70, static_cast<short>(nested), 8, layer.GetString(), 210,
                       Direction(n, xform).p, -1, name.adsName(), RTNONE);
}

resbuf* CTQUtilsSrv::getPickedEllipse(CTQEntity* entity, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) {
  CTQEllipse* ellipse = CTQEllipse::cast(entity);
  if (!ellipse) return nullptr;
  const CTQPoint3d c = ellipse->getCenter(), major = ellipse->getMajorAxis(), minor = ellipse->getMinorAxis();
  const CString layer = ellipse->getLayer();
  const CTQEname name = ellipse->getEntityName();
  // The list is built in pieces because groups 41 and 42 are present only for a partial ellipse.
  // This first piece holds the centre and the ends of both axes; readers should look for groups by
  // code, not by position.
  resbuf* list = acutBuildList(RTDXF0, "ELLIPSE", 18, Pick(pick).p, 40, ellipse->getRatio(), 10, Placed(c, xform).p,
                               11, Placed(c + major, xform).p, 12, Placed(c + minor, xform).p, 13,
                               Placed(c - major, xform).p, 14, Placed(c - minor, xform).p, RTNONE);
  resbuf* tail = list;
  while (tail && tail->rbnext) tail = tail->rbnext;
  // A full ellipse has no start and end parameters in the list, so their absence tells the caller
  // that it is closed.
  if (tail && !ellipse->isFull())
    tail = tail->rbnext = acutBuildList(41, ellipse->getStartParam(), 42, ellipse->getEndParam(), RTNONE);
  while (tail && tail->rbnext) tail = tail->rbnext;
  // tail has been moved to the last element again, so these closing groups follow whichever piece
  // came last.
  if (tail)
    tail->rbnext = acutBuildList(70, static_cast<short>(nested), 8, layer.GetString(), 210,
                                 Direction(ellipse->getNormal(), xform).p, -1, name.adsName(), RTNONE);
  return list;
}

namespace {

resbuf* constructionLineList(const char* type, CTQXline* xline, const CTQPoint3d& pick, const CTQMatrix3d& xform,
                             int nested) {
  // The line has no end, so point 11 is a second point one unit along the direction, measured
  // before xform: base (1,2,0) with direction (0,5,0) gives (1,3,0). Together, 10 and 11 fix the
  // line; 11 is not an end point.
  const CTQPoint3d base = xline->getBasePoint(), direction = xline->getDirection().normal();
  const CString layer = xline->getLayer();
  const CTQEname name = xline->getEntityName();
  return acutBuildList(RTDXF0, type, 18, Pick(pick).p, 10, Placed(base, xform).p, 11,
                       Placed(base + direction, xform).p, 70, static_cast<short>(nested), 8, layer.GetString(), -1,
                       name.adsName(), RTNONE);
}

}  // namespace

resbuf* CTQUtilsSrv::getPickedXline(CTQEntity* entity, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) {
  CTQXline* xline = CTQXline::cast(entity);
  return xline ? constructionLineList("XLINE", xline, pick, xform, nested) : nullptr;
}

resbuf* CTQUtilsSrv::getPickedRay(CTQEntity* entity, CTQPoint3d pick, const CTQMatrix3d& xform, int nested) {
  CTQRay* ray = CTQRay::cast(entity);
  return ray ? constructionLineList("RAY", ray, pick, xform, nested) : nullptr;
}

resbuf* CTQUtilsSrv::getPickedPolylineSegment(CTQEntity* entity, CTQPoint3d pick, const CTQMatrix3d& xform,
                                              int nested) {
  // An entity of another type casts to null, which segmentList answers with null.
  return segmentList(CTQPolyline::cast(entity), pick, xform, nested);
}

resbuf* CTQUtilsSrv::getPickedLwPolylineSegment(CTQEntity* entity, CTQPoint3d pick, const CTQMatrix3d& xform,
                                                int nested) {
  return segmentList(CTQLWPolyline::cast(entity), pick, xform, nested);
}

resbuf* CTQUtilsSrv::getPickedVertexSegment(CTQEntity* vertex, CTQPoint3d pick, const CTQMatrix3d& xform,
                                            int nested) {
  // A picked vertex stands for its whole polyline: the pick point, not the vertex, decides which
  // segment is described. The polyline is opened only for this call and deleted once the list has
  // been built.
  CTQEntity* polyline = polylineOfVertex(vertex);
  resbuf* list = CTQPolyline::cast(polyline) ? getPickedPolylineSegment(polyline, pick, xform, nested) : nullptr;
  delete polyline;
  return list;
}
