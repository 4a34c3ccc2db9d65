// Where the entities beside a dimension go: the underline, the arc-length symbol, the extension
// arc, the tolerance texts for each DIMTOLJ, the value leader's landing and text, rounding; and,
// on dimensions of the drawing, the tolerance texts written, reused, thinned to one when the
// tolerance turns symmetric, erased with DIMTOL off, and stale companion keys dropped.
#include <cmath>
#include <string>

#include "audit.h"
#include "cad/entlist.h"
#include "common/curves.h"
#include "common/dimkinds.h"
#include "common/zelkoxdata.h"
#include "companions.h"
#include "core/uisrv_impl.h"
#include "dimapp.h"
#include "dimfixture.h"
#include "leaders.h"

namespace {

using dimtest::DimTest;

::testing::AssertionResult near(const CTQPoint3d& got, const CTQPoint3d& want) {
  if (got.distanceTo(want) < 1e-9) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << "," << got.y << ") instead of (" << want.x << ","
                                       << want.y << ")";
}

// A text 10 wide and 2 high with its centre at (50, 20), running along X.
CTQDimTextPlace textAt(int attachment, const CTQPoint3d& position) {
  CTQDimTextPlace t;
  t.position = position;
  t.middle = {50, 20, 0};
  t.direction = {1, 0, 0};
  t.normal = {0, 0, 1};
  t.up = {0, 1, 0};
  t.width = 10;
  t.height = 2;
  t.attachment = attachment;
  return t;
}

CTQEname byHandle(const CString& handle) {
  ads_name name = {0, 0};
  return acdbHandEnt(handle, name) == RTNORM ? CTQEname(name) : CTQEname();
}

std::string textOf(const CString& handle) {
  ads_name name;
  if (acdbHandEnt(handle, name) != RTNORM) return "(none)";
  CTQText text;
  return text.open(CTQEname(name)) ? text.getText().str() + " at " + std::to_string(text.getPosition().y) : "?";
}

}  // namespace

TEST(DimCompanionGeometry, UnderlineRunsUnderTheTextBox) {
  CTQPoint3d start, end;
  // Bottom left: the point itself, a gap lower.
  tqUnderlineAt(textAt(7, {45, 19, 0}), 0.5, start, end);
  EXPECT_TRUE(near(start, {45, 18.5, 0}));
  EXPECT_TRUE(near(end, {55, 18.5, 0}));
  // Otherwise the point is the box's centre.
  tqUnderlineAt(textAt(5, {50, 20, 0}), 0.5, start, end);
  EXPECT_TRUE(near(start, {45, 18.5, 0}));
  EXPECT_TRUE(near(end, {55, 18.5, 0}));
  // A text turned by 90 degrees: the line runs up, on the text's right (its "below").
  CTQDimTextPlace turned = textAt(5, {0, 0, 0});
  turned.direction = {0, 1, 0};
  turned.up = {-1, 0, 0};
  tqUnderlineAt(turned, 0.5, start, end);
  EXPECT_TRUE(near(start, {1.5, -5, 0}));
  EXPECT_TRUE(near(end, {1.5, 5, 0}));
}

TEST(DimCompanionGeometry, ExtensionArcReachesBeyondTheChordPoint) {
  const double deg = M_PI / 180;
  struct Row {
    const char* what;
    double chord;       // degrees
    double start, end;  // the result, degrees
  };
  // An arc of radius 10 from 30 to 120 degrees; the extra angle is 0.1 radians.
  const double x = 0.1 / deg;
  const Row rows[] = {
      /* 0 */ {"past the end", 150, 30, 150 + x},
      /* 1 */ {"before the start", 0, 0 - x, 120},
      /* 2 */ {"inside, nearer the end", 100, 30, 100 + x},
      /* 3 */ {"inside, nearer the start", 40, 40 - x, 120},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    double s = 0, e = 0;
    tqExtendArcTo({5, 5, 0}, 10, 30 * deg, 120 * deg, row.chord * deg, 0.1, s, e);
    EXPECT_NEAR(s / deg, row.start, 1e-9);
    EXPECT_NEAR(e / deg, row.end, 1e-9);
  }
}

// Texts of height h = 1 with gap g = 0.25 beside a text 10 wide and 2 high centred at (50, 20):
// o = (55.25, 20), top 21, bottom 19.
TEST(DimCompanionGeometry, ToleranceTextPointsForEachJustification) {
  struct Row {
    int j;
    bool symmetric;
    double upper, lower;   // y; x is always 55.25
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {0, true,  19,    19},
      /* 1 */ {1, true,  19.5,  19.5},
      /* 2 */ {2, true,  20,    20},
      /* 3 */ {0, false, 20.25, 19},
      /* 4 */ {1, false, 20.25, 19},
      /* 5 */ {2, false, 20,    18.75},
  };
  // clang-format on
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    CTQPoint3d upper, lower;
    tqTolerancePointsAt(textAt(5, {50, 20, 0}), 1.0, 0.25, rows[i].j, rows[i].symmetric, upper, lower);
    EXPECT_TRUE(near(upper, {55.25, rows[i].upper, 0}));
    if (!rows[i].symmetric) {
      EXPECT_TRUE(near(lower, {55.25, rows[i].lower, 0}));
    }
  }
}

TEST(DimCompanionGeometry, RoundingGoesHalfAwayFromZero) {
  struct Row {
    double value;
    int n;
    double rounded;
  };
  const Row rows[] = {
      /* 0 */ {0.123, 2, 0.12},  /* 1 */ {0.1234, 2, 0.12}, /* 2 */ {0.125, 2, 0.13},
      /* 3 */ {-0.125, 2, -0.13}, /* 4 */ {-0.124, 2, -0.12}, /* 5 */ {-2.5, 0, -3},
      /* 6 */ {2.5, 0, 3},        /* 7 */ {-0.05, 1, -0.1},   /* 8 */ {0.0004, 3, 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.value) + " to " + std::to_string(row.n));
    EXPECT_DOUBLE_EQ(tqRoundDecimals(row.value, row.n), row.rounded);
  }
}

// Text height 2, text width 6, gap 0.5; the last leader point at (10, 10).
TEST(DimLeaderGeometry, LandingAndTextByDirectionAndDimtad) {
  struct Row {
    const char* what;
    CTQPoint3d before;
    int dimtad;
    CTQPoint3d landing, text;
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {"right, DIMTAD 0", {0, 0, 0},  0, {12, 10, 0}, {12.5, 9, 0}},
      /* 1 */ {"left, DIMTAD 0",  {20, 0, 0}, 0, {8, 10, 0},  {1.5, 9, 0}},     // ends one gap before the landing's end
      /* 2 */ {"right, DIMTAD 1", {0, 0, 0},  1, {16, 10, 0}, {10, 10.5, 0}},
      /* 3 */ {"left, DIMTAD 1",  {20, 0, 0}, 1, {4, 10, 0},  {4, 10.5, 0}},    // above the landing from its left end
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CTQPoint3d landing, text;
    tqLeaderLanding(row.before, {10, 10, 0}, {10, 10, 0}, {1, 0, 0}, {0, 1, 0}, 2, 6, 0.5, row.dimtad, landing, text);
    EXPECT_TRUE(near(landing, row.landing));
    EXPECT_TRUE(near(text, row.text));
  }
}

// DIMTOL 1 with 0.2/0.1: two texts h + g apart where h = DIMSCALE x DIMTFAC x DIMTXT and g a
// quarter of it (not scaled twice); reused when run again; 0.2/0.2 keeps one text and erases the
// former lower one; DIMTOL off erases the texts and both keys.
TEST_F(DimTest, ToleranceTextsFollowTheTolerance) {
  CTQRotatedDimension made;
  ASSERT_EQ(made.create({0, 0, 0}, {40, 0, 0}, {20, 10, 0}, 0.0, ""), 1);
  made.setDimscale(2.0);
  made.setDimtol(1);
  made.setDimtp(0.2);
  made.setDimtm(0.1);
  made.setDimtdec(2);
  made.setDimtolj(1);
  ASSERT_EQ(made.update(), 1);
  CTQRotatedDimension dimension;
  ASSERT_EQ(dimension.open(made.getEntityName()), 1);
  const double h = 2.0 * dimension.getToleranceTextHeight();
  ASSERT_GT(h, 0.0);

  ASSERT_EQ(tqUpdateToleranceTexts(dimension, 0), 1);
  CString upper, lower;
  CTQZelkoXData keys(dimension.getEntityName());
  ASSERT_TRUE(keys.getHandle500(upper) && keys.getHandle501(lower));
  CTQText up, low;
  ASSERT_TRUE(up.open(byHandle(upper)) && low.open(byHandle(lower)));
  EXPECT_EQ(up.getText().str(), "+0.2");
  EXPECT_EQ(low.getText().str(), "-0.1");
  EXPECT_DOUBLE_EQ(up.getHeight(), h);
  EXPECT_NEAR(up.getPosition().y - low.getPosition().y, 1.25 * h, 1e-9);

  ASSERT_EQ(tqUpdateToleranceTexts(dimension, 0), 1);   // the same texts again
  CTQZelkoXData again(dimension.getEntityName());
  CString upper2, lower2;
  ASSERT_TRUE(again.getHandle500(upper2) && again.getHandle501(lower2));
  EXPECT_EQ(upper2, upper);
  EXPECT_EQ(lower2, lower);

  dimension.setDimtm(0.2);
  ASSERT_EQ(tqUpdateToleranceTexts(dimension, 0), 1);
  CTQZelkoXData symmetric(dimension.getEntityName());
  CString only, none;
  ASSERT_TRUE(symmetric.getHandle500(only));
  EXPECT_EQ(only, upper);
  EXPECT_FALSE(symmetric.getHandle501(none));
  EXPECT_EQ(textOf(only).substr(0, 7), "%%p0.2 ");
  EXPECT_EQ(textOf(lower), "(none)");   // no orphan left behind

  dimension.setDimtol(0);
  EXPECT_EQ(tqUpdateToleranceTexts(dimension, 0), 0);
  CTQZelkoXData off(dimension.getEntityName());
  EXPECT_FALSE(off.findIdBlock(500));
  EXPECT_FALSE(off.findIdBlock(501));
  EXPECT_EQ(textOf(only), "(none)");
}

// A key whose entity was erased, or is of another type, is dropped when it is looked for.
TEST_F(DimTest, StaleCompanionKeysAreDropped) {
  CTQRotatedDimension dimension;
  ASSERT_EQ(dimension.create({0, 0, 0}, {40, 0, 0}, {20, 10, 0}, 0.0, ""), 1);
  CTQLine line;
  ASSERT_EQ(line.createFromPoints({0, 5, 0}, {4, 5, 0}), 1);
  CTQCircle circle;
  ASSERT_EQ(circle.createFromCenter({0, 0, 0}, 1.0, {0, 0, 1}), 1);
  {
    CTQZelkoXData xdata(dimension.getEntityName());
    xdata.setHandle498(line.getHandle());
    xdata.setHandle502(circle.getHandle());   // not an arc
    ASSERT_TRUE(xdata.save());
  }
  CTQLine* found = CTQDimApp::findUnderline(dimension);
  ASSERT_NE(found, nullptr);
  delete found;
  line.erase();
  EXPECT_EQ(CTQDimApp::findUnderline(dimension), nullptr);
  EXPECT_EQ(CTQDimApp::findArcSymbol(dimension), nullptr);
  CTQZelkoXData xdata(dimension.getEntityName());
  EXPECT_FALSE(xdata.findIdBlock(498));
  EXPECT_FALSE(xdata.findIdBlock(502));
}

// The arc symbol sits over the text: centred on its point, radius the text height, from 45 to
// 135 degrees past the text's rotation; the underline under it, with the configured gap.
TEST_F(DimTest, CompanionsFollowTheDimensionText) {
  CTQRotatedDimension dimension;
  ASSERT_EQ(dimension.create({0, 0, 0}, {40, 0, 0}, {20, 10, 0}, 0.0, ""), 1);
  CTQDimTextPlace text;
  ASSERT_EQ(tqDimTextPlace(dimension, text), 1);
  ASSERT_GT(text.width, 0.0);
  CTQPoint3d centre;
  double radius = 0, start = 0, end = 0;
  ASSERT_EQ(CTQDimApp::getArcSymbolGeometry(dimension, centre, radius, start, end), 1);
  EXPECT_TRUE(near(centre, text.position));
  EXPECT_DOUBLE_EQ(radius, text.height);
  EXPECT_DOUBLE_EQ(start, text.rotation + M_PI / 4);
  EXPECT_DOUBLE_EQ(end, text.rotation + 3 * M_PI / 4);
  CTQPoint3d a, b;
  ASSERT_EQ(CTQDimApp::getUnderlinePoints(dimension, a, b), 1);
  const double gap = dimension.getDimgap() * dimension.getDimscale() * 0.5;
  EXPECT_NEAR(a.y, text.middle.y - text.height / 2 - gap, 1e-9);
  EXPECT_NEAR(b.x - a.x, text.width, 1e-9);
}

// The pick with keywords asks again after a line or an unknown word, and ends with a dimension,
// a keyword of the list (by its index), Enter, Escape or a pick of nothing.
TEST_F(DimTest, PickingADimensionOrAKeyword) {
  new CTQUISrv;   // owned by the registry
  CTQRotatedDimension made;
  ASSERT_EQ(made.create({0, 0, 0}, {40, 0, 0}, {20, 10, 0}, 0.0, ""), 1);
  CTQLine line;
  ASSERT_EQ(line.createFromPoints({0, 50, 0}, {40, 50, 0}), 1);
  const std::string dimension = "#" + made.getHandle().str(), other = "#" + line.getHandle().str();
  const char kKeywords[] = "Symmetric/Limits/Fit/Deviation";
  struct Row {
    std::string answers;
    int status, keyword;
  };
  const Row rows[] = {
      /* 0 */ {dimension + "\n", RTNORM, 0},
      /* 1 */ {other + "\n" + dimension + "\n", RTNORM, 0},   // a line: asked again
      /* 2 */ {other + "\nfit\n", RTKWORD, 3},
      /* 3 */ {"Nothing\nLimits\n", RTKWORD, 2},                         // no such keyword: asked again
      /* 4 */ {"\n", RTNONE, 0},
      /* 5 */ {"^C\n", RTCAN, 0},
      /* 6 */ {"500,500\n", RTERROR, 0},                        // nothing there
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    cad::commandLine().addScript(rows[i].answers);
    CTQDimension* picked = nullptr;
    int keyword = 0;
    EXPECT_EQ(CTQDimApp::selectDimensionOrKeyword("\nDimension: ", &picked, kKeywords, &keyword), rows[i].status);
    EXPECT_EQ(keyword, rows[i].keyword);
    EXPECT_EQ(picked != nullptr, rows[i].status == RTNORM);
    if (picked) {
      EXPECT_EQ(picked->getEntityName(), made.getEntityName());
    }
    delete picked;
  }
}
