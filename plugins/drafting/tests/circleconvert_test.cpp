// CCONVERT's pieces on a drawing of the host: the circles found by layer-name ending, a defined
// layer without a name skipped (its pattern would be "*", every circle), and Escape held down
// stopping the run before it changes anything.
#include <string>
#include <vector>

#include "circleconvert.h"
#include "cad/selection.h"
#include "cad/terminal.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/curves.h"
#include "draftfixture.h"
#include "win/keyboard.h"

namespace {

using drafttest::DraftTest;

// Names defined layers 4 and 7; layer 5 has no definition.
class PartlyNamedLayers : public drafttest::RecordingLayers {
 public:
  int getLayerName(int n, CString* name, int) override {
    if (n == 4) *name = "AXIS";
    else if (n == 7) *name = "HIDDEN";
    else return 0;
    return 1;
  }
};

class CircleConvertTest : public DraftTest {
 protected:
  void SetUp() override {
    DraftTest::SetUp();
    named = new PartlyNamedLayers;   // the registry's layer service from now on
  }
  static CTQEname circleOn(const char* layer, double radius) {
    CTQCircle circle;
    circle.createList({radius, 0, 0}, radius, {0, 0, 1});
    circle.setLayer(layer);
    circle.make();
    return circle.getEntityName();
  }
  static std::string layersOf(const CArray<CTQEname, const CTQEname&>& names) {
    std::string out;
    for (int i = 0; i < names.GetSize(); ++i) {
      CTQCircle circle;
      out += circle.open(names[i]) ? std::string(circle.getLayer()) + " " : std::string("? ");
    }
    return out;
  }
  PartlyNamedLayers* named = nullptr;
};

TEST_F(CircleConvertTest, FindsCirclesByLayerEndingAndSkipsAnUnnamedLayer) {
  for (const char* layer : {"CONTOUR", "HIDDEN", "AXIS", "PARTAXIS", "DIMENSION", "AXISX"}) circleOn(layer, 1.0);
  CTQLine line({0, 0, 0}, {1, 0, 0});
  line.setLayer("AXIS");
  line.make();
  CArray<CTQEname, const CTQEname&> found;
  tqCirclesToConvert(found);
  // Layer 4's circles first, then layer 7's; nothing for the unnamed layer 5, no line.
  EXPECT_EQ(layersOf(found), "AXIS PARTAXIS HIDDEN ");
}

TEST_F(CircleConvertTest, EscapeHeldStopsBeforeAnyChange) {
  CTQBlockDef marker;
  ASSERT_TRUE(marker.begin("zlcirtop", 0, {0, 0, 0}));
  CTQCircle unit;
  unit.createFromCenter({0, 0, 0}, 1.0, {0, 0, 1});
  ASSERT_TRUE(marker.end());
  CArray<CTQEname, const CTQEname&> circles;
  circles.Add(circleOn("HIDDEN", 2.5));
  circles.Add(circleOn("AXIS", 1.5));

  win::holdKey(VK_ESCAPE);
  EXPECT_EQ(tqConvertCircleList(circles), 0);
  win::releaseKey(VK_ESCAPE);
  EXPECT_EQ(layersOf(circles), "HIDDEN AXIS ");
  // The stop cancels the command: the command engine takes it when the command ends.
  EXPECT_TRUE(cad::takeLoopCancel());

  EXPECT_EQ(tqConvertCircleList(circles), 1);
  EXPECT_EQ(layersOf(circles), "? ? ");   // erased, each replaced by its marker
  ads_name all;
  resbuf* filter = acutBuildList(RTDXF0, "INSERT", RTNONE);
  ASSERT_EQ(acedSSGet("_X", nullptr, nullptr, filter, all), RTNORM);
  acutRelRb(filter);
  long count = 0;
  acedSSLength(all, &count);
  ASSERT_EQ(count, 2);
  const double scales[] = {2.5, 1.5};
  const char* layers[] = {"HIDDEN", "AXIS"};
  for (long i = 0; i < count; ++i) {
    ads_name e;
    acedSSName(all, i, e);
    CTQBlock reference;
    ASSERT_TRUE(reference.open(CTQEname(e)));
    EXPECT_DOUBLE_EQ(reference.getScale().x, scales[i]);
    EXPECT_DOUBLE_EQ(reference.getScale().z, scales[i]);
    EXPECT_EQ(std::string(reference.getLayer()), layers[i]);
  }
  acedSSFree(all);
}

// ARC2CIRCLE answers 3 when the pick or the keyword is cancelled, the arc untouched; 1 when the
// object picked is no arc (nothing changes).
TEST_F(CircleConvertTest, ArcToCircleAnswersStoppedOnCancel) {
  CTQArc arc;
  ASSERT_TRUE(arc.createFromCenter({0, 0, 0}, {0, 0, 1}, 10.0, 0.0, 1.5707963267948966));
  CTQLine line({20, 0, 0}, {30, 0, 0});
  line.make();
  struct Row {
    const char* answers;
    int result;
  } rows[] = {{"^C\n", kArcToCircleStopped}, {"7.0710678,7.0710678\n^C\n", kArcToCircleStopped},
              {"25,0\n", kArcToCircleDone}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answers);
    cad::commandLine().addScript(row.answers);
    EXPECT_EQ(tqArcToCircle(), row.result);
    CTQArc still;
    EXPECT_TRUE(still.open(arc.getEntityName()));
    EXPECT_DOUBLE_EQ(still.getEndAngle(), 1.5707963267948966);
  }
}

}  // namespace
