// -BHATCH and -BOUNDARY driven as the drafting plug-ins send them: a flange with four bolt holes
// hatched as one hatch of five loops, regions and polylines of its loops, texts as islands, the
// pattern file, layers that are off, and the points that find no loop (nothing made).
#include <cmath>
#include <cstdlib>
#include <unistd.h>

#include "cad/commands.h"
#include "cad/dimensions.h"
#include "cad/selection.h"
#include "cad/hatch.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "cad/sysvars.h"
#include "cad/text.h"
#include "cad/dxf.h"
#include "editor_fixture.h"
#include "testsupport/process.h"
#include "win/files.h"

namespace {

using editortest::EditorTest;

using cad::kPi;
// The flange's outline: 120 square with corners rounded by 10; its bolt holes have radius 6.
const double kOutlineArea = 120.0 * 120.0 - 4 * (100 - 25 * kPi);
const double kHoleArea = 36 * kPi;

class BoundaryCommandsTest : public EditorTest {
 protected:
  void flange() {
    line(10, 0, 110, 0);
    append(new AcDbArc(AcGePoint3d(110, 10, 0), 10, 1.5 * kPi, 2 * kPi));
    line(120, 10, 120, 110);
    append(new AcDbArc(AcGePoint3d(110, 110, 0), 10, 0, 0.5 * kPi));
    line(110, 120, 10, 120);
    append(new AcDbArc(AcGePoint3d(10, 110, 0), 10, 0.5 * kPi, kPi));
    line(0, 110, 0, 10);
    append(new AcDbArc(AcGePoint3d(10, 10, 0), 10, kPi, 1.5 * kPi));
    for (auto [x, y] : {std::pair{20.0, 20.0}, {100.0, 20.0}, {100.0, 100.0}, {20.0, 100.0}}) holes.push_back(circle(x, y, 6));
  }
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
    std::vector<AcDbObjectId> ids = btr->entityIds();
    btr->close();
    for (AcDbObjectId id : ids) {
      AcDbEntity* e = nullptr;
      if (id.isErased() || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      if (T* t = T::cast(e)) out.push_back(t);
      else e->close();
    }
    return out;
  }
  template <class T>
  static void closeAll(std::vector<T*>& v) {
    for (T* t : v) t->close();
  }
  std::vector<AcDbObjectId> holes;
};

// The drafting plug-in's hatch call: "_-bhatch" "_p" "_u" angle spacing crossed, points, Enter.
TEST_F(BoundaryCommandsTest, FlangeWithFourBoltHolesIsOneHatchOfFiveLoops) {
  flange();
  run("_-bhatch _p _u 45 5 _n _none 60,10\n\n");
  auto hatches = all<AcDbHatch>();
  ASSERT_EQ(hatches.size(), 1u) << transcript();
  AcDbHatch* h = hatches[0];
  EXPECT_EQ(h->numLoops(), 5);
  EXPECT_EQ(h->patternType(), AcDbHatch::kUserDefined);
  EXPECT_NEAR(h->patternAngle(), kPi / 4, 1e-12);
  EXPECT_DOUBLE_EQ(h->patternSpace(), 5);
  EXPECT_FALSE(h->patternDouble());
  EXPECT_EQ(h->hatchStyle(), AcDbHatch::kNormal);
  EXPECT_EQ(h->loopAt(0).flags & AcDbHatch::kExternal, AcDbHatch::kExternal);
  EXPECT_EQ(h->loopAt(0).points.size(), 8u);  // four sides, four corner arcs
  for (int i = 1; i < 5; ++i) {  // a hole: one whole circle
    ASSERT_EQ(h->loopAt(i).edges.size(), 1u);
    EXPECT_EQ(h->loopAt(i).edges[0].type, AcDbHatch::kCirArc);
    EXPECT_DOUBLE_EQ(h->loopAt(i).edges[0].radius, 6);
  }
  // The pattern lines stay inside the flange and out of the holes.
  auto segs = h->hatchSegments();
  EXPECT_GT(segs.size(), 30u);
  for (const auto& [a, b] : segs) {
    AcGePoint3d m = a + (b - a) * 0.5;
    EXPECT_TRUE(m.x > -1e-6 && m.x < 120 + 1e-6 && m.y > -1e-6 && m.y < 120 + 1e-6);
    for (auto [x, y] : {std::pair{20.0, 20.0}, {100.0, 20.0}, {100.0, 100.0}, {20.0, 100.0}})
      EXPECT_GT(std::hypot(m.x - x, m.y - y), 6 - 0.1);
  }
  closeAll(hatches);
  EXPECT_EQ(cad::getSysVarText("HPNAME"), "_USER");
}

// The loops are looked for among the entities near the point first: a drawing 10 000 wide
// (one line far away) still gives the flange with its holes at a point between the holes, and
// the hole alone at a point inside one, as when everything shown is searched.
TEST_F(BoundaryCommandsTest, LoopsNearThePointAreThoseOfEverythingShown) {
  flange();
  line(10000, 10000, 10001, 10000);
  run("_-bhatch _p _u 0 5 _n _none 60,10\n\n_-bhatch _p _u 0 5 _n _none 21,21\n\n");
  auto hatches = all<AcDbHatch>();
  ASSERT_EQ(hatches.size(), 2u) << transcript();
  EXPECT_EQ(hatches[0]->numLoops(), 5);
  EXPECT_EQ(hatches[0]->loopAt(0).points.size(), 8u);
  ASSERT_EQ(hatches[1]->numLoops(), 1);
  ASSERT_EQ(hatches[1]->loopAt(0).edges.size(), 1u);
  EXPECT_DOUBLE_EQ(hatches[1]->loopAt(0).edges[0].radius, 6);
  closeAll(hatches);
}

TEST_F(BoundaryCommandsTest, CrossedHatchAndTwoPointsInOneHatch) {
  flange();
  run("_-bhatch _p _u 0 4 _y _none 60,60 _none 20,20 _none 60,61\n\n");
  auto hatches = all<AcDbHatch>();
  ASSERT_EQ(hatches.size(), 1u);
  EXPECT_EQ(hatches[0]->numLoops(), 6);  // the flange with its holes, one hole again as an area
  EXPECT_TRUE(hatches[0]->patternDouble());
  EXPECT_EQ(hatches[0]->patternLines().size(), 2u);
  closeAll(hatches);
}

TEST_F(BoundaryCommandsTest, PatternOfThePatternFile) {
  std::string pat;
  ASSERT_TRUE(win::readFile(std::string(std::getenv("TORQVANE_SOURCE")) + "/data/bin/cadhost.pat", pat));
  ASSERT_TRUE(root.write("bin/cadhost.pat", pat));
  flange();
  run("_-bhatch _p ANSI31 2 15 _none 60,10\n\n");
  auto hatches = all<AcDbHatch>();
  ASSERT_EQ(hatches.size(), 1u) << transcript();
  AcDbHatch* h = hatches[0];
  EXPECT_STREQ(h->patternName(), "ANSI31");
  EXPECT_EQ(h->patternType(), AcDbHatch::kPreDefined);
  ASSERT_EQ(h->patternLines().size(), 1u);
  const auto& l = h->patternLines()[0];
  EXPECT_NEAR(l.angle, kPi / 3, 1e-12);  // 45 degrees of the file, turned by 15
  EXPECT_NEAR(std::hypot(l.offset.x, l.offset.y), 2 * 3.175, 1e-12);
  EXPECT_NEAR(l.offset.x * std::cos(l.angle) + l.offset.y * std::sin(l.angle), 0, 1e-12);  // across the lines
  EXPECT_EQ(h->numLoops(), 5);
  closeAll(hatches);
  run("_-bhatch _p NOSUCH _none 60,10\n\n");
  EXPECT_NE(transcript().find("Pattern \"NOSUCH\" is not in the pattern file."), std::string::npos);
}

// Texts and dimension texts are islands by their boxes (0.6 x height a character, 1 x height
// tall).
TEST_F(BoundaryCommandsTest, TextsAreIslandsByTheirBoxes) {
  line(0, 0, 100, 0);
  line(100, 0, 100, 50);
  line(100, 50, 0, 50);
  line(0, 50, 0, 0);
  append(new AcDbText(AcGePoint3d(20, 20, 0), "FLANGE", AcDbObjectId(), 5, 0));
  run("_-bhatch _p _u 45 2 _n _none 5,5\n\n");
  auto hatches = all<AcDbHatch>();
  ASSERT_EQ(hatches.size(), 1u);
  ASSERT_EQ(hatches[0]->numLoops(), 2);
  const auto& box = hatches[0]->loopAt(1).points;
  ASSERT_EQ(box.size(), 4u);
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (const auto& p : box) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  EXPECT_NEAR(x0, 20, 1e-9);
  EXPECT_NEAR(x1, 20 + 6 * 0.6 * 5, 1e-9);
  EXPECT_NEAR(y0, 20, 1e-9);
  EXPECT_NEAR(y1, 25, 1e-9);
  closeAll(hatches);
}

// A dimension inside counts by the box of its text only (its lines are no boundaries).
TEST_F(BoundaryCommandsTest, DimensionTextsAreIslands) {
  line(0, 0, 100, 0);
  line(100, 0, 100, 60);
  line(100, 60, 0, 60);
  line(0, 60, 0, 0);
  append(new AcDbRotatedDimension(0, AcGePoint3d(20, 20, 0), AcGePoint3d(80, 20, 0), AcGePoint3d(20, 35, 0)));
  run("_-bhatch _p _u 45 2 _n _none 5,5\n\n");
  auto hatches = all<AcDbHatch>();
  ASSERT_EQ(hatches.size(), 1u) << transcript();
  ASSERT_EQ(hatches[0]->numLoops(), 2);
  const auto& box = hatches[0]->loopAt(1).points;
  ASSERT_EQ(box.size(), 4u);
  double cx = 0, cy = 0;
  for (const auto& p : box) cx += p.x / 4, cy += p.y / 4;
  EXPECT_NEAR(cx, 50, 1e-6);  // the measurement "60.0000" centred in the dimension line
  EXPECT_NEAR(cy, 35, 1e-6);
  EXPECT_NEAR(std::fabs(box[1].x - box[0].x) + std::fabs(box[2].x - box[1].x), 7 * 0.6 * 0.18, 1e-6);  // DIMTXT 0.18
  closeAll(hatches);
}

// Boundaries come from layers that are on: holes on a layer switched off are not islands.
TEST_F(BoundaryCommandsTest, LayersThatAreOffGiveNoBoundaries) {
  flange();
  run("-LAYER _n HOLES \n");
  for (AcDbObjectId id : holes) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    e->setLayer("HOLES");
    e->close();
  }
  run("-LAYER _off HOLES \n_-bhatch _p _u 45 5 _n _none 60,10\n\n");
  auto hatches = all<AcDbHatch>();
  ASSERT_EQ(hatches.size(), 1u) << transcript();
  EXPECT_EQ(hatches[0]->numLoops(), 1);
  closeAll(hatches);
}

// A point outside everything, on a boundary, or inside a loop with a gap: said, nothing made.
TEST_F(BoundaryCommandsTest, PointsWithoutALoopMakeNothing) {
  flange();
  line(200, 0, 260, 0);  // a loop with a gap of 0.5 on its left side
  line(260, 0, 260, 40);
  line(260, 40, 200, 40);
  line(200, 40, 200, 0.5);
  struct Row {
    const char* point;
    const char* why;
  } rows[] = {
      {"-20,50", "outside every loop"},       // 1
      {"60,0", "on the flange's bottom side"}, // 2
      {"26,20", "on a bolt hole"},            // 3
      {"230,20", "inside the loop with a gap"}, // 4
  };
  for (const auto& r : rows) {
    int before = countEntities();
    size_t said = transcript().size();
    run(std::string("_-bhatch _p _u 45 5 _n _none ") + r.point + "\n\n");
    run(std::string("_-boundary _none ") + r.point + "\n\n");
    EXPECT_EQ(countEntities(), before) << r.why;
    std::string text = transcript().substr(said);
    EXPECT_NE(text.find("No closed boundary around that point."), std::string::npos) << r.why << text;
    EXPECT_NE(text.find("No hatch made."), std::string::npos) << r.why;
    EXPECT_NE(text.find("BOUNDARY created no boundary."), std::string::npos) << r.why;
  }
  int before = countEntities();
  run("_-bhatch _p _u 45 5 _n _none 60,10 ^C\n");  // cancelled: nothing either
  EXPECT_EQ(countEntities(), before);
}

// The visibility outline's call: advanced options, a new boundary set, islands, regions, a point
// outside the geometry inside a circle around it. The regions are the circle and the outer
// contour of the geometry (the flange's outline; its holes are not islands of the circle).
TEST_F(BoundaryCommandsTest, BoundaryRegionsOfTheVisibilityOutline) {
  flange();
  circle(60, 60, 120);
  run("_-boundary _a _b _n W -70,-70 190,190\n _i _y _o _r\n _none 140,140\n\n");
  auto regions = all<AcDbRegion>();
  ASSERT_EQ(regions.size(), 2u) << transcript();
  double a0 = 0, a1 = 0;
  ASSERT_EQ(regions[0]->getArea(a0), Acad::eOk);
  ASSERT_EQ(regions[1]->getArea(a1), Acad::eOk);
  // The regions keep their outlines as 64 chords a turn: within 0.2 per cent of the true areas.
  EXPECT_NEAR(a0, kPi * 120 * 120, 2e-3 * kPi * 120 * 120);
  EXPECT_NEAR(a1, kOutlineArea, 2e-3 * kOutlineArea);
  closeAll(regions);
  EXPECT_NE(transcript().find("BOUNDARY created 2 regions"), std::string::npos);
}

// The same through acedCommand with a selection set, as the visibility-outline command sends it.
std::vector<AcDbObjectId> gOutlineSet;
void visibilityOutlineCall() {
  ads_name ss, e;
  acedSSAdd(nullptr, nullptr, ss);
  for (AcDbObjectId id : gOutlineSet) {
    acdbGetAdsName(e, id);
    acedSSAdd(e, ss, ss);
  }
  ads_point p = {140, 140, 0};
  acedCommand(RTSTR, "_-boundary", RTSTR, "_a", RTSTR, "_b", RTSTR, "_n", RTPICKS, ss, RTSTR, "", RTSTR, "_i", RTSTR,
              "_y", RTSTR, "_o", RTSTR, "_r", RTSTR, "", RTSTR, "_none", RT3DPOINT, p, RTSTR, "", RTNONE);
  acedSSFree(ss);
}

TEST_F(BoundaryCommandsTest, BoundaryThroughCommandCallWithASelectionSet) {
  flange();
  AcDbObjectId around = circle(60, 60, 120);
  circle(300, 300, 10);  // not in the set: no island
  gOutlineSet.clear();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  for (AcDbObjectId id : ms->entityIds())
    if (id != around) gOutlineSet.push_back(id);
  ms->close();
  gOutlineSet.pop_back();  // the far circle
  gOutlineSet.push_back(around);
  acedRegCmds->addCommand("TEST", "ADDVISCALL", "ADDVISCALL", ACRX_CMD_MODAL, visibilityOutlineCall);
  run("ADDVISCALL\n");
  auto regions = all<AcDbRegion>();
  ASSERT_EQ(regions.size(), 2u) << transcript();
  double a = 0;
  ASSERT_EQ(regions[1]->getArea(a), Acad::eOk);
  EXPECT_NEAR(a, kOutlineArea, 2e-3 * kOutlineArea);
  closeAll(regions);
}

// A block reference counts by what it shows where it is placed: a square with a round hole,
// inserted moved, turned by 90 degrees and doubled, gives both loops in place.
TEST_F(BoundaryCommandsTest, PlacedBlockReferenceGivesItsLoopsInPlace) {
  run("(entmake '((0 . \"BLOCK\") (2 . \"SQ\") (70 . 0) (10 0.0 0.0 0.0)))\n"
      "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))\n"
      "(entmake '((0 . \"LINE\") (10 10.0 0.0 0.0) (11 10.0 10.0 0.0)))\n"
      "(entmake '((0 . \"LINE\") (10 10.0 10.0 0.0) (11 0.0 10.0 0.0)))\n"
      "(entmake '((0 . \"LINE\") (10 0.0 10.0 0.0) (11 0.0 0.0 0.0)))\n"
      "(entmake '((0 . \"CIRCLE\") (10 5.0 5.0 0.0) (40 . 2.0)))\n"
      "(entmake '((0 . \"ENDBLK\")))\n"
      "-INSERT SQ 100,50 2 2 90\n"
      "_-boundary _a _o _r\n _none 82,52\n\n");
  auto regions = all<AcDbRegion>();
  ASSERT_EQ(regions.size(), 2u) << transcript();
  double outer = 0, hole = 0;
  ASSERT_EQ(regions[0]->getArea(outer), Acad::eOk);
  ASSERT_EQ(regions[1]->getArea(hole), Acad::eOk);
  EXPECT_NEAR(outer, 400.0, 1e-9);
  EXPECT_NEAR(hole, 16 * kPi, 2e-3 * 16 * kPi);
  AcDbExtents box;
  ASSERT_EQ(regions[0]->getGeomExtents(box), Acad::eOk);
  EXPECT_NEAR(box.minPoint().x, 80, 1e-9);
  EXPECT_NEAR(box.maxPoint().y, 70, 1e-9);
  closeAll(regions);
}

// A closed spline of eight fit points bounds the curve through them (1 909.24, numpy's periodic
// cubic in platform/cad/tests/curves/fit_splines.py), not the polygon of its fit points (1 717.5).
TEST_F(BoundaryCommandsTest, AFitPointSplineBoundsTheCurveThroughItsPoints) {
  run("(entmake '((0 . \"SPLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbSpline\") (70 . 9) (71 . 3) (74 . 8)"
      " (11 25.0 0.0 0.0) (11 17.0 18.0 0.0) (11 0.0 26.0 0.0) (11 -19.0 16.0 0.0) (11 -24.0 0.0 0.0)"
      " (11 -16.0 -17.0 0.0) (11 0.0 -23.0 0.0) (11 18.0 -19.0 0.0)))\n"
      "_-boundary _a _o _r\n _none 0,0\n\n");
  auto regions = all<AcDbRegion>();
  ASSERT_EQ(regions.size(), 1u) << transcript();
  double area = 0;
  ASSERT_EQ(regions[0]->getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 1909.24, 2e-3 * 1909.24);
  closeAll(regions);
}

TEST_F(BoundaryCommandsTest, BoundaryRegionsAndPolylinesOfTheFlange) {
  flange();
  run("_-boundary _a _o _r\n _none 60,10\n\n");
  auto regions = all<AcDbRegion>();
  ASSERT_EQ(regions.size(), 5u) << transcript();
  double area = 0;
  ASSERT_EQ(regions[0]->getArea(area), Acad::eOk);
  EXPECT_NEAR(area, kOutlineArea, 2e-3 * kOutlineArea);
  for (size_t i = 1; i < 5; ++i) {
    ASSERT_EQ(regions[i]->getArea(area), Acad::eOk);
    EXPECT_NEAR(area, kHoleArea, 2e-3 * kHoleArea);
  }
  // Regions are boundaries too (their outlines are chords): take them away again.
  for (AcDbRegion* r : regions) {
    ASSERT_EQ(r->upgradeOpen(), Acad::eOk);
    r->erase();
  }
  closeAll(regions);
  // Without islands, as closed polylines (the default): one, with four corner bulges.
  run("_-boundary _a _i _n\n _none 60,10\n\n");
  auto plines = all<AcDbPolyline>();
  ASSERT_EQ(plines.size(), 1u);
  EXPECT_TRUE(plines[0]->isClosed());
  ASSERT_EQ(plines[0]->numVerts(), 8u);
  int bulges = 0;
  for (unsigned i = 0; i < 8; ++i) {
    double b = 0;
    plines[0]->getBulgeAt(i, b);
    if (b != 0) {
      ++bulges;
      EXPECT_NEAR(std::fabs(b), std::tan(kPi / 8), 1e-12);
    }
  }
  EXPECT_EQ(bulges, 4);
  closeAll(plines);
}

std::string sourceFile(const std::string& relative) {
  const char* src = std::getenv("TORQVANE_SOURCE");
  return std::string(src ? src : ".") + "/" + relative;
}

bool have(const std::string& program, const std::string& pythonModules = "") {
  if (access(program.c_str(), X_OK) != 0) return false;
  return pythonModules.empty() ||
         testsupport::runProgram({program, "-c", "import " + pythonModules}) == 0;
}

// The flanges of flange.scr drawn, hatched (user lines and ANSI31) and outlined by the cadhost
// program: the saved drawing read back, audited by ezdxf with the hatch lines it makes inside the
// flange, and drawn by LibreCAD (its PDF turned into a PNG to look at).
TEST(BoundaryDrawing, FlangesSavedHatchedAndShownByOtherPrograms) {
  win::test::TempRoot root;
  std::string pat;
  ASSERT_TRUE(win::readFile(sourceFile("data/bin/cadhost.pat"), pat));
  ASSERT_TRUE(root.write("bin/cadhost.pat", pat));
  const std::string dir = sourceFile("platform/cad/editor/tests/boundary/");
  const std::string dxf = root.native("flange.dxf"), said = root.native("flange.txt");
  ASSERT_EQ(testsupport::runProgram({std::string(std::getenv("TORQVANE_INSTALL")) + "/bin/cadhost", "--root", root.path(),
                                     "--new", "Flange", "--script", dir + "flange.scr", "--save", dxf, "--transcript",
                                     said}),
            0);
  EXPECT_NE(root.read("flange.txt").find("BOUNDARY created 5 regions"), std::string::npos);
  {
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dxf.c_str()), Acad::eOk);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    std::vector<AcDbObjectId> ids = ms->entityIds();
    ms->close();
    int hatches = 0, regions = 0;
    for (AcDbObjectId id : ids) {
      AcDbEntity* e = nullptr;
      ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
      if (auto* h = AcDbHatch::cast(e)) {
        ++hatches;
        EXPECT_EQ(h->numLoops(), 5);
      } else if (auto* r = AcDbRegion::cast(e)) {
        ++regions;  // the outline comes back with the drawing
        double area = 0;
        EXPECT_EQ(r->getArea(area), Acad::eOk);
        EXPECT_GT(area, 0);
      }
      e->close();
    }
    EXPECT_EQ(hatches, 2);
    EXPECT_EQ(regions, 5);
  }
  if (have("/usr/bin/python3", "ezdxf, shapely, PIL")) {
    std::string out = root.native("ezdxf.txt");
    EXPECT_EQ(testsupport::runProgram({"/usr/bin/python3", dir + "check_flange.py", dxf, root.native("flange-ezdxf.png")},
                                      "/dev/null", out),
              0)
        << root.read("ezdxf.txt");
    EXPECT_EQ(root.read("ezdxf.txt").rfind("ok: ", 0), 0u) << root.read("ezdxf.txt");
  }
  if (have("/usr/bin/librecad") && have("/usr/bin/python3", "PIL, numpy")) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string pdf = root.native("flange.pdf");
    EXPECT_EQ(testsupport::runProgram({"/usr/bin/librecad", "dxf2pdf", "-a", "-o", pdf, dxf}), 0);
    std::string out = root.native("pdf.txt");
    ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", dir + "pdf_to_png.py", pdf, root.native("flange-librecad.png")},
                                      "/dev/null", out),
              0);
    // The outlines and the text are some 90 strokes; LibreCAD draws ANSI31 by its name, with
    // some 200 lines more (user-defined lines it does not draw).
    EXPECT_GT(std::stoi(root.read("pdf.txt")), 250) << root.read("pdf.txt");
  }
}

}  // namespace
