// Dimension chains in this process: a baseline chain of 10, 20 and 30 in any order ends at
// offsets o, o + s, o + 2s from its base (at drawing scale 1 and 2, with the spacing kept or
// changed); mixed kinds and a dimension sharing no point stay out; an angular baseline chain gets
// radii r, r + s, r + 2s; a continued chain, linear or angular, lands on one line.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chainspacing.h"
#include "dimsettings.h"
#include "common/dimkinds.h"
#include "common/records.h"
#include "core/kernel.h"
#include "core/kernelsrv_impl.h"
#include "core/utilssrv_impl.h"
#include "dimfixture.h"

namespace {

using dimtest::DimTest;

CTQPoint3d at2d(double x, double y) { return CTQPoint3d(x, y, 0.0); }

class ChainSpacingTest : public DimTest {
 protected:
  void SetUp() override {
    DimTest::SetUp();
    new CTQUtilsSrv;   // owned by the registry
    new CTQKernelSrv;
    savedScale_ = tqKernel().getScale();
    setReal("DIMDLI", 7.0);
  }
  void TearDown() override {
    tqKernel().setScale(savedScale_);
    DimTest::TearDown();
  }
  // A rotated (horizontal) dimension from a to b with its line through y; the caller owns it.
  static CTQEntity* rotated(const CTQPoint3d& a, const CTQPoint3d& b, double y) {
    auto* d = new CTQRotatedDimension;
    d->create(a, b, at2d(b.x, y), 0.0, "");
    return d;
  }
  static CTQEntity* angular(const CTQPoint3d& vertex, double from, double to, double radius) {
    auto* d = new CTQ3PointAngularDimension;
    const CTQPoint3d a = vertex + at2d(std::cos(from), std::sin(from)) * 20.0;
    const CTQPoint3d b = vertex + at2d(std::cos(to), std::sin(to)) * 20.0;
    const double mid = (from + to) / 2;
    d->create(vertex, a, b, vertex + at2d(std::cos(mid), std::sin(mid)) * radius, "");
    return d;
  }
  static double lineY(CTQEntity& e) { return CTQAlignedDimension::cast(&e)->getDefinitionPoint().y; }

  double savedScale_ = 1.0;
};

TEST_F(ChainSpacingTest, BaselineEndsAtOneSpacingApartInOrderOfLength) {
  struct Row {
    std::vector<int> order;   // the lengths 10, 20, 30 in selection order
    double scale;
    double entered;           // 0: the spacing kept
    double step;
    double dimdli;
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {{10, 20, 30}, 1.0, 0.0, 7.0,  7.0},
      /* 1 */ {{30, 10, 20}, 1.0, 0.0, 7.0,  7.0},
      /* 2 */ {{20, 30, 10}, 2.0, 0.0, 14.0, 7.0},
      /* 3 */ {{30, 20, 10}, 1.0, 5.0, 5.0,  5.0},
      /* 4 */ {{10, 30, 20}, 2.0, 5.0, 5.0,  2.5},   // the step is what was typed at any scale
  };
  // clang-format on
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Row& row = rows[i];
    setReal("DIMDLI", 7.0);
    {
      CTQDimstyle style(text("DIMSTYLE").c_str());
      ASSERT_TRUE(style.find(43));
      style.setReal(43, 7.0);
      style.update();
    }
    tqKernel().setScale(row.scale);
    CTQDimSpacing chain;
    EXPECT_DOUBLE_EQ(chain.spacing(), 7.0 * row.scale);
    // Line heights that say nothing about the order: 10 sits at 4 above the base.
    const double heights[] = {0, 4, 31, 9};
    CTQEntityArray dimensions;
    for (int length : row.order) dimensions.Add(rotated(at2d(0, 0), at2d(length, 0), heights[length / 10]));
    ASSERT_TRUE(chain.collectFrom(dimensions));
    ASSERT_EQ(chain.elements().size(), 3u);
    if (row.entered > 0.0) chain.setSpacing(row.entered);
    EXPECT_DOUBLE_EQ(real("DIMDLI"), row.dimdli);
    CTQDimstyle style(text("DIMSTYLE").c_str());
    EXPECT_DOUBLE_EQ(style.find(43) ? style.getReal() : -1, row.dimdli);
    chain.respace();
    for (int k = 0; k < 3; ++k) {
      CTQDimension& d = chain.elements()[static_cast<size_t>(k)]->dimension();
      EXPECT_NEAR(chain.elements()[static_cast<size_t>(k)]->length(), 10.0 * (k + 1), 1e-9);
      EXPECT_NEAR(lineY(d), 4.0 + row.step * k, 1e-9);
      EXPECT_NEAR(d.getTextPosition().y - lineY(d), 0.0, 1e-9) << "the text moves with its line";
    }
  }
}

TEST_F(ChainSpacingTest, OnlyDimensionsOfTheChainAreTaken) {
  CTQDimSpacing chain;
  CTQEntityArray dimensions;
  dimensions.Add(rotated(at2d(0, 0), at2d(10, 0), 5));
  dimensions.Add(angular(at2d(0, 0), 0.0, 0.5, 8.0));        // another kind
  dimensions.Add(rotated(at2d(50, 0), at2d(60, 0), 5));         // no point in common
  dimensions.Add(rotated(at2d(0, 0), at2d(30, 0), 9));
  CTQRadialDimension radius;                               // not a chain kind at all
  ASSERT_TRUE(radius.create(at2d(0, 0), at2d(5, 0), ""));
  dimensions.Add(new CTQRadialDimension);
  dimensions[4]->open(radius.getEntityName());
  ASSERT_TRUE(chain.collectFrom(dimensions));
  ASSERT_EQ(chain.elements().size(), 2u);
  EXPECT_TRUE(chain.referencePoint().isEqualWithin(at2d(0, 0), tqDefaultTol));
  // A chain of one stays where it is.
  CTQDimSpacing single;
  CTQEntityArray one;
  one.Add(rotated(at2d(0, 0), at2d(10, 0), 5));
  ASSERT_TRUE(single.collectFrom(one));
  single.respace();
  EXPECT_DOUBLE_EQ(lineY(single.elements()[0]->dimension()), 5.0);
}

TEST_F(ChainSpacingTest, AngularBaselineGetsGrowingRadii) {
  CTQDimSpacing chain;
  CTQEntityArray dimensions;
  // Angles 90, 30 and 60 degrees from a common first line, radii that say nothing.
  const CTQPoint3d vertex = at2d(100, 100);
  dimensions.Add(angular(vertex, 0.0, M_PI / 2, 11.0));
  dimensions.Add(angular(vertex, 0.0, M_PI / 6, 25.0));
  dimensions.Add(angular(vertex, 0.0, M_PI / 3, 18.0));
  ASSERT_TRUE(chain.collectFrom(dimensions));
  ASSERT_EQ(chain.elements().size(), 3u);
  chain.respace();
  const double expected[] = {25.0, 32.0, 39.0};
  const double angles[] = {M_PI / 6, M_PI / 3, M_PI / 2};
  for (int k = 0; k < 3; ++k) {
    auto* d = CTQ3PointAngularDimension::cast(&chain.elements()[static_cast<size_t>(k)]->dimension());
    ASSERT_TRUE(d);
    EXPECT_NEAR(chain.elements()[static_cast<size_t>(k)]->length(), angles[k], 1e-9);
    EXPECT_NEAR(d->getDefinitionPoint().distanceTo(vertex), expected[k], 1e-9);
  }
}

TEST_F(ChainSpacingTest, ContinuedChainsLandOnOneLine) {
  {
    CTQDimContSpacing chain;
    CTQEntityArray dimensions;
    dimensions.Add(rotated(at2d(0, 0), at2d(10, 0), 5));
    dimensions.Add(rotated(at2d(10, 0), at2d(25, 0), 9));
    dimensions.Add(angular(at2d(0, 0), 0.0, 0.5, 8.0));   // another kind: left out
    dimensions.Add(rotated(at2d(25, 0), at2d(30, 0), 12));
    ASSERT_TRUE(chain.collectFrom(dimensions));
    ASSERT_EQ(chain.elements().size(), 3u);
    chain.moveAllTo(at2d(17, 20));
    for (auto& element : chain.elements()) EXPECT_NEAR(lineY(element->dimension()), 20.0, 1e-9);
  }
  {
    CTQDimContSpacing chain;
    CTQEntityArray dimensions;
    const CTQPoint3d vertex = at2d(-50, 0);
    dimensions.Add(angular(vertex, 0.0, 0.4, 10.0));
    dimensions.Add(angular(vertex, 0.4, 0.9, 14.0));
    dimensions.Add(angular(at2d(0, 0), 0.9, 1.2, 14.0));   // another vertex: left out
    ASSERT_TRUE(chain.collectFrom(dimensions));
    ASSERT_EQ(chain.elements().size(), 2u);
    chain.moveAllTo(vertex + at2d(0, 30));
    for (auto& element : chain.elements()) {
      auto* d = CTQ3PointAngularDimension::cast(&element->dimension());
      EXPECT_NEAR(d->getDefinitionPoint().distanceTo(vertex), 30.0, 1e-9);
    }
  }
  {
    // Two-line angular dimensions: the vertex is where their lines meet, which neither line
    // reaches.
    CTQDimContSpacing chain;
    CTQEntityArray dimensions;
    const CTQPoint3d vertex = at2d(0, -100);
    auto ray = [&](double angle, double at) { return vertex + at2d(std::cos(angle), std::sin(angle)) * at; };
    for (const auto& [from, to] : {std::pair{0.0, 0.5}, std::pair{0.5, 1.1}}) {
      auto* d = new CTQ2LineAngularDimension;
      ASSERT_TRUE(d->create(ray(from, 5), ray(from, 20), ray(to, 5), ray(to, 20), ray((from + to) / 2, 12), ""));
      dimensions.Add(d);
    }
    ASSERT_TRUE(chain.collectFrom(dimensions));
    ASSERT_EQ(chain.elements().size(), 2u);
    EXPECT_TRUE(chain.referencePoint().isEqualWithin(vertex, CTQTol(1e-9, 1e-9)));
    chain.moveAllTo(vertex + at2d(0, 25));
    for (auto& element : chain.elements()) {
      auto* d = CTQ2LineAngularDimension::cast(&element->dimension());
      EXPECT_NEAR(d->getArcPoint().distanceTo(vertex), 25.0, 1e-9);
    }
  }
}

}  // namespace

namespace {

void writeDimstyle(const std::string& path, const char* gap) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  std::fprintf(file, "[Dimstyle]\n_zlq_dimmultgap=%s\n_zlq_dimosnap=33\n", gap);
  std::fclose(file);
}

}  // namespace

// The settings each dimension's end reads come from the configuration file once, not once a
// dimension, and again when the file changes.
TEST_F(ChainSpacingTest, SettingsAreReadOnceUntilTheFileChanges) {
  char folder[] = "/tmp/measura-settings-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string cfg = std::string(folder) + "/torqvane.cfg";
  writeDimstyle(cfg, "0.25");
  const CString saved = tqKernel().cfgFile;
  tqKernel().cfgFile = cfg.c_str();
  const long before = tqDimProfileReads();
  double gap = 0.0;
  int snap = 0;
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(tqDimProfileDist("Dimstyle", "_zlq_dimmultgap", &gap), 1);
    EXPECT_EQ(tqDimProfileInt("Dimstyle", "_zlq_dimosnap", &snap), 1);
    EXPECT_EQ(tqDimProfileInt("Dimstyle", "_zlq_none", &snap), 0);
  }
  EXPECT_EQ(tqDimProfileReads() - before, 3);
  EXPECT_EQ(gap, 0.25);
  EXPECT_EQ(snap, 33);
  writeDimstyle(cfg + ".new", "0.75");
  std::rename((cfg + ".new").c_str(), cfg.c_str());
  EXPECT_EQ(tqDimProfileDist("Dimstyle", "_zlq_dimmultgap", &gap), 1);
  EXPECT_EQ(gap, 0.75);
  EXPECT_EQ(tqDimProfileReads() - before, 4);
  tqKernel().cfgFile = saved;
  std::remove(cfg.c_str());
  rmdir(folder);
}
