// Geometry the database needs: the arbitrary-axis rule, matrices and their inverse, object
// coordinate systems, transformation of entities (uniform, mirrored, non-uniform for block
// references), extents, block transforms, bulges, hatch pattern clipping.
#include <cmath>
#include <random>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/hatch.h"
#include "cad/polylines.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "support.h"

using namespace cadtest;

namespace {
using cad::kPi;
// Compares each axis on its own, so a failure shows which coordinate is off. The tolerance is
// absolute, and a mismatch is recorded without ending the test.
void expectPoint(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(GeometryTest, ArbitraryAxisRule) {
  // The first three expected axes are worked by hand, the last two by cross product. In row 4 the
  // unit normal's x and y are about 0.009999, below 1/64 = 0.015625, so the axis is Wy x N, about
  // (1, 0, -0.01). In row 5 x is about 0.019996, above the limit, so Wz x N gives (0, 1, 0). Both
  // normals go in without unit length.
  struct Row {
    AcGeVector3d n, x;
  } rows[] = {
      // 1 world Z             2 negative Z                3 along X
      {{0, 0, 1}, {1, 0, 0}}, {{0, 0, -1}, {-1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}},
      // 4 just inside the 1/64 limit: Wy x N          5 just outside: Wz x N
      {{0.01, 0.01, 1}, AcGeVector3d(0, 1, 0).crossProduct(AcGeVector3d(0.01, 0.01, 1).normal()).normal()},
      {{0.02, 0.0, 1}, AcGeVector3d(0, 0, 1).crossProduct(AcGeVector3d(0.02, 0, 1).normal()).normal()},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    AcGeVector3d x = cad::arbitraryXAxis(rows[i].n);
    EXPECT_TRUE(x.isEqualTo(rows[i].x, AcGeTol())) << x.x << " " << x.y << " " << x.z;
    // the OCS is right-handed and round-trips
    AcGePoint3d p(3, -4, 5);
    expectPoint(cad::ocsToWcs(cad::wcsToOcs(p, rows[i].n), rows[i].n), p);
  }
}

TEST(GeometryTest, MatrixInverseAndComposition) {
  // The fixed seed gives the same matrices on each run. Just the upper three rows are filled, so
  // the last row stays that of an affine matrix.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-5, 5);
  for (int k = 0; k < 20; ++k) {
    AcGeMatrix3d m;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) m(i, j) = u(rng);
    AcGeMatrix3d inv;
    // A random matrix that cannot be inverted is passed over, since it has no product to check.
    if (!m.inverse(inv)) continue;
    // The tolerance is widened to 1e-8 because rounding errors grow in the inverse. The lambda is
    // there to build the changed tolerance in place.
    EXPECT_TRUE((m * inv).isEqualTo(AcGeMatrix3d::kIdentity, [] { AcGeTol t; t.setEqualPoint(1e-8); return t; }()));
  }
  AcGeMatrix3d singular;
  // A new matrix is the identity, so clearing this entry flattens x to nothing and makes the
  // determinant zero.
  singular(0, 0) = 0;
  AcGeMatrix3d out;
  EXPECT_FALSE(singular.inverse(out));
  // rotation about a centre keeps the centre and turns the rest
  AcGeMatrix3d r = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d(1, 1, 0));
  expectPoint(r * AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 0));
  // From the centre the point lies at (1, 0); a quarter turn makes that (0, 1), and adding the
  // centre back gives (1, 2).
  expectPoint(r * AcGePoint3d(2, 1, 0), AcGePoint3d(1, 2, 0));
  EXPECT_TRUE(r.isUniScaledOrtho());
  AcGeMatrix3d s = AcGeMatrix3d::scaling(2, AcGePoint3d(1, 0, 0));
  // The distance from the fixed point doubles: 1 + 2 * (2 - 1) = 3.
  expectPoint(s * AcGePoint3d(2, 0, 0), AcGePoint3d(3, 0, 0));
}

TEST(GeometryTest, CirclesAndArcsKeepTheirPlaneUnderTransforms) {
  // With the normal along negative Z the object's own x axis is world -X, so a centre mixed up
  // between the two systems would show as x = -5.
  AcDbCircle c(AcGePoint3d(5, 0, 0), AcGeVector3d(0, 0, -1), 2);
  expectPoint(c.center(), AcGePoint3d(5, 0, 0));
  EXPECT_EQ(c.transformBy(AcGeMatrix3d::scaling(3)), Acad::eOk);
  EXPECT_DOUBLE_EQ(c.radius(), 6);
  expectPoint(c.center(), AcGePoint3d(15, 0, 0));
  // Stretching x alone would turn the circle into an ellipse, which this class cannot hold, so the
  // transform has to be refused with an error.
  AcGeMatrix3d stretch;
  stretch(0, 0) = 2;
  EXPECT_EQ(c.transformBy(stretch), Acad::eCannotScaleNonUniformly);
  // a quarter arc mirrored in the YZ plane runs from 90 to 180 degrees
  AcDbArc a(AcGePoint3d(0, 0, 0), 1, 0, kPi / 2);
  AcGeMatrix3d mirror;
  mirror.setToMirroring(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis);
  ASSERT_EQ(a.transformBy(mirror), Acad::eOk);
  AcGePoint3d s, e;
  // Mirroring takes (1, 0) to (-1, 0) and leaves (0, 1) in place. Arcs run counter-clockwise, so
  // the two ends must also change roles: the start is now (0, 1) and the end (-1, 0).
  a.getStartPoint(s);
  a.getEndPoint(e);
  expectPoint(s, AcGePoint3d(0, 1, 0));
  expectPoint(e, AcGePoint3d(-1, 0, 0));
  AcDbExtents ext;
  ASSERT_EQ(a.getGeomExtents(ext), Acad::eOk);
  expectPoint(ext.minPoint(), AcGePoint3d(-1, 0, 0));
  expectPoint(ext.maxPoint(), AcGePoint3d(0, 1, 0));
  // The half axes are 4 and 4 * 0.5 = 2, so around (1, 1) the box runs from -3 to 5 in x and from
  // -1 to 3 in y.
  AcDbEllipse el(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5);
  ASSERT_EQ(el.getGeomExtents(ext), Acad::eOk);
  expectPoint(ext.minPoint(), AcGePoint3d(-3, -1, 0));
  expectPoint(ext.maxPoint(), AcGePoint3d(5, 3, 0));
}

TEST(GeometryTest, BulgesExplodeIntoArcs) {
  // A bulge is the tangent of a quarter of the arc's angle, so 1 means 4 * atan(1) = 180 degrees.
  // The way back has bulge -1, clockwise from (10, 0) to (0, 0), and so passes below the chord as
  // well: both segments cover the same half circle.
  AcDbPolyline pl;
  pl.addVertexAt(0, AcGePoint2d(0, 0), 1.0);  // a half circle below the chord (counter-clockwise)
  pl.addVertexAt(1, AcGePoint2d(10, 0), -1.0);
  pl.setClosed(true);
  AcDbVoidPtrArray parts;
  ASSERT_EQ(pl.explode(parts), Acad::eOk);
  ASSERT_EQ(parts.length(), 2);
  auto* a = AcDbArc::cast(static_cast<AcDbEntity*>(parts[0]));
  ASSERT_NE(a, nullptr);
  expectPoint(a->center(), AcGePoint3d(5, 0, 0));
  EXPECT_NEAR(a->radius(), 5, 1e-12);
  // Halfway along the sweep tells the lower half circle from the upper one, which has the same
  // centre and radius.
  expectPoint(a->pointAtAngle(a->startAngle() + a->totalAngle() / 2), AcGePoint3d(5, -5, 0));
  auto* b = AcDbArc::cast(static_cast<AcDbEntity*>(parts[1]));
  ASSERT_NE(b, nullptr);
  expectPoint(b->pointAtAngle(b->startAngle() + b->totalAngle() / 2), AcGePoint3d(5, -5, 0));
  // The exploded pieces belong to the caller and are in no database, so they are deleted here.
  for (void* p : parts) delete static_cast<AcDbEntity*>(p);
  AcDbExtents e;
  ASSERT_EQ(pl.getGeomExtents(e), Acad::eOk);
  // The lowest point, y = -5, lies on the arc between the vertices; a box of the vertices alone
  // would stop at y = 0.
  expectPoint(e.minPoint(), AcGePoint3d(0, -5, 0));
}

class BlockGeometryTest : public DbTest {};

TEST_F(BlockGeometryTest, ReferencesPlaceAndExplodeTheirBlock) {
  AcDbBlockTable* bt = nullptr;
  db->getBlockTable(bt, AcDb::kForWrite);
  auto* btr = new AcDbBlockTableRecord;
  btr->setName("B");
  // A base point away from zero shows whether it is subtracted when the block is placed.
  btr->setOrigin(AcGePoint3d(1, 1, 0));
  AcDbObjectId bid;
  bt->add(bid, btr);
  bt->close();
  auto* line = new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 1, 0));
  btr->appendAcDbEntity(line);
  line->close();
  auto* circle = new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 1);
  btr->appendAcDbEntity(circle);
  circle->close();
  btr->close();
  // The reference lives on the stack and is never appended to the database; it finds its block
  // through the id.
  AcDbBlockReference ref(AcGePoint3d(10, 0, 0), bid);
  ref.setRotation(kPi / 2);
  ref.setScaleFactors(AcGeScale3d(2, 3, 1));
  // the block transform leaves the base point out: P + R.S.p
  expectPoint(ref.blockTransform() * AcGePoint3d(1, 0, 0), AcGePoint3d(10, 2, 0));
  // Exploding does take the base point off: the line from (1, 1) to (2, 1) becomes (0, 0) to (1,
  // 0), is scaled to (2, 0), turned to (0, 2) and moved to (10, 2).
  AcDbVoidPtrArray parts;
  ASSERT_EQ(ref.explode(parts), Acad::eOk);
  ASSERT_EQ(parts.length(), 2);
  auto* l = AcDbLine::cast(static_cast<AcDbEntity*>(parts[0]));
  ASSERT_NE(l, nullptr);
  expectPoint(l->startPoint(), AcGePoint3d(10, 0, 0));
  expectPoint(l->endPoint(), AcGePoint3d(10, 2, 0));
  // the circle under non-uniform scale becomes an ellipse
  auto* el = AcDbEllipse::cast(static_cast<AcDbEntity*>(parts[1]));
  ASSERT_NE(el, nullptr);
  // The unit circle gets half axes 2 and 3; the longer one is the major axis, which leaves a ratio
  // of 2/3.
  EXPECT_NEAR(el->majorAxis().length(), 3, 1e-9);
  EXPECT_NEAR(el->radiusRatio(), 2.0 / 3.0, 1e-9);
  for (void* p : parts) delete static_cast<AcDbEntity*>(p);
  AcDbExtents e;
  ASSERT_EQ(ref.getGeomExtents(e), Acad::eOk);
  // The quarter turn puts the y scale of 3 along world x and the x scale of 2 along world y,
  // giving 10 ± 3 and 0 ± 2. The line lies inside that box.
  expectPoint(e.minPoint(), AcGePoint3d(7, -2, 0));
  expectPoint(e.maxPoint(), AcGePoint3d(13, 2, 0));
  // transforming the reference composes with its own transform
  ASSERT_EQ(ref.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 5, 0))), Acad::eOk);
  expectPoint(ref.position(), AcGePoint3d(10, 5, 0));
  EXPECT_NEAR(ref.rotation(), kPi / 2, 1e-12);
  EXPECT_NEAR(ref.scaleFactors().sy, 3, 1e-12);
  // an empty block has no extents
  db->getBlockTable(bt, AcDb::kForWrite);
  auto* empty = new AcDbBlockTableRecord;
  empty->setName("EMPTY");
  AcDbObjectId eid;
  bt->add(eid, empty);
  empty->close();
  bt->close();
  AcDbBlockReference er(AcGePoint3d(0, 0, 0), eid);
  EXPECT_EQ(er.getGeomExtents(e), Acad::eNullExtents);
}

TEST(GeometryTest, TextExtentsAndUserHatchPattern) {
  AcDbText t(AcGePoint3d(0, 0, 0), "ABCDE", AcDbObjectId::kNull, 2.0, kPi / 2);
  AcDbExtents e;
  ASSERT_EQ(t.getGeomExtents(e), Acad::eOk);
  expectPoint(e.minPoint(), AcGePoint3d(-2, 0, 0));
  // Five characters at 0.6 of the height 2 make a length of 6. Turned by 90 degrees, the length
  // runs up y and the height reaches to x = -2.
  expectPoint(e.maxPoint(), AcGePoint3d(0, 5 * 0.6 * 2, 0));
  AcDbMText m;
  m.setTextHeight(1.0);
  m.setWidth(6.0);  // ten characters a line at 0.6 each
  m.setContents("one two three four five");
  // The lines are "one two", "three four" and "five". The second has exactly ten characters, so a
  // line that just fills the width is not broken.
  EXPECT_EQ(cad::mtextLines("one two three four five", 1.0, 6.0).size(), 3u);
  // One text height for the first line and a step of 5/3 of the height for each of the two lines
  // after it.
  EXPECT_DOUBLE_EQ(m.actualHeight(), 1.0 + 2 * 5.0 / 3.0);
  AcDbHatch h;
  h.setPattern(AcDbHatch::kUserDefined, "_USER");
  h.setPatternSpace(1.0);
  AcDbHatch::Loop loop;
  loop.polyline = true;
  // The edges at 0.5 and 9.5 keep the pattern lines, one unit apart, off the boundary, so the
  // count does not hang on how a line along an edge is treated.
  loop.points = {AcGePoint2d(0, 0.5), AcGePoint2d(10, 0.5), AcGePoint2d(10, 9.5), AcGePoint2d(0, 9.5)};
  loop.bulges = {0, 0, 0, 0};
  h.appendLoop(loop);
  auto segs = h.hatchSegments();
  ASSERT_EQ(segs.size(), 9u);  // y = 1 .. 9
  for (const auto& s : segs) EXPECT_NEAR(s.first.distanceTo(s.second), 10, 1e-9);
}
