// ELLIPSE, XLINE, RAY, SOLID and DIST from scripts, acedCommand (PAUSE included) and queued text:
// the geometry at hand-computed coordinates in the world and in a tilted UCS, U after each
// command, ellipses as polylines of arcs (PELLIPSE 1), and every refused input of the creating
// commands with its message and the drawing unchanged.
#include <cmath>
#include <fstream>

#include "cad/commands.h"
#include "cad/input.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "cad/sysvars.h"
#include "create_fixture.h"
#include "win/files.h"

namespace {

using editortest::CreateTest;
using editortest::near;
using cad::kPi;

class CreateCommandsTest : public CreateTest {
 protected:
  // Runs a command that makes one entity and checks it; U takes the drawing back.
  template <class T, class Check>
  void row(const std::string& script, Check check) {
    SCOPED_TRACE(script + (tilted ? " (tilted UCS)" : " (world)"));
    std::string before = fingerprint();
    run(script);
    T* e = openLast<T>();
    ASSERT_NE(e, nullptr) << transcript();
    check(e);
    e->close();
    run("U\n");
    EXPECT_EQ(fingerprint(), before);
  }
};

TEST_F(CreateCommandsTest, EntitiesInTheWorldAndInATiltedUcs) {
  for (bool t : {false, true}) {
    tiltedUcs(t);
    AcGeVector3d n = V(0, 0, 1);
    struct EllipseRow {
      const char* script;
      AcGePoint3d centre;  // UCS
      AcGeVector3d major;  // UCS
      double ratio;
    } ellipses[] = {
        /*0*/ {"ELLIPSE 0,0 10,0 3\n", {5, 0, 0}, {5, 0, 0}, 0.6},            // axis ends, other half axis
        /*1*/ {"ELLIPSE _c 20,0 20,5 2\n", {20, 0, 0}, {0, 5, 0}, 0.4},       // centre, axis end
        /*2*/ {"ELLIPSE 0,0 4,0 5\n", {2, 0, 0}, {0, 5, 0}, 0.4},             // the other axis is the longer
        /*3*/ {"ELLIPSE C 0,0 10,0 R 60\n", {0, 0, 0}, {10, 0, 0}, 0.5},      // rotation about the major axis
        /*4*/ {"ELLIPSE _none 0,0 _none 0,6 2\n", {0, 3, 0}, {0, 3, 0}, 2.0 / 3},  // "_none" before points
    };
    for (const auto& r : ellipses)
      row<AcDbEllipse>(r.script, [&](AcDbEllipse* e) {
        EXPECT_TRUE(near(e->center(), W(r.centre.x, r.centre.y, r.centre.z)));
        EXPECT_TRUE(near(e->majorAxis(), V(r.major.x, r.major.y, r.major.z)));
        EXPECT_NEAR(e->radiusRatio(), r.ratio, 1e-12);
        EXPECT_TRUE(near(e->normal(), n));
        EXPECT_TRUE(e->isClosed());
      });
    struct XlineRow {
      const char* script;
      bool ray;
      AcGePoint3d base;
      AcGeVector3d dir;
    } xlines[] = {
        /*0*/ {"XLINE 1,1 4,5 \n", false, {1, 1, 0}, {0.6, 0.8, 0}},
        /*1*/ {"XLINE H 3,3 \n", false, {3, 3, 0}, {1, 0, 0}},
        /*2*/ {"XLINE _v 3,3 \n", false, {3, 3, 0}, {0, 1, 0}},
        /*3*/ {"XLINE A 30 2,2 \n", false, {2, 2, 0}, {std::cos(kPi / 6), std::sin(kPi / 6), 0}},
        /*4*/ {"RAY 1,1 1,5 \n", true, {1, 1, 0}, {0, 1, 0}},
        /*5*/ {"RAY 1,1 1,5 -3,1 \n", true, {1, 1, 0}, {-1, 0, 0}},  // the last of two rays
    };
    for (const auto& r : xlines)
      row<AcDbXline>(r.script, [&](AcDbXline* x) {
        EXPECT_EQ(AcDbRay::cast(x) != nullptr, r.ray);
        EXPECT_TRUE(near(x->basePoint(), W(r.base.x, r.base.y)));
        EXPECT_TRUE(near(x->unitDir(), V(r.dir.x, r.dir.y)));
      });
    struct SolidRow {
      const char* script;
      AcGePoint3d p[4];
    } solids[] = {
        /*0*/ {"SOLID 0,0 4,0 0,3 4,3 \n", {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {4, 3, 0}}},
        /*1*/ {"SOLID 0,0 4,0 0,3 \n", {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {0, 3, 0}}},        // a triangle
        /*2*/ {"SOLID 0,0,1 4,0,5 0,3 4,3,7 \n", {{0, 0, 1}, {4, 0, 1}, {0, 3, 1}, {4, 3, 1}}},  // the first point's plane
        /*3*/ {"SOLID 0,0 4,0 0,3 4,3 0,6 \n", {{0, 3, 0}, {4, 3, 0}, {0, 6, 0}, {0, 6, 0}}},  // a second triangle on
    };
    for (const auto& r : solids)
      row<AcDbSolid>(r.script, [&](AcDbSolid* s) {
        for (int i = 0; i < 4; ++i) {
          AcGePoint3d p;
          s->getPointAt(i, p);
          EXPECT_TRUE(near(p, W(r.p[i].x, r.p[i].y, r.p[i].z))) << "corner " << i;
        }
        EXPECT_TRUE(near(s->normal(), n));
      });
  }
  // Rows 3 of SOLID made two solids; U took both.
  EXPECT_EQ(countEntities(), 0);
}

TEST_F(CreateCommandsTest, DistSaysAndSetsTheDistanceAlsoTransparently) {
  run("DIST 1,1 4,5\n");
  EXPECT_EQ(cad::getSysVarReal("DISTANCE"), 5);
  EXPECT_NE(transcript().find("Distance = 5.0000,  Angle in XY Plane = 53,  Angle from XY Plane = 0"), std::string::npos)
      << transcript();
  EXPECT_NE(transcript().find("Delta X = 3.0000,  Delta Y = 4.0000,  Delta Z = 0.0000"), std::string::npos);
  run("LINE 0,0 'DIST 0,0 0,0,2\n10,0 \n");
  EXPECT_EQ(cad::getSysVarReal("DISTANCE"), 2);
  EXPECT_NE(transcript().find("Angle from XY Plane = 90"), std::string::npos);
  EXPECT_EQ(countEntities(), 1);
}

TEST_F(CreateCommandsTest, EllipseAsAPolylineOfArcsWithinTolerance) {
  tiltedUcs(true);
  ASSERT_EQ(cad::setSysVar("PELLIPSE", cad::HeaderValue::shortValue(1)), RTNORM);
  run("ELLIPSE _c 0,0 8,6 4\n");
  AcDb2dPolyline* pl = openLast<AcDb2dPolyline>();
  ASSERT_NE(pl, nullptr) << transcript();
  EXPECT_TRUE(pl->isClosed());
  EXPECT_TRUE(near(pl->normal(), V(0, 0, 1)));
  std::vector<AcGePoint3d> pts;
  std::vector<double> bulges;
  pl->getVertices(pts, &bulges);
  pl->close();
  ASSERT_GE(pts.size(), 8u);
  // Back in the UCS: an ellipse of half axes 10 (along 8,6) and 4 about the origin. Every vertex
  // lies on it, and every arc stays within 1/10000 of the major half axis.
  auto ucs = [](const AcGePoint3d& w) { return AcGePoint3d(w.y - 5, w.z - 2, w.x - 10); };
  auto onEllipse = [](const AcGePoint3d& p) {
    double u = (p.x * 0.8 + p.y * 0.6) / 10, v = (-p.x * 0.6 + p.y * 0.8) / 4;
    return u * u + v * v;
  };
  double worst = 0;
  for (size_t k = 0; k < pts.size(); ++k) {
    AcGePoint3d a = ucs(pts[k]), b = ucs(pts[(k + 1) % pts.size()]);
    EXPECT_NEAR(onEllipse(a), 1.0, 1e-9);
    EXPECT_NEAR(a.z, 0, 1e-9);
    // Points of the arc: its centre from the chord and the bulge.
    double theta = 4 * std::atan(bulges[k]);
    AcGeVector3d chord = b - a;
    double r = chord.length() / (2 * std::sin(theta / 2));
    AcGePoint3d mid = a + chord * 0.5;
    AcGeVector3d left(-chord.y, chord.x, 0);
    AcGePoint3d c = mid + left.normal() * (r * std::cos(theta / 2));
    for (int s = 1; s < 10; ++s) {
      double a0 = std::atan2(a.y - c.y, a.x - c.x) + theta * s / 10;
      AcGePoint3d p(c.x + std::fabs(r) * std::cos(a0), c.y + std::fabs(r) * std::sin(a0), 0);
      // Distance to the ellipse, roughly: the radial gap at that point.
      double f = std::sqrt(onEllipse(p));
      worst = std::max(worst, std::fabs(f - 1) * AcGeVector3d(p.x, p.y, 0).length());
    }
  }
  EXPECT_LE(worst, 1e-3 * 1.05);
}

void hideboxSolid() {
  // What a plug-in sends: the command and an option SOLID does not have, queued for after its
  // own command; the user answers the rest.
  acDocManagerPtr()->sendStringToExecute(curDoc(), "_solid _s ");
}
void ellipseWithPause() {
  ads_point c = {0, 0, 0};
  acedCommand(RTSTR, "_ellipse", RTSTR, "_c", RTSTR, "_none", RT3DPOINT, c, RTSTR, PAUSE, RTREAL, 2.0, RTNONE);
}

TEST_F(CreateCommandsTest, FromProgramsAcedCommandWithPauseAndQueuedText) {
  acedRegCmds->addCommand("TEST", "HIDEBOXLIKE", "HIDEBOXLIKE", ACRX_CMD_MODAL, hideboxSolid);
  acedRegCmds->addCommand("TEST", "ELLPAUSE", "ELLPAUSE", ACRX_CMD_MODAL, ellipseWithPause);
  run("ELLPAUSE 5,0\n");
  AcDbEllipse* e = openLast<AcDbEllipse>();
  ASSERT_NE(e, nullptr) << transcript();
  EXPECT_TRUE(near(e->majorAxis(), AcGeVector3d(5, 0, 0)));
  EXPECT_NEAR(e->radiusRatio(), 0.4, 1e-12);
  e->close();
  run("HIDEBOXLIKE 0,0 2,0 0,2 2,2 \n");
  EXPECT_NE(transcript().find("Specify first point: _s\nInvalid point.\nSpecify first point: 0,0"), std::string::npos)
      << transcript();
  AcDbSolid* s = openLast<AcDbSolid>();
  ASSERT_NE(s, nullptr);
  AcGePoint3d p;
  s->getPointAt(3, p);
  EXPECT_EQ(p, AcGePoint3d(2, 2, 0));
  s->close();
  acedRegCmds->removeGroup("TEST");
}

// Every refusal: the host's message, and the drawing as it was (WBLOCK's objects stay, no block,
// reference or group half made, no file written).
TEST_F(CreateCommandsTest, RefusedInputsChangeNothing) {
  AcDbObjectId a = line(0, 0, 10, 0);
  circle(5, 5, 2);
  run("BLOCK B 0,0 L \n");  // block B: the circle
  ASSERT_FALSE(blockId("B").isNull());
  run("-INSERT B 20,20 1 1 0\n");
  std::string ref = handleOf(entities().back());
  run("-GROUP  G\n\n#" + handleOf(a) + " \n");
  root.write("notadrawing.dxf", "this is no drawing\n");
  // A drawing that holds a reference to block B itself.
  {
    AcDbDatabase other(true, true);
    AcDbBlockTable* t = nullptr;
    other.getBlockTable(t, AcDb::kForWrite);
    auto* btr = new AcDbBlockTableRecord;
    btr->setName("B");
    AcDbObjectId bid;
    t->add(bid, btr);
    btr->close();
    t->close();
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, other.modelSpaceId(), AcDb::kForWrite);
    auto* r = new AcDbBlockReference(AcGePoint3d(1, 1, 0), bid);
    ms->appendAcDbEntity(r);
    r->close();
    ms->close();
    ASSERT_EQ(other.saveAs(root.native("selfref.dxf").c_str()), Acad::eOk);
  }
  const std::string dir = root.native("") + "/";
  struct Row {
    std::string script, message;
  } rows[] = {
      /*0*/ {"ELLIPSE 0,0 0,0 ^C\n", "The axis has no length."},
      /*1*/ {"ELLIPSE _c 3,3 3,3 ^C\n", "The axis has no length."},
      /*2*/ {"ELLIPSE 0,0 10,0 0 ^C\n", "Value must be positive and nonzero."},
      /*3*/ {"ELLIPSE 0,0 10,0 R 90 ^C\n", "The rotation must lie between 0 and 89.4 degrees."},
      /*4*/ {"ELLIPSE 0,0 ^C\n", ""},
      /*5*/ {"XLINE 1,1 1,1 ^C\n", "The through point is the base point."},
      /*6*/ {"RAY 1,1 1,1 ^C\n", "The through point is the base point."},
      /*7*/ {"SOLID 0,0 0,0 ^C\n", "The second point is the first point."},
      /*8*/ {"SOLID 0,0 1,0 2,0 ^C\n", "The third point lies on the line of the first two."},
      /*9*/ {"SOLID _s ^C\n", "Invalid point."},
      /*10*/ {"SOLID 0,0 1,0 1,1 ^C\n", ""},
      /*11*/ {"-INSERT NOSUCH\n", "Block \"NOSUCH\" not found, and there is no drawing file \"NOSUCH\"."},
      /*12*/ {"-INSERT B 0,0 0 ^C\n", "Value must be nonzero."},
      /*13*/ {"-INSERT " + dir + "missing.dwg\n", "there is no drawing file \"" + dir + "missing.dwg\"."},
      /*14*/ {"-INSERT " + dir + "notadrawing.dxf\n", "\"" + dir + "notadrawing.dxf\" cannot be read: line 1: "},
      /*15*/ {"-INSERT B=" + dir + "selfref.dxf\n", "refers to block \"B\" itself: the block is not defined from it."},
      /*16*/ {"-INSERT " + dir + "selfref.dxf 0,0 ^C\n", ""},  // the block it loaded goes again
      /*17*/ {"-INSERT a|b\n", "Invalid block name \"a|b\"."},
      /*18*/ {"WBLOCK " + dir + "no/such/folder/x.dwg\n\n0,0\nALL \n", "Cannot write the file \"" + dir +
                                                                         "no/such/folder/x.dwg\": nothing was written."},
      /*19*/ {"WBLOCK " + dir + "w.dwg\nNOSUCH\n", "Block \"NOSUCH\" not found."},
      /*20*/ {"WBLOCK " + dir + "w.dwg\n\n0,0\n\n", "No objects selected: nothing was written."},
      /*21*/ {"WBLOCK " + dir + "w.dwg\n\n0,0\nALL ^C\n", ""},
      /*22*/ {"BLOCK B2 0,0 \n", "No objects selected: the block is not made."},
      /*23*/ {"BLOCK a*b\n", "Invalid block name \"a*b\"."},
      /*24*/ {"BLOCK B Y 0,0 #" + ref + " \n", "Block \"B\" references itself: it is not redefined."},
      /*25*/ {"BLOCK B N\n", ""},
      /*26*/ {"BLOCK B3 0,0 ALL ^C\n", ""},
      /*27*/ {"-GROUP  G\n", "A group named \"G\" already exists."},
      /*28*/ {"-GROUP  G2\n\n\n", "No objects selected: the group is not made."},
      /*29*/ {"-GROUP  * ^C\n", ""},
      /*30*/ {"-GROUP R\n", "Invalid option keyword."},  // only Create is offered
      /*31*/ {"EXPLODE \n", "No objects selected: nothing was exploded."},
      /*32*/ {"EXPLODE ALL ^C\n", ""},
      /*33*/ {"DIST 0,0 ^C\n", ""},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].script);
    std::string before = fingerprint();
    cad::commandLine().clearTranscript();
    run(rows[i].script);
    EXPECT_EQ(fingerprint(), before);
    if (!rows[i].message.empty()) {
      EXPECT_NE(transcript().find(rows[i].message), std::string::npos) << transcript();
    }
    EXPECT_FALSE(win::fileExists(root.native("w.dwg")));
  }
  EXPECT_FALSE(win::fileExists(root.native("no/such/folder/x.dwg")));
}

}  // namespace
