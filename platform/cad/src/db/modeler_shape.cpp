// Host internals: plane shapes of regions and profiles. Area moments by Green's theorem, exact for
// lines (Gauss-Legendre of a polynomial) and conic arcs (trigonometric polynomials integrated in
// closed form); flattening, frames, transformation and chaining of curves into loops.
#include <algorithm>
#include <cmath>

#include "db/modeler.h"

namespace cad::modeler {

namespace {

// a0 + Σ a_k cos kt + b_k sin kt, k <= 8.
struct Trig {
  // The highest product built here is x^(p+1) y^q dy with p + q = 3, which reaches harmonic 5, so
  // the limit of 8 cuts nothing off. Higher powers in edgeMoments would need a larger N.
  static constexpr int N = 8;
  double a[N + 1] = {}, b[N + 1] = {};
  static Trig constant(double c) { Trig t; t.a[0] = c; return t; }
  static Trig linear(double c, double cc, double ss) { Trig t; t.a[0] = c; t.a[1] = cc; t.b[1] = ss; return t; }
  // cos j cos k = (cos(j+k) + cos(j-k))/2, sin j sin k = (cos(j-k) - cos(j+k))/2,
  // sin j cos k = (sin(j+k) + sin(j-k))/2, cos j sin k = (sin(j+k) - sin(j-k))/2.
  Trig operator*(const Trig& o) const {
    Trig r;
    // Pairs whose sum j + k exceeds N are left out, which is exact only while the factors' highest
    // harmonics add up to N or less.
    for (int j = 0; j <= N; ++j)
      for (int k = 0; k + j <= N; ++k) {
        double cc = a[j] * o.a[k], ss = b[j] * o.b[k], sc = b[j] * o.a[k], cs = a[j] * o.b[k];
        int d = j - k;
        r.a[j + k] += (cc - ss) / 2;
        r.b[j + k] += (sc + cs) / 2;
        r.a[std::abs(d)] += (cc + ss) / 2;
        // For j < k the difference is negative and sin(-x) = -sin x, hence the sign: j = 1, k = 2
        // adds to b[1] with a minus. For j = k the sine is zero and nothing is added.
        if (d != 0) r.b[std::abs(d)] += (d > 0 ? 1 : -1) * (sc - cs) / 2;
      }
    r.b[0] = 0;
    return r;
  }
  // Also right for t1 < t0, where the result changes sign; arcs with a negative sweep depend on
  // this.
  double integral(double t0, double t1) const {
    double r = a[0] * (t1 - t0);
    for (int k = 1; k <= N; ++k)
      r += a[k] * (std::sin(k * t1) - std::sin(k * t0)) / k - b[k] * (std::cos(k * t1) - std::cos(k * t0)) / k;
    return r;
  }
};

Trig power(const Trig& t, int n) {
  Trig r = Trig::constant(1);
  for (int i = 0; i < n; ++i) r = r * t;
  return r;
}

// Adds one edge's share of m[p][q], the integral of x^p y^q over the area. A share means nothing
// alone; the sum round a closed loop is the moment, positive counter-clockwise and negative
// clockwise. For the unit square run counter-clockwise, the side at x = 1 gives the whole area 1
// and the other three give 0.
void edgeMoments(const Edge& e, Moments& out) {
  if (!e.curved) {
    // x^(p+1) y^q dy / (p+1) along t in [0, 1]: degree <= 4, exact with three points.
    static const double g[3] = {0.5 - std::sqrt(15.0) / 10, 0.5, 0.5 + std::sqrt(15.0) / 10};
    static const double w[3] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
    double dx = e.p1.x - e.p0.x, dy = e.p1.y - e.p0.y;
    // Each term has the factor dy, so a horizontal edge adds nothing.
    if (dy == 0) return;
    for (int k = 0; k < 3; ++k) {
      double x = e.p0.x + g[k] * dx, y = e.p0.y + g[k] * dy;
      for (int p = 0; p <= 3; ++p)
        for (int q = 0; p + q <= 3; ++q) out.m[p][q] += w[k] * std::pow(x, p + 1) * std::pow(y, q) * dy / (p + 1);
    }
    return;
  }
  // On an arc x and y are trigonometric polynomials in t. For a full circle of radius 2 about the
  // origin, m[0][0] is the integral of 2 cos t · 2 cos t over a turn, which is 4π.
  Trig x = Trig::linear(e.c.x, e.u.x, e.v.x), y = Trig::linear(e.c.y, e.u.y, e.v.y);
  // The derivative of c.y + u.y cos t + v.y sin t, so v.y goes with the cosine and -u.y with the
  // sine.
  Trig dy = Trig::linear(0, e.v.y, -e.u.y);
  Trig xp[5], yq[4];
  for (int i = 0; i <= 4; ++i) xp[i] = power(x, i);
  for (int i = 0; i <= 3; ++i) yq[i] = power(y, i);
  for (int p = 0; p <= 3; ++p)
    for (int q = 0; p + q <= 3; ++q)
      out.m[p][q] += (xp[p + 1] * yq[q] * dy).integral(e.t0, e.t0 + e.sweep) / (p + 1);
}

// Has no translation because u and v are offsets from the centre, not points.
AcGeVector2d mapVec(const AcGeVector2d& v, double a, double b, double c, double d) {
  return {a * v.x + b * v.y, c * v.x + d * v.y};
}

}  // namespace

// For arcs; t is the parameter in radians, and on an ellipse it is not the angle seen from the
// centre.
AcGePoint2d Edge::at(double t) const {
  return {c.x + u.x * std::cos(t) + v.x * std::sin(t), c.y + u.y * std::cos(t) + v.y * std::sin(t)};
}

// True when u and v have equal length and are perpendicular. Both tests are relative to the
// lengths, so the answer does not depend on the drawing's scale.
bool Edge::circular() const {
  double lu = u.length(), lv = v.length();
  return curved && std::fabs(lu - lv) <= 1e-12 * lu && std::fabs(u.x * v.x + u.y * v.y) <= 1e-12 * lu * lv;
}

// Holes subtract only if their loops run clockwise, so orient() has to come first for the area to
// be the net one.
Moments Shape::moments() const {
  Moments m;
  for (const Loop& l : loops)
    for (const Edge& e : l) edgeMoments(e, m);
  return m;
}

// The diagonal of the extents, used as the yardstick for tolerances; 0 for a shape without edges.
double Shape::size() const {
  AcDbExtents e;
  addExtents(e);
  return e.isEmpty() ? 0 : e.minPoint().distanceTo(e.maxPoint());
}

// Gives one polygon per loop at the same index, which orient() and Taper::build rely on. Each edge
// adds its start and not its end, so the first point is not repeated at the close.
std::vector<std::vector<AcGePoint2d>> Shape::polygons(double tol) const {
  std::vector<std::vector<AcGePoint2d>> out;
  for (const Loop& l : loops) {
    std::vector<AcGePoint2d> pts;
    for (const Edge& e : l) {
      if (!e.curved) {
        pts.push_back(e.p0);
        continue;
      }
      double r = std::max(e.u.length(), e.v.length());
      // A chord spanning this angle strays from a circle of radius r by at most tol. With r = 1
      // and tol = 0.01 the step is 2 acos(0.99) = 0.283, so a full turn gets 23 chords. For a
      // radius within tol, quarter turns are used.
      double step = r > tol ? 2 * std::acos(1 - tol / r) : kPi / 2;
      int n = std::max(1, static_cast<int>(std::ceil(std::fabs(e.sweep) / step)));
      for (int k = 0; k < n; ++k) pts.push_back(e.at(e.t0 + e.sweep * k / n));
    }
    out.push_back(std::move(pts));
  }
  return out;
}

// The new axes should be unit and perpendicular, in a plane parallel to this one: the dot products
// keep just the parts along x and y, and any offset across the plane is lost.
Shape Shape::inFrame(const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& y) const {
  Shape r;
  r.origin = o;
  r.xAxis = x;
  r.yAxis = y;
  // p' = A p + t with A the 2×2 map of this plane's axes into the new ones.
  double a = xAxis.dotProduct(x), b = yAxis.dotProduct(x), c = xAxis.dotProduct(y), d = yAxis.dotProduct(y);
  AcGeVector3d dt = origin - o;
  double tx = dt.dotProduct(x), ty = dt.dotProduct(y);
  auto mp = [&](const AcGePoint2d& p) { return AcGePoint2d(a * p.x + b * p.y + tx, c * p.x + d * p.y + ty); };
  for (const Loop& l : loops) {
    Loop nl;
    for (Edge e : l) {
      if (e.curved) {
        e.c = mp(e.c);
        e.u = mapVec(e.u, a, b, c, d);
        e.v = mapVec(e.v, a, b, c, d);
      } else {
        e.p0 = mp(e.p0);
        e.p1 = mp(e.p1);
      }
      nl.push_back(e);
    }
    r.loops.push_back(std::move(nl));
  }
  return r;
}

namespace {

// Reverses the order of the edges and each edge itself. An arc then starts at its old end: t0 = 0,
// sweep = π/2 becomes t0 = π/2, sweep = -π/2.
void reverseLoop(Loop& l) {
  std::reverse(l.begin(), l.end());
  for (Edge& e : l) {
    if (e.curved) {
      e.t0 += e.sweep;
      e.sweep = -e.sweep;
    } else {
      std::swap(e.p0, e.p1);
    }
  }
}

double loopArea(const Loop& l) {
  Moments m;
  for (const Edge& e : l) edgeMoments(e, m);
  return m.m[0][0];
}

// Whether a point lies inside a polygon (even-odd).
bool inside(const std::vector<AcGePoint2d>& poly, const AcGePoint2d& p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const AcGePoint2d &a = poly[i], &b = poly[j];
    // An edge counts when its ends lie on different sides of the horizontal line through p. The
    // test is half-open, so a corner at p's height is not counted twice, and a horizontal edge
    // never reaches the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

// Outer loops counter-clockwise, loops inside an odd number of others clockwise.
bool Shape::orient() {
  // The tolerance follows the size of the shape; the floor keeps it above zero for a shape shrunk
  // to a point.
  double tol = std::max(size(), 1e-12) * kFlatTolerance;
  auto polys = polygons(tol);
  for (size_t i = 0; i < loops.size(); ++i) {
    int depth = 0;
    // The test below reads the first point of this polygon.
    if (polys[i].empty()) continue;
    // the loops around this one's first point, larger than it
    for (size_t j = 0; j < loops.size(); ++j)
      if (j != i && polys[j].size() > 2 && inside(polys[j], polys[i][0]) && std::fabs(loopArea(loops[j])) > std::fabs(loopArea(loops[i])))
        ++depth;
    double a = loopArea(loops[i]);
    // Even depth needs a positive area and odd depth a negative one. A hole drawn
    // counter-clockwise in a plate has depth 1 and a positive area, so it is reversed and then
    // subtracts.
    if ((depth % 2 == 0) != (a > 0)) reverseLoop(loops[i]);
  }
  double area = this->area();
  // False tells the caller that the loops enclose no usable net area. The limit grows with the
  // square of the size, but not below 1e-12.
  return std::isfinite(area) && area > 1e-12 * std::max(1.0, size() * size());
}

// Any map that keeps the plane a plane: lines stay lines and conic arcs conic arcs, their plane
// coordinates mapped by the 2×2 part of the map in the new plane's frame.
Acad::ErrorStatus Shape::transformBy(const AcGeMatrix3d& m) {
  AcGeVector3d mx = m * xAxis, my = m * yAxis;
  double lx = mx.length();
  // Written as a negation so that NaN is refused as well.
  if (!(lx > 0) || !std::isfinite(lx)) return Acad::eInvalidInput;
  AcGeVector3d nx = mx / lx;
  // Removing the part of my along nx keeps the new axes perpendicular; the shear goes into the
  // coordinates through b below. With mx = (2,0,0) and my = (1,3,0) this gives a = 2, b = 1, d =
  // 3, and the point (1,1) goes to (3,3).
  AcGeVector3d ry = my - nx * my.dotProduct(nx);
  double ly = ry.length();
  // Refuses a map that flattens the plane to a line.
  if (!(ly > 1e-12 * std::max(lx, my.length())) || !std::isfinite(ly)) return Acad::eInvalidInput;
  AcGeVector3d ny = ry / ly;
  // Both a and d are positive, so loops keep their direction in plane coordinates even under a
  // mirroring map. Solid::transformBy has to allow for the mirroring itself.
  double a = lx, b = my.dotProduct(nx), d = ly;  // p' = (a x + b y, d y)
  auto mp = [&](const AcGePoint2d& p) { return AcGePoint2d(a * p.x + b * p.y, d * p.y); };
  auto mv = [&](const AcGeVector2d& v) { return AcGeVector2d(a * v.x + b * v.y, d * v.y); };
  // Members change only from here on, so a refused map leaves the shape as it was.
  origin = m * origin;
  xAxis = nx;
  yAxis = ny;
  for (Loop& l : loops)
    for (Edge& e : l) {
      e.p0 = mp(e.p0);
      e.p1 = mp(e.p1);
      e.c = mp(e.c);
      e.u = mv(e.u);
      e.v = mv(e.v);
    }
  return Acad::eOk;
}

void Shape::addExtents(AcDbExtents& e) const {
  for (const Loop& l : loops)
    for (const Edge& ed : l) {
      if (!ed.curved) {
        // The end of a line is the start of the next edge in a closed loop, so the start is
        // enough.
        e.addPoint(toWorld(ed.p0));
        continue;
      }
      // The box covers 65 samples of the arc, not its exact extremes.
      for (int k = 0; k <= 64; ++k) e.addPoint(toWorld(ed.at(ed.t0 + ed.sweep * k / 64)));
    }
}

// --- loops from curves ---

Edge3 Edge3::reversed() const {
  Edge3 r = *this;
  if (curved) {
    r.t0 = t0 + sweep;
    r.sweep = -sweep;
  } else {
    std::swap(r.p0, r.p1);
  }
  return r;
}

// t0 and sweep stay as they are: an affine map of c + u cos t + v sin t is the same expression in
// the mapped c, u and v.
Acad::ErrorStatus Edge3::transformBy(const AcGeMatrix3d& m) {
  p0 = m * p0;
  p1 = m * p1;
  c = m * c;
  u = m * u;
  v = m * v;
  return Acad::eOk;
}

// Joins edges end to end into closed chains, turning edges round where needed, and makes each
// chain a shape with one loop; a loop inside another is not merged as its hole. Open chains are
// dropped without an error, while a closed chain that is not planar fails the call.
bool shapesFromEdges(std::vector<Edge3> edges, std::vector<Shape>& out) {
  double size = 0;
  {
    AcDbExtents ex;
    for (const Edge3& e : edges) {
      ex.addPoint(e.start());
      ex.addPoint(e.end());
      // A full circle starts and ends at the same point, so without the centre a lone circle would
      // have size 0.
      if (e.curved) ex.addPoint(e.c);
    }
    if (!ex.isEmpty()) size = ex.minPoint().distanceTo(ex.maxPoint());
  }
  const double tol = std::max(1e-9, size * 1e-9);
  std::vector<bool> used(edges.size(), false);
  for (size_t i = 0; i < edges.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    std::vector<Edge3> chain{edges[i]};
    bool grew = true;
    // A chain stops growing as soon as it closes, so a full circle stays a chain of one.
    while (grew && chain.front().start().distanceTo(chain.back().end()) > tol) {
      grew = false;
      // Stops after one edge is added because the chain's end has moved and the search must start
      // again.
      for (size_t j = 0; j < edges.size() && !grew; ++j) {
        if (used[j]) continue;
        if (edges[j].start().distanceTo(chain.back().end()) <= tol) chain.push_back(edges[j]);
        else if (edges[j].end().distanceTo(chain.back().end()) <= tol) chain.push_back(edges[j].reversed());
        else continue;
        used[j] = grew = true;
      }
    }
    if (chain.front().start().distanceTo(chain.back().end()) > tol) continue;
    // the chain's plane: from a curve's normal, else from the polygon of its points
    AcGeVector3d n;
    for (const Edge3& e : chain)
      if (e.curved && n.isZeroLength()) n = e.u.crossProduct(e.v);
    if (n.isZeroLength()) {
      std::vector<AcGePoint3d> pts;
      for (const Edge3& e : chain) pts.push_back(e.start());
      for (size_t k = 0; k < pts.size(); ++k) {
        const auto &a = pts[k], &b = pts[(k + 1) % pts.size()];
        // Newell's sum: the normal of a polygon, convex or not, with twice its area as length. The
        // unit square run counter-clockwise in the xy plane gives (0, 0, 2).
        n += AcGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
      }
    }
    // The chain encloses nothing, for example a line out and the same line back.
    if (n.length() <= 1e-300) continue;
    n = n / n.length();
    Shape s;
    s.origin = chain.front().start();
    s.xAxis = n.perpVector();
    // Taking y as n × x makes x × y equal to n, so the loop's direction agrees with the normal
    // found above.
    s.yAxis = n.crossProduct(s.xAxis);
    auto to2 = [&](const AcGePoint3d& p) { return AcGePoint2d((p - s.origin).dotProduct(s.xAxis), (p - s.origin).dotProduct(s.yAxis)); };
    auto v2 = [&](const AcGeVector3d& v) { return AcGeVector2d(v.dotProduct(s.xAxis), v.dotProduct(s.yAxis)); };
    Loop loop;
    bool planar = true;
    for (const Edge3& e : chain) {
      Edge ed;
      ed.curved = e.curved;
      if (e.curved) {
        if (std::fabs((e.c - s.origin).dotProduct(n)) > tol || std::fabs(e.u.dotProduct(n)) > tol ||
            std::fabs(e.v.dotProduct(n)) > tol)
          planar = false;
        ed.c = to2(e.c);
        ed.u = v2(e.u);
        ed.v = v2(e.v);
        ed.t0 = e.t0;
        ed.sweep = e.sweep;
      } else {
        if (std::fabs((e.p0 - s.origin).dotProduct(n)) > tol || std::fabs((e.p1 - s.origin).dotProduct(n)) > tol)
          planar = false;
        // Too short to keep a direction; the gap it leaves is closed below.
        if (e.p0.distanceTo(e.p1) <= tol) continue;
        ed.p0 = to2(e.p0);
        ed.p1 = to2(e.p1);
      }
      loop.push_back(ed);
    }
    // Shapes already found stay in out.
    if (!planar) return false;
    // close the chain exactly: each edge starts where the previous one ended
    for (size_t k = 0; k < loop.size(); ++k) {
      Edge& next = loop[(k + 1) % loop.size()];
      // Only lines are moved, since an arc's start follows from its centre and axes; a gap before
      // an arc stays, within the tolerance.
      if (!next.curved) next.p0 = loop[k].end();
    }
    s.loops.push_back(std::move(loop));
    if (!s.orient()) continue;
    out.push_back(std::move(s));
  }
  return true;
}

}  // namespace cad::modeler
