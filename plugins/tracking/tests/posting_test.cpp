// The texts that post a tracked point into the host's running command: the light host's form
// (x and y, then a line feed added by the sender), the form while AutoLISP runs and the list form,
// each with twenty decimals; and the tracking list that refuses a line it holds already.
#include <gtest/gtest.h>

#include "pointaidapp.h"
#include "tracker.h"

namespace {

TEST(PointText, FormsByHostAndCommandState) {
  struct Row {
    int lt;
    int cmdActive;
    AcGePoint3d p;
    const char* text;
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {1, 0,  {12, 5, 3},    "_none 12.00000000000000000000,5.00000000000000000000"},
      /* 1 */ {1, 32, {-1.5, 2, 0},  "_none -1.50000000000000000000,2.00000000000000000000"},
      /* 2 */ {0, 33, {12, 5, 3},    "_none 12.00000000000000000000,5.00000000000000000000,3.00000000000000000000 "},
      /* 3 */ {0, 1,  {12, 5, 3},    "_none (list 12.00000000000000000000 5.00000000000000000000 3.00000000000000000000) "},
      /* 4 */ {0, 2,  {0.1, 0, 0},   "_none (list 0.10000000000000000555 0.00000000000000000000 0.00000000000000000000) "},
      /* 5 */ {0, 0,  {1e15, -1e15, 0},
               "_none (list 1000000000000000.00000000000000000000 -1000000000000000.00000000000000000000 "
               "0.00000000000000000000) "},
  };
  // clang-format on
  for (size_t row = 0; row < std::size(rows); ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    EXPECT_EQ(tqPointText(rows[row].p, rows[row].lt, rows[row].cmdActive), rows[row].text);
  }
}

TEST(TrackList, RefusesTheSameLineInTheSameSense) {
  CTrackList list;
  EXPECT_EQ(list.addXline({1, 1, 0}, {1, 0, 0}, 1), 1);
  EXPECT_EQ(list.addXline({5, 1, 0}, {2, 0, 0}, 1), 0);    // the same line through another point
  EXPECT_EQ(list.addXline({5, 1, 0}, {-2, 0, 0}, 1), 1);   // the opposite sense is another line
  EXPECT_EQ(list.addXline({5, 1, 0}, {1, 0, 0}, 2), 0);    // another tag: still the same line
  EXPECT_EQ(list.addXline({5, 2, 0}, {1, 0, 0}, 1), 1);    // a parallel line
  EXPECT_EQ(list.addXline({5, 2, 0}, {0, 0, 0}, 1), 0);    // no direction
  EXPECT_EQ(list.items().size(), 3u);
}

}  // namespace
