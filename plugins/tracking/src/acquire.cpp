// Tracking geometry from acquired entities: the WCS copy of an entity under the cursor and what
// its kind contributes to the tracking lists (extensions, axis lines, centre and quadrant lines,
// complement arcs, centroid lines, centre and text points), the base point's axis lines, the ray
// fan of the angle step, and clearing.
#include <cmath>

#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "cad/text.h"
#include "tracker.h"

namespace {

using cad::kTwoPi;
// Below a tenth of a degree the ray fan would hold thousands of rays.
constexpr double kMinAcquireStep = 0.1 * 3.141592653589793 / 180.0;

// The pieces of an explode, each owned by the caller.
std::vector<AcDbEntity*> explodeInto(const AcDbEntity* entity, bool& ok) {
  // Pieces are handed over even when ok is false, so the caller must dispatch or delete them in
  // either case.
  AcDbVoidPtrArray pieces;
  ok = entity->explode(pieces) == Acad::eOk;
  std::vector<AcDbEntity*> out;
  for (int i = 0; i < pieces.length(); ++i) out.push_back(static_cast<AcDbEntity*>(pieces[i]));
  return out;
}

}  // namespace

// Acquires an entity once per nesting path: the same id reached through another block reference
// lies elsewhere and counts as new. Returns 1 when a copy was dispatched, even if its geometry
// turns out to be degenerate, and 0 for a known entity or a failure.
int CPointaidTracker::addEntity(const AcDbObjectId& id, const std::vector<AcDbObjectId>& path,
                                const AcGeMatrix3d& nesting) {
  for (const Acquired& known : processed_)
    if (known.id == id && known.path == path) return 0;
  // Noted before the open, so an entity that cannot be opened or copied is not tried again until
  // clearTracking empties the list.
  processed_.push_back({id, path});
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbEntity* copy = nullptr;
  // The copy carries the transformation of the enclosing blocks. The original is closed right
  // after, and everything that follows works on the copy alone.
  const Acad::ErrorStatus copied = entity->getTransformedCopy(nesting, copy);
  entity->close();
  if (copied != Acad::eOk || !copy) return 0;
  dispatch(copy);
  return 1;
}

// Takes over the copy: each branch puts it into a list, passes it on to a helper that does so, or
// deletes it. Callers must not touch it afterwards.
void CPointaidTracker::dispatch(AcDbEntity* copy) {
  CTrackList& entities = lists_[kAcquired];
  if (auto* line = AcDbLine::cast(copy)) {
    addLine(line);
  } else if (auto* arc = AcDbArc::cast(copy)) {
    addArc(arc);
  } else if (auto* circle = AcDbCircle::cast(copy)) {
    // A circle is tracked as a whole elliptical copy.
    const AcGeVector3d normal = circle->normal();
    AcDbEllipse* full = nullptr;
    // A circle without a radius makes no ellipse, so it is deleted below and leaves nothing in the
    // lists.
    if (circle->radius() > 0.0)
      full = new AcDbEllipse(circle->center(), normal, normal.perpVector() * circle->radius(), 1.0, 0.0, kTwoPi);
    delete circle;
    if (full) addEllipse(full);
  } else if (auto* ellipse = AcDbEllipse::cast(copy)) {
    addEllipse(ellipse);
  } else if (auto* ray = AcDbRay::cast(copy)) {
    const AcGePoint3d b = ray->basePoint();
    const AcGeVector3d u = ray->unitDir();
    entities.add(ray);
    // The ray itself covers the forward direction; this adds the part behind its base point.
    lists_[kExtensions].addRay(b, -u, 2);
    lists_[kAxisLines].addXline(b, ucsX_, 2);
    lists_[kAxisLines].addXline(b, ucsY_, 2);
    // Parallels are made only while a base point is set. setBasePoint does not add them for
    // entities acquired earlier.
    if (basePointSet_) lists_[kParLines].addXline(base_, u, 9);
  } else if (auto* xline = AcDbXline::cast(copy)) {
    const AcGeVector3d u = xline->unitDir();
    entities.add(xline);
    if (basePointSet_) lists_[kParLines].addXline(base_, u, 9);
  } else if (AcDbPolyline::cast(copy)) {
    bool ok = false;
    // The pieces come back through dispatch, so each segment is tracked as a line or arc of its
    // own. They are independent of the polyline, which can therefore be deleted first.
    std::vector<AcDbEntity*> pieces = explodeInto(copy, ok);
    delete copy;
    for (AcDbEntity* piece : pieces) dispatch(piece);
  } else if (auto* spline = AcDbSpline::cast(copy)) {
    entities.add(spline);
    AcGePoint3d start, end;
    AcGeVector3d startTangent, endTangent;
    // The spline is already in the list, so without end points or tangents it stays tracked and
    // merely gets no tangent lines.
    if (spline->getStartPoint(start) != Acad::eOk || spline->getEndPoint(end) != Acad::eOk ||
        spline->getFitTangents(startTangent, endTangent) != Acad::eOk)
      return;
    lists_[kAxisLines].addXline(start, startTangent, 8);
    lists_[kAxisLines].addXline(end, endTangent, 8);
  } else if (auto* region = AcDbRegion::cast(copy)) {
    addRegion(region);
  } else if (auto* solid = AcDb3dSolid::cast(copy)) {
    addSolid(solid);
  } else if (auto* text = AcDbText::cast(copy)) {
    // Text contributes only points, so the copy itself is deleted. Text with another alignment has
    // a second point, the one it is aligned to.
    textPoints_.push_back(text->position());
    if (!text->isDefaultAlignment()) textPoints_.push_back(text->alignmentPoint());
    delete text;
  } else if (auto* mtext = AcDbMText::cast(copy)) {
    textPoints_.push_back(mtext->location());
    delete mtext;
  } else {
    // Any other kind is kept as an acquired entity without helper lines.
    entities.add(copy);
  }
}

void CPointaidTracker::axisLinesThrough(const AcGePoint3d& p, int tag, bool z) {
  lists_[kAxisLines].addXline(p, ucsX_, tag);
  lists_[kAxisLines].addXline(p, ucsY_, tag);
  if (z) lists_[kAxisLines].addXline(p, ucsZ_, tag);
}

void CPointaidTracker::addLine(AcDbLine* line) {
  const AcGePoint3d s = line->startPoint(), e = line->endPoint();
  const AcGeVector3d d = e - s;
  if (d.isZeroLength()) {   // no direction: nothing to track
    delete line;
    return;
  }
  lists_[kAcquired].add(line);
  lists_[kExtensions].addRay(e, d, 2);
  lists_[kExtensions].addRay(s, -d, 2);
  for (const AcGeVector3d& axis : {ucsX_, ucsY_, ucsZ_}) {
    // An axis along the line would only repeat the line and its extensions. A line along the UCS X
    // axis thus gets the Y and Z axes at both ends, four lines in all.
    if (axis.isParallelTo(d)) continue;
    lists_[kAxisLines].addXline(s, axis, 2);
    lists_[kAxisLines].addXline(e, axis, 2);
  }
  if (basePointSet_) lists_[kParLines].addXline(base_, d, 9);
}

void CPointaidTracker::addArc(AcDbArc* arc) {
  const double r = arc->radius();
  // Written as a negation so that a radius that is not a number is refused as well.
  if (!(r > 0.0)) {
    delete arc;
    return;
  }
  const AcGePoint3d c = arc->center();
  const AcGeVector3d n = arc->normal();
  // Two perpendicular directions in the arc's plane, derived from its normal and not from the UCS;
  // the centre and quadrant lines follow them.
  const AcGeVector3d u = n.perpVector(), w = n.crossProduct(u);
  centres_.push_back(c);
  CTrackList& axes = lists_[kAxisLines];
  axes.addXline(c, u, 3);
  axes.addXline(c, w, 3);
  // The next four lines touch the full circle at its quadrants, whether or not the arc reaches
  // them. With the centre at the origin, radius 5 and u along X they are x = 5, x = -5, y = 5 and
  // y = -5.
  axes.addXline(c + u * r, w, 4);
  axes.addXline(c - u * r, w, 4);
  axes.addXline(c + w * r, u, 4);
  axes.addXline(c - w * r, u, 4);
  axes.addXline(c, n, 3);
  // The part of the circle that the arc leaves out.
  lists_[kExtensions].add(new AcDbEllipse(c, n, u * r, 1.0, arc->endAngle(), arc->startAngle()));
  AcGePoint3d start, end;
  arc->getStartPoint(start);
  arc->getEndPoint(end);
  lists_[kAcquired].add(arc);
  axisLinesThrough(start, 2, false);
  axisLinesThrough(end, 2, false);
}

void CPointaidTracker::addEllipse(AcDbEllipse* ellipse) {
  AcGePoint3d c;
  AcGeVector3d n, major;
  double ratio = 0.0, a0 = 0.0, a1 = 0.0;
  ellipse->get(c, n, major, ratio, a0, a1);
  // Refuses an ellipse without extent before anything is added to the lists.
  if (major.isZeroLength() || !(ratio > 0.0)) {
    delete ellipse;
    return;
  }
  const AcGeVector3d minor = ellipse->minorAxis();
  centres_.push_back(c);
  lists_[kAcquired].add(ellipse);
  CTrackList& axes = lists_[kAxisLines];
  axes.addXline(c, major, 3);
  axes.addXline(c, minor, 3);
  // Both axis vectors have the length of their half axis, so adding them to the centre gives the
  // quadrant points. A major axis of (4,0,0) with ratio 0.5 has the minor axis (0,2,0) and gives
  // tangents at x = ±4 and y = ±2.
  axes.addXline(c + major, minor, 4);
  axes.addXline(c - major, minor, 4);
  axes.addXline(c + minor, major, 4);
  axes.addXline(c - minor, major, 4);
  axes.addXline(c, n, 3);
  AcGePoint3d start, end;
  // On failure the ellipse and the lines added so far stay; only the lines through the ends are
  // left out.
  if (ellipse->getStartPoint(start) != Acad::eOk) return;
  axisLinesThrough(start, 2, false);
  if (ellipse->getEndPoint(end) != Acad::eOk) return;
  axisLinesThrough(end, 2, false);
  // A full ellipse, such as the copy of a circle, leaves nothing out. An open one gets the rest,
  // running from its end angle to its start angle.
  if (!ellipse->isClosed())
    lists_[kExtensions].add(new AcDbEllipse(c, n, major, ratio, a1, a0));
}

void CPointaidTracker::addRegion(AcDbRegion* region) {
  bool ok = false;
  std::vector<AcDbEntity*> pieces = explodeInto(region, ok);
  // The centroid is worked out only for a region that explodes, and each failed step below skips
  // just the centroid; the pieces are dispatched in any case.
  if (ok) {
    AcGePlane plane;
    if (region->getPlane(plane) == Acad::eOk) {
      AcGePoint3d origin;
      AcGeVector3d x, y;
      plane.getCoordSystem(origin, x, y);
      double perimeter = 0, area = 0, moments[2], product = 0, principal[2], gyration[2];
      AcGePoint2d centroid, low, high;
      AcGeVector2d axes[2];
      if (region->getAreaProp(origin, x, y, perimeter, area, centroid, moments, product, principal, axes, gyration,
                              low, high) == Acad::eOk) {
        // The area properties give the centroid in the plane's own two coordinates, and this frame
        // takes it to WCS. With the origin (10,0,5), axes along X and Y and the centroid (2,3),
        // the point is (12,3,5).
        AcGeMatrix3d frame;
        frame.setCoordSystem(origin, x, y, plane.normal());
        const AcGePoint3d g = frame * AcGePoint3d(centroid.x, centroid.y, 0.0);
        centres_.push_back(g);
        lists_[kCogLines].addXline(g, ucsX_, 10);
        lists_[kCogLines].addXline(g, ucsY_, 10);
        lists_[kCogLines].addXline(g, ucsZ_, 10);
      }
    }
  }
  delete region;
  for (AcDbEntity* piece : pieces) dispatch(piece);
}

void CPointaidTracker::addSolid(AcDb3dSolid* solid) {
  bool ok = false;
  std::vector<AcDbEntity*> pieces = explodeInto(solid, ok);
  if (ok) {
    double volume = 0, moments[3], products[3], principal[3], gyration[3];
    AcGePoint3d centroid;
    AcGeVector3d axes[3];
    AcDbExtents extents;
    if (solid->getMassProp(volume, centroid, moments, products, principal, axes, gyration, extents) == Acad::eOk) {
      centres_.push_back(centroid);
      // A solid gets lines along its principal axes of inertia, where a region gets the UCS axes.
      for (const AcGeVector3d& axis : axes) lists_[kCogLines].addXline(centroid, axis, 10);
    }
  }
  delete solid;
  for (AcDbEntity* piece : pieces) {
    // Only flat faces come out as regions; each adds its own centroid and edges through addRegion.
    // Other pieces are not tracked and have to be deleted here.
    if (auto* face = AcDbRegion::cast(piece)) addRegion(face);
    else delete piece;
  }
}

void CPointaidTracker::setBasePoint(const AcGePoint3d& baseUcs) {
  baseUcs_ = baseUcs;
  base_ = toWcs(baseUcs);
  basePointSet_ = 1;
  axisLinesThrough(base_, loopMode_ == kLoopBase ? 2 : 3, true);
  // The rays start at the base point, so the fan has to be rebuilt with the current step after
  // base_ has changed.
  setAngleStep(angleStep_);
}

int CPointaidTracker::setAngleStep(double radians) {
  // A refused step changes nothing: the old step and its rays stay in place. Negative values fall
  // under the lower limit too.
  if (!std::isfinite(radians) || radians < kMinAcquireStep) return 0;
  angleStep_ = radians;
  CTrackList& rays = lists_[kAngleRays];
  rays.removeAll();
  // Rays at k times the step for k = 1, 2, ... short of a full turn; the direction 0 has none.
  for (int k = 1; k * radians < kTwoPi - 1e-9; ++k) {
    // A step of 90 degrees gives rays at 90, 180 and 270. The small tolerance in the loop
    // condition keeps rounding from adding a ray at a full turn, which would lie on direction 0.
    AcGeVector3d v = ucsX_;
    v.rotateBy(k * radians, ucsZ_);
    rays.addRay(base_, v, 11);
  }
  return 1;
}

void CPointaidTracker::clearTracking() {
  eraseMarkers();
  // This empties the angle rays as well. The base point and the step are kept, but the fan comes
  // back only with the next setBasePoint or setAngleStep.
  for (CTrackList& list : lists_) list.removeAll();
  centres_.clear();
  textPoints_.clear();
  // Without this, addEntity would take the entities for known and refuse to acquire them again.
  processed_.clear();
}
