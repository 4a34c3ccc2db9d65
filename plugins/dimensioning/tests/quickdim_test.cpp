// Quick dimensioning on a stepped profile in this process: the ordinary and special points, the
// positions along M, the covered points, the chamfers and fillets chosen, the two sides of a
// baseline, the pairs of the symmetric and step arrangements, the chamfer length rule, the
// dimensions each arrangement makes, and the chain arrows of neighbouring dimensions.
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cad/selection.h"
#include "chainarrows.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/dimkinds.h"
#include "common/wrapperarrays.h"
#include "core/kernel.h"
#include "core/kernelsrv_impl.h"
#include "core/utilssrv_impl.h"
#include "dimfixture.h"
#include "quickdim.h"

namespace {

using dimtest::DimTest;

CTQPoint3d P(double x, double y) { return CTQPoint3d(x, y, 0.0); }

std::string listed(const CTQPointArray& points) {
  std::ostringstream out;
  for (int i = 0; i < points.GetSize(); ++i) out << (i ? " " : "") << points[i].x << "," << points[i].y;
  return out.str();
}

class QuickDimTest : public DimTest {
 protected:
  void SetUp() override {
    DimTest::SetUp();
    new CTQUtilsSrv;   // owned by the registry
    new CTQKernelSrv;
    CTQQuickDim::s_maxChamferEdge = 14.2;
  }
  void TearDown() override {
    CTQQuickDim::s_maxChamferEdge = -1.0;
    DimTest::TearDown();
  }

  // The upper half of a stepped shaft above its axis (y = 0), dimensioned upwards: an end face
  // with a chamfer, two diameters, a fillet into the right end face, a hole, and the lower half's
  // chamfer mirrored below the axis when asked.
  static void profile(CTQQuickDim& q, bool lowerHalf = false) {
    q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(0, 0), P(0, 18)));      // end face
    q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(0, 18), P(2, 20)));     // chamfer
    q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(2, 20), P(60, 20)));
    q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(60, 20), P(60, 15)));   // step face
    q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(60, 15), P(110, 15)));
    q.addElement(std::make_unique<CTQQuickDimArc>(&q, P(115, 10), P(110, 15), P(110, 10)));   // fillet
    q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(115, 10), P(115, 0)));  // end face
    q.addElement(std::make_unique<CTQQuickDimCircle>(&q, P(30, 8), 3.0));        // hole
    if (lowerHalf) {
      q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(0, 0), P(0, -18)));
      q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(0, -18), P(2, -20)));
      q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(2, -20), P(60, -20)));
    }
  }

  // Every dimension of the drawing as "kind p13 p14 line 'text'" (linear), or its points.
  static std::vector<std::string> dimensions() {
    std::vector<std::string> out;
    ads_name set = {0, 0};
    resbuf filter{};
    filter.restype = 0;
    filter.resval.rstring = const_cast<char*>("DIMENSION");
    if (acedSSGet("_X", nullptr, nullptr, &filter, set) != RTNORM) return out;
    CTQEntityArray all;
    all.setFromSelectionSet(set);
    acedSSFree(set);
    auto pt = [](const CTQPoint3d& p) {
      std::ostringstream s;
      s << std::round(p.x * 1000) / 1000 << "," << std::round(p.y * 1000) / 1000;
      return s.str();
    };
    for (int i = 0; i < all.GetSize(); ++i) {
      CTQDimension* d = CTQDimension::cast(all[i]);
      if (!d) continue;
      std::string line;
      if (auto* r = CTQRotatedDimension::cast(d))
        line = "rotated " + pt(r->getExtensionPoint1()) + " " + pt(r->getExtensionPoint2()) + " @" +
               pt(r->getDefinitionPoint());
      else if (auto* o = CTQOrdinateDimension::cast(d))
        line = std::string(o->isXType() ? "ordinateX " : "ordinateY ") + pt(o->getExtensionPoint1()) + " " +
               pt(o->getExtensionPoint2());
      else if (auto* rad = CTQRadialDimension::cast(d))
        line = "radial " + pt(rad->getDefinitionPoint()) + " " + pt(rad->getDefinitionPoint2());
      else if (auto* dia = CTQDiametricDimension::cast(d))
        line = "diametric " + pt(dia->getDefinitionPoint()) + " " + pt(dia->getDefinitionPoint2());
      line += " '" + std::string(d->getTextPattern()) + "'";
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(QuickDimTest, PointsAndPositionsOfTheProfile) {
  CTQQuickDim q;
  q.setDirection(P(0, 1));
  profile(q);
  EXPECT_NEAR(q.measuring().x, 1.0, 1e-12);   // M = D x Z
  CTQPointArray special, ordinary;
  q.splitPoints(special, ordinary);
  // Lines along D give their lower end, the circle its top; the chamfer, the lines across D and
  // the fillet are special.
  EXPECT_EQ(listed(ordinary), "0,0 60,15 115,0 30,11");
  EXPECT_EQ(listed(special), "0,18 2,20 60,20 60,15 110,15 115,10");
  CTQPointArray all = special;
  all.appendAll(ordinary);
  EXPECT_EQ(listed(CTQPointArray()), "");
  const CTQPoint3d e = q.furthestAlongD(all);
  EXPECT_EQ(e.x, 2.0);   // the first of the highest points
  CTQPointArray points;
  q.sortDimensionPoints(ordinary, points);
  EXPECT_EQ(listed(points), "115,0 60,15 30,11 0,0");
}

TEST_F(QuickDimTest, OnePositionAlongMUnlessStepsKeepBothSides) {
  CTQPointArray ordinary;
  for (const CTQPoint3d& p : {P(50, 3), P(10, 0), P(50, 9), P(50, -9)}) ordinary.Add(p);
  struct Row {
    int arrangement;
    const char* points;
  };
  const Row rows[] = {
      /* 0 */ {CTQQuickDim::kChained, "50,9 10,0"},
      /* 1 */ {CTQQuickDim::kSymmetric, "50,9 10,0"},
      /* 2 */ {CTQQuickDim::kStepDiameters, "50,3 50,9 50,-9 10,0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arrangement);
    CTQQuickDim q;
    q.setDirection(P(0, 1));
    q.m_arrangement = row.arrangement;
    CTQPointArray points;
    q.sortDimensionPoints(ordinary, points);
    EXPECT_EQ(listed(points), row.points);
  }
}

// Along a turned direction the positions of points far apart along D differ along M only by
// rounding: each group still gives one position (the one furthest along +D), however the groups
// interleave in the input, and the positions come out by decreasing M.
TEST_F(QuickDimTest, PositionsAlongATurnedDirectionFromManyPoints) {
  CTQQuickDim q;
  const double a = 0.5235987755982988;   // 30 degrees
  const CTQPoint3d d(std::cos(a), std::sin(a), 0.0);
  q.setDirection(d);
  const CTQPoint3d m = q.measuring();
  CTQPointArray ordinary;
  const int positions = 400, perPosition = 5;
  for (int k = 0; k < perPosition; ++k)
    for (int i = 0; i < positions; ++i) {
      const int n = (i * 7919) % positions;   // the positions in a scrambled order
      ordinary.Add(m * (3.0 * n) + d * (1000.0 * ((k * 3) % perPosition) - 2000.0));
    }
  CTQPointArray points;
  q.sortDimensionPoints(ordinary, points);
  ASSERT_EQ(points.GetSize(), positions);
  for (int i = 0; i < positions; ++i) {
    EXPECT_NEAR(q.alongM(points[i]), 3.0 * (positions - 1 - i), 1e-9) << i;
    EXPECT_NEAR(q.alongD(points[i]), 2000.0, 1e-9) << i;
  }
}

TEST_F(QuickDimTest, ChamferLengthRule) {
  CTQQuickDim q;
  q.setDirection(P(0, 1));
  struct Row {
    CTQPoint3d start, end;
    bool chamfer;
  };
  ASSERT_EQ((P(8.52, 11.36) - P(0, 0)).length(), 14.2);
  const Row rows[] = {
      /* 0 */ {P(0, 0), P(8.52, 11.36), false},               // exactly as long: no chamfer
      /* 1 */ {P(0, 0), P(8.51, 11.35), true},
      /* 2 */ {P(0, 0), P(3, 0), false},                       // across D
      /* 3 */ {P(0, 0), P(0, 3), false},                       // along D
      /* 4 */ {P(5, 5), P(4, 7), true},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    CTQQuickDimLine line(&q, rows[i].start, rows[i].end);
    EXPECT_EQ(line.isChamfer(q.direction()), rows[i].chamfer);
  }
}

TEST_F(QuickDimTest, ChamferLengthFollowsTheStandardAndStaysWhileLoaded) {
  const CString saved = tqKernel().standardName;
  CTQQuickDim::s_maxChamferEdge = -1.0;
  tqKernel().standardName = "ansi";
  {
    CTQQuickDim first;
    EXPECT_DOUBLE_EQ(first.m_maxChamferEdge, 0.07);
    first.m_maxChamferEdge = 3.5;   // typed in the dialog
  }
  tqKernel().standardName = "ISO";
  {
    CTQQuickDim second;
    EXPECT_DOUBLE_EQ(second.m_maxChamferEdge, 3.5);
  }
  CTQQuickDim::s_maxChamferEdge = -1.0;
  {
    CTQQuickDim third;
    EXPECT_DOUBLE_EQ(third.m_maxChamferEdge, 14.2);
  }
  tqKernel().standardName = saved;
}

TEST_F(QuickDimTest, CoveredPoints) {
  struct Row {
    const char* what;
    std::vector<std::pair<CTQPoint3d, CTQPoint3d>> lines;
    bool arc;
    const char* left;
  };
  // The dimension points are always A (the chamfer's lower end), B (its upper end) and X.
  const Row rows[] = {
      /* 0 */ {"chamfer alone: its lower end", {{P(0, 18), P(2, 20)}}, false, "2,20 9,9"},
      /* 1 */ {"the top line turns away from the chamfer: both ends",
               {{P(0, 18), P(2, 20)}, {P(2, 20), P(60, 20)}}, false, "9,9"},
      /* 2 */ {"the line turns back over the chamfer: only the lower end",
               {{P(0, 18), P(2, 20)}, {P(2, 20), P(-5, 20)}}, false, "2,20 9,9"},
      /* 3 */ {"a line along D at the upper end: only the lower end",
               {{P(0, 18), P(2, 20)}, {P(2, 20), P(2, 30)}}, false, "2,20 9,9"},
      /* 4 */ {"a chamfer drawn downwards: the same ends", {{P(2, 20), P(0, 18)}, {P(60, 20), P(2, 20)}}, false, "9,9"},
      /* 5 */ {"an arc: the end whose radius runs along D", {}, true, "0,18 2,20"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CTQQuickDim q;
    q.setDirection(P(0, 1));
    for (const auto& [a, b] : row.lines) q.addElement(std::make_unique<CTQQuickDimLine>(&q, a, b));
    // Centre (9,0): the end (9,9) lies straight above it; the start (0,18)... is not on it, but
    // only the ends count.
    if (row.arc) q.addElement(std::make_unique<CTQQuickDimArc>(&q, P(18, 0), P(9, 9), P(9, 0)));
    CTQPointArray points;
    for (const CTQPoint3d& p : {P(0, 18), P(2, 20), P(9, 9)}) points.Add(p);
    q.removeCoveredPoints(points);
    EXPECT_EQ(listed(points), row.left);
  }
}

TEST_F(QuickDimTest, ChamfersAndFilletsOnTheHighSideOnly) {
  CTQQuickDim q;
  q.setDirection(P(0, 1));
  profile(q, true);
  // The upper chamfer has the highest points at its positions; the mirrored one is below it.
  const auto chamfers = q.chosenFeatures(false);
  ASSERT_EQ(chamfers.size(), 1u);
  EXPECT_TRUE(chamfers[0]->hasPoint(P(2, 20)));
  const auto fillets = q.chosenFeatures(true);
  ASSERT_EQ(fillets.size(), 1u);
  // Dimensioned downwards, the mirrored chamfer is the one chosen.
  q.setDirection(P(0, -1));
  const auto below = q.chosenFeatures(false);
  ASSERT_EQ(below.size(), 1u);
  EXPECT_TRUE(below[0]->hasPoint(P(2, -20)));
}

TEST_F(QuickDimTest, BaselineSidesAndPairs) {
  CTQQuickDim q;
  q.setDirection(P(0, 1));
  q.m_basePoint = P(60, 5);
  CTQPointArray points, first, second;
  for (const CTQPoint3d& p : {P(120, 0), P(100, 7), P(60, 20), P(30, 11), P(0, 0)}) points.Add(p);
  q.baselineSides(points, first, second);
  // The point at the base's position is skipped; each side nearest first.
  EXPECT_EQ(listed(first), "30,11 0,0");
  EXPECT_EQ(listed(second), "100,7 120,0");

  using Pairs = std::vector<std::pair<int, int>>;
  EXPECT_EQ(CTQQuickDim::symmetricPairs(8), (Pairs{{3, 4}, {2, 5}, {1, 6}, {0, 7}}));
  EXPECT_EQ(CTQQuickDim::symmetricPairs(5), (Pairs{{1, 2}, {0, 3}}));   // the lowest stays alone
  EXPECT_TRUE(CTQQuickDim::symmetricPairs(1).empty());
}

// Each arrangement on the profile: what it draws (spacing 7, the dimension lines above y = 20).
TEST_F(QuickDimTest, DimensionsOfEachArrangement) {
  struct Row {
    int arrangement;
    CTQPoint3d direction;
    CTQPoint3d base;
    bool lowerHalf;
    std::vector<std::string> made;
  };
  const std::vector<Row> rows = {
      /* 0 */ {CTQQuickDim::kChained, P(0, 1), P(0, 0), false,
               {"rotated 115,0 60,15 @2,27 '<>'", "rotated 60,15 30,11 @2,27 '<>'", "rotated 30,11 0,0 @2,27 '<>'"}},
      /* 1 */ {CTQQuickDim::kBaseline, P(0, 1), P(0, 0), false,
               {"rotated 0,0 30,11 @2,27 '<>'", "rotated 0,0 60,15 @2,34 '<>'", "rotated 0,0 115,0 @2,41 '<>'"}},
      /* 2 */ {CTQQuickDim::kOrdinate, P(0, 1), P(0, 0), false,
               {"ordinateX 115,0 115,27 '<>'", "ordinateX 60,15 60,27 '<>'", "ordinateX 30,11 30,27 '<>'",
                "ordinateX 0,0 0,27 '<>'"}},
      // Measured across the axis, dimension lines on the left (D along -X, M along +Y): the
      // lines along D give their right ends, paired at equal distances from the axis; the
      // step at 15 without its lower half and the hole are no diameter of the outline.
      /* 3 */ {CTQQuickDim::kSymmetric, P(-1, 0), P(0, 0), true, {"rotated 60,20 60,-20 @-7,0 '%%c<>'"}},
      // From the axis: the side below it first, then the one above, nearest first.
      /* 4 */ {CTQQuickDim::kHalfDiameters, P(-1, 0), P(0, 0), true,
               {"rotated 0,0 60,-20 @-7,0 '%%c<>'", "rotated 0,0 27,8 @-7,0 '%%c<>'",
                "rotated 0,0 110,15 @-14,0 '%%c<>'", "rotated 0,0 60,20 @-21,0 '%%c<>'"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arrangement);
    cad::closeAllDocuments();
    first = cad::newDocument("Quick.dwg");
    CTQQuickDim q;
    q.m_spacing = 7.0;
    q.m_arrangement = row.arrangement;
    q.m_basePoint = row.base;
    q.setDirection(row.direction);
    profile(q, row.lowerHalf);
    ASSERT_EQ(q.dimension(), 1);
    EXPECT_EQ(dimensions(), row.made);
  }
}

TEST_F(QuickDimTest, StepDiametersChamfersAndFillets) {
  CTQQuickDim q;
  q.m_spacing = 7.0;
  q.m_arrangement = CTQQuickDim::kStepDiameters;
  q.m_chamfers = true;
  q.m_fillets = true;
  q.setDirection(P(-1, 0));
  // A full shaft about the X axis, dimensioned across it.
  for (const double s : {1.0, -1.0}) {
    q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(0, 0), P(0, 18 * s)));
    q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(0, 18 * s), P(2, 20 * s)));
    q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(2, 20 * s), P(60, 20 * s)));
    q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(60, 20 * s), P(60, 15 * s)));
    q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(60, 15 * s), P(120, 15 * s)));
    q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(120, 15 * s), P(120, 0)));
  }
  q.addElement(std::make_unique<CTQQuickDimArc>(&q, P(140, 5), P(135, 10), P(135, 5)));
  ASSERT_EQ(q.dimension(), 1);
  // Both chamfers lie at positions of their own along M: each gets its length with the angle,
  // the line a spacing beyond its end nearer to D; the fillet its radius reached from outside;
  // then each step's diameter through the middle of the last line of the pair.
  const std::vector<std::string> expected = {
      "rotated 0,18 2,20 @-5,20 '<>x45%%d'",
      "rotated 0,-18 2,-20 @-5,-20 '<>x45%%d'",
      "radial 142.071,12.071 138.536,8.536 '<>'",
      "rotated 90,15 90,-15 @90,-15 '%%c<>'",
      "rotated 31,20 31,-20 @31,-20 '%%c<>'",
  };
  EXPECT_EQ(dimensions(), expected);
}

TEST_F(QuickDimTest, CircleModes) {
  struct Row {
    int mode;
    std::vector<std::string> made;
  };
  // A hole of radius 4 at (200,0), spacing 7, the diameter at 45 degrees for mode 1.
  const std::vector<Row> rows = {
      /* 0 */ {0, {}},
      /* 1 */ {1, {"diametric 197.172,-2.828 202.828,2.828 '<>'"}},
      /* 2 */ {2, {"rotated 196,0 204,0 @200,11 '%%c<>'"}},
      /* 3 */ {3, {"rotated 200,-4 200,4 @211,0 '%%c<>'"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    cad::closeAllDocuments();
    first = cad::newDocument("Circle.dwg");
    CTQQuickDim q;
    q.m_spacing = 7.0;
    q.m_circleMode = row.mode;
    q.setDirection(P(0, 1));
    q.addElement(std::make_unique<CTQQuickDimCircle>(&q, P(200, 0), 4.0));
    ASSERT_EQ(q.dimension(), 1);   // one position: no chained dimension
    EXPECT_EQ(dimensions(), row.made);
  }
}

TEST_F(QuickDimTest, NoOrdinaryPointMakesNothing) {
  CTQQuickDim q;
  q.m_chamfers = true;
  q.m_circleMode = 1;
  q.setDirection(P(0, 1));
  q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(0, 0), P(50, 0)));   // across D only
  q.addElement(std::make_unique<CTQQuickDimLine>(&q, P(50, 0), P(52, 2)));
  EXPECT_EQ(q.dimension(), 0);
  EXPECT_TRUE(dimensions().empty());
}

// ---------------------------------------------------------------------------------------------
// Chain arrows

class ChainArrowsTest : public QuickDimTest {
 protected:
  static CTQEname rotated(const CTQPoint3d& a, const CTQPoint3d& b) {
    CTQRotatedDimension d;
    d.create(a, b, P(0, 10), 0.0, "");
    return d.getEntityName();
  }
  static std::string arrows(const CTQEname& name) {
    CTQRotatedDimension d;
    d.open(name);
    CString first, second;
    d.overrides().getStringOverride(6, first);
    d.overrides().getStringOverride(7, second);
    int tix = -1;
    d.overrides().getIntOverride(174, tix);
    int fit = -1;
    d.overrides().getDimFit(fit);
    return std::string(first) + "|" + std::string(second) + " fit " + std::to_string(fit) + " tix " +
           std::to_string(tix);
  }
};

TEST_F(ChainArrowsTest, JoinsTheArrowsAtTheSharedExtensionLine) {
  struct Row {
    CTQPoint3d a1, a2, b1, b2;
    const char* first;
    const char* second;
  };
  // Short dimensions (0.2 units, arrows of the standard style 0.18 long) draw their arrows outside.
  const Row rows[] = {
      /* 0 */ {P(0, 0), P(0.2, 0), P(0, 0), P(-0.2, 0), "_DOTSMALL| fit 4 tix -1", "_DOTSMALL| fit 4 tix -1"},
      /* 1 */ {P(0, 0), P(0.2, 0), P(-0.2, 0), P(0, 0), "_DOTSMALL| fit 4 tix -1", "|_DOTSMALL fit 4 tix -1"},
      /* 2 */ {P(0, 0), P(0.2, 0), P(0.2, 0), P(0.4, 0), "|_DOTSMALL fit 4 tix -1", "_DOTSMALL| fit 4 tix -1"},
      /* 3 */ {P(0, 0), P(0.2, 0), P(0.4, 0), P(0.2, 0), "|_DOTSMALL fit 4 tix -1", "|_DOTSMALL fit 4 tix -1"},
      // Long ones have their arrows inside: only the fit is set.
      /* 4 */ {P(0, 0), P(40, 0), P(40, 0), P(80, 0), "| fit 4 tix -1", "| fit 4 tix -1"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const CTQEname a = rotated(rows[i].a1, rows[i].a2), b = rotated(rows[i].b1, rows[i].b2);
    CTQDimChainArrows chain(4, 0, "_DOTSMALL");
    EXPECT_EQ(chain.adjustPair(a, b), 1);
    EXPECT_EQ(arrows(a), rows[i].first);
    EXPECT_EQ(arrows(b), rows[i].second);
  }
}

TEST_F(ChainArrowsTest, OnlyLinearAndAngularDimensionsArePaired) {
  CTQRadialDimension radius;
  ASSERT_TRUE(radius.create(P(0, 0), P(5, 0), ""));
  CTQDimChainArrows chain;
  EXPECT_EQ(chain.adjustPair(rotated(P(0, 0), P(2, 0)), radius.getEntityName()), 0);
  EXPECT_TRUE(CTQDimChainArrows::isValidBlock("_DOTSMALL"));
  for (const char* invalid : {"", "-1", "."}) EXPECT_FALSE(CTQDimChainArrows::isValidBlock(invalid)) << invalid;
}

// The arrows-outside test on blocks drawn by hand: SOLID arrowheads (tip at the third corner) and
// arrow-block INSERTs (tip at the insertion point, along the rotated X axis).
TEST_F(ChainArrowsTest, ArrowsOutsideFromSolidsAndInserts) {
  CTQBlockDef arrow;
  ASSERT_TRUE(arrow.begin("TIP", 0, P(0, 0)));
  CTQLine(P(-1, 0), P(0, 0)).make();
  ASSERT_TRUE(arrow.end());
  // A filled arrowhead: its tip is the third corner (and the fourth), its back dx behind it.
  auto solid = [](const CTQPoint3d& tip, double dx) {
    ads_point a, b, c;
    (tip - P(dx, 0.3)).toAds(a);
    (tip - P(dx, -0.3)).toAds(b);
    tip.toAds(c);
    auto s = std::make_unique<CTQSolid>();
    s->setNewList(acutBuildList(RTDXF0, "SOLID", 10, a, 11, b, 12, c, 13, c, RTNONE));
    return s;
  };
  struct Row {
    const char* what;
    int kind;   // 0 solids, 1 inserts
    double firstDirection;   // +1: the first arrow points to +X
    bool outside;
  };
  const Row rows[] = {
      /* 0 */ {"solids pointing at each other's extension lines from outside", 0, +1, true},
      /* 1 */ {"solids pointing outwards (inside)", 0, -1, false},
      /* 2 */ {"inserts from outside", 1, +1, true},
      /* 3 */ {"inserts inside", 1, -1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CTQEntityArray entities;
    // A line before the arrowheads is skipped; the first tip at x 0, the second at x 10.
    entities.Add(new CTQLine(P(0, 0), P(10, 0)));
    if (row.kind == 0) {
      entities.Add(solid(P(0, 0), row.firstDirection).release());
      entities.Add(solid(P(10, 0), -row.firstDirection).release());
    } else {
      auto a = std::make_unique<CTQBlock>();
      a->createInsert("TIP", P(0, 0), row.firstDirection > 0 ? 0.0 : M_PI, 1, 1, 1, 0);
      auto b = std::make_unique<CTQBlock>();
      b->createInsert("TIP", P(10, 0), row.firstDirection > 0 ? M_PI : 0.0, 1, 1, 1, 0);
      entities.Add(a.release());
      entities.Add(b.release());
    }
    EXPECT_EQ(CTQDimChainArrows::arrowsOutside(entities), row.outside);
  }
  CTQEntityArray one;
  one.Add(solid(P(0, 0), 1).release());
  EXPECT_FALSE(CTQDimChainArrows::arrowsOutside(one));   // a single arrowhead is not outside
}

}  // namespace
