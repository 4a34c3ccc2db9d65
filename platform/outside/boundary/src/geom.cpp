// Curves of the loop engine: lines and arcs with a parameter from 0 to 1, nearest points, and the
// crossings and touches of two curves within a tolerance (tangent arcs and lines included).
// Also the bulge and flattening helpers of the public header.
#include <algorithm>

#include "geom.h"

namespace boundary {

using namespace detail;

Piece Piece::line(Point a, Point b) {
  Piece p;
  p.a = a;
  p.b = b;
  return p;
}

Piece Piece::arcOf(Point centre, double radius, double start, double end) {
  Piece p;
  p.arc = true;
  p.centre = centre;
  p.radius = radius;
  p.start = start;
  p.end = end;
  return p;
}

Piece bulgePiece(Point a, Point b, double bulge) {
  Point d = b - a;
  double chord = std::hypot(d.x, d.y);
  if (bulge == 0 || !std::isfinite(bulge) || chord == 0) return Piece::line(a, b);
  double theta = 4 * std::atan(bulge);  // signed included angle
  double r = chord / (2 * std::sin(std::fabs(theta) / 2));
  // Centre: from the chord's middle along its left normal for a counter-clockwise bulge (h turns
  // negative past a half turn).
  double h = r * std::cos(std::fabs(theta) / 2);
  Point m = (a + b) * 0.5, n{-d.y / chord, d.x / chord};
  Point c = theta > 0 ? m + n * h : m - n * h;
  double sa = std::atan2(a.y - c.y, a.x - c.x), sb = std::atan2(b.y - c.y, b.x - c.x);
  return theta > 0 ? Piece::arcOf(c, r, sa, sb) : Piece::arcOf(c, r, sb, sa);
}

std::vector<Point> flatten(const std::function<Point(double)>& at, double t0, double t1, double chord,
                           size_t maxPoints) {
  std::vector<Point> out{at(t0)};
  if (!(chord > 0) || maxPoints < 2) {
    out.push_back(at(t1));
    return out;
  }
  // Intervals still to look at, the next one on top; an accepted interval adds its end point.
  struct Span {
    double s, e;
    Point ps, pe;
    int depth;
  };
  std::vector<Span> stack{{t0, t1, out.front(), at(t1), 0}};
  while (!stack.empty()) {
    Span sp = stack.back();
    stack.pop_back();
    double tm = (sp.s + sp.e) / 2;
    Point pm = at(tm);
    bool fine = sp.depth >= 2;  // at least four chords, so a closed curve is not taken for a point
    if (fine) {
      Point d = sp.pe - sp.ps;
      double len = std::hypot(d.x, d.y);
      for (double f : {0.25, 0.5, 0.75}) {
        Point q = f == 0.5 ? pm : at(sp.s + (sp.e - sp.s) * f);
        Point w = q - sp.ps;
        double off = len > 0 ? std::fabs(cross(d, w)) / len : std::hypot(w.x, w.y);
        if (off > chord) fine = false;
      }
    }
    if (fine || out.size() + stack.size() + 2 >= maxPoints || sp.depth > 40) {
      out.push_back(sp.pe);
      continue;
    }
    stack.push_back({tm, sp.e, pm, sp.pe, sp.depth + 1});
    stack.push_back({sp.s, tm, sp.ps, pm, sp.depth + 1});
  }
  return out;
}

namespace detail {

double norm2pi(double a) {
  double r = std::fmod(a, kTwoPi);
  if (r < 0) r += kTwoPi;
  if (r >= kTwoPi) r = 0;
  return r;
}

void Box::add(Point p) {
  x0 = std::min(x0, p.x);
  y0 = std::min(y0, p.y);
  x1 = std::max(x1, p.x);
  y1 = std::max(y1, p.y);
}

void Box::grow(double d) {
  x0 -= d;
  y0 -= d;
  x1 += d;
  y1 += d;
}

Point Curve::at(double t) const {
  if (!arc) return a + (b - a) * t;
  double ang = a0 + sweep * t;
  return {c.x + r * std::cos(ang), c.y + r * std::sin(ang)};
}

double Curve::length() const { return arc ? std::fabs(sweep) * r : dist(a, b); }

Box Curve::box() const {
  Box bx;
  bx.add(at(0));
  bx.add(at(1));
  if (arc) {
    double t;
    for (int k = 0; k < 4; ++k)
      if (spans(k * kPi / 2, 0, t)) bx.add(at(t));
  }
  return bx;
}

Point Curve::tangent(double t) const {
  if (!arc) {
    Point d = b - a;
    double l = std::hypot(d.x, d.y);
    return {d.x / l, d.y / l};
  }
  double ang = a0 + sweep * t;
  Point ccw{-std::sin(ang), std::cos(ang)};
  return sweep > 0 ? ccw : ccw * -1.0;
}

Curve Curve::part(double t0, double t1) const {
  Curve p = *this;
  if (!arc) {
    p.a = at(t0);
    p.b = at(t1);
  } else {
    p.a0 = a0 + sweep * t0;
    p.sweep = sweep * (t1 - t0);
    p.a = at(t0);
    p.b = at(t1);
  }
  return p;
}

bool Curve::spans(double angle, double slack, double& t) const {
  double s = std::fabs(sweep);
  // Offset from the start, in the direction of travel.
  double off = sweep > 0 ? norm2pi(angle - a0) : norm2pi(a0 - angle);
  if (off <= s + slack) {
    t = std::clamp(off / s, 0.0, 1.0);
    return true;
  }
  if (off >= kTwoPi - slack) {  // just before the start
    t = 0;
    return true;
  }
  return false;
}

bool toCurve(const Piece& p, double minLength, Curve& out) {
  out = Curve();
  if (!p.arc) {
    if (!std::isfinite(p.a.x) || !std::isfinite(p.a.y) || !std::isfinite(p.b.x) || !std::isfinite(p.b.y))
      return false;
    out.a = p.a;
    out.b = p.b;
    return dist(p.a, p.b) > minLength;
  }
  if (!std::isfinite(p.centre.x) || !std::isfinite(p.centre.y) || !std::isfinite(p.radius) ||
      !std::isfinite(p.start) || !std::isfinite(p.end) || !(p.radius > minLength))
    return false;
  double d = p.end - p.start;
  if (std::fabs(d) < 1e-12) return false;
  double sweep = std::fmod(d, kTwoPi);
  if (sweep <= 1e-12) sweep += kTwoPi;
  out.arc = true;
  out.c = p.centre;
  out.r = p.radius;
  out.a0 = p.start;
  out.sweep = sweep;
  out.a = out.at(0);
  out.b = out.at(1);
  return out.length() > minLength;
}

double distanceTo(const Curve& c, Point q) {
  if (!c.arc) {
    Point d = c.b - c.a;
    double l2 = dot(d, d);
    double t = l2 > 0 ? std::clamp(dot(q - c.a, d) / l2, 0.0, 1.0) : 0;
    return dist(q, c.at(t));
  }
  double t;
  if (c.spans(std::atan2(q.y - c.c.y, q.x - c.c.x), 0, t)) return std::fabs(dist(q, c.c) - c.r);
  return std::min(dist(q, c.a), dist(q, c.b));
}

bool near(const Curve& c, Point q, double tol, double& t) {
  if (!c.arc) {
    Point d = c.b - c.a;
    double l2 = dot(d, d);
    t = l2 > 0 ? std::clamp(dot(q - c.a, d) / l2, 0.0, 1.0) : 0;
    return dist(q, c.at(t)) <= tol;
  }
  if (std::fabs(dist(q, c.c) - c.r) > tol) return false;
  if (!c.spans(std::atan2(q.y - c.c.y, q.x - c.c.x), tol / c.r, t)) return false;
  return dist(q, c.at(t)) <= tol * 1.5;
}

namespace {

// A point that lies on both curves (within tol) is a hit.
void accept(const Curve& A, const Curve& B, Point p, double tol, std::vector<Hit>& out) {
  double ta, tb;
  if (near(A, p, tol, ta) && near(B, p, tol, tb)) out.push_back({ta, tb, p});
}

void lineLine(const Curve& A, const Curve& B, double tol, std::vector<Hit>& out) {
  Point da = A.b - A.a, db = B.b - B.a;
  double den = cross(da, db);
  double la = std::hypot(da.x, da.y), lb = std::hypot(db.x, db.y);
  if (std::fabs(den) <= 1e-12 * la * lb) return;  // parallel: overlaps come from the ends
  Point w = B.a - A.a;
  double ta = cross(w, db) / den;
  accept(A, B, A.at(ta), tol, out);
}

void lineArc(const Curve& L, const Curve& C, bool swap, double tol, std::vector<Hit>& out) {
  Point d = L.b - L.a;
  double l = std::hypot(d.x, d.y);
  Point u{d.x / l, d.y / l};
  Point foot = L.a + u * dot(C.c - L.a, u);
  double h = dist(foot, C.c);
  std::vector<Hit> hits;
  if (std::fabs(h - C.r) <= tol) {
    accept(L, C, foot, tol, hits);  // tangent
  } else if (h < C.r) {
    double s = std::sqrt(C.r * C.r - h * h);
    accept(L, C, foot + u * s, tol, hits);
    accept(L, C, foot - u * s, tol, hits);
  }
  for (auto& x : hits) out.push_back(swap ? Hit{x.tb, x.ta, x.p} : x);
}

void arcArc(const Curve& A, const Curve& B, double tol, std::vector<Hit>& out) {
  Point d = B.c - A.c;
  double dd = std::hypot(d.x, d.y);
  if (dd <= tol) return;  // concentric: a shared circle's overlaps come from the ends
  if (dd > A.r + B.r + tol || dd < std::fabs(A.r - B.r) - tol) return;
  Point u{d.x / dd, d.y / dd};
  if (std::fabs(dd - (A.r + B.r)) <= tol || std::fabs(dd - std::fabs(A.r - B.r)) <= tol) {
    // Tangent circles: the touching point on the line of centres.
    double along = std::fabs(dd - (A.r + B.r)) <= tol ? A.r : (A.r > B.r ? A.r : -A.r);
    accept(A, B, A.c + u * along, tol, out);
    return;
  }
  double x = (dd * dd + A.r * A.r - B.r * B.r) / (2 * dd);
  double h = std::sqrt(std::max(0.0, A.r * A.r - x * x));
  Point m = A.c + u * x, n{-u.y, u.x};
  accept(A, B, m + n * h, tol, out);
  accept(A, B, m - n * h, tol, out);
}

}  // namespace

void intersect(const Curve& A, const Curve& B, double tol, std::vector<Hit>& out) {
  double t;
  // Ends lying on the other curve (joints, T-junctions, overlaps).
  for (double ta : {0.0, 1.0}) {
    Point p = A.at(ta);
    if (near(B, p, tol, t)) out.push_back({ta, t, p});
  }
  for (double tb : {0.0, 1.0}) {
    Point p = B.at(tb);
    if (near(A, p, tol, t)) out.push_back({t, tb, p});
  }
  if (!A.arc && !B.arc) lineLine(A, B, tol, out);
  else if (!A.arc) lineArc(A, B, false, tol, out);
  else if (!B.arc) lineArc(B, A, true, tol, out);
  else arcArc(A, B, tol, out);
}

}  // namespace detail

}  // namespace boundary
