// The choice of the snapped point among the candidates of one cursor rest, as a table, and the
// exact vectors of every marker kind.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "snapchoice.h"

namespace {

// One candidate of a row. The list order is the order in which the candidates are set, and it must
// not decide the outcome: rows 3 and 4 hold the same list and expect different winners.
struct Found {
  int kind;
  AcGePoint3d point;
};

// The last two fields are the expected answer. A row that expects kSnapNone gives the cursor as
// its point, because the output point starts there before the call.
struct ChoiceRow {
  const char* name;
  std::vector<Found> found;
  bool screen;
  int kind;
  AcGePoint3d point;
};

// The cursor rests at the origin; the marker size is 1.
TEST(SnapChoice, ChoosesByDistanceThenKindOrder) {
  const AcGePoint3d o(0, 0, 0);
  // clang-format off
  const ChoiceRow rows[] = {
      /* 0 */ {"endpoint beats midpoint at equal distance", {{kSnapMid, {0.5, 0, 0}}, {kSnapEnd, {0, 0.5, 0}}},
               false, kSnapEnd, {0, 0.5, 0}},
      /* 1 */ {"a nearer midpoint beats an endpoint",        {{kSnapEnd, {0.6, 0, 0}}, {kSnapMid, {0.2, 0, 0}}},
               false, kSnapMid, {0.2, 0, 0}},
      /* 2 */ {"nothing within the marker size",             {{kSnapEnd, {1.0, 0, 0}}, {kSnapCen, {0, 1.5, 0}}},
               false, kSnapNone, o},
      /* 3 */ {"midpoint before intersection in 3D",         {{kSnapInt, {0.3, 0, 0}}, {kSnapMid, {0, 0.3, 0}}},
               false, kSnapMid, {0, 0.3, 0}},
      /* 4 */ {"intersection before midpoint on the screen", {{kSnapInt, {0.3, 0, 0}}, {kSnapMid, {0, 0.3, 0}}},
               true, kSnapInt, {0.3, 0, 0}},
      /* 5 */ {"far behind in depth counts on the screen",   {{kSnapEnd, {0.1, 0, -50}}},
               true, kSnapEnd, {0.1, 0, -50}},
      /* 6 */ {"far behind in depth counts as the view shows it", {{kSnapEnd, {0.1, 0, -50}}},
               false, kSnapEnd, {0.1, 0, -50}},
      /* 7 */ {"nearest hides the perpendicular",            {{kSnapPer, {0.1, 0, 0}}, {kSnapNea, {0.4, 0, 0}}},
               false, kSnapNea, {0.4, 0, 0}},
      /* 8 */ {"nearest hides the tangent",                  {{kSnapTan, {0.1, 0, 0}}, {kSnapNea, {0.4, 0, 0}}},
               false, kSnapNea, {0.4, 0, 0}},
      /* 9 */ {"perpendicular before tangent",               {{kSnapTan, {0.2, 0, 0}}, {kSnapPer, {0, 0.2, 0}}},
               false, kSnapPer, {0, 0.2, 0}},
      /* 10 */ {"a primary kind beats the nearest",          {{kSnapNea, {0.0, 0, 0}}, {kSnapEnd, {0.9, 0, 0}}},
               false, kSnapEnd, {0.9, 0, 0}},
      /* 11 */ {"insertion point comes last",                {{kSnapIns, {0.2, 0, 0}}, {kSnapQua, {0, 0.2, 0}}},
               false, kSnapQua, {0, 0.2, 0}},
      /* 12 */ {"centre before quadrant",                    {{kSnapQua, {0.2, 0, 0}}, {kSnapCen, {0, 0.2, 0}}},
               false, kSnapCen, {0, 0.2, 0}},
      /* 13 */ {"the nearest alone, however far",            {{kSnapNea, {1.8, 0, 0}}},
               false, kSnapNea, {1.8, 0, 0}},
      /* 14 */ {"nothing found",                             {}, false, kSnapNone, o},
  };
  // clang-format on
  for (size_t row = 0; row < std::size(rows); ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row << ": " << rows[row].name);
    SnapCandidates candidates;
    // No row gives the same kind twice, so each call here fills a kind not yet set in this row.
    for (const Found& f : rows[row].found) candidates.set(f.kind, f.point);
    SnapMetric metric;
    metric.screen = rows[row].screen;   // a plan view: DCS is WCS
    AcGePoint3d out = o;
    // The limit of 1.0 is exclusive: row 2 refuses an endpoint at exactly 1.0, while row 10 takes
    // one at 0.9. It does not bind the nearest kind, which row 13 accepts at 1.8.
    EXPECT_EQ(chooseSnap(candidates, o, 1.0, metric, out), rows[row].kind);
    // The winner keeps its own depth: rows 5 and 6 measure 0.1 in the view, yet expect z = -50
    // back.
    EXPECT_EQ(out, rows[row].point);
  }
}

// "x,y-x,y | ..." per part: colour, then the segments.
std::string describe(const std::vector<MarkerPart>& parts) {
  std::string text;
  // Four %g numbers take at most 13 characters each; with the space, three separators and the
  // final null that makes 57, so 64 is enough.
  char buffer[64];
  for (const MarkerPart& part : parts) {
    text += "c" + std::to_string(part.colour) + ":";
    // Points are taken in pairs, one segment each. Writing i + 1 < size, not i < size - 1, keeps
    // an empty part from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < part.points.size(); i += 2) {
      // Adding 0.0 turns a negative zero into plain zero, which %g would otherwise print as "-0"
      // and break the comparison.
      std::snprintf(buffer, sizeof buffer, " %g,%g-%g,%g", part.points[i].x + 0.0, part.points[i].y + 0.0,
                    part.points[i + 1].x + 0.0, part.points[i + 1].y + 0.0);
      text += buffer;
    }
    text += ";";
  }
  return text;
}

// In the expected texts the first dash separates the ends and a second one is a minus sign:
// "2,2--2,-2" runs from (2,2) to (-2,-2).
TEST(SnapChoice, MarkerVectorsOfEveryKind) {
  // clang-format off
  const std::pair<int, const char*> rows[] = {
      {kSnapInt, "c3: 2,2--2,-2 2,-2--2,2;"},
      {kSnapEnd, "c3: 2,2--2,2 -2,2--2,-2 -2,-2-2,-2 2,-2-2,2;"},
      {kSnapQua, "c3: 2,0-0,2 0,2--2,0 -2,0-0,-2 0,-2-2,0;"},
      {kSnapMid, "c3: 0,2--2,-2 -2,-2-2,-2 2,-2-0,2;"},
      {kSnapNea, "c3: 2,2--2,2 -2,2-2,-2 2,-2--2,-2 -2,-2-2,2;"},
      {kSnapPer, "c3: -2,2--2,-2 -2,-2-2,-2 0,-2-0,0 -2,0-0,0;"},
      {kSnapPar, "c3: 2,2--0.6,-2 0.6,2--2,-2;"},
      {kSnapAng, "c3: 2,2--2,-2 -2,-2-2,-2;"},
      {kSnapIns, "c3: 0,0-0,2 0,2--2,2 -2,2--2,0 -2,0-0,0;c3: 0,0-0,-2 0,-2-2,-2 2,-2-2,0 2,0-0,0;"},
      {0, ""},
      {13, ""},
  };
  // clang-format on
  for (const auto& row : rows) EXPECT_EQ(describe(markerShape(row.first, 2.0, 3)), row.second) << row.first;

  // The polygons: 8 sides for the centre, 8 plus the tangent stroke, 36 in colour 8 plus a cross.
  const std::vector<MarkerPart> centre = markerShape(kSnapCen, 2.0, 3);
  ASSERT_EQ(centre.size(), 1u);
  // Two points for each of the 8 sides; the check must stop the test here, as the lines below
  // index up to 15.
  ASSERT_EQ(centre[0].points.size(), 16u);
  EXPECT_EQ(centre[0].points[0], AcGePoint2d(2, 0));
  // The first side ends an eighth of a turn on, at x = 2 cos 45° = 1.414.
  EXPECT_NEAR(centre[0].points[1].x, std::sqrt(2.0), 1e-12);
  // The last side has to come back to the first corner (2,0), or the outline stays open.
  EXPECT_NEAR(centre[0].points[15].x, 2.0, 1e-12);
  EXPECT_NEAR(centre[0].points[15].y, 0.0, 1e-12);
  const std::vector<MarkerPart> tangent = markerShape(kSnapTan, 2.0, 3);
  ASSERT_EQ(tangent.size(), 2u);
  EXPECT_EQ(tangent[0].points.size(), 16u);
  ASSERT_EQ(tangent[1].points.size(), 2u);
  // A line that meets both axes at 2.828 from the origin passes it at distance 2, the radius of
  // the circle.
  EXPECT_NEAR(tangent[1].points[0].y, 2.0 * std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(tangent[1].points[1].x, -2.0 * std::sqrt(2.0), 1e-12);
  const std::vector<MarkerPart> centroid = markerShape(kSnapCog, 2.0, 3);
  ASSERT_EQ(centroid.size(), 2u);
  // The polygon ignores the colour 3 passed in; the cross below keeps it.
  EXPECT_EQ(centroid[0].colour, 8);
  EXPECT_EQ(centroid[0].points.size(), 72u);
  EXPECT_EQ(describe({centroid[1]}), "c3: 2,2--2,-2 -2,2-2,-2;");
  // A side count of zero has to give a part with no points.
  EXPECT_TRUE(polygonShape(1.0, 3, 0).points.empty());
}

}  // namespace
