// Circles through points and tangent to lines and circles. Each condition is written as
// |C - O| = r + sR (points and circles, s = +1 outside, -1 inside) or n.C - d = sr (lines, s the
// side); differences of the quadratic ones are linear, so every choice of signs leaves a line of
// (cx, cy, r) that meets one quadratic: at most two circles per choice.
#include "ge/tangentcircle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace cad::ge {

namespace {

// Finds circles touching given points, lines and circles, and picks the one whose tangent points
// lie nearest the user's picks. With three conditions, tangentCircle runs through the sign
// choices, solveChoice solves each one algebraically, and satisfies and pickDistance filter and
// rank the answers. With a known radius, tangentCircleOfRadius instead intersects the loci of
// possible centres, and tangentRadii gives the intervals of radii for which such circles exist. A
// Row is one linear equation a . (cx, cy, r) = b. Line directions must have nonzero length before
// the helpers are called, and the public functions check this.
struct Row {
  double a[3];
  double b;
};

// One condition with its sign already chosen. row is filled only for lines; ox, oy and sr only for
// points and circles.
struct Option {
  bool quadratic;
  double ox, oy, sr;  // quadratic: centre and signed radius
  Row row;            // linear
};

AcGeVector2d unitNormal(const AcGeVector2d& d) {
  double l = d.length();
  return {-d.y / l, d.x / l};
}

// Tangent point of the circle (c, r) on a condition, and its distance from the pick.
double pickDistance(const Condition2d& k, const AcGePoint2d& c, double r) {
  if (k.kind == Condition2d::kLine) {
    AcGeVector2d n = unitNormal(k.dir);
    double t = (c.x - k.p.x) * n.x + (c.y - k.p.y) * n.y;
    // A circle touches a line at the foot of the perpendicular from its centre.
    AcGePoint2d foot(c.x - n.x * t, c.y - n.y * t);
    return foot.distanceTo(k.pick);
  }
  AcGeVector2d e = c - k.p;
  double l = e.length();
  // With coinciding centres no tangent direction exists; this is an upper bound on the distance
  // from the pick to any point of the circle.
  if (l == 0) return k.pick.distanceTo(k.p) + k.radius;
  e = e * (1 / l);
  AcGePoint2d t1 = k.p + e * k.radius, t2 = k.p + e * -k.radius;
  // The line through both centres cuts the given circle twice, and the tangent point is the cut at
  // distance r from c. For radius 5 at the origin and c = (3, 0), r = 2 selects (5, 0) and r = 8
  // selects (-5, 0).
  AcGePoint2d t = std::fabs(t1.distanceTo(c) - r) <= std::fabs(t2.distanceTo(c) - r) ? t1 : t2;
  return t.distanceTo(k.pick);
}

// Tests the unsquared conditions without regard to side, so circles touching from outside, from
// inside or around all pass.
bool satisfies(const Condition2d& k, const AcGePoint2d& c, double r, double tol) {
  switch (k.kind) {
    case Condition2d::kPoint: return std::fabs(c.distanceTo(k.p) - r) <= tol;
    case Condition2d::kLine: {
      AcGeVector2d n = unitNormal(k.dir);
      return std::fabs(std::fabs((c.x - k.p.x) * n.x + (c.y - k.p.y) * n.y) - r) <= tol;
    }
    case Condition2d::kCircle: {
      double d = c.distanceTo(k.p);
      return std::fabs(d - (r + k.radius)) <= tol || std::fabs(d - std::fabs(r - k.radius)) <= tol;
    }
  }
  return false;
}

// Solves one choice of signs for (cx, cy, r), appending up to two solutions. It expects exactly
// three options, so when one is quadratic the other two supply the two rows used below. The radii
// may come out negative; the caller drops those.
void solveChoice(const std::vector<Option>& opts, std::vector<std::array<double, 3>>& out) {
  const Option* q0 = nullptr;
  std::vector<Row> rows;
  for (const auto& o : opts) {
    if (o.quadratic && !q0) {
      q0 = &o;
      continue;
    }
    if (!o.quadratic) {
      rows.push_back(o.row);
      continue;
    }
    // Subtracting two quadratic conditions cancels cx^2 + cy^2 - r^2. For points (0, 0) and (4, 0)
    // the row reads -8 cx = -16, the bisector cx = 2.
    Row r;
    r.a[0] = 2 * (q0->ox - o.ox);
    r.a[1] = 2 * (q0->oy - o.oy);
    r.a[2] = 2 * (q0->sr - o.sr);
    r.b = q0->ox * q0->ox + q0->oy * q0->oy - q0->sr * q0->sr - o.ox * o.ox - o.oy * o.oy + o.sr * o.sr;
    rows.push_back(r);
  }
  if (!q0) {  // three lines
    const double(*m)[3] = nullptr;
    double a[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) a[i][j] = rows[i].a[j];
    m = a;
    auto det = [](double x[3][3]) {
      return x[0][0] * (x[1][1] * x[2][2] - x[1][2] * x[2][1]) - x[0][1] * (x[1][0] * x[2][2] - x[1][2] * x[2][0]) +
             x[0][2] * (x[1][0] * x[2][1] - x[1][1] * x[2][0]);
    };
    double d = det(a);
    // The normals are unit vectors and the r coefficients are 1 or -1, so an absolute threshold
    // fits. Three parallel lines end here.
    if (std::fabs(d) < 1e-12) return;
    std::array<double, 3> z;
    for (int c = 0; c < 3; ++c) {
      double t[3][3];
      // Cramer's rule: column c is replaced by the right-hand sides.
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t[i][j] = j == c ? rows[i].b : m[i][j];
      z[c] = det(t) / d;
    }
    out.push_back(z);
    return;
  }
  const Row &r0 = rows[0], &r1 = rows[1];
  // The cross product of the rows is the direction along which both linear conditions keep
  // holding.
  double w[3] = {r0.a[1] * r1.a[2] - r0.a[2] * r1.a[1], r0.a[2] * r1.a[0] - r0.a[0] * r1.a[2],
                 r0.a[0] * r1.a[1] - r0.a[1] * r1.a[0]};
  double g00 = 0, g01 = 0, g11 = 0, n0 = 0, n1 = 0;
  for (int j = 0; j < 3; ++j) {
    g00 += r0.a[j] * r0.a[j];
    g01 += r0.a[j] * r1.a[j];
    g11 += r1.a[j] * r1.a[j];
  }
  n0 = std::sqrt(g00);
  n1 = std::sqrt(g11);
  double wl = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  if (n0 == 0 || n1 == 0 || wl <= 1e-12 * n0 * n1) return;  // dependent conditions
  double det = g00 * g11 - g01 * g01;
  // zp is built from the two rows alone, which makes it the point of the solution line nearest the
  // origin. The determinant equals |w|^2, nonzero after the check above.
  double y0 = (g11 * r0.b - g01 * r1.b) / det, y1 = (g00 * r1.b - g01 * r0.b) / det;
  double zp[3];
  for (int j = 0; j < 3; ++j) zp[j] = r0.a[j] * y0 + r1.a[j] * y1;
  // Putting zp + l w into the kept quadratic condition gives a l^2 + b l + c = 0.
  double px = zp[0] - q0->ox, py = zp[1] - q0->oy, pr = zp[2] + q0->sr;
  double a = w[0] * w[0] + w[1] * w[1] - w[2] * w[2];
  double b = 2 * (px * w[0] + py * w[1] - pr * w[2]);
  double c = px * px + py * py - pr * pr;
  std::vector<double> ls;
  // Here the centre moves exactly as fast as the radius grows, the squared term vanishes and one
  // root is left. Dividing by a would blow up.
  if (std::fabs(a) <= 1e-12 * wl * wl) {
    if (b != 0) ls.push_back(-c / b);
  } else {
    double disc = b * b - 4 * a * c;
    // Rounding can push a double root slightly below zero; without this a circle that just fits
    // would be lost.
    if (disc < 0 && disc > -1e-10 * (b * b + std::fabs(4 * a * c))) disc = 0;
    if (disc >= 0) {
      ls.push_back((-b + std::sqrt(disc)) / (2 * a));
      if (disc > 0) ls.push_back((-b - std::sqrt(disc)) / (2 * a));
    }
  }
  for (double l : ls) out.push_back({zp[0] + l * w[0], zp[1] + l * w[1], zp[2] + l * w[2]});
}

double dot(const AcGeVector2d& a, const AcGeVector2d& b) { return a.x * b.x + a.y * b.y; }

// The floor of 1 keeps tolerances from vanishing near the origin, while large coordinates widen
// them along with their rounding error.
double sizeOf(const Condition2d& a, const Condition2d& b, double radius) {
  return std::max({1.0, std::fabs(a.p.x), std::fabs(a.p.y), a.radius, std::fabs(b.p.x), std::fabs(b.p.y), b.radius,
                   radius});
}

// Where the centres of circles of radius r tangent to a condition lie: a line (p, unit u) or a
// circle (p, rho).
struct Locus {
  bool line;
  AcGePoint2d p;
  AcGeVector2d u;
  double rho;
};

// Centres lie on the two parallels at distance r from a line, or on circles of radius R + r and |R
// - r| about a circle's centre. For R = 5 and r = 2 those are 7 and 3.
std::vector<Locus> lociOf(const Condition2d& k, double r, double tol) {
  std::vector<Locus> out;
  if (k.kind == Condition2d::kLine) {
    AcGeVector2d n = unitNormal(k.dir), u = k.dir * (1 / k.dir.length());
    out.push_back({true, k.p + n * r, u, 0});
    out.push_back({true, k.p + n * -r, u, 0});
    return out;
  }
  out.push_back({false, k.p, {}, k.radius + r});
  // Radius r about the centre itself is the circle itself: no circle that touches it.
  if (std::fabs(k.radius - r) > tol) out.push_back({false, k.p, {}, std::fabs(k.radius - r)});
  return out;
}

// The centres two loci share; where they coincide, the point of the locus nearest `towards`.
void meet(const Locus& a, const Locus& b, const AcGePoint2d& towards, double tol, std::vector<AcGePoint2d>& out) {
  // Puts a line first, so the mixed case below is written once.
  if (!a.line && b.line) return meet(b, a, towards, tol, out);
  if (a.line && b.line) {
    double cross = a.u.x * b.u.y - a.u.y * b.u.x;
    AcGeVector2d w = b.p - a.p;
    if (std::fabs(cross) <= 1e-12) {
      // Parallel loci share centres only if they are the same line; then every point would do, and
      // the one nearest towards is taken.
      if (std::fabs(w.x * a.u.y - w.y * a.u.x) <= tol) out.push_back(a.p + a.u * dot(towards - a.p, a.u));
      return;
    }
    out.push_back(a.p + a.u * ((w.x * b.u.y - w.y * b.u.x) / cross));
    return;
  }
  if (a.line) {
    AcGePoint2d foot = a.p + a.u * dot(b.p - a.p, a.u);
    double h = foot.distanceTo(b.p), d2 = b.rho * b.rho - h * h;
    if (d2 < 0) {
      // A miss within tol counts as touching and gives the foot as a single centre.
      if (h - b.rho > tol) return;
      d2 = 0;
    }
    double d = std::sqrt(d2);
    out.push_back(foot + a.u * d);
    if (d > 0) out.push_back(foot + a.u * -d);
    return;
  }
  AcGeVector2d w = b.p - a.p;
  double D = w.length();
  if (D <= tol) {
    if (std::fabs(a.rho - b.rho) > tol) return;
    AcGeVector2d e = towards - a.p;
    // If towards lies on the common centre, no direction is preferred and +x is used.
    if (e.length() <= tol) e = AcGeVector2d(1, 0);
    out.push_back(a.p + e * (a.rho / e.length()));
    return;
  }
  // x is the distance from a's centre to the common chord, and h2 the square of half its length.
  // With D = 6 and both radii 5, x = 3 and h = 4.
  double x = (D * D + a.rho * a.rho - b.rho * b.rho) / (2 * D), h2 = a.rho * a.rho - x * x;
  if (h2 < 0) {
    // No meeting when the circles are too far apart or one lies inside the other.
    if (D - (a.rho + b.rho) > tol || std::fabs(a.rho - b.rho) - D > tol) return;
    h2 = 0;
  }
  AcGeVector2d e = w * (1 / D), n(-e.y, e.x);
  double h = std::sqrt(h2);
  out.push_back(a.p + e * x + n * h);
  if (h > 0) out.push_back(a.p + e * x + n * -h);
}

bool lineOrCircle(const Condition2d& k) {
  return (k.kind == Condition2d::kLine && k.dir.length() > 0) || (k.kind == Condition2d::kCircle && k.radius > 0);
}

}  // namespace

// Tries each pair of loci and keeps the valid centre with the smallest sum of distances from
// tangent points to picks. centre is written only when the result is true; points are not accepted
// as conditions.
bool tangentCircleOfRadius(const Condition2d& a, const Condition2d& b, double radius, AcGePoint2d& centre) {
  if (!lineOrCircle(a) || !lineOrCircle(b) || !(radius > 0) || !std::isfinite(radius)) return false;
  const double scale = sizeOf(a, b, radius), tol = 1e-9 * scale;
  const AcGePoint2d towards = a.pick + (b.pick - a.pick) * 0.5;
  bool found = false;
  double best = 0;
  for (const Locus& la : lociOf(a, radius, tol))
    for (const Locus& lb : lociOf(b, radius, tol)) {
      std::vector<AcGePoint2d> centres;
      meet(la, lb, towards, tol, centres);
      for (const AcGePoint2d& c : centres) {
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) continue;
        // This tolerance is a hundred times the one given to meet, so centres accepted there as
        // just touching survive.
        if (!satisfies(a, c, radius, 1e-7 * scale) || !satisfies(b, c, radius, 1e-7 * scale)) continue;
        double score = pickDistance(a, c, radius) + pickDistance(b, c, radius);
        if (!found || score < best) {
          found = true;
          best = score;
          centre = c;
        }
      }
    }
  return found;
}

// Returns closed intervals of radii, or none when a condition is not a proper line or circle.
std::vector<std::pair<double, double>> tangentRadii(const Condition2d& a, const Condition2d& b) {
  const double inf = std::numeric_limits<double>::infinity();
  if (!lineOrCircle(a) || !lineOrCircle(b)) return {};
  const double tol = 1e-9 * sizeOf(a, b, 0);
  const Condition2d& p = a.kind == Condition2d::kLine ? a : b;  // a line first
  const Condition2d& q = a.kind == Condition2d::kLine ? b : a;
  if (p.kind == Condition2d::kLine) {
    AcGeVector2d n = unitNormal(p.dir);
    double h = std::fabs(dot(q.p - p.p, n));  // from the line to the other line or centre
    if (q.kind == Condition2d::kCircle) {
      if (h - q.radius > tol) return {{(h - q.radius) / 2, inf}};
      return {{0, inf}};
    }
    AcGeVector2d u = q.dir * (1 / q.dir.length());
    if (std::fabs(n.x * u.x + n.y * u.y) > 1e-12 || h <= tol) return {{0, inf}};  // crossing or one line
    // Between parallel lines the only radius that touches both is half their distance.
    return {{h / 2, h / 2}};
  }
  const double D = p.p.distanceTo(q.p), big = std::max(p.radius, q.radius), small = std::min(p.radius, q.radius);
  if (D - (big + small) > tol) return {{(D - big - small) / 2, inf}};  // apart
  if (D >= big - small - tol) return {{0, inf}};                         // crossing or touching
  // One inside the other: between them, or around the small one inside the big one.
  const double lo1 = (big - small - D) / 2, hi1 = (big - small + D) / 2;
  const double lo2 = (big + small - D) / 2, hi2 = (big + small + D) / 2;
  // The two intervals join when D is at least the small radius. For radii 10 and 2, D = 3 gives
  // 2.5..5.5 and 4.5..7.5, returned as 2.5..7.5; D = 1 leaves 3.5..4.5 and 5.5..6.5 apart.
  if (hi1 >= lo2) return {{lo1, hi2}};
  return {{lo1, hi1}, {lo2, hi2}};
}

// Needs exactly three conditions; centre and radius are written only when a circle is found.
bool tangentCircle(const std::vector<Condition2d>& ks, AcGePoint2d& centre, double& radius) {
  if (ks.size() != 3) return false;
  double scale = 1;
  for (const auto& k : ks) scale = std::max({scale, std::fabs(k.p.x), std::fabs(k.p.y), k.radius});
  for (const auto& k : ks)
    if (k.kind == Condition2d::kLine && k.dir.length() == 0) return false;
  bool found = false;
  double best = 0;
  // Bit i of mask picks the sign of condition i.
  for (int mask = 0; mask < 8; ++mask) {
    std::vector<Option> opts;
    bool skip = false;
    for (int i = 0; i < 3; ++i) {
      const Condition2d& k = ks[i];
      double s = (mask >> i) & 1 ? -1 : 1;
      Option o{};
      if (k.kind == Condition2d::kLine) {
        AcGeVector2d n = unitNormal(k.dir);
        o.quadratic = false;
        // n . C - s r = d. For the line y = 0 directed along +x, s = 1 puts the centre above at cy
        // = r, and s = -1 below.
        o.row = Row{{n.x, n.y, -s}, n.x * k.p.x + n.y * k.p.y};
      } else {
        // A point has no inside, so the negative sign would only repeat work. With three points a
        // single mask remains.
        if (k.kind == Condition2d::kPoint && s < 0) skip = true;
        o.quadratic = true;
        o.ox = k.p.x;
        o.oy = k.p.y;
        o.sr = s * k.radius;
      }
      opts.push_back(o);
    }
    if (skip) continue;
    std::vector<std::array<double, 3>> sols;
    solveChoice(opts, sols);
    for (const auto& z : sols) {
      AcGePoint2d c(z[0], z[1]);
      double r = z[2];
      // Dropping negative radii loses nothing: the same circle appears with a positive radius when
      // the signs of the lines and circles are flipped.
      if (!std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y) || r <= 1e-9 * scale) continue;
      bool ok = true;
      for (const auto& k : ks) ok = ok && satisfies(k, c, r, 1e-7 * scale);
      if (!ok) continue;
      double score = 0;
      for (const auto& k : ks)
        if (k.kind != Condition2d::kPoint) score += pickDistance(k, c, r);
      if (!found || score < best) {
        found = true;
        best = score;
        centre = c;
        radius = r;
      }
    }
  }
  return found;
}

}  // namespace cad::ge
