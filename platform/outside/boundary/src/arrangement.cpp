// The loop engine: pieces split where they cross or touch (a grid finds the candidate pairs),
// ends snapped, duplicates and loose ends removed; half-edges sorted around every point, faces
// traced, and a horizontal ray (with the edges filed in square cells) that finds the face around a
// point and the face around every group of geometry.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "geom.h"

namespace boundary {

using namespace detail;

namespace {

struct Edge {
  int u = 0, v = 0;
  Curve geo;  // runs from u to v
  Box box;
  bool live = true;
  int comp = -1;
};

struct Cycle {
  std::vector<int> halfEdges;
  double area = 0;
  int comp = -1;
  bool outer = false;  // the outside of its group (clockwise)
  Point leftmost;
};

// Finds points within `snap` of each other by a hash of cells of that size.
class VertexSnap {
 public:
  VertexSnap(Point origin, double snap, std::vector<Point>& verts) : o_(origin), s_(snap), verts_(verts) {}
  int at(Point p) {
    int64_t ix = cell(p.x - o_.x), iy = cell(p.y - o_.y);
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy) {
        auto it = cells_.find(key(ix + dx, iy + dy));
        if (it == cells_.end()) continue;
        for (int v : it->second)
          if (dist(verts_[v], p) <= s_) return v;
      }
    verts_.push_back(p);
    int id = static_cast<int>(verts_.size()) - 1;
    cells_[key(ix, iy)].push_back(id);
    return id;
  }

 private:
  int64_t cell(double d) const { return static_cast<int64_t>(std::floor(d / s_)); }
  static uint64_t key(int64_t x, int64_t y) {
    return (static_cast<uint64_t>(x) << 32) ^ (static_cast<uint64_t>(y) & 0xffffffffu);
  }
  Point o_;
  double s_;
  std::vector<Point>& verts_;
  std::unordered_map<uint64_t, std::vector<int>> cells_;
};

int findRoot(std::vector<int>& parent, int x) {
  while (parent[x] != x) {
    parent[x] = parent[parent[x]];
    x = parent[x];
  }
  return x;
}

}  // namespace

struct Arrangement::Impl {
  double snap = 1e-6;
  std::vector<Point> verts;
  std::vector<Edge> edges;
  std::vector<int> degree;
  std::vector<std::vector<int>> out;  // per point, outgoing half-edges counter-clockwise
  std::vector<double> angle;          // per half-edge, direction where it leaves its point
  std::vector<int> next, cycleOf;
  std::vector<Cycle> cycles;
  std::vector<int> outerOf;  // per group, its outer cycle
  // Square cells for the ray, about one per edge: the edges and points near each.
  Point gridOrigin;
  double cellSide = 1;
  int cols = 0, rows = 0;
  std::vector<std::vector<int>> cellEdges, cellVerts;
  int col(double x) const { return std::clamp(static_cast<int>((x - gridOrigin.x) / cellSide), 0, cols - 1); }
  int row(double y) const { return std::clamp(static_cast<int>((y - gridOrigin.y) / cellSide), 0, rows - 1); }
  bool inGrid(Point p) const {
    return cols > 0 && p.x >= gridOrigin.x && p.y >= gridOrigin.y && p.x <= gridOrigin.x + cols * cellSide &&
           p.y <= gridOrigin.y + rows * cellSide;
  }
  mutable std::vector<int> faceOfGroup;  // memo: -2 not yet known, -1 outside everything

  int origin(int h) const { return h & 1 ? edges[h >> 1].v : edges[h >> 1].u; }
  int dest(int h) const { return h & 1 ? edges[h >> 1].u : edges[h >> 1].v; }
  Curve curveOf(int h) const {
    Curve c = edges[h >> 1].geo;
    if (h & 1) {
      std::swap(c.a, c.b);
      if (c.arc) {
        c.a0 += c.sweep;
        c.sweep = -c.sweep;
      }
    }
    return c;
  }

  void build(std::vector<Curve>& curves, const std::function<void()>& progress, double extent);
  void split(const std::vector<Curve>& curves, Box all);
  void prune();
  void traceFaces();
  void fileCells();
  int rayFace(Point q, int skipGroup) const;
  int groupFace(int group) const;
  Loop loopOf(const Cycle& c) const;
};

void Arrangement::Impl::build(std::vector<Curve>& curves, const std::function<void()>& progress, double extent) {
  Box all;
  for (const auto& c : curves) {
    Box b = c.box();
    all.add({b.x0, b.y0});
    all.add({b.x1, b.y1});
  }
  if (curves.empty()) return;
  snap = 1e-6 * std::max({1.0, all.x1 - all.x0, all.y1 - all.y0, std::isfinite(extent) ? extent : 0.0});
  curves.erase(std::remove_if(curves.begin(), curves.end(), [&](const Curve& c) { return c.length() <= snap; }),
               curves.end());
  split(curves, all);
  if (progress) progress();
  prune();
  traceFaces();
  if (progress) progress();
  fileCells();
}

void Arrangement::Impl::split(const std::vector<Curve>& curves, Box all) {
  size_t n = curves.size();
  std::vector<Box> boxes(n);
  for (size_t i = 0; i < n; ++i) {
    boxes[i] = curves[i].box();
    boxes[i].grow(2 * snap);
  }
  all.grow(4 * snap);
  // A grid of square cells, about one per curve; a pair is tested in the cell holding the
  // lower-left corner of the overlap of their boxes, so once.
  double wx = all.x1 - all.x0, wy = all.y1 - all.y0;
  double side = std::sqrt(wx * wy / std::max<size_t>(n, 1));
  int gx = std::clamp(static_cast<int>(wx / side), 1, 4096), gy = std::clamp(static_cast<int>(wy / side), 1, 4096);
  while (static_cast<size_t>(gx) * gy > 4 * n + 16) {
    gx = std::max(1, gx / 2);
    gy = std::max(1, gy / 2);
  }
  double cw = wx / gx, ch = wy / gy;
  auto cx = [&](double x) { return std::clamp(static_cast<int>((x - all.x0) / cw), 0, gx - 1); };
  auto cy = [&](double y) { return std::clamp(static_cast<int>((y - all.y0) / ch), 0, gy - 1); };
  std::vector<std::vector<int>> cells(static_cast<size_t>(gx) * gy);
  for (size_t i = 0; i < n; ++i)
    for (int y = cy(boxes[i].y0); y <= cy(boxes[i].y1); ++y)
      for (int x = cx(boxes[i].x0); x <= cx(boxes[i].x1); ++x) cells[static_cast<size_t>(y) * gx + x].push_back(static_cast<int>(i));

  std::vector<std::vector<std::pair<double, Point>>> cuts(n);
  for (size_t i = 0; i < n; ++i) {
    cuts[i].push_back({0.0, curves[i].a});
    cuts[i].push_back({1.0, curves[i].b});
  }
  std::vector<Hit> hits;
  for (int y = 0; y < gy; ++y)
    for (int x = 0; x < gx; ++x) {
      const auto& cell = cells[static_cast<size_t>(y) * gx + x];
      for (size_t p = 0; p < cell.size(); ++p)
        for (size_t q = p + 1; q < cell.size(); ++q) {
          int i = cell[p], j = cell[q];
          if (!boxes[i].overlaps(boxes[j])) continue;
          if (cx(std::max(boxes[i].x0, boxes[j].x0)) != x || cy(std::max(boxes[i].y0, boxes[j].y0)) != y) continue;
          hits.clear();
          intersect(curves[i], curves[j], snap, hits);
          for (const auto& h : hits) {
            cuts[i].push_back({h.ta, h.p});
            cuts[j].push_back({h.tb, h.p});
          }
        }
    }

  VertexSnap vs({all.x0, all.y0}, snap, verts);
  std::unordered_map<uint64_t, std::vector<int>> byEnds;  // duplicates: same ends, same middle
  auto addEdge = [&](int u, int v, Curve geo) {
    if (u == v) return;
    uint64_t k = (static_cast<uint64_t>(std::min(u, v)) << 32) | static_cast<uint32_t>(std::max(u, v));
    Point mid = geo.at(0.5);
    auto& same = byEnds[k];
    for (int e : same)
      if (dist(edges[e].geo.at(0.5), mid) <= 4 * snap) return;
    if (!geo.arc) {
      geo.a = verts[u];
      geo.b = verts[v];
    }
    Edge e;
    e.u = u;
    e.v = v;
    e.geo = geo;
    e.box = geo.box();
    e.box.add(verts[u]);
    e.box.add(verts[v]);
    same.push_back(static_cast<int>(edges.size()));
    edges.push_back(e);
  };
  for (size_t i = 0; i < n; ++i) {
    auto& cs = cuts[i];
    std::sort(cs.begin(), cs.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<int> ids;
    for (const auto& c : cs) ids.push_back(vs.at(c.second));
    for (size_t k = 0; k + 1 < cs.size(); ++k) {
      double t0 = cs[k].first, t1 = cs[k + 1].first;
      Curve part = curves[i].part(t0, t1);
      if (ids[k] == ids[k + 1]) {
        if (part.length() <= 4 * snap) continue;  // a zero-length piece
        // A part that comes back to its start (a whole circle): split at its middle.
        int m = vs.at(part.at(0.5));
        addEdge(ids[k], m, part.part(0, 0.5));
        addEdge(m, ids[k + 1], part.part(0.5, 1));
        continue;
      }
      addEdge(ids[k], ids[k + 1], part);
    }
  }
}

void Arrangement::Impl::prune() {
  degree.assign(verts.size(), 0);
  std::vector<std::vector<int>> adj(verts.size());
  for (size_t e = 0; e < edges.size(); ++e) {
    ++degree[edges[e].u];
    ++degree[edges[e].v];
    adj[edges[e].u].push_back(static_cast<int>(e));
    adj[edges[e].v].push_back(static_cast<int>(e));
  }
  std::vector<int> queue;
  for (size_t v = 0; v < verts.size(); ++v)
    if (degree[v] == 1) queue.push_back(static_cast<int>(v));
  while (!queue.empty()) {
    int v = queue.back();
    queue.pop_back();
    if (degree[v] != 1) continue;
    for (int e : adj[v]) {
      if (!edges[e].live) continue;
      edges[e].live = false;
      int w = edges[e].u == v ? edges[e].v : edges[e].u;
      --degree[v];
      if (--degree[w] == 1) queue.push_back(w);
      break;
    }
  }
}

void Arrangement::Impl::traceFaces() {
  size_t nh = edges.size() * 2;
  out.assign(verts.size(), {});
  angle.assign(nh, 0);
  std::vector<double> bend(nh, 0);
  for (size_t e = 0; e < edges.size(); ++e) {
    if (!edges[e].live) continue;
    for (int d = 0; d < 2; ++d) {
      int h = static_cast<int>(2 * e + d);
      Curve c = curveOf(h);
      Point t = c.tangent(0);
      double a = norm2pi(std::atan2(t.y, t.x));
      if (a > kTwoPi - 1e-9) a = 0;
      angle[h] = a;
      bend[h] = c.curvature();
      out[origin(h)].push_back(h);
    }
  }
  std::vector<int> pos(nh, -1);
  for (auto& o : out) {
    std::sort(o.begin(), o.end(), [&](int l, int r) { return angle[l] < angle[r]; });
    // Pieces leaving in one direction (tangent arcs, a line along an arc): the one bending
    // clockwise comes first.
    for (size_t s = 0; s < o.size();) {
      size_t e = s + 1;
      while (e < o.size() && angle[o[e]] - angle[o[s]] <= 1e-9) ++e;
      if (e - s > 1) std::sort(o.begin() + s, o.begin() + e, [&](int l, int r) { return bend[l] < bend[r]; });
      s = e;
    }
    for (size_t k = 0; k < o.size(); ++k) pos[o[k]] = static_cast<int>(k);
  }
  // The next half-edge of a face (face on the left): at the end point, the one just clockwise
  // of the way back.
  next.assign(nh, -1);
  for (size_t h = 0; h < nh; ++h) {
    if (pos[h] < 0) continue;
    int twin = static_cast<int>(h ^ 1);
    const auto& o = out[origin(twin)];
    int k = pos[twin];
    next[h] = o[(k + o.size() - 1) % o.size()];
  }
  // Groups of connected edges.
  std::vector<int> parent(verts.size());
  for (size_t v = 0; v < verts.size(); ++v) parent[v] = static_cast<int>(v);
  for (const auto& e : edges)
    if (e.live) parent[findRoot(parent, e.u)] = findRoot(parent, e.v);
  std::vector<int> groupOfRoot(verts.size(), -1);
  int groups = 0;
  for (auto& e : edges) {
    if (!e.live) continue;
    int r = findRoot(parent, e.u);
    if (groupOfRoot[r] < 0) groupOfRoot[r] = groups++;
    e.comp = groupOfRoot[r];
  }
  // Faces, their areas (relative to a near point, for precision) and leftmost points.
  cycleOf.assign(nh, -1);
  Point ref = verts.empty() ? Point{} : verts.front();
  for (size_t h0 = 0; h0 < nh; ++h0) {
    if (pos[h0] < 0 || cycleOf[h0] >= 0) continue;
    Cycle cyc;
    cyc.comp = edges[h0 >> 1].comp;
    cyc.leftmost = verts[origin(static_cast<int>(h0))];
    int id = static_cast<int>(cycles.size());
    for (int h = static_cast<int>(h0); cycleOf[h] < 0 && cyc.halfEdges.size() <= nh; h = next[h]) {
      cycleOf[h] = id;
      cyc.halfEdges.push_back(h);
      Curve c = curveOf(h);
      Point a = verts[origin(h)] - ref, b = verts[dest(h)] - ref;
      if (!c.arc) {
        cyc.area += 0.5 * cross(a, b);
      } else {
        Point cc = c.c - ref;
        double a1 = c.a0 + c.sweep;
        cyc.area += 0.5 * (c.r * c.r * c.sweep + c.r * cc.x * (std::sin(a1) - std::sin(c.a0)) -
                           c.r * cc.y * (std::cos(a1) - std::cos(c.a0)));
        double t;
        if (c.spans(kPi, 0, t) && c.c.x - c.r < cyc.leftmost.x) cyc.leftmost = {c.c.x - c.r, c.c.y};
      }
      Point o = verts[origin(h)];
      if (o.x < cyc.leftmost.x) cyc.leftmost = o;
    }
    cycles.push_back(std::move(cyc));
  }
  outerOf.assign(groups, -1);
  for (size_t c = 0; c < cycles.size(); ++c) {
    int g = cycles[c].comp;
    if (outerOf[g] < 0 || cycles[c].area < cycles[outerOf[g]].area) outerOf[g] = static_cast<int>(c);
  }
  for (int c : outerOf)
    if (c >= 0) cycles[c].outer = true;
  faceOfGroup.assign(groups, -2);
}

void Arrangement::Impl::fileCells() {
  Box all;
  size_t live = 0;
  for (const auto& e : edges)
    if (e.live) {
      all.add({e.box.x0, e.box.y0});
      all.add({e.box.x1, e.box.y1});
      ++live;
    }
  if (!live) return;
  all.grow(4 * snap);
  double wx = all.x1 - all.x0, wy = all.y1 - all.y0;
  cellSide = std::max(std::sqrt(wx * wy / static_cast<double>(live)), std::max(wx, wy) / 4096);
  cols = std::max(1, static_cast<int>(std::ceil(wx / cellSide)));
  rows = std::max(1, static_cast<int>(std::ceil(wy / cellSide)));
  gridOrigin = {all.x0, all.y0};
  cellEdges.assign(static_cast<size_t>(cols) * rows, {});
  cellVerts.assign(static_cast<size_t>(cols) * rows, {});
  for (size_t e = 0; e < edges.size(); ++e) {
    if (!edges[e].live) continue;
    const Box& b = edges[e].box;
    for (int y = row(b.y0 - 2 * snap); y <= row(b.y1 + 2 * snap); ++y)
      for (int x = col(b.x0 - 2 * snap); x <= col(b.x1 + 2 * snap); ++x)
        cellEdges[static_cast<size_t>(y) * cols + x].push_back(static_cast<int>(e));
  }
  for (size_t v = 0; v < verts.size(); ++v) {
    if (degree[v] == 0) continue;
    const Point& p = verts[v];
    for (int y = row(p.y - 2 * snap); y <= row(p.y + 2 * snap); ++y)
      for (int x = col(p.x - 2 * snap); x <= col(p.x + 2 * snap); ++x)
        cellVerts[static_cast<size_t>(y) * cols + x].push_back(static_cast<int>(v));
  }
}

// The face that a ray from q towards -x enters first, skipping one group's edges: the cycle of
// the half-edge that has q on its left, or -1 when the ray meets nothing.
int Arrangement::Impl::rayFace(Point q, int skipGroup) const {
  if (!inGrid(q)) return -1;
  const double tol = 2 * snap;
  double best = -1e300;
  int bestHalf = -1, bestVert = -1;
  const int r = row(q.y);
  // Cells from q's leftwards, while a nearer hit than the best so far can still lie in the next
  // cell (an edge met in one cell may cross the ray in a cell further left).
  for (int c = col(q.x); c >= 0 && best < gridOrigin.x + (c + 1) * cellSide; --c) {
    size_t cell = static_cast<size_t>(r) * cols + c;
    for (int e : cellEdges[cell]) {
      const Edge& ed = edges[e];
      if (ed.comp == skipGroup || ed.box.x0 >= q.x || ed.box.x1 <= best || ed.box.y0 > q.y + tol ||
          ed.box.y1 < q.y - tol)
        continue;
      Point pu = verts[ed.u], pv = verts[ed.v];
      if (!ed.geo.arc) {
        // Ends near the ray count as points (below); a line counts where it crosses.
        if (std::fabs(pu.y - q.y) <= tol || std::fabs(pv.y - q.y) <= tol) continue;
        if ((pu.y < q.y) == (pv.y < q.y)) continue;
        double x = pu.x + (q.y - pu.y) * (pv.x - pu.x) / (pv.y - pu.y);
        if (x >= q.x || x <= best) continue;
        best = x;
        bestHalf = pv.y < pu.y ? 2 * e : 2 * e + 1;  // the one running down has q on its left
        bestVert = -1;
        continue;
      }
      const Curve& cv = ed.geo;
      double dy = q.y - cv.c.y;
      if (std::fabs(dy) >= cv.r) continue;
      double dx = std::sqrt(cv.r * cv.r - dy * dy);
      for (double sx : {-1.0, 1.0}) {
        Point x{cv.c.x + sx * dx, q.y};
        if (x.x >= q.x || x.x <= best) continue;
        if (dist(x, pu) <= tol || dist(x, pv) <= tol) continue;
        double t;
        if (!cv.spans(std::atan2(dy, sx * dx), 0, t)) continue;
        Point tan = cv.tangent(t);
        if (std::fabs(tan.y) < 1e-12) continue;  // grazing
        best = x.x;
        bestHalf = tan.y < 0 ? 2 * e : 2 * e + 1;
        bestVert = -1;
      }
    }
    for (int v : cellVerts[cell]) {
      const Point& p = verts[v];
      if (p.x >= q.x || p.x <= best || std::fabs(p.y - q.y) > tol) continue;
      int h0 = out[v].front();
      if (edges[h0 >> 1].comp == skipGroup) continue;
      best = p.x;
      bestVert = v;
      bestHalf = -1;
    }
  }
  if (bestVert >= 0) {
    // The sector of the point that holds the direction to q; its face is left of the half-edge
    // that opens it, the one met last turning counter-clockwise from that direction. A half-edge
    // counts by its chord to a point beyond the tolerance, not by its tangent: an arc that leaves
    // along the ray lies on the side it bends to, whatever the rounding of its tangent.
    const Point v = verts[bestVert];
    const double phi = std::atan2(q.y - v.y, q.x - v.x);
    double widest = -1;
    for (int h : out[bestVert]) {
      const Curve c = curveOf(h);
      const Point a = c.at(0), b = c.at(std::min(0.5, 2 * tol / c.length()));
      const double turn = norm2pi(std::atan2(b.y - a.y, b.x - a.x) - phi);
      if (turn > widest) {
        widest = turn;
        bestHalf = h;
      }
    }
  }
  return bestHalf < 0 ? -1 : cycleOf[bestHalf];
}

// The bounded face that holds a group of geometry, or -1. A group beside another group in one
// face climbs to that group's face; no recursion.
int Arrangement::Impl::groupFace(int group) const {
  std::vector<int> chain;
  int cur = group, result = -1;
  for (;;) {
    if (faceOfGroup[cur] != -2) {
      result = faceOfGroup[cur];
      break;
    }
    chain.push_back(cur);
    int c = rayFace(cycles[outerOf[cur]].leftmost, cur);
    if (c < 0 || !cycles[c].outer) {
      result = c;
      break;
    }
    cur = cycles[c].comp;
    if (chain.size() > outerOf.size()) break;  // cannot happen in a plane; never loop
  }
  for (int g : chain) faceOfGroup[g] = result;
  return result;
}

Loop Arrangement::Impl::loopOf(const Cycle& cyc) const {
  Loop l;
  l.area = std::fabs(cyc.area);
  for (int h : cyc.halfEdges) {
    Curve c = curveOf(h);
    Segment s;
    s.from = verts[origin(h)];
    s.to = verts[dest(h)];
    if (c.arc) {
      s.arc = true;
      s.centre = c.c;
      s.radius = c.r;
      s.ccw = c.sweep > 0;
      double a1 = c.a0 + c.sweep;
      s.start = norm2pi(s.ccw ? c.a0 : a1);
      s.end = norm2pi(s.ccw ? a1 : c.a0);
    }
    l.segments.push_back(s);
  }
  return l;
}

Arrangement::Arrangement(const std::vector<Piece>& pieces, const std::function<void()>& progress, double extent)
    : impl_(std::make_unique<Impl>()) {
  std::vector<Curve> curves;
  curves.reserve(pieces.size());
  for (const auto& p : pieces) {
    Curve c;
    if (toCurve(p, 0, c)) curves.push_back(c);
  }
  impl_->build(curves, progress, extent);
}

Arrangement::~Arrangement() = default;

double Arrangement::snap() const { return impl_->snap; }

size_t Arrangement::edgeCount() const {
  size_t n = 0;
  for (const auto& e : impl_->edges) n += e.live ? 1 : 0;
  return n;
}

std::vector<Loop> Arrangement::find(Point p, Islands islands) const {
  const Impl& m = *impl_;
  std::vector<Loop> loops;
  if (!m.cols || !std::isfinite(p.x) || !std::isfinite(p.y)) return loops;
  // On a boundary: no face.
  if (m.inGrid(p))
    for (int e : m.cellEdges[static_cast<size_t>(m.row(p.y)) * m.cols + m.col(p.x)])
      if (distanceTo(m.edges[e].geo, p) <= m.snap) return loops;
  int face = m.rayFace(p, -1);
  while (face >= 0 && m.cycles[face].outer) face = m.groupFace(m.cycles[face].comp);
  if (face < 0) return loops;
  loops.push_back(m.loopOf(m.cycles[face]));
  if (islands == Islands::kNone) return loops;
  // Groups directly in the face; for nested islands, the groups in any face of those, level by
  // level.
  size_t groups = m.outerOf.size();
  std::vector<int> faceOf(groups);
  for (size_t g = 0; g < groups; ++g)
    faceOf[g] = static_cast<int>(g) == m.cycles[face].comp ? -1 : m.groupFace(static_cast<int>(g));
  std::vector<char> inside(groups, 0);
  std::vector<int> level;
  for (size_t g = 0; g < groups; ++g)
    if (faceOf[g] == face) {
      inside[g] = 1;
      level.push_back(static_cast<int>(g));
    }
  std::vector<int> all = level;
  while (islands == Islands::kNested && !level.empty()) {
    std::vector<int> deeper;
    for (size_t g = 0; g < groups; ++g)
      if (!inside[g] && faceOf[g] >= 0 && inside[m.cycles[faceOf[g]].comp]) {
        inside[g] = 1;
        deeper.push_back(static_cast<int>(g));
      }
    all.insert(all.end(), deeper.begin(), deeper.end());
    level.swap(deeper);
  }
  std::sort(all.begin(), all.end());
  for (int g : all) loops.push_back(m.loopOf(m.cycles[m.outerOf[g]]));
  return loops;
}

}  // namespace boundary
