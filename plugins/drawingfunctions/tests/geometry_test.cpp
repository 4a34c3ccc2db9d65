// The drawing service's plane geometry as pure functions: arcs whose ends lie on their circle and
// run counter-clockwise from the first point, the two ellipse constructions, polygon corners, the
// plane normal, and the degenerate figures that must give nothing.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawgeometry.h"

namespace {

// An absolute tolerance, for values the tests know exactly. Figures compared with rounded decimals
// use looser limits.
constexpr double kEps = 1e-9;

// Turns an angle in radians back into a point, so a test can check that an arc's ends meet the
// given points without knowing the angles.
AcGePoint3d onCircle(const drawlib::ArcGeometry& arc, double angle) {
  return AcGePoint3d(arc.center.x + arc.radius * std::cos(angle), arc.center.y + arc.radius * std::sin(angle), 0);
}

::testing::AssertionResult same(const AcGePoint3d& a, const AcGePoint3d& b) {
  // Only x and y are compared; a difference in z passes unnoticed.
  if (std::hypot(a.x - b.x, a.y - b.y) < 1e-7) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << ") != (" << b.x << "," << b.y << ")";
}

TEST(DrawGeometry, ArcsThroughTheirPoints) {
  struct Row {
    AcGePoint3d a, b;
    double radius;
  };
  // Rows: 0 touching, 1-3 wider in several directions, 4 a short chord of a large circle.
  const Row rows[] = {
      {{0, 0, 0}, {10, 0, 0}, 5}, {{0, 0, 0}, {10, 0, 0}, 10}, {{3, -2, 0}, {-4, 7, 0}, 9},
      {{0, 5, 0}, {0, -5, 0}, 6}, {{100, 100, 0}, {100.001, 100, 0}, 1000},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Row& r = rows[i];
    drawlib::ArcGeometry arc;
    // A refusal ends the whole test here, because the checks below would otherwise read an arc
    // that was not filled in.
    ASSERT_TRUE(drawlib::arcFromPointsRadius(r.a, r.b, r.radius, arc));
    EXPECT_TRUE(same(onCircle(arc, arc.startAngle), r.a));
    EXPECT_TRUE(same(onCircle(arc, arc.endAngle), r.b));
    // The centre lies to the left of the way from the first point to the second.
    const double side = (r.b.x - r.a.x) * (arc.center.y - r.a.y) - (r.b.y - r.a.y) * (arc.center.x - r.a.x);
    // With the centre on the left, the counter-clockwise arc is the one of at most half a circle.
    // Row 1 has its centre at (5, 8.66) and sweeps 60 degrees. In row 0 the centre lies on the
    // chord and the product is 0, so the margin absorbs rounding below it.
    EXPECT_GE(side, -kEps);
  }
  drawlib::ArcGeometry arc;
  EXPECT_FALSE(drawlib::arcFromPointsRadius({0, 0, 0}, {30, 0, 0}, 5, arc));   // too far apart
  EXPECT_FALSE(drawlib::arcFromPointsRadius({1, 1, 0}, {1, 1, 0}, 5, arc));    // one point
  EXPECT_FALSE(drawlib::arcFromPointsRadius({0, 0, 0}, {1, 0, 0}, -5, arc));   // negative radius
}

TEST(DrawGeometry, ArcByThreePointsRunsFromTheFirstToTheThird) {
  drawlib::ArcGeometry arc;
  ASSERT_TRUE(drawlib::arcFrom3Points({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, arc));
  EXPECT_NEAR(arc.startAngle, 0, kEps);
  EXPECT_NEAR(arc.endAngle, M_PI, kEps);
  // The same points in reverse order swap the angles. Run counter-clockwise from pi to 0, the arc
  // passes through (0,-1), so the middle point fixes the circle but not the side the arc takes.
  ASSERT_TRUE(drawlib::arcFrom3Points({-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, arc));
  EXPECT_NEAR(arc.startAngle, M_PI, kEps);
  EXPECT_NEAR(arc.endAngle, 0, kEps);
  ASSERT_TRUE(drawlib::arcFrom3Points({7, 3, 0}, {2, 8, 0}, {-3, 3, 0}, arc));
  EXPECT_TRUE(same(arc.center, {2, 3, 0}));
  EXPECT_NEAR(arc.radius, 5, kEps);
  // Three distinct points on a line, then two equal points, then three equal ones: none of them
  // determines a circle.
  for (const std::vector<AcGePoint3d>& collinear :
       {std::vector<AcGePoint3d>{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {{0, 0, 0}, {0, 0, 0}, {3, 1, 0}},
        {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}}})
    EXPECT_FALSE(drawlib::arcFrom3Points(collinear[0], collinear[1], collinear[2], arc));
  // The first point lies on the centre, which leaves neither a radius nor a start direction.
  EXPECT_FALSE(drawlib::arcFromCenterPoints({1, 1, 0}, {1, 1, 0}, {4, 1, 0}, arc));
}

TEST(DrawGeometry, Ellipses) {
  drawlib::EllipseGeometry e;
  // The two points are the ends of one whole axis and the number is the whole length of the other:
  // the centre is their midpoint, the half axis is 5 and the ratio 4/10.
  ASSERT_TRUE(drawlib::ellipseFromAxis({0, 0, 0}, {10, 0, 0}, 4, e));
  EXPECT_TRUE(same(e.center, {5, 0, 0}));
  EXPECT_TRUE(same(AcGePoint3d::kOrigin + e.majorAxis, {5, 0, 0}));
  EXPECT_NEAR(e.ratio, 0.4, kEps);
  // The other axis is now the longer, so it becomes the major one: half of 20 is 10, at right
  // angles to the given axis, and the ratio 5/10 stays at or below 1.
  ASSERT_TRUE(drawlib::ellipseFromAxis({0, 0, 0}, {10, 0, 0}, 20, e));
  EXPECT_NEAR(e.majorAxis.length(), 10, kEps);
  // Only x is checked, so the major axis may point up or down.
  EXPECT_NEAR(e.majorAxis.x, 0, kEps);
  EXPECT_NEAR(e.ratio, 0.5, kEps);
  EXPECT_FALSE(drawlib::ellipseFromAxis({3, 3, 0}, {3, 3, 0}, 4, e));
  EXPECT_FALSE(drawlib::ellipseFromAxis({0, 0, 0}, {10, 0, 0}, 0, e));
  EXPECT_FALSE(drawlib::ellipseFromAxis({0, 0, 0}, {10, 0, 0}, -3, e));
  // Here the first point is the centre and the others end the half axes, (3,0) and (0,6). The
  // longer becomes the major axis although it is given second.
  ASSERT_TRUE(drawlib::ellipseFrom3Points({1, 1, 0}, {4, 1, 0}, {1, 7, 0}, e));
  EXPECT_TRUE(same(AcGePoint3d::kOrigin + e.majorAxis, {0, 6, 0}));
  EXPECT_NEAR(e.ratio, 0.5, kEps);
  EXPECT_FALSE(drawlib::ellipseFrom3Points({1, 1, 0}, {1, 1, 0}, {1, 7, 0}, e));
  EXPECT_FALSE(drawlib::ellipseFrom3Points({1, 1, 0}, {4, 1, 0}, {1, 1, 0}, e));
}

TEST(DrawGeometry, PolygonCornersAndNormals) {
  std::vector<AcGePoint3d> corners;
  ASSERT_TRUE(drawlib::polygonCorners(4, {0, 0, 0}, {1, 0, 0}, corners));
  const AcGePoint3d square[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  ASSERT_EQ(corners.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(same(corners[i], square[i])) << i;
  // One side is accepted and yields the single given corner; refusal starts at 0.
  ASSERT_TRUE(drawlib::polygonCorners(1, {0, 0, 0}, {1, 0, 0}, corners));
  EXPECT_EQ(corners.size(), 1u);
  for (int sides : {0, -1, -32768}) EXPECT_FALSE(drawlib::polygonCorners(sides, {0, 0, 0}, {1, 0, 0}, corners));
  // The vector held one corner from the call before the loop, so a refused call must clear it.
  EXPECT_TRUE(corners.empty());

  const AcGeVector3d up = drawlib::planeNormal({0, 0, 0}, {2, 0, 0}, {0, 3, 0});
  EXPECT_NEAR(up.z, 1, kEps);
  // These points are collinear, but their decimals are not exact in binary, so the cross product
  // can keep a tiny remainder. Scaling that to length 1 would give a meaningless direction; the
  // result must be exactly zero.
  const AcGeVector3d none = drawlib::planeNormal({0.1, 0.2, 0.3}, {0.2, 0.4, 0.6}, {0.3, 0.6, 0.9});
  EXPECT_EQ(none.length(), 0);
}

// Polyline bulges against ezdxf's bulge_to_arc (angles taken into 0..2pi): half circles, arcs
// under and over a half circle, both senses, on a level and a slanted chord.
TEST(DrawGeometry, ArcsFromBulgesAsEzdxfReadsThem) {
  struct Row {
    AcGePoint3d a, b;
    double bulge;
    AcGePoint3d center;
    double radius, start, end;
  };
  // A bulge is the tangent of a quarter of the sweep. For 0.5 on a chord of 10, the sweep is 4 *
  // atan(0.5) = 1.8546, the radius 10 * (1 + 0.25) / (4 * 0.5) = 6.25, and the centre lies 3.75 to
  // the left of the chord. A negative bulge runs clockwise, so its counter-clockwise arc starts at
  // b: in row 1, 0.6435 is the direction of (10,0).
  const Row rows[] = {
      {{0, 0, 0}, {10, 0, 0}, 0.5, {5.000000000, 3.750000000, 0}, 6.250000000, 3.785093762, 5.639684198},
      {{0, 0, 0}, {10, 0, 0}, -0.5, {5.000000000, -3.750000000, 0}, 6.250000000, 0.643501109, 2.498091545},
      {{0, 0, 0}, {10, 0, 0}, 1, {5.000000000, 0.000000000, 0}, 5.000000000, 3.141592654, 0.000000000},
      {{0, 0, 0}, {10, 0, 0}, -1, {5.000000000, -0.000000000, 0}, 5.000000000, 0.000000000, 3.141592654},
      {{0, 0, 0}, {10, 0, 0}, 2, {5.000000000, -3.750000000, 0}, 6.250000000, 2.498091545, 0.643501109},
      {{0, 0, 0}, {10, 0, 0}, -2, {5.000000000, 3.750000000, 0}, 6.250000000, 5.639684198, 3.785093762},
      {{3, -2, 0}, {-4, 7, 0}, 0.5, {-3.875000000, -0.125000000, 0}, 7.126096407, 6.016933258, 1.588338387},
      {{3, -2, 0}, {-4, 7, 0}, -0.5, {2.875000000, 5.125000000, 0}, 7.126096407, 2.875340604, 4.729931040},
      {{3, -2, 0}, {-4, 7, 0}, 1, {-0.500000000, 2.500000000, 0}, 5.700877125, 5.373432149, 2.231839496},
      {{3, -2, 0}, {-4, 7, 0}, -1, {-0.500000000, 2.500000000, 0}, 5.700877125, 2.231839496, 5.373432149},
      {{3, -2, 0}, {-4, 7, 0}, 2, {2.875000000, 5.125000000, 0}, 7.126096407, 4.729931040, 2.875340604},
      {{3, -2, 0}, {-4, 7, 0}, -2, {-3.875000000, -0.125000000, 0}, 7.126096407, 1.588338387, 6.016933258},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Row& r = rows[i];
    drawlib::ArcGeometry arc;
    ASSERT_TRUE(drawlib::arcFromBulge(r.a, r.b, r.bulge, arc));
    EXPECT_TRUE(same(arc.center, r.center));
    // The table is rounded to nine decimals, so the limit is wider than kEps.
    EXPECT_NEAR(arc.radius, r.radius, 1e-8);
    // 0 and 2pi are one angle.
    EXPECT_NEAR(std::remainder(arc.startAngle - r.start, 2 * M_PI), 0, 1e-8);
    EXPECT_NEAR(std::remainder(arc.endAngle - r.end, 2 * M_PI), 0, 1e-8);
  }
  drawlib::ArcGeometry arc;
  // A bulge of 0 is a straight segment, which has no finite radius.
  EXPECT_FALSE(drawlib::arcFromBulge({0, 0, 0}, {10, 0, 0}, 0, arc));
  EXPECT_FALSE(drawlib::arcFromBulge({4, 4, 0}, {4, 4, 0}, 1, arc));
}

}  // namespace
