// Tracking geometry from acquired entities in a host drawing: what each kind adds to the lists
// (with tags), acquisition once per nesting path, duplicates refused, the ray fan, bad input;
// and the snap evaluation on that geometry (a perpendicular foot line snapped later, the marker
// near the base point).
#include <cmath>

#include <gtest/gtest.h>

#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "cad/text.h"
#include "tracker.h"
#include "trackerfixture.h"

namespace {

using T = CPointaidTracker;
// Drives a tracker without its input loop: entities are put into the test drawing, acquired by id
// through addEntity, and the resulting lists are compared by size, tag and geometry. Snap tests
// switch the settings off and enable the few they need, then call updateTolerances before
// evaluateSnapsAt, because cursor offsets are given as fractions of the marker size. The expected
// counts depend on one another, since a construction line that is already present is not added
// again.
constexpr double kPi = 3.141592653589793;

class GeometryTest : public TrackerFixture {
 protected:
  // Sizes of the eight lists, the centres and the text points, as "a e x p t l r g | c t".
  static std::string sizes(const CPointaidTracker& tracker) {
    // A line along X gives "1 2 4 0 0 0 0 0 | 0 0": one copy, two extensions, four axis lines, no
    // centre and no text point.
    std::string text;
    for (int i = 0; i < T::kListCount; ++i) text += std::to_string(tracker.list(i).items().size()) + " ";
    return text + "| " + std::to_string(tracker.centres().size()) + " " + std::to_string(tracker.textPoints().size());
  }
  // Tags of a list in order.
  static std::string tags(const CPointaidTracker& tracker, int list) {
    // Tags are joined without a separator, so three lines tagged 10 read "101010".
    std::string text;
    for (const auto& item : tracker.list(list).items()) text += std::to_string(item.tag);
    return text;
  }
};

// An open polyline of one straight segment and one arc. The bulge is the tangent of a quarter of
// the arc's angle, so 1.0 means 180 degrees: centre (10,5), radius 5.
AcDbEntity* squarePolyline() {
  auto* p = new AcDbPolyline;
  p->addVertexAt(0, AcGePoint2d(0, 0));
  p->addVertexAt(1, AcGePoint2d(10, 0), 1.0);   // a half circle to (10,10)
  p->addVertexAt(2, AcGePoint2d(10, 10));
  return p;
}

// The insertion point and the alignment point differ, so that the two text points expected in the
// table can be told apart.
AcDbEntity* alignedText() {
  auto* t = new AcDbText(AcGePoint3d(1, 1, 0), "A");
  t->setHorizontalMode(AcDb::kTextCenter);
  t->setAlignmentPoint(AcGePoint3d(3, 1, 0));
  return t;
}

// The tangents at both ends are given and differ in direction, so neither of the two expected
// lines is refused as a duplicate of the other.
AcDbEntity* fitSpline() {
  return new AcDbSpline({AcGePoint3d(0, 0, 0), AcGePoint3d(5, 3, 0), AcGePoint3d(10, 0, 0)}, AcGeVector3d(1, 1, 0),
                        AcGeVector3d(1, -1, 0));
}

AcDbEntity* squareRegion() {
  AcDbVoidPtrArray curves, regions;
  // The lines live on the stack and serve only as input; the region made from them is a separate
  // object that the caller takes. A failure gives null, which stops the test at its ASSERT_NE.
  AcDbLine a(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), b(AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)),
      c(AcGePoint3d(10, 10, 0), AcGePoint3d(0, 10, 0)), d(AcGePoint3d(0, 10, 0), AcGePoint3d(0, 0, 0));
  for (AcDbLine* l : {&a, &b, &c, &d}) curves.append(l);
  if (AcDbRegion::createFromCurves(curves, regions) != Acad::eOk || regions.length() != 1) return nullptr;
  return static_cast<AcDbEntity*>(regions[0]);
}

AcDbEntity* box() {
  auto* solid = new AcDb3dSolid;
  solid->createBox(10, 20, 30);
  return solid;
}

// Each row acquires one entity in a new tracker and compares sizes and axis tags with the row's
// strings. Changing how one kind is handled shows up as a changed number in its row.
TEST_F(GeometryTest, WhatEachKindAdds) {
  struct Row {
    const char* name;
    // A function rather than an entity, so that the object is made only when its row runs and goes
    // straight into the drawing.
    AcDbEntity* (*make)();
    bool base;             // a base point at (0,5) first (its three axis lines are in the count)
    const char* sizes;     // acquired extensions axes perp tan par rays cog | centres texts
    const char* axisTags;
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {"line along the UCS X axis",
               [] { return static_cast<AcDbEntity*>(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))); },
               false, "1 2 4 0 0 0 0 0 | 0 0", "2222"},
      /* 1 */ {"the same with a base point: one parallel line",
               [] { return static_cast<AcDbEntity*>(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))); },
               true, "1 2 6 0 0 1 7 0 | 0 0", "333222"},   // x = 0 through the base is there already
      /* 2 */ {"circle: elliptical copy, centre and quadrant lines",
               [] { return static_cast<AcDbEntity*>(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2)); },
               false, "1 0 7 0 0 0 0 0 | 1 0", "3344443"},
      /* 3 */ {"arc: complement arc, centre and quadrant lines",
               [] { return static_cast<AcDbEntity*>(new AcDbArc(AcGePoint3d(0, 0, 0), 2, 0, kPi / 2)); },
               false, "1 1 7 0 0 0 0 0 | 1 0", "3344443"},
      /* 4 */ {"ellipse arc: its complement and the end lines",
               [] { return static_cast<AcDbEntity*>(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1),
                                                                    AcGeVector3d(4, 0, 0), 0.5, 0, kPi / 2)); },
               false, "1 1 7 0 0 0 0 0 | 1 0", "3344443"},
      /* 5 */ {"spline: two fit tangents",           fitSpline, false, "1 0 2 0 0 0 0 0 | 0 0", "88"},
      /* 6 */ {"polyline: a line and an arc",        squarePolyline, false, "2 3 10 0 0 0 0 0 | 1 0", "2222344443"},
      /* 7 */ {"text with an alignment",             alignedText, false, "0 0 0 0 0 0 0 0 | 0 2", ""},
      /* 8 */ {"multiline text",
               [] { auto* m = new AcDbMText; m->setLocation(AcGePoint3d(2, 2, 0)); return static_cast<AcDbEntity*>(m); },
               false, "0 0 0 0 0 0 0 0 | 0 1", ""},
      /* 9 */ {"region: centroid, three lines, its boundary", squareRegion, false, "4 8 8 0 0 0 0 3 | 1 0", "22222222"},
      /* 10 */ {"solid: centroid and principal axes", box, false, "", ""},
      /* 11 */ {"zero-length line adds nothing",
               [] { return static_cast<AcDbEntity*>(new AcDbLine(AcGePoint3d(3, 3, 0), AcGePoint3d(3, 3, 0))); },
               false, "0 0 0 0 0 0 0 0 | 0 0", ""},
      /* 12 */ {"circle of radius 0 adds nothing",
               [] { return static_cast<AcDbEntity*>(new AcDbCircle(AcGePoint3d(3, 3, 0), AcGeVector3d(0, 0, 1), 0)); },
               false, "0 0 0 0 0 0 0 0 | 0 0", ""},
  };
  // clang-format on
  for (size_t row = 0; row < std::size(rows); ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row << ": " << rows[row].name);
    AcDbEntity* entity = rows[row].make();
    ASSERT_NE(entity, nullptr);
    const AcDbObjectId id = append(entity);
    ASSERT_FALSE(id.isNull());
    // A new tracker per row starts with empty lists, so the counts belong to this entity alone.
    CPointaidTracker tracker(1);
    // The base has to be there before the entity is acquired: row 1 expects the parallel line that
    // depends on it, and the three lines tagged 3 stand ahead of those tagged 2.
    if (rows[row].base) tracker.setBasePoint(AcGePoint3d(0, 5, 0));
    // The return value reports the acquisition, not growth of the lists: the text and zero-size
    // rows also expect 1.
    EXPECT_EQ(tracker.addEntity(id), 1);
    // The strings of this row are empty and are not compared; the checks below take their place.
    if (row == 10) {
      // The box is centred at the origin: the centroid and one line along each principal axis,
      // then the faces as regions (their own centroids and lines).
      ASSERT_FALSE(tracker.centres().empty());
      EXPECT_TRUE(tracker.centres()[0].isEqualTo(AcGePoint3d(0, 0, 0))) << tracker.centres()[0].x;
      EXPECT_GE(tracker.list(T::kCogLines).items().size(), 3u);
      // Six characters are the first three tags of 10, one for each principal axis.
      EXPECT_EQ(tags(tracker, T::kCogLines).substr(0, 6), "101010");
      continue;
    }
    // In row 1 the 7 rays are the multiples of 45 degrees from 45 to 315, and the 6 axis lines are
    // three from the base and three from the line.
    EXPECT_EQ(sizes(tracker), rows[row].sizes);
    EXPECT_EQ(tags(tracker, T::kAxisLines), rows[row].axisTags);
  }
}

// Size must not change the outcome: ten thousand fit points give the same counts as the
// three-point spline in the table, with lines for the two end tangents and none for the points
// between.
TEST_F(GeometryTest, SplineOfTenThousandFitPointsIsAcquired) {
  std::vector<AcGePoint3d> fit;
  for (int i = 0; i < 10000; ++i) fit.emplace_back(i * 0.1, (i % 7) * 0.05, 0);
  CPointaidTracker tracker(1);
  EXPECT_EQ(tracker.addEntity(append(new AcDbSpline(fit, AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0)))), 1);
  EXPECT_EQ(sizes(tracker), "1 0 2 0 0 0 0 0 | 0 0");
  EXPECT_EQ(tags(tracker, T::kAxisLines), "88");
}

// Relies on the order of acquisition: the line puts its two rays at positions 0 and 1, then the
// arc adds its complement at 2.
TEST_F(GeometryTest, ExtensionsAndComplementArcs) {
  CPointaidTracker tracker(1);
  tracker.addEntity(append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))));
  tracker.addEntity(append(new AcDbArc(AcGePoint3d(20, 0, 0), 2, 0, kPi / 2)));
  const auto& ext = tracker.list(T::kExtensions).items();
  ASSERT_EQ(ext.size(), 3u);
  const AcDbRay* forward = AcDbRay::cast(ext[0].curve.get());
  const AcDbRay* back = AcDbRay::cast(ext[1].curve.get());
  ASSERT_TRUE(forward && back);
  // Each ray starts at one end of the line and points away from it, so it covers what the line
  // itself does not.
  EXPECT_EQ(forward->basePoint(), AcGePoint3d(10, 0, 0));
  EXPECT_EQ(forward->unitDir(), AcGeVector3d(1, 0, 0));
  EXPECT_EQ(back->basePoint(), AcGePoint3d(0, 0, 0));
  EXPECT_EQ(back->unitDir(), AcGeVector3d(-1, 0, 0));
  EXPECT_EQ(ext[0].tag, 2);
  // The arc from 0 to 90 degrees leaves the arc from 90 degrees round to 0.
  const AcDbEllipse* rest = AcDbEllipse::cast(ext[2].curve.get());
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->center(), AcGePoint3d(20, 0, 0));
  // The complement runs from 90 degrees through 180 and 270 to 0, so its end parameter is smaller
  // than its start. Code that assumes start below end would misread it.
  EXPECT_NEAR(rest->startParam(), kPi / 2, 1e-12);
  EXPECT_NEAR(rest->endParam(), 0.0, 1e-12);
  EXPECT_NEAR(rest->majorAxis().length(), 2.0, 1e-12);
  EXPECT_EQ(rest->radiusRatio(), 1.0);
}

TEST_F(GeometryTest, AcquiredOncePerNestingPathUntilCleared) {
  const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  // The two points only lend their ids as path entries; the path is a key, and the placement comes
  // from the matrix passed beside it.
  const AcDbObjectId first = append(new AcDbPoint(AcGePoint3d(1, 1, 0)));
  const AcDbObjectId second = append(new AcDbPoint(AcGePoint3d(2, 2, 0)));
  CPointaidTracker tracker(1);
  const AcGeMatrix3d up = AcGeMatrix3d::translation(AcGeVector3d(0, 50, 0));
  EXPECT_EQ(tracker.addEntity(line, {first}, AcGeMatrix3d::kIdentity), 1);
  EXPECT_EQ(tracker.addEntity(line, {first}, AcGeMatrix3d::kIdentity), 0);
  // The same line through another reference is other geometry, placed by its transform.
  EXPECT_EQ(tracker.addEntity(line, {second}, up), 1);
  // The whole path counts, not just its last reference: {first, second} is new although {second}
  // was taken before.
  EXPECT_EQ(tracker.addEntity(line, {first, second}, up), 1);
  EXPECT_EQ(tracker.addEntity(line, {second}, up), 0);
  const auto& acquired = tracker.list(T::kAcquired).items();
  ASSERT_EQ(acquired.size(), 3u);
  // The second copy has been moved by the transform: the start (0,0,0) becomes (0,50,0).
  EXPECT_EQ(AcDbLine::cast(acquired[1].curve.get())->startPoint(), AcGePoint3d(0, 50, 0));
  const size_t extensions = tracker.list(T::kExtensions).items().size();
  // An empty path is a key of its own, so the line picked directly is acquired although it was
  // already taken through references.
  EXPECT_EQ(tracker.addEntity(line), 1);
  EXPECT_EQ(tracker.addEntity(line), 0);
  // Two more rays are expected although equal ones are in the list from the first path, because
  // rays are not checked for duplicates.
  EXPECT_EQ(tracker.list(T::kExtensions).items().size(), extensions + 2);
  tracker.clearTracking();
  EXPECT_EQ(sizes(tracker), "0 0 0 0 0 0 0 0 | 0 0");
  // Clearing also forgets the acquired keys, so the same id counts as new again.
  EXPECT_EQ(tracker.addEntity(line), 1);
  // An id that is no entity is remembered and adds nothing.
  EXPECT_EQ(tracker.addEntity(AcDbObjectId()), 0);
}

TEST_F(GeometryTest, DuplicateLinesAreRefused) {
  CPointaidTracker tracker(1);
  // Two lines sharing the point (10,0): one line per direction through it.
  tracker.addEntity(append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))));
  tracker.addEntity(append(new AcDbLine(AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0))));
  // The first line alone gives 4 axis lines, as in row 0 of the table, so the second adds 3; those
  // it shares at (10,0) are refused.
  EXPECT_EQ(tracker.list(T::kAxisLines).items().size(), 7u);
  // A bare list shows the duplicate rule without a tracker. The calls build on one another, so
  // their order matters.
  CTrackList list;
  EXPECT_EQ(list.addXline(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), 2), 1);
  // The direction (2,0,0) is normalised to (1,0,0) before it is compared, and the tag plays no
  // part in the comparison.
  EXPECT_EQ(list.addXline(AcGePoint3d(5, 0, 0), AcGeVector3d(2, 0, 0), 3), 0);    // same line, other tag
  EXPECT_EQ(list.addXline(AcGePoint3d(5, 0, 0), AcGeVector3d(-1, 0, 0), 2), 1);   // opposite direction
  EXPECT_EQ(list.addXline(AcGePoint3d(5, 1, 0), AcGeVector3d(1, 0, 0), 2), 1);    // another point
  EXPECT_EQ(list.addXline(AcGePoint3d(5, 1, 0), AcGeVector3d(0, 0, 0), 2), 0);    // no direction
  list.addRay(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), 2);
  EXPECT_EQ(list.addXline(AcGePoint3d(0, 3, 0), AcGeVector3d(0, 1, 0), 2), 1);    // rays are not compared
}

// The fan holds the multiples of the step above 0 and below a full turn, so the ray at 0 degrees
// is not part of it.
TEST_F(GeometryTest, RayFanOfTheAngleStep) {
  CPointaidTracker tracker(1);
  tracker.setBasePoint(AcGePoint3d(1, 2, 0));
  struct Row {
    double step;
    size_t rays;
  };
  // 45 degrees gives 7 rays (45 to 315), 30 gives 11 and 90 gives 3. A full turn, or 7.0 radians
  // against 6.283, leaves no multiple below 360 degrees, yet the step is accepted.
  const Row rows[] = {{kPi / 4, 7}, {kPi / 6, 11}, {kPi / 2, 3}, {2 * kPi, 0}, {7.0, 0}};
  for (const Row& row : rows) {
    ASSERT_EQ(tracker.setAngleStep(row.step), 1) << row.step;
    const auto& rays = tracker.list(T::kAngleRays).items();
    // An exact count also shows that a new step replaces the old fan: 11 follows 7, not 18.
    ASSERT_EQ(rays.size(), row.rays) << row.step;
    for (size_t k = 0; k < rays.size(); ++k) {
      const AcDbRay* ray = AcDbRay::cast(rays[k].curve.get());
      ASSERT_NE(ray, nullptr);
      EXPECT_EQ(ray->basePoint(), AcGePoint3d(1, 2, 0));
      // Index 0 holds the first multiple, hence k + 1.
      EXPECT_NEAR(ray->unitDir().x, std::cos((k + 1) * row.step), 1e-12);
      EXPECT_NEAR(ray->unitDir().y, std::sin((k + 1) * row.step), 1e-12);
      EXPECT_EQ(rays[k].tag, 11);
    }
  }
  // A refused step keeps the rays of the old one.
  tracker.setAngleStep(kPi / 4);
  // 0 lies below the smallest step of 0.1 degree, so it is refused and the 7 rays for 45 degrees
  // remain.
  EXPECT_EQ(tracker.setAngleStep(0.0), 0);
  EXPECT_EQ(tracker.list(T::kAngleRays).items().size(), 7u);
}

TEST_F(GeometryTest, PerpendicularFootLineIsSnappedLater) {
  CPointaidTracker tracker(1);
  // Switches off what the stored mode turned on, so that another kind of snap cannot win over the
  // perpendicular one.
  for (int s = 0; s < kSettingCount; ++s) tracker.setSetting(s, 0);
  tracker.setSetting(kSetPer, 1);
  // The marker size is 0 until this call, and the offsets below are multiples of it.
  tracker.updateTolerances();
  const double m = tracker.markerSize();
  ASSERT_GT(m, 0.0);
  tracker.setBasePoint(AcGePoint3d(3, 5, 0));
  tracker.addEntity(append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))));
  // The perpendicular from the base (3,5) meets the line y = 0 at (3,0). The cursor is put
  // slightly off that foot to show that the exact point is returned.
  ASSERT_EQ(tracker.evaluateSnapsAt(AcGePoint3d(3 + 0.2 * m, 0.1 * m, 0)), 1);
  EXPECT_EQ(tracker.snapKind(), kSnapPer);
  EXPECT_TRUE(tracker.snappedPoint().isEqualTo(AcGePoint3d(3, 0, 0)));
  const auto& feet = tracker.list(T::kPerpLines).items();
  ASSERT_EQ(feet.size(), 1u);
  EXPECT_EQ(feet[0].tag, 7);
  // Resting on that line halfway to the base snaps onto it, and adds no second line.
  ASSERT_EQ(tracker.evaluateSnapsAt(AcGePoint3d(3 + 0.3 * m, 2.5, 0)), 1);
  EXPECT_EQ(tracker.snapKind(), kSnapPer);
  EXPECT_NEAR(tracker.snappedPoint().x, 3.0, 1e-9);
  EXPECT_NEAR(tracker.snappedPoint().y, 2.5, 1e-9);
  EXPECT_EQ(tracker.list(T::kPerpLines).items().size(), 1u);
}

// Compares a snap away from the base with one close to it; in both cases the endpoint setting
// yields a marker and no tracking segments, although kSetXEnts is on.
TEST_F(GeometryTest, ChoiceNearTheBaseShowsOnlyAnEndpointMarker) {
  CPointaidTracker tracker(1);
  for (int s = 0; s < kSettingCount; ++s) tracker.setSetting(s, 0);
  tracker.setSetting(kSetEnd, 1);
  tracker.setSetting(kSetXEnts, 1);
  tracker.updateTolerances();
  const double m = tracker.markerSize();
  tracker.addEntity(append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))));
  // Away from the base: the endpoint marker only (no tracking lines for endpoints).
  ASSERT_EQ(tracker.evaluateSnapsAt(AcGePoint3d(10 + 0.1 * m, 0.1 * m, 0)), 1);
  EXPECT_EQ(tracker.snapKind(), kSnapEnd);
  EXPECT_EQ(tracker.segmentList(), nullptr);
  // The base is 0.2 of a marker from the endpoint, so the cursor, at 0.1, is close to both.
  tracker.setBasePoint(AcGePoint3d(10 + 0.2 * m, 0, 0));
  ASSERT_EQ(tracker.evaluateSnapsAt(AcGePoint3d(10 + 0.1 * m, 0.1 * m, 0)), 1);
  int colours = 0, points = 0;
  // Short items in the list are colours and the rest are points. Eight points under one colour are
  // four segments, one endpoint marker.
  for (const resbuf* rb = tracker.markerList(); rb; rb = rb->rbnext) (rb->restype == RTSHORT ? colours : points)++;
  EXPECT_EQ(colours, 1);
  EXPECT_EQ(points, 8);
  EXPECT_EQ(tracker.segmentList(), nullptr);
  tracker.eraseMarkers();
  // Counts what is left on the host's screen, so a marker that was released without being erased
  // would show here.
  EXPECT_EQ(cad::screenVectorCount(), 0);
}

TEST_F(GeometryTest, CentreSnapWithoutACurveNearAndTrackingLinesShown) {
  CPointaidTracker tracker(1);
  for (int s = 0; s < kSettingCount; ++s) tracker.setSetting(s, 0);
  tracker.setSetting(kSetCen, 1);
  tracker.setSetting(kSetNea, 1);
  tracker.setSetting(kSetXEnts, 1);
  tracker.updateTolerances();
  const double m = tracker.markerSize();
  tracker.addEntity(append(new AcDbCircle(AcGePoint3d(50, 50, 0), AcGeVector3d(0, 0, 1), 20)));
  // The circle has radius 20 and the cursor is next to its centre, far from the curve itself, so
  // the centre has to be found without a nearby curve.
  ASSERT_EQ(tracker.evaluateSnapsAt(AcGePoint3d(50 + 0.3 * m, 50, 0)), 1);
  EXPECT_EQ(tracker.snapKind(), kSnapCen);
  // Nearest on the extension of a line: the ray is shown with its origin's endpoint marker.
  tracker.addEntity(append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))));
  // x = 13 lies past the line's end at 10, so what is near is the extension ray and not the line.
  ASSERT_EQ(tracker.evaluateSnapsAt(AcGePoint3d(13, 0.3 * m, 0)), 1);
  EXPECT_EQ(tracker.snapKind(), kSnapNea);
  EXPECT_NEAR(tracker.snappedPoint().y, 0.0, 1e-9);
  ASSERT_NE(tracker.segmentList(), nullptr);
  const resbuf* first = tracker.segmentList();
  // The segment list opens with the inverting colour -256, and its first point is the ray's origin
  // at x = 10.
  EXPECT_EQ(first->resval.rint, -256);
  EXPECT_EQ(first->rbnext->resval.rpoint[0], 10.0);
  int markerColours = 0;
  for (const resbuf* rb = tracker.markerList(); rb; rb = rb->rbnext) markerColours += rb->restype == RTSHORT;
  EXPECT_EQ(markerColours, 2);   // the nearest marker and the ray's endpoint marker
  tracker.eraseMarkers();
  // Covers both lists: eraseMarkers has to remove the markers and the tracking segment.
  EXPECT_EQ(cad::screenVectorCount(), 0);
}

}  // namespace
