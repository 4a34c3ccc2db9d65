// CTrackList: one list of tracking curves (copies of acquired entities, tagged construction lines
// and rays, complement arcs, user lines), owned by the list, and the snap queries run on them:
// curves near the cursor, host snap points of a mode, intersections and perpendicular or tangent
// feet. Distances follow SnapMetric: the screen position.
#pragma once

#include <memory>
#include <vector>

#include "cad/curves.h"
#include "cad/geometry.h"

// How two points are compared: by their DCS x and y, as the view shows them, so that an entity
// off the UCS plane snaps at its own points. `screen` (the 3d setting) only changes the order in
// which kinds at equal distances are chosen.
struct SnapMetric {
  bool screen = false;
  AcGeMatrix3d toDcs;   // WCS to DCS
  double distance(const AcGePoint3d& a, const AcGePoint3d& b) const;
};

class CTrackList {
 public:
  struct Item {
    std::unique_ptr<AcDbEntity> curve;
    int tag = 0;   // the snap kind of the marker at the line's base point
  };
  using Collection = std::vector<const AcDbEntity*>;

  // A tagged construction line, unless the list holds one with the same direction (opposite
  // counts as different) on which the point lies; 0 then, and for a null direction.
  int addXline(const AcGePoint3d& point, const AcGeVector3d& direction, int tag);
  // A tagged ray; 0 for a null direction.
  int addRay(const AcGePoint3d& point, const AcGeVector3d& direction, int tag);
  // Appends a curve the list then owns.
  void add(AcDbEntity* curve, int tag = 0);
  void addSegment(const AcGePoint3d& from, const AcGePoint3d& to) { add(new AcDbLine(from, to)); }
  void removeAll() { items_.clear(); }
  const std::vector<Item>& items() const { return items_; }
  int tagOf(const AcDbEntity* curve) const;

  // The view transform handed to every snap query of the list.
  void setView(const AcGeMatrix3d& view) { view_ = view; }

  // Appends the curves whose nearest point lies within tolerance of the cursor; 1 when the
  // collection is not empty afterwards.
  int collectNear(const AcGePoint3d& cursor, double tolerance, const SnapMetric& metric, Collection& out) const;
  // Snap points of a mode of every curve of the collection, the nearest within tolerance.
  int snapMode(const Collection& collection, AcDb::OsnapMode mode, const AcGePoint3d& cursor,
               const AcGePoint3d& base, double tolerance, const SnapMetric& metric, AcGePoint3d& out) const;
  // Intersections of every pair of the collection (each curve with itself too), the nearest.
  int snapIntersections(const Collection& collection, AcDb::Intersect type, const AcGePoint3d& cursor,
                        double tolerance, const SnapMetric& metric, AcGePoint3d& out) const;
  // A foot line made earlier under the cursor, else a new perpendicular (mode 8) or tangent
  // (mode 9) point on the collection, which adds a line through it towards the base point.
  int snapFoot(const Collection& collection, AcDb::OsnapMode mode, const AcGePoint3d& cursor,
               const AcGePoint3d& base, double tolerance, const SnapMetric& metric, AcGePoint3d& out);

  // The first of the points nearest to p and nearer than tolerance.
  static int nearestWithin(const std::vector<AcGePoint3d>& points, const AcGePoint3d& p, double tolerance,
                           const SnapMetric& metric, AcGePoint3d& out);

 private:
  std::vector<Item> items_;
  AcGeMatrix3d view_;
};
