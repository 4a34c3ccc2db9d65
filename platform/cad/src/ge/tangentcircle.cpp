// Circles through points and tangent to lines and circles. Each condition is written as
// |C - O| = r + sR (points and circles, s = +1 outside, -1 inside) or n.C - d = sr (lines, s the
// side); differences of the quadratic ones are linear, so every choice of signs leaves a line of
// (cx, cy, r) that meets one quadratic: at most two circles per choice.
#include "ge/tangentcircle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cad::ge {

namespace {

struct Row {
  double a[3];
  double b;
};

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
    AcGePoint2d foot(c.x - n.x * t, c.y - n.y * t);
    return foot.distanceTo(k.pick);
  }
  AcGeVector2d e = c - k.p;
  double l = e.length();
  if (l == 0) return k.pick.distanceTo(k.p) + k.radius;
  e = e * (1 / l);
  AcGePoint2d t1 = k.p + e * k.radius, t2 = k.p + e * -k.radius;
  AcGePoint2d t = std::fabs(t1.distanceTo(c) - r) <= std::fabs(t2.distanceTo(c) - r) ? t1 : t2;
  return t.distanceTo(k.pick);
}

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
    if (std::fabs(d) < 1e-12) return;
    std::array<double, 3> z;
    for (int c = 0; c < 3; ++c) {
      double t[3][3];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t[i][j] = j == c ? rows[i].b : m[i][j];
      z[c] = det(t) / d;
    }
    out.push_back(z);
    return;
  }
  const Row &r0 = rows[0], &r1 = rows[1];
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
  double y0 = (g11 * r0.b - g01 * r1.b) / det, y1 = (g00 * r1.b - g01 * r0.b) / det;
  double zp[3];
  for (int j = 0; j < 3; ++j) zp[j] = r0.a[j] * y0 + r1.a[j] * y1;
  double px = zp[0] - q0->ox, py = zp[1] - q0->oy, pr = zp[2] + q0->sr;
  double a = w[0] * w[0] + w[1] * w[1] - w[2] * w[2];
  double b = 2 * (px * w[0] + py * w[1] - pr * w[2]);
  double c = px * px + py * py - pr * pr;
  std::vector<double> ls;
  if (std::fabs(a) <= 1e-12 * wl * wl) {
    if (b != 0) ls.push_back(-c / b);
  } else {
    double disc = b * b - 4 * a * c;
    if (disc < 0 && disc > -1e-10 * (b * b + std::fabs(4 * a * c))) disc = 0;
    if (disc >= 0) {
      ls.push_back((-b + std::sqrt(disc)) / (2 * a));
      if (disc > 0) ls.push_back((-b - std::sqrt(disc)) / (2 * a));
    }
  }
  for (double l : ls) out.push_back({zp[0] + l * w[0], zp[1] + l * w[1], zp[2] + l * w[2]});
}

}  // namespace

bool tangentCircle(const std::vector<Condition2d>& ks, AcGePoint2d& centre, double& radius) {
  if (ks.size() != 3) return false;
  double scale = 1;
  for (const auto& k : ks) scale = std::max({scale, std::fabs(k.p.x), std::fabs(k.p.y), k.radius});
  for (const auto& k : ks)
    if (k.kind == Condition2d::kLine && k.dir.length() == 0) return false;
  bool found = false;
  double best = 0;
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
        o.row = Row{{n.x, n.y, -s}, n.x * k.p.x + n.y * k.p.y};
      } else {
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
