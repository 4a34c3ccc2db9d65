// Curve queries: snap points of each mode on each curve kind, intersections of the kinds in both
// modes (hand-computed rows, tolerance per row), every pair of kinds answering finite points that
// lie on both curves, segment tests of polylines, and circles and arcs under unequal scaling.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "cad/blocks.h"
#include "cad/budgets.h"
#include "cad/curves.h"
#include "cad/dxf.h"
#include "cad/polylines.h"
#include "support.h"
#include "testsupport/probe.h"

namespace {

using cad::kPi;
using Pts = std::vector<AcGePoint3d>;
using EntPtr = std::shared_ptr<AcDbEntity>;

// The builders in this group make entities that belong to no database. A call makes a new object
// each time, so two calls with equal arguments give different pointers, and the a != b tests below
// count them as two operands.
EntPtr line(double x0, double y0, double x1, double y1) {
  return std::make_shared<AcDbLine>(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
}
EntPtr circle(double x, double y, double r, AcGeVector3d n = AcGeVector3d::kZAxis) {
  return std::make_shared<AcDbCircle>(AcGePoint3d(x, y, 0), n, r);
}
// Angles are in radians, counter-clockwise as seen against n. With n = (0,0,-1) the arc's own x
// axis is world -x and its y axis world +y, so 0 to 90 degrees at radius 5 runs from (-5,0) to
// (0,5), as snap row 51 expects.
EntPtr arc(double x, double y, double r, double a0, double a1, AcGeVector3d n = AcGeVector3d::kZAxis) {
  return std::make_shared<AcDbArc>(AcGePoint3d(x, y, 0), n, r, a0, a1);
}
// major runs from the centre to the end of the long half axis, and ratio is the short half axis
// over the long one: {4,0,0} with 0.5 reaches 4 in x and 2 in y. The defaults of a0 and a1 give
// the whole ellipse.
EntPtr ellipse(double x, double y, AcGeVector3d major, double ratio, double a0 = 0, double a1 = 2 * kPi) {
  return std::make_shared<AcDbEllipse>(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, major, ratio, a0, a1);
}
// The direction goes in as written, not brought to unit length first: intersection row 20 passes
// (1,1).
EntPtr xline(double x, double y, double dx, double dy) {
  auto e = std::make_shared<AcDbXline>();
  e->setBasePoint(AcGePoint3d(x, y, 0));
  e->setUnitDir(AcGeVector3d(dx, dy, 0));
  return e;
}
EntPtr ray(double x, double y, double dx, double dy) {
  auto e = std::make_shared<AcDbRay>();
  e->setBasePoint(AcGePoint3d(x, y, 0));
  e->setUnitDir(AcGeVector3d(dx, dy, 0));
  return e;
}
// x0,y0,bulge0, x1,y1,bulge1, ...
std::shared_ptr<AcDbPolyline> lwpoly(std::vector<double> v, bool closed = false) {
  // A vertex's bulge shapes the segment that leaves it: 0 is straight, 1 a half circle
  // counter-clockwise to the next vertex, -1 the same turned clockwise. In an open polyline the
  // last vertex starts no segment, so its bulge draws nothing. Each vertex is added at numVerts(),
  // that is at the end, which keeps the order of v.
  auto p = std::make_shared<AcDbPolyline>();
  for (size_t i = 0; i + 2 < v.size() + 1; i += 3) p->addVertexAt(p->numVerts(), AcGePoint2d(v[i], v[i + 1]), v[i + 2]);
  p->setClosed(closed);
  return p;
}
// bulges runs parallel to pts, one value per vertex, the last included. The polyline is open and
// of the simple type, so the points are its real vertices and not the frame of a fitted curve.
EntPtr poly2d(const std::vector<AcGePoint3d>& pts, const std::vector<double>& bulges) {
  return std::make_shared<AcDb2dPolyline>(AcDb::k2dSimplePoly, pts, 0, false, 0, 0, &bulges);
}
// A cubic through its control points with clamped uniform knots.
EntPtr spline(const Pts& ctrl) {
  // A cubic needs four more knots than control points: four zeros, the inner knots, four ones.
  // Five points give 0,0,0,0, 0.5, 1,1,1,1. The repeated end knots make the curve start and end on
  // its outer control points, which the end snaps and the flattening test count on. At least four
  // points are needed, or the knot count no longer fits.
  std::vector<double> knots{0, 0, 0, 0};
  int inner = static_cast<int>(ctrl.size()) - 4;
  for (int k = 1; k <= inner; ++k) knots.push_back(static_cast<double>(k) / (inner + 1));
  for (int k = 0; k < 4; ++k) knots.push_back(1);
  return std::make_shared<AcDbSpline>(3, ctrl, knots);
}

// pick is what the nearest mode works from, last what the perpendicular and tangent modes start
// from; the others leave both at the origin. An empty result can mean "no such point" or "mode
// refused", so a caller that has to tell them apart passes es.
Pts snaps(const EntPtr& e, AcDb::OsnapMode mode, AcGePoint3d pick = {}, AcGePoint3d last = {},
          Acad::ErrorStatus* es = nullptr) {
  AcGePoint3dArray a;
  Acad::ErrorStatus s = e->getOsnapPoints(mode, 0, pick, last, AcGeMatrix3d::kIdentity, a);
  if (es) *es = s;
  return Pts(a.begin(), a.end());
}

// The status is checked here because a failed call would also leave the list empty and could pass
// for a pair that does not meet. The expectation is not fatal, so the points are still returned
// and compared.
Pts meet(const EntPtr& a, const EntPtr& b, AcDb::Intersect t) {
  AcGePoint3dArray out;
  EXPECT_EQ(a->intersectWith(b.get(), t, out), Acad::eOk);
  return Pts(out.begin(), out.end());
}

// The same points in any order, each within tol.
::testing::AssertionResult samePoints(const Pts& got, const Pts& want, double tol) {
  // to_string prints six decimals, so a miss smaller than about 1e-6 shows two lists that look
  // alike in the failure text.
  auto show = [](const Pts& p) {
    std::string s;
    for (const auto& q : p) s += "(" + std::to_string(q.x) + "," + std::to_string(q.y) + "," + std::to_string(q.z) + ") ";
    return s;
  };
  // The counts are compared first, so a point reported twice fails even though it lies in the
  // right place.
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << "got " << show(got) << "want " << show(want);
  // Each answer may serve one wanted point only. The first free answer within tol is taken without
  // looking for a better pairing, which is enough as long as a row's wanted points lie much
  // farther apart than its tolerance.
  std::vector<bool> used(got.size(), false);
  for (const auto& w : want) {
    bool found = false;
    for (size_t k = 0; k < got.size() && !found; ++k)
      if (!used[k] && got[k].distanceTo(w) <= tol) used[k] = found = true;
    if (!found) return ::testing::AssertionFailure() << "got " << show(got) << "want " << show(want);
  }
  return ::testing::AssertionSuccess();
}

// The distance of a point from a curve (its nearest snap point).
double distanceFrom(const EntPtr& e, const AcGePoint3d& p) {
  // The huge value for an empty answer makes every "less than" check on the distance fail, instead
  // of reading n[0] from an empty list.
  Pts n = snaps(e, AcDb::kOsModeNear, p);
  return n.empty() ? 1e300 : n[0].distanceTo(p);
}

const double r2 = std::sqrt(0.5) * 5;  // 5 cos 45

}  // namespace

// Each row asks one curve for one mode and states the complete answer, so an extra point fails as
// surely as a missing one. A tolerance of 0 stands in the rows that want nothing, where no
// distance is ever compared.
TEST(CurveSnapsTest, EachModeOnEachKind) {
  using M = AcDb::OsnapMode;
  auto poly = lwpoly({0, 0, 0, 10, 0, 1, 10, 10, 0});  // a line, then a half circle through (15,5)
  // The same shape as poly held in the other polyline class, so rows 48 and 49 must repeat the
  // answers of rows 42 and 43.
  EntPtr p2 = poly2d({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 1, 0});
  // The wanted points follow from plain geometry. A tangent from (10,0) to a circle of radius 5
  // touches where cos = 5/10, at 60 degrees either way: (2.5, 4.33) and (2.5, -4.33). Row 18, the
  // full circle, wants both; row 11, the quarter arc, only the first, since the second lies off
  // it. Row 46 is the same triangle moved to centre (10,5). Perpendicular feet work alike: row 17
  // gives both ends of the diameter, row 10 only the one on the arc.
  struct Row {
    EntPtr e;
    M mode;
    AcGePoint3d pick, last;
    Pts want;
    double tol;
  } rows[] = {
      /* 0*/ {line(0, 0, 10, 0), AcDb::kOsModeEnd, {}, {}, {{0, 0, 0}, {10, 0, 0}}, 1e-12},
      /* 1*/ {line(0, 0, 10, 0), AcDb::kOsModeMid, {}, {}, {{5, 0, 0}}, 1e-12},
      /* 2*/ {line(0, 0, 10, 0), AcDb::kOsModePerp, {}, {3, 4, 0}, {{3, 0, 0}}, 1e-12},
      /* 3*/ {line(0, 0, 10, 0), AcDb::kOsModePerp, {}, {13, 4, 0}, {}, 0},  // foot beyond the end
      /* 4*/ {line(0, 0, 10, 0), AcDb::kOsModeNear, {7, 2, 0}, {}, {{7, 0, 0}}, 1e-12},
      /* 5*/ {line(0, 0, 10, 0), AcDb::kOsModeTan, {}, {3, 4, 0}, {}, 0},
      /* 6*/ {arc(0, 0, 5, 0, kPi / 2), AcDb::kOsModeEnd, {}, {}, {{5, 0, 0}, {0, 5, 0}}, 1e-12},
      /* 7*/ {arc(0, 0, 5, 0, kPi / 2), AcDb::kOsModeMid, {}, {}, {{r2, r2, 0}}, 1e-12},
      /* 8*/ {arc(0, 0, 5, 0, kPi / 2), AcDb::kOsModeCen, {}, {}, {{0, 0, 0}}, 1e-12},
      /* 9*/ {arc(0, 0, 5, 0, kPi / 2), AcDb::kOsModeQuad, {}, {}, {{5, 0, 0}, {0, 5, 0}}, 1e-12},
      /*10*/ {arc(0, 0, 5, 0, kPi / 2), AcDb::kOsModePerp, {}, {10, 10, 0}, {{r2, r2, 0}}, 1e-12},
      /*11*/ {arc(0, 0, 5, 0, kPi / 2), AcDb::kOsModeTan, {}, {10, 0, 0}, {{2.5, 2.5 * std::sqrt(3.0), 0}}, 1e-12},
      /*12*/ {arc(0, 0, 5, 0, kPi / 2), AcDb::kOsModeNear, {6, 6, 0}, {}, {{r2, r2, 0}}, 1e-12},
      /*13*/ {arc(0, 0, 5, 0, kPi / 2), AcDb::kOsModeNear, {0, -6, 0}, {}, {{5, 0, 0}}, 1e-12},  // outside: an end
      /*14*/ {circle(0, 0, 5), AcDb::kOsModeEnd, {}, {}, {}, 0},
      /*15*/ {circle(0, 0, 5), AcDb::kOsModeCen, {}, {}, {{0, 0, 0}}, 1e-12},
      /*16*/ {circle(0, 0, 5), AcDb::kOsModeQuad, {}, {}, {{5, 0, 0}, {0, 5, 0}, {-5, 0, 0}, {0, -5, 0}}, 1e-12},
      /*17*/ {circle(0, 0, 5), AcDb::kOsModePerp, {}, {10, 0, 0}, {{5, 0, 0}, {-5, 0, 0}}, 1e-12},
      /*18*/ {circle(0, 0, 5), AcDb::kOsModeTan, {}, {10, 0, 0},
              {{2.5, 2.5 * std::sqrt(3.0), 0}, {2.5, -2.5 * std::sqrt(3.0), 0}}, 1e-12},
      /*19*/ {circle(0, 0, 5), AcDb::kOsModeTan, {}, {1, 1, 0}, {}, 0},  // from inside: none
      /*20*/ {circle(0, 0, 5), AcDb::kOsModeTan, {}, {5, 0, 0}, {}, 0},  // from on it: none
      /*21*/ {circle(0, 0, 5), AcDb::kOsModePerp, {}, {0, 0, 0}, {}, 0},  // from the centre: none
      /*22*/ {circle(0, 0, 5), AcDb::kOsModeNear, {0, 7, 0}, {}, {{0, 5, 0}}, 1e-12},
      /*23*/ {ellipse(0, 0, {4, 0, 0}, 0.5), AcDb::kOsModeEnd, {}, {}, {}, 0},
      /*24*/ {ellipse(0, 0, {4, 0, 0}, 0.5), AcDb::kOsModeQuad, {}, {}, {{4, 0, 0}, {0, 2, 0}, {-4, 0, 0}, {0, -2, 0}}, 1e-12},
      /*25*/ {ellipse(0, 0, {4, 0, 0}, 0.5), AcDb::kOsModeCen, {}, {}, {{0, 0, 0}}, 1e-12},
      // feet from (0,5): cos t (-24 sin t - 20) = 0
      /*26*/ {ellipse(0, 0, {4, 0, 0}, 0.5), AcDb::kOsModePerp, {}, {0, 5, 0},
              {{0, 2, 0}, {0, -2, 0}, {4 * std::sqrt(11.0) / 6, -5.0 / 3, 0}, {-4 * std::sqrt(11.0) / 6, -5.0 / 3, 0}}, 1e-9},
      /*27*/ {ellipse(0, 0, {4, 0, 0}, 0.5), AcDb::kOsModeTan, {}, {8, 0, 0}, {{2, std::sqrt(3.0), 0}, {2, -std::sqrt(3.0), 0}}, 1e-12},
      /*28*/ {ellipse(0, 0, {4, 0, 0}, 0.5), AcDb::kOsModeTan, {}, {1, 0, 0}, {}, 0},
      /*29*/ {ellipse(0, 0, {4, 0, 0}, 0.5), AcDb::kOsModeNear, {0, 3, 0}, {}, {{0, 2, 0}}, 1e-9},
      /*30*/ {ellipse(0, 0, {4, 0, 0}, 0.5, 0, kPi), AcDb::kOsModeEnd, {}, {}, {{4, 0, 0}, {-4, 0, 0}}, 1e-12},
      /*31*/ {ellipse(0, 0, {4, 0, 0}, 0.5, 0, kPi), AcDb::kOsModeMid, {}, {}, {{0, 2, 0}}, 1e-6},
      /*32*/ {ellipse(0, 0, {4, 0, 0}, 0.5, 0, kPi), AcDb::kOsModeQuad, {}, {}, {{4, 0, 0}, {0, 2, 0}, {-4, 0, 0}}, 1e-12},
      /*33*/ {xline(1, 1, 1, 0), AcDb::kOsModeMid, {}, {}, {{1, 1, 0}}, 1e-12},
      /*34*/ {xline(1, 1, 1, 0), AcDb::kOsModeEnd, {}, {}, {}, 0},
      /*35*/ {xline(1, 1, 1, 0), AcDb::kOsModePerp, {}, {-5, 5, 0}, {{-5, 1, 0}}, 1e-12},
      /*36*/ {xline(1, 1, 1, 0), AcDb::kOsModeNear, {3, 0, 0}, {}, {{3, 1, 0}}, 1e-12},
      /*37*/ {ray(1, 1, 1, 0), AcDb::kOsModeEnd, {}, {}, {{1, 1, 0}}, 1e-12},
      /*38*/ {ray(1, 1, 1, 0), AcDb::kOsModePerp, {}, {-5, 5, 0}, {}, 0},
      /*39*/ {ray(1, 1, 1, 0), AcDb::kOsModePerp, {}, {5, 5, 0}, {{5, 1, 0}}, 1e-12},
      /*40*/ {ray(1, 1, 1, 0), AcDb::kOsModeNear, {-3, 0, 0}, {}, {{1, 1, 0}}, 1e-12},
      /*41*/ {poly, AcDb::kOsModeEnd, {}, {}, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 1e-12},
      /*42*/ {poly, AcDb::kOsModeMid, {}, {}, {{5, 0, 0}, {15, 5, 0}}, 1e-12},
      /*43*/ {poly, AcDb::kOsModeCen, {}, {}, {{10, 5, 0}}, 1e-12},
      /*44*/ {poly, AcDb::kOsModeQuad, {}, {}, {{10, 0, 0}, {15, 5, 0}, {10, 10, 0}}, 1e-12},
      /*45*/ {poly, AcDb::kOsModePerp, {}, {5, 5, 0}, {{5, 0, 0}, {15, 5, 0}}, 1e-12},
      /*46*/ {poly, AcDb::kOsModeTan, {}, {20, 5, 0}, {{12.5, 5 - 2.5 * std::sqrt(3.0), 0}, {12.5, 5 + 2.5 * std::sqrt(3.0), 0}}, 1e-12},
      /*47*/ {poly, AcDb::kOsModeNear, {16, 5, 0}, {}, {{15, 5, 0}}, 1e-12},
      /*48*/ {p2, AcDb::kOsModeMid, {}, {}, {{5, 0, 0}, {15, 5, 0}}, 1e-12},
      /*49*/ {p2, AcDb::kOsModeCen, {}, {}, {{10, 5, 0}}, 1e-12},
      /*50*/ {line(2, 2, 2, 2), AcDb::kOsModeEnd, {}, {}, {}, 0},  // zero length: skipped
      /*51*/ {arc(0, 0, 5, 0, kPi / 2, {0, 0, -1}), AcDb::kOsModeEnd, {}, {}, {{-5, 0, 0}, {0, 5, 0}}, 1e-12},
      /*52*/ {arc(0, 0, 5, 0, kPi / 2, {0, 0, -1}), AcDb::kOsModeMid, {}, {}, {{-r2, r2, 0}}, 1e-12},
      // a symmetric spline: its ends, its middle on the axis of symmetry, no centre or quadrant
      /*53*/ {spline({{0, 0, 0}, {2, 4, 0}, {8, 4, 0}, {10, 0, 0}}), AcDb::kOsModeEnd, {}, {}, {{0, 0, 0}, {10, 0, 0}}, 1e-12},
      /*54*/ {spline({{0, 0, 0}, {2, 4, 0}, {8, 4, 0}, {10, 0, 0}}), AcDb::kOsModeMid, {}, {}, {{5, 3, 0}}, 2e-3},
      /*55*/ {spline({{0, 0, 0}, {2, 4, 0}, {8, 4, 0}, {10, 0, 0}}), AcDb::kOsModeCen, {}, {}, {}, 0},
      /*56*/ {spline({{0, 0, 0}, {2, 4, 0}, {8, 4, 0}, {10, 0, 0}}), AcDb::kOsModePerp, {}, {5, 9, 0}, {{5, 3, 0}}, 2e-3},
      // nearest on the flat top: within a chord along the curve
      /*57*/ {spline({{0, 0, 0}, {2, 4, 0}, {8, 4, 0}, {10, 0, 0}}), AcDb::kOsModeNear, {5, 1, 0}, {}, {{5, 3, 0}}, 0.05},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    Acad::ErrorStatus es;
    Pts got = snaps(rows[i].e, rows[i].mode, rows[i].pick, rows[i].last, &es);
    // No points is still a good answer: the ends of a full circle (row 14) or the centre of a
    // spline (row 55) come back as eOk with an empty list. The refusal eNotApplicable is kept for
    // the two cases after the loop.
    EXPECT_EQ(es, Acad::eOk);
    EXPECT_TRUE(samePoints(got, rows[i].want, rows[i].tol));
  }
  // Modes a curve has no answer for, and entities that are not curves.
  Acad::ErrorStatus es;
  snaps(line(0, 0, 1, 0), AcDb::kOsModeIns, {}, {}, &es);
  EXPECT_EQ(es, Acad::eNotApplicable);
  auto pt = std::make_shared<AcDbPoint>(AcGePoint3d(1, 1, 0));
  snaps(pt, AcDb::kOsModeEnd, {}, {}, &es);
  EXPECT_EQ(es, Acad::eNotApplicable);
}

TEST(CurveIntersectTest, HandComputedRows) {
  // Where x = 2 cuts the ellipse with half axes 4 and 2: 4/16 + y*y/4 = 1 gives y*y = 3.
  const double s3 = std::sqrt(3.0);
  // ex and ey solve x*x + 4*y*y = 16 (the ellipse) with x*x + y*y = 9 (the circle): subtracting
  // gives 3*y*y = 7, so y*y = 7/3 and x*x = 20/3. ee is where the ellipse meets its copy turned by
  // 90 degrees, on the diagonals: x*x/16 + x*x/4 = 1 gives x*x = 16/5.
  const double ex = std::sqrt(20.0 / 3), ey = std::sqrt(7.0 / 3), ee = std::sqrt(16.0 / 5);
  // The arc has centre (5,0) and radius 5. At y = -3 it is 4 to either side of the centre, hence x
  // = 1 and 9 in row 24. In row 25 the line y = 5 meets the upright segment at (10,5); extended,
  // the arc counts as its full circle, whose top (5,5) touches the line.
  auto bulgy = lwpoly({0, 0, 1, 10, 0, 0, 10, 10, 0});  // lower half circle, then a line up
  // The first segment runs along y = x and the third along y = 10 - x, so they cross at (5,5). The
  // corners that neighbouring segments share are not wanted in row 27, whereas the shared end of
  // two separate lines in row 4 is.
  auto eight = lwpoly({0, 0, 0, 10, 10, 0, 10, 0, 0, 0, 10, 0});
  // onBoth holds the points within both curves as drawn, extended those found when lines run on
  // without end and arcs are completed. In row 23 the second ray starts at (5,5) and goes up, so
  // it meets the first only when drawn backwards to (5,0). Rows 6, 10 and 25 allow 1e-7 because
  // the curves touch there: the two roots merge, and a rounding error near 1e-16 moves them by
  // roughly its square root.
  struct Row {
    EntPtr a, b;
    Pts onBoth, extended;
    double tol;
  } rows[] = {
      /* 0*/ {line(0, 0, 10, 0), line(5, -5, 5, 5), {{5, 0, 0}}, {{5, 0, 0}}, 1e-12},
      /* 1*/ {line(0, 0, 4, 0), line(5, -5, 5, 5), {}, {{5, 0, 0}}, 1e-12},
      /* 2*/ {line(0, 0, 10, 0), line(0, 1, 10, 1), {}, {}, 0},                  // parallel
      /* 3*/ {line(0, 0, 10, 0), line(5, 0, 15, 0), {}, {}, 0},                  // coincident overlap
      /* 4*/ {line(0, 0, 10, 0), line(10, 0, 10, 5), {{10, 0, 0}}, {{10, 0, 0}}, 1e-12},  // shared end
      /* 5*/ {line(-10, 0, 10, 0), circle(0, 0, 5), {{5, 0, 0}, {-5, 0, 0}}, {{5, 0, 0}, {-5, 0, 0}}, 1e-12},
      /* 6*/ {line(-10, 5, 10, 5), circle(0, 0, 5), {{0, 5, 0}}, {{0, 5, 0}}, 1e-7},  // tangent
      /* 7*/ {line(-10, 3, 10, 3), arc(0, 0, 5, 0, kPi / 2, {0, 0, -1}), {{-4, 3, 0}}, {{-4, 3, 0}, {4, 3, 0}}, 1e-12},
      /* 8*/ {line(-10, 3, 10, 3), arc(0, 0, 5, 0, kPi / 2), {{4, 3, 0}}, {{-4, 3, 0}, {4, 3, 0}}, 1e-12},
      /* 9*/ {circle(0, 0, 5), circle(6, 0, 5), {{3, 4, 0}, {3, -4, 0}}, {{3, 4, 0}, {3, -4, 0}}, 1e-12},
      /*10*/ {circle(0, 0, 2), circle(4, 0, 2), {{2, 0, 0}}, {{2, 0, 0}}, 1e-7},       // touching
      /*11*/ {circle(0, 0, 2), circle(0, 0, 3), {}, {}, 0},                           // concentric
      /*12*/ {circle(0, 0, 2), circle(0, 0, 2), {}, {}, 0},                           // coincident
      /*13*/ {arc(0, 0, 5, 0, kPi / 2), arc(6, 0, 5, kPi / 2, kPi), {{3, 4, 0}}, {{3, 4, 0}, {3, -4, 0}}, 1e-12},
      /*14*/ {line(2, -5, 2, 5), ellipse(0, 0, {4, 0, 0}, 0.5), {{2, s3, 0}, {2, -s3, 0}}, {{2, s3, 0}, {2, -s3, 0}}, 1e-12},
      /*15*/ {line(2, -5, 2, 5), ellipse(0, 0, {4, 0, 0}, 0.5, 0, kPi), {{2, s3, 0}}, {{2, s3, 0}, {2, -s3, 0}}, 1e-12},
      /*16*/ {ellipse(0, 0, {4, 0, 0}, 0.5), circle(0, 0, 3),
              {{ex, ey, 0}, {-ex, ey, 0}, {ex, -ey, 0}, {-ex, -ey, 0}}, {{ex, ey, 0}, {-ex, ey, 0}, {ex, -ey, 0}, {-ex, -ey, 0}}, 1e-9},
      /*17*/ {ellipse(0, 0, {4, 0, 0}, 0.5), ellipse(0, 0, {0, 4, 0}, 0.5),
              {{ee, ee, 0}, {-ee, ee, 0}, {ee, -ee, 0}, {-ee, -ee, 0}}, {{ee, ee, 0}, {-ee, ee, 0}, {ee, -ee, 0}, {-ee, -ee, 0}}, 1e-9},
      /*18*/ {ellipse(0, 0, {4, 0, 0}, 0.5, 0, kPi), ellipse(0, 0, {0, 4, 0}, 0.5, 0, kPi / 2),
              {{-ee, ee, 0}}, {{ee, ee, 0}, {-ee, ee, 0}, {ee, -ee, 0}, {-ee, -ee, 0}}, 1e-9},
      /*19*/ {ellipse(0, 0, {4, 0, 0}, 0.5), ellipse(0, 0, {4, 0, 0}, 0.5), {}, {}, 0},  // the same ellipse
      /*20*/ {xline(0, 0, 1, 1), ray(5, 0, 0, 1), {{5, 5, 0}}, {{5, 5, 0}}, 1e-12},
      /*21*/ {xline(0, 0, 1, 1), ray(5, 0, 0, -1), {}, {{5, 5, 0}}, 1e-12},
      /*22*/ {xline(0, 3, 1, 0), circle(0, 0, 5), {{4, 3, 0}, {-4, 3, 0}}, {{4, 3, 0}, {-4, 3, 0}}, 1e-12},
      /*23*/ {ray(0, 0, 1, 0), ray(5, 5, 0, 1), {}, {{5, 0, 0}}, 1e-12},
      /*24*/ {bulgy, line(-1, -3, 11, -3), {{1, -3, 0}, {9, -3, 0}}, {{1, -3, 0}, {9, -3, 0}}, 1e-12},
      /*25*/ {bulgy, line(0, 5, 20, 5), {{10, 5, 0}}, {{10, 5, 0}, {5, 5, 0}}, 1e-7},  // the whole circle touches
      /*26*/ {bulgy, bulgy, {}, {}, 0},
      /*27*/ {eight, eight, {{5, 5, 0}}, {{5, 5, 0}}, 1e-12},                   // its own crossing
      /*28*/ {line(0, 0, 10, 0), line(0, 0, 10, 0), {}, {}, 0},
      /*29*/ {line(2, 2, 2, 2), line(0, 0, 5, 5), {}, {}, 0},                    // zero length
      /*30*/ {circle(0, 0, 5), circle(0, 0, 5, {0, 1, 0}), {{5, 0, 0}, {-5, 0, 0}}, {{5, 0, 0}, {-5, 0, 0}}, 1e-12},
      /*31*/ {std::make_shared<AcDbLine>(AcGePoint3d(3, 4, -5), AcGePoint3d(3, 4, 5)), circle(0, 0, 5), {{3, 4, 0}}, {{3, 4, 0}}, 1e-12},
      /*32*/ {circle(0, 0, 5), circle(0, 0, 5, {0, 0, -1}), {}, {}, 0},  // the same circle, turned over
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_TRUE(samePoints(meet(rows[i].a, rows[i].b, AcDb::kOnBothOperands), rows[i].onBoth, rows[i].tol));
    EXPECT_TRUE(samePoints(meet(rows[i].a, rows[i].b, AcDb::kExtendBoth), rows[i].extended, rows[i].tol));
    // Rows 26 and 27 pass one entity as both operands, which asks for its crossings with itself;
    // swapping would repeat the same call. Equal shapes in two objects, as in rows 12, 19 and 28,
    // do go both ways.
    if (rows[i].a != rows[i].b) {  // the other way round
      EXPECT_TRUE(samePoints(meet(rows[i].b, rows[i].a, AcDb::kOnBothOperands), rows[i].onBoth, rows[i].tol));
    }
  }
  // One side extended: the short line reaches the long one, not the other way round.
  EXPECT_EQ(meet(line(0, 0, 4, 0), line(5, -5, 5, 5), AcDb::kExtendThis).size(), 1u);
  // kExtendThis lengthens the entity the call is made on, here the line that stops at x = 4, and
  // so reaches (5,0). kExtendArg lengthens the upright line at x = 5, which already crosses y = 0,
  // while the first still stops at 4; nothing is found.
  EXPECT_EQ(meet(line(0, 0, 4, 0), line(5, -5, 5, 5), AcDb::kExtendArg).size(), 0u);
  AcGePoint3dArray none;
  // Called directly because meet() expects eOk and could not take a refusal. A null argument must
  // give an error code and not be followed.
  EXPECT_EQ(line(0, 0, 1, 0)->intersectWith(nullptr, AcDb::kOnBothOperands, none), Acad::eNullEntityPointer);
}

// Every pair of kinds in both modes: finite points on both curves (on the extended curves when
// extended), the same number either way round.
TEST(CurveIntersectTest, EveryPairOfKinds) {
  // The shapes are spread around the origin so that they overlap one another. No positions are
  // written down: the loops check properties that must hold for whatever is found. A new kind
  // added here is paired with all the others, and with itself, without further code.
  std::vector<std::pair<const char*, EntPtr>> kinds = {
      {"line", line(-3, -4, 9, 6)},
      {"arc", arc(1, 1, 5, 0.3, 3.9)},
      {"arc -z", arc(2, 0, 4, 0.5, 4.0, {0, 0, -1})},
      {"circle", circle(0, 2, 4)},
      {"ellipse", ellipse(1, 0, {6, 2, 0}, 0.4)},
      {"partial ellipse", ellipse(0, 1, {3, -4, 0}, 0.6, 0.7, 4.4)},
      {"spline", spline({{-6, -2, 0}, {-2, 6, 0}, {2, -6, 0}, {6, 5, 0}, {9, -1, 0}})},
      {"xline", xline(0, -1, 1, 0.3)},
      {"ray", ray(-2, 3, 1, -0.8)},
      {"lwpolyline", lwpoly({-5, -5, 0.6, 0, -6, 0, 4, 4, -1.2, 8, 0, 0})},
      {"2d polyline", poly2d({{-6, 3, 0}, {0, 7, 0}, {6, -3, 0}}, {0.8, -0.4, 0})},
  };
  for (const auto& [na, a] : kinds)
    for (const auto& [nb, b] : kinds)
      for (AcDb::Intersect t : {AcDb::kOnBothOperands, AcDb::kExtendBoth}) {
        // t is used as a truth value: kOnBothOperands is zero and gives no suffix, so the trace
        // names the pair and the mode.
        SCOPED_TRACE(std::string(na) + " x " + nb + (t ? " extended" : ""));
        Pts ab = meet(a, b, t), ba = meet(b, a, t);
        // When a and b are the same entity the two calls are identical and comparing them would
        // prove nothing.
        if (a != b) {
          EXPECT_EQ(ab.size(), ba.size());
        }
        for (const auto& p : ab) {
          // Fatal on purpose: once a coordinate is infinite or not a number, the distances below
          // say nothing.
          ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
          // Distance is measured to the curve as drawn, so it can judge only points that lie
          // within both. A point found by extending may be well away from the drawn curve: the
          // short line from (0,0) to (4,0) meets x = 5 one unit past its end. For kExtendBoth this
          // loop checks that the points are finite and that the counts agree.
          if (t == AcDb::kOnBothOperands) {
            EXPECT_LT(distanceFrom(a, p), 1e-6) << p.x << "," << p.y;
            EXPECT_LT(distanceFrom(b, p), 1e-6) << p.x << "," << p.y;
          }
        }
      }
}

TEST(CurveSegmentsTest, PolylineSegmentsAndPointTests) {
  // A straight segment, then two half circles of radius 5: counter-clockwise about (10,5) through
  // (15,5), and clockwise about (10,15) through (5,15). Both signs of bulge and both segment types
  // are covered by this one polyline.
  auto p = lwpoly({0, 0, 0, 10, 0, 1, 10, 10, -1, 10, 20, 0});
  AcGeLineSeg3d seg;
  AcGeCircArc3d a;
  ASSERT_EQ(p->getLineSegAt(0, seg), Acad::eOk);
  EXPECT_TRUE(seg.startPoint().isEqualTo({0, 0, 0}));
  EXPECT_TRUE(seg.endPoint().isEqualTo({10, 0, 0}));
  // Asking a straight segment for an arc, or an arc for a line, is answered by a status and not by
  // a conversion. Callers have to look at the status before they use seg or a.
  EXPECT_EQ(p->getArcSegAt(0, a), Acad::eNotApplicable);
  EXPECT_EQ(p->getLineSegAt(1, seg), Acad::eNotApplicable);
  EXPECT_EQ(p->getLineSegAt(3, seg), Acad::eNotApplicable);  // the end vertex of an open polyline
  ASSERT_EQ(p->getArcSegAt(1, a), Acad::eOk);
  EXPECT_TRUE(a.center().isEqualTo({10, 5, 0}));
  EXPECT_NEAR(a.radius(), 5, 1e-12);
  // Seen from (10,5) the start (10,0) lies at 270 degrees, 1.5 pi. The end (10,10) is given as 2.5
  // pi and not as pi/2, so that the end angle stays above the start angle and their difference is
  // the sweep, pi. Halfway is 2 pi, the point (15,5) checked below.
  EXPECT_NEAR(a.startAng(), 1.5 * kPi, 1e-12);
  EXPECT_NEAR(a.endAng(), 2.5 * kPi, 1e-12);
  EXPECT_TRUE(a.startPoint().isEqualTo({10, 0, 0}, AcGeTol()));
  EXPECT_TRUE(a.pointAt(2 * kPi).isEqualTo({15, 5, 0}));
  ASSERT_EQ(p->getArcSegAt(2, a), Acad::eOk);  // negative bulge: from the end vertex, counter-clockwise
  EXPECT_TRUE(a.center().isEqualTo({10, 15, 0}));
  EXPECT_TRUE(a.startPoint().isEqualTo({10, 20, 0}, AcGeTol()) || a.startPoint().distanceTo({10, 20, 0}) < 1e-9);
  EXPECT_LT(a.endPoint().distanceTo({10, 10, 0}), 1e-9);
  // The two ends alone would fit either half of the circle. The point at the middle angle tells
  // them apart: the left half passes through (5,15), the right one through (15,15).
  EXPECT_LT(a.pointAt(0.5 * (a.startAng() + a.endAng())).distanceTo({5, 15, 0}), 1e-9);

  AcGeTol pickbox;
  // Three pixels at 100/500 units each make 0.6 units. The rows put points just inside and just
  // outside that, at 0.5 and 0.7 from the segment, beside it, past its end and off its plane.
  pickbox.setEqualPoint(0.6);  // pick box 3, view 100 units over 500 pixels
  AcGeLineSeg3d l({0, 0, 0}, {10, 0, 0});
  AcGeCircArc3d q({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 5, 0, kPi / 2);
  // With normal (0,0,-1) and reference axis -x, angles grow from (-5,0) towards (0,5), so this
  // quarter lies left of the y axis. Rows 9 to 11 check that the normal is taken into account: the
  // points q accepts and refuses change places.
  AcGeCircArc3d qDown({0, 0, 0}, {0, 0, -1}, {-1, 0, 0}, 5, 0, kPi / 2);  // the same quarter seen from below
  // A std::function per row lets the line segment and the two arcs share one table. The lambdas
  // hold l, q and qDown by reference, so these have to outlive the loop below.
  struct Row {
    std::function<bool(const AcGePoint3d&, const AcGeTol&)> isOn;
    AcGePoint3d p;
    bool want;
  } rows[] = {
      /* 0*/ {[&](auto& x, auto& t) { return l.isOn(x, t); }, {5, 0.5, 0}, true},
      /* 1*/ {[&](auto& x, auto& t) { return l.isOn(x, t); }, {5, 0.7, 0}, false},
      /* 2*/ {[&](auto& x, auto& t) { return l.isOn(x, t); }, {10.5, 0, 0}, true},
      /* 3*/ {[&](auto& x, auto& t) { return l.isOn(x, t); }, {10.7, 0, 0}, false},
      /* 4*/ {[&](auto& x, auto& t) { return l.isOn(x, t); }, {5, 0, 0.7}, false},
      /* 5*/ {[&](auto& x, auto& t) { return q.isOn(x, t); }, {r2, r2, 0}, true},
      /* 6*/ {[&](auto& x, auto& t) { return q.isOn(x, t); }, {4, 4, 0}, false},  // 0.657 from the arc
      /* 7*/ {[&](auto& x, auto& t) { return q.isOn(x, t); }, {0, -5, 0}, false},
      /* 8*/ {[&](auto& x, auto& t) { return q.isOn(x, t); }, {5, -0.5, 0}, true},  // near the start point
      /* 9*/ {[&](auto& x, auto& t) { return q.isOn(x, t); }, {-r2, r2, 0}, false},
      /*10*/ {[&](auto& x, auto& t) { return qDown.isOn(x, t); }, {r2, r2, 0}, false},
      /*11*/ {[&](auto& x, auto& t) { return qDown.isOn(x, t); }, {-r2, r2, 0}, true},
      /*12*/ {[&](auto& x, auto& t) { return q.isOn(x, t); }, {r2, r2, 0.5}, true},
      /*13*/ {[&](auto& x, auto& t) { return q.isOn(x, t); }, {0, 0, 0}, false},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(rows[i].isOn(rows[i].p, pickbox), rows[i].want);
  }
}

TEST(CurveTransformTest, CirclesAndArcsBecomeEllipsesUnderUnequalScaling) {
  // The matrix starts as the identity, so only the x scale changes. The circle about (1,2) with
  // radius 2 becomes an ellipse about (3,2) with half axes 6 and 2, hence the ratio 1/3.
  AcGeMatrix3d sx;
  sx(0, 0) = 3;  // x scaled by 3
  AcDbEntity* out = nullptr;
  AcDbCircle c(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 2);
  ASSERT_EQ(c.getTransformedCopy(sx, out), Acad::eOk);
  // The copy belongs to the caller. It is taken over before the next assertion, which could leave
  // the test early; e only looks into it.
  std::unique_ptr<AcDbEntity> keep(out);
  auto* e = AcDbEllipse::cast(out);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->center().isEqualTo({3, 2, 0}));
  EXPECT_NEAR(e->majorAxis().length(), 6, 1e-12);
  // The sign is dropped because a major axis pointing to -x describes the same full ellipse.
  EXPECT_NEAR(std::fabs(e->majorAxis().x), 6, 1e-12);
  EXPECT_NEAR(e->radiusRatio(), 1.0 / 3, 1e-12);
  EXPECT_TRUE(e->isClosed());

  // An arc under a turn and a shear: the copy's ends are the images of the arc's ends, and every
  // image of an arc point lies on it.
  AcGeMatrix3d m = AcGeMatrix3d::rotation(0.4, AcGeVector3d::kZAxis);
  AcGeMatrix3d shear;
  shear(0, 1) = 0.7;
  shear(1, 1) = 1.5;
  m = shear * m;
  // Up, down and tilted: the normal sets both the arc's plane and the sense in which its angles
  // grow, so each needs its own check that start and end do not change places.
  for (AcGeVector3d n : {AcGeVector3d(0, 0, 1), AcGeVector3d(0, 0, -1), AcGeVector3d(0.3, 0.2, 1)}) {
    SCOPED_TRACE("normal " + std::to_string(n.x) + "," + std::to_string(n.z));
    AcDbArc a(AcGePoint3d(1, -1, 0.5), n, 3, 0.5, 2.5);
    AcDbEntity* o = nullptr;
    ASSERT_EQ(a.getTransformedCopy(m, o), Acad::eOk);
    // Shared and not unique, because distanceFrom takes an EntPtr.
    std::shared_ptr<AcDbEntity> copy(o);
    auto* el = AcDbEllipse::cast(o);
    ASSERT_NE(el, nullptr);
    // The major axis must be the longer one after the transform too, so that the ratio stays at 1
    // or below.
    EXPECT_LE(el->radiusRatio(), 1.0);
    AcGePoint3d s0, s1, e0, e1;
    a.getStartPoint(s0);
    a.getEndPoint(s1);
    el->getStartPoint(e0);
    el->getEndPoint(e1);
    EXPECT_LT(e0.distanceTo(m * s0), 1e-9);
    EXPECT_LT(e1.distanceTo(m * s1), 1e-9);
    // Steps of 0.25 are exact in binary, so t reaches 2.5 and both ends of the arc are among the
    // nine points.
    for (double t = 0.5; t <= 2.5; t += 0.25) EXPECT_LT(distanceFrom(copy, m * a.pointAtAngle(t)), 1e-9);
    // The angle 4.0 lies outside the arc's 0.5 to 2.5, though its image is on the full ellipse. A
    // copy with the right ellipse but too wide a range would pass the checks above and fail this
    // one.
    EXPECT_GT(distanceFrom(copy, m * a.pointAtAngle(4.0)), 1e-3);  // not on the rest of the ellipse
  }
  // A uniform scaling keeps a circle.
  AcDbEntity* same = nullptr;
  // With equal scales in all directions the result must keep its class and not turn into an
  // ellipse of ratio 1.
  ASSERT_EQ(c.getTransformedCopy(AcGeMatrix3d::scaling(2), same), Acad::eOk);
  std::unique_ptr<AcDbEntity> keep2(same);
  EXPECT_NE(AcDbCircle::cast(same), nullptr);
}

TEST(CurveSnapsTest, SplineFlatteningStaysWithinItsTolerance) {
  Pts ctrl{{0, 0, 0}, {2, 6, 0}, {6, -4, 0}, {9, 5, 0}, {12, 0, 0}};
  auto s = std::static_pointer_cast<AcDbSpline>(spline(ctrl));
  std::vector<AcGePoint3d> flat;
  AcGeVector3d t0, t1;
  ASSERT_TRUE(s->flattening(flat, t0, t1));
  // The diagonal of the box around the control points: x from 0 to 12 and y from -4 to 6, so the
  // square root of 244, about 15.6. The chord tolerance is a fraction of this size, which is why
  // it is multiplied by it below.
  double diag = AcGePoint3d(0, -4, 0).distanceTo({12, 6, 0});
  // every chord's middle lies on the curve within the tolerance (checked against dense points)
  Pts dense;
  // The distance to the curve is replaced by the distance to the nearest of 20001 points on it,
  // evenly spaced in the parameter. That is never less than the true distance; the factor 1.5 in
  // the bound leaves room for the difference.
  for (int k = 0; k <= 20000; ++k) dense.push_back(s->evaluate(k / 20000.0));
  for (size_t k = 0; k + 1 < flat.size(); ++k) {
    // A short chord is usually farthest from its curve near the middle, so one probe per chord is
    // enough here.
    AcGePoint3d m = flat[k] + (flat[k + 1] - flat[k]) * 0.5;
    double best = 1e300;
    for (const auto& d : dense) best = std::min(best, d.distanceTo(m));
    EXPECT_LT(best, AcDbSpline::kChordTolerance * diag * 1.5) << "chord " << k;
  }
  EXPECT_TRUE(flat.front().isEqualTo(ctrl.front()));
  EXPECT_TRUE(flat.back().isEqualTo(ctrl.back()));
  // The cross product with the unit vector along the first control leg is close to zero when the
  // two are parallel. A spline with clamped knots leaves its first control point in that
  // direction.
  EXPECT_LT(t0.crossProduct(AcGeVector3d(2, 6, 0).normal()).length(), 1e-8);
  // fit points only: the curve passes through them
  auto fit = std::make_shared<AcDbSpline>(Pts{{0, 0, 0}, {3, 2, 0}, {6, 0, 0}, {9, 3, 0}}, AcGeVector3d(), AcGeVector3d());
  // Both end tangents were passed as zero vectors, which stands for "not given". flat, t0 and t1
  // are reused, so from here on they describe the fitted spline. The bound of 1e-9 asks for a
  // curve that passes through the inner fit points, not merely near them.
  ASSERT_TRUE(fit->flattening(flat, t0, t1));
  for (const auto& p : Pts{{3, 2, 0}, {6, 0, 0}}) EXPECT_LT(distanceFrom(fit, p), 1e-9);
  EXPECT_EQ(snaps(fit, AcDb::kOsModeEnd).size(), 2u);
}

// Rows whose answers numpy computes on its own from the curves' definitions
// (curves/independent.py): rotated and partial ellipses, splines, arcs with normal (0,0,-1) and
// polylines with bulges, intersected and asked for feet and tangent points. Splines are answered
// on their flattening, so their rows allow a hundred times the chord tolerance.
namespace {

// Seventeen significant digits are enough to read back exactly the same double, so the Python side
// works on the very numbers used here. The longest such text is well below 40 characters.
std::string num(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}
std::string vec(const AcGePoint3d& p) { return "[" + num(p.x) + "," + num(p.y) + "," + num(p.z) + "]"; }
std::string vec(const AcGeVector3d& p) { return vec(AcGePoint3d(p.x, p.y, p.z)); }

// One shape described twice: the entity that is queried here and the JSON the script computes
// from. The j functions below build both from the same arguments, so the two cannot drift apart.
struct Curve {
  EntPtr e;
  std::string json;
};

// Whether an independent model (a script of curves/) reading the cases in `file` says "ok".
::testing::AssertionResult modelAgrees(const std::string& script, const std::string& file) {
  // The error stream is folded into the output, so a Python traceback ends up in the text of the
  // failure.
  const std::string cmd = "/usr/bin/python3 " + cadtest::sourceDir() + "/platform/cad/tests/curves/" + script + " " +
                          file + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return ::testing::AssertionFailure() << "cannot run " << cmd;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  const int status = pclose(p);
  // Both signs are required: exit status 0 and a line holding just "ok". The search includes the
  // line break before it, so the script has to print at least one line ahead of that verdict.
  if (status != 0 || text.find("\nok\n") == std::string::npos) return ::testing::AssertionFailure() << text;
  return ::testing::AssertionSuccess();
}

Curve jLine(AcGePoint3d a, AcGePoint3d b) {
  return {std::make_shared<AcDbLine>(a, b), "{\"kind\":\"line\",\"a\":" + vec(a) + ",\"b\":" + vec(b) + "}"};
}
Curve jCircle(AcGePoint3d c, double r, AcGeVector3d n = AcGeVector3d::kZAxis) {
  return {std::make_shared<AcDbCircle>(c, n, r),
          "{\"kind\":\"circle\",\"c\":" + vec(c) + ",\"r\":" + num(r) + ",\"normal\":" + vec(n) + "}"};
}
Curve jArc(AcGePoint3d c, double r, double a0, double a1, AcGeVector3d n = AcGeVector3d::kZAxis) {
  return {std::make_shared<AcDbArc>(c, n, r, a0, a1), "{\"kind\":\"arc\",\"c\":" + vec(c) + ",\"r\":" + num(r) +
                                                         ",\"a0\":" + num(a0) + ",\"a1\":" + num(a1) +
                                                         ",\"normal\":" + vec(n) + "}"};
}
// The normal is written as a fixed [0,0,1] because the entity is always built with the z axis.
Curve jEllipse(AcGePoint3d c, AcGeVector3d major, double ratio, double a0 = 0, double a1 = 2 * kPi) {
  return {std::make_shared<AcDbEllipse>(c, AcGeVector3d::kZAxis, major, ratio, a0, a1),
          "{\"kind\":\"ellipse\",\"c\":" + vec(c) + ",\"major\":" + vec(major) + ",\"ratio\":" + num(ratio) +
              ",\"a0\":" + num(a0) + ",\"a1\":" + num(a1) + ",\"normal\":[0,0,1]}"};
}
Curve jSpline(const Pts& ctrl) {
  auto e = std::static_pointer_cast<AcDbSpline>(spline(ctrl));
  std::string j = "{\"kind\":\"spline\",\"degree\":3,\"knots\":[";
  // The knots are read back from the entity, so the script gets the vector the spline really holds
  // without spline()'s rule being written out twice.
  for (size_t k = 0; k < e->knots().size(); ++k) j += (k ? "," : "") + num(e->knots()[k]);
  j += "],\"ctrl\":[";
  for (size_t k = 0; k < ctrl.size(); ++k) j += (k ? "," : "") + vec(ctrl[k]);
  return {e, j + "]}"};
}
// x, y, bulge per vertex; a lightweight polyline, or a 2D polyline when old is set
Curve jPoly(const std::vector<double>& v, bool old = false) {
  std::string j = "{\"kind\":\"poly\",\"closed\":false,\"verts\":[";
  Pts pts;
  std::vector<double> bulges;
  // Reads the triples once for both forms: the JSON, and the separate point and bulge lists that
  // poly2d wants. lwpoly takes v as it stands. Either way the polyline is open, in step with
  // "closed":false above.
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    j += std::string(i ? "," : "") + "[" + num(v[i]) + "," + num(v[i + 1]) + "," + num(v[i + 2]) + "]";
    pts.emplace_back(v[i], v[i + 1], 0);
    bulges.push_back(v[i + 2]);
  }
  EntPtr e = old ? poly2d(pts, bulges) : EntPtr(lwpoly(v));
  return {e, j + "]}"};
}

std::string pointsJson(const Pts& p) {
  std::string s = "[";
  for (size_t k = 0; k < p.size(); ++k) s += (k ? "," : "") + vec(p[k]);
  return s + "]";
}

}  // namespace

TEST(CurveIndependentTest, AgreeWithNumpy) {
  if (!testsupport::havePython("numpy")) GTEST_SKIP() << "python3-numpy is needed";
  // Most of these are the shapes of EveryPairOfKinds, where answers are only checked for
  // consistency; here the same pairs are held against values computed elsewhere. Rows share the
  // entities through their shared pointers.
  Curve ell = jEllipse({1, 0, 0}, {6, 2, 0}, 0.4);
  Curve part = jEllipse({0, 1, 0}, {3, -4, 0}, 0.6, 0.7, 4.4);
  Curve circ = jCircle({0, 2, 0}, 4);
  Curve arcDown = jArc({2, 0, 0}, 4, 0.5, 4.0, {0, 0, -1});
  Curve spl = jSpline({{-6, -2, 0}, {-2, 6, 0}, {2, -6, 0}, {6, 5, 0}, {9, -1, 0}});
  Curve spl2 = jSpline({{-7, 3, 0}, {-1, -7, 0}, {3, 8, 0}, {8, -4, 0}});
  Curve lw = jPoly({-5, -5, 0.6, 0, -6, 0, 4, 4, -1.2, 8, 0, 0});
  Curve old = jPoly({-6, 3, 0.8, 0, 7, -0.4, 6, -3, 0}, true);
  Curve ln = jLine({-8, 0, 0}, {10, 1, 0});
  // The chord tolerance is relative to size, as in the flattening test. The boxes around the two
  // splines' control points have diagonals of about 19.2 and 21.2, and 20 is used for both.
  const double splineTol = 100 * AcDbSpline::kChordTolerance * 20;
  // For "perp" and "tan" only a is asked; b repeats it because each case line carries both. point
  // is where feet and tangents are drawn from, and "intersect" leaves it at the origin.
  struct Row {
    const char* name;
    Curve a, b;
    const char* query;
    AcGePoint3d point;
    double tol;
  } rows[] = {
      /* 0*/ {"rotated ellipse x circle", ell, circ, "intersect", {}, 1e-7},
      /* 1*/ {"rotated ellipse x partial ellipse", ell, part, "intersect", {}, 1e-7},
      /* 2*/ {"partial ellipse x circle", part, circ, "intersect", {}, 1e-7},
      /* 3*/ {"arc (0,0,-1) x partial ellipse", arcDown, part, "intersect", {}, 1e-7},
      /* 4*/ {"polyline with bulges x arc (0,0,-1)", lw, arcDown, "intersect", {}, 1e-7},
      /* 5*/ {"polyline with bulges x line", lw, ln, "intersect", {}, 1e-7},
      /* 6*/ {"2d polyline with bulges x rotated ellipse", old, ell, "intersect", {}, 1e-7},
      /* 7*/ {"2d polyline x polyline", old, lw, "intersect", {}, 1e-7},
      /* 8*/ {"spline x line", spl, ln, "intersect", {}, splineTol},
      /* 9*/ {"spline x circle", spl, circ, "intersect", {}, splineTol},
      /*10*/ {"spline x polyline with bulges", spl, lw, "intersect", {}, splineTol},
      /*11*/ {"spline x spline", spl, spl2, "intersect", {}, splineTol},
      /*12*/ {"feet on a rotated ellipse", ell, ell, "perp", {0, 5, 0}, 1e-7},
      /*13*/ {"tangent points of a rotated ellipse", ell, ell, "tan", {9, 6, 0}, 1e-7},
      /*14*/ {"feet on a partial ellipse", part, part, "perp", {1, 1, 0}, 1e-7},
      /*15*/ {"tangent points of a polyline with bulges", lw, lw, "tan", {12, 8, 0}, 1e-7},
      /*16*/ {"feet on a spline", spl, spl, "perp", {0, 8, 0}, splineTol},
      /*17*/ {"tangent points of a spline", spl, spl, "tan", {-9, 6, 0}, splineTol},
  };
  std::string file = ::testing::TempDir() + "curve_cases.jsonl";
  {
    // The inner block ends the stream's life, which writes out and closes the file before the
    // script opens it.
    std::ofstream out(file);
    for (const auto& r : rows) {
      Pts host;
      std::string q = r.query;
      if (q == "intersect") host = meet(r.a.e, r.b.e, AcDb::kOnBothOperands);
      else host = snaps(r.a.e, q == "perp" ? AcDb::kOsModePerp : AcDb::kOsModeTan, {}, r.point);
      out << "{\"name\":\"" << r.name << "\",\"query\":\"" << q << "\",\"a\":" << r.a.json << ",\"b\":" << r.b.json
          << ",\"point\":" << vec(r.point) << ",\"tol\":" << num(r.tol) << ",\"host\":" << pointsJson(host) << "}\n";
    }
  }
  EXPECT_TRUE(modelAgrees("independent.py", file));
}

// A spline given by fit points alone is the curve the format defines through them, checked
// against ezdxf (open: given and estimated end tangents) and against a periodic cubic numpy
// solves on its own (closed); its snaps, evaluation and samples are points of that curve.
TEST(CurveSnapsTest, FitPointSplinesAreTheCurveThroughTheirFitPoints) {
  if (!testsupport::havePython("ezdxf")) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const AcGeVector3d none;
  // A zero vector for start means that no tangents are given, and the end tangents then have to be
  // estimated. Case by case: no tangents, tangents longer than 1, just two points, points with
  // different heights, and a closed outline.
  const struct {
    Pts fit;
    AcGeVector3d start, end;
    bool closed;
  } cases[] = {
      {{{0, 0, 0}, {3, 2, 0}, {6, 0, 0}, {9, 3, 0}, {14, -1, 0}}, none, none, false},
      {{{0, 0, 0}, {10, 8, 0}, {20, -3, 0}, {33, 4, 0}, {41, 9, 0}, {50, 0, 0}}, {0, 3, 0}, {2, -2, 0}, false},
      {{{0, 0, 0}, {10, 0, 0}}, {1, 1, 0}, {1, -1, 0}, false},
      {{{1, 2, 0}, {4, 7, 3}, {9, 5, 1}, {12, 1, -2}}, none, none, false},
      // a closed outline of eight fit points, the last not repeated
      {{{25, 0, 0}, {17, 18, 0}, {0, 26, 0}, {-19, 16, 0}, {-24, 0, 0}, {-16, -17, 0}, {0, -23, 0}, {18, -19, 0}},
       none, none, true},
  };
  std::string file = ::testing::TempDir() + "fit_splines.jsonl";
  {
    std::ofstream out(file);
    for (const auto& c : cases) {
      // read as a file gives it: flag 1 closed, tangents 12 and 13, fit points 11
      std::string text = "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n100\nAcDbSpline\n70\n" +
                         std::to_string(c.closed ? 9 : 8) + "\n71\n3\n74\n" + std::to_string(c.fit.size()) + "\n";
      // Writes one point in three groups, the y and z codes being the x code plus 10 and plus 20:
      // a fit point goes out under 11, 21 and 31.
      auto point = [&](int code, const AcGePoint3d& q) {
        text += std::to_string(code) + "\n" + num(q.x) + "\n" + std::to_string(code + 10) + "\n" + num(q.y) + "\n" +
                std::to_string(code + 20) + "\n" + num(q.z) + "\n";
      };
      // start alone decides for both tangents, so a case has to give both or neither.
      if (!c.start.isZeroLength()) {
        point(12, AcGePoint3d::kOrigin + c.start);
        point(13, AcGePoint3d::kOrigin + c.end);
      }
      for (const auto& q : c.fit) point(11, q);
      text += "0\nENDSEC\n0\nEOF\n";
      AcDbDatabase db(false, true);
      ASSERT_EQ(cad::readDxfText(&db, text), Acad::eOk);
      AcDbBlockTableRecord* ms = nullptr;
      ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
      // The database is new for each case and the text holds a single entity, so the first entry
      // of model space is the spline just read.
      AcDbObjectId id = ms->entityIds().front();
      ms->close();
      AcDbSpline* read = nullptr;
      ASSERT_EQ(acdbOpenObject(read, id, AcDb::kForRead), Acad::eOk);
      read->close();
      // The database owns the spline, so the deleter does nothing; the pointer is wrapped only
      // because distanceFrom takes an EntPtr. db is declared earlier in the loop body and
      // therefore outlives it.
      std::shared_ptr<AcDbSpline> sp(read, [](AcDbSpline*) {});
      EXPECT_EQ(sp->isClosed(), c.closed);
      Pts flat;
      AcGeVector3d t0, t1;
      ASSERT_TRUE(sp->flattening(flat, t0, t1));
      AcDbExtents box;
      for (const auto& p : c.fit) box.addPoint(p);
      // Three times the chord tolerance at the size of the fit points' box. The same number goes
      // to the script, so both sides judge by one measure.
      const double tol = 3 * AcDbSpline::kChordTolerance * box.minPoint().distanceTo(box.maxPoint());
      // the other roads give points of the same curve
      for (const auto& p : sp->sample(5)) EXPECT_LT(distanceFrom(sp, p), tol);
      for (int k = 0; k <= 10; ++k) EXPECT_LT(distanceFrom(sp, sp->evaluate(k / 10.0)), tol);
      // Much tighter than tol: the fit points have to lie on the curve itself, while the evaluated
      // and sampled points above may differ by the error of the chords.
      for (const auto& p : c.fit) EXPECT_LT(distanceFrom(sp, p), 1e-9);
      // host is the flattening, the points the script compares with its own curve. Tangents are
      // null when not given, so that the script estimates them as well.
      out << "{\"fit\":" << pointsJson(c.fit) << ",\"tangents\":"
          << (c.start.isZeroLength() ? std::string("null") : "[" + vec(c.start) + "," + vec(c.end) + "]")
          << ",\"closed\":" << (c.closed ? "true" : "false") << ",\"tol\":" << num(tol)
          << ",\"host\":" << pointsJson(flat) << "}\n";
    }
  }
  EXPECT_TRUE(modelAgrees("fit_splines.py", file));
}

// A spline's degree is bounded (cad/budgets.h): one beyond it stops the read naming the entity
// and its line, where a degree of 2 000 made every flattening cost seconds; one at the bound is
// read and flattened.
TEST(CurveSnapsTest, SplineDegreeBeyondTheBudgetIsRefusedByTheReader) {
  // Builds a spline with a single span: degree + 1 control points and twice as many knots, half of
  // them 0 and half 1. Degree 25 needs 26 points and 52 knots. The counts fit for any degree, so
  // the degree itself is the one thing that differs between the two reads.
  auto file = [](int degree) {
    const int count = degree + 1;
    std::string t = "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n100\nAcDbSpline\n70\n8\n71\n" + std::to_string(degree) +
                    "\n72\n" + std::to_string(2 * count) + "\n73\n" + std::to_string(count) + "\n";
    for (int k = 0; k < 2 * count; ++k) t += "40\n" + std::string(k < count ? "0" : "1") + "\n";
    for (int k = 0; k < count; ++k)
      t += "10\n" + std::to_string(k) + "\n20\n" + std::to_string(k % 2) + "\n30\n0\n";
    return t + "0\nENDSEC\n0\nEOF\n";
  };
  {
    AcDbDatabase db(false, true);
    std::vector<cad::AuditEntry> audit;
    EXPECT_EQ(cad::readDxfText(&db, file(cad::budget::kSplineDegree + 1), &audit), Acad::eDxfReadAborted);
    ASSERT_FALSE(audit.empty());
    EXPECT_NE(audit.back().message.find("line 5: the SPLINE's degree 26 is beyond 25, the largest a spline takes"),
              std::string::npos)
        << audit.back().message;
  }
  AcDbDatabase db(false, true);
  // The bound itself is still allowed: the same text with one degree less must be read in full and
  // give a curve that can be flattened.
  ASSERT_EQ(cad::readDxfText(&db, file(cad::budget::kSplineDegree)), Acad::eOk);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbSpline* sp = nullptr;
  ASSERT_EQ(acdbOpenObject(sp, ms->entityIds().front(), AcDb::kForRead), Acad::eOk);
  ms->close();
  Pts flat;
  AcGeVector3d t0, t1;
  EXPECT_TRUE(sp->flattening(flat, t0, t1));
  // With all start knots equal the curve begins at its first control point, which the text puts at
  // (0,0,0).
  EXPECT_TRUE(flat.front().isEqualTo(AcGePoint3d(0, 0, 0)));
  sp->close();
}
