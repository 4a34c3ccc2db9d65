// XLLENGTH in this process with Escape pressed halfway through the progress: the lines changed
// before it keep their new length, the rest stay as they were, and no layer but the
// construction layer (also under a layer group) is touched.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "auxgeom_inprocess.h"
#include "auxlayer.h"
#include "cad/commandline.h"
#include "cad/entlist.h"
#include "common/curves.h"
#include "core/layersrv_impl.h"
#include "core/uisrv_impl.h"

namespace {

// The construction layer is "CONSTRUCTION" whatever the configuration says.
class NamedLayers : public CTQLayerSrv {
 public:
  int getLayerName(int n, CString* name, int) override {
    if (n != 3) return 0;
    *name = "CONSTRUCTION";
    return 1;
  }
};

// The progress meter presses Escape when it reaches the position.
class EscapeAt : public CTQUISrv {
 public:
  int setProgressMeterPos(int position) override {
    if (position >= escapeAt) win::holdKey(VK_ESCAPE);
    return CTQUISrv::setProgressMeterPos(position);
  }
  int escapeAt = 1000;
};

class LengthTest : public auxgeomtest::AuxgeomServices {
 protected:
  void SetUp() override {
    AuxgeomServices::SetUp();
    new NamedLayers;
    ui = new EscapeAt;
  }

  // A line (x, y)-(x + 10, y) on the layer; its name.
  CTQEname line(const char* layer, double x, double y) {
    ads_point start = {x, y, 0}, end = {x + 10, y, 0};
    resbuf* list = acutBuildList(RTDXF0, "LINE", 8, layer, 10, start, 11, end, RTNONE);
    EXPECT_EQ(acdbEntMake(list), RTNORM);
    acutRelRb(list);
    ads_name name;
    acdbEntLast(name);
    return CTQEname(name);
  }
  // Its ends "x1,y1 x2,y2".
  static std::string ends(const CTQEname& name) {
    CTQLine line;
    line.open(name);
    auto text = [](const CTQPoint3d& p) { return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)); };
    return text(line.getStartPoint()) + " " + text(line.getEndPoint());
  }

  EscapeAt* ui = nullptr;   // owned by the registry
};

}  // namespace

// Ten construction lines: Escape comes when the progress reaches 50, so the first five (in
// drawing order) are 40 long about their midpoints and the last five keep their ends. The
// lines on "XCONSTRUCTION" are never touched; "G$CONSTRUCTION" counts as the construction layer.
TEST_F(LengthTest, EscapeKeepsTheLinesChangedBeforeIt) {
  std::vector<CTQEname> lines;
  for (int i = 0; i < 10; ++i) lines.push_back(line(i == 3 ? "G$CONSTRUCTION" : "CONSTRUCTION", 0, i * 10));
  const CTQEname foreign = line("XCONSTRUCTION", 0, 200);
  ui->escapeAt = 50;
  cad::commandLine().addScript("40\n");
  EXPECT_EQ(tqAuxLength(), 0);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    const std::string y = std::to_string(i * 10);
    EXPECT_EQ(ends(lines[i]), i < 5 ? "25," + y + " -15," + y : "0," + y + " 10," + y);
  }
  EXPECT_EQ(ends(foreign), "0,200 10,200");
  // Without Escape every construction line changes.
  win::releaseAllKeys();
  ui->escapeAt = 1000;
  cad::commandLine().addScript("20\n");
  EXPECT_EQ(tqAuxLength(), 1);
  EXPECT_EQ(ends(lines[9]), "15,90 -5,90");
  EXPECT_EQ(ends(foreign), "0,200 10,200");
}
