// Geometry editing in this process: the stretch direction at either end of rotated and aligned
// dimensions, windows mirrored across the dimension's axis, corner offsets kept under keys 13
// and 14 (only whole groups of four), the window set that starts active, and the grip and
// aperture sizes from the view and the pixel variables.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cad/entlist.h"
#include "common/dimkinds.h"
#include "core/kernelsrv_impl.h"
#include "core/utilssrv_impl.h"
#include "dimfixture.h"
#include "geomedit.h"
#include "stretchedit.h"

namespace {

using dimtest::DimTest;

CTQPoint3d Pt(double x, double y) { return CTQPoint3d(x, y, 0.0); }

class GeomEditTest : public DimTest {
 protected:
  void SetUp() override {
    DimTest::SetUp();
    new CTQUtilsSrv;   // owned by the registry
    new CTQKernelSrv;
  }
  static std::string xy(const CTQPoint3d& p) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.4g,%.4g", std::fabs(p.x) < 1e-9 ? 0.0 : p.x,
                  std::fabs(p.y) < 1e-9 ? 0.0 : p.y);
    return buffer;
  }
};

TEST_F(GeomEditTest, StretchDirectionPointsAwayFromTheOtherEnd) {
  struct Row {
    bool aligned;
    CTQPoint3d a, b, line;
    double rotation;
    bool swapEnds;   // the end at group 14 active
    const char* expected;
  };
  // clang-format off
  const Row rows[] = {
      {false, Pt(0, 0),  Pt(10, 0), Pt(10, 5),  0.0,      false, "-1,0"},
      {false, Pt(0, 0),  Pt(10, 0), Pt(10, 5),  0.0,      true,  "1,0"},
      {false, Pt(10, 0), Pt(0, 0),  Pt(0, 5),   0.0,      false, "1,0"},    // drawn right to left
      {false, Pt(0, 0),  Pt(0, 10), Pt(-5, 10), M_PI / 2, false, "0,-1"},   // vertical
      {false, Pt(0, 0),  Pt(8, 6),  Pt(8, 9),   0.0,      true,  "1,0"},    // horizontal of a slanted pair
      {true,  Pt(0, 0),  Pt(8, 6),  Pt(5, 10),  0.0,      false, "-0.8,-0.6"},
      {true,  Pt(0, 0),  Pt(8, 6),  Pt(5, 10),  0.0,      true,  "0.8,0.6"},
  };
  // clang-format on
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Row& row = rows[i];
    std::unique_ptr<CTQAlignedDimension> d;
    if (row.aligned) {
      d = std::make_unique<CTQAlignedDimension>();
      ASSERT_TRUE(d->create(row.a, row.b, row.line, ""));
    } else {
      auto rotated = std::make_unique<CTQRotatedDimension>();
      ASSERT_TRUE(rotated->create(row.a, row.b, row.line, row.rotation, ""));
      d = std::move(rotated);
    }
    CTQDimStretchEdit edit(*d);
    ASSERT_TRUE(edit.prepare());
    EXPECT_EQ(edit.activeSet()->id(), 13);
    if (row.swapEnds) edit.swap();
    CTQPoint3d direction;
    ASSERT_TRUE(edit.direction(direction));
    EXPECT_EQ(xy(direction), row.expected);
  }
}

TEST_F(GeomEditTest, MirroredWindowsAndStoredOffsets) {
  // A window right of the origin, mirrored across the Y axis and across a 30 degree line.
  CTQPointArray window;
  for (const CTQPoint3d& p : {Pt(1, -1), Pt(3, -1), Pt(3, 2), Pt(1, 2)}) window.Add(p);
  struct Row {
    CTQPoint3d axis;
    const char* expected;
  };
  const Row rows[] = {
      {Pt(0, 1), "-1,-1 -3,-1 -3,2 -1,2"},
      {Pt(0, -4), "-1,-1 -3,-1 -3,2 -1,2"},   // either sense, any length
      {Pt(1, 0), "1,1 3,1 3,-2 1,-2"},
      {Pt(std::cos(M_PI / 6), std::sin(M_PI / 6)), "-0.366,1.366 0.634,3.098 3.232,1.598 2.232,-0.134"},
  };
  for (const Row& row : rows) {
    CTQPointArray mirrored;
    tqMirrorOffsets(row.axis, window, mirrored);
    std::string all;
    for (int i = 0; i < mirrored.GetSize(); ++i) all += (i ? " " : "") + xy(mirrored[i]);
    EXPECT_EQ(all, row.expected);
  }
  // A window with a zero offset at its first corner is left out.
  CTQPointArray degenerate, none;
  for (const CTQPoint3d& p : {Pt(0, 0), Pt(3, -1), Pt(3, 2), Pt(1, 2)}) degenerate.Add(p);
  tqMirrorOffsets(Pt(0, 1), degenerate, none);
  EXPECT_EQ(none.GetSize(), 0);

  // Keys 13 and 14 keep whole windows only; a key holding fewer than four points gives none.
  CTQRotatedDimension d;
  ASSERT_TRUE(d.create(Pt(0, 0), Pt(10, 0), Pt(10, 5), 0.0, ""));
  CTQPointArray two, six, three;
  for (int i = 0; i < 6; ++i) six.Add(Pt(i, i + 1));
  for (int i = 0; i < 3; ++i) three.Add(Pt(-i, 0));
  tqSaveWindowOffsets(d.getEntityName(), 13, six);
  tqSaveWindowOffsets(d.getEntityName(), 14, three);
  CTQPointArray read13, read14;
  tqLoadWindowOffsets(d.getEntityName(), 13, read13);
  tqLoadWindowOffsets(d.getEntityName(), 14, read14);
  ASSERT_EQ(read13.GetSize(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(xy(read13[i]), xy(six[i]));
  EXPECT_EQ(read14.GetSize(), 0);
  // Replacing a key keeps the other.
  tqSaveWindowOffsets(d.getEntityName(), 14, window);
  CTQPointArray again13, again14;
  tqLoadWindowOffsets(d.getEntityName(), 13, again13);
  tqLoadWindowOffsets(d.getEntityName(), 14, again14);
  EXPECT_EQ(again13.GetSize(), 4);
  ASSERT_EQ(again14.GetSize(), 4);
  EXPECT_EQ(xy(again14[2]), "3,2");

  // With windows only at group 14, that end starts active; its windows stand at its origin.
  CTQPointArray empty;
  tqSaveWindowOffsets(d.getEntityName(), 13, empty);
  {
    CTQDimStretchEdit edit(d);
    ASSERT_TRUE(edit.prepare());
    EXPECT_EQ(edit.activeSet()->id(), 14);
    ASSERT_EQ(edit.activeSet()->windows().size(), 1u);
    EXPECT_EQ(xy(edit.activeSet()->windows()[0]->corner(2)), "13,2");
    // Mirrored into the other end across the extension line direction of 14.
    edit.mirrorIntoOther();
    ASSERT_EQ(edit.otherSet()->windows().size(), 1u);
    EXPECT_EQ(xy(edit.otherSet()->windows()[0]->corner(2)), "-3,2");
  }
  // The edit's markers, frames and grips are gone with it: only the dimension is left.
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  EXPECT_TRUE(CTQEname(last) == d.getEntityName());
}

TEST_F(GeomEditTest, GripAndApertureFollowTheViewAndThePixelSizes) {
  const double unitsPerPixel = [] {
    resbuf view{}, screen{};
    acedGetVar("VIEWSIZE", &view);
    acedGetVar("SCREENSIZE", &screen);
    return view.resval.rreal / screen.resval.rpoint[1];
  }();
  ASSERT_GT(unitsPerPixel, 0.0);
  for (int pixels : {1, 3, 10}) {
    setInt("PICKBOX", pixels);
    setInt("GRIPSIZE", pixels + 2);
    EXPECT_NEAR(tqPickAperture(), unitsPerPixel * pixels, 1e-12);
    EXPECT_NEAR(tqPixelsToDrawing("GRIPSIZE", 3), unitsPerPixel * (pixels + 2), 1e-12);
  }
  // A grip is hit within the corner of its square.
  setInt("GRIPSIZE", 4);
  CTQStretchGrip grip(Pt(5, 5), tqPixelsToDrawing("GRIPSIZE", 3));
  const double h = grip.halfSize();
  EXPECT_TRUE(grip.hits(Pt(5 + h, 5 + h)));
  EXPECT_FALSE(grip.hits(Pt(5 + 1.5 * h, 5 + h)));
  ASSERT_EQ(grip.lines().GetSize(), 4);
  CTQLine* first = CTQLine::cast(grip.lines()[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(xy(first->getStartPoint()), xy(Pt(5 - h, 5 - h)));
  EXPECT_EQ(xy(first->getEndPoint()), xy(Pt(5 - h, 5 + h)));
}

}  // namespace
