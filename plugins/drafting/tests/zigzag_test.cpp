// Zigzag break lines: the vertices of one segment for the default settings and after each
// keyword (worked out by hand from the mark's angle 1.247 and height h: w = 2h / tan a), and the
// keyword actions, with a single mark held on its segment however far it is stepped.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "zigzag.h"

namespace {

struct Row {
  const char* what;
  double length;    // the segment runs from (0,0) along +X
  int count;
  double position;
  double scale;
  std::vector<std::pair<double, double>> vertices;   // 4 decimals
};

// clang-format off
const Row kRows[] = {
    /* 0 */ {"defaults, just long enough for one mark (4w = 8.0546)", 8.0546, 1, 0.35, 1.0,
             {{0, 0}, {0.8055, 0}, {1.7104, 2.6963}, {3.5202, -2.6963}, {4.4251, 0}, {8.0546, 0}}},
    /* 1 */ {"defaults, too short for a mark", 8.05, 1, 0.35, 1.0, {{0, 0}, {8.05, 0}}},
    /* 2 */ {"two marks asked on 10: 16.1092 needed, one drawn", 10, 2, 0.35, 1.0,
             {{0, 0}, {1.4864, 0}, {2.3913, 2.6963}, {4.2011, -2.6963}, {5.106, 0}, {10, 0}}},
    /* 3 */ {"two marks on 20, a third of the length apart", 20, 2, 0.35, 1.0,
             {{0, 0}, {4.653, 0}, {5.5579, 2.6963}, {7.3677, -2.6963}, {8.2726, 0},
              {11.3197, 0}, {12.2246, 2.6963}, {14.0344, -2.6963}, {14.9393, 0}, {20, 0}}},
    /* 4 */ {"flipped: position 0.65", 10, 1, 0.65, 1.0,
             {{0, 0}, {4.4864, 0}, {5.3913, 2.6963}, {7.2011, -2.6963}, {8.106, 0}, {10, 0}}},
    /* 5 */ {"no marks: a straight line", 10, 0, 0.35, 1.0, {{0, 0}, {10, 0}}},
    /* 6 */ {"drawing scale 2: h = 6", 20, 1, 0.35, 2.0,
             {{0, 0}, {2.9727, 0}, {4.7825, 5.3926}, {8.4021, -5.3926}, {10.2119, 0}, {20, 0}}},
    /* 7 */ {"drawing scale 2 on 10: too short", 10, 1, 0.35, 2.0, {{0, 0}, {10, 0}}},
};
// clang-format on

TEST(ZigzagTest, VerticesOfOneSegment) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    CTQZigzagSettings settings;
    settings.count = row.count;
    settings.position = row.position;
    settings.scale = row.scale;
    CTQPointArray points;
    tqZigzagVertices(settings, CTQPoint3d(0, 0, 0), CTQPoint3d(row.length, 0, 0), tqZAxis, points);
    ASSERT_EQ(points.GetSize(), static_cast<int>(row.vertices.size()));
    for (int i = 0; i < points.GetSize(); ++i) {
      EXPECT_NEAR(points[i].x, row.vertices[i].first, 5e-5) << "vertex " << i;
      EXPECT_NEAR(points[i].y, row.vertices[i].second, 5e-5) << "vertex " << i;
      EXPECT_EQ(points[i].z, 0.0);
    }
  }
}

TEST(ZigzagTest, ASegmentAtAnAngleKeepsItsMarksOnTheSegment) {
  // The same mark as row 0, turned by 90 degrees and moved: the first mark point lies on A-B.
  CTQZigzagSettings settings;
  CTQPointArray points;
  tqZigzagVertices(settings, CTQPoint3d(5, 5, 2), CTQPoint3d(5, 13.0546, 2), tqZAxis, points);
  ASSERT_EQ(points.GetSize(), 6);
  EXPECT_NEAR(points[1].x, 5.0, 1e-9);
  EXPECT_NEAR(points[1].y, 5.8055, 5e-5);
  EXPECT_NEAR(points[2].x, 5 - 2.6963, 5e-5);   // up is to the left of the direction
  EXPECT_NEAR(points[4].x, 5.0, 1e-9);
  EXPECT_TRUE(points[5] == CTQPoint3d(5, 13.0546, 2));
}

TEST(ZigzagTest, KeywordActions) {
  CTQZigzagSettings s;
  EXPECT_TRUE(s.apply(1));
  EXPECT_EQ(s.count, 2);
  // Back, Forward and Flip act on a single mark only.
  for (int index : {5, 6, 7}) EXPECT_TRUE(s.apply(index));
  EXPECT_DOUBLE_EQ(s.position, 0.35);
  s.apply(2);
  s.apply(2);
  s.apply(2);
  EXPECT_EQ(s.count, 0);   // not below 0
  s.apply(1);
  s.apply(3);
  EXPECT_DOUBLE_EQ(s.height, 3.9);
  s.apply(4);
  EXPECT_DOUBLE_EQ(s.height, 3.0);
  s.apply(7);
  EXPECT_DOUBLE_EQ(s.position, 0.65);
  s.apply(5);
  EXPECT_NEAR(s.position, 0.55, 1e-12);
  EXPECT_FALSE(s.apply(0));
  EXPECT_FALSE(s.apply(8));
}

TEST(ZigzagTest, AMarkSteppedFarStaysWithinItsSegment) {
  for (int index : {5, 6}) {
    SCOPED_TRACE(index);
    CTQZigzagSettings s;
    for (int i = 0; i < 20; ++i) s.apply(index);
    EXPECT_GE(s.position, 0.0);
    EXPECT_LE(s.position, 1.0);
    for (double length : {8.06, 10.0, 40.0}) {
      CTQPointArray points;
      tqZigzagVertices(s, CTQPoint3d(0, 0, 0), CTQPoint3d(length, 0, 0), tqZAxis, points);
      ASSERT_EQ(points.GetSize(), 6) << length;
      for (int i = 0; i < points.GetSize(); ++i) {
        EXPECT_GE(points[i].x, -1e-9) << length << " vertex " << i;
        EXPECT_LE(points[i].x, length + 1e-9) << length << " vertex " << i;
      }
    }
  }
}

}  // namespace
