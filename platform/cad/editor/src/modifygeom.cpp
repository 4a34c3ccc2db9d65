// Plane geometry of OFFSET, TRIM, FILLET and CHAMFER: segments, crossings, offsets, fillet arcs
// and chamfer lines.
#include "modifygeom.h"

#include <algorithm>
#include <cmath>

namespace cad::modify {

namespace {

// Computes the plane geometry behind the modifying commands, on segments that are lines or arcs
// travelled from one end to the other. Crossings are first found on the whole lines and circles,
// then narrowed to the segments or used to move their ends. Polyline offsetting shifts each
// segment and rejoins the neighbours; fillets and chamfers find the joint's ends and then cut or
// lengthen both segments to them. Positions along a segment are lengths on a line but angles on an
// arc, so tolerances and comparisons must respect which one is in hand.
double angle0(double a) { return normalizeAngle(a); }

// Solves line-line, line-circle and circle-circle meetings of whole curves.
void lineLine(const Seg& a, const Seg& b, std::vector<AcGePoint2d>& out) {
  AcGeVector2d da = a.p1 - a.p0, db = b.p1 - b.p0;
  double den = cross(da, db);
  // Dividing out the lengths makes this a limit on the sine of the angle between the lines, so
  // long and short segments are judged alike. It also catches a segment of no length.
  if (std::fabs(den) <= 1e-12 * da.length() * db.length()) return;
  double t = cross(b.p0 - a.p0, db) / den;
  out.push_back(a.p0 + da * t);
}

void lineCircle(const Seg& l, const AcGePoint2d& c, double r, std::vector<AcGePoint2d>& out) {
  AcGeVector2d d = unit(l.p1 - l.p0);
  double t = dot(c - l.p0, d);
  AcGePoint2d foot = l.p0 + d * t;
  // The foot is the line's nearest point to the centre, and the crossings lie evenly on either
  // side of it. For a line along the x axis, centre (5,3) and radius 5, h is 3 and s is 4, giving
  // (1,0) and (9,0). Touching within kTol gives the foot alone.
  double h = foot.distanceTo(c);
  if (h > r + kTol) return;
  if (std::fabs(h - r) <= kTol) {
    out.push_back(foot);
    return;
  }
  double s = std::sqrt(r * r - h * h);
  out.push_back(foot + d * -s);
  out.push_back(foot + d * s);
}

void circleCircle(const AcGePoint2d& c1, double r1, const AcGePoint2d& c2, double r2, std::vector<AcGePoint2d>& out) {
  double d = c1.distanceTo(c2);
  // No meeting when the centres coincide, the circles lie too far apart, or one lies inside the
  // other.
  if (d <= kTol || d > r1 + r2 + kTol || d < std::fabs(r1 - r2) - kTol) return;
  // Distance from c1 to the chord through both crossings. With both radii 5 and d = 6, a is 3 and
  // h is 4.
  double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  double h2 = r1 * r1 - a * a;
  AcGeVector2d u = unit(c2 - c1);
  AcGePoint2d m = c1 + u * a;
  // The slack allowed above can make h2 slightly negative; such a touch ends here, before the
  // square root.
  if (h2 <= kTol * kTol * 100) {
    out.push_back(m);
    return;
  }
  double h = std::sqrt(h2);
  out.push_back(m + leftOf(u) * h);
  out.push_back(m + leftOf(u) * -h);
}

// The whole curve's foot of a point (the nearest point of the line or circle).
AcGePoint2d footOn(const Seg& s, const AcGePoint2d& p) {
  if (!s.arc) {
    AcGeVector2d d = unit(s.p1 - s.p0);
    return s.p0 + d * dot(p - s.p0, d);
  }
  AcGeVector2d v = p - s.c;
  // The centre has no direction to the circle, so the start point stands in.
  if (v.length() <= kTol) return s.p0;
  return s.c + unit(v) * s.r;
}

// The part of s that leaves point t (on s's whole curve) in direction o; false when that part
// would have no length (the point lies beyond the far end).
bool keepFrom(const Seg& s, const AcGePoint2d& t, const AcGeVector2d& o, Seg& out) {
  out = s;
  // Going with the travel keeps t to p1 and replaces p0; going against it keeps p0 to t and
  // replaces p1. On a line from 0 to 10 with t at 12, forward fails, while backward lengthens the
  // line to 12.
  bool forward = dot(s.tangent(t), o) > 0;
  double u = s.param(t), span = s.span();
  if (!s.arc) {
    if (forward) {
      if (span - u <= kTol) return false;
      out.p0 = t;
    } else {
      if (u <= kTol) return false;
      out.p1 = t;
    }
    return true;
  }
  // An angle outside the arc may mean before its start or past its end, and the nearer end
  // decides. For a 90 degree arc going forward, t at 350 degrees extends the start back by 10, but
  // t at 100 is past the end and is refused.
  bool inside = u <= span + kTol;
  if (forward) {
    if (inside ? span - u <= kTol : (kTwoPi - u) > (u - span)) return false;
    out.p0 = t;
  } else {
    if (inside ? u <= kTol : (u - span) > (kTwoPi - u)) return false;
    out.p1 = t;
  }
  return true;
}

// The arc about c from a to b the short way round.
Seg shortArc(const AcGePoint2d& c, double r, const AcGePoint2d& a, const AcGePoint2d& b) {
  Seg s;
  s.arc = true;
  s.c = c;
  s.r = r;
  s.p0 = a;
  s.p1 = b;
  // Exactly opposite points give a cross product of zero and go counter-clockwise.
  s.ccw = cross(a - c, b - c) >= 0;
  return s;
}

bool parallelLines(const Seg& a, const Seg& b) {
  if (a.arc || b.arc) return false;
  AcGeVector2d da = unit(a.p1 - a.p0), db = unit(b.p1 - b.p0);
  return std::fabs(cross(da, db)) <= 1e-12;
}

// Parallel lines: the half circle between them at the picked end of a; b reaches its other end.
bool halfCircle(const Seg& a, const AcGePoint2d& pa, const Seg& b, Corner& out, std::string& why) {
  AcGeVector2d da = unit(a.p1 - a.p0);
  // The distance between the lines, which becomes the half circle's diameter.
  double gap = std::fabs(cross(da, b.p0 - a.p0));
  if (gap <= kTol) {
    why = "The lines are collinear.";
    return false;
  }
  bool atEnd = pa.distanceTo(a.p1) < pa.distanceTo(a.p0);
  AcGePoint2d e = atEnd ? a.p1 : a.p0;
  AcGeVector2d out1 = atEnd ? da : da * -1.0;
  AcGePoint2d f = footOn(b, e);
  AcGePoint2d m = e + (f - e) * 0.5;
  Seg arc;
  arc.arc = true;
  arc.c = m;
  arc.r = gap / 2;
  arc.p0 = e;
  arc.p1 = f;
  // Picks the turn that leaves e in the direction a was heading, so the half circle bulges away
  // from the lines and not back between them.
  arc.ccw = cross(e - m, out1) > 0;
  Seg nb;
  if (!keepFrom(b, f, out1 * -1.0, nb)) {
    why = "The second line lies beyond the first.";
    return false;
  }
  out.a = a;
  out.b = nb;
  out.joint = arc;
  out.hasJoint = true;
  return true;
}

}  // namespace

Seg Seg::line(const AcGePoint2d& a, const AcGePoint2d& b) {
  Seg s;
  s.p0 = a;
  s.p1 = b;
  return s;
}

Seg Seg::arcOf(const AcGePoint2d& c, double r, double a0, double a1) {
  Seg s;
  s.arc = true;
  s.c = c;
  s.r = r;
  s.p0 = c + AcGeVector2d(std::cos(a0), std::sin(a0)) * r;
  s.p1 = c + AcGeVector2d(std::cos(a1), std::sin(a1)) * r;
  return s;
}

Seg Seg::circleOf(const AcGePoint2d& c, double r) {
  // Both ends fall at angle 0, so the flag is what tells later code that every point of the circle
  // belongs to the segment.
  Seg s = arcOf(c, r, 0, 0);
  s.circle = true;
  return s;
}

Seg Seg::fromBulge(const AcGePoint2d& a, const AcGePoint2d& b, double bulge) {
  // Both cases would otherwise yield no usable radius: a zero bulge makes the sine below zero.
  if (std::fabs(bulge) < 1e-12 || a.distanceTo(b) <= kTol) return line(a, b);
  // The bulge is the tangent of a quarter of the swept angle. A bulge of 1 over a chord of 10
  // gives a half turn, radius 5 and a centre at the chord's midpoint.
  double theta = 4 * std::atan(std::fabs(bulge));
  double chord = a.distanceTo(b);
  double r = chord / (2 * std::sin(theta / 2));
  AcGeVector2d n = leftOf(unit(b - a));
  // Turns negative for arcs over half a circle, which puts the centre on the other side of the
  // chord.
  double h = r * std::cos(theta / 2);
  AcGePoint2d m = a + (b - a) * 0.5;
  Seg s;
  s.arc = true;
  s.p0 = a;
  s.p1 = b;
  s.r = r;
  s.ccw = bulge > 0;
  s.c = m + n * (s.ccw ? h : -h);
  return s;
}

double Seg::angleOf(const AcGePoint2d& p) const { return angle0(std::atan2(p.y - c.y, p.x - c.x)); }

double Seg::sweep() const {
  if (circle) return kTwoPi;
  double a0 = angleOf(p0), a1 = angleOf(p1);
  double s = ccw ? angle0(a1 - a0) : angle0(a0 - a1);
  // Ends at the same angle are read as a full turn, not as an empty arc.
  return s <= 1e-12 ? kTwoPi : s;
}

double Seg::bulge() const { return arc ? (ccw ? 1 : -1) * std::tan(sweep() / 4) : 0.0; }

double Seg::span() const { return arc ? sweep() : p0.distanceTo(p1); }

double Seg::param(const AcGePoint2d& p) const {
  if (!arc) return dot(p - p0, unit(p1 - p0));
  double a0 = angleOf(p0), a = angleOf(p);
  double u = ccw ? angle0(a - a0) : angle0(a0 - a);
  // Rounding can put the start point just short of a full turn; it is brought back to 0.
  return u > kTwoPi - 1e-12 ? 0.0 : u;
}

AcGePoint2d Seg::at(double t) const {
  if (!arc) return p0 + unit(p1 - p0) * t;
  double a = angleOf(p0) + (ccw ? t : -t);
  return c + AcGeVector2d(std::cos(a), std::sin(a)) * r;
}

AcGeVector2d Seg::tangent(const AcGePoint2d& p) const {
  if (!arc) return unit(p1 - p0);
  AcGeVector2d t = unit(leftOf(p - c));
  return ccw ? t : t * -1.0;
}

AcGePoint2d Seg::nearest(const AcGePoint2d& p) const {
  if (!arc) {
    double t = std::clamp(param(p), 0.0, span());
    return at(t);
  }
  AcGePoint2d f = footOn(*this, p);
  // The foot counts only if the arc's travel reaches it; otherwise the closer end is the answer.
  if (circle || param(f) <= sweep()) return f;
  return p.distanceTo(p0) < p.distanceTo(p1) ? p0 : p1;
}

int Seg::side(const AcGePoint2d& p) const {
  if (!arc) {
    double s = cross(unit(p1 - p0), p - p0);
    return s > kTol ? 1 : s < -kTol ? -1 : 0;
  }
  double d = p.distanceTo(c) - r;
  if (std::fabs(d) <= kTol) return 0;
  bool inside = d < 0;
  // The inside of a circle is on the left when travelling counter-clockwise and on the right when
  // clockwise.
  return inside == ccw ? 1 : -1;
}

std::vector<AcGePoint2d> crossings(const Seg& a, const Seg& b) {
  std::vector<AcGePoint2d> out;
  if (!a.arc && !b.arc) lineLine(a, b, out);
  else if (!a.arc) lineCircle(a, b.c, b.r, out);
  else if (!b.arc) lineCircle(b, a.c, a.r, out);
  else circleCircle(a.c, a.r, b.c, b.r, out);
  return out;
}

std::vector<AcGePoint2d> crossingsOn(const Seg& a, const Seg& b, bool ends) {
  std::vector<AcGePoint2d> out;
  auto on = [&](const Seg& s, const AcGePoint2d& p) {
    if (s.circle) return true;
    double u = s.param(p), span = s.span();
    // The slack is 1e-6 in length. On an arc it is divided by the radius because positions there
    // are angles: radius 10 gives 1e-7 radians.
    double tol = s.arc ? kTol / std::max(s.r, 1e-300) * 1e3 : kTol * 1e3;
    // With ends allowed, an arc position just under a full turn is a point just before the start
    // and counts as on it. Without them, points within the slack of either end are dropped.
    return ends ? (u >= -tol && u <= span + tol) || (s.arc && u >= kTwoPi - tol) : u > tol && u < span - tol;
  };
  for (const AcGePoint2d& p : crossings(a, b))
    if (on(a, p) && on(b, p)) out.push_back(p);
  return out;
}

bool offset(const Seg& s, double left, Seg& out) {
  out = s;
  if (!s.arc) {
    AcGeVector2d n = leftOf(unit(s.p1 - s.p0)) * left;
    out.p0 = s.p0 + n;
    out.p1 = s.p1 + n;
    return true;
  }
  // Left of a counter-clockwise arc is towards its centre: radius 5 moved left by 2 becomes 3, but
  // 7 on a clockwise arc.
  double r = s.ccw ? s.r - left : s.r + left;
  if (r <= kTol) return false;
  out.r = r;
  out.p0 = s.c + unit(s.p0 - s.c) * r;
  out.p1 = s.c + unit(s.p1 - s.c) * r;
  return true;
}

std::vector<Seg> segmentsOf(const std::vector<Vertex>& v, bool closed) {
  std::vector<Seg> out;
  size_t n = v.size();
  // A closed list adds the segment from the last vertex back to the first, so four vertices give
  // three segments open and four closed.
  for (size_t i = 0; i + 1 < n || (closed && i < n && n > 1); ++i) {
    const Vertex& a = v[i];
    const Vertex& b = v[(i + 1) % n];
    // Repeated points give no segment, so positions in the result need not match positions in the
    // vertex list.
    if (a.pt.distanceTo(b.pt) <= kTol) continue;
    out.push_back(Seg::fromBulge(a.pt, b.pt, a.bulge));
  }
  return out;
}

bool offsetPolyline(const std::vector<Vertex>& in, bool closed, double left, std::vector<Vertex>& out) {
  std::vector<Seg> segs = segmentsOf(in, closed);
  if (segs.empty()) return false;
  std::vector<Seg> off(segs.size());
  for (size_t i = 0; i < segs.size(); ++i)
    if (!offset(segs[i], left, off[i])) return false;
  size_t n = off.size();
  // bridge[i]: a straight piece follows segment i.
  std::vector<bool> bridge(n, false);
  for (size_t i = 0; i < n; ++i) {
    if (i + 1 == n && !closed) break;
    Seg& a = off[i];
    Seg& b = off[(i + 1) % n];
    // Neighbours that run on smoothly still touch after the offset; the ends are made identical
    // without looking for a crossing.
    if (a.p1.distanceTo(b.p0) <= 1e-9 * std::max(1.0, std::fabs(left))) {
      b.p0 = a.p1;
      continue;
    }
    // Halfway between the two loose ends, this point chooses between two crossings when an arc is
    // involved.
    AcGePoint2d corner = a.p1 + (b.p0 - a.p1) * 0.5;
    std::vector<AcGePoint2d> xs = crossings(a, b);
    const AcGePoint2d* best = nullptr;
    for (const AcGePoint2d& x : xs)
      if (!best || x.distanceTo(corner) < best->distanceTo(corner)) best = &x;
    // Limits how far a sharp corner may reach from the original one. Two lines offset by 1 may
    // meet up to 4 away, so a square corner at about 1.41 is joined, while a needle-sharp one gets
    // a straight piece.
    if (best && best->distanceTo(segs[i].p1) <= 4 * std::fabs(left) + (a.arc ? a.r : 0) + (b.arc ? b.r : 0)) {
      AcGePoint2d x = *best;
      a.p1 = x;
      b.p0 = x;
    } else {
      bridge[i] = true;
    }
  }
  // A line that turned round (an inward offset wider than the outline) leaves no polyline.
  for (size_t i = 0; i < n; ++i)
    if (!segs[i].arc && dot(off[i].p1 - off[i].p0, segs[i].p1 - segs[i].p0) <= 0) return false;
  // Nothing is written before this point, so a false result leaves the caller's list as it was.
  out.clear();
  for (size_t i = 0; i < n; ++i) {
    // The bulge is worked out from the ends as moved, since joining may have shortened or
    // lengthened an arc.
    out.push_back(Vertex{off[i].p0, off[i].bulge()});
    if (bridge[i]) out.push_back(Vertex{off[i].p1, 0});
  }
  if (!closed) out.push_back(Vertex{off[n - 1].p1, 0});
  return true;
}

bool fillet(const Seg& a, const AcGePoint2d& pa, const Seg& b, const AcGePoint2d& pb, double r, Corner& out,
            std::string& why) {
  // Set ahead as the reason for each failure below that gives none of its own; it also stays set
  // on success, so it has meaning only when the result is false.
  why = "Radius is too large.";
  if (a.circle || b.circle) {
    why = "Cannot fillet a circle.";
    return false;
  }
  if (parallelLines(a, b)) return halfCircle(a, pa, b, out, why);
  if (r <= kTol) {
    std::vector<AcGePoint2d> xs = crossings(a, b);
    if (xs.empty()) {
      why = "The objects do not meet.";
      return false;
    }
    AcGePoint2d x = xs[0];
    // Two curves can cross twice; the crossing with the smallest summed distance to both picks is
    // taken.
    for (const AcGePoint2d& q : xs)
      if (q.distanceTo(pa) + q.distanceTo(pb) < x.distanceTo(pa) + x.distanceTo(pb)) x = q;
    auto toward = [&](const Seg& s, const AcGePoint2d& p) {
      AcGeVector2d t = s.tangent(x);
      return dot(p - x, t) >= 0 ? t : t * -1.0;
    };
    out.hasJoint = false;
    return keepFrom(a, x, toward(a, pa), out.a) && keepFrom(b, x, toward(b, pb), out.b);
  }
  bool found = false;
  double bestScore = 0;
  AcGePoint2d c, t1, t2;
  // A fillet centre lies r away from both curves, so it is a crossing of their offsets, tried on
  // either side of each. For the x and y axes with r = 2 the centres are (±2,±2); picks at (5,0)
  // and (0,5) score 6 for (2,2), the lowest.
  for (int sa : {1, -1})
    for (int sb : {1, -1}) {
      Seg oa, ob;
      Seg wa = a, wb = b;
      wa.circle = wb.circle = false;
      if (!offset(wa, sa * r, oa) || !offset(wb, sb * r, ob)) continue;
      for (const AcGePoint2d& q : crossings(oa, ob)) {
        // At an arc's own centre there is no single nearest point on it to touch.
        if ((a.arc && q.distanceTo(a.c) <= kTol) || (b.arc && q.distanceTo(b.c) <= kTol)) continue;
        AcGePoint2d f1 = footOn(a, q), f2 = footOn(b, q);
        double score = f1.distanceTo(pa) + f2.distanceTo(pb);
        if (!found || score < bestScore) {
          found = true;
          bestScore = score;
          c = q;
          t1 = f1;
          t2 = f2;
        }
      }
    }
  if (!found) return false;
  Seg arc = shortArc(c, r, t1, t2);
  AcGeVector2d o1 = a.tangent(t1), o2 = b.tangent(t2);
  // Each direction is turned away from the other touching point, so the part kept leads off from
  // the fillet.
  if (dot(o1, t2 - t1) > 0) o1 = o1 * -1.0;
  if (dot(o2, t1 - t2) > 0) o2 = o2 * -1.0;
  if (!keepFrom(a, t1, o1, out.a) || !keepFrom(b, t2, o2, out.b)) return false;
  out.joint = arc;
  out.hasJoint = true;
  return true;
}

bool chamfer(const Seg& a, const AcGePoint2d& pa, const Seg& b, const AcGePoint2d& pb, double da, double db,
             Corner& out, std::string& why) {
  if (a.arc || b.arc) {
    why = "Cannot chamfer arcs.";
    return false;
  }
  std::vector<AcGePoint2d> xs = crossings(a, b);
  if (xs.empty()) {
    why = "The lines are parallel.";
    return false;
  }
  AcGePoint2d x = xs[0];
  auto toward = [&](const Seg& s, const AcGePoint2d& p) {
    AcGeVector2d t = s.tangent(x);
    double side = dot(p - x, t);
    // A pick on the crossing itself shows no side, so the segment's midpoint decides.
    if (std::fabs(side) <= kTol) side = dot(s.p0 + (s.p1 - s.p0) * 0.5 - x, t);
    return side >= 0 ? t : t * -1.0;
  };
  AcGeVector2d ua = toward(a, pa), ub = toward(b, pb);
  AcGePoint2d c1 = x + ua * da, c2 = x + ub * db;
  why = "Distance is too large.";
  if (!keepFrom(a, c1, ua, out.a) || !keepFrom(b, c2, ub, out.b)) return false;
  // With both distances zero the lines are still brought to their crossing, but no chamfer line is
  // made.
  out.hasJoint = c1.distanceTo(c2) > kTol;
  if (out.hasJoint) out.joint = Seg::line(c1, c2);
  return true;
}

}  // namespace cad::modify
