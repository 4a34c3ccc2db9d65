// Intersections, object snap points, feet, tangent and nearest points of curve pieces: lines
// with finite or infinite ends, circles and ellipses with parameter ranges, and the chords of
// flattened curves. Lines against conics and circles against circles are solved in closed form;
// ellipses against conics by sampling and bisection of the implicit equation.
#include "ge/curvegeom.h"

#include <algorithm>
#include <cmath>

namespace cad::ge {

namespace {

// Floor for divisors that may be zero: dividing by it yields a huge slack instead of a division by
// zero.
constexpr double kTiny = 1e-300;

// Distance tolerance that grows with the coordinates, as their rounding does: 1e-9 at size 0,
// about 1e-6 at size 1000.
double tolOf(double size) { return 1e-9 * (1 + size); }

// The tolerance is a distance but t counts lengths of d, so it is divided by that length: with d
// 10 long, a tol of 1e-6 becomes a slack of 1e-7 in t. Infinite ends pass the comparisons
// unchanged.
bool inLineRange(const Piece& p, double t, double tol) {
  double e = tol / std::max(p.d.length(), kTiny);
  return t >= p.t0 - e && t <= p.t1 + e;
}

// The shorter half-axis turns a distance into the larger, more lenient angle slack. It is floored
// so that callers can divide by it.
double minRadius(const Piece& c) { return std::max(std::min(c.u.length(), c.v.length()), kTiny); }

// Turns s into the turn that starts at t0 before comparing, so callers may pass any atan2 result.
// The second half of the last test accepts an angle just before t0, which wraps to almost t0 + 2π.
bool inConicRange(const Piece& c, double s, double tol) {
  if (c.full()) return true;
  double e = tol / minRadius(c);
  double x = c.t0 + cad::normalizeAngle(s - c.t0);
  return x <= c.t1 + e || x >= c.t0 + cad::kTwoPi - e;
}

// Coordinates of a point in the conic's frame where the conic is the unit circle.
void local(const Piece& c, const AcGePoint3d& q, double& x, double& y) {
  // u and v carry the radii as their lengths, hence the division by the squared length: w = u
  // gives x = 1. The part of w along the normal drops out, so callers that care about the plane
  // test it themselves.
  AcGeVector3d w = q - c.a;
  x = w.dotProduct(c.u) / c.u.lengthSqrd();
  y = w.dotProduct(c.v) / c.v.lengthSqrd();
}

// Gives the ellipse parameter, not the geometric angle: with half-axes 4 and 2, the point (2.83,
// 1.41) scales to (0.707, 0.707) and yields π/4, though it is seen from the centre at about 27°.
// The result lies in -π to π, and inConicRange wraps it.
double angleOf(const Piece& c, const AcGePoint3d& q) {
  double x, y;
  local(c, q, x, y);
  return std::atan2(y, x);
}

// Checks the plane, then the distance to the conic's point at the same parameter, then the range.
// On an ellipse that point need not be the nearest one, so the measured distance can only be
// larger than the true one.
bool onConic(const Piece& c, const AcGePoint3d& q, double tol) {
  if (std::fabs((q - c.a).dotProduct(c.normal())) > tol) return false;
  double s = angleOf(c, q);
  return q.distanceTo(c.at(s)) <= tol && inConicRange(c, s, tol);
}

// Finds the closest points of the two lines in space and accepts them when they are within tol of
// each other and inside both ranges. For p from (0,0,0) along (2,0,0) and q from (1,-1,0) along
// (0,2,0), den is 16, t and s are both 0.5, and the point is (1,0,0).
void lineLine(const Piece& p, const Piece& q, double tol, std::vector<AcGePoint3d>& out) {
  AcGeVector3d w = p.a - q.a;
  double a = p.d.dotProduct(p.d), b = p.d.dotProduct(q.d), c = q.d.dotProduct(q.d);
  double d = p.d.dotProduct(w), e = q.d.dotProduct(w);
  double den = a * c - b * b;
  // den is a*c times the squared sine of the angle between the lines, so this rejects angles below
  // about 1e-10 whatever the lengths. The negated form also turns away zero-length directions and
  // NaN.
  if (!(den > 1e-20 * a * c)) return;  // parallel or coincident
  double t = (b * e - c * d) / den, s = (a * e - b * d) / den;
  AcGePoint3d p1 = p.at(t), p2 = q.at(s);
  if (p1.distanceTo(p2) > tol || !inLineRange(p, t, tol) || !inLineRange(q, s, tol)) return;
  // The midpoint shares the remaining gap evenly, so the result does not favour either line.
  out.push_back(p1 + (p2 - p1) * 0.5);
}

void lineConic(const Piece& l, const Piece& c, double tol, std::vector<AcGePoint3d>& out) {
  AcGeVector3d n = c.normal();
  double dn = l.d.dotProduct(n), h = (l.a - c.a).dotProduct(n), dl = l.d.length();
  // A line not parallel to the conic's plane has a single candidate, which onConic then tests for
  // both curve and range.
  if (std::fabs(dn) > 1e-10 * dl) {  // crosses the plane once
    double t = -h / dn;
    AcGePoint3d q = l.at(t);
    if (inLineRange(l, t, tol) && onConic(c, q, tol)) out.push_back(q);
    return;
  }
  // From here on the line runs parallel to the plane, and h is its distance from it.
  if (std::fabs(h) > tol) return;
  double uu = c.u.lengthSqrd(), vv = c.v.lengthSqrd();
  AcGeVector3d w = l.a - c.a;
  // In the conic's frame the line is (x0 + xd t, y0 + yd t) and the conic is the unit circle, so
  // circles and ellipses share one quadratic. The scaling is affine, which leaves t valid on the
  // original line.
  double x0 = w.dotProduct(c.u) / uu, xd = l.d.dotProduct(c.u) / uu;
  double y0 = w.dotProduct(c.v) / vv, yd = l.d.dotProduct(c.v) / vv;
  double a = xd * xd + yd * yd;
  if (!(a > 0)) return;
  // The parameter where the line passes closest to the centre in that frame; the two crossings lie
  // symmetrically around it. For radius 5 and a line of unit direction at height 3, rho is 0.6, a
  // is 0.04 and dt is sqrt(0.64 / 0.04) = 4.
  double tm = -(x0 * xd + y0 * yd) / a;
  double xm = x0 + xd * tm, ym = y0 + yd * tm;
  double rho = std::hypot(xm, ym), rel = tol / minRadius(c);
  double ts[2];
  int n2 = 0;
  if (rho > 1 + rel) return;
  // Within the tolerance of touching, one point is reported instead of two nearly equal ones or
  // none. It also keeps the square root below away from negative arguments.
  if (rho >= 1 - rel) {
    ts[n2++] = tm;  // tangent
  } else {
    double dt = std::sqrt((1 - rho * rho) / a);
    ts[n2++] = tm - dt;
    ts[n2++] = tm + dt;
  }
  for (int k = 0; k < n2; ++k) {
    if (!inLineRange(l, ts[k], tol)) continue;
    AcGePoint3d q = l.at(ts[k]);
    if (inConicRange(c, angleOf(c, q), tol)) out.push_back(q);
  }
}

// Expects both circles in one plane, as conicConicPlanar's caller has checked; what is left of the
// offset along a's normal is removed before measuring.
void circleCircle(const Piece& a, const Piece& b, double tol, std::vector<AcGePoint3d>& out) {
  double ra = a.u.length(), rb = b.u.length();
  AcGeVector3d e = b.a - a.a;
  e -= a.normal() * e.dotProduct(a.normal());
  double dist = e.length();
  if (dist <= tol) return;  // concentric, coincident included
  // Too far apart, or one inside the other. The tolerance lets circles that just miss each other
  // count as touching.
  if (dist > ra + rb + tol || dist < std::fabs(ra - rb) - tol) return;
  // x is the distance from a's centre to the common chord and h is half that chord. Radii 3 and 4
  // with centres 5 apart give x = (25 + 9 - 16) / 10 = 1.8 and h = 2.4. Touching circles can make
  // the radicand slightly negative, hence the max.
  double x = (dist * dist + ra * ra - rb * rb) / (2 * dist);
  double h = std::sqrt(std::max(0.0, ra * ra - x * x));
  e = e / dist;
  AcGeVector3d f = a.normal().crossProduct(e);
  AcGePoint3d base = a.a + e * x;
  AcGePoint3d cand[2] = {base + f * h, base - f * h};
  int n = h <= tol ? 1 : 2;
  for (int k = 0; k < n; ++k) {
    if (h <= tol) cand[k] = base;
    if (inConicRange(a, angleOf(a, cand[k]), tol) && inConicRange(b, angleOf(b, cand[k]), tol)) out.push_back(cand[k]);
  }
}

// Roots of g over [s0, s1] by sampling, bisection at sign changes and a search at small minima
// of |g| (tangencies).
template <class G>
void roots(const G& g, double s0, double s1, double accept, std::vector<double>& out) {
  // Fixed sampling of 97 values, kept so that each step can look at its neighbours. Over a full
  // turn a step is about 0.065 radians.
  const int n = 96;
  double vals[n + 1], ss[n + 1];
  for (int k = 0; k <= n; ++k) {
    ss[k] = s0 + (s1 - s0) * k / n;
    vals[k] = g(ss[k]);
  }
  for (int k = 0; k < n; ++k) {
    double a = ss[k], b = ss[k + 1], ga = vals[k], gb = vals[k + 1];
    // A zero on a sample is reported by the step that starts there. The test gb != 0 below leaves
    // a zero at the right end to the next step, and the last sample has its own check after the
    // loop, so none is reported twice.
    if (ga == 0) {
      out.push_back(a);
      continue;
    }
    if ((ga < 0) != (gb < 0) && gb != 0) {
      // Halving keeps a on the side with ga's sign and b on the other. A full turn's step needs
      // about 46 halvings to reach 1e-15; the cap ends the loop where neighbouring doubles are
      // further apart than that.
      for (int it = 0; it < 80 && b - a > 1e-15; ++it) {
        double m = 0.5 * (a + b), gm = g(m);
        if ((gm < 0) == (ga < 0)) { a = m; ga = gm; } else { b = m; }
      }
      out.push_back(0.5 * (a + b));
      continue;
    }
    // A touching root need not change sign, so a sample whose size is smallest among three of
    // equal sign is searched. One comparison is strict and the other is not, so two equal smallest
    // samples start one search, not two.
    if (k > 0 && std::fabs(ga) < std::fabs(vals[k - 1]) && std::fabs(ga) <= std::fabs(gb) &&
        (vals[k - 1] < 0) == (ga < 0) && (gb < 0) == (ga < 0)) {
      double lo = ss[k - 1], hi = ss[k + 1];
      const double r = 0.6180339887498949;
      // Each pass keeps about 0.618 of the bracket, so 80 passes shrink it by a factor near 2e-17.
      for (int it = 0; it < 80; ++it) {
        double m1 = hi - r * (hi - lo), m2 = lo + r * (hi - lo);
        if (std::fabs(g(m1)) < std::fabs(g(m2))) hi = m2; else lo = m1;
      }
      double m = 0.5 * (lo + hi);
      // A minimum that stays clear of zero is a near miss, not a root; accept is in units of g.
      if (std::fabs(g(m)) <= accept) out.push_back(m);
    }
  }
  if (vals[n] == 0) out.push_back(ss[n]);
}

void conicConicPlanar(const Piece& a, const Piece& b, double tol, std::vector<AcGePoint3d>& out) {
  if (a.circular() && b.circular()) {
    circleCircle(a, b, tol, out);
    return;
  }
  // Puts a point of a into b's equation: negative inside b, zero on it, positive outside. The
  // roots are the parameters on a where the curves meet.
  auto g = [&](double s) {
    double x, y;
    local(b, a.at(s), x, y);
    return x * x + y * y - 1;
  };
  // the same ellipse: no points
  bool same = true;
  // Two different ellipses share at most four points, so eight zeros mean one and the same curve,
  // for which every sample would otherwise be a root.
  for (int k = 0; k < 8 && same; ++k) same = std::fabs(g(k * cad::kTwoPi / 8 + 0.1)) < 1e-9;
  if (same) return;
  std::vector<double> ss;
  double rel = tol / minRadius(b);
  // All of a is searched and both ranges are applied afterwards. Near b, g is about twice the
  // relative offset, so a gap of tol at the shorter half-axis gives 2 * rel, and 4 * rel leaves a
  // margin of two.
  roots(g, 0, cad::kTwoPi, 4 * rel, ss);
  for (double s : ss) {
    AcGePoint3d p = a.at(s);
    // The wider tolerance allows for roots found at a minimum, which are placed less exactly, and
    // merges a root at 0 with its twin at 2π.
    if (inConicRange(a, s, tol) && inConicRange(b, angleOf(b, p), tol * 1e3)) addUnique(out, p, tol * 1e3);
  }
}

void conicConic(const Piece& a, const Piece& b, double tol, std::vector<AcGePoint3d>& out) {
  AcGeVector3d na = a.normal(), nb = b.normal();
  AcGeVector3d dir = na.crossProduct(nb);
  double s2 = dir.lengthSqrd();
  // The squared sine of the angle between the planes: below it they count as parallel, and the
  // curves can meet only if the planes coincide.
  if (s2 < 1e-20) {
    if (std::fabs((b.a - a.a).dotProduct(na)) > tol) return;
    conicConicPlanar(a, b, tol, out);
    return;
  }
  // Otherwise any common point lies on the line where the planes cross. p is the point of that
  // line satisfying both plane equations: for the planes z = 2 and x = 3, c is 0 and p is (3, 0,
  // 2), with the line running along y.
  double h1 = na.dotProduct(a.a.asVector()), h2 = nb.dotProduct(b.a.asVector()), c = na.dotProduct(nb);
  AcGeVector3d p = (na * (h1 - h2 * c) + nb * (h2 - h1 * c)) / (1 - c * c);
  Piece l = Piece::line(AcGePoint3d(p.x, p.y, p.z), dir.normal(), -kInf, kInf);
  std::vector<AcGePoint3d> pa;
  // lineConic applies a's range and onConic applies b's, so a point must lie on both pieces.
  lineConic(l, a, tol, pa);
  for (const auto& q : pa)
    if (onConic(b, q, tol)) out.push_back(q);
}

// Stationary points of the distance from q over a conic's range (feet of perpendiculars).
void conicFeet(const Piece& c, const AcGePoint3d& q, double tol, std::vector<AcGePoint3d>& out) {
  AcGeVector3d n = c.normal();
  // The offset along the normal is perpendicular to every tangent of the conic, so dropping it
  // leaves the feet where they are.
  AcGePoint3d qp = q - n * (q - c.a).dotProduct(n);
  if (c.circular()) {
    AcGeVector3d w = qp - c.a;
    if (w.length() <= tol) return;  // the centre: every point is a foot
    // A circle has two feet, on the diameter through the point: the nearest and the farthest.
    w = w / w.length() * c.u.length();
    for (const AcGePoint3d& p : {c.a + w, c.a - w})
      if (inConicRange(c, angleOf(c, p), tol)) out.push_back(p);
    return;
  }
  // The offset from the point times the tangent is zero where the two are perpendicular. Dividing
  // by the squared length of u makes the value independent of the drawing's scale, so a fixed
  // accept of 1e-12 works.
  auto g = [&](double s) {
    AcGeVector3d e = c.at(s) - qp;
    AcGeVector3d de = c.v * std::cos(s) - c.u * std::sin(s);
    return e.dotProduct(de) / c.u.lengthSqrd();
  };
  std::vector<double> ss;
  roots(g, c.t0, c.full() ? c.t0 + cad::kTwoPi : c.t1, 1e-12, ss);
  for (double s : ss) addUnique(out, c.at(s), tol);
}

// Tangent points of a conic from q (none from inside or on it).
void conicTangents(const Piece& c, const AcGePoint3d& q, double tol, std::vector<AcGePoint3d>& out) {
  AcGeVector3d n = c.normal();
  AcGePoint3d qp = q - n * (q - c.a).dotProduct(n);
  double x, y;
  local(c, qp, x, y);
  double r = std::hypot(x, y);
  // Also guarantees 1 / r below 1 for acos.
  if (!(r > 1 + tol / minRadius(c))) return;
  // Tangency survives the scaling to the unit circle, where the contact points lie acos(1 / r) to
  // either side of the direction to q: at r = 2 that is 60° each way.
  double phi = std::atan2(y, x), alpha = std::acos(1 / r);
  for (double s : {phi + alpha, phi - alpha})
    if (inConicRange(c, s, tol)) out.push_back(c.at(s));
}

// The parameter of a point halfway along a conic's range.
double conicMidParam(const Piece& c) {
  // On a circle arc length is proportional to the parameter; on an ellipse it is not, so the
  // length is summed over 512 chords below.
  if (c.circular()) return 0.5 * (c.t0 + c.t1);
  const int n = 512;
  std::vector<double> len(n + 1, 0);
  AcGePoint3d prev = c.at(c.t0);
  for (int k = 1; k <= n; ++k) {
    AcGePoint3d p = c.at(c.t0 + (c.t1 - c.t0) * k / n);
    len[k] = len[k - 1] + p.distanceTo(prev);
    prev = p;
  }
  double half = len[n] / 2;
  int k = static_cast<int>(std::lower_bound(len.begin(), len.end(), half) - len.begin());
  // Keeps k - 1 a valid index when half is zero and the search stops at the first entry.
  k = std::clamp(k, 1, n);
  double f = (half - len[k - 1]) / std::max(len[k] - len[k - 1], kTiny);
  return c.t0 + (c.t1 - c.t0) * (k - 1 + f) / n;
}

// Walks the chain until half its length is used up: chords of 3 and 5 leave 1 for the second,
// hence its parameter 0.2. This relies on chords running from 0 to 1 and on ps not being empty.
AcGePoint3d chainMidpoint(const std::vector<Piece>& ps) {
  double total = 0;
  for (const auto& p : ps) total += p.d.length();
  double half = total / 2;
  for (const auto& p : ps) {
    double l = p.d.length();
    if (half <= l && l > 0) return p.at(half / l);
    half -= l;
  }
  return ps.back().end();
}

// Where g(vertex, tangent) changes sign along the chords of a flattened curve, the tangent at a
// vertex taken from both neighbouring chords; the root is placed by linear interpolation.
template <class G>
void chainRoots(const Shape& s, double tol, std::vector<AcGePoint3d>& out, const G& g) {
  // Vertices and tangents run in parallel. With a separate tangent per chord, g could change sign
  // at a corner between two chords and no chord would show it; the averaged tangent makes both
  // sides agree there.
  std::vector<AcGePoint3d> v;
  std::vector<AcGeVector3d> t;
  const size_t n = s.pieces.size();
  for (size_t i = 0; i < n; ++i) {
    const Piece& p = s.pieces[i];
    if (!p.chord) continue;
    AcGeVector3d here = p.d.normal();
    bool joined = !v.empty() && v.back().isEqualTo(p.a);
    if (joined) {
      t.back() = (t.back() + here).normal();
    } else {
      v.push_back(p.a);
      t.push_back(here);
    }
    v.push_back(p.end());
    t.push_back(here);
  }
  // The seam of a closed curve is a corner like the others, so its two copies get one common
  // tangent.
  if (s.closed && v.size() > 2 && v.front().isEqualTo(v.back())) {
    AcGeVector3d both = (t.front() + t.back()).normal();
    t.front() = t.back() = both;
  }
  // Each pair of vertices is tested for a sign change: values -1 and 3 put the root a quarter of
  // the way along. A zero at a vertex belongs to the pair starting there, except at the last
  // vertex.
  for (size_t i = 0; i + 1 < v.size(); ++i) {
    double g0 = g(v[i], t[i]), g1 = g(v[i + 1], t[i + 1]);
    if (g0 == 0) addUnique(out, v[i], tol);
    else if ((g0 < 0) != (g1 < 0) && g1 != 0) addUnique(out, v[i] + (v[i + 1] - v[i]) * (g0 / (g0 - g1)), tol);
    else if (g1 == 0 && i + 2 == v.size()) addUnique(out, v[i + 1], tol);
  }
}

}  // namespace

// --- boxes and pieces ---

void Box::add(const AcGePoint3d& p) {
  for (int i = 0; i < 3; ++i) {
    lo[i] = std::min(lo[i], p[i]);
    hi[i] = std::max(hi[i], p[i]);
  }
}
void Box::add(const Box& b) {
  for (int i = 0; i < 3; ++i) {
    lo[i] = std::min(lo[i], b.lo[i]);
    hi[i] = std::max(hi[i], b.hi[i]);
  }
}
void Box::grow(double d) {
  for (int i = 0; i < 3; ++i) {
    lo[i] -= d;
    hi[i] += d;
  }
}

Piece Piece::segment(const AcGePoint3d& p, const AcGePoint3d& q) { return line(p, q - p, 0, 1); }
// The parameter counts lengths of dir, which is not normalized; the box comes last because it
// depends on the ends.
Piece Piece::line(const AcGePoint3d& p, const AcGeVector3d& dir, double t0, double t1) {
  Piece r;
  r.kind = kLine;
  r.a = p;
  r.d = dir;
  r.t0 = t0;
  r.t1 = t1;
  r.updateBox();
  return r;
}
// Swapping u and v would flip the normal and the direction of growing parameters.
Piece Piece::conic(const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v, double s0, double s1) {
  Piece r;
  r.kind = kConic;
  r.a = c;
  r.u = u;
  r.v = v;
  r.n = u.crossProduct(v).normal();
  r.t0 = s0;
  r.t1 = s1;
  r.updateBox();
  return r;
}
AcGePoint3d Piece::at(double t) const {
  if (kind == kLine) return a + d * t;
  return a + u * std::cos(t) + v * std::sin(t);
}
bool Piece::full() const { return kind == kConic && t1 - t0 >= cad::kTwoPi - 1e-12; }
bool Piece::circular() const {
  double lu = u.length(), lv = v.length();
  return std::fabs(lu - lv) <= 1e-12 * lu;
}
void Piece::updateBox() {
  box = Box();
  if (kind == kLine) {
    // Evaluating an infinite end would multiply zero components by infinity and give NaN, so the
    // box is made unbounded in every direction.
    if (std::isinf(t0) || std::isinf(t1)) {
      for (int i = 0; i < 3; ++i) {
        box.lo[i] = -kInf;
        box.hi[i] = kInf;
      }
      return;
    }
    box.add(at(t0));
    box.add(at(t1));
    return;
  }
  // The largest value of u cos t + v sin t is hypot(u, v) in each coordinate, e.g. 5 for
  // components 3 and 4. An arc gets the box of its whole ellipse: larger than needed, but never
  // too small.
  for (int i = 0; i < 3; ++i) {
    double e = std::hypot(u[i], v[i]);
    box.lo[i] = a[i] - e;
    box.hi[i] = a[i] + e;
  }
}

// Derives the blocks, box and size from the pieces, so it has to run again after they change.
// Block k / kBlock covers piece k; short shapes get no blocks.
void Shape::finish() {
  blocks.clear();
  if (pieces.size() > 2 * kBlock)
    for (size_t k = 0; k < pieces.size(); ++k) {
      if (k % kBlock == 0) blocks.emplace_back();
      blocks.back().add(pieces[k].box);
    }
  box = Box();
  size = 0;
  for (const auto& p : pieces) {
    box.add(p.box);
    // The size includes the distance from the origin, because rounding depends on the coordinates
    // as well as the extent. Unbounded lines add no length, which would make the tolerance
    // infinite.
    double s = p.a.asVector().length() + p.u.length() + p.v.length();
    if (p.kind == Piece::kLine && !std::isinf(p.t0) && !std::isinf(p.t1)) s += p.d.length();
    size = std::max(size, s);
  }
  // Needs the final size. The margin lets shapes that touch within tolerance pass the box test.
  box.grow(tolOf(size));
}

void Shape::clear() {
  kind = Kind::Line;
  pieces.clear();
  closed = false;
  normal = AcGeVector3d(0, 0, 1);
  startTan = endTan = AcGeVector3d();
  box = Box();
  size = 1;
  blocks.clear();
}

namespace {

// A shape as intersect sees it: extended at its open ends without copying its pieces.
struct View {
  // Only a reference is held, so the shape must outlive the view.
  const Shape& s;
  Piece first, last, extra[2];
  int nExtra = 0;
  bool ends = false;  // first and last replace the end pieces
  Box box;

  View(const Shape& shape, bool extend) : s(shape) {
    box = s.box;
    if (!extend || s.closed || s.pieces.empty()) return;
    // A spline goes on as straight rays along its end tangents, the start tangent reversed to
    // point outwards. Its own pieces stay as they are.
    if (s.kind == Kind::Spline) {
      AcGePoint3d a = s.pieces.front().start(), b = s.pieces.back().end();
      if (!s.startTan.isZeroLength()) extra[nExtra++] = Piece::line(a, -s.startTan, 0, kInf);
      if (!s.endTan.isZeroLength()) extra[nExtra++] = Piece::line(b, s.endTan, 0, kInf);
      for (int k = 0; k < nExtra; ++k) box.add(extra[k].box);
      return;
    }
    ends = true;
    first = s.pieces.front();
    last = s.pieces.back();
    auto grow = [](Piece& p, bool atStart, bool atEnd) {
      if (p.kind == Piece::kConic) {
        // An extended arc becomes its full circle or ellipse, whichever end it is at.
        p.t1 = p.t0 + cad::kTwoPi;
      } else {
        if (atStart) p.t0 = -kInf;
        if (atEnd) p.t1 = kInf;
      }
      p.updateBox();
    };
    // With one piece, first has to grow at both ends, since near and at then leave last unused.
    bool single = s.pieces.size() == 1;
    grow(first, true, single);
    grow(last, single, true);
    box.add(first.box);
    box.add(last.box);
  }
  // Calls f with every piece whose box meets b; the base pieces are skipped by whole blocks.
  template <class F>
  void near(const Box& b, const F& f) const {
    size_t n = s.pieces.size();
    // Guards the base pieces only; the extensions reach beyond this box and are tested one by one
    // below.
    if (b.overlaps(s.box)) {
      size_t from = ends ? 1 : 0, to = ends ? n - 1 : n;
      for (size_t i = from; i < to; ++i) {
        if (!s.blocks.empty() && i % Shape::kBlock == 0 && !b.overlaps(s.blocks[i / Shape::kBlock])) {
          // Together with the loop's own increment this lands on the first piece of the next
          // block. When the end pieces are replaced, the loop starts at 1, so the first block is
          // tested piece by piece.
          i += Shape::kBlock - 1;
          continue;
        }
        if (b.overlaps(s.pieces[i].box)) f(s.pieces[i]);
      }
    }
    if (ends) {
      if (b.overlaps(first.box)) f(first);
      if (n > 1 && b.overlaps(last.box)) f(last);
    }
    for (int k = 0; k < nExtra; ++k)
      if (b.overlaps(extra[k].box)) f(extra[k]);
  }
  size_t count() const { return s.pieces.size() + static_cast<size_t>(nExtra); }
  // Extensions are numbered after the pieces, matching count().
  const Piece& at(size_t i) const {
    size_t n = s.pieces.size();
    if (i >= n) return extra[i - n];
    if (ends && i == 0) return first;
    if (ends && i == n - 1) return last;
    return s.pieces[i];
  }
};

}  // namespace

// --- intersections ---

void intersect(const Piece& p, const Piece& q, double tol, std::vector<AcGePoint3d>& out) {
  if (p.kind == Piece::kLine && q.kind == Piece::kLine) lineLine(p, q, tol, out);
  else if (p.kind == Piece::kLine) lineConic(p, q, tol, out);
  else if (q.kind == Piece::kLine) lineConic(q, p, tol, out);
  else conicConic(p, q, tol, out);
}

void intersect(const Shape& sa, bool extendA, const Shape& sb, bool extendB, bool same,
               std::vector<AcGePoint3d>& out) {
  if (sa.pieces.empty() || sb.pieces.empty()) return;
  View a(sa, extendA), b(sb, extendB);
  if (!a.box.overlaps(b.box)) return;
  double tol = tolOf(std::max(sa.size, sb.size));
  std::vector<AcGePoint3d> pts;
  // Neighbouring pieces always meet at their common vertex, so points near a vertex are dropped as
  // no real crossing. Every pair i < j is tried once, extensions included.
  if (same) {  // crossings of the (extended) curve away from its own vertices
    size_t n = a.count();
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) {
        const Piece &p = a.at(i), &q = a.at(j);
        if (!p.box.overlaps(q.box)) continue;
        pts.clear();
        intersect(p, q, tol, pts);
        for (const auto& x : pts) {
          bool vertex = false;
          for (const auto& v : sa.pieces)
            vertex = vertex || x.distanceTo(v.start()) <= tol * 1e3 || x.distanceTo(v.end()) <= tol * 1e3;
          if (!vertex) addUnique(out, x, tol * 1e3);
        }
      }
    return;
  }
  // Pieces of a are first narrowed to b's box, then each is tried only against the pieces of b
  // near it. A crossing at a joint is found by both adjoining pieces, and addUnique merges the
  // two.
  a.near(b.box, [&](const Piece& p) {
    b.near(p.box, [&](const Piece& q) {
      pts.clear();
      intersect(p, q, tol, pts);
      for (const auto& x : pts) addUnique(out, x, tol * 1e3);
    });
  });
}

// --- snap points ---

double distanceTo(const Piece& p, const AcGePoint3d& q) { return q.distanceTo(nearestOn(p, q)); }

AcGePoint3d nearestOn(const Piece& p, const AcGePoint3d& q) {
  if (p.kind == Piece::kLine) {
    double l2 = p.d.lengthSqrd();
    double t = l2 > 0 ? (q - p.a).dotProduct(p.d) / l2 : 0;
    // Projects onto the line and clamps to the range; a zero-length line gives its base point.
    return p.at(std::clamp(t, p.t0, p.t1));
  }
  AcGeVector3d n = p.normal();
  AcGePoint3d qp = q - n * (q - p.a).dotProduct(n);
  double tol = tolOf(p.a.asVector().length() + p.u.length());
  if (p.circular()) {
    // From the centre all points of the circle are equally far, so the start stands for them.
    if (qp.distanceTo(p.a) <= tol) return p.start();
    double s = angleOf(p, qp);
    if (inConicRange(p, s, 0)) return p.at(s);
    return q.distanceTo(p.start()) <= q.distanceTo(p.end()) ? p.start() : p.end();
  }
  double s1 = p.full() ? p.t0 + cad::kTwoPi : p.t1;
  const int n2 = 128;
  int best = 0;
  double bestD = kInf;
  // An ellipse can have several local minima of the distance, so sampling picks the right one
  // before bisection refines it between the neighbouring samples.
  for (int k = 0; k <= n2; ++k) {
    double d = q.distanceTo(p.at(p.t0 + (s1 - p.t0) * k / n2));
    if (d < bestD) { bestD = d; best = k; }
  }
  double lo = p.t0 + (s1 - p.t0) * std::max(0, best - 1) / n2, hi = p.t0 + (s1 - p.t0) * std::min(n2, best + 1) / n2;
  // the distance is stationary where (E - q).E' changes sign
  auto g = [&](double s) { return (p.at(s) - q).dotProduct(p.v * std::cos(s) - p.u * std::sin(s)); };
  double glo = g(lo);
  if ((glo < 0) != (g(hi) < 0)) {
    for (int it = 0; it < 100 && hi - lo > 1e-16; ++it) {
      double m = 0.5 * (lo + hi), gm = g(m);
      if ((gm < 0) == (glo < 0)) { lo = m; glo = gm; } else { hi = m; }
    }
    AcGePoint3d c = p.at(0.5 * (lo + hi));
    // The refined point is kept only if it is no farther than the sample it started from.
    return q.distanceTo(c) <= bestD ? c : p.at(p.t0 + (s1 - p.t0) * best / n2);
  }
  return p.at(p.t0 + (s1 - p.t0) * best / n2);  // an end of the range
}

// The point already in the list wins, so the order of adding decides which of two close points
// stays.
void addUnique(std::vector<AcGePoint3d>& pts, const AcGePoint3d& p, double tol) {
  for (const auto& q : pts)
    if (q.distanceTo(p) <= tol) return;
  pts.push_back(p);
}

bool snapPoints(const Shape& s, int mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                std::vector<AcGePoint3d>& out) {
  // The result tells whether the mode is handled here, not whether points were found, so an empty
  // shape still answers true for the known modes.
  if (s.pieces.empty()) return mode == 1 || mode == 2 || mode == 3 || mode == 5 || mode == 8 || mode == 9 || mode == 10;
  double tol = tolOf(s.size);
  const Piece& first = s.pieces.front();
  const Piece& lastPiece = s.pieces.back();
  switch (mode) {
    case 1:  // end points
      switch (s.kind) {
        case Kind::Circle: case Kind::Xline: break;
        case Kind::Ray: out.push_back(first.a); break;
        case Kind::Ellipse: if (!first.full()) { out.push_back(first.start()); out.push_back(first.end()); } break;
        case Kind::Spline:
          out.push_back(first.start());
          if (!s.closed) addUnique(out, lastPiece.end(), tol);
          break;
        default:
          for (const auto& p : s.pieces) {
            addUnique(out, p.start(), tol);
            addUnique(out, p.end(), tol);
          }
      }
      return true;
    case 2:  // midpoints
      switch (s.kind) {
        case Kind::Circle: case Kind::Ray: break;
        case Kind::Xline: out.push_back(first.a); break;
        case Kind::Ellipse: if (!first.full()) out.push_back(first.at(conicMidParam(first))); break;
        case Kind::Spline: out.push_back(chainMidpoint(s.pieces)); break;
        default:
          for (const auto& p : s.pieces) out.push_back(p.kind == Piece::kLine ? p.at(0.5) : p.at(0.5 * (p.t0 + p.t1)));
      }
      return true;
    case 3:  // centres
      for (const auto& p : s.pieces)
        if (p.kind == Piece::kConic) addUnique(out, p.a, tol);
      return true;
    // Quadrants are the ends of the conic's own axes u and v, at multiples of π/2 of its
    // parameter, and arcs keep those within their range.
    case 5:  // quadrants
      for (const auto& p : s.pieces)
        if (p.kind == Piece::kConic)
          for (int k = 0; k < 4; ++k)
            if (inConicRange(p, k * cad::kPi / 2, tol)) addUnique(out, p.at(k * cad::kPi / 2), tol);
      return true;
    case 8:  // feet of the perpendiculars from the last point
      for (const auto& p : s.pieces) {
        // Chords stand for a smooth curve, so a foot on a single chord would mean nothing;
        // chainRoots handles them as a whole.
        if (p.chord) continue;
        if (p.kind == Piece::kConic) {
          conicFeet(p, last, tol, out);
          continue;
        }
        double t = (last - p.a).dotProduct(p.d) / p.d.lengthSqrd();
        if (inLineRange(p, t, 0)) addUnique(out, p.at(t), tol);
      }
      chainRoots(s, tol, out, [&](const AcGePoint3d& v, const AcGeVector3d& t) { return (v - last).dotProduct(t); });
      return true;
    case 9:  // tangent points from the last point
      for (const auto& p : s.pieces)
        if (p.kind == Piece::kConic) conicTangents(p, last, tol, out);
      // The cross product vanishes where the line from the last point runs along the tangent, and
      // the shape's normal gives it a sign. At the last point itself it would be zero for any
      // tangent, so 1.0 prevents a false root.
      chainRoots(s, tol, out, [&](const AcGePoint3d& v, const AcGeVector3d& t) {
        return v.distanceTo(last) <= tol ? 1.0 : (v - last).crossProduct(t).dotProduct(s.normal);
      });
      return true;
    // Measured from pick, where the perpendicular and tangent modes use last.
    case 10: {  // the nearest point
      AcGePoint3d best;
      double bestD = kInf;
      for (const auto& p : s.pieces) {
        AcGePoint3d q = nearestOn(p, pick);
        double d = q.distanceTo(pick);
        if (d < bestD) { bestD = d; best = q; }
      }
      out.push_back(best);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace cad::ge
