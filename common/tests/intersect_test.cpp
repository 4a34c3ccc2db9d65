// Curve intersections and point-on tests against answers worked out by hand (or, for the short
// and steep segments, by solving the segment's parameter equation separately); every point must
// match within 1e-9. Random cases are checked by a second method: each point must satisfy both
// curve equations (residual below 1e-9) and the count must follow from the distances.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "cad/geometry.h"
#include "common/intersect.h"

namespace {

using cad::kPi;
// These two normals pick the turning sense of a circle or arc. By the arbitrary-axis rule, kDown
// gives an OCS X axis of (-1, 0, 0) and a Y axis of (0, 1, 0), so its angles start on the left and
// run clockwise as seen from +Z.
constexpr CTQPoint3d kUp{0, 0, 1};
constexpr CTQPoint3d kDown{0, 0, -1};

// Each helper puts its curve in the plane z = 0 and hands it back as a CTQEntity pointer, so one
// table can mix kinds and the calls go through the common interface.
std::unique_ptr<CTQEntity> line(double x1, double y1, double x2, double y2) {
  return std::make_unique<CTQLine>(CTQPoint3d(x1, y1, 0), CTQPoint3d(x2, y2, 0));
}
// The second pair is a direction, not a second point, and it is passed on without being
// normalized; the cases rely on this to try very short directions.
std::unique_ptr<CTQEntity> xline(double x, double y, double dx, double dy) {
  return std::make_unique<CTQXline>(CTQPoint3d(x, y, 0), CTQPoint3d(dx, dy, 0));
}
std::unique_ptr<CTQEntity> circle(double x, double y, double r, CTQPoint3d n = kUp) {
  return std::make_unique<CTQCircle>(CTQPoint3d(x, y, 0), r, n);
}
// The angles are in radians from the OCS X axis of n. With kDown, angle a lies at (x - r cos a, y
// + r sin a): for the unit arc at the origin, 0 is (-1, 0) and kPi / 2 is (0, 1). A start angle
// greater than the end angle makes the arc run through zero.
std::unique_ptr<CTQEntity> arc(double x, double y, double r, double a0, double a1, CTQPoint3d n = kUp) {
  return std::make_unique<CTQArc>(CTQPoint3d(x, y, 0), n, r, a0, a1);
}

// Owns both curves, so a Case can be moved but not copied.
struct Case {
  const char* what;
  std::unique_ptr<CTQEntity> a, b;
  std::vector<CTQPoint3d> expected;   // in the order found
};

::testing::AssertionResult samePoints(const CTQPointArray& got, const std::vector<CTQPoint3d>& expected) {
  // The counts must agree before the loop, which indexes got by positions of expected.
  if (got.GetSize() != static_cast<int>(expected.size()))
    return ::testing::AssertionFailure() << got.GetSize() << " points, expected " << expected.size();
  // Points are compared pairwise by position, so the right points in another order fail.
  for (size_t i = 0; i < expected.size(); ++i)
    if (got[static_cast<int>(i)].distanceTo(expected[i]) > 1e-9)
      return ::testing::AssertionFailure() << "point " << i << " is (" << got[static_cast<int>(i)].x << ", "
                                           << got[static_cast<int>(i)].y << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Intersect, TableOfCases) {
  // The x at which y = 0.5 cuts the unit circle: 0.75 + 0.25 = 1.
  const double s = std::sqrt(0.75);
  // Worked examples: for "two points" the centres are 8 apart with equal radii of 5, so the common
  // chord is at x = 4 and reaches sqrt(25 - 16) = 3 to each side. In "circle and arc (-Z)" the
  // angles kPi / 2 to kPi cover the first quadrant and keep (4, 3); the same angles about +Z cover
  // the second quadrant and keep neither point.
  Case cases[] = {
      // 1-3: infinite lines
      {"y = x and y = -x + 2", xline(0, 0, 1, 1), xline(0, 2, 1, -1), {{1, 1, 0}}},
      {"parallel", xline(0, 0, 1, 1), xline(0, 1, 2, 2), {}},
      {"coincident", xline(0, 0, 1, 1), xline(2, 2, -3, -3), {}},
      // 4-8: infinite line and full circle, the farther point along the direction first
      {"x = 3, r 5", xline(3, 0, 0, 1), circle(0, 0, 5), {{3, 4, 0}, {3, -4, 0}}},
      {"tangent y = 5", xline(-7, 5, 2, 0), circle(0, 0, 5), {{0, 5, 0}}},
      {"misses", xline(0, 5.001, 1, 0), circle(0, 0, 5), {}},
      {"tiny direction", xline(0, 0, 1e-9, 1e-9), circle(0, 0, 1), {{std::sqrt(0.5), std::sqrt(0.5), 0},
                                                                       {-std::sqrt(0.5), -std::sqrt(0.5), 0}}},
      {"circle normal -Z", xline(-3, 0, 0, -1), circle(0, 0, 5, kDown), {{-3, -4, 0}, {-3, 4, 0}}},
      // 9-13: two full circles
      {"touch outside", circle(0, 0, 1), circle(2, 0, 1), {{1, 0, 0}}},
      {"apart", circle(0, 0, 1), circle(3, 0, 1), {}},
      {"one inside the other", circle(0, 0, 5), circle(1, 0, 1), {}},
      {"touch inside", circle(0, 0, 5), circle(4, 0, 1), {{5, 0, 0}}},
      {"coincident circles", circle(1, 1, 2), circle(1, 1, 2), {}},
      {"two points", circle(0, 0, 5), circle(8, 0, 5), {{4, 3, 0}, {4, -3, 0}}},
      // 15-20: segments
      {"meet at an end", line(0, 0, 1, 0), line(1, -1, 1, 1), {{1, 0, 0}}},
      {"lines apart", line(0, 0, 1, 0), line(2, -1, 2, 1), {}},
      {"short steep", line(0, 0, 1e-4, 1), line(-1, 0.5, 1, 0.5), {{5e-5, 0.5, 0}}},
      {"collinear overlap", line(0, 0, 2, 0), line(1, 0, 3, 0), {}},
      {"segment ends on circle", line(0, 0, 5, 0), circle(0, 0, 5), {{5, 0, 0}}},
      {"short segment on circle", line(4.9995, -0.0005, 5.0005, 0.0005), circle(0, 0, 5), {{5, 0, 0}}},
      {"near vertical", line(3, -10, 3.0005, 10), circle(0, 0, 5),
       {{3.000349993437025, 3.999737480995778, 0}, {3.0001500028126626, -3.9998874934956854, 0}}},
      // 22-28: arcs; normal -Z turns clockwise from the OCS X axis (-1, 0, 0)
      {"arc second quadrant (-Z)", line(-2, 0.5, 2, 0.5), arc(0, 0, 1, 0, kPi / 2, kDown), {{-s, 0.5, 0}}},
      {"arc first quadrant (+Z)", line(-2, 0.5, 2, 0.5), arc(0, 0, 1, 0, kPi / 2), {{s, 0.5, 0}}},
      {"arc end on the line (-Z)", line(-2, 0, 2, 0), arc(0, 0, 1, 0, kPi / 2, kDown), {{-1, 0, 0}}},
      {"arc tangent", line(-2, 1, 2, 1), arc(0, 0, 1, 0, kPi), {{0, 1, 0}}},
      {"circle and arc (-Z)", circle(8, 0, 5), arc(0, 0, 5, kPi / 2, kPi, kDown), {{4, 3, 0}}},
      {"circle and arc (+Z)", circle(8, 0, 5), arc(0, 0, 5, kPi / 2, kPi), {}},
      {"arc and arc", arc(0, 0, 5, 0, kPi / 2), arc(8, 0, 5, kPi / 2, 3 * kPi / 2), {{4, 3, 0}}},
      {"arc across zero", arc(0, 0, 5, 3 * kPi / 2, kPi / 4), arc(8, 0, 5, kPi / 2, 3 * kPi / 2),
       {{4, 3, 0}, {4, -3, 0}}},
      {"coincident arcs", arc(0, 0, 5, 0, kPi), arc(0, 0, 5, kPi / 2, 3 * kPi / 2), {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTQPointArray points;
    points.Add(CTQPoint3d(99, 99, 99));   // appended to, never replaced
    // The answer is a flag, 1 when points were found and 0 otherwise, not a count.
    const int answer = c.a->intersectWith(c.b.get(), points);
    EXPECT_EQ(answer, c.expected.empty() ? 0 : 1);
    ASSERT_GE(points.GetSize(), 1);
    EXPECT_EQ(points[0], CTQPoint3d(99, 99, 99));
    // With the marker point gone, the positions line up with those of c.expected.
    points.RemoveAt(0);
    EXPECT_TRUE(samePoints(points, c.expected));
    // The other way round gives the same points (perhaps in the other order).
    CTQPointArray back;
    c.b->intersectWith(c.a.get(), back);
    // Only the count is compared here, because samePoints would reject a different order.
    EXPECT_EQ(back.GetSize(), static_cast<int>(c.expected.size()));
  }
}

TEST(Intersect, KindsThatDoNotMeetThroughTheWrappers) {
  // A segment and an infinite line, an arc and an infinite line, and an ellipse or a ray as the
  // other curve never intersect through the dispatch.
  auto l = line(-5, 0, 5, 0);
  // This line crosses the segment at (0, 0) and the arc at (0, 1), so the zeros below come from
  // the pairing of kinds and not from curves that miss each other.
  auto x = xline(0, -5, 0, 1);
  auto a = arc(0, 0, 1, 0, kPi);
  auto c = circle(0, 0, 1);
  CTQRay ray(CTQPoint3d(0, -5, 0), CTQPoint3d(0, 1, 0));
  CTQEllipse ellipse;
  ellipse.createList({0, 0, 0}, kUp, {2, 0, 0}, 0.5, 0, 2 * kPi);
  // Shared by all the calls below, so a size of 0 after them shows that none appended a point.
  CTQPointArray points;
  EXPECT_EQ(l->intersectWith(x.get(), points), 0);
  EXPECT_EQ(x->intersectWith(l.get(), points), 0);
  EXPECT_EQ(a->intersectWith(x.get(), points), 0);
  EXPECT_EQ(x->intersectWith(a.get(), points), 0);
  EXPECT_EQ(c->intersectWith(&ray, points), 0);
  EXPECT_EQ(c->intersectWith(&ellipse, points), 0);
  EXPECT_EQ(points.GetSize(), 0);
  // The ray itself intersects as a construction line.
  EXPECT_EQ(ray.intersectWith(c.get(), points), 1);
  // The ray runs up the Y axis through (0, -1) and (0, 1). The same pair asked from the circle
  // gave 0, so for these kinds the result depends on which curve is asked.
  EXPECT_EQ(points.GetSize(), 2);
}

TEST(Intersect, PointOnTests) {
  const CTQTol fine;                 // equal point 1e-10
  // Needed for rounded coordinates: (0.7071, 0.7071) is about 1e-5 inside the unit circle, which
  // passes at 0.001 but would fail at 1e-10. The point (3, 4.01) is about 0.008 outside radius 5
  // and fails even here.
  const CTQTol coarse(0.001, 1e-12);
  const double h = std::sqrt(0.5);
  struct Row {
    const char* what;
    std::unique_ptr<CTQEntity> curve;
    CTQPoint3d point;
    // A reference, so fine and coarse must be declared before the rows and outlive them.
    const CTQTol& tol;
    int on;
  } rows[] = {
      {"inside the segment", line(0, 0, 10, 0), {5, 0, 0}, fine, 1},
      {"within tolerance", line(0, 0, 10, 0), {5, 5e-11, 0}, fine, 1},
      {"beside it", line(0, 0, 10, 0), {5, 1e-9, 0}, fine, 0},
      {"before the start", line(0, 0, 10, 0), {-1, 0, 0}, fine, 0},
      {"at the end", line(0, 0, 10, 0), {10, 0, 0}, fine, 1},
      {"past the end", line(0, 0, 10, 0), {10.1, 0, 0}, fine, 0},
      {"short steep segment", line(0, 0, 1e-6, 1), {5e-7, 0.5, 0}, fine, 1},
      {"on the circle", circle(0, 0, 5), {3, 4, 0}, fine, 1},
      {"off the circle", circle(0, 0, 5), {3, 4.01, 0}, coarse, 0},
      {"on the axis at the radius", circle(0, 0, 5), {0, 0, 5}, fine, 0},
      {"circle -Z", circle(2, 0, 1, kDown), {3, 0, 0}, fine, 1},
      {"arc 0 to 90", arc(0, 0, 1, 0, kPi / 2), {0.7071, 0.7071, 0}, coarse, 1},
      {"outside its angles", arc(0, 0, 1, 0, kPi / 2), {-1, 0, 0}, coarse, 0},
      {"arc start", arc(0, 0, 1, 0, kPi / 2), {1, 0, 0}, fine, 1},
      {"arc -Z second quadrant", arc(0, 0, 1, 0, kPi / 2, kDown), {-h, h, 0}, fine, 1},
      {"arc -Z not the first", arc(0, 0, 1, 0, kPi / 2, kDown), {h, h, 0}, fine, 0},
      {"arc -Z end", arc(0, 0, 1, 0, kPi / 2, kDown), {0, 1, 0}, fine, 1},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.curve->isPointOn(row.point, row.tol), row.on);
  }
}

TEST(Intersect, RandomCasesSatisfyBothCurves) {
  // The fixed seed repeats the same cases on every run with a given standard library, so the index
  // in the trace is enough to find a failing one.
  std::mt19937 rng(40);
  std::uniform_real_distribution<double> coord(-10, 10), radius(0.1, 8), tiny(-1e-3, 1e-3);
  int two = 0, none = 0;
  for (int i = 0; i < 400; ++i) {
    SCOPED_TRACE(i);
    CTQPoint3d c(coord(rng), coord(rng), 0), base(coord(rng), coord(rng), 0);
    // Every fourth direction is short and steep.
    CTQPoint3d dir = i % 4 ? CTQPoint3d(coord(rng), coord(rng), 0) : CTQPoint3d(tiny(rng), 1e-2, 0);
    const double r = radius(rng);
    CTQXline l(base, dir);
    CTQCircle circ(c, r, kUp);
    CTQPointArray points;
    // Calls the line and circle routine directly, without the dispatch by kind that the tests
    // above go through.
    tqIntersectLineCircleCore(l, circ, points);
    const CTQPoint3d u = dir.normal();
    // The cross product of the unit direction with the vector from base to centre is the centre's
    // distance from the line. With base (0, 0), u (1, 0) and centre (3, 4) it is 4. Without
    // normalizing, it would be scaled by the length of dir.
    const double distance = std::fabs(u.x * (c.y - base.y) - u.y * (c.x - base.x));
    // Exact tangency, which would give one point, is left out because random values practically
    // never hit it.
    EXPECT_EQ(points.GetSize(), distance < r ? 2 : 0);
    for (int k = 0; k < points.GetSize(); ++k) {
      EXPECT_NEAR(points[k].distanceTo(c), r, 1e-9);
      // The same cross product taken for the found point, which must be at distance 0 from the
      // line.
      EXPECT_NEAR(u.x * (points[k].y - base.y) - u.y * (points[k].x - base.x), 0.0, 1e-9);
    }
    (points.GetSize() ? two : none)++;

    CTQPoint3d c2(coord(rng), coord(rng), 0);
    const double r2 = radius(rng), d = c.distanceTo(c2);
    // Alternating the normal must not matter, since a full circle covers the same points either
    // way round.
    CTQCircle other(c2, r2, i % 2 ? kUp : kDown);
    CTQPointArray meet;
    tqIntersectCircleCircle(circ, other, meet);
    // Two circles cross only when the distance between centres lies between the difference and the
    // sum of the radii. Radii 5 and 1 with centres 1 apart give none, as 1 is below 4.
    EXPECT_EQ(meet.GetSize(), (d < r + r2 && d > std::fabs(r - r2)) ? 2 : 0);
    for (int k = 0; k < meet.GetSize(); ++k) {
      EXPECT_NEAR(meet[k].distanceTo(c), r, 1e-9);
      EXPECT_NEAR(meet[k].distanceTo(c2), r2, 1e-9);
    }
  }
  // Makes sure the line and circle draws reached both outcomes often enough; the point checks do
  // nothing in a round that finds no points.
  EXPECT_GT(two, 50);
  EXPECT_GT(none, 50);
}
