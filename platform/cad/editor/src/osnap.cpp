// Object snaps: the override names, an index of the snappable pieces of the current space (block
// references by their boxes, boxed in the view plane), the search of the objects within the
// aperture (the nested entities of the references there transformed into the world) and their
// snap points, and acedOsnap.
#include "osnap.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/dimensions.h"
#include "cad/input.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "cad/sysvars.h"
#include "cad/terminal.h"
#include "cad/text.h"
#include "db/core.h"
#include "db/curveshape.h"
#include "internal.h"
#include "selection_internal.h"
#include "viewindex.h"

namespace cad {

namespace {

// Override names: the full name and the shortest form the host takes.
struct SnapName {
  const char* name;
  size_t shortest;
  int bits;
};
const SnapName kSnapNames[] = {
    // name            shortest  bits
    {"ENDPOINT",       3,        kSnapEnd},
    {"MIDPOINT",       3,        kSnapMid},
    {"CENTER",         3,        kSnapCen},
    {"CENTRE",         6,        kSnapCen},
    {"NODE",           3,        kSnapNode},
    {"QUADRANT",       3,        kSnapQuad},
    {"INTERSECTION",   3,        kSnapInt},
    {"APPINT",         3,        kSnapInt},   // apparent intersection: the intersection in the view
    {"APPARENT",       4,        kSnapInt},
    {"INSERTION",      3,        kSnapIns},
    {"PERPENDICULAR",  3,        kSnapPerp},
    {"TANGENT",        3,        kSnapTan},
    {"NEAREST",        3,        kSnapNear},
    {"NONE",           3,        0},
    {"EXTENSION",      3,        0},
    {"PARALLEL",       3,        0},
    {"QUICK",          3,        0},
};

bool snapName(std::string word, int& bits) {
  if (!word.empty() && word[0] == '_') word.erase(0, 1);
  word = upper(word);
  for (const SnapName& n : kSnapNames) {
    std::string full = n.name;
    if (word.size() >= n.shortest && word.size() <= full.size() && full.compare(0, word.size(), word) == 0) {
      bits |= n.bits;
      return true;
    }
  }
  return false;
}

// One snappable object: a curve, points (nodes) or a text, in WCS.
struct SnapItem {
  ge::Shape shape;                   // no pieces when the object is no curve
  std::vector<AcGePoint3d> nodes;    // POINT entities
  std::vector<AcGePoint3d> inserts;  // its own insertion point (texts), its outermost block reference's
  bool area = false;                 // a text: a pick inside its box touches it
};

// The snappable objects of the current space with a tree of their boxes in the view plane; a
// block reference by its box, the objects it draws found at the snap only inside the references
// whose boxes reach the aperture.
struct SnapIndex {
  ViewIndexStamp stamp;
  std::vector<SnapItem> items;
  std::vector<AcDbObjectId> references;  // per item: the block reference it stands for, or null
  BoxTree tree;  // a box per item

  void build(const ViewAxes& axes);
};

void addBox(BoxTree::Box& box, const ViewAxes& axes, const AcGePoint3d& lo, const AcGePoint3d& hi) {
  for (int k = 0; k < 8; ++k) {
    AcGePoint3d c((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
      box.infinite = true;
      return;
    }
    box.add(axes.flat(c));
  }
}

// The item of one drawn entity (xform maps it into the world); false when nothing snaps to it.
bool itemOf(const AcDbEntity* e, const AcGeMatrix3d& xform, bool identity, SnapItem& it) {
  if (auto* pt = AcDbPoint::cast(e)) {
    it.nodes.push_back(xform * pt->position());
    return true;
  }
  if (auto* t = AcDbText::cast(e)) {
    it.inserts.push_back(xform * t->position());
    it.area = true;
    return true;
  }
  if (auto* t = AcDbMText::cast(e)) {
    it.inserts.push_back(xform * t->location());
    it.area = true;
    return true;
  }
  // a 3DFACE, a SOLID or a TRACE: the edges drawn between its corners
  AcGePoint3d corners[4];
  bool edges[4] = {true, true, true, true};
  bool faced = false;
  if (auto* f = AcDbFace::cast(e)) {
    for (int i = 0; i < 4; ++i) {
      f->getVertexAt(i, corners[i]);
      edges[i] = f->isEdgeVisibleAt(i);
    }
    faced = true;
  } else if (auto* t = AcDbTrace::cast(e)) {
    const int order[4] = {0, 1, 3, 2};  // its corners go round in this order
    for (int i = 0; i < 4; ++i) t->getPointAt(order[i], corners[i]);
    faced = true;
  }
  if (faced) {
    it.shape.clear();
    it.shape.kind = ge::Kind::Polyline;
    for (int i = 0; i < 4; ++i) {
      const AcGePoint3d a = xform * corners[i], b = xform * corners[(i + 1) % 4];
      if (edges[i] && !a.isEqualTo(b)) it.shape.pieces.push_back(ge::Piece::segment(a, b));
    }
    if (it.shape.pieces.empty()) return false;
    it.shape.finish();
    return true;
  }
  ge::Shape scratch;
  if (identity) {
    const ge::Shape* s = curveShape(e, scratch);
    if (!s) return false;
    it.shape = *s;
    return true;
  }
  AcDbEntity* copy = nullptr;
  if (e->getTransformedCopy(xform, copy) != Acad::eOk || !copy) return false;
  const ge::Shape* s = curveShape(copy, scratch);
  if (s) it.shape = *s;
  delete copy;
  return s != nullptr;
}

// The items of the leaves of one top-level entity, with their boxes.
void addItems(std::vector<Leaf>& leaves, const ViewAxes& axes, std::vector<SnapItem>& items,
              std::vector<BoxTree::Box>& boxes) {
  bool haveInsert = false;
  AcGePoint3d insert;
  // A dimension snaps on what its block draws (lines, arcs, arrowheads), each as an entity of
  // its own placed as the dimension is. A dimension in a dimension's block is not followed.
  for (size_t k = 0, n = leaves.size(); k < n; ++k) {
    AcDbDimension* d = nullptr;
    if (acdbOpenObject(d, leaves[k].id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbBlockTableRecord* btr = nullptr;
    std::vector<AcDbObjectId> drawn;
    if (acdbOpenObject(btr, d->dimBlockId(), AcDb::kForRead) == Acad::eOk) {
      drawn = btr->entityIds();
      btr->close();
    }
    d->close();
    for (AcDbObjectId id : drawn) {
      AcDbEntity* c = nullptr;
      if (acdbOpenObject(c, id, AcDb::kForRead) != Acad::eOk) continue;
      const bool taken = !c->isErased() && !AcDbDimension::cast(c) && !AcDbBlockReference::cast(c);
      c->close();
      if (!taken) continue;
      Leaf part = leaves[k];
      part.id = id;
      leaves.push_back(std::move(part));
    }
  }
  for (const Leaf& leaf : leaves) {
    if (cancelPoint()) return;
    if (!leaf.containers.empty() && !haveInsert) {
      AcDbBlockReference* ref = nullptr;
      if (acdbOpenObject(ref, leaf.containers.front(), AcDb::kForRead) == Acad::eOk) {
        insert = ref->position();
        ref->close();
      }
      haveInsert = true;
    }
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, leaf.id, AcDb::kForRead) != Acad::eOk) continue;
    SnapItem it;
    BoxTree::Box box;
    bool identity = leaf.xform.isEqualTo(AcGeMatrix3d());
    bool ok = itemOf(e, leaf.xform, identity, it);
    if (ok && it.area) {
      AcDbExtents ext;
      if (e->getGeomExtents(ext) == Acad::eOk && !ext.isEmpty()) {
        AcGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
        for (int k = 0; k < 8; ++k) {
          AcGePoint3d c = leaf.xform * AcGePoint3d((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
          addBox(box, axes, c, c);
        }
      }
    }
    e->close();
    if (!ok) continue;
    if (!leaf.containers.empty() && !leaf.attribute) it.inserts.push_back(insert);
    if (!it.shape.box.empty()) {
      AcGePoint3d lo(it.shape.box.lo[0], it.shape.box.lo[1], it.shape.box.lo[2]);
      AcGePoint3d hi(it.shape.box.hi[0], it.shape.box.hi[1], it.shape.box.hi[2]);
      addBox(box, axes, lo, hi);
    }
    for (const auto& n : it.nodes) addBox(box, axes, n, n);
    if (box.isEmpty()) continue;  // nothing to touch
    items.push_back(std::move(it));
    boxes.push_back(box);
  }
}

void SnapIndex::build(const ViewAxes& axes) {
  items.clear();
  references.clear();
  std::vector<BoxTree::Box> boxes;
  std::vector<Leaf> leaves;
  BlockExtentsScope blocks;
  for (AcDbObjectId top : spaceEntities(true)) {
    if (cancelPoint()) return;  // not taken as current
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, top, AcDb::kForRead) == Acad::eOk) {
      AcDbExtents ext;
      const bool measured = ref->getGeomExtents(ext) == Acad::eOk && !ext.isEmpty();
      ref->close();
      if (!measured) continue;
      BoxTree::Box box;
      addBox(box, axes, ext.minPoint(), ext.maxPoint());
      items.emplace_back();
      boxes.push_back(box);
      references.resize(items.size());
      references.back() = top;
      continue;
    }
    leaves.clear();
    collectLeaves(top, leaves, false);
    addItems(leaves, axes, items, boxes);
  }
  references.resize(items.size());
  tree.build(std::move(boxes));
}

// The point of a piece nearest to the pick as seen in the view.
AcGePoint3d nearestInView(const ge::Piece& p, const AcGePoint3d& pick, const ViewAxes& axes) {
  if (p.kind == ge::Piece::kLine) {
    AcGePoint2d a = axes.flat(p.a), q = axes.flat(pick);
    AcGeVector2d d(p.d.dotProduct(axes.x), p.d.dotProduct(axes.y));
    double len2 = d.x * d.x + d.y * d.y;
    double t = len2 > 1e-24 ? ((q.x - a.x) * d.x + (q.y - a.y) * d.y) / len2 : 0.0;
    t = std::max(p.t0, std::min(p.t1, t));
    return p.at(t);
  }
  // a conic: the pick moved along the view into the conic's plane
  AcGePoint3d q = pick;
  double across = p.n.dotProduct(axes.z);
  if (std::fabs(across) > 1e-9) q = pick + axes.z * ((p.a - pick).dotProduct(p.n) / across);
  return ge::nearestOn(p, q);
}

struct Candidate {
  const SnapItem* item;
  bool touches;      // a curve or a node is within the aperture (not only a text's box)
  AcGePoint3d near;  // its nearest point in the view
  double distance;
};

}  // namespace

bool parseSnapOverride(const std::string& text, int& bits) {
  bits = 0;
  if (text.empty()) return false;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!snapName(part, bits)) return false;
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

int runningSnaps() {
  int bits = getSysVarInt("OSMODE", 0);
  return (bits & kSnapsSuppressed) ? 0 : bits;
}

bool snapPoint(int bits, const AcGePoint3d& pick, const AcGePoint3d* from, AcGePoint3d& out) {
  const int wanted = kSnapEnd | kSnapMid | kSnapCen | kSnapNode | kSnapQuad | kSnapInt | kSnapIns | kSnapPerp |
                     kSnapTan | kSnapNear;
  bits &= wanted;
  if (!from) bits &= ~(kSnapPerp | kSnapTan);
  if (!bits) return false;
  ViewAxes axes = viewAxes();
  const SnapIndex* index = currentViewIndex<SnapIndex>(axes);
  if (!index) return false;
  double aperture = std::max(getSysVarInt("APERTURE", 10), 1) * getSysVarReal("VIEWSIZE", 9.0) / kScreenHeight;
  AcGePoint3d wpick = ucsToWcs(pick);
  AcGePoint3d wfrom = from ? ucsToWcs(*from) : AcGePoint3d();
  AcGePoint2d at = axes.flat(wpick);
  auto seen = [&](const AcGePoint3d& w) { return axes.flat(w).distanceTo(at); };

  std::vector<Candidate> cands;
  double lo[2] = {at.x - aperture, at.y - aperture}, hi[2] = {at.x + aperture, at.y + aperture};
  auto weigh = [&](const SnapItem& it, const BoxTree::Box& box) {
    Candidate c{&it, false, AcGePoint3d(), ge::kInf};
    for (const auto& p : it.shape.pieces) {
      AcGePoint3d q = nearestInView(p, wpick, axes);
      double d = seen(q);
      if (d < c.distance) c.distance = d, c.near = q;
    }
    for (const auto& n : it.nodes)
      if (seen(n) < c.distance) c.distance = seen(n), c.near = n;
    c.touches = c.distance <= aperture;
    if (!c.touches && it.area && at.x >= box.lo[0] - aperture && at.x <= box.hi[0] + aperture &&
        at.y >= box.lo[1] - aperture && at.y <= box.hi[1] + aperture)
      c.distance = aperture;
    if (c.distance <= aperture) cands.push_back(c);
  };
  // What the block references within the aperture draw there: each reference looked into only
  // where the boxes of its nested references (each block measured once) reach the aperture.
  std::deque<SnapItem> nested;
  std::vector<std::pair<size_t, BoxTree::Box>> nestedBoxes;  // an item of `nested` and its box
  BlockExtentsScope blocks;
  auto reaches = [&](const AcDbExtents& ext) {
    BoxTree::Box b;
    addBox(b, axes, ext.minPoint(), ext.maxPoint());
    return b.infinite || !(b.hi[0] < lo[0] || b.lo[0] > hi[0] || b.hi[1] < lo[1] || b.lo[1] > hi[1]);
  };
  bool cut = false;
  index->tree.query(lo, hi, [&](int i) {
    const size_t at = static_cast<size_t>(i);
    if (index->references[at].isNull()) {
      weigh(index->items[at], index->tree.box(i));
      return;
    }
    std::vector<Leaf> leaves;
    cut = !collectLeavesReaching(index->references[at], reaches, leaves, false) || cut;
    std::vector<SnapItem> made;
    std::vector<BoxTree::Box> boxes;
    addItems(leaves, axes, made, boxes);
    for (size_t k = 0; k < made.size(); ++k) {
      nested.push_back(std::move(made[k]));
      nestedBoxes.emplace_back(nested.size() - 1, boxes[k]);
    }
  });
  if (loopCancelled()) return false;
  if (cut)
    printText("\nA block reference draws more than " + std::to_string(budget::kBlockLeaves) +
              " objects at the snap: only the first of them were looked at.");
  for (const auto& [k, box] : nestedBoxes)
    if (box.infinite || (box.lo[0] <= hi[0] && box.hi[0] >= lo[0] && box.lo[1] <= hi[1] && box.hi[1] >= lo[1]))
      weigh(nested[k], box);
  if (cands.empty()) return false;

  bool found = false;
  double best = ge::kInf;
  auto consider = [&](const AcGePoint3d& w, bool withinOnly) {
    double d = seen(w);
    if (withinOnly && d > aperture) return;
    if (d < best) best = d, out = w, found = true;
  };
  static const struct { int bit, mode; } kModes[] = {
      {kSnapEnd, AcDb::kOsModeEnd},   {kSnapMid, AcDb::kOsModeMid},   {kSnapCen, AcDb::kOsModeCen},
      {kSnapQuad, AcDb::kOsModeQuad}, {kSnapPerp, AcDb::kOsModePerp}, {kSnapTan, AcDb::kOsModeTan}};
  std::vector<AcGePoint3d> pts;
  for (const Candidate& c : cands) {
    const SnapItem& it = *c.item;
    for (const auto& m : kModes) {
      if (!(bits & m.bit) || it.shape.pieces.empty()) continue;
      pts.clear();
      ge::snapPoints(it.shape, m.mode, wpick, wfrom, pts);
      for (const auto& p : pts) consider(p, false);
    }
    if (bits & kSnapNode)
      for (const auto& n : it.nodes) consider(n, false);
    if (bits & kSnapIns)
      for (const auto& p : it.inserts) consider(p, false);
  }
  if (bits & kSnapInt) {
    for (size_t a = 0; a < cands.size(); ++a) {
      const ge::Shape& sa = cands[a].item->shape;
      if (sa.pieces.empty()) continue;
      for (size_t b = a; b < cands.size(); ++b) {
        const ge::Shape& sb = cands[b].item->shape;
        if (sb.pieces.empty()) continue;
        pts.clear();
        ge::intersect(sa, false, sb, false, a == b, pts);
        for (const auto& p : pts) consider(p, true);
      }
    }
  }
  if ((bits & kSnapNear) && (!found || best > aperture)) {
    found = false;
    best = ge::kInf;
    for (const Candidate& c : cands)
      if (c.touches) consider(c.near, false);
  }
  if (found) out = wcsToUcs(out);
  return found;
}

}  // namespace cad

int acedOsnap(const ads_point pt, const char* mode, ads_point result) {
  int bits = 0;
  if (!pt || !mode || !result || !cad::parseSnapOverride(mode, bits)) return RTERROR;
  AcGePoint3d last = cad::lastPoint();
  AcGePoint3d out;
  if (!cad::snapPoint(bits, AcGePoint3d(pt[0], pt[1], pt[2]), &last, out)) return RTERROR;
  result[0] = out.x;
  result[1] = out.y;
  result[2] = out.z;
  return RTNORM;
}
