// The curve wrappers in a drawing: entities made from values read back through the host (centres
// stored in the object coordinate system of the normal, answered in world coordinates), arc end
// points and ellipse axes against the arbitrary-axis frame worked out by hand, and the defaults
// of lists without their groups.
#include <cmath>

#include "common/blockdef.h"
#include "common/curves.h"
#include "common/wrappers.h"
#include "support.h"

namespace {

using cad::kPi;

::testing::AssertionResult nearOnCurve(const CTQPoint3d& a, const CTQPoint3d& b, double tol = 1e-9) {
  if (a.distanceTo(b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

class CurvesTest : public commontest::DrawingTest {
 protected:
  void SetUp() override {
    commontest::DrawingTest::SetUp();
    tqRegisterWrapperClasses();
  }
  // The group of the entity as the host lists it.
  static CTQPoint3d stored(const CTQEname& name, int code) {
    CTQObject object;
    object.open(name);
    CTQPoint3d p;
    if (object.find(code)) object.getPoint(p);
    return p;
  }
};

}  // namespace

TEST_F(CurvesTest, CirclesAndArcsKeepTheirCentreInObjectCoordinates) {
  // Normal -Z: the OCS X axis is (-1, 0, 0), Y stays (0, 1, 0), Z is -Z.
  CTQCircle circle;
  ASSERT_EQ(circle.createFromCenter({2, 3, 4}, 1.5, {0, 0, -1}), 1);
  EXPECT_TRUE(nearOnCurve(stored(circle.getEntityName(), 10), {-2, 3, -4}));
  EXPECT_TRUE(nearOnCurve(circle.getCenter(), {2, 3, 4}));
  EXPECT_EQ(circle.setCenter({5, 0, 4}), 1);
  EXPECT_TRUE(nearOnCurve(circle.getCenter(), {5, 0, 4}));
  ASSERT_EQ(circle.update(), 1);
  EXPECT_TRUE(nearOnCurve(stored(circle.getEntityName(), 10), {-5, 0, -4}));

  // Arc -Z from 0 to 90 degrees: from (-r, 0) clockwise (seen from +Z) to (0, r).
  CTQArc arc;
  ASSERT_EQ(arc.createFromCenter({1, 1, 0}, {0, 0, -1}, 2, 0, kPi / 2), 1);
  CTQObject* read = CTQObject::createFromName(arc.getEntityName());
  ASSERT_NE(CTQArc::cast(read), nullptr);
  auto* again = CTQArc::cast(read);
  EXPECT_TRUE(nearOnCurve(again->getStartPoint(), {-1, 1, 0}));
  EXPECT_TRUE(nearOnCurve(again->getEndPoint(), {1, 3, 0}));
  EXPECT_DOUBLE_EQ(again->getSweep(), kPi / 2);
  EXPECT_EQ(again->isPointOn({1 - std::sqrt(2.0), 1 + std::sqrt(2.0), 0}, CTQTol(1e-9, 1e-12)), 1);
  delete read;

  // An oblique normal: the end points are centre + r (cos a Ax + sin a Ay) of its OCS frame.
  const CTQPoint3d n = CTQPoint3d(1, 2, 2).normal(), ax = n.arbitraryAxis(), ay = n.crossProduct(ax);
  CTQArc oblique({0, 0, 0}, n, 3, 0.3, 2.0);
  EXPECT_TRUE(nearOnCurve(oblique.getStartPoint(), (ax * std::cos(0.3) + ay * std::sin(0.3)) * 3));
  EXPECT_TRUE(nearOnCurve(oblique.getEndPoint(), (ax * std::cos(2.0) + ay * std::sin(2.0)) * 3));
  EXPECT_DOUBLE_EQ(CTQArc({0, 0, 0}, n, 1, 1.0, 1.0).getSweep(), 2 * kPi);
  EXPECT_DOUBLE_EQ(CTQArc({0, 0, 0}, n, 1, 6.0, 1.0).getSweep(), 2 * kPi - 5.0);
}

TEST_F(CurvesTest, EllipseAxesAndDefaults) {
  CTQEllipse ellipse;
  ASSERT_EQ(ellipse.createFromCenter({1, 2, 0}, {0, 0, 1}, {4, 0, 0}, 0.5, 0, 2 * kPi), 1);
  EXPECT_TRUE(nearOnCurve(ellipse.getCenter(), {1, 2, 0}));
  EXPECT_TRUE(nearOnCurve(ellipse.getMajorAxis(), {4, 0, 0}));
  EXPECT_TRUE(nearOnCurve(ellipse.getMinorAxis(), {0, -2, 0}));   // major x normal, times the ratio
  EXPECT_DOUBLE_EQ(ellipse.getRatio(), 0.5);
  EXPECT_EQ(ellipse.isFull(), 1);
  // Normal -Z: the axis goes through the OCS both ways.
  CTQEllipse flipped;
  ASSERT_EQ(flipped.createFromCenter({1, 2, 3}, {0, 0, -1}, {0, 3, 0}, 0.25, 0.5, 1.5), 1);
  EXPECT_TRUE(nearOnCurve(flipped.getCenter(), {1, 2, 3}));
  EXPECT_TRUE(nearOnCurve(flipped.getMajorAxis(), {0, 3, 0}));
  EXPECT_TRUE(nearOnCurve(flipped.getMinorAxis(), {-0.75, 0, 0}));
  EXPECT_EQ(flipped.isFull(), 0);
  // A list without groups 41 and 42 is a full ellipse; without 11 the axis is X.
  CTQEllipse bare;
  bare.setNewList(commontest::parse("0 ELLIPSE | 10 0,0,0 | 40 0.5"));
  EXPECT_EQ(bare.isFull(), 1);
  EXPECT_TRUE(nearOnCurve(bare.getMajorAxis(), {1, 0, 0}));
  EXPECT_EQ(bare.setStartParam(1.0), 0);   // no group to set
}

TEST_F(CurvesTest, LinesAndConstructionLinesRoundTrip) {
  CTQLine line;
  ASSERT_EQ(line.createFromPoints({0, 0, 0}, {3, 4, 0}), 1);
  EXPECT_EQ(line.setEndPoint({6, 8, 0}), 1);
  ASSERT_EQ(line.update(), 1);
  CTQLine again;
  again.open(line.getEntityName());
  EXPECT_TRUE(nearOnCurve(again.getEndPoint(), {6, 8, 0}));
  EXPECT_EQ(again.isPointOn({3, 4, 0}, CTQTol()), 1);

  CTQXline xline;
  ASSERT_EQ(xline.createFromPoints({1, 1, 0}, {0, 1, 0}), 1);
  CTQRay ray;
  ASSERT_EQ(ray.createFromPoints({1, 1, 0}, {1, 0, 0}), 1);
  CTQObject* read = CTQObject::createFromName(ray.getEntityName());
  ASSERT_NE(CTQRay::cast(read), nullptr);
  EXPECT_EQ(CTQXline::cast(read), nullptr);   // a ray is not a construction line to the casts
  EXPECT_TRUE(nearOnCurve(CTQRay::cast(read)->getDirection(), {1, 0, 0}));
  delete read;
  CTQPointArray points;
  EXPECT_EQ(xline.intersectWith(&ray, points), 0);   // the other's kind decides: a ray is none
  EXPECT_EQ(ray.intersectWith(&xline, points), 1);
  EXPECT_TRUE(nearOnCurve(points[0], {1, 1, 0}));
  // A line wrapper built but not made leaves nothing in the drawing.
  EXPECT_EQ(CTQLine({0, 0, 0}, {1, 1, 0}).isNew(), 1);
}

// An entity of a kind no wrapper class stands for has no wrapper: every class's cast of that
// missing object answers none instead of reading through it.
TEST(WrapperCasts, NoObjectCastsToNone) {
  EXPECT_EQ(CTQDimension::cast(nullptr), nullptr);
  EXPECT_EQ(tqCastDimension(nullptr), nullptr);
  EXPECT_EQ(CTQBlock::cast(nullptr), nullptr);
  EXPECT_EQ(CTQBlockDef::cast(nullptr), nullptr);
  EXPECT_EQ(CTQLine::cast(nullptr), nullptr);
  EXPECT_EQ(CTQText::cast(nullptr), nullptr);
  EXPECT_EQ(CTQPolyline::cast(nullptr), nullptr);
  EXPECT_EQ(tqIsOfDxfType(nullptr, "LINE"), 0);
}
