// The locator in this process on a host drawing: candidates from the host's object snaps at
// growing apertures (with APERTURE and OSMODE left as they were), callouts that do not overlap,
// and the choice of a clicked callout.
#include <set>

#include <gtest/gtest.h>

#include "tracker.h"
#include "trackerfixture.h"

namespace {

// One pixel of the host's default view in drawing units.
constexpr double kPixel = 9.0 / 768.0;

class LocatorTest : public TrackerFixture {
 protected:
  // A tracker in locator mode with only the given settings on.
  static void only(CPointaidTracker& tracker, std::initializer_list<int> settings) {
    for (int s = 0; s < kSettingCount; ++s) tracker.setSetting(s, 0);
    for (int s : settings) tracker.setSetting(s, 1);
    tracker.updateTolerances();
  }
  static int var(const char* name) {
    int value = -1;
    tqUtilsSrv()->getVarInt(name, &value);
    return value;
  }
};

TEST_F(LocatorTest, LineEndOnACircleQuadrantGivesTwoCallouts) {
  append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  append(new AcDbCircle(AcGePoint3d(15, 0, 0), AcGeVector3d(0, 0, 1), 5));
  CPointaidTracker tracker(0);
  only(tracker, {kSetEnd, kSetQua});
  std::vector<CPointaidTracker::Candidate> candidates;
  const AcGePoint3d cursor(10 + kPixel, kPixel, 0);
  ASSERT_EQ(tracker.collectCandidates(cursor, candidates), 1);
  ASSERT_EQ(candidates.size(), 2u);
  std::set<int> kinds;
  for (const auto& c : candidates) {
    kinds.insert(c.kind);
    EXPECT_TRUE(c.point.isEqualTo(AcGePoint3d(10, 0, 0)));
  }
  EXPECT_EQ(kinds, (std::set<int>{kSnapEnd, kSnapQua}));
  resbuf* list = tracker.layoutCallouts(cursor, candidates);
  ASSERT_NE(list, nullptr);
  acutRelRb(list);
  // The two callouts around the same point stand apart, at different angles from it.
  const AcGePoint3d a = candidates[0].callout, b = candidates[1].callout;
  const double s = tracker.markerSize();
  EXPECT_GE(a.distanceTo(b), 4 * s);
  const AcGeVector3d da = a - AcGePoint3d(10, 0, 0), db = b - AcGePoint3d(10, 0, 0);
  EXPECT_GT(da.angleTo(db), 0.05);
  EXPECT_NEAR(da.length(), 6 * s, 1e-9);
}

TEST_F(LocatorTest, NodeCountsAsEndpoint) {
  append(new AcDbPoint(AcGePoint3d(4, 4, 0)));
  CPointaidTracker tracker(0);
  only(tracker, {kSetEnd});
  std::vector<CPointaidTracker::Candidate> candidates;
  ASSERT_EQ(tracker.collectCandidates(AcGePoint3d(4 + kPixel, 4, 0), candidates), 1);
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates[0].kind, kSnapEnd);
  EXPECT_TRUE(candidates[0].point.isEqualTo(AcGePoint3d(4, 4, 0)));
}

TEST_F(LocatorTest, WiderApertureFindsAndTheVariablesStay) {
  append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  tqUtilsSrv()->setVarInt("aperture", 3);
  CPointaidTracker tracker(0);
  only(tracker, {kSetEnd});
  std::vector<CPointaidTracker::Candidate> candidates;
  // 9 pixels off the end: not within 5, found at 13.
  ASSERT_EQ(tracker.collectCandidates(AcGePoint3d(10 + 9 * kPixel, 0, 0), candidates), 1);
  EXPECT_EQ(candidates.size(), 1u);
  EXPECT_EQ(var("aperture"), 3);
  // Nothing anywhere near: no candidate, nothing drawn, APERTURE as it was.
  candidates.clear();
  EXPECT_EQ(tracker.collectCandidates(AcGePoint3d(50, 50, 0), candidates), 0);
  EXPECT_EQ(var("aperture"), 3);
}

TEST_F(LocatorTest, PickTakesTheNearestCalloutAndTheFirstOnATie) {
  // An end at (10,0) and a midpoint at (10,0.04): two candidates at two points.
  append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  append(new AcDbLine(AcGePoint3d(9, 0.04, 0), AcGePoint3d(11, 0.04, 0)));
  tqUtilsSrv()->setVarInt("osmode", 33);
  const AcGePoint3d cursor(10, 0.02, 0);
  std::vector<CPointaidTracker::Candidate> laid;
  {
    CPointaidTracker tracker(0);
    only(tracker, {kSetEnd, kSetMid});
    tracker.collectCandidates(cursor, laid);
    acutRelRb(tracker.layoutCallouts(cursor, laid));
  }
  ASSERT_EQ(laid.size(), 2u);
  ASSERT_FALSE(laid[0].point.isEqualTo(laid[1].point));
  const AcGePoint3d a = laid[0].callout, b = laid[1].callout;
  struct Row {
    AcGePoint3d pick;
    AcGePoint3d chosen;
  };
  // Exactly between the two: the first in order; else the nearer callout, never the pick itself.
  const Row rows[] = {{a + (b - a) * 0.5, laid[0].point}, {b, laid[1].point}, {a + (a - b), laid[0].point}};
  for (size_t row = 0; row < std::size(rows); ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    CPointaidTracker tracker(0);
    only(tracker, {kSetEnd, kSetMid});
    char pick[96];
    std::snprintf(pick, sizeof pick, "%.17g,%.17g\n", rows[row].pick.x, rows[row].pick.y);
    cad::commandLine().addScript(pick);
    AcGePoint3d result(-1, -1, -1);
    ASSERT_EQ(tracker.locate(&cursor, &result), 1);
    EXPECT_TRUE(result.isEqualTo(rows[row].chosen)) << result.x << "," << result.y;
    EXPECT_EQ(cad::screenVectorCount(), 0);
    EXPECT_EQ(var("osmode"), 33);
  }
  // Escape: the callouts go, no point.
  CPointaidTracker tracker(0);
  only(tracker, {kSetEnd, kSetMid});
  cad::commandLine().addScript("^C\n");
  AcGePoint3d result(-1, -1, -1);
  EXPECT_EQ(tracker.locate(&cursor, &result), 0);
  EXPECT_EQ(result, AcGePoint3d(-1, -1, -1));
  EXPECT_EQ(cad::screenVectorCount(), 0);
  EXPECT_EQ(var("osmode"), 33);
}

TEST_F(LocatorTest, CalloutsAreSortedByAngleAroundTheCursor) {
  // Three line ends around the cursor; the first callout in order is the one whose point lies
  // at the smallest angle of (cursor - point) from the view's reference direction.
  append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  append(new AcDbLine(AcGePoint3d(10.05, 0.05, 0), AcGePoint3d(20, 5, 0)));
  append(new AcDbLine(AcGePoint3d(9.95, 0.06, 0), AcGePoint3d(0, 5, 0)));
  CPointaidTracker tracker(0);
  only(tracker, {kSetEnd});
  std::vector<CPointaidTracker::Candidate> candidates;
  const AcGePoint3d cursor(10, 0.03, 0);
  ASSERT_EQ(tracker.collectCandidates(cursor, candidates), 1);
  acutRelRb(tracker.layoutCallouts(cursor, candidates));
  const AcGeVector3d reference = AcGeVector3d(0, 0, 1).perpVector();
  double previous = -1;
  for (const auto& c : candidates) {
    const double angle = reference.angleTo(cursor - c.point, AcGeVector3d(0, 0, 1));
    EXPECT_GE(angle, previous);
    previous = angle;
  }
}

}  // namespace
