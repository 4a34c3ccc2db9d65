// Picking: entity outlines and block-reference leaves, the screen tests of picks, windows,
// polygons and fences, and the pick functions acedEntSel, acedNEntSelP and acedNEntSel.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "cad/blocks.h"
#include "cad/blockwalk.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/dimensions.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/polylines.h"
#include "cad/selection.h"
#include "cad/sysvars.h"
#include "cad/tables.h"
#include "cad/terminal.h"
#include "cad/text.h"
#include "db/core.h"
#include "getinput_internal.h"
#include "internal.h"
#include "selection_internal.h"
#include "viewindex.h"

namespace cad {

namespace {

constexpr int kCircleSteps = 72;

void addArc(std::vector<AcGePoint3d>& pts, const AcGePoint3d& c, const AcGeVector3d& x, const AcGeVector3d& y, double r,
            double a0, double a1) {
  double sweep = a1 - a0;
  while (sweep <= 0) sweep += 2 * kPi;
  int n = std::max(2, static_cast<int>(std::ceil(sweep / (2 * kPi) * kCircleSteps)));
  for (int i = 0; i <= n; ++i) {
    double a = a0 + sweep * i / n;
    pts.push_back(c + x * (r * std::cos(a)) + y * (r * std::sin(a)));
  }
}

// A segment from p to q with a bulge (in the plane of normal n).
void addBulge(std::vector<AcGePoint3d>& pts, const AcGePoint3d& p, const AcGePoint3d& q, double bulge,
              const AcGeVector3d& n) {
  if (std::fabs(bulge) < 1e-12) {
    if (pts.empty() || !pts.back().isEqualTo(p)) pts.push_back(p);
    pts.push_back(q);
    return;
  }
  double theta = 4 * std::atan(bulge);
  AcGeVector3d chord = q - p;
  double c = chord.length();
  if (c < 1e-12) {
    pts.push_back(q);
    return;
  }
  double r = c / (2 * std::sin(std::fabs(theta) / 2));
  AcGeVector3d z = n.normal();
  AcGeVector3d left = z.crossProduct(chord).normal();
  double h = r * std::cos(theta / 2);  // from the chord's middle to the centre, signed by the bulge
  AcGePoint3d mid = p + chord * 0.5;
  AcGePoint3d centre = mid + left * (bulge > 0 ? h : -h);
  AcGeVector3d x = (p - centre).normal();
  AcGeVector3d y = z.crossProduct(x) * (bulge > 0 ? 1.0 : -1.0);
  int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(theta) / (2 * kPi) * kCircleSteps)));
  for (int i = 0; i <= steps; ++i) {
    double a = std::fabs(theta) * i / steps;
    pts.push_back(centre + x * (r * std::cos(a)) + y * (r * std::sin(a)));
  }
}

void boxOutline(const AcDbEntity* e, const AcGeMatrix3d& xf, Outline& out) {
  AcDbExtents ext;
  if (e->getGeomExtents(ext) != Acad::eOk || ext.isEmpty()) return;
  AcGePoint3d a = ext.minPoint(), b = ext.maxPoint();
  std::vector<AcGePoint3d> box = {a, AcGePoint3d(b.x, a.y, a.z), AcGePoint3d(b.x, b.y, a.z), AcGePoint3d(a.x, b.y, a.z), a};
  for (auto& p : box) p.transformBy(xf);
  out.lines.push_back(box);
}

bool layerShown(AcDbObjectId layerId) {
  AcDbLayerTableRecord* layer = nullptr;
  if (layerId.isNull() || acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk) return true;
  bool shown = !layer->isOff() && !layer->isFrozen();
  layer->close();
  return shown;
}

// A nested reference as placed: two ways into a nest that place the same reference the same way
// draw the same pieces.
struct Placed {
  int32_t id;
  double m[12];
  bool operator<(const Placed& o) const {
    if (id != o.id) return id < o.id;
    return std::lexicographical_compare(m, m + 12, o.m, o.m + 12);
  }
};

Placed placed(AcDbObjectId id, const AcGeMatrix3d& xf) {
  Placed p{id.asOldId(), {}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) p.m[r * 4 + c] = xf.entry[r][c];
  return p;
}

// What a walk of a reference's leaves takes: the references whose box (WCS) may hold what it
// looks for (none: all), each nested reference placed alike walked once, and at most budget::kBlockLeaves
// leaves (what is left is not looked at). The session's cancel point stops it.
struct LeafWalk {
  std::function<bool(const AcDbExtents&)> reaches;
  size_t left = budget::kBlockLeaves;
  bool cut = false;  // leaves were left out
  std::set<Placed> walked;
};

void leavesOf(AcDbObjectId id, const AcGeMatrix3d& xf, std::vector<AcDbObjectId>& containers, std::vector<Leaf>& out,
              int depth, bool outlines, BlockWalk& walk, LeafWalk& limits) {
  if (cancelPoint()) {
    limits.left = 0;
    return;
  }
  if (limits.left == 0) {
    limits.cut = true;
    return;
  }
  --limits.left;
  AcDbEntity* e = nullptr;
  if (depth > 32 || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return;
  if (depth > 0 && !isShown(e)) {
    e->close();
    return;
  }
  if (auto* ref = AcDbBlockReference::cast(e); ref && limits.reaches) {
    // a reference whose box (its block's, measured once) lies away adds no leaves
    AcDbExtents box;
    if (ref->getGeomExtents(box) != Acad::eOk) {
      e->close();
      return;
    }
    box.transformBy(xf);
    if (!limits.reaches(box)) {
      e->close();
      return;
    }
  }
  if (auto* ref = AcDbBlockReference::cast(e); ref && depth > 0 && !limits.walked.insert(placed(id, xf)).second) {
    e->close();  // drawn already by another way into the nest
    return;
  }
  if (auto* ref = AcDbBlockReference::cast(e)) {
    AcDbBlockTableRecord* btr = nullptr;
    AcGeMatrix3d m = xf * ref->blockTransform();
    std::vector<AcDbObjectId> inner, attributes = ref->attributeIds();
    // A reference that closes a cycle (its block is one the walk is inside) adds no leaves of it.
    const bool entered = walk.enter(ref->blockTableRecord());
    if (entered && acdbOpenObject(btr, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
      m = m * AcGeMatrix3d::translation(-btr->origin().asVector());
      inner = btr->entityIds();
      btr->close();
    }
    e->close();
    containers.push_back(id);
    for (AcDbObjectId child : inner) {
      AcDbEntity* c = nullptr;
      if (acdbOpenObject(c, child, AcDb::kForRead) != Acad::eOk) continue;
      bool skip = AcDbAttributeDefinition::cast(c) != nullptr;
      c->close();
      if (!skip) leavesOf(child, m, containers, out, depth + 1, outlines, walk, limits);
    }
    containers.pop_back();
    if (entered) walk.leave();
    // The reference's own attributes lie in WCS.
    for (AcDbObjectId a : attributes) {
      AcDbEntity* at = nullptr;
      if (acdbOpenObject(at, a, AcDb::kForRead) != Acad::eOk) continue;
      auto* attribute = AcDbAttribute::cast(at);
      if (isShown(at) && !(attribute && attribute->isInvisible())) {  // an invisible one is not drawn
        Leaf leaf;
        leaf.id = a;
        leaf.xform = xf;
        leaf.containers = containers;
        leaf.attribute = true;
        if (outlines) outlineOf(at, xf, leaf.outline);
        out.push_back(leaf);
      }
      at->close();
    }
    return;
  }
  Leaf leaf;
  leaf.id = id;
  leaf.xform = xf;
  leaf.containers = containers;
  if (outlines) outlineOf(e, xf, leaf.outline);
  e->close();
  out.push_back(leaf);
}

double segmentDistance(const AcGePoint2d& p, const AcGePoint2d& a, const AcGePoint2d& b) {
  AcGeVector2d ab = b - a, ap = p - a;
  double len2 = ab.x * ab.x + ab.y * ab.y;
  double t = len2 > 0 ? (ap.x * ab.x + ap.y * ab.y) / len2 : 0;
  t = std::max(0.0, std::min(1.0, t));
  AcGePoint2d q(a.x + ab.x * t, a.y + ab.y * t);
  return q.distanceTo(p);
}

double cross2(const AcGeVector2d& a, const AcGeVector2d& b) { return a.x * b.y - a.y * b.x; }

bool segmentsCross(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c, const AcGePoint2d& d) {
  double d1 = cross2(d - c, a - c), d2 = cross2(d - c, b - c), d3 = cross2(b - a, c - a), d4 = cross2(b - a, d - a);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  auto on = [](const AcGePoint2d& p, const AcGePoint2d& q, const AcGePoint2d& r) {
    return std::min(p.x, q.x) - 1e-12 <= r.x && r.x <= std::max(p.x, q.x) + 1e-12 && std::min(p.y, q.y) - 1e-12 <= r.y &&
           r.y <= std::max(p.y, q.y) + 1e-12;
  };
  if (d1 == 0 && on(c, d, a)) return true;
  if (d2 == 0 && on(c, d, b)) return true;
  if (d3 == 0 && on(a, b, c)) return true;
  if (d4 == 0 && on(a, b, d)) return true;
  return false;
}

// The dimension line of a linear dimension between its extension lines, drawn or not: a short
// dimension with its arrows and text outside leaves it out of its block, and is picked there all
// the same. Dimensions in the XY plane.
void linearDimensionLine(const AcDbDimension* d, const AcGeMatrix3d& xf, Outline& out) {
  const auto* al = AcDbAlignedDimension::cast(d);
  if (!al || d->normal().z < 1 - 1e-9) return;
  const AcGePoint3d p1 = al->xLine1Point(), p2 = al->xLine2Point(), dl = al->dimLinePoint();
  AcGeVector3d u = p2 - p1;
  if (const auto* rotated = AcDbRotatedDimension::cast(d))
    u = AcGeVector3d(std::cos(rotated->rotation()), std::sin(rotated->rotation()), 0);
  u.z = 0;
  if (u.isZeroLength()) return;
  u = u.normal();
  // the extension lines run across it, or at the oblique angle
  const AcGeVector3d across(-u.y, u.x, 0);
  AcGeVector3d ext = across;
  if (al->oblique() != 0) {
    const AcGeVector3d o(std::cos(al->oblique()), std::sin(al->oblique()), 0);
    if (std::fabs(o.dotProduct(across)) > 1e-9) ext = o;
  }
  auto foot = [&](const AcGePoint3d& p) {
    AcGePoint3d q = p + ext * ((dl - p).dotProduct(across) / ext.dotProduct(across));
    q.z = dl.z;
    return q.transformBy(xf);
  };
  out.lines.push_back({foot(p1), foot(p2)});
}

}  // namespace

bool pointInPolygon(const AcGePoint2d& p, const std::vector<AcGePoint2d>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const AcGePoint2d& a = poly[i];
    const AcGePoint2d& b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

namespace {

std::vector<std::vector<AcGePoint2d>> screenLines(const Outline& o) {
  std::vector<std::vector<AcGePoint2d>> out;
  for (const auto& line : o.lines) {
    std::vector<AcGePoint2d> s;
    for (const auto& p : line) s.push_back(toScreen(p));
    out.push_back(s);
  }
  return out;
}

// An infinite line clipped to a big square around the view, as a segment.
std::vector<AcGePoint2d> infiniteSegment(const Outline& o) {
  AcGePoint2d b = toScreen(o.base);
  AcGePoint2d t = toScreen(o.base + o.dir);
  AcGeVector2d d = t - b;
  double len = d.length();
  if (len == 0) return {b, b};
  d = d * (1.0 / len);
  const double far = 1e9;
  AcGePoint2d from = o.ray ? b : b + d * -far;
  return {from, b + d * far};
}

// Whether a piece of the outline touches an area: a point of it inside, or a segment meeting a
// side.
template <class Inside, class Crosses>
bool anyAreaHit(const Outline& o, const Inside& inside, const Crosses& crosses) {
  auto lines = screenLines(o);
  if (o.infinite) lines.push_back(infiniteSegment(o));
  for (const auto& line : lines) {
    for (size_t i = 0; i + 1 < line.size() || (line.size() == 1 && i == 0); ++i) {
      const AcGePoint2d& a = line[i];
      const AcGePoint2d& b = line.size() == 1 ? line[0] : line[i + 1];
      if (inside(a) || inside(b) || crosses(a, b)) return true;
      if (line.size() == 1) break;
    }
  }
  return false;
}

}  // namespace

bool isShown(const AcDbEntity* e) {
  return !e->isErased() && e->visibility() == AcDb::kVisible && layerShown(e->layerId());
}

void outlineOf(const AcDbEntity* e, const AcGeMatrix3d& xf, Outline& out) {
  std::vector<AcGePoint3d> pts;
  if (auto* l = AcDbLine::cast(e)) {
    pts = {l->startPoint(), l->endPoint()};
  } else if (auto* a = AcDbArc::cast(e)) {
    AcGeVector3d z = a->normal().normal(), x = arbitraryXAxis(z), y = z.crossProduct(x);
    addArc(pts, a->center(), x, y, a->radius(), a->startAngle(), a->endAngle());
  } else if (auto* c = AcDbCircle::cast(e)) {
    AcGeVector3d z = c->normal().normal(), x = arbitraryXAxis(z), y = z.crossProduct(x);
    addArc(pts, c->center(), x, y, c->radius(), 0, 2 * kPi);
  } else if (auto* el = AcDbEllipse::cast(e)) {
    double t0 = el->startParam(), t1 = el->endParam();
    if (t1 <= t0) t1 += 2 * kPi;
    int n = std::max(2, static_cast<int>(std::ceil((t1 - t0) / (2 * kPi) * kCircleSteps)));
    for (int i = 0; i <= n; ++i) pts.push_back(el->pointAtParam(t0 + (t1 - t0) * i / n));
  } else if (auto* pl = AcDbPolyline::cast(e)) {
    unsigned n = pl->numVerts();
    unsigned segs = pl->isClosed() ? n : (n ? n - 1 : 0);
    for (unsigned i = 0; i < segs; ++i) {
      AcGePoint3d p, q;
      double b = 0;
      pl->getPointAt(i, p);
      pl->getPointAt((i + 1) % n, q);
      pl->getBulgeAt(i, b);
      addBulge(pts, p, q, b, pl->normal());
    }
    if (n == 1) {
      AcGePoint3d p;
      pl->getPointAt(0, p);
      pts.push_back(p);
    }
  } else if (auto* cp = AcDbComplexPolyline::cast(e)) {
    std::vector<AcGePoint3d> v;
    std::vector<double> bulges;
    cp->getVertices(v, &bulges);
    size_t n = v.size();
    size_t segs = cp->isClosed() ? n : (n ? n - 1 : 0);
    for (size_t i = 0; i < segs; ++i) addBulge(pts, v[i], v[(i + 1) % n], i < bulges.size() ? bulges[i] : 0, cp->normal());
  } else if (auto* sp = AcDbSpline::cast(e)) {
    pts = sp->sample();
  } else if (auto* xl = AcDbXline::cast(e)) {
    out.infinite = true;
    out.ray = AcDbRay::cast(e) != nullptr;
    out.base = xl->basePoint();
    out.base.transformBy(xf);
    out.dir = xl->unitDir();
    out.dir.transformBy(xf);
    return;
  } else if (auto* pt = AcDbPoint::cast(e)) {
    pts = {pt->position()};
  } else if (auto* d = AcDbDimension::cast(e)) {
    // what its block draws (lines, arrowheads, the text's box), not its extents
    AcDbBlockTableRecord* btr = nullptr;
    std::vector<AcDbObjectId> drawn;
    if (acdbOpenObject(btr, d->dimBlockId(), AcDb::kForRead) == Acad::eOk) {
      drawn = btr->entityIds();
      btr->close();
    }
    for (AcDbObjectId id : drawn) {
      AcDbEntity* c = nullptr;
      if (acdbOpenObject(c, id, AcDb::kForRead) != Acad::eOk) continue;
      // a dimension in a dimension's block (a damaged drawing) is not followed: it may be this one
      if (!c->isErased() && !AcDbPoint::cast(c) && !AcDbDimension::cast(c)) outlineOf(c, xf, out);
      c->close();
    }
    if (out.lines.empty()) boxOutline(e, xf, out);
    linearDimensionLine(d, xf, out);
    return;
  } else if (AcDbText::cast(e) || AcDbMText::cast(e)) {
    AcGePoint3d c[4];
    textBoxCorners(e, c);
    std::vector<AcGePoint3d> box = {c[0], c[1], c[2], c[3], c[0]};
    for (auto& p : box) p.transformBy(xf);
    out.areas.push_back(box);
    out.lines.push_back(std::move(box));
    return;
  } else if (auto* ld = AcDbLeader::cast(e)) {
    for (int i = 0; i < ld->numVertices(); ++i) pts.push_back(ld->vertexAt(i));
  } else {
    std::vector<std::vector<AcGePoint3d>> drawn;
    if (!e->drawnLines(drawn) || drawn.empty()) {
      boxOutline(e, xf, out);
      return;
    }
    for (auto& line : drawn) {
      for (auto& p : line) p.transformBy(xf);
      out.lines.push_back(std::move(line));
    }
    return;
  }
  for (auto& p : pts) p.transformBy(xf);
  if (!pts.empty()) out.lines.push_back(std::move(pts));
}

bool collectLeaves(AcDbObjectId top, std::vector<Leaf>& leaves, bool outlines) {
  std::vector<AcDbObjectId> containers;
  BlockWalk walk;
  LeafWalk limits;
  leavesOf(top, AcGeMatrix3d(), containers, leaves, 0, outlines, walk, limits);
  return !limits.cut;
}

bool collectLeavesReaching(AcDbObjectId top, const std::function<bool(const AcDbExtents&)>& reaches,
                           std::vector<Leaf>& leaves, bool outlines) {
  std::vector<AcDbObjectId> containers;
  BlockWalk walk;
  LeafWalk limits;
  limits.reaches = reaches;
  leavesOf(top, AcGeMatrix3d(), containers, leaves, 0, outlines, walk, limits);
  return !limits.cut;
}

std::vector<AcDbObjectId> spaceEntities(bool visibleOnly) {
  std::vector<AcDbObjectId> out;
  AcDbDatabase* db = currentDatabase();
  if (!db) return out;
  AcDbBlockTableRecord* btr = nullptr;
  if (acdbOpenObject(btr, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
  std::vector<AcDbObjectId> ids = btr->liveEntityIds();
  btr->close();
  for (AcDbObjectId id : ids) {
    if (visibleOnly) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      bool shown = isShown(e);
      e->close();
      if (!shown) continue;
    }
    out.push_back(id);
  }
  return out;
}

std::vector<AcDbObjectId> allEntities() {
  std::vector<AcDbObjectId> out;
  AcDbDatabase* db = currentDatabase();
  if (!db) return out;
  for (AcDbObjectId space : {db->modelSpaceId(), db->paperSpaceId()}) {
    AcDbBlockTableRecord* btr = nullptr;
    if (space.isNull() || acdbOpenObject(btr, space, AcDb::kForRead) != Acad::eOk) continue;
    for (AcDbObjectId id : btr->entityIds())
      if (!id.isErased()) out.push_back(id);
    btr->close();
  }
  return out;
}

AcGePoint2d toScreen(const AcGePoint3d& wcs) {
  ads_point in = {wcs.x, wcs.y, wcs.z}, out;
  resbuf from, to;
  from.restype = RTSHORT;
  from.resval.rint = 0;
  to.restype = RTSHORT;
  to.resval.rint = 2;
  acedTrans(in, &from, &to, 0, out);
  return AcGePoint2d(out[0], out[1]);
}

namespace {

// The WCS point of a screen point (on the view's target plane).
AcGePoint3d fromScreen(const AcGePoint2d& p) {
  ads_point in = {p.x, p.y, 0}, out;
  resbuf from, to;
  from.restype = RTSHORT;
  from.resval.rint = 2;
  to.restype = RTSHORT;
  to.resval.rint = 0;
  acedTrans(in, &from, &to, 0, out);
  return AcGePoint3d(out[0], out[1], out[2]);
}

bool insideAnArea(const Outline& o, const AcGePoint2d& p) {
  for (const auto& area : o.areas) {
    std::vector<AcGePoint2d> box;
    for (const auto& q : area) box.push_back(toScreen(q));
    if (pointInPolygon(p, box)) return true;
  }
  return false;
}

double strokeDistance(const Outline& o, const AcGePoint2d& p) {
  double best = 1e300;
  if (o.infinite) {
    auto seg = infiniteSegment(o);
    best = segmentDistance(p, seg[0], seg[1]);
  }
  for (const auto& line : screenLines(o)) {
    if (line.size() == 1) best = std::min(best, line[0].distanceTo(p));
    for (size_t i = 0; i + 1 < line.size(); ++i) best = std::min(best, segmentDistance(p, line[i], line[i + 1]));
  }
  return best;
}

}  // namespace

double screenDistance(const Outline& o, const AcGePoint2d& p) { return insideAnArea(o, p) ? 0 : strokeDistance(o, p); }

bool insideRect(const Outline& o, const AcGePoint2d& lo, const AcGePoint2d& hi) {
  if (o.infinite) return false;
  bool any = false;
  for (const auto& line : screenLines(o))
    for (const auto& p : line) {
      if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) return false;
      any = true;
    }
  return any;
}

bool crossesRect(const Outline& o, const AcGePoint2d& lo, const AcGePoint2d& hi) {
  const AcGePoint2d rect[4] = {lo, AcGePoint2d(hi.x, lo.y), hi, AcGePoint2d(lo.x, hi.y)};
  return anyAreaHit(
      o, [&](const AcGePoint2d& p) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; },
      [&](const AcGePoint2d& a, const AcGePoint2d& b) {
        for (int k = 0; k < 4; ++k)
          if (segmentsCross(a, b, rect[k], rect[(k + 1) % 4])) return true;
        return false;
      });
}

AreaEdges::AreaEdges(const std::vector<AcGePoint2d>& points, bool closed) : mPoints(points), mClosed(closed) {
  const size_t n = mPoints.size();
  std::vector<BoxTree::Box> boxes;
  for (size_t k = 0; k + (closed ? 0 : 1) < n; ++k) {
    BoxTree::Box b;
    b.add(mPoints[k]);
    b.add(mPoints[(k + 1) % n]);
    boxes.push_back(b);
    mRight = std::max(mRight, b.hi[0]);
  }
  mTree.build(std::move(boxes));
}

bool AreaEdges::crosses(const AcGePoint2d& a, const AcGePoint2d& b, bool properly) const {
  const double lo[2] = {std::min(a.x, b.x), std::min(a.y, b.y)}, hi[2] = {std::max(a.x, b.x), std::max(a.y, b.y)};
  const size_t n = mPoints.size();
  bool met = false;
  mTree.query(lo, hi, [&](int k) {
    if (met) return;
    const AcGePoint2d& c = mPoints[static_cast<size_t>(k)];
    const AcGePoint2d& d = mPoints[(static_cast<size_t>(k) + 1) % n];
    if (!properly) {
      met = segmentsCross(a, b, c, d);
      return;
    }
    double d1 = cross2(d - c, a - c), d2 = cross2(d - c, b - c), d3 = cross2(b - a, c - a), d4 = cross2(b - a, d - a);
    met = ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
  });
  return met;
}

bool AreaEdges::meetsBox(const AcGePoint2d& lo, const AcGePoint2d& hi) const {
  const double l[2] = {lo.x, lo.y}, h[2] = {hi.x, hi.y};
  const AcGePoint2d c[4] = {lo, AcGePoint2d(hi.x, lo.y), hi, AcGePoint2d(lo.x, hi.y)};
  const size_t n = mPoints.size();
  bool met = false;
  mTree.query(l, h, [&](int k) {
    if (met) return;
    const AcGePoint2d& a = mPoints[static_cast<size_t>(k)];
    const AcGePoint2d& b = mPoints[(static_cast<size_t>(k) + 1) % n];
    met = (a.x >= lo.x && a.x <= hi.x && a.y >= lo.y && a.y <= hi.y) ||
          (b.x >= lo.x && b.x <= hi.x && b.y >= lo.y && b.y <= hi.y);
    for (int j = 0; j < 4 && !met; ++j) met = segmentsCross(a, b, c[j], c[(j + 1) % 4]);
  });
  return met;
}

bool AreaEdges::contains(const AcGePoint2d& p) const {
  if (!mClosed || mPoints.size() < 3) return false;
  // the sides a ray from p to the right crosses
  const double lo[2] = {p.x, p.y}, hi[2] = {std::max(p.x, mRight), p.y};
  const size_t n = mPoints.size();
  bool in = false;
  mTree.query(lo, hi, [&](int k) {
    const AcGePoint2d& a = mPoints[static_cast<size_t>(k)];
    const AcGePoint2d& b = mPoints[(static_cast<size_t>(k) + 1) % n];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  });
  return in;
}

bool insidePolygon(const Outline& o, const AreaEdges& poly) {
  if (o.infinite || !poly.closed()) return false;
  bool any = false;
  for (const auto& line : screenLines(o))
    for (const auto& p : line) {
      if (!poly.contains(p)) return false;
      any = true;
    }
  if (!any) return false;
  // No edge of the outline may leave the polygon.
  for (const auto& line : screenLines(o))
    for (size_t i = 0; i + 1 < line.size(); ++i)
      if (poly.crosses(line[i], line[i + 1], true)) return false;
  return true;
}

bool crossesPolygon(const Outline& o, const AreaEdges& poly) {
  return poly.closed() && anyAreaHit(o, [&](const AcGePoint2d& p) { return poly.contains(p); },
                                     [&](const AcGePoint2d& a, const AcGePoint2d& b) { return poly.crosses(a, b); });
}

bool crossesFence(const Outline& o, const AreaEdges& fence) {
  return anyAreaHit(o, [](const AcGePoint2d&) { return false; },
                    [&](const AcGePoint2d& a, const AcGePoint2d& b) { return fence.crosses(a, b); });
}

namespace {

// The screen box of a WCS box: its corners' projections.
void screenBox(const AcDbExtents& box, AcGePoint2d& lo, AcGePoint2d& hi) {
  const AcGePoint3d a = box.minPoint(), b = box.maxPoint();
  lo = AcGePoint2d(1e300, 1e300), hi = AcGePoint2d(-1e300, -1e300);
  for (int k = 0; k < 8; ++k) {
    const AcGePoint2d q = toScreen(AcGePoint3d((k & 1) ? b.x : a.x, (k & 2) ? b.y : a.y, (k & 4) ? b.z : a.z));
    lo = AcGePoint2d(std::min(lo.x, q.x), std::min(lo.y, q.y));
    hi = AcGePoint2d(std::max(hi.x, q.x), std::max(hi.y, q.y));
  }
}

enum class BoxPlace { Outside, Inside, Across };

BoxPlace placeOf(const ScreenArea& area, const AreaEdges& edges, const AcGePoint2d& lo, const AcGePoint2d& hi) {
  if (area.kind == ScreenArea::Window) {
    if (hi.x < area.lo.x || lo.x > area.hi.x || hi.y < area.lo.y || lo.y > area.hi.y) return BoxPlace::Outside;
    if (lo.x >= area.lo.x && hi.x <= area.hi.x && lo.y >= area.lo.y && hi.y <= area.hi.y) return BoxPlace::Inside;
    return BoxPlace::Across;
  }
  if (edges.meetsBox(lo, hi)) return BoxPlace::Across;
  // no side meets the box: it is wholly in or out
  if (edges.contains(lo)) return BoxPlace::Inside;
  return BoxPlace::Outside;
}

// The verdict of a selection area on the pieces an entity draws: `whole` asks that every piece
// lie inside, otherwise that one piece touch the area. A block reference whose box lies inside
// has every piece inside, one whose box lies outside none; only one across the area's edge is
// looked into, its nested references by the same rule, each placed alike once.
struct AreaJudge {
  const ScreenArea& area;
  const AreaEdges* edges;  // the sides of a polygon or fence
  bool whole;
  BlockWalk walk;
  std::map<Placed, bool> known;
  size_t left = budget::kBlockLeaves;
  bool cut = false;

  bool piece(const Outline& o) const {
    switch (area.kind) {
      case ScreenArea::Window: return whole ? insideRect(o, area.lo, area.hi) : crossesRect(o, area.lo, area.hi);
      case ScreenArea::Polygon: return whole ? insidePolygon(o, *edges) : crossesPolygon(o, *edges);
      case ScreenArea::Fence: return !whole && crossesFence(o, *edges);
    }
    return false;
  }

  // The verdict on an entity placed by xf; `seen` is set when it draws a piece. A piece left out
  // (too deep, not shown, the walk stopped) does not change the verdict of the others.
  bool judge(AcDbObjectId id, const AcGeMatrix3d& xf, int depth, bool& seen) {
    const bool neutral = whole;
    if (cancelPoint()) return neutral;
    if (left == 0) {
      cut = true;
      return neutral;
    }
    --left;
    AcDbEntity* e = nullptr;
    if (depth > 32 || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return neutral;
    if (depth > 0 && !isShown(e)) {
      e->close();
      return neutral;
    }
    auto* ref = AcDbBlockReference::cast(e);
    if (!ref) {
      Outline o;
      outlineOf(e, xf, o);
      e->close();
      seen = true;
      return piece(o);
    }
    AcDbExtents box;
    if (ref->getGeomExtents(box) != Acad::eOk) {
      e->close();
      return neutral;  // it draws nothing
    }
    box.transformBy(xf);
    AcGePoint2d lo, hi;
    screenBox(box, lo, hi);
    const BoxPlace place = placeOf(area, *edges, lo, hi);
    if (place != BoxPlace::Across) {
      e->close();
      seen = true;
      return place == BoxPlace::Inside;
    }
    const Placed key = placed(id, xf);
    if (auto at = known.find(key); at != known.end()) {
      e->close();
      seen = true;
      return at->second;
    }
    AcGeMatrix3d m = xf * ref->blockTransform();
    std::vector<AcDbObjectId> inner;
    const std::vector<AcDbObjectId> attributes = ref->attributeIds();
    const bool entered = walk.enter(ref->blockTableRecord());
    AcDbBlockTableRecord* btr = nullptr;
    if (entered && acdbOpenObject(btr, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
      m = m * AcGeMatrix3d::translation(-btr->origin().asVector());
      inner = btr->entityIds();
      btr->close();
    }
    e->close();
    bool verdict = neutral;
    for (AcDbObjectId child : inner) {
      if (verdict != neutral) break;
      AcDbEntity* c = nullptr;
      if (acdbOpenObject(c, child, AcDb::kForRead) != Acad::eOk) continue;
      const bool skip = AcDbAttributeDefinition::cast(c) != nullptr;
      c->close();
      if (!skip) verdict = judge(child, m, depth + 1, seen);
    }
    if (entered) walk.leave();
    for (AcDbObjectId a : attributes) {  // they lie in the coordinates the reference is placed in
      if (verdict != neutral) break;
      AcDbEntity* at = nullptr;
      if (acdbOpenObject(at, a, AcDb::kForRead) != Acad::eOk) continue;
      auto* attribute = AcDbAttribute::cast(at);
      if (isShown(at) && !(attribute && attribute->isInvisible())) {
        Outline o;
        outlineOf(at, xf, o);
        seen = true;
        verdict = piece(o);
      }
      at->close();
    }
    if (!loopCancelled() && !cut) known.emplace(key, verdict);
    return verdict;
  }
};

}  // namespace

double pickTolerance() {
  double pickbox = getSysVarInt("PICKBOX", 3);
  double viewHeight = getSysVarReal("VIEWSIZE", 9.0);
  return std::max(pickbox, 1.0) * viewHeight / kScreenHeight;
}

namespace {

// The shown entities of the current space in drawing order, with a tree of their boxes in the
// view plane: a box and an id each, whatever the entity draws. What an entity draws is looked at
// only where a pick or an area reaches its box.
struct PickIndex {
  ViewIndexStamp stamp;
  std::vector<AcDbObjectId> tops;
  BoxTree tree;  // a box per top

  // Entities by the box of their outlines (made and let go); a block reference by its box.
  void build(const ViewAxes& axes) {
    tops.clear();
    BlockExtentsScope blocks;
    const std::vector<AcDbObjectId> shown = spaceEntities(true);
    tops.reserve(shown.size());
    std::vector<BoxTree::Box> boxes;
    boxes.reserve(shown.size());
    std::vector<Leaf> leaves;
    for (AcDbObjectId top : shown) {
      if (cancelPoint()) return;  // not taken as current
      BoxTree::Box b;
      AcDbBlockReference* ref = nullptr;
      if (acdbOpenObject(ref, top, AcDb::kForRead) == Acad::eOk) {
        AcDbExtents box;
        const bool measured = ref->getGeomExtents(box) == Acad::eOk;
        ref->close();
        if (!measured) continue;
        const AcGePoint3d lo = box.minPoint(), hi = box.maxPoint();
        for (int k = 0; k < 8; ++k)
          b.add(axes.flat(AcGePoint3d((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z)));
      } else {
        leaves.clear();
        collectLeaves(top, leaves);
        for (const Leaf& leaf : leaves) {
          const Outline& o = leaf.outline;
          b.infinite = b.infinite || o.infinite;
          for (const auto& line : o.lines)
            for (const auto& p : line) b.add(axes.flat(p));
        }
      }
      tops.push_back(top);
      boxes.push_back(b);
    }
    tree.build(std::move(boxes));
    tops.shrink_to_fit();
  }
};

// The current space's pick index, made again when stale (null when stopped).
const PickIndex* pickIndex(const ViewAxes& axes) { return currentViewIndex<PickIndex>(axes); }

}  // namespace

// The shown entities whose boxes in the index reach the area's box, judged in drawing order.
std::vector<AcDbObjectId> entitiesInArea(const ScreenArea& area, bool whole, bool& cut) {
  std::vector<AcDbObjectId> out;
  cut = false;
  const ViewAxes axes = viewAxes();
  const PickIndex* index = pickIndex(axes);
  if (!index) return {};
  // the area's box in the view plane: its screen box's corners taken back (a turn and a shift)
  AcGePoint2d slo(1e300, 1e300), shi(-1e300, -1e300);
  const bool window = area.kind == ScreenArea::Window;
  for (const AcGePoint2d& p : window ? std::vector<AcGePoint2d>{area.lo, area.hi} : area.points) {
    slo = AcGePoint2d(std::min(slo.x, p.x), std::min(slo.y, p.y));
    shi = AcGePoint2d(std::max(shi.x, p.x), std::max(shi.y, p.y));
  }
  if (slo.x > shi.x) return out;
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300}, size = 0;
  for (int k = 0; k < 4; ++k) {
    const AcGePoint2d f = axes.flat(fromScreen(AcGePoint2d((k & 1) ? shi.x : slo.x, (k & 2) ? shi.y : slo.y)));
    lo[0] = std::min(lo[0], f.x), lo[1] = std::min(lo[1], f.y);
    hi[0] = std::max(hi[0], f.x), hi[1] = std::max(hi[1], f.y);
    size = std::max({size, std::fabs(f.x), std::fabs(f.y)});
  }
  // widened by what rounding may make of the way between screen and view plane
  size = 1e-9 * (1 + size + std::max({std::fabs(slo.x), std::fabs(slo.y), std::fabs(shi.x), std::fabs(shi.y)}));
  lo[0] -= size, lo[1] -= size, hi[0] += size, hi[1] += size;
  std::vector<int> near;
  index->tree.query(lo, hi, [&](int i) { near.push_back(i); });
  std::sort(near.begin(), near.end());
  BlockExtentsScope blocks;
  const AreaEdges edges(window ? std::vector<AcGePoint2d>() : area.points, area.kind == ScreenArea::Polygon);
  for (int i : near) {
    if (cancelPoint()) return {};
    AreaJudge judge{area, &edges, whole, {}, {}, budget::kBlockLeaves, false};
    bool seen = false;
    const AcDbObjectId top = index->tops[static_cast<size_t>(i)];
    const bool verdict = judge.judge(top, AcGeMatrix3d(), 0, seen);
    if (loopCancelled()) return {};
    cut = cut || judge.cut;
    if (seen && verdict) out.push_back(top);
  }
  return out;
}

bool pickNearest(const AcGePoint3d& wcs, Hit& hit) {
  ViewAxes axes = viewAxes();
  const PickIndex* index = pickIndex(axes);
  if (!index) return false;
  AcGePoint2d p = toScreen(wcs), at = axes.flat(wcs);
  double tol = pickTolerance();
  // the screen is the view plane moved to the view's target: the search box is widened by what
  // rounding may make of that
  double reach = tol + 1e-9 * (1 + tol + std::fabs(at.x) + std::fabs(at.y) + std::fabs(p.x) + std::fabs(p.y));
  double lo[2] = {at.x - reach, at.y - reach}, hi[2] = {at.x + reach, at.y + reach};
  int best = -1;
  size_t bestPart = 0;  // of a reference's leaves, in drawing order
  double bestDistance = 0;
  Leaf found;           // the best leaf
  BlockExtentsScope blocks;
  LeafWalk near;
  near.reaches = [&](const AcDbExtents& box) {
    double blo[2] = {1e300, 1e300}, bhi[2] = {-1e300, -1e300};
    const AcGePoint3d a = box.minPoint(), b = box.maxPoint();
    for (int k = 0; k < 8; ++k) {
      const AcGePoint2d q = axes.flat(AcGePoint3d((k & 1) ? b.x : a.x, (k & 2) ? b.y : a.y, (k & 4) ? b.z : a.z));
      blo[0] = std::min(blo[0], q.x), blo[1] = std::min(blo[1], q.y);
      bhi[0] = std::max(bhi[0], q.x), bhi[1] = std::max(bhi[1], q.y);
    }
    return !(bhi[0] < lo[0] || blo[0] > hi[0] || bhi[1] < lo[1] || blo[1] > hi[1]);
  };
  // A pick within the tolerance of what an entity draws takes it before a text whose box only holds
  // the pick (an attribute's, a dimension's number): rank 0 on drawn lines, 1 inside a box only.
  int bestRank = 2;
  auto rankOf = [&](const Outline& o, double& d) {
    d = strokeDistance(o, p);
    if (d <= tol) return 0;
    if (!insideAnArea(o, p)) return 2;
    d = 0;
    return 1;
  };
  auto better = [&](int rank, double d, int i, size_t k) {
    if (best < 0 || rank != bestRank) return best < 0 || rank < bestRank;
    return d < bestDistance || (d == bestDistance && (i > best || (i == best && k >= bestPart)));
  };
  index->tree.query(lo, hi, [&](int i) {
    std::vector<Leaf> parts;
    std::vector<AcDbObjectId> containers;
    BlockWalk walk;
    near.left = budget::kBlockLeaves;
    near.walked.clear();
    leavesOf(index->tops[static_cast<size_t>(i)], AcGeMatrix3d(), containers, parts, 0, true, walk, near);
    for (size_t k = 0; k < parts.size(); ++k) {
      double d = 0;
      const int rank = rankOf(parts[k].outline, d);
      if (rank == 2 || !better(rank, d, i, k)) continue;
      best = i, bestDistance = d, bestPart = k, bestRank = rank;
      found = std::move(parts[k]);
    }
  });
  if (loopCancelled()) return false;
  if (near.cut)
    printText("\nA block reference draws more than " + std::to_string(budget::kBlockLeaves) +
              " objects at the pick: only the first of them were looked at.");
  if (best < 0) return false;
  const Leaf& leaf = found;
  hit.top = index->tops[static_cast<size_t>(best)];
  hit.leaf = leaf.id;
  hit.xform = leaf.xform;
  hit.containers = leaf.containers;
  hit.distance = bestDistance;
  return true;
}

AcDbObjectId pickAt(const AcGePoint3d& wcsPoint) {
  Hit hit;
  return pickNearest(wcsPoint, hit) ? hit.top : AcDbObjectId();
}

// "#2F" or "#2F@10,5": an entity by handle, with an optional pick point (UCS).
bool parseHandlePick(const std::string& text, AcDbObjectId& id, AcGePoint3d& pt, bool& hasPoint) {
  if (text.size() < 2 || text[0] != '#') return false;
  size_t at = text.find('@');
  std::string handle = text.substr(1, at == std::string::npos ? std::string::npos : at - 1);
  hasPoint = false;
  if (at != std::string::npos) {
    if (!parsePointText(text.substr(at + 1), pt)) return false;
    hasPoint = true;
  }
  AcDbDatabase* db = currentDatabase();
  if (!db || handle.empty() || handle.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  if (db->getAcDbObjectId(id, false, AcDbHandle(handle.c_str())) != Acad::eOk || id.isNull() || id.isErased())
    return false;
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  if (!hasPoint) {
    Outline o;
    outlineOf(e, AcGeMatrix3d(), o);
    AcGePoint3d w = o.infinite ? o.base : o.lines.empty() || o.lines[0].empty() ? AcGePoint3d() : o.lines[0][0];
    if (!o.lines.empty() && o.lines[0].size() >= 2) {
      const auto& l = o.lines[0];
      w = l[0] + (l[1] - l[0]) * 0.5;
    }
    pt = wcsToUcs(w);
  }
  e->close();
  return true;
}

namespace {

// The vertex of an old-style polyline that begins the segment nearest to a screen point.
AcDbObjectId vertexNear(AcDbObjectId polyId, const AcGeMatrix3d& xf, const AcGePoint2d& p) {
  AcDbComplexPolyline* cp = nullptr;
  if (acdbOpenObject(cp, polyId, AcDb::kForRead) != Acad::eOk) return polyId;
  std::vector<AcGePoint3d> v;
  cp->getVertices(v);
  std::vector<AcDbObjectId> ids = cp->vertexIds();
  bool closed = cp->isClosed();
  cp->close();
  size_t n = v.size();
  if (n < 2 || ids.size() != n) return polyId;
  size_t best = 0;
  double bestD = 1e300;
  for (size_t i = 0; i < (closed ? n : n - 1); ++i) {
    AcGePoint3d a = v[i], b = v[(i + 1) % n];
    a.transformBy(xf);
    b.transformBy(xf);
    double d = segmentDistance(p, toScreen(a), toScreen(b));
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return ids[best];
}

void matrixOut(const AcGeMatrix3d& m, ads_matrix out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[r][c] = m.entry[r][c];
}

// One pick answer: an entity (top-level or nested) and the pick point (UCS).
// Answers RTNORM, RTNONE (Enter), RTCAN, RTERROR (nothing there) or RTKWORD.
int pickOne(const char* prompt, bool nested, Hit& hit, AcGePoint3d& ucsPoint) {
  InitGet ig = takeInitGet();
  std::string text = prompt ? prompt : "\nSelect object: ";
  for (;;) {
    // AutoLISP answers and transparent commands as at every prompt.
    Answer a = askAnswer(text, ReadMode::Command, true);
    if (a.kind == Answer::End || a.kind == Answer::Cancel) {
      noteCancel();
      return RTCAN;
    }
    if (a.kind == Answer::Text && a.text.empty()) {
      if (ig.flags & RSG_NONULL) continue;
      return RTNONE;
    }
    if (a.kind == Answer::Entity) {
      AcDbObjectId id;
      if (acdbGetObjectId(id, a.name) != Acad::eOk || id.isNull()) return RTERROR;
      hit = Hit();
      hit.top = hit.leaf = id;
      ucsPoint = a.hasPoint ? a.point : AcGePoint3d();
      if (a.hasPoint && nested) {
        Hit near;
        if (pickNearest(ucsToWcs(a.point), near) && near.top == id) hit = near;
      }
      return RTNORM;
    }
    AcDbObjectId byHandle;
    bool hasPoint = false;
    if (a.kind == Answer::Text && parseHandlePick(a.text, byHandle, ucsPoint, hasPoint)) {
      hit = Hit();
      hit.top = hit.leaf = byHandle;
      return RTNORM;
    }
    AcGePoint3d p;
    bool isPoint = a.kind == Answer::Point || (a.kind == Answer::Text && parsePointText(a.text, p));
    if (a.kind == Answer::Point) p = a.point;
    if (isPoint) {
      ucsPoint = p;
      if (pickNearest(ucsToWcs(p), hit)) return RTNORM;
      if (!loopCancelled()) return RTERROR;
      noteCancel();
      return RTCAN;
    }
    if (a.kind == Answer::Text) {
      std::string keyword;
      if (ig.match(a.text, keyword) || (ig.flags & RSG_OTHER)) {
        setPendingInput(keyword.empty() ? a.text : keyword);
        return RTKWORD;
      }
    }
    printText("\n*Invalid selection*\nExpects a single object.");
  }
}

}  // namespace

}  // namespace cad

int acedEntSel(const char* str, ads_name entres, ads_point ptres) {
  cad::Hit hit;
  AcGePoint3d p;
  int rc = cad::pickOne(str, false, hit, p);
  if (rc != RTNORM) return rc;
  AcDbObjectId id = hit.top;
  // A picked attribute stands for its block reference.
  if (hit.leaf != hit.top && !hit.containers.empty()) id = hit.containers.front();
  if (acdbGetAdsName(*reinterpret_cast<ads_name*>(entres), id) != Acad::eOk) return RTERROR;
  if (ptres) {
    ptres[0] = p.x;
    ptres[1] = p.y;
    ptres[2] = p.z;
  }
  return RTNORM;
}

int acedNEntSelP(const char* str, ads_name entres, ads_point ptres, int pickflag, ads_matrix xformres,
                 struct resbuf** refstkres) {
  if (refstkres) *refstkres = nullptr;
  cad::Hit hit;
  AcGePoint3d p;
  int rc;
  if (pickflag && ptres) {
    p = AcGePoint3d(ptres);
    rc = cad::pickNearest(cad::ucsToWcs(p), hit) ? RTNORM : cad::loopCancelled() ? RTCAN : RTERROR;
  } else {
    rc = cad::pickOne(str, true, hit, p);
  }
  if (rc != RTNORM) return rc;
  AcDbObjectId leaf = hit.leaf;
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, leaf, AcDb::kForRead) == Acad::eOk) {
    bool complex = AcDbComplexPolyline::cast(e) != nullptr;
    e->close();
    if (complex) leaf = cad::vertexNear(leaf, hit.xform, cad::toScreen(cad::ucsToWcs(p)));
  }
  if (acdbGetAdsName(*reinterpret_cast<ads_name*>(entres), leaf) != Acad::eOk) return RTERROR;
  if (!(pickflag && ptres) && ptres) {
    ptres[0] = p.x;
    ptres[1] = p.y;
    ptres[2] = p.z;
  }
  if (xformres) cad::matrixOut(hit.xform, xformres);
  if (refstkres && !hit.containers.empty()) {
    resbuf* head = nullptr;
    for (AcDbObjectId c : hit.containers) {  // outermost first; prepend to get innermost first
      resbuf* rb = acutNewRb(RTENAME);
      acdbGetAdsName(*reinterpret_cast<ads_name*>(rb->resval.rlname), c);
      rb->rbnext = head;
      head = rb;
    }
    *refstkres = head;
  }
  return RTNORM;
}

int acedNEntSel(const char* str, ads_name entres, ads_point ptres, ads_point xformres[4], struct resbuf** refstkres) {
  ads_matrix m;
  int rc = acedNEntSelP(str, entres, ptres, 0, m, refstkres);
  if (rc == RTNORM && xformres)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j) xformres[i][j] = m[j][i];
  return rc;
}
