// Plane geometry of the modifying commands (OFFSET, TRIM, FILLET, CHAMFER): line and circular-arc
// segments in one plane (the object coordinate system of the UCS's Z axis), their crossings,
// offsets, the fillet arc and chamfer line between two of them, and polyline vertex lists with
// bulges.
#pragma once

#include <string>
#include <vector>

#include "cad/geometry.h"

namespace cad::modify {

constexpr double kTol = 1e-9;

inline double cross(const AcGeVector2d& a, const AcGeVector2d& b) { return a.x * b.y - a.y * b.x; }
inline double dot(const AcGeVector2d& a, const AcGeVector2d& b) { return a.x * b.x + a.y * b.y; }
inline AcGeVector2d unit(const AcGeVector2d& v) {
  double l = v.length();
  return l > 0 ? v * (1.0 / l) : v;
}
inline AcGeVector2d leftOf(const AcGeVector2d& v) { return {-v.y, v.x}; }

// A line or circular arc travelled from p0 to p1; an arc about c with radius r, counter-clockwise
// when ccw. A whole circle has `circle` set and p0 = p1 on it.
struct Seg {
  bool arc = false;
  bool circle = false;
  AcGePoint2d p0, p1;
  AcGePoint2d c;
  double r = 0;
  bool ccw = true;

  static Seg line(const AcGePoint2d& a, const AcGePoint2d& b);
  // An arc from angle a0 to a1 counter-clockwise.
  static Seg arcOf(const AcGePoint2d& c, double r, double a0, double a1);
  static Seg circleOf(const AcGePoint2d& c, double r);
  // The segment from a to b of a polyline vertex with that bulge.
  static Seg fromBulge(const AcGePoint2d& a, const AcGePoint2d& b, double bulge);
  double sweep() const;   // arc: angle travelled, (0, 2pi]
  double bulge() const;   // the polyline bulge of this segment (0 for a line)
  double span() const;    // line: length; arc: sweep
  // Position of a point along the travel: distance from p0 along a line, angle from p0 in the
  // direction of travel (0..2pi) on an arc.
  double param(const AcGePoint2d& p) const;
  AcGePoint2d at(double t) const;
  AcGeVector2d tangent(const AcGePoint2d& p) const;  // unit, in the direction of travel
  AcGePoint2d nearest(const AcGePoint2d& p) const;   // on the segment itself
  double distance(const AcGePoint2d& p) const { return nearest(p).distanceTo(p); }
  // +1 when p is left of the direction of travel, -1 right, 0 on the line or circle.
  int side(const AcGePoint2d& p) const;
  double angleOf(const AcGePoint2d& p) const;  // arc: angle of p about c
};

// Points where the whole lines or circles of two segments meet.
std::vector<AcGePoint2d> crossings(const Seg& a, const Seg& b);
// The crossings that lie on both segments (their ends included when `ends`).
std::vector<AcGePoint2d> crossingsOn(const Seg& a, const Seg& b, bool ends);

// The segment moved by `left` to the left of its travel (negative: to the right). False when an
// arc would shrink to nothing or turn inside out (an offset through its centre).
bool offset(const Seg& s, double left, Seg& out);

// A polyline vertex with the bulge of the segment that starts at it.
struct Vertex {
  AcGePoint2d pt;
  double bulge = 0;
};
std::vector<Seg> segmentsOf(const std::vector<Vertex>& v, bool closed);
// The polyline moved by `left` to the left of its travel: each segment offset, neighbours
// joined where their offsets meet nearest the offset of the shared vertex (or by a straight
// piece when they do not meet). False when an arc segment would vanish or a line segment
// would turn round (the distance is wider than the outline).
bool offsetPolyline(const std::vector<Vertex>& in, bool closed, double left, std::vector<Vertex>& out);

// The result of FILLET or CHAMFER on two segments: both shortened or lengthened to the joint,
// and the joint itself (an arc or a line) unless it has no length.
struct Corner {
  Seg a, b;
  Seg joint;
  bool hasJoint = false;
};
// The fillet of radius r between a and b keeping the parts picked at pa and pb. Parallel lines
// get the half circle between them (at the picked end of a). False with the reason when the
// radius does not fit the segments or the segments have no fillet.
bool fillet(const Seg& a, const AcGePoint2d& pa, const Seg& b, const AcGePoint2d& pb, double r, Corner& out,
            std::string& why);
// The chamfer of two lines: distance da along a and db along b from their crossing.
bool chamfer(const Seg& a, const AcGePoint2d& pa, const Seg& b, const AcGePoint2d& pb, double da, double db,
             Corner& out, std::string& why);

}  // namespace cad::modify
