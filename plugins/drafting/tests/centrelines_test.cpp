// The centre lines' geometry: the four directions of a cross by the arbitrary-axis rule, the
// axis lengths of each make style, the centre line between two lines whichever way they run,
// the circle of a picked list (a polyline arc takes its radius from group 11), and the normal a
// tube's side points lie along.
#include <cmath>
#include <string>

#include "centrelines.h"
#include "common/curves.h"
#include "common/texts.h"
#include "draftfixture.h"

namespace {

using drafttest::DraftTest;

void expectNear(const CTQPoint3d& got, const CTQPoint3d& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-12) << what;
  EXPECT_NEAR(got.y, want.y, 1e-12) << what;
  EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

TEST(CentreLineGeometry, CrossPointsAtZeroNinetyTwoSeventyAndOneEighty) {
  struct Row {
    CTQPoint3d normal;
    CTQPoint3d want[4];
  };
  // The first direction is the normal's OCS X axis: Wy x N for normals near Z, else Wz x N.
  const Row rows[] = {
      {{0, 0, 1}, {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}}},
      {{0, 0, 3}, {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}}},   // not unit
      {{0, 0, -1}, {{-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}}},
      {{1, 0, 0}, {{0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}}},
      {{0, 1, 0}, {{-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}}},
  };
  for (const Row& row : rows) {
    CTQPoint3d got[4];
    tqCrossDirections(row.normal, got);
    for (int i = 0; i < 4; ++i)
      expectNear(got[i], row.want[i], "normal " + std::to_string(row.normal.x) + "," + std::to_string(row.normal.y) +
                                          "," + std::to_string(row.normal.z) + " line " + std::to_string(i));
  }
}

TEST(CentreLineGeometry, AxisLengthByMakeStyle) {
  struct Row {
    int style;
    double factor, radius, typed, want;
  };
  const Row rows[] = {
      {0, 0.04, 10.0, 5.0, 10.0},   // sized later by dragging
      {1, 0.04, 10.0, 5.0, 10.8},   // (2 x 0.04 + 1) x 10
      {1, 0.25, 2.0, 0.0, 3.0},
      {2, 0.04, 10.0, 2.0, 12.0},   // radius + the confirmed distance
      {2, 0.04, 10.0, 0.0, 10.0},
      {3, 0.04, 10.0, 5.0, 10.0},   // an unknown style: the plain radius
  };
  for (const Row& row : rows) {
    CTQAxisSettings settings;
    settings.makeStyle = row.style;
    settings.factor = row.factor;
    EXPECT_NEAR(tqAxisLength(settings, row.radius, row.typed), row.want, 1e-12) << "style " << row.style;
  }
}

TEST(CentreLineGeometry, AxisBetweenLinesIgnoresTheirDirections) {
  struct Row {
    const char* what;
    CTQPoint3d s1, e1, s2, e2, p, q;
  };
  const Row rows[] = {
      {"same direction", {0, 0, 0}, {10, 0, 0}, {0, 4, 0}, {10, 4, 0}, {0, 2, 0}, {10, 2, 0}},
      {"opposite", {0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}, {0, 2, 0}, {10, 2, 0}},
      {"shorter, same", {0, 0, 0}, {10, 0, 0}, {2, 6, 0}, {8, 6, 0}, {1, 3, 0}, {9, 3, 0}},
      {"shorter, opposite", {0, 0, 0}, {10, 0, 0}, {8, 6, 0}, {2, 6, 0}, {1, 3, 0}, {9, 3, 0}},
      {"slanted, opposite", {0, 0, 0}, {0, 10, 0}, {6, 10, 0}, {4, 0, 0}, {2, 0, 0}, {3, 10, 0}},
  };
  for (const Row& row : rows) {
    CTQPoint3d p, q;
    tqAxisBetweenLines(row.s1, row.e1, row.s2, row.e2, p, q);
    expectNear(p, row.p, std::string(row.what) + " P");
    expectNear(q, row.q, std::string(row.what) + " Q");
  }
}

class CentreLineListTest : public DraftTest {};

TEST_F(CentreLineListTest, CircleOfAPickedList) {
  const double c[3] = {1, 2, 0}, on[3] = {4, 6, 0}, z[3] = {0, 0, 1};
  struct Row {
    const char* what;
    resbuf* list;
    int ok;
    double radius;
  };
  const Row rows[] = {
      // A polyline arc segment: group 40 may be stale, the radius is |10 -> 11|.
      {"polyline arc", acutBuildList(RTDXF0, "ARC", 40, 99.0, 10, c, 11, on, 210, z, RTNONE), 1, 5.0},
      {"circle without 11", acutBuildList(RTDXF0, "CIRCLE", 40, 2.5, 10, c, 210, z, RTNONE), 1, 2.5},
      {"no normal", acutBuildList(RTDXF0, "CIRCLE", 40, 2.5, 10, c, RTNONE), 0, 0.0},
      {"no centre", acutBuildList(RTDXF0, "CIRCLE", 40, 2.5, 210, z, RTNONE), 0, 0.0},
  };
  for (const Row& row : rows) {
    CTQPoint3d centre, normal;
    double radius = 0.0;
    EXPECT_EQ(tqCircleOfList(row.list, centre, radius, normal), row.ok) << row.what;
    if (row.ok) {
      EXPECT_NEAR(radius, row.radius, 1e-12) << row.what;
      expectNear(centre, {1, 2, 0}, row.what);
      expectNear(normal, {0, 0, 1}, row.what);
    }
    acutRelRb(row.list);
  }
}

// The side points of a tube lie along this normal: on a circle picked at its top it is radial
// (one point inside, one outside), not a fixed direction that puts both outside.
TEST_F(CentreLineListTest, CurveNormalAtThePoint) {
  CTQCircle circle({0, 0, 0}, 5.0, {0, 0, 1});
  CTQArc arc({10, 0, 0}, {0, 0, 1}, 2.0, 0.0, 3.0);
  CTQLine line({0, 0, 0}, {10, 0, 0});
  CTQLine steep({0, 0, 0}, {-10, 0.1745, 0});   // about 179 degrees
  CTQEllipse ellipse;
  ellipse.createList({0, 0, 0}, {0, 0, 1}, {4, 0, 0}, 0.5, 0.0, CTQEllipse::kTwoPi);
  CTQText text;
  struct Row {
    const char* what;
    CTQEntity* curve;
    CTQPoint3d at;
    int ok;
    CTQPoint3d want;
  };
  const double s = std::sqrt(0.5);
  const Row rows[] = {
      {"circle top", &circle, {0, 5, 0}, 1, {0, 1, 0}},
      {"circle bottom", &circle, {0, -5, 0}, 1, {0, -1, 0}},
      {"arc", &arc, {10 + 2 * s, 2 * s, 0}, 1, {s, s, 0}},
      {"line", &line, {5, 0, 0}, 1, {0, 1, 0}},
      {"line near 179 degrees", &steep, {-5, 0.08725, 0}, 1, CTQPoint3d(-0.1745, -10, 0).normal()},
      {"ellipse major end", &ellipse, {4, 0, 0}, 1, {1, 0, 0}},
      {"ellipse minor end", &ellipse, {0, 2, 0}, 1, {0, 1, 0}},
      {"circle centre", &circle, {0, 0, 0}, 0, {}},
      {"text", &text, {0, 0, 0}, 0, {}},
  };
  for (const Row& row : rows) {
    CTQPoint3d normal;
    EXPECT_EQ(tqCurveNormalAt(row.curve, row.at, normal), row.ok) << row.what;
    if (row.ok) expectNear(normal, row.want, row.what);
  }
}

}  // namespace
