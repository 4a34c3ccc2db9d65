// The tracker in this process, on the core's utilities service and a host drawing, with events
// from the host's input: the auxiliary buttons and what they leave in the tracking lists, the
// rubber band (highlighted user line, radius polygon) on the screen until the tracker ends, and
// the events that end the loop.
#include <gtest/gtest.h>

#include "tracker.h"
#include "trackerfixture.h"

namespace {

class TrackerTest : public TrackerFixture {
 protected:
  // Runs one loop on the script; answers run's result.
  static int runOn(CPointaidTracker& tracker, const char* script, int loopMode, AcGePoint3d* result,
                   const AcGePoint3d* base = nullptr) {
    cad::commandLine().addScript(script);
    return tracker.run(loopMode, base, result, "Point");
  }
};

TEST_F(TrackerTest, UserLineFromTwoPressesAndItsRubberBand) {
  AcGePoint3d result;
  {
    CPointaidTracker tracker(1);
    // One press: the rubber band shows the highlighted segment to the start point.
    ASSERT_EQ(runOn(tracker, "~2,0\n&11:1001\n~2,5\n!2,5\n", kLoopNoBase, &result), 1);
    EXPECT_EQ(cad::screenVectorCount(), 1);
    EXPECT_TRUE(tracker.list(CPointaidTracker::kExtensions).items().empty());
  }
  EXPECT_EQ(cad::screenVectorCount(), 0);
  {
    CPointaidTracker tracker(1);
    ASSERT_EQ(runOn(tracker, "~2,0\n&11:1001\n~2,5\n&11:1001\n!9,9\n", kLoopNoBase, &result), 1);
    const auto& items = tracker.list(CPointaidTracker::kExtensions).items();
    ASSERT_EQ(items.size(), 1u);
    const AcDbLine* line = AcDbLine::cast(items[0].curve.get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->startPoint(), AcGePoint3d(2, 0, 0));
    EXPECT_EQ(line->endPoint(), AcGePoint3d(2, 5, 0));
    EXPECT_EQ(result, AcGePoint3d(9, 9, 0));
  }
  EXPECT_EQ(cad::screenVectorCount(), 0);
}

TEST_F(TrackerTest, AxisAndBaseButtons) {
  AcGePoint3d result;
  CPointaidTracker tracker(1);
  // Button 2001 without a base point adds nothing; button 1 three axis lines with tag 1.
  ASSERT_EQ(runOn(tracker, "~4,3\n&11:2001\n&11:1\n!1,1\n", kLoopNoBase, &result), 1);
  EXPECT_TRUE(tracker.list(CPointaidTracker::kExtensions).items().empty());
  const auto& axes = tracker.list(CPointaidTracker::kAxisLines).items();
  ASSERT_EQ(axes.size(), 3u);
  for (const auto& axis : axes) {
    EXPECT_EQ(axis.tag, 1);
    EXPECT_EQ(AcDbXline::cast(axis.curve.get())->basePoint(), AcGePoint3d(4, 3, 0));
  }
  EXPECT_EQ(AcDbXline::cast(axes[2].curve.get())->unitDir(), AcGeVector3d(0, 0, 1));
  // With a base point: one line through the snapped point towards the base.
  const AcGePoint3d base(0, 0, 0);
  ASSERT_EQ(runOn(tracker, "~8,6\n&11:2001\n!1,1\n", kLoopBase, &result, &base), 1);
  const auto& extensions = tracker.list(CPointaidTracker::kExtensions).items();
  ASSERT_EQ(extensions.size(), 1u);
  const AcDbXline* towardsBase = AcDbXline::cast(extensions[0].curve.get());
  ASSERT_NE(towardsBase, nullptr);
  EXPECT_EQ(towardsBase->basePoint(), AcGePoint3d(8, 6, 0));
  EXPECT_NEAR(towardsBase->unitDir().x, -0.8, 1e-12);
  EXPECT_NEAR(towardsBase->unitDir().y, -0.6, 1e-12);
}

TEST_F(TrackerTest, RadiusFeedbackDrawsThePolygon) {
  AcGePoint3d result;
  const AcGePoint3d centre(10, 10, 0);
  {
    CPointaidTracker tracker(1);
    ASSERT_EQ(runOn(tracker, "~13,14\n!5\n", kLoopRadius, &result, &centre), 1);
    // The typed radius goes along the rubber band: (13,14) is 5 from the centre.
    EXPECT_NEAR(result.x, 13, 1e-12);
    EXPECT_NEAR(result.y, 14, 1e-12);
    // The rubber band to the last cursor and the 36 sides of the circle through it.
    EXPECT_EQ(cad::screenVectorCount(), 37);
  }
  EXPECT_EQ(cad::screenVectorCount(), 0);
}

TEST_F(TrackerTest, EventsThatEndTheLoop) {
  struct Row {
    const char* script;
    int result;
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {"&25:5\n",            0},   // kind 25 is Enter: on an empty line, no point
      /* 1 */ {"&11:7\n",            0},   // an unknown button likewise
      /* 2 */ {"&11:2\n^C\n",        0},   // button 2 does nothing; Escape ends
      /* 3 */ {"&11:0\n",            0},   // Enter from a button on an empty line
      /* 4 */ {"~3,3\n3,3\n",        1},   // a pick takes the snapped point
      /* 5 */ {"!7,8,9\n",           1},
  };
  // clang-format on
  for (size_t row = 0; row < std::size(rows); ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    CPointaidTracker tracker(1);
    AcGePoint3d result(-1, -1, -1);
    EXPECT_EQ(runOn(tracker, rows[row].script, kLoopNoBase, &result), rows[row].result);
    if (rows[row].result) {
      EXPECT_NE(result, AcGePoint3d(-1, -1, -1));
    }
    cad::resetCommandLine();
  }
}

TEST_F(TrackerTest, AngleStepsBelowATenthOfADegreeAreRefused) {
  CPointaidTracker tracker(1);
  const double quarter = 0.7853981633974483;
  EXPECT_EQ(tracker.angleStep(), quarter);
  for (double refused : {0.0, -0.1, 0.0017, 1e-300, -1e300})
    EXPECT_EQ(tracker.setAngleStep(refused), 0) << refused;
  EXPECT_EQ(tracker.angleStep(), quarter);
  EXPECT_EQ(tracker.setAngleStep(0.0018), 1);   // just over 0.1 degree
  EXPECT_EQ(tracker.angleStep(), 0.0018);
}

}  // namespace
