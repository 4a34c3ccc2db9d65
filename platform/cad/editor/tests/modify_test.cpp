// The modifying commands MIRROR, OFFSET, TRIM, FILLET, CHAMFER and STRETCH run from scripts, in the
// world and in a tilted UCS: the geometry they leave at hand-computed coordinates, U after each
// restoring the drawing, and the refused inputs with their messages leaving it unchanged.
#include <array>
#include <cmath>
#include <functional>

#include "cad/commands.h"
#include "cad/curves.h"
#include "cad/documents.h"
#include "cad/dimensions.h"
#include "cad/entlist.h"
#include "cad/polylines.h"
#include "cad/sysvars.h"
#include "cad/text.h"
#include "create_fixture.h"

namespace {

using editortest::CreateTest;
using editortest::near;

class ModifyTest : public CreateTest {
 protected:
  // Objects drawn in UCS coordinates.
  AcDbObjectId lineU(double x1, double y1, double x2, double y2) {
    return append(new AcDbLine(W(x1, y1), W(x2, y2)));
  }
  AcDbObjectId circleU(double x, double y, double r) { return append(new AcDbCircle(W(x, y), V(0, 0, 1), r)); }
  AcDbObjectId lwU(const std::vector<AcGePoint2d>& pts, const std::vector<double>& bulges, bool closed) {
    auto* pl = new AcDbPolyline();
    pl->setNormal(V(0, 0, 1));
    for (unsigned k = 0; k < pts.size(); ++k) {
      AcGePoint3d o = cad::wcsToOcs(W(pts[k].x, pts[k].y), V(0, 0, 1));
      pl->addVertexAt(k, AcGePoint2d(o.x, o.y), bulges[k]);
      pl->setElevation(o.z);
    }
    pl->setClosed(closed);
    return append(pl);
  }
  std::string pick(AcDbObjectId id, double x, double y) {
    return "#" + handleOf(id) + "@" + num(x) + "," + num(y);
  }
  static std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
  }
  // Every entity of model space with all its groups: tells "changed" from "as it was".
  std::string snapshot() {
    std::string s;
    for (AcDbObjectId id : entities()) {
      ads_name n;
      nameOf(id, n);
      resbuf* list = acdbEntGet(n);
      for (resbuf* rb = list; rb; rb = rb->rbnext) {
        if (rb->restype == -1 || rb->restype == 330 || rb->restype == 5) continue;
        char b[128];
        switch (cad::groupValueKind(rb->restype)) {
          case cad::RbKind::Real: std::snprintf(b, sizeof b, " %d=%.9g", rb->restype, rb->resval.rreal); break;
          case cad::RbKind::Short: std::snprintf(b, sizeof b, " %d=%d", rb->restype, rb->resval.rint); break;
          case cad::RbKind::Point:
            std::snprintf(b, sizeof b, " %d=(%.9g,%.9g,%.9g)", rb->restype, rb->resval.rpoint[0], rb->resval.rpoint[1],
                          rb->resval.rpoint[2]);
            break;
          case cad::RbKind::String:
            std::snprintf(b, sizeof b, " %d=%s", rb->restype, rb->resval.rstring ? rb->resval.rstring : "");
            break;
          default: b[0] = 0; break;
        }
        s += b;
      }
      acutRelRb(list);
      s += "\n";
    }
    return s;
  }
  // Runs a command; checks it changed the drawing, that U restores it, then runs it again.
  void runUndoable(const std::string& text) {
    std::string before = snapshot();
    run(text);
    std::string after = snapshot();
    EXPECT_NE(after, before) << text << transcript();
    run("U\n");
    EXPECT_EQ(snapshot(), before) << "U after " << text;
    run(text);
    EXPECT_EQ(snapshot(), after) << text;
  }
  AcGePoint3d startOf(AcDbObjectId id) {
    AcDbCurve* c = nullptr;
    AcGePoint3d p;
    if (acdbOpenObject(c, id, AcDb::kForRead) == Acad::eOk) {
      c->getStartPoint(p);
      c->close();
    }
    return p;
  }
  AcGePoint3d endOf(AcDbObjectId id) {
    AcDbCurve* c = nullptr;
    AcGePoint3d p;
    if (acdbOpenObject(c, id, AcDb::kForRead) == Acad::eOk) {
      c->getEndPoint(p);
      c->close();
    }
    return p;
  }
  // The entities added since `count` entities were there.
  std::vector<AcDbObjectId> added(size_t count) {
    std::vector<AcDbObjectId> all = entities();
    return std::vector<AcDbObjectId>(all.begin() + std::min(count, all.size()), all.end());
  }
  // An arc's centre, radius and end points (counter-clockwise about its normal).
  ::testing::AssertionResult arcIs(AcDbObjectId id, AcGePoint3d c, double r, AcGePoint3d from, AcGePoint3d to) {
    AcDbArc* a = nullptr;
    if (acdbOpenObject(a, id, AcDb::kForRead) != Acad::eOk) return ::testing::AssertionFailure() << "not an arc";
    AcGePoint3d s, e;
    a->getStartPoint(s);
    a->getEndPoint(e);
    AcGePoint3d centre = a->center();
    double radius = a->radius();
    a->close();
    if (auto r1 = near(centre, c, 1e-6); !r1) return r1 << " (centre)";
    if (std::fabs(radius - r) > 1e-6) return ::testing::AssertionFailure() << "radius " << radius;
    if (auto r2 = near(s, from, 1e-6); !r2) return r2 << " (start)";
    if (auto r3 = near(e, to, 1e-6); !r3) return r3 << " (end)";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(ModifyTest, FilletAndChamferOfLinesTrimToTangentPointsAndLegs) {
  const double t45 = 1 / std::tan(cad::kPi / 8);  // tangent distance of radius 1 at 45 degrees
  struct Row {
    double a[4], b[4];      // the two lines (UCS)
    double pa[2], pb[2];    // picks
    const char* settings;   // the option command before
    bool fillet;
    double na[4], nb[4];    // the lines after
    double c[2], r;         // fillet arc (r 0: a chamfer line from na's end to nb's start)
    double from[2], to[2];  // arc ends, counter-clockwise
  } rows[] = {
      /*0 corner*/ {{0, 0, 10, 0}, {0, 0, 0, 10}, {5, 0}, {0, 5}, "FILLET _radius 2\n", true,
                    {2, 0, 10, 0}, {0, 2, 0, 10}, {2, 2}, 2, {0, 2}, {2, 0}},
      /*1 gap, extended*/ {{3, 0, 10, 0}, {0, 4, 0, 10}, {5, 0}, {0, 5}, "FILLET _radius 2\n", true,
                           {2, 0, 10, 0}, {0, 2, 0, 10}, {2, 2}, 2, {0, 2}, {2, 0}},
      /*2 crossing*/ {{-5, 0, 10, 0}, {0, 10, 0, -5}, {5, 0}, {0, 5}, "FILLET _radius 2\n", true,
                      {2, 0, 10, 0}, {0, 10, 0, 2}, {2, 2}, 2, {0, 2}, {2, 0}},
      /*3 45 deg*/ {{0, 0, 10, 0}, {0, 0, 10, 10}, {5, 0}, {5, 5}, "FILLET _radius 1\n", true,
                    {t45, 0, 10, 0}, {t45 / std::sqrt(2.0), t45 / std::sqrt(2.0), 10, 10}, {t45, 1}, 1,
                    {t45 / std::sqrt(2.0), t45 / std::sqrt(2.0)}, {t45, 0}},
      /*4 parallel: half circle*/ {{0, 0, 10, 0}, {0, 4, 8, 4}, {9, 0}, {5, 4}, "FILLET _radius 1\n", true,
                                   {0, 0, 10, 0}, {0, 4, 10, 4}, {10, 2}, 2, {10, 0}, {10, 4}},
      /*5 radius 0: sharp corner*/ {{2, 0, 10, 0}, {0, -3, 0, 10}, {5, 0}, {0, 5}, "FILLET _radius 0\n", true,
                                    {0, 0, 10, 0}, {0, 0, 0, 10}, {0, 0}, -1, {0, 0}, {0, 0}},
      /*6 chamfer*/ {{0, 0, 10, 0}, {0, 0, 0, 10}, {5, 0}, {0, 5}, "CHAMFER _distance 2 3\n", false,
                     {2, 0, 10, 0}, {0, 3, 0, 10}, {0, 0}, 0, {0, 0}, {0, 0}},
      /*7 chamfer, second by Enter*/ {{-4, 0, 10, 0}, {0, 0, 0, 10}, {5, 0}, {0, 5}, "CHAMFER _distance 2 \n", false,
                                      {2, 0, 10, 0}, {0, 2, 0, 10}, {0, 0}, 0, {0, 0}, {0, 0}},
  };
  for (bool t : {false, true}) {
    tiltedUcs(t);
    int k = 0;
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(t ? "tilted " : "world ") + "row " + std::to_string(k++));
      for (AcDbObjectId id : entities()) {
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) e->erase(), e->close();
      }
      AcDbObjectId a = lineU(r.a[0], r.a[1], r.a[2], r.a[3]), b = lineU(r.b[0], r.b[1], r.b[2], r.b[3]);
      run(r.settings);
      size_t count = entities().size();
      runUndoable(std::string(r.fillet ? "FILLET " : "CHAMFER ") + "_none " + pick(a, r.pa[0], r.pa[1]) + " _none " +
                  pick(b, r.pb[0], r.pb[1]) + "\n");
      EXPECT_TRUE(near(startOf(a), W(r.na[0], r.na[1]), 1e-6));
      EXPECT_TRUE(near(endOf(a), W(r.na[2], r.na[3]), 1e-6));
      EXPECT_TRUE(near(startOf(b), W(r.nb[0], r.nb[1]), 1e-6));
      EXPECT_TRUE(near(endOf(b), W(r.nb[2], r.nb[3]), 1e-6));
      std::vector<AcDbObjectId> made = added(count);
      if (r.r < 0) {
        EXPECT_TRUE(made.empty());
      } else if (r.r == 0) {
        ASSERT_EQ(made.size(), 1u);
        EXPECT_TRUE(near(startOf(made[0]), W(r.na[0], r.na[1]), 1e-6));
        EXPECT_TRUE(near(endOf(made[0]), W(r.nb[0], r.nb[1]), 1e-6));
      } else {
        ASSERT_EQ(made.size(), 1u);
        EXPECT_TRUE(arcIs(made[0], W(r.c[0], r.c[1]), r.r, W(r.from[0], r.from[1]), W(r.to[0], r.to[1])));
      }
    }
  }
  EXPECT_DOUBLE_EQ(cad::getSysVarReal("CHAMFERA"), 2);
  EXPECT_DOUBLE_EQ(cad::getSysVarReal("CHAMFERB"), 2);
}

TEST_F(ModifyTest, FilletTrimModeAndPolylineSegmentsAndLineWithArc) {
  for (bool t : {false, true}) {
    SCOPED_TRACE(t ? "tilted" : "world");
    tiltedUcs(t);
    // TRIMMODE off: the lines stay, the arc is added; "_trim" "_trim" turns it on again.
    AcDbObjectId a = lineU(0, 0, 10, 0), b = lineU(0, 0, 0, 10);
    run("FILLET _radius 2\nFILLET _trim _no " + pick(a, 5, 0) + " " + pick(b, 0, 5) + "\n");
    EXPECT_EQ(cad::getSysVarInt("TRIMMODE"), 0);
    EXPECT_TRUE(near(startOf(a), W(0, 0)));
    EXPECT_TRUE(arcIs(entities().back(), W(2, 2), 2, W(0, 2), W(2, 0)));
    run("FILLET _trim _trim\n");
    EXPECT_EQ(cad::getSysVarInt("TRIMMODE"), 1);

    // Two segments of one polyline: the corner vertex becomes the arc (a bulge of a quarter).
    AcDbObjectId pl = lwU({{20, 0}, {30, 0}, {30, 10}}, {0, 0, 0}, false);
    runUndoable("FILLET _none " + pick(pl, 25, 0) + " _none " + pick(pl, 30, 5) + "\n");
    AcDbPolyline* p = nullptr;
    ASSERT_EQ(acdbOpenObject(p, pl, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(p->numVerts(), 4u);
    const double expected[4][3] = {{20, 0, 0}, {28, 0, std::tan(cad::kPi / 8)}, {30, 2, 0}, {30, 10, 0}};
    for (unsigned k = 0; k < 4; ++k) {
      AcGePoint3d q;
      double bulge = 0;
      p->getPointAt(k, q);
      p->getBulgeAt(k, bulge);
      EXPECT_TRUE(near(q, W(expected[k][0], expected[k][1]), 1e-6)) << k;
      EXPECT_NEAR(bulge, expected[k][2], 1e-9) << k;
    }
    p->close();

    // A line and an arc: the fillet circle (radius 1) lies below the line y = 11.5 and outside
    // the arc (radius 10 about 50,0): its centre at y = 10.5, 11 from the arc's centre.
    append(new AcDbArc(W(50, 0), V(0, 0, 1), 10, 0, cad::kPi));
    AcDbObjectId arc = entities().back();
    AcDbObjectId ln = lineU(30, 11.5, 70, 11.5);
    size_t count = entities().size();
    runUndoable("FILLET _radius 1\nFILLET " + pick(ln, 45, 11.5) + " " + pick(arc, 45, 10 * std::sin(cad::kPi / 3)) + "\n");
    ASSERT_EQ(added(count).size(), 1u) << transcript();
    double cx = 50 - std::sqrt(121 - 10.5 * 10.5);
    AcGePoint2d onArc(50 + (cx - 50) * 10 / 11, 10.5 * 10 / 11);
    EXPECT_TRUE(arcIs(added(count)[0], W(cx, 10.5), 1, W(onArc.x, onArc.y), W(cx, 11.5)));
    EXPECT_TRUE(near(startOf(ln), W(30, 11.5), 1e-9));
    EXPECT_TRUE(near(endOf(ln), W(cx, 11.5), 1e-9));
    EXPECT_TRUE(near(startOf(arc), W(onArc.x, onArc.y), 1e-9));
    EXPECT_TRUE(near(endOf(arc), W(40, 0), 1e-9));
    for (AcDbObjectId id : entities()) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) e->erase(), e->close();
    }
  }
}

TEST_F(ModifyTest, FilletAndChamferOfNeighbouringPolylineSegments) {
  const double q = std::tan(cad::kPi / 8);  // bulge of a quarter circle
  struct Row {
    std::vector<AcGePoint2d> pts;
    bool closed;
    const char* settings;
    bool fillet;
    double pa[2], pb[2];
    std::vector<std::array<double, 3>> expected;  // x, y, bulge
  } rows[] = {
      /*0 turning right: a clockwise arc*/
      {{{0, 0}, {10, 0}, {10, -10}}, false, "FILLET _radius 2\n", true, {5, 0}, {10, -5},
       {{0, 0, 0}, {8, 0, -q}, {10, -2, 0}, {10, -10, 0}}},
      /*1 picked in the other order*/
      {{{0, 0}, {10, 0}, {10, -10}}, false, "FILLET _radius 2\n", true, {10, -5}, {5, 0},
       {{0, 0, 0}, {8, 0, -q}, {10, -2, 0}, {10, -10, 0}}},
      /*2 chamfer: A along the first picked segment*/
      {{{0, 0}, {10, 0}, {10, 10}}, false, "CHAMFER _distance 2 3\n", false, {5, 0}, {10, 5},
       {{0, 0, 0}, {8, 0, 0}, {10, 3, 0}, {10, 10, 0}}},
      /*3 closed: the corner at the first vertex; the arc closes the outline*/
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, "FILLET _radius 2\n", true, {0, 5}, {5, 0},
       {{2, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 2, q}}},
  };
  for (bool t : {false, true}) {
    tiltedUcs(t);
    int k = 0;
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(t ? "tilted " : "world ") + "row " + std::to_string(k++));
      std::vector<double> zeros(r.pts.size(), 0.0);
      AcDbObjectId pl = lwU(r.pts, zeros, r.closed);
      run(r.settings);
      runUndoable(std::string(r.fillet ? "FILLET " : "CHAMFER ") + pick(pl, r.pa[0], r.pa[1]) + " " +
                  pick(pl, r.pb[0], r.pb[1]) + "\n");
      AcDbPolyline* p = nullptr;
      ASSERT_EQ(acdbOpenObject(p, pl, AcDb::kForRead), Acad::eOk);
      ASSERT_EQ(p->numVerts(), r.expected.size());
      EXPECT_EQ(p->isClosed(), r.closed);
      for (unsigned v = 0; v < r.expected.size(); ++v) {
        AcGePoint3d at;
        double bulge = 0;
        p->getPointAt(v, at);
        p->getBulgeAt(v, bulge);
        EXPECT_TRUE(near(at, W(r.expected[v][0], r.expected[v][1]), 1e-9)) << v;
        EXPECT_NEAR(bulge, r.expected[v][2], 1e-12) << v;
      }
      p->close();
    }
  }
}

TEST_F(ModifyTest, OffsetLinesArcsCirclesAndPolylinesWithBulges) {
  for (bool t : {false, true}) {
    SCOPED_TRACE(t ? "tilted" : "world");
    tiltedUcs(t);
    AcDbObjectId l = lineU(0, 0, 10, 0), c = circleU(30, 0, 5);
    // A closed polyline: bottom line, a half circle of bulge 1 round (10,5), top line, closing.
    AcDbObjectId pl = lwU({{0, 20}, {10, 20}, {10, 30}, {0, 30}}, {0, 1, 0, 0}, true);
    size_t count = entities().size();
    runUndoable("OFFSET 2 " + pick(l, 5, 0) + " _none 5,5 " + pick(c, 35, 0) + " _none 30,1 " + pick(c, 35, 0) +
                " _none 40,0 " + pick(pl, 5, 20) + " _none -50,25 \n");
    std::vector<AcDbObjectId> made = added(count);
    ASSERT_EQ(made.size(), 4u) << transcript();
    EXPECT_TRUE(near(startOf(made[0]), W(0, 2)));
    EXPECT_TRUE(near(endOf(made[0]), W(10, 2)));
    for (int k : {1, 2}) {
      AcDbCircle* ci = nullptr;
      ASSERT_EQ(acdbOpenObject(ci, made[k], AcDb::kForRead), Acad::eOk);
      EXPECT_TRUE(near(ci->center(), W(30, 0)));
      EXPECT_NEAR(ci->radius(), k == 1 ? 3 : 7, 1e-12);
      ci->close();
    }
    AcDbPolyline* p = nullptr;
    ASSERT_EQ(acdbOpenObject(p, made[3], AcDb::kForRead), Acad::eOk);
    const double expected[4][3] = {{-2, 18, 0}, {10, 18, 1}, {10, 32, 0}, {-2, 32, 0}};
    ASSERT_EQ(p->numVerts(), 4u);
    EXPECT_TRUE(p->isClosed());
    for (unsigned k = 0; k < 4; ++k) {
      AcGePoint3d q;
      double bulge = 0;
      p->getPointAt(k, q);
      p->getBulgeAt(k, bulge);
      EXPECT_TRUE(near(q, W(expected[k][0], expected[k][1]), 1e-9)) << k;
      EXPECT_NEAR(bulge, expected[k][2], 1e-12) << k;
    }
    p->close();
    for (AcDbObjectId id : entities()) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) e->erase(), e->close();
    }
  }
  // An old-style polyline of arcs (an ellipse drawn with PELLIPSE 1) gives one of its kind,
  // every vertex 1 further out.
  tiltedUcs(false);
  run("(setvar \"PELLIPSE\" 1)\nELLIPSE _c 0,0 10,0 5\n");
  AcDbObjectId el = entities().back();
  run("OFFSET 1 " + pick(el, 10, 0) + " 20,0 \n");
  AcDb2dPolyline* p2 = nullptr;
  ASSERT_EQ(acdbOpenObject(p2, entities().back(), AcDb::kForRead), Acad::eOk);
  std::vector<AcGePoint3d> pts;
  p2->getVertices(pts);
  p2->close();
  ASSERT_GT(pts.size(), 4u);
  EXPECT_NE(entities().back(), el);
  EXPECT_TRUE(near(pts[0], AcGePoint3d(11, 0, 0), 1e-6));
}

// Curves of the XY plane seen from below (extrusion (0,0,-1), as other programs write them) are
// in the plane: OFFSET and TRIM take them like their twins drawn from above.
TEST_F(ModifyTest, CurvesWithTheOppositeExtrusionAreInThePlane) {
  const AcGeVector3d down(0, 0, -1);
  // A quarter arc from (-5,0) to (0,5): its own X axis is the world's -X.
  AcDbObjectId arc = append(new AcDbArc(AcGePoint3d(0, 0, 0), down, 5, 0, cad::kPi / 2));
  AcDbObjectId circle = append(new AcDbCircle(AcGePoint3d(30, 0, 0), down, 5));
  auto* pl = new AcDbPolyline();  // the offset test's outline mirrored in X
  pl->setNormal(down);
  const double own[4][3] = {{0, 20, 0}, {10, 20, 1}, {10, 30, 0}, {0, 30, 0}};
  for (unsigned k = 0; k < 4; ++k) pl->addVertexAt(k, AcGePoint2d(own[k][0], own[k][1]), own[k][2]);
  pl->setClosed(true);
  AcDbObjectId poly = append(pl);
  size_t count = entities().size();
  runUndoable("OFFSET 2 " + pick(arc, -3.5355, 3.5355) + " _none 0,10 " + pick(circle, 35, 0) + " _none 30,1 " +
              pick(poly, -5, 20) + " _none 50,25 \n");
  std::vector<AcDbObjectId> made = added(count);
  ASSERT_EQ(made.size(), 3u) << transcript();
  EXPECT_TRUE(arcIs(made[0], AcGePoint3d(0, 0, 0), 7, AcGePoint3d(0, 7, 0), AcGePoint3d(-7, 0, 0)));
  AcDbCircle* ci = nullptr;
  ASSERT_EQ(acdbOpenObject(ci, made[1], AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(near(ci->center(), AcGePoint3d(30, 0, 0)));
  EXPECT_NEAR(ci->radius(), 3, 1e-12);
  ci->close();
  AcDbPolyline* p = nullptr;
  ASSERT_EQ(acdbOpenObject(p, made[2], AcDb::kForRead), Acad::eOk);
  const double expected[4][3] = {{2, 18, 0}, {-10, 18, -1}, {-10, 32, 0}, {2, 32, 0}};
  ASSERT_EQ(p->numVerts(), 4u);
  for (unsigned k = 0; k < 4; ++k) {
    AcGePoint3d q;
    double bulge = 0;
    p->getPointAt(k, q);
    p->getBulgeAt(k, bulge);
    EXPECT_TRUE(near(q, AcGePoint3d(expected[k][0], expected[k][1], 0), 1e-9)) << k;
    EXPECT_NEAR(bulge, expected[k][2], 1e-12) << k;
  }
  p->close();
  // TRIM at a line through (-3,4): the picked end of the arc goes, the rest keeps its place.
  AcDbObjectId cut = line(-3, -10, -3, 10);
  run("TRIM " + pick(cut, -3, -5) + " \n" + pick(arc, -4.6, 1.96) + " \n");
  EXPECT_TRUE(arcIs(arc, AcGePoint3d(0, 0, 0), 5, AcGePoint3d(0, 5, 0), AcGePoint3d(-3, 4, 0))) << transcript();
}

TEST_F(ModifyTest, TrimByPickAndByFence) {
  for (bool t : {false, true}) {
    SCOPED_TRACE(t ? "tilted" : "world");
    tiltedUcs(t);
    AcDbObjectId e1 = lineU(5, -5, 5, 5), e2 = lineU(15, -5, 15, 5);
    AcDbObjectId l = lineU(0, 0, 20, 0);
    size_t count = entities().size();
    // The middle between the two edges goes: two pieces stay.
    runUndoable("TRIM " + pick(e1, 5, 1) + " " + pick(e2, 15, 1) + " \n" + pick(l, 10, 0) + " \n");
    EXPECT_TRUE(near(startOf(l), W(0, 0)));
    EXPECT_TRUE(near(endOf(l), W(5, 0)));
    ASSERT_EQ(added(count).size(), 1u);
    EXPECT_TRUE(near(startOf(added(count)[0]), W(15, 0)));
    EXPECT_TRUE(near(endOf(added(count)[0]), W(20, 0)));

    // A circle cut by a line through its centre: the picked upper half goes.
    AcDbObjectId c = circleU(50, 0, 5), cut = lineU(40, 0, 60, 0);
    run("TRIM " + pick(cut, 42, 0) + " \n" + pick(c, 50, 5) + " \n");
    EXPECT_TRUE(c.isErased()) << transcript();
    AcDbObjectId half = entities().back();
    EXPECT_TRUE(arcIs(half, W(50, 0), 5, W(45, 0), W(55, 0)));

    // A fence across a leader below the half circle left: the leader keeps its upper part.
    AcDbObjectId leader = lineU(50, -20, 50, 20);
    run("TRIM " + pick(half, 50, -5) + " \n_fence 49,-10 51,-10 \n\n");
    EXPECT_TRUE(near(startOf(leader), W(50, -5), 1e-9)) << transcript();
    EXPECT_TRUE(near(endOf(leader), W(50, 20)));
    for (AcDbObjectId id : entities()) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) e->erase(), e->close();
    }
  }
}

// A callout's leader trimmed at the outline of an ellipse drawn as an old-style polyline of
// arcs (PELLIPSE 1), picked beyond the outline, and by a fence inside it.
TEST_F(ModifyTest, TrimAtAnEllipsePolylineOutline) {
  run("(setvar \"PELLIPSE\" 1)\nELLIPSE _c 0,0 10,0 10\n");
  AcDbObjectId outline = entities().back();
  AcDbObjectId leader = line(0, 0, 30, 0), inner = line(-20, 5, 20, 5);
  run("TRIM " + pick(outline, -10, 0) + " \n" + pick(leader, 20, 0) + " \n");
  EXPECT_TRUE(near(startOf(leader), AcGePoint3d(0, 0, 0)));
  EXPECT_NEAR(endOf(leader).x, 10, 1e-6) << transcript();
  EXPECT_NEAR(endOf(leader).y, 0, 1e-9);
  run("TRIM " + pick(outline, -10, 0) + " \n_fence 0,4 0,6 \n\n");
  // The middle went: what is left runs from the outline outwards on both sides.
  double x = std::sqrt(100 - 25);
  EXPECT_NEAR(startOf(inner).x, -20, 1e-9);
  EXPECT_NEAR(endOf(inner).x, -x, 1e-3) << transcript();
  EXPECT_NEAR(startOf(entities().back()).x, x, 1e-3);
  EXPECT_NEAR(endOf(entities().back()).x, 20, 1e-9);
}

TEST_F(ModifyTest, MirrorCopiesOrMovesAndKeepsTextsReadableByMirrtext) {
  for (bool t : {false, true}) {
    SCOPED_TRACE(t ? "tilted" : "world");
    tiltedUcs(t);
    AcDbObjectId l = lineU(0, 0, 10, 0);
    size_t count = entities().size();
    runUndoable("MIRROR #" + handleOf(l) + " \n_none 0,5 _none 10,5 _N\n");
    ASSERT_EQ(added(count).size(), 1u);
    EXPECT_TRUE(near(startOf(added(count)[0]), W(0, 10)));
    EXPECT_TRUE(near(startOf(l), W(0, 0)));
    run("U\nMIRROR #" + handleOf(l) + " \n_none 0,5 _none 10,5 _Y\n");
    EXPECT_EQ(entities().size(), count);
    EXPECT_TRUE(near(endOf(l), W(10, 10)));

    // A text "AB" at 0,0 mirrored about x = 5 and about y = 5.
    struct Row {
      int mirrtext;
      double p1[2], p2[2];
      bool vertical;       // the mirror line
      double rotation;     // expected, about the text's normal (radians)
      bool upsideDown;
    } rows[] = {
        /*0*/ {0, {5, 0}, {5, 10}, true, 0, false},
        /*1*/ {0, {0, 5}, {10, 5}, false, 0, false},
        /*2*/ {1, {5, 0}, {5, 10}, true, cad::kPi, true},
        /*3*/ {1, {0, 5}, {10, 5}, false, 0, true},
    };
    for (const Row& r : rows) {
      SCOPED_TRACE("mirrtext " + std::to_string(r.mirrtext) + (r.vertical ? " about x = 5" : " about y = 5"));
      auto* text = new AcDbText(W(0, 0), "AB");
      text->setNormal(V(0, 0, 1));
      text->setPosition(W(0, 0));
      text->setHeight(1);
      AcDbObjectId id = append(text);
      AcDbText* tx = nullptr;
      ASSERT_EQ(acdbOpenObject(tx, id, AcDb::kForRead), Acad::eOk);
      AcGePoint3d lo, hi;
      tx->textBox(lo, hi);
      tx->close();
      ASSERT_GT(hi.x - lo.x, 0.5);
      ASSERT_EQ(cad::setSysVar("MIRRTEXT", cad::HeaderValue::shortValue(r.mirrtext)), RTNORM);
      run("MIRROR #" + handleOf(id) + " \n" + num(r.p1[0]) + "," + num(r.p1[1]) + " " + num(r.p2[0]) + "," +
          num(r.p2[1]) + " _Y\n");
      ASSERT_EQ(acdbOpenObject(tx, id, AcDb::kForRead), Acad::eOk);
      // Readable: the text fills the mirrored box from its start; mirrored: it starts at the
      // mirrored insertion point.
      AcGePoint3d expected = r.mirrtext == 1 ? (r.vertical ? W(10, 0) : W(0, 10))
                                             : (r.vertical ? W(10 - lo.x - hi.x, 0) : W(0, 10 - lo.y - hi.y));
      EXPECT_TRUE(near(tx->position(), expected, 1e-9));
      EXPECT_NEAR(tx->rotation(), r.rotation, 1e-9);
      EXPECT_EQ(tx->isMirroredInY(), r.upsideDown);
      EXPECT_FALSE(tx->isMirroredInX());
      tx->close();
    }
    for (AcDbObjectId id : entities()) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) e->erase(), e->close();
    }
  }
}

TEST_F(ModifyTest, StretchMovesPointsInsideThePolygonAndObjectsWhollyInside) {
  for (bool t : {false, true}) {
    SCOPED_TRACE(t ? "tilted" : "world");
    tiltedUcs(t);
    AcDbObjectId a = lineU(0, 0, 10, 0), b = lineU(10, 0, 10, 10);
    AcDbObjectId inside = circleU(10, 0, 1), across = circleU(12, 10, 1), outside = circleU(0, 0, 1);
    AcDbObjectId pl = lwU({{0, 20}, {10, 20}, {10, 30}}, {0, 0, 0}, false);
    runUndoable("STRETCH _CP 8,-2 12,-2 12,22 8,22 \n\n_none 0,0 _none 3,0\n");
    EXPECT_TRUE(near(startOf(a), W(0, 0)));
    EXPECT_TRUE(near(endOf(a), W(13, 0)));
    EXPECT_TRUE(near(startOf(b), W(13, 0)));
    EXPECT_TRUE(near(endOf(b), W(13, 10)));
    auto centre = [&](AcDbObjectId id) {
      AcDbCircle* c = nullptr;
      AcGePoint3d p;
      if (acdbOpenObject(c, id, AcDb::kForRead) == Acad::eOk) {
        p = c->center();
        c->close();
      }
      return p;
    };
    EXPECT_TRUE(near(centre(inside), W(13, 0)));
    EXPECT_TRUE(near(centre(across), W(12, 10)));
    EXPECT_TRUE(near(centre(outside), W(0, 0)));
    AcDbPolyline* p = nullptr;
    ASSERT_EQ(acdbOpenObject(p, pl, AcDb::kForRead), Acad::eOk);
    AcGePoint3d v1, v2;
    p->getPointAt(1, v1);
    p->getPointAt(2, v2);
    p->close();
    EXPECT_TRUE(near(v1, W(13, 20)));
    EXPECT_TRUE(near(v2, W(10, 30)));
    for (AcDbObjectId id : entities()) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) e->erase(), e->close();
    }
  }
}

TEST_F(ModifyTest, StretchOfADimensionedLineMovesTheDimensionsPoints) {
  AcDbObjectId l = line(0, 0, 10, 0);
  AcDbObjectId d = append(new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, -5, 0)));
  runUndoable("STRETCH _C 8,-8 12,2 \n_none 0,0 _none 3,0\n");
  EXPECT_TRUE(near(endOf(l), AcGePoint3d(13, 0, 0)));
  AcDbRotatedDimension* dim = nullptr;
  ASSERT_EQ(acdbOpenObject(dim, d, AcDb::kForRead), Acad::eOk);
  double m = 0;
  dim->measurement(m);
  EXPECT_NEAR(m, 13, 1e-12);
  EXPECT_TRUE(near(dim->xLine1Point(), AcGePoint3d(0, 0, 0)));
  EXPECT_TRUE(near(dim->xLine2Point(), AcGePoint3d(13, 0, 0)));
  EXPECT_TRUE(near(dim->dimLinePoint(), AcGePoint3d(13, -5, 0)));
  dim->close();
}

TEST_F(ModifyTest, RefusedInputsAndEscapeLeaveTheDrawingAsItWas) {
  AcDbObjectId a = line(0, 0, 10, 0), b = line(0, 0, 0, 10), c = circle(30, 0, 1);
  auto* text = new AcDbText(AcGePoint3d(40, 0, 0), "T");
  AcDbObjectId tx = append(text);
  auto* square = new AcDbPolyline();
  const double corners[4][2] = {{0, -20}, {10, -20}, {10, -10}, {0, -10}};
  for (unsigned k = 0; k < 4; ++k) square->addVertexAt(k, AcGePoint2d(corners[k][0], corners[k][1]));
  square->setClosed(true);
  AcDbObjectId sq = append(square);
  std::string A = "#" + handleOf(a), B = "#" + handleOf(b), C = "#" + handleOf(c), T = "#" + handleOf(tx);
  std::string R = "#" + handleOf(sq);
  struct Row {
    std::string script;
    const char* message;  // expected in the transcript (null: none particular)
  } rows[] = {
      /*0*/ {"FILLET _radius 20\nFILLET " + A + "@5,0 " + B + "@0,5\n", "Radius is too large."},
      /*1*/ {"CHAMFER _distance 20 20\nCHAMFER " + A + "@5,0 " + B + "@0,5\n", "Distance is too large."},
      /*2*/ {"OFFSET 2 " + C + "@31,0 30,0.5 \n", "passes the centre of an arc"},
      /*3*/ {"OFFSET -1\n", "Value must be positive and nonzero."},
      /*4*/ {"OFFSET 0\n", "Value must be positive and nonzero."},
      /*5*/ {"MIRROR " + A + " \n5,5 5,5\n", "Invalid mirror line"},
      /*6*/ {"STRETCH _CP 0,0 1,1 \n\n", "at least three points"},
      /*7*/ {"TRIM " + B + "@0,5 \n" + C + "@31,0 \n", "Object does not intersect an edge."},
      /*8*/ {"FILLET " + A + "@5,0 " + A + "@8,0\n", "Cannot fillet an object with itself."},
      /*9*/ {"OFFSET 1 " + T + " 40,5 \n", "Cannot offset that object."},
      /*10*/ {"FILLET " + A + "@5,0 " + C + "@31,0\n", "Cannot fillet that object."},
      // the offset made before the Escape stays, and U takes it back
      /*11*/ {"OFFSET 2 " + A + "@5,0 5,5 " + B + "@0,5 ^C\nU\n", nullptr},
      /*12*/ {"TRIM " + B + "@0,5 \n" + A + "@-1,0 ^C\n", nullptr},
      /*13*/ {"STRETCH _CP -1,-1 1,-1 1,1 -1,1 \n\n0,0 ^C\n", nullptr},
      /*14*/ {"MIRROR " + A + " \n0,5 10,5 ^C\n", nullptr},
      /*15*/ {"FILLET " + A + "@5,0 ^C\n", nullptr},
      /*16*/ {"CHAMFER _distance 1 ^C\n", nullptr},
      /*17*/ {"OFFSET 6 " + R + "@5,-20 5,-15 \n", "the distance is too large for it."},
      /*18*/ {"OFFSET 0.5 " + R + "@5,-20 5,-20 \n", "The side point lies on the object."},
  };
  line(-5, -1, -5, 1);  // an edge for row 12's first cut
  std::string before = snapshot();
  double radius = cad::getSysVarReal("FILLETRAD");
  int k = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(k++) + ": " + r.script);
    cad::commandLine().clearTranscript();
    run(r.script);
    if (r.message) {
      EXPECT_NE(transcript().find(r.message), std::string::npos) << transcript();
    }
    // The radius and distance options are settings, not drawing changes; put them back.
    cad::setSysVar("FILLETRAD", cad::HeaderValue::realValue(radius));
    EXPECT_EQ(snapshot(), before) << transcript();
  }
  EXPECT_DOUBLE_EQ(cad::getSysVarReal("CHAMFERA"), 20);
}

// What plug-ins send, from inside their own commands.
ads_name gEdge, gLeader;
std::string gQueued;
void filletFromCode() {
  ads_point p1 = {5, 0, 0}, p2 = {0, 5, 0};
  acedCommand(RTSTR, "_.fillet", RTSTR, "_radius", RTREAL, 2.0, RTNONE);
  acedCommand(RTSTR, "_.fillet", RTSTR, "_trim", RTSTR, "_trim", RTSTR, "_none", RTPOINT, p1, RTSTR, "_none", RTPOINT,
              p2, RTNONE);
}
void trimAndOffsetFromCode() {
  ads_point at = {8, 3, 0}, side = {6, 10, 0};
  acedCommand(RTSTR, "_.trim", RTENAME, gEdge, RTSTR, "", RTLB, RTENAME, gLeader, RTPOINT, at, RTLE, RTSTR, "",
              RTNONE);
  acedCommand(RTSTR, "_.offset", RTREAL, 1.0, RTENAME, gLeader, RTSTR, "_none", RTPOINT, side, RTSTR, "", RTNONE);
}
void mirrorQueued() { acDocManagerPtr()->sendStringToExecute(curDoc(), gQueued.c_str()); }

TEST_F(ModifyTest, RunFromProgramsWithTheirAnswerOrders) {
  acedRegCmds->addCommand("TEST", "FILLETPROG", "FILLETPROG", ACRX_CMD_MODAL, filletFromCode);
  acedRegCmds->addCommand("TEST", "TRIMPROG", "TRIMPROG", ACRX_CMD_MODAL, trimAndOffsetFromCode);
  acedRegCmds->addCommand("TEST", "MIRRORPROG", "MIRRORPROG", ACRX_CMD_MODAL, mirrorQueued);
  AcDbObjectId a = line(0, 0, 10, 0), b = line(0, 0, 0, 10);
  run("FILLETPROG\n");
  EXPECT_TRUE(near(startOf(a), AcGePoint3d(2, 0, 0))) << transcript();
  EXPECT_TRUE(near(startOf(b), AcGePoint3d(0, 2, 0)));
  EXPECT_DOUBLE_EQ(cad::getSysVarReal("FILLETRAD"), 2);
  // TRIM with an edge and a line picked at a point; OFFSET with a name and a "_none" side point.
  AcDbObjectId edge = line(5, -5, 5, 5), leader = line(3, 3, 9, 3);
  nameOf(edge, gEdge);
  nameOf(leader, gLeader);
  size_t count = entities().size();
  run("TRIMPROG\n");
  EXPECT_TRUE(near(endOf(leader), AcGePoint3d(5, 3, 0))) << transcript();
  ASSERT_EQ(added(count).size(), 1u);
  EXPECT_TRUE(near(startOf(added(count)[0]), AcGePoint3d(3, 4, 0)));
  EXPECT_TRUE(near(endOf(added(count)[0]), AcGePoint3d(5, 4, 0)));
  // Queued text runs after the command that queued it, as typed.
  gQueued = "MIRROR #" + handleOf(leader) + " \n_none 0,10 _none 10,10 _N\n";
  run("MIRRORPROG\n");
  EXPECT_TRUE(near(startOf(entities().back()), AcGePoint3d(3, 17, 0))) << transcript();
  acedRegCmds->removeGroup("TEST");
}

}  // namespace


// ROTATE by an angle and from a reference angle; MOVE and COPY by a typed displacement (the
// option, or Enter at the base point); COPY's mode Multiple for one run; all in the UCS.
TEST_F(ModifyTest, RotateAndTheDisplacementAndModeOfMoveAndCopy) {
  for (bool t : {false, true}) {
    SCOPED_TRACE(t ? "tilted" : "world");
    tiltedUcs(t);
    AcDbObjectId l = lineU(0, 0, 10, 0);
    const std::string picked = "#" + handleOf(l) + " \n";
    runUndoable("ROTATE " + picked + "_none 0,0 90\n");
    EXPECT_TRUE(near(endOf(l), W(0, 10))) << transcript();
    run("ROTATE " + picked + "_none 0,0 _R 90 180\n");
    EXPECT_TRUE(near(endOf(l), W(-10, 0))) << transcript();
    EXPECT_TRUE(near(startOf(l), W(0, 0)));
    runUndoable("MOVE " + picked + "_d 5,5\n");
    EXPECT_TRUE(near(startOf(l), W(5, 5))) << transcript();
    run("MOVE " + picked + "\n1,0\n");
    EXPECT_TRUE(near(startOf(l), W(6, 5))) << transcript();
    size_t count = entities().size();
    run("COPY " + picked + "_o _m _none 0,0 _none 0,1 _none 0,2 \n");
    ASSERT_EQ(added(count).size(), 2u) << transcript();
    EXPECT_TRUE(near(startOf(added(count)[0]), W(6, 6)));
    EXPECT_TRUE(near(startOf(added(count)[1]), W(6, 7)));
    count = entities().size();
    run("COPY " + picked + "_d 0,-1\n");
    ASSERT_EQ(added(count).size(), 1u) << transcript();
    EXPECT_TRUE(near(startOf(added(count)[0]), W(6, 4)));
    run("ERASE ALL \n");
  }
}
