// Zigzag break lines: the vertices of one segment for the default settings and after each
// keyword (worked out by hand from the mark's angle 1.247 and height h: w = 2h / tan a, the mark
// h high from peak to trough and centred on its place), and the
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
    /* 0 */ {"defaults, just long enough for one mark (4w = 8.0546), 3 high about 2.8191", 8.0546, 1, 0.35, 1.0,
             {{0, 0}, {1.8123, 0}, {2.3157, 1.5}, {3.3225, -1.5}, {3.8259, 0}, {8.0546, 0}}},
    /* 1 */ {"defaults, too short for a mark", 8.05, 1, 0.35, 1.0, {{0, 0}, {8.05, 0}}},
    /* 2 */ {"two marks asked on 10: 16.1092 needed, one drawn", 10, 2, 0.35, 1.0,
             {{0, 0}, {2.4932, 0}, {2.9966, 1.5}, {4.0034, -1.5}, {4.5068, 0}, {10, 0}}},
    /* 3 */ {"two marks on 20, a third of the length apart", 20, 2, 0.35, 1.0,
             {{0, 0}, {5.6598, 0}, {6.1633, 1.5}, {7.1701, -1.5}, {7.6735, 0},
              {12.3265, 0}, {12.8299, 1.5}, {13.8367, -1.5}, {14.3402, 0}, {20, 0}}},
    /* 4 */ {"flipped: position 0.65", 10, 1, 0.65, 1.0,
             {{0, 0}, {5.4932, 0}, {5.9966, 1.5}, {7.0034, -1.5}, {7.5068, 0}, {10, 0}}},
    /* 5 */ {"no marks: a straight line", 10, 0, 0.35, 1.0, {{0, 0}, {10, 0}}},
    /* 6 */ {"drawing scale 2: h = 6, the mark 6 high about 7", 20, 1, 0.35, 2.0,
             {{0, 0}, {4.9864, 0}, {5.9932, 3}, {8.0068, -3}, {9.0136, 0}, {20, 0}}},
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
  EXPECT_NEAR(points[1].y, 6.8123, 5e-5);
  EXPECT_NEAR(points[2].x, 5 - 1.5, 5e-5);   // up is to the left of the direction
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
