// Curve intersections and point-on tests: the curves are read once from their wrappers into plain
// values (a line as base point and unit direction, a circle as centre and radius, an arc with its
// start direction and sweep about its normal) and solved parametrically in the XY plane.
#include "common/intersect.h"

#include <algorithm>
#include <cmath>

#include "cad/geometry.h"

namespace {

using cad::kTwoPi;
constexpr double kTouch = 1e-10;        // touching curves, relative to max(1, radius)
constexpr double kRange = 1e-9;         // parameter and angle ranges
constexpr double kParallel = 1e-12;     // the sine of the angle between parallel directions

struct Line {
  CTQPoint3d base;
  CTQPoint3d unit;    // normalised, in the XY plane
  double length = 0;  // of the segment it was made from (0 for infinite lines)
  bool valid = false;
};

struct Circle {
  CTQPoint3d center;  // world, z = 0
  double radius = 0;
};

struct ArcRange {
  CTQPoint3d center;  // world
  CTQPoint3d startDir;
  CTQPoint3d normal;
  double radius = 0;
  double sweep = kTwoPi;
};

CTQPoint3d flat(const CTQPoint3d& p) { return {p.x, p.y, 0.0}; }

double cross2(const CTQPoint3d& a, const CTQPoint3d& b) { return a.x * b.y - a.y * b.x; }

Line lineThrough(const CTQPoint3d& base, const CTQPoint3d& direction) {
  Line line;
  line.base = flat(base);
  CTQPoint3d d = flat(direction);
  line.length = d.length();
  if (line.length > 0.0 && std::isfinite(line.length)) {
    line.unit = d * (1.0 / line.length);
    line.valid = true;
  }
  return line;
}

Line segmentOf(CTQLine& l) { return lineThrough(l.getStartPoint(), l.getEndPoint() - l.getStartPoint()); }

Line infiniteOf(CTQXline& l) {
  Line line = lineThrough(l.getBasePoint(), l.getDirection());
  line.length = 0.0;
  return line;
}

Circle circleOf(CTQCircle& c) { return {flat(c.getCenter()), c.getRadius()}; }

ArcRange rangeOf(CTQArc& arc) {
  ArcRange r;
  r.center = arc.getCenter();
  r.radius = arc.getRadius();
  r.normal = arc.getNormal();
  r.startDir = arc.getStartPoint() - r.center;
  r.sweep = arc.getSweep();
  return r;
}

// The parameter of the point along the line, in units of the segment length.
double segmentParam(const Line& line, const CTQPoint3d& p) {
  return (p - line.base).dotProduct(line.unit) / line.length;
}

bool withinSegment(const Line& line, const CTQPoint3d& p) {
  const double t = segmentParam(line, p);
  const double slack = kRange + kTouch / line.length;
  return t >= -slack && t <= 1.0 + slack;
}

bool withinArc(const ArcRange& arc, const CTQPoint3d& p) {
  CTQPoint3d v = p - arc.center;
  if (v.length() == 0.0 || arc.startDir.length() == 0.0) return false;
  double a = arc.startDir.angleTo(v, arc.normal);
  const double slack = kRange + kTouch / std::max(1.0, arc.radius);
  if (a > kTwoPi - slack) a = 0.0;   // just before the start
  return a <= arc.sweep + slack;
}

// Points of the infinite line and the circle; the farther one along the direction first.
int lineCircle(const Line& line, const Circle& c, CTQPointArray& out) {
  if (!line.valid || !(c.radius >= 0.0)) return 0;
  const CTQPoint3d toCenter = c.center - line.base;
  const double along = toCenter.dotProduct(line.unit);
  const double h = std::fabs(cross2(line.unit, toCenter));   // distance of the centre from the line
  const CTQPoint3d foot = line.base + line.unit * along;
  const double eps = kTouch * std::max(1.0, c.radius);
  if (h > c.radius + eps) return 0;
  if (std::fabs(h - c.radius) <= eps) {
    out.Add(flat(foot));
    return 1;
  }
  const double half = std::sqrt((c.radius - h) * (c.radius + h));
  out.Add(flat(foot + line.unit * half));
  out.Add(flat(foot - line.unit * half));
  return 1;
}

int circleCircle(const Circle& a, const Circle& b, CTQPointArray& out) {
  const CTQPoint3d between = b.center - a.center;
  const double d = between.length();
  const double eps = kTouch * std::max({1.0, a.radius, b.radius});
  if (d <= eps) return 0;   // concentric (or the same circle)
  if (d > a.radius + b.radius + eps || d < std::fabs(a.radius - b.radius) - eps) return 0;
  const CTQPoint3d u = between * (1.0 / d);
  const CTQPoint3d perp(-u.y, u.x, 0.0);
  // Distance from a's centre to the chord, along u.
  const double along = (d * d + a.radius * a.radius - b.radius * b.radius) / (2.0 * d);
  const double h2 = a.radius * a.radius - along * along;
  const CTQPoint3d foot = a.center + u * along;
  if (h2 <= 2.0 * eps * std::max(1.0, a.radius)) {
    out.Add(flat(foot));
    return 1;
  }
  const double h = std::sqrt(h2);
  out.Add(flat(foot + perp * h));
  out.Add(flat(foot - perp * h));
  return 1;
}

template <class Keep>
int appendKept(const CTQPointArray& found, CTQPointArray& out, Keep keep) {
  int appended = 0;
  for (int i = 0; i < found.GetSize(); ++i)
    if (keep(found[i])) {
      out.Add(found[i]);
      ++appended;
    }
  return appended ? 1 : 0;
}

}  // namespace

int tqIntersectLines(CTQXline& a, CTQXline& b, CTQPointArray& points) {
  const Line la = infiniteOf(a), lb = infiniteOf(b);
  if (!la.valid || !lb.valid) return 0;
  const double denom = cross2(la.unit, lb.unit);
  if (std::fabs(denom) <= kParallel) return 0;
  const double t = cross2(lb.base - la.base, lb.unit) / denom;
  points.Add(flat(la.base + la.unit * t));
  return 1;
}

int tqIntersectLineCircleCore(CTQXline& line, CTQCircle& circle, CTQPointArray& points) {
  return lineCircle(infiniteOf(line), circleOf(circle), points);
}

int tqIntersectCircleCircle(CTQCircle& a, CTQCircle& b, CTQPointArray& points) {
  return circleCircle(circleOf(a), circleOf(b), points);
}

int tqIntersectLineLine(CTQLine& a, CTQLine& b, CTQPointArray& points) {
  const Line la = segmentOf(a), lb = segmentOf(b);
  if (!la.valid || !lb.valid) return 0;
  const double denom = cross2(la.unit, lb.unit);
  if (std::fabs(denom) <= kParallel) return 0;
  const CTQPoint3d p = la.base + la.unit * (cross2(lb.base - la.base, lb.unit) / denom);
  if (!withinSegment(la, p) || !withinSegment(lb, p)) return 0;
  points.Add(flat(p));
  return 1;
}

int tqIntersectLineCircle(CTQLine& line, CTQCircle& circle, CTQPointArray& points) {
  const Line l = segmentOf(line);
  CTQPointArray found;
  lineCircle(l, circleOf(circle), found);
  return appendKept(found, points, [&](const CTQPoint3d& p) { return withinSegment(l, p); });
}

int tqIntersectLineArc(CTQLine& line, CTQArc& arc, CTQPointArray& points) {
  const Line l = segmentOf(line);
  const ArcRange range = rangeOf(arc);
  CTQPointArray found;
  lineCircle(l, circleOf(arc), found);
  return appendKept(found, points,
                    [&](const CTQPoint3d& p) { return withinSegment(l, p) && withinArc(range, p); });
}

int tqIntersectCircleArc(CTQCircle& circle, CTQArc& arc, CTQPointArray& points) {
  const ArcRange range = rangeOf(arc);
  CTQPointArray found;
  circleCircle(circleOf(circle), circleOf(arc), found);
  return appendKept(found, points, [&](const CTQPoint3d& p) { return withinArc(range, p); });
}

int tqIntersectArcArc(CTQArc& a, CTQArc& b, CTQPointArray& points) {
  const ArcRange ra = rangeOf(a), rb = rangeOf(b);
  CTQPointArray found;
  circleCircle(circleOf(a), circleOf(b), found);
  return appendKept(found, points, [&](const CTQPoint3d& p) { return withinArc(ra, p) && withinArc(rb, p); });
}

int tqIsPointOnLine(CTQLine& line, const CTQPoint3d& point, const CTQTol& tol) {
  const CTQPoint3d s = line.getStartPoint(), d = line.getEndPoint() - s;
  const double dd = d.dotProduct(d);
  if (!(dd > 0.0)) return point.distanceTo(s) <= tol.equalPoint() ? 1 : 0;
  const double f = (point - s).dotProduct(d) / dd;
  const double slack = tol.equalPoint() / std::sqrt(dd);
  if (f < -slack || f > 1.0 + slack) return 0;
  return (s + d * f).distanceTo(point) <= tol.equalPoint() ? 1 : 0;
}

int tqIsPointOnCircle(CTQCircle& circle, const CTQPoint3d& point, const CTQTol& tol) {
  const CTQPoint3d v = point - circle.getCenter();
  if (std::fabs(v.dotProduct(circle.getNormal().normal())) > tol.equalPoint()) return 0;
  return std::fabs(v.length() - circle.getRadius()) <= tol.equalPoint() ? 1 : 0;
}

int tqIsPointOnArc(CTQArc& arc, const CTQPoint3d& point, const CTQTol& tol) {
  if (!tqIsPointOnCircle(arc, point, tol)) return 0;
  const ArcRange range = rangeOf(arc);
  CTQPoint3d v = point - range.center;
  if (v.length() == 0.0) return 0;
  double a = range.startDir.angleTo(v, range.normal);
  const double slack = tol.equalPoint() / std::max(tol.equalPoint(), range.radius);
  if (a > kTwoPi - slack) a = 0.0;
  return a <= range.sweep + slack ? 1 : 0;
}
