// The geometry of links without a drawing: where a child's pin lands for each placement offset,
// angle and orientation, pin frames of mirrored parts, the path between two pins, a frame from
// three points and the direction arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "linkgeometry.h"

namespace {

using linkgeom::Frame;

constexpr double kPi = 3.14159265358979323846;

::testing::AssertionResult near(const AcGePoint3d& got, const AcGePoint3d& want) {
  if (got.distanceTo(want) < 1e-9) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.x << "," << got.y << "," << got.z << " want " << want.x << ","
                                       << want.y << "," << want.z;
}
::testing::AssertionResult near(const AcGeVector3d& got, const AcGeVector3d& want) {
  return near(AcGePoint3d::kOrigin + got, AcGePoint3d::kOrigin + want);
}

Frame frame(AcGePoint3d o, AcGeVector3d x, AcGeVector3d y, AcGeVector3d z) {
  Frame f;
  f.origin = o;
  f.x = x;
  f.y = y;
  f.z = z;
  return f;
}

// The parent's pin at 10,0,0 pointing along +X (its X along +Y, its Y along +Z); the child's pin
// at 0,5,0 with the drawing's axes. High offset 0.5, low offset -1, explode factor 4.
TEST(LinkGeometry, ChildPinLandsOnTheParentPinForEachOffsetAngleAndOrientation) {
  const Frame parent = frame({10, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
  const Frame child = frame({0, 5, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  struct Row {
    int mode;
    double extrusion;
    double angle;
    int orientation;
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
  };
  const Row rows[] = {
      // 0: placed with the extrusion, aligned, not turned
      {0, 2, 0, 1, {12, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      // 1-3: the high offset, the low offset, the explode factor added
      {1, 2, 0, 1, {12.5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {2, 2, 0, 1, {11, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {3, 2, 0, 1, {16, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      // 4: a quarter turn about the parent pin's Z axis
      {0, 2, kPi / 2, 1, {12, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
      // 5-6: orientation 0 turns the child half round about the parent pin's Y axis: the offset
      // goes to the other side and Z is reversed
      {0, 2, 0, 0, {8, 0, 0}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
      {3, 2, kPi / 2, 0, {4, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      // 7: a negative extrusion with the low offset, turned back a quarter, on the other side
      {2, -2, -kPi / 2, 0, {13, 0, 0}, {0, 0, -1}, {0, -1, 0}, {-1, 0, 0}},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(n++));
    const double offset = linkgeom::modeOffset(row.mode, row.extrusion, 0.5, -1, 4);
    const AcGeMatrix3d m = linkgeom::placement(child, parent, row.angle, offset, row.orientation);
    EXPECT_TRUE(near(m * child.origin, row.origin));
    EXPECT_TRUE(near(m * child.x, row.x));
    EXPECT_TRUE(near(m * child.y, row.y));
    EXPECT_TRUE(near(m * child.z, row.z));
  }
}

// A child already on the parent's pin but turned stays turned only by the link's angle: the
// placement does not depend on where the child stood.
TEST(LinkGeometry, PlacementForgetsWhereTheChildStood) {
  const Frame parent = frame({1, 2, 3}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
  AcGeVector3d x(1, 1, 0), y(-1, 1, 0);
  x.normalize();
  y.normalize();
  const Frame a = frame({-4, 7, 2}, x, y, {0, 0, 1});
  const Frame b = frame({30, -1, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1});
  for (const Frame& child : {a, b}) {
    const AcGeMatrix3d m = linkgeom::placement(child, parent, kPi / 6, 1.5, 1);
    EXPECT_TRUE(near(m * child.origin, {1, 3.5, 3}));
    EXPECT_TRUE(near(m * child.z, {0, 1, 0}));
    EXPECT_TRUE(near(m * child.x, {0.5, 0, std::sqrt(3.0) / 2}));
  }
}

// A pin frame carried by the part: the part's scale does not stretch the axes, and an axis the
// part mirrors (negative scale factor) is reversed again.
TEST(LinkGeometry, PinFrameOfScaledAndMirroredParts) {
  struct Row {
    AcGeScale3d scale;
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
  };
  const Row rows[] = {
      // 0: plain
      {{1, 1, 1}, {6, 2, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      // 1: scaled by 3: the origin moves, the axes keep unit length
      {{3, 3, 3}, {8, 6, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      // 2: mirrored in X (one flip): the frame stays right-handed
      {{-1, 1, 1}, {4, 2, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      // 3: two flips: each mirrored axis reversed again
      {{-1, -1, 1}, {4, -2, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      // 4: three flips
      {{-2, -2, -2}, {3, -4, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(n++));
    AcGeMatrix3d block;
    block(0, 0) = row.scale.sx;
    block(1, 1) = row.scale.sy;
    block(2, 2) = row.scale.sz;
    block(0, 3) = 5;
    AcGeMatrix3d pin;
    pin.setCoordSystem({1, 2, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const Frame f = linkgeom::pinFrame(pin, block, row.scale);
    EXPECT_TRUE(near(f.origin, row.origin));
    EXPECT_TRUE(near(f.x, row.x));
    EXPECT_TRUE(near(f.y, row.y));
    EXPECT_TRUE(near(f.z, row.z));
  }
}

TEST(LinkGeometry, NearestAxisPrefersTheEarlierOnEqualAngles) {
  struct Row {
    AcGeVector3d v;
    int axis;
  };
  const Row rows[] = {
      {{3, 1, 0}, 0}, {{0.1, -5, 0.2}, 4}, {{0, 0, -1}, 5}, {{-1, 0.5, 0.5}, 3},
      {{1, 1, 0}, 0},    // +X and +Y tie: +X
      {{0, -1, -1}, 4},  // -Y and -Z tie: -Y
      {{-1, 1, 0}, 1},   // +Y and -X tie: +Y comes first
  };
  for (const Row& row : rows) EXPECT_EQ(linkgeom::nearestAxis(row.v), row.axis) << row.v.x << "," << row.v.y << "," << row.v.z;
}

// Pins apart along one axis are joined by a line; otherwise the path turns twice on a plane
// through the midpoint, the plane that keeps the middle leg short.
TEST(LinkGeometry, LinkPathIsALineAlongAnAxisElseFourPoints) {
  const auto line = linkgeom::linkPath({1, 2, 3}, {1, 2, -7});
  ASSERT_EQ(line.size(), 2u);
  EXPECT_TRUE(near(line[1], {1, 2, -7}));

  // Mostly along +X: the corners lie on the plane x = 5 (normal +X), projections 0,0,0 -> 5,0,0
  // and 10,2,0 -> 5,2,0 (2 apart), against the plane y = 1 (normal of +X's perpendicular is +Y):
  // 0,1,0 and 10,1,0, 10 apart.
  const auto path = linkgeom::linkPath({0, 0, 0}, {10, 2, 0});
  ASSERT_EQ(path.size(), 4u);
  EXPECT_TRUE(near(path[0], {0, 0, 0}));
  EXPECT_TRUE(near(path[1], {5, 0, 0}));
  EXPECT_TRUE(near(path[2], {5, 2, 0}));
  EXPECT_TRUE(near(path[3], {10, 2, 0}));

  // Mostly along -Z with an offset in X and Y: the plane z = -4 keeps the middle leg shortest.
  const auto down = linkgeom::linkPath({0, 0, 0}, {1, 1, -8});
  ASSERT_EQ(down.size(), 4u);
  EXPECT_TRUE(near(down[1], {0, 0, -4}));
  EXPECT_TRUE(near(down[2], {1, 1, -4}));
}

TEST(LinkGeometry, FrameFromThreePoints) {
  Frame f;
  ASSERT_TRUE(linkgeom::frameFrom3Points({1, 1, 0}, {1, 3, 0}, {-4, 2, 0}, f));
  EXPECT_TRUE(near(f.origin, {1, 1, 0}));
  EXPECT_TRUE(near(f.x.normal(), {0, 1, 0}));
  EXPECT_TRUE(near(f.z.normal(), {0, 0, 1}));
  EXPECT_TRUE(near(f.y.normal(), {-1, 0, 0}));
  // A point below the X axis turns Z round.
  ASSERT_TRUE(linkgeom::frameFrom3Points({0, 0, 0}, {2, 0, 0}, {1, 0, -3}, f));
  EXPECT_TRUE(near(f.z.normal(), {0, 1, 0}));
  EXPECT_TRUE(near(f.y.normal(), {0, 0, -1}));
  // Equal points and points on one line give no frame.
  EXPECT_FALSE(linkgeom::frameFrom3Points({0, 0, 0}, {0, 0, 0}, {1, 1, 0}, f));
  EXPECT_FALSE(linkgeom::frameFrom3Points({0, 0, 0}, {1, 1, 0}, {1, 1, 0}, f));
  EXPECT_FALSE(linkgeom::frameFrom3Points({0, 0, 0}, {1, 1, 1}, {-2, -2, -2}, f));
}

// The arrow: its shaft, and 20 lines from a circle round the shaft near the tip to the tip.
TEST(LinkGeometry, ArrowHasAShaftAndTwentyHeadLines) {
  const auto segments = linkgeom::arrowSegments({0, 0, 2}, {1, 1, 1}, 10);
  ASSERT_EQ(segments.size(), 21u);
  EXPECT_TRUE(near(segments[0].first, {1, 1, 1}));
  EXPECT_TRUE(near(segments[0].second, {1, 1, 11}));
  for (size_t i = 1; i < segments.size(); ++i) {
    EXPECT_TRUE(near(segments[i].second, {1, 1, 11}));
    EXPECT_NEAR(segments[i].first.z, 10, 1e-9);
    EXPECT_NEAR((segments[i].first - AcGePoint3d(1, 1, 10)).length(), 0.5, 1e-9);
  }
  // Opposite head lines meet the circle on opposite sides.
  EXPECT_TRUE(near(segments[1].first + (segments[11].first - AcGePoint3d(1, 1, 10)), {1, 1, 10}));
}

}  // namespace
