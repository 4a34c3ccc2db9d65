// The construction routines in this process: tangent points and points across a vector against
// an independent computation, the distance-list input answered from the host's input, the circle
// pick through nesting blocks, and the geometry of the angle, bisector and automatic commands.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "auxgeom_inprocess.h"
#include "auxinput.h"
#include "auxlines.h"
#include "cad/commandline.h"
#include "cad/documents.h"
#include "common/curves.h"
#include "common/optbarsrv.h"
#include "common/wrappers.h"
#include "core/registry.h"
#include "core/uisrv_impl.h"
#include "core/utilssrv_impl.h"
#include "testsupport/process.h"
#include "testsupport/probe.h"

namespace {

using namespace auxgeomtest;
using testsupport::env;
using testsupport::readText;

std::string source(const std::string& file) {
  return env("TORQVANE_SOURCE") + "/plugins/constructionlines/tests/" + file;
}

std::string show(const CTQPointArray& points) {
  std::string out;
  for (int i = 0; i < points.GetSize(); ++i) out += (i ? " " : "") + num(points[i].x) + "," + num(points[i].y);
  return out.empty() ? "none" : out;
}

CTQPoint3d parsePoint(const std::string& text) {
  return CTQPoint3d(std::stod(text), std::stod(text.substr(text.find(',') + 1)), 0.0);
}

// The nested pick answers a prepared wrapper and nesting matrix (nothing when none is left).
class PreparedPicks : public CTQUISrv {
 public:
  int nentSelP(const char*, CTQEntity** out, ads_point pickPoint, CTQMatrix3d* xform, resbuf** containers) override {
    if (!next) return 0;
    *out = next;
    next = nullptr;
    if (xform) *xform = matrix;
    if (containers) *containers = acutBuildList(RTSTR, "container", RTNONE);
    pick.toAds(pickPoint);
    return 1;
  }
  CTQEntity* next = nullptr;
  CTQMatrix3d matrix;
  CTQPoint3d pick;
};

class RoutinesTest : public AuxgeomServices {
 protected:
  void SetUp() override {
    AuxgeomServices::SetUp();
    picks = new PreparedPicks;
  }
  void TearDown() override {
    delete picks->next;
    picks->next = nullptr;
    AuxgeomServices::TearDown();
  }

  PreparedPicks* picks = nullptr;   // owned by the registry
};

// Each case of routines_cases.txt gives the points routines_expected.py computes with numpy;
// tangent points are compared in x, y order, points across a vector in their own order
// (b + r·d first). A point on or inside the circle gives none.
TEST_F(RoutinesTest, ConstructionsAgreeWithAnIndependentComputation) {
  if (!testsupport::havePython("numpy"))
    GTEST_SKIP() << "python3-numpy is not installed (scripts/deps.sh installs it)";
  const std::string expectedFile = env("TORQVANE_BUILD") + "/auxgeom_routines_expected.txt";
  std::system(("/usr/bin/python3 " + source("routines_expected.py") + " " + source("routines_cases.txt") + " > " +
               expectedFile).c_str());
  std::istringstream expected(readText(expectedFile));
  std::ifstream cases(source("routines_cases.txt"));
  int row = 0;
  for (std::string line; std::getline(cases, line);) {
    if (line.empty() || line[0] == '#') continue;
    SCOPED_TRACE("row " + std::to_string(row++) + ": " + line);
    std::istringstream words(line);
    std::string kind, a, b;
    double r = 0;
    words >> kind >> a >> b >> r;
    CTQPointArray points;
    bool found = false;
    if (kind == "TANGENT") {
      found = tqAuxTangentPoints(parsePoint(a), parsePoint(b), r, points);
      if (found && (points[1].x < points[0].x - 1e-6 || (std::fabs(points[1].x - points[0].x) <= 1e-6 && points[1].y < points[0].y))) {
        const CTQPoint3d first = points[0];
        points[0] = points[1];
        points[1] = first;
      }
    } else {
      found = tqAuxPerpendicularPoints(parsePoint(a), parsePoint(b), r, points);
    }
    std::string want;
    std::getline(expected, want);
    EXPECT_EQ(found ? show(points) : "none", want);
  }
  EXPECT_GT(row, 0);
}

// Distance input: a number, a typed list (items trimmed; items that are no finite number left
// out), Enter for the default. Text that gives no number, Enter without a default and Escape fail.
TEST_F(RoutinesTest, DistancesComeFromNumbersListsAndTheDefault) {
  struct Row {
    const char* typed;
    double defaultValue;
    int result;
    const char* values;
  };
  const Row rows[] = {
      /*  0 */ {"7", 1.0, 1, "7"},
      /*  1 */ {"10;20;\t30", 1.0, 1, "10 20 30"},
      /*  2 */ {"5;-2", 1.0, 1, "5 -2"},
      /*  3 */ {"4;abc;6;", 1.0, 1, "4 6"},
      /*  4 */ {"", 2.5, 1, "2.5"},
      /*  5 */ {"", -1.0, 0, ""},
      /*  6 */ {"abc", 1.0, 0, ""},
      /*  7 */ {";", 1.0, 0, ""},
      /*  8 */ {"1e999", 1.0, 0, ""},
      /*  9 */ {"2;1e999", 1.0, 1, "2"},
      /* 10 */ {"nan;inf", 1.0, 0, ""},
      /* 11 */ {"^C", 1.0, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("typed \"") + row.typed + "\"");
    cad::resetCommandLine();
    cad::commandLine().addScript(std::string(row.typed) + "\n");
    CArray<double, double> values;
    values.Add(99.0);   // emptied first
    EXPECT_EQ(tqAuxGetDistances(nullptr, "\nDistance <%g>: ", row.defaultValue, values, "GETDISTANCE"), row.result);
    std::string got;
    for (int i = 0; i < values.GetSize(); ++i) got += (i ? " " : "") + num(values[i]);
    EXPECT_EQ(got, row.values);
    // The default is offered only when there is one.
    const std::string shown = row.defaultValue < 0 ? "Distance <%g>: " : "Distance <" + num(row.defaultValue) + ">: ";
    EXPECT_NE(cad::commandLine().transcript().find(shown), std::string::npos) << cad::commandLine().transcript();
  }
}

// The option toolbar, when loaded, shows the caller's section while the distance is asked and
// is hidden after it; without an option context it is not shown.
TEST_F(RoutinesTest, TheOptionToolbarFollowsTheDistanceInput) {
  class Toolbar : public OptbarSrv {
   public:
    Toolbar() { registerAs("OptbarSrv"); }
    int showForCommand(const char*, const char*, int) override { return 0; }
    int showMenuForPrompt(const char* file, const char* section, const char*, const char*, int) override {
      calls += std::string("show ") + (file ? file : "-") + " " + (section ? section : "-") + ";";
      return 1;
    }
    void hide() override { calls += "hide;"; }
    void setValue(const char*, CString) override {}
    std::string calls;
  };
  auto* toolbar = new Toolbar;   // owned by the registry
  for (const char* context : {"GETDISTANCE", static_cast<const char*>(nullptr)}) {
    toolbar->calls.clear();
    cad::resetCommandLine();
    cad::commandLine().addScript("^C\n");
    CArray<double, double> values;
    EXPECT_EQ(tqAuxGetDistances(nullptr, "\nDistance: ", -1.0, values, context), 0);
    EXPECT_EQ(toolbar->calls, context ? "show - GETDISTANCE;hide;" : "");
  }
}

// A prompt that could not take the default as its one real number is shown as it stands.
TEST_F(RoutinesTest, APromptWithoutOneRealConversionIsNotFormatted) {
  for (const char* prompt : {"\nDistance %s: ", "\nDistance %g %g: ", "\nDistance: "}) {
    cad::resetCommandLine();
    cad::commandLine().addScript("3\n");
    CArray<double, double> values;
    EXPECT_EQ(tqAuxGetDistances(nullptr, prompt, 4.0, values, nullptr), 1);
    EXPECT_NE(cad::commandLine().transcript().find(prompt + 1), std::string::npos) << prompt;
  }
}

// A circle or arc picked inside a block scaled 2 along X and 3 along Y: the centre placed by the
// nesting matrix, the radius three times the stored one. Other objects and no pick fail.
TEST_F(RoutinesTest, CirclePickThroughAScaledBlock) {
  CTQMatrix3d scaled;
  scaled.entry[0][0] = 2.0;
  scaled.entry[1][1] = 3.0;
  scaled.entry[0][3] = 10.0;
  scaled.entry[1][3] = 20.0;
  struct Row {
    CTQEntity* entity;
    int result;
  };
  const Row rows[] = {
      /* 0 */ {new CTQCircle(CTQPoint3d(1, 1, 0), 2.0, tqZAxis), 1},
      /* 1 */ {new CTQArc(CTQPoint3d(1, 1, 0), tqZAxis, 2.0, 0.0, 1.0), 1},
      /* 2 */ {new CTQLine(CTQPoint3d(1, 1, 0), CTQPoint3d(5, 1, 0)), 0},
      /* 3 */ {nullptr, 0},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    picks->next = rows[i].entity;
    picks->matrix = scaled;
    picks->pick = CTQPoint3d(16, 23, 0);
    CTQPoint3d centre(-1, -1, -1), pick;
    double radius = -1;
    ASSERT_EQ(tqAuxPickCircle(centre, radius, pick), rows[i].result);
    if (!rows[i].result) continue;
    EXPECT_EQ(centre, CTQPoint3d(12, 23, 0));
    EXPECT_DOUBLE_EQ(radius, 6.0);
    EXPECT_EQ(pick, CTQPoint3d(16, 23, 0));
  }
}

// XLABSANG's direction: the angle plus the UCS X axis' inclination modulo pi in (-pi/2, pi/2].
// XLRELANG's: the angle plus the segment's inclination in [0, pi).
TEST_F(RoutinesTest, AngleCommandDirections) {
  const double deg = M_PI / 180.0;
  struct AbsRow {
    double ucsTurn, angle, expected;
  };
  const AbsRow absolute[] = {
      /* 0 */ {0, 30, 30},
      /* 1 */ {120, 30, -30},
      /* 2 */ {90, 0, 90},
      /* 3 */ {200, 10, 30},
      /* 4 */ {135, 45, 0},
      /* 5 */ {-45, 0, -45},
  };
  for (const AbsRow& row : absolute) {
    SCOPED_TRACE("UCS turned " + num(row.ucsTurn) + ", angle " + num(row.angle));
    const CTQPoint3d u(std::cos(row.ucsTurn * deg), std::sin(row.ucsTurn * deg), 0);
    const CTQPoint3d d = tqAuxAbsoluteDirection(row.angle * deg, u);
    EXPECT_NEAR(d.x, std::cos(row.expected * deg), 1e-12);
    EXPECT_NEAR(d.y, std::sin(row.expected * deg), 1e-12);
  }
  struct RelRow {
    CTQPoint3d start, end;
    double angle, expected;
  };
  const RelRow relative[] = {
      /* 0 */ {{0, 0, 0}, {-1, -1, 0}, 0, 45},
      /* 1 */ {{0, 0, 0}, {-1, 1, 0}, 0, 135},
      /* 2 */ {{0, 0, 0}, {1, 1, 0}, 0, 45},
      /* 3 */ {{5, 5, 0}, {5, 9, 0}, 30, 120},
      /* 4 */ {{0, 0, 0}, {-3, 0, 0}, 90, 90},
  };
  for (const RelRow& row : relative) {
    SCOPED_TRACE("segment to " + num(row.end.x) + "," + num(row.end.y) + ", angle " + num(row.angle));
    const CTQPoint3d d = tqAuxRelativeDirection(row.angle * deg, row.start, row.end);
    EXPECT_NEAR(d.x, std::cos(row.expected * deg), 1e-12);
    EXPECT_NEAR(d.y, std::sin(row.expected * deg), 1e-12);
  }
}

// XLMIDANG: the mid-line of parallels (either sense) through the middle of the start points, the
// bisector of the angle whose legs hold the pick points at a crossing.
TEST_F(RoutinesTest, BisectorOfParallelAndCrossingSegments) {
  struct Row {
    CTQPoint3d s1, e1, k1, s2, e2, k2;
    const char* line;   // "base direction"
  };
  const Row rows[] = {
      /* 0 */ {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {0, 4, 0}, {10, 4, 0}, {5, 4, 0}, "0,2 1,0"},
      /* 1 */ {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {10, 4, 0}, {0, 4, 0}, {5, 4, 0}, "5,2 1,0"},
      /* 2 */ {{0, 0, 0}, {10, 10, 0}, {9, 9, 0}, {0, 10, 0}, {10, 0, 0}, {9, 1, 0}, "5,5 1,0"},
      /* 3 */ {{0, 0, 0}, {10, 10, 0}, {9, 9, 0}, {0, 10, 0}, {10, 0, 0}, {1, 9, 0}, "5,5 0,1"},
      /* 4 */ {{0, 0, 0}, {10, 10, 0}, {1, 1, 0}, {0, 10, 0}, {10, 0, 0}, {1, 9, 0}, "5,5 -1,0"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Row& r = rows[i];
    CTQPoint3d base, direction;
    ASSERT_TRUE(tqAuxBisector(r.s1, r.e1, r.k1, r.s2, r.e2, r.k2, base, direction));
    EXPECT_EQ(num(base.x) + "," + num(base.y) + " " + num(direction.x) + "," + num(direction.y), r.line);
  }
}

// XLAUTOM's lists: a coordinate nearer than 0.001 to one already listed is left out, in the
// order of the points; x and y are listed independently.
TEST_F(RoutinesTest, AutomaticListsRefuseNearCoordinates) {
  struct Row {
    std::vector<CTQPoint3d> points;
    const char* xs;
    const char* ys;
  };
  const Row rows[] = {
      /* 0 */ {{{0, 0, 0}, {10, 0.0005, 0}}, "0 10", "0"},
      /* 1 */ {{{1, 1, 0}, {1.0009, 2, 0}, {1.0011, 3, 0}, {0.9995, 1.0005, 0}}, "1 1.0011", "1 2 3"},
      /* 2 */ {{{5, 5, 0}, {5, 5, 0}, {-5, -5, 0}}, "5 -5", "5 -5"},
      /* 3 */ {{}, "", ""},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    std::vector<CTQPoint3d> xList, yList;
    tqAuxAxisLists(rows[i].points, 0.001, xList, yList);
    std::string xs, ys;
    for (const CTQPoint3d& p : xList) xs += (xs.empty() ? "" : " ") + num(p.x);
    for (const CTQPoint3d& p : yList) ys += (ys.empty() ? "" : " ") + num(p.y);
    EXPECT_EQ(xs, rows[i].xs);
    EXPECT_EQ(ys, rows[i].ys);
  }
}

}  // namespace
