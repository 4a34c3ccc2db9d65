// The boundary set of -BOUNDARY and -BHATCH: entities (and the shown entities inside block
// references) as lines and arcs of the XY plane of the world; other curves as chords; texts and
// dimension texts as the four sides of their boxes.
#include "boundaryset.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/dimensions.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "cad/terminal.h"
#include "cad/text.h"
#include "db/core.h"
#include "internal.h"
#include "selection_internal.h"

namespace cad {

namespace {

using boundary::Piece;
using boundary::Point;

// Drops Z without a test, so entities at different elevations meet as if they lay in one plane.
Point xy(const AcGePoint3d& p) { return {p.x, p.y}; }

// Plane curves whose normal is the world's Z (either way) stay arcs; others are chords.
bool flat(const AcGeVector3d& n) { return std::fabs(n.normal().z) > 1 - 1e-12; }

// Sorts one entity by its type into pieces appended to the shared set. One Feeder serves the whole
// run, so every curve gets the same chord tolerance.
class Feeder {
 public:
  Feeder(BoundarySet& set, bool textBoxes, double chord) : set_(set), texts_(textBoxes), chord_(chord) {}

  void add(const AcDbEntity* e) {
    // The piece count before and after decides whether the entity counts: an unhandled type, or a
    // text while texts_ is false, adds nothing. Each entity inside a block reference counts by
    // itself, so one reference can raise the count by several.
    size_t before = set_.pieces.size();
    feed(e);
    if (set_.pieces.size() > before) ++set_.entities;
  }

 private:
  void line(const AcGePoint3d& a, const AcGePoint3d& b) { set_.pieces.push_back(Piece::line(xy(a), xy(b))); }

  void chords(const std::function<AcGePoint3d(double)>& at, double t0, double t1) {
    // The curve is projected before it is flattened, so the tolerance applies to its shape in the
    // XY plane.
    auto pts = boundary::flatten([&](double t) { return xy(at(t)); }, t0, t1, chord_);
    for (size_t i = 0; i + 1 < pts.size(); ++i) set_.pieces.push_back(Piece::line(pts[i], pts[i + 1]));
  }

  // a text by its box
  void textBox(const AcDbEntity* e) {
    AcGePoint3d p[4];
    if (!textBoxCorners(e, p)) return;
    for (int i = 0; i < 4; ++i) line(p[i], p[(i + 1) % 4]);
  }

  void polyline(const std::vector<AcGePoint3d>& pts, std::vector<double> bulges, bool closed, const AcGeVector3d& n) {
    size_t count = pts.size();
    if (count < 2) return;
    bool straight = flat(n);
    // An open polyline stops one short of its last vertex; a closed one wraps back to the first.
    // Four vertices give three segments open and four closed.
    for (size_t i = 0; i + (closed ? 0 : 1) < count; ++i) {
      const AcGePoint3d& a = pts[i];
      const AcGePoint3d& b = pts[(i + 1) % count];
      double bulge = i < bulges.size() ? bulges[i] : 0;
      if (bulge == 0) {
        line(a, b);
      } else if (straight) {
        // With the normal along -Z the bulge turns the other way seen from above, so its sign
        // flips: 1 becomes -1.
        set_.pieces.push_back(boundary::bulgePiece(xy(a), xy(b), n.z > 0 ? bulge : -bulge));
      } else {
        line(a, b);  // a bulge out of the plane: its chord
      }
    }
  }

  void feed(const AcDbEntity* e) {
    if (auto* l = AcDbLine::cast(e)) {
      line(l->startPoint(), l->endPoint());
    } else if (auto* a = AcDbArc::cast(e)) {
      AcGePoint3d c = a->center();
      if (flat(a->normal())) {
        AcGePoint3d ps = a->pointAtAngle(a->startAngle()), pe = a->pointAtAngle(a->endAngle());
        // World angles are taken from the end points, because the entity's own angles follow its
        // own axes. With the normal along -Z, those axes run toward world 180 and 90 degrees, so
        // an arc from 0 to 90 runs clockwise from 180 to 90. Swapping the ends below gives the
        // same arc counterclockwise, from 90 to 180.
        double s = std::atan2(ps.y - c.y, ps.x - c.x), t = std::atan2(pe.y - c.y, pe.x - c.x);
        set_.pieces.push_back(a->normal().z > 0 ? Piece::arcOf(xy(c), a->radius(), s, t)
                                                : Piece::arcOf(xy(c), a->radius(), t, s));
      } else {
        double s = a->startAngle(), t = a->endAngle();
        // An end at or before the start lies past the zero angle: 270 to 90 degrees is walked as
        // 270 to 450.
        if (t <= s) t += 2 * kPi;
        chords([&](double v) { return a->pointAtAngle(v); }, s, t);
      }
    } else if (auto* c = AcDbCircle::cast(e)) {
      if (flat(c->normal())) {
        // Two half circles, so that neither piece begins and ends at the same point. The second
        // runs from kPi through the lower half back to 0.
        set_.pieces.push_back(Piece::arcOf(xy(c->center()), c->radius(), 0, kPi));
        set_.pieces.push_back(Piece::arcOf(xy(c->center()), c->radius(), kPi, 0));
      } else {
        AcGeVector3d n = c->normal().normal(), ax = arbitraryXAxis(n), ay = n.crossProduct(ax);
        chords([&](double v) { return c->center() + ax * (c->radius() * std::cos(v)) + ay * (c->radius() * std::sin(v)); },
               0, 2 * kPi);
      }
    } else if (auto* el = AcDbEllipse::cast(e)) {
      double s = el->startParam(), t = el->endParam();
      if (t <= s) t += 2 * kPi;
      chords([&](double v) { return el->pointAtParam(v); }, s, t);
    } else if (auto* sp = AcDbSpline::cast(e)) {
      if (sp->endKnot() > sp->startKnot()) {  // the curve (through its fit points when it has no net)
        chords([&](double v) { return sp->evaluate(v); }, sp->startKnot(), sp->endKnot());
      } else {
        // Without a usable knot range the samples are joined by lines, and chord_ has no say in
        // how fine they are.
        auto pts = sp->sample(16);
        for (size_t i = 0; i + 1 < pts.size(); ++i) line(pts[i], pts[i + 1]);
      }
    } else if (auto* pl = AcDbPolyline::cast(e)) {
      std::vector<AcGePoint3d> pts(pl->numVerts());
      std::vector<double> bulges(pl->numVerts());
      for (unsigned i = 0; i < pl->numVerts(); ++i) {
        pl->getPointAt(i, pts[i]);
        pl->getBulgeAt(i, bulges[i]);
      }
      polyline(pts, bulges, pl->isClosed(), pl->normal());
    } else if (auto* cp = AcDbComplexPolyline::cast(e)) {
      std::vector<AcGePoint3d> pts;
      std::vector<double> bulges;
      cp->getVertices(pts, &bulges);
      polyline(pts, bulges, cp->isClosed(), cp->normal());
    } else if (auto* r = AcDbRegion::cast(e)) {
      for (const auto& o : r->outlines())
        for (size_t i = 0; i < o.size(); ++i) line(o[i], o[(i + 1) % o.size()]);
    } else if (AcDbAttributeDefinition::cast(e)) {
      // shown only in the block's references, as attributes
    } else if (AcDbText::cast(e) || AcDbMText::cast(e)) {
      // Attribute definitions must be tested before this branch: they derive from AcDbText and
      // would match here.
      if (texts_) textBox(e);
    } else if (auto* d = AcDbDimension::cast(e)) {
      if (texts_) dimensionTexts(d);
    }
  }

  void dimensionTexts(const AcDbDimension* d) {
    AcDbBlockTableRecord* btr = nullptr;
    if (d->dimBlockId().isNull() || acdbOpenObject(btr, d->dimBlockId(), AcDb::kForRead) != Acad::eOk) return;
    // The ids are copied so that the block record can be closed before its entities are opened.
    std::vector<AcDbObjectId> ids = btr->entityIds();
    btr->close();
    for (AcDbObjectId id : ids) {
      AcDbEntity* x = nullptr;
      if (acdbOpenObject(x, id, AcDb::kForRead) != Acad::eOk) continue;
      // Each entity of the dimension's block is tried, and textBox adds sides only where
      // textBoxCorners finds a box. The corners are used without a transform.
      textBox(x);
      x->close();
    }
  }

  BoundarySet& set_;
  bool texts_;
  double chord_;
};

// Open for read for the length of a scope.
struct Opened {
  AcDbEntity* e = nullptr;
  explicit Opened(AcDbObjectId id) {
    // A failed open leaves e null, which users of this struct test before use.
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) e = nullptr;
  }
  ~Opened() {
    if (e) e->close();
  }
};

}  // namespace

// Works in two passes: the first measures the entities to fix the chord tolerance, the second
// makes the pieces. A stop in the first returns an empty set, one in the second the pieces made so
// far.
BoundarySet boundarySetOf(const std::vector<AcDbObjectId>& ids, bool textBoxes, double extent) {
  BoundarySet set;
  AcDbExtents all;
  BlockExtentsScope blocks;
  for (AcDbObjectId id : ids) {
    if (cancelPoint()) return set;
    Opened o(id);
    AcDbExtents ext;
    if (o.e && o.e->getGeomExtents(ext) == Acad::eOk && !ext.isEmpty()) {
      all.addPoint(ext.minPoint());
      all.addPoint(ext.maxPoint());
    }
  }
  double size = all.isEmpty() ? 1.0 : std::max(all.maxPoint().x - all.minPoint().x, all.maxPoint().y - all.minPoint().y);
  // The finite test keeps an infinite extent from making the tolerance infinite; the default 0
  // changes nothing.
  if (std::isfinite(extent)) size = std::max(size, extent);
  // A set 500 units wide gets chords within 0.05. Below a size of 0.01 the floor of 1e-6 takes
  // over.
  Feeder feeder(set, textBoxes, std::max(1e-6, 1e-4 * size));
  for (AcDbObjectId id : ids) {
    if (cancelPoint()) return set;  // the caller asks loopCancelled
    Opened o(id);
    if (!o.e) continue;
    if (!AcDbBlockReference::cast(o.e)) {
      feeder.add(o.e);
      continue;
    }
    // What the reference shows: its entities (nested references too) moved into place, each
    // nested reference placed alike once.
    std::vector<Leaf> leaves;
    // When the leaves are cut short, those already collected are still fed.
    if (!collectLeaves(id, leaves, false)) set.cut = true;
    for (const Leaf& leaf : leaves) {
      if (cancelPoint()) return set;
      if (leaf.id == id) continue;
      Opened piece(leaf.id);
      if (!piece.e) continue;
      if (leaf.xform.isEqualTo(AcGeMatrix3d())) {
        feeder.add(piece.e);
        continue;
      }
      // A copy in place (a circle under unequal scales becomes an ellipse).
      AcDbEntity* placed = nullptr;
      // An entity that cannot be copied under this transform is skipped, and set.cut does not tell
      // of it.
      if (piece.e->getTransformedCopy(leaf.xform, placed) != Acad::eOk || !placed) continue;
      // The copy belongs to this loop and is deleted after feeding, while the original is closed
      // by Opened.
      std::unique_ptr<AcDbEntity> copy(placed);
      feeder.add(copy.get());
    }
  }
  return set;
}

}  // namespace cad
