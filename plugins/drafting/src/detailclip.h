// The boundary of a detail view and the cut along it: lines, construction lines, rays, arcs,
// circles, ellipses and elliptical arcs are clipped to the region inside a closed boundary of
// straight and bulged segments (a circle made of arcs, a rectangle), and only their inside pieces
// are kept (those of construction lines and rays as lines). The
// boundary lies in the world XY plane and cuts as seen from above: a point is inside when its
// XY projection is, so curves in other planes are cut where their projection crosses it.
#pragma once

#include <utility>
#include <vector>

#include "common/geometry.h"

class CTQArc;
class CTQCircle;
class CTQEllipse;
class CTQEntity;
class CTQPolyline;
class CTQXline;

// clipEntity's answer for a curve that crosses the boundary and cannot be cut: it is erased.
constexpr int kTQDetailLeftOut = -1;

class DetailBoundary {
 public:
  // The vertices in order with the bulge of the segment that starts at each; closed.
  void set(const std::vector<CTQPoint3d>& vertices, const std::vector<double>& bulges);
  // The vertices and bulges of a closed polyline (world coordinates, normal +Z); 0 with fewer
  // than two vertices.
  int setFromPolyline(CTQPolyline& polyline);

  // The middle of the vertices' extents (a circle's or rectangle's centre).
  CTQPoint3d centre() const;
  // Strictly inside the region.
  bool contains(const CTQPoint3d& p) const;
  // A polygon around the region, arcs replaced by chords lying outside them, scaled about the
  // centre by the factor: whatever touches the region touches the polygon.
  CTQPointArray enclosingPolygon(double factor) const;

  // The inside pieces of the segment from a to b, as parameter ranges of [0, 1] in order.
  std::vector<std::pair<double, double>> clipLine(const CTQPoint3d& a, const CTQPoint3d& b) const;
  // The inside pieces of the counter-clockwise arc (a full circle when full is set), as angle
  // ranges (start, end) in radians.
  std::vector<std::pair<double, double>> clipArc(const CTQPoint3d& centre, double radius, double start, double end,
                                                 bool full) const;
  // The inside pieces of the curve centre + u cos t + v sin t for t from start through sweep
  // (a closed curve when the sweep is a full turn), as parameter ranges (start, end).
  std::vector<std::pair<double, double>> clipConic(const CTQPoint3d& centre, const CTQPoint3d& u, const CTQPoint3d& v,
                                                   double start, double sweep) const;

  // Replaces a line, arc, circle, ellipse or elliptical arc of the drawing by its inside pieces
  // (new entities with its properties; the original erased unless it lies wholly inside), and a
  // construction line or ray by lines over its inside pieces (the original erased). A spline,
  // which cannot be cut, is erased when it crosses the boundary (kTQDetailLeftOut) and kept when
  // it lies wholly inside. Other types are left as they are. 1 when anything of it stays.
  int clipEntity(CTQEntity& entity) const;

  int vertexCount() const { return static_cast<int>(vertices_.size()); }

 private:
  struct Segment {
    CTQPoint3d from, to;
    double bulge = 0.0;
    CTQPoint3d arcCentre;
    double radius = 0.0, startAngle = 0.0, endAngle = 0.0;   // counter-clockwise
  };
  int clipUncut(CTQEntity& entity) const;
  // The parameters in [0, sweep) after start where the curve's projection crosses a segment.
  void conicCrossings(const Segment& s, const CTQPoint3d& centre, const CTQPoint3d& u, const CTQPoint3d& v,
                      double start, double sweep, std::vector<double>& out) const;
  // Keeps the ranges between the crossings whose middle lies inside; a closed curve's first and
  // last pieces join at its start.
  template <class PointAt>
  std::vector<std::pair<double, double>> insideRanges(std::vector<double> params, double start, double sweep,
                                                      bool closed, PointAt pointAt) const;

  int clipTurnedCircle(CTQCircle& circle, CTQArc* arc) const;
  int clipEllipse(CTQEllipse& ellipse) const;
  int clipXline(CTQXline& xline) const;

  std::vector<Segment> segments_;   // in the XY plane (z = 0)
  std::vector<CTQPoint3d> vertices_;
  std::vector<CTQPoint3d> dense_;   // the outline with arcs sampled finely, for `contains`
};
