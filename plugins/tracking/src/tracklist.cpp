// The tracking lists: tagged lines and rays, owned curves, and the snap queries on them (curves
// near the cursor, snap points of a host mode, intersections, perpendicular and tangent feet).
#include "tracklist.h"

#include <cmath>

namespace {

// Keeps construction geometry and answers snap queries on it. Curves enter through add, which
// makes the list their owner, and addXline first refuses a line already present. A query gathers
// points from the host, then nearestWithin picks the one closest to the cursor as seen on screen.
// collectNear narrows a list to curves near the cursor, and its collection feeds the other
// queries; those pointers are borrowed and die with removeAll. snapFoot is the one query that also
// adds to the list.
AcDbXline* makeXline(const AcGePoint3d& point, const AcGeVector3d& unit) {
  auto* line = new AcDbXline;
  line->setBasePoint(point);
  line->setUnitDir(unit);
  return line;
}

std::vector<AcGePoint3d> toVector(const AcGePoint3dArray& points) {
  std::vector<AcGePoint3d> out;
  out.reserve(points.length());
  for (int i = 0; i < points.length(); ++i) out.push_back(points[i]);
  return out;
}

}  // namespace

// Leaves out DCS z, so points behind one another coincide: in a top view (1,2,0) and (1,2,50) are
// 0 apart.
double SnapMetric::distance(const AcGePoint3d& a, const AcGePoint3d& b) const {
  const AcGePoint3d da = toDcs * a, db = toDcs * b;
  return std::hypot(da.x - db.x, da.y - db.y);
}

int CTrackList::addXline(const AcGePoint3d& point, const AcGeVector3d& direction, int tag) {
  if (direction.isZeroLength()) return 0;
  const AcGeVector3d unit = direction.normal();
  for (const Item& item : items_) {
    const AcDbXline* line = AcDbXline::cast(item.curve.get());
    if (!line || AcDbRay::cast(line)) continue;
    if (!line->unitDir().isEqualTo(unit)) continue;
    const AcGeVector3d offset = point - line->basePoint();
    // The part of the offset square to the line. For a line through the origin along X, (5,0,0)
    // leaves 0 and is refused, while (5,1,0) leaves 1 and is added.
    const AcGeVector3d across = offset - line->unitDir() * offset.dotProduct(line->unitDir());
    if (across.length() <= AcGeTol().equalPoint()) return 0;
  }
  add(makeXline(point, unit), tag);
  return 1;
}

// Rays are not compared with what the list holds, so repeated calls add repeated rays.
int CTrackList::addRay(const AcGePoint3d& point, const AcGeVector3d& direction, int tag) {
  if (direction.isZeroLength()) return 0;
  auto* ray = new AcDbRay;
  ray->setBasePoint(point);
  ray->setUnitDir(direction.normal());
  add(ray, tag);
  return 1;
}

void CTrackList::add(AcDbEntity* curve, int tag) {
  Item item;
  item.curve.reset(curve);
  item.tag = tag;
  items_.push_back(std::move(item));
}

// 0 stands both for an untagged curve and for one that is not in this list.
int CTrackList::tagOf(const AcDbEntity* curve) const {
  for (const Item& item : items_)
    if (item.curve.get() == curve) return item.tag;
  return 0;
}

int CTrackList::nearestWithin(const std::vector<AcGePoint3d>& points, const AcGePoint3d& p, double tolerance,
                              const SnapMetric& metric, AcGePoint3d& out) {
  double best = tolerance;
  int found = 0;
  for (const AcGePoint3d& point : points) {
    const double d = metric.distance(p, point);
    // Strict comparison: the first of equally near points wins, a point exactly at the tolerance
    // is refused, and out stays untouched without a hit.
    if (d < best && d < tolerance) {
      best = d;
      out = point;
      found = 1;
    }
  }
  return found;
}

int CTrackList::collectNear(const AcGePoint3d& cursor, double tolerance, const SnapMetric& metric,
                            Collection& out) const {
  AcGePoint3dArray points;
  AcGePoint3d near;
  for (const Item& item : items_) {
    // Host queries append, so without this reset the points of one curve would count for the next.
    points.setLogicalLength(0);
    if (item.curve->getOsnapPoints(AcDb::kOsModeNear, 0, cursor, AcGePoint3d::kOrigin, view_, points) != Acad::eOk)
      continue;
    if (nearestWithin(toVector(points), cursor, tolerance, metric, near)) out.push_back(item.curve.get());
  }
  return out.empty() ? 0 : 1;
}

int CTrackList::snapMode(const Collection& collection, AcDb::OsnapMode mode, const AcGePoint3d& cursor,
                         const AcGePoint3d& base, double tolerance, const SnapMetric& metric,
                         AcGePoint3d& out) const {
  AcGePoint3dArray points;
  bool answered = false;
  for (const AcDbEntity* curve : collection)
    if (curve->getOsnapPoints(mode, 0, cursor, base, view_, points) == Acad::eOk) answered = true;
  return answered && nearestWithin(toVector(points), cursor, tolerance, metric, out);
}

int CTrackList::snapIntersections(const Collection& collection, AcDb::Intersect type, const AcGePoint3d& cursor,
                                  double tolerance, const SnapMetric& metric, AcGePoint3d& out) const {
  AcGePoint3dArray points;
  // j starts at i, so a pair is tried once: three curves make six calls.
  for (size_t i = 0; i < collection.size(); ++i)
    for (size_t j = i; j < collection.size(); ++j) collection[i]->intersectWith(collection[j], type, points);
  return points.length() > 0 && nearestWithin(toVector(points), cursor, tolerance, metric, out);
}

int CTrackList::snapFoot(const Collection& collection, AcDb::OsnapMode mode, const AcGePoint3d& cursor,
                         const AcGePoint3d& base, double tolerance, const SnapMetric& metric, AcGePoint3d& out) {
  Collection own;
  for (const Item& item : items_) own.push_back(item.curve.get());
  // Existing foot lines come first, so resting on one reuses it instead of adding another.
  if (snapMode(own, AcDb::kOsModeNear, cursor, base, tolerance, metric, out)) return 1;
  if (!snapMode(collection, mode, cursor, base, tolerance, metric, out)) return 0;
  // A foot that coincides with the base gives no direction and adds no line, yet the snap still
  // counts.
  addXline(out, out - base, mode == AcDb::kOsModePerp ? 7 : 8);
  return 1;
}
