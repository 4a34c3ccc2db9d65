// Host internals: unite, intersect and subtract of plane shapes on their flattened outlines. The
// edges of both outlines are split where they meet, each piece is kept or dropped by where its
// middle lies (inside, outside, or on an edge of the other shape running the same or the other
// way), and the kept pieces are linked into loops again.
#include <algorithm>
#include <cmath>

#include "db/modeler.h"

namespace cad::modeler {

namespace {

struct Seg {
  AcGePoint2d p, q;
};

double cross(const AcGeVector2d& a, const AcGeVector2d& b) { return a.x * b.y - a.y * b.x; }

std::vector<Seg> segmentsOf(const std::vector<std::vector<AcGePoint2d>>& polys) {
  std::vector<Seg> out;
  for (const auto& poly : polys)
    for (size_t i = 0; i < poly.size(); ++i) {
      const AcGePoint2d &p = poly[i], &q = poly[(i + 1) % poly.size()];
      if (!(p == q)) out.push_back({p, q});
    }
  return out;
}

// Each segment cut at the points where segments of the other set meet it.
void split(std::vector<Seg>& a, std::vector<Seg>& b, double eps) {
  std::vector<std::vector<std::pair<double, AcGePoint2d>>> ca(a.size()), cb(b.size());
  auto paramOn = [](const Seg& s, const AcGePoint2d& x) {
    AcGeVector2d r = s.q - s.p;
    return ((x.x - s.p.x) * r.x + (x.y - s.p.y) * r.y) / (r.x * r.x + r.y * r.y);
  };
  for (size_t i = 0; i < a.size(); ++i) {
    const Seg& s = a[i];
    AcGeVector2d r = s.q - s.p;
    double lr = r.length();
    for (size_t j = 0; j < b.size(); ++j) {
      const Seg& t = b[j];
      AcGeVector2d w = t.q - t.p;
      // quick reject by boxes
      if (std::max(t.p.x, t.q.x) < std::min(s.p.x, s.q.x) - eps || std::min(t.p.x, t.q.x) > std::max(s.p.x, s.q.x) + eps ||
          std::max(t.p.y, t.q.y) < std::min(s.p.y, s.q.y) - eps || std::min(t.p.y, t.q.y) > std::max(s.p.y, s.q.y) + eps)
        continue;
      double lw = w.length(), d = cross(r, w);
      AcGeVector2d pq = t.p - s.p;
      if (std::fabs(d) > 1e-12 * lr * lw) {
        double u = cross(pq, w) / d, v = cross(pq, r) / d;
        double eu = eps / lr, ev = eps / lw;
        if (u < -eu || u > 1 + eu || v < -ev || v > 1 + ev) continue;
        AcGePoint2d x = s.p + r * std::clamp(u, 0.0, 1.0);
        // an end point of either segment stays as it is
        if (v <= ev) x = t.p;
        else if (v >= 1 - ev) x = t.q;
        if (u <= eu) x = s.p;
        else if (u >= 1 - eu) x = s.q;
        ca[i].push_back({paramOn(s, x), x});
        cb[j].push_back({paramOn(t, x), x});
      } else if (std::fabs(cross(pq, r)) <= eps * lr) {
        // collinear: each one's end points that lie on the other
        for (const AcGePoint2d& x : {t.p, t.q}) ca[i].push_back({paramOn(s, x), x});
        for (const AcGePoint2d& x : {s.p, s.q}) cb[j].push_back({paramOn(t, x), x});
      }
    }
  }
  auto cut = [eps](std::vector<Seg>& segs, std::vector<std::vector<std::pair<double, AcGePoint2d>>>& cuts) {
    std::vector<Seg> out;
    for (size_t i = 0; i < segs.size(); ++i) {
      auto& c = cuts[i];
      std::sort(c.begin(), c.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
      AcGePoint2d from = segs[i].p;
      for (const auto& [t, x] : c) {
        if (t <= 0 || t >= 1 || x.distanceTo(from) <= eps || x.distanceTo(segs[i].q) <= eps) continue;
        out.push_back({from, x});
        from = x;
      }
      out.push_back({from, segs[i].q});
    }
    segs = std::move(out);
  };
  cut(a, ca);
  cut(b, cb);
}

// 1 inside, -1 outside, 2 on an edge running the same way, -2 on an edge running the other way.
int classify(const Seg& s, const std::vector<Seg>& other, double eps) {
  AcGePoint2d m((s.p.x + s.q.x) / 2, (s.p.y + s.q.y) / 2);
  AcGeVector2d dir = s.q - s.p;
  for (const Seg& o : other) {
    AcGeVector2d w = o.q - o.p;
    double lw = w.length();
    double t = ((m.x - o.p.x) * w.x + (m.y - o.p.y) * w.y) / (lw * lw);
    if (t < 0 || t > 1) continue;
    if (std::fabs(cross(w, m - o.p)) / lw > eps) continue;
    if (std::fabs(cross(w, dir)) > 1e-6 * lw * dir.length()) continue;
    return (w.x * dir.x + w.y * dir.y) > 0 ? 2 : -2;
  }
  int winding = 0;
  for (const Seg& o : other) {
    if (o.p.y <= m.y) {
      if (o.q.y > m.y && cross(o.q - o.p, m - o.p) > 0) ++winding;
    } else if (o.q.y <= m.y && cross(o.q - o.p, m - o.p) < 0) {
      --winding;
    }
  }
  return winding > 0 ? 1 : -1;
}

}  // namespace

bool combine(const Shape& a, const Shape& b, int op, Shape& out) {
  AcGeVector3d na = a.normal(), nb = b.normal();
  double size = std::max(a.size(), b.size());
  double eps = std::max(size, 1e-12) * 1e-9;
  if (na.crossProduct(nb).length() > 1e-9 || std::fabs((b.origin - a.origin).dotProduct(na)) > eps * 1e3) return false;
  Shape bb = b.inFrame(a.origin, a.xAxis, a.yAxis);
  double tol = std::max(size, 1e-12) * kFlatTolerance;
  std::vector<Seg> sa = segmentsOf(a.polygons(tol)), sb = segmentsOf(bb.polygons(tol));
  const std::vector<Seg> oa = sa, ob = sb;
  split(sa, sb, eps);
  std::vector<Seg> kept;
  for (const Seg& s : sa) {
    int c = classify(s, ob, eps);
    bool keep = op == 0 ? (c == -1 || c == 2) : op == 1 ? (c == 1 || c == 2) : (c == -1 || c == -2);
    if (keep) kept.push_back(s);
  }
  for (const Seg& s : sb) {
    int c = classify(s, oa, eps);
    if (op == 0 && c == -1) kept.push_back(s);
    if (op == 1 && c == 1) kept.push_back(s);
    if (op == 2 && c == 1) kept.push_back({s.q, s.p});
  }
  // link into loops
  std::vector<bool> used(kept.size(), false);
  out = Shape();
  out.origin = a.origin;
  out.xAxis = a.xAxis;
  out.yAxis = a.yAxis;
  const double link = eps * 10;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    std::vector<AcGePoint2d> pts{kept[i].p};
    AcGePoint2d end = kept[i].q;
    bool closed = false;
    while (!closed) {
      if (end.distanceTo(pts.front()) <= link) {
        closed = true;
        break;
      }
      size_t next = kept.size();
      for (size_t j = 0; j < kept.size(); ++j)
        if (!used[j] && kept[j].p.distanceTo(end) <= link) {
          next = j;
          break;
        }
      if (next == kept.size()) break;
      used[next] = true;
      pts.push_back(kept[next].p);
      end = kept[next].q;
    }
    if (!closed || pts.size() < 3) continue;
    // drop points in the middle of straight runs
    std::vector<AcGePoint2d> clean;
    for (size_t k = 0; k < pts.size(); ++k) {
      const AcGePoint2d &p = pts[(k + pts.size() - 1) % pts.size()], &x = pts[k], &q = pts[(k + 1) % pts.size()];
      AcGeVector2d d = q - p;
      if (std::fabs(cross(d, x - p)) <= eps * d.length() && ((x - p).x * d.x + (x - p).y * d.y) > 0 &&
          ((q - x).x * d.x + (q - x).y * d.y) > 0)
        continue;
      clean.push_back(x);
    }
    if (clean.size() < 3) continue;
    Loop loop;
    for (size_t k = 0; k < clean.size(); ++k) {
      Edge e;
      e.p0 = clean[k];
      e.p1 = clean[(k + 1) % clean.size()];
      loop.push_back(e);
    }
    out.loops.push_back(std::move(loop));
  }
  double area = out.area();
  return !out.loops.empty() && area > 1e-12 * std::max(1.0, size * size);
}

}  // namespace cad::modeler
