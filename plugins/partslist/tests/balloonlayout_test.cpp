// Rows and columns of balloons and their untangled leaders, without a drawing.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "partslist/balloonlayout.h"

namespace {

using Points = std::vector<AcGePoint3d>;

std::vector<double> xs(const Points& points) {
  std::vector<double> out;
  for (const AcGePoint3d& p : points) out.push_back(p.x);
  return out;
}

int crossings(const Points& anchors, const Points& balloons) {
  int count = 0;
  for (size_t i = 0; i < anchors.size(); ++i)
    for (size_t j = i + 1; j < anchors.size(); ++j)
      if (tqSegmentsCrossProperly(anchors[i], balloons[i], anchors[j], balloons[j])) ++count;
  return count;
}

TEST(BalloonLayoutTest, OrderByAnchorsKeepsEqualOnesInPlace) {
  const Points anchors = {{30, 1, 0}, {10, 5, 0}, {30, 0, 0}, {10, 2, 0}, {20, 9, 0}};
  EXPECT_EQ(tqBalloonOrder(anchors, false), (std::vector<int>{1, 3, 4, 0, 2}));
  EXPECT_EQ(tqBalloonOrder(anchors, true), (std::vector<int>{2, 0, 3, 1, 4}));
}

TEST(BalloonLayoutTest, SegmentsCrossOnlyInsideBoth) {
  const struct {
    const char* name;
    AcGePoint3d a1, b1, a2, b2;
    bool proper, overlap;
  } cases[] = {
      {"an X", {0, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 0}, true, false},
      {"apart", {0, 0, 0}, {1, 1, 0}, {5, 0, 0}, {6, 1, 0}, false, false},
      {"an end on the other", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {5, 5, 0}, false, false},
      {"collinear overlapping", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, false, true},
      {"collinear, one inside the other", {0, 0, 0}, {0, 10, 0}, {0, 2, 0}, {0, 4, 0}, false, true},
      {"collinear touching at an end", {0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {9, 0, 0}, false, false},
      {"collinear apart", {0, 0, 0}, {4, 0, 0}, {5, 0, 0}, {15, 0, 0}, false, false},
      {"parallel", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tqSegmentsCrossProperly(c.a1, c.b1, c.a2, c.b2), c.proper);
    EXPECT_EQ(tqSegmentsOverlap(c.a1, c.b1, c.a2, c.b2), c.overlap);
  }
}

TEST(BalloonLayoutTest, RowsAndColumnsFromTheFirstPosition) {
  TQBalloonRowSizes circle{10, 5, 5};
  Points anchors = {{0, 0, 0}, {20, 0, 0}, {40, 0, 3}};
  Points balloons;
  EXPECT_EQ(tqLayoutAlongX(AcGePoint3d(0, 50, 1), anchors, balloons, circle), 1);
  EXPECT_EQ(xs(balloons), (std::vector<double>{0, 15, 30}));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(balloons[i].y, 50);
    EXPECT_EQ(balloons[i].z, 1);
    EXPECT_EQ(anchors[i].z, 1);   // the anchors take the first position's Z
  }

  // A column 10 apart; the leaders from parts beside each other would cross, so their balloons
  // are swapped.
  EXPECT_EQ(tqLayoutAlongY(AcGePoint3d(-40, 60, 0), anchors, balloons, circle), 1);
  std::vector<double> ys;
  for (const AcGePoint3d& p : balloons) {
    EXPECT_EQ(p.x, -40);
    ys.push_back(p.y);
  }
  EXPECT_EQ(ys, (std::vector<double>{40, 50, 60}));
  EXPECT_EQ(crossings(anchors, balloons), 0);
}

TEST(BalloonLayoutTest, AFramedRowPassingToTheLeftOfItsPartsGetsOneMoreWidth) {
  // Radius 0: the balloons right of their parts extend right, those left of them extend left.
  TQBalloonRowSizes frame{12, 3, 0};
  Points anchors = {{10, 0, 0}, {30, 0, 0}, {50, 0, 0}, {70, 0, 0}};
  Points balloons;
  tqLayoutAlongX(AcGePoint3d(15, 40, 0), anchors, balloons, frame);
  // 15 right of 10; 30 = 30 counts as right; 45 left of 50: +12 -> 57, right again; 72 right.
  EXPECT_EQ(xs(balloons), (std::vector<double>{15, 30, 57, 72}));

  // Starting left of the first part, no gap is added.
  tqLayoutAlongX(AcGePoint3d(0, 40, 0), anchors, balloons, frame);
  EXPECT_EQ(xs(balloons), (std::vector<double>{0, 15, 30, 45}));
}

TEST(BalloonLayoutTest, CrossingLeadersSwapTheirBalloons) {
  const Points anchors = {{0, 0, 0}, {10, 0, 0}};
  Points balloons = {{10, 10, 0}, {0, 10, 0}};
  EXPECT_EQ(tqUntangleLeaders(anchors, balloons), 1);
  EXPECT_EQ(xs(balloons), (std::vector<double>{0, 10}));

  // Parts at one point share their leaders' start and are never swapped.
  const Points shared = {{0, 0, 0}, {0, 0, 0}};
  Points kept = {{10, 10, 0}, {-10, 10, 0}};
  EXPECT_EQ(tqUntangleLeaders(shared, kept), 1);
  EXPECT_EQ(xs(kept), (std::vector<double>{10, -10}));
}

TEST(BalloonLayoutTest, UntanglingEndsForLeadersOnOneLineAndForMany) {
  // Fifty leaders on one line overlap: no swap separates them; the work ends and says so.
  Points anchors, balloons;
  for (int i = 0; i < 50; ++i) {
    anchors.emplace_back(i, 0, 0);
    balloons.emplace_back(100 + i, 0, 0);
  }
  EXPECT_EQ(tqUntangleLeaders(anchors, balloons), 0);

  // Random parts under a row of balloons: no proper crossing is left.
  std::mt19937 random(83);
  std::uniform_real_distribution<double> coordinate(0, 400);
  anchors.clear();
  for (int i = 0; i < 200; ++i) anchors.emplace_back(coordinate(random), coordinate(random), 0);
  std::vector<int> order = tqBalloonOrder(anchors, false);
  Points sorted;
  for (int i : order) sorted.push_back(anchors[i]);
  tqLayoutAlongX(AcGePoint3d(0, 500, 0), sorted, balloons, TQBalloonRowSizes{10, 2, 5});
  EXPECT_EQ(crossings(sorted, balloons), 0);
}

// Parts on both sides of a row or a column laid through them, many in one column of the grid:
// the balloons stay on their line and no two leaders cross.
TEST(BalloonLayoutTest, PartsOnBothSidesOfTheRowGetLeadersThatNeverCross) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(0, 400);
  for (const bool byY : {false, true}) {
    SCOPED_TRACE(byY ? "column" : "row");
    Points parts;
    for (int i = 0; i < 300; ++i) parts.emplace_back(coordinate(random), coordinate(random), 0);
    for (int i = 0; i < 40; ++i) parts.emplace_back(100, 5.0 * i, 0);   // one grid column
    Points anchors, balloons;
    for (int i : tqBalloonOrder(parts, byY)) anchors.push_back(parts[i]);
    const AcGePoint3d first = byY ? AcGePoint3d(200, 450, 0) : AcGePoint3d(-50, 200, 0);
    const TQBalloonRowSizes sizes{4, 1, 2};
    EXPECT_EQ(byY ? tqLayoutAlongY(first, anchors, balloons, sizes) : tqLayoutAlongX(first, anchors, balloons, sizes), 1);
    EXPECT_EQ(crossings(anchors, balloons), 0);
    for (const AcGePoint3d& balloon : balloons) EXPECT_EQ(byY ? balloon.x : balloon.y, byY ? first.x : first.y);
  }
}

}  // namespace
