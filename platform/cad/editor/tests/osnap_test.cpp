// Object snaps: acedOsnap per mode on every curve kind, plain and nested in rotated and scaled
// block references; objects out of the aperture, hidden or erased; running snaps (OSMODE) and
// overrides on point input from scripts, acedCommand and the terminal; snaps in a rotated UCS.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "cad/commands.h"
#include "cad/input.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "cad/sysvars.h"
#include "cad/text.h"
#include "cad/ucs.h"
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;

int keepPoint(ads_point, ads_matrix) { return RTNORM; }
using cad::kPi;

class OsnapTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // 768 pixels show 76.8 units: the default aperture of 10 pixels is 1 unit.
    cad::viewOf(doc).height = 76.8;
  }
  void setLastPoint(double x, double y) {
    resbuf rb;
    rb.restype = RT3DPOINT;
    rb.resval.rpoint[0] = x;
    rb.resval.rpoint[1] = y;
    rb.resval.rpoint[2] = 0;
    ASSERT_EQ(acedSetVar("LASTPOINT", &rb), RTNORM);
  }
  void setShort(const char* name, int v) {
    resbuf rb;
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(v);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  }
  AcDbObjectId makeBlock(const char* name, const AcGePoint3d& origin, std::vector<AcDbEntity*> ents) {
    AcDbBlockTable* bt = nullptr;
    AcDbObjectId id;
    EXPECT_EQ(db->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
    auto* btr = new AcDbBlockTableRecord;
    btr->setName(name);
    btr->setOrigin(origin);
    EXPECT_EQ(bt->add(id, btr), Acad::eOk);
    for (AcDbEntity* e : ents) {
      AcDbObjectId eid;
      e->setDatabaseDefaults(db);
      EXPECT_EQ(btr->appendAcDbEntity(eid, e), Acad::eOk);
      e->close();
    }
    btr->close();
    bt->close();
    return id;
  }
  AcDbObjectId insert(AcDbObjectId block, const AcGePoint3d& at, double rotation, const AcGeScale3d& scale) {
    auto* ref = new AcDbBlockReference(at, block);
    ref->setRotation(rotation);
    ref->setScaleFactors(scale);
    return append(ref);
  }

  struct Row {
    double x, y;       // the pick
    const char* mode;
    double lx, ly;     // LASTPOINT
    int rc;
    double ex, ey;     // the snap point
  };
  void check(const Row* rows, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      const Row& r = rows[i];
      SCOPED_TRACE("row " + std::to_string(i) + " " + r.mode);
      setLastPoint(r.lx, r.ly);
      ads_point pick = {r.x, r.y, 0}, out = {-1, -1, -1};
      ASSERT_EQ(acedOsnap(pick, r.mode, out), r.rc);
      if (r.rc != RTNORM) continue;
      EXPECT_NEAR(out[0], r.ex, 1e-9);
      EXPECT_NEAR(out[1], r.ey, 1e-9);
      EXPECT_NEAR(out[2], 0, 1e-9);
    }
  }
};

TEST_F(OsnapTest, ModesOnEveryCurveKind) {
  line(0, 0, 10, 0);
  line(3, -3, 3, 3);
  line(0, 20, 10, 20);
  line(0, 20.5, 10, 20.5);
  circle(30, 0, 5);
  append(new AcDbArc(AcGePoint3d(50, 0, 0), 5, 0, kPi / 2));
  append(new AcDbEllipse(AcGePoint3d(70, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(8, 0, 0), 0.5));
  append(new AcDbPoint(AcGePoint3d(90, 0, 0)));
  append(new AcDbText(AcGePoint3d(100, 0, 0), "AB", AcDbObjectId::kNull, 2));
  auto* pl = new AcDbPolyline;
  pl->addVertexAt(0, AcGePoint2d(130, 0));
  pl->addVertexAt(1, AcGePoint2d(140, 0));
  pl->addVertexAt(2, AcGePoint2d(140, 10));
  append(pl);
  append(new AcDbSpline({AcGePoint3d(110, 0, 0), AcGePoint3d(115, 5, 0), AcGePoint3d(120, 0, 0)}, AcGeVector3d(),
                        AcGeVector3d()));
  auto* xl = new AcDbXline;
  xl->setBasePoint(AcGePoint3d(0, 50, 0));
  xl->setUnitDir(AcGeVector3d(1, 0, 0));
  append(xl);
  const double s45 = 5 * std::sqrt(0.5), h60 = 5 * std::sqrt(3.0) / 2;
  const Row rows[] = {
      // pick          mode        LASTPOINT  rc       expected
      /* 0*/ {1, 0.5,      "_end",     0, 0,      RTNORM,  0, 0},
      /* 1*/ {9.5, 0.3,    "_end",     0, 0,      RTNORM,  10, 0},
      /* 2*/ {5.2, 0.4,    "_mid",     0, 0,      RTNORM,  5, 0},
      /* 3*/ {30, 5.5,     "_cen",     0, 0,      RTNORM,  30, 0},      // touching the circle
      /* 4*/ {30.5, 4.6,   "_qua",     0, 0,      RTNORM,  30, 5},
      /* 5*/ {54.6, 0.5,   "_end",     0, 0,      RTNORM,  55, 0},      // the arc's start
      /* 6*/ {53.3, 3.6,   "_mid",     0, 0,      RTNORM,  50 + s45, s45},
      /* 7*/ {50.5, 5.2,   "_qua",     0, 0,      RTNORM,  50, 5},
      /* 8*/ {70, 4.5,     "_qua",     0, 0,      RTNORM,  70, 4},      // the minor axis end
      /* 9*/ {78.5, 0.2,   "_cen",     0, 0,      RTNORM,  70, 0},
      /*10*/ {90.4, 0.3,   "_node",    0, 0,      RTNORM,  90, 0},
      /*11*/ {101, 0.8,    "_ins",     0, 0,      RTNORM,  100, 0},     // inside the text
      /*12*/ {33.3, 4.4,   "_nea",     0, 0,      RTNORM,  33, 4},
      /*13*/ {7.5, 0.3,    "_per",     7, -7,     RTNORM,  7, 0},
      /*14*/ {32.4, 4.6,   "_tan",     40, 0,     RTNORM,  32.5, h60},
      /*15*/ {30, 5.3,     "_tan",     31, 0,     RTERROR, 0, 0},       // from inside the circle
      /*16*/ {3.3, 0.4,    "_int",     0, 0,      RTNORM,  3, 0},
      /*17*/ {5, 20.25,    "_int",     0, 0,      RTERROR, 0, 0},       // parallel lines
      /*18*/ {5, 3.5,      "_end",     0, 0,      RTERROR, 0, 0},       // nothing within the aperture
      /*19*/ {5.8, 0.3,    "_end,_mid", 0, 0,     RTNORM,  5, 0},
      /*20*/ {9.3, 0.4,    "_nea,_end", 0, 0,     RTNORM,  10, 0},      // an end within the aperture wins
      /*21*/ {6, 0.4,      "_nea,_end", 0, 0,     RTNORM,  6, 0},       // the end is too far: nearest
      /*22*/ {1, 0.5,      "endp",     0, 0,      RTNORM,  0, 0},
      /*23*/ {1, 0.5,      "_xyz",     0, 0,      RTERROR, 0, 0},
      /*24*/ {1, 0.5,      "_none",    0, 0,      RTERROR, 0, 0},
      /*25*/ {110.3, 0.6,  "_end",     0, 0,      RTNORM,  110, 0},     // the spline's start
      /*26*/ {140.3, 5.6,  "_mid",     0, 0,      RTNORM,  140, 5},     // the polyline's second segment
      /*27*/ {139.6, 0.5,  "_end",     0, 0,      RTNORM,  140, 0},
      /*28*/ {20, 50.6,    "_nea",     0, 0,      RTNORM,  20, 50},     // a construction line
      /*29*/ {3.3, -2.6,   "_int",     0, 0,      RTERROR, 0, 0},       // the crossing is out of the aperture
  };
  check(rows, std::size(rows));
}

TEST_F(OsnapTest, NestedInRotatedAndScaledBlockReferences) {
  // Block "B" (base 1,1): a line (1,1)-(5,1), a circle at (3,4) of radius 1, a point at (1,3).
  AcDbObjectId b = makeBlock("B", AcGePoint3d(1, 1, 0),
                             {new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(5, 1, 0)),
                              new AcDbCircle(AcGePoint3d(3, 4, 0), AcGeVector3d(0, 0, 1), 1),
                              new AcDbPoint(AcGePoint3d(1, 3, 0))});
  // At (100,100), turned by 90 degrees, scale 2: p -> (100,100) + R90 * 2 (p - (1,1)).
  insert(b, AcGePoint3d(100, 100, 0), kPi / 2, AcGeScale3d(2, 2, 2));
  // At (200,100), scaled 2 in X only: the circle becomes an ellipse at (204,103), axes 2 and 1.
  insert(b, AcGePoint3d(200, 100, 0), 0, AcGeScale3d(2, 1, 1));
  const Row rows[] = {
      // pick             mode     LASTPOINT  rc      expected
      /* 0*/ {100.3, 107.6, "_end",  0, 0,      RTNORM, 100, 108},
      /* 1*/ {100.2, 103.6, "_mid",  0, 0,      RTNORM, 100, 104},
      /* 2*/ {96.1, 104.3,  "_cen",  0, 0,      RTNORM, 94, 104},
      /* 3*/ {94.3, 105.8,  "_qua",  0, 0,      RTNORM, 94, 106},
      /* 4*/ {96.4, 100.3,  "_node", 0, 0,      RTNORM, 96, 100},
      /* 5*/ {100.3, 101,   "_ins",  0, 0,      RTNORM, 100, 100},   // the reference's insertion point
      /* 6*/ {99.6, 106,    "_per",  90, 106.5, RTNORM, 100, 106.5},
      /* 7*/ {206.2, 103.3, "_qua",  0, 0,      RTNORM, 206, 103},
      /* 8*/ {204.3, 104.2, "_qua",  0, 0,      RTNORM, 204, 104},
      /* 9*/ {205.7, 102.2, "_cen",  0, 0,      RTNORM, 204, 103},
      /*10*/ {207.6, 100.4, "_end",  0, 0,      RTNORM, 208, 100},
  };
  check(rows, std::size(rows));
}

TEST_F(OsnapTest, HiddenAndErasedObjectsAreNeverSnappedTo) {
  AcDbObjectId layerId;
  {
    AcDbLayerTable* t = nullptr;
    ASSERT_EQ(db->getLayerTable(t, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbLayerTableRecord;
    rec->setName("L1");
    ASSERT_EQ(t->add(layerId, rec), Acad::eOk);
    rec->close();
    t->close();
  }
  AcDbObjectId l = line(0, 0, 10, 0);
  AcDbObjectId c = circle(0, 0, 0.5);  // on layer 0: its centre is at the same end
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, l, AcDb::kForWrite), Acad::eOk);
  e->setLayer(layerId);
  e->close();
  ASSERT_EQ(acdbOpenObject(e, c, AcDb::kForWrite), Acad::eOk);
  e->erase();
  e->close();
  auto snap = [&](int& rc) {
    ads_point pick = {0.6, 0.3, 0}, out;
    rc = acedOsnap(pick, "_end,_cen", out);
  };
  auto layer = [&](bool off, bool frozen) {
    AcDbLayerTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, layerId, AcDb::kForWrite), Acad::eOk);
    rec->setIsOff(off);
    rec->setIsFrozen(frozen);
    rec->close();
  };
  struct {
    bool off, frozen;
    int rc;
  } rows[] = {
      /*0*/ {false, false, RTNORM},
      /*1*/ {true, false, RTERROR},
      /*2*/ {false, true, RTERROR},
      /*3*/ {false, false, RTNORM},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    layer(rows[i].off, rows[i].frozen);
    int rc = 0;
    snap(rc);
    EXPECT_EQ(rc, rows[i].rc);
  }
  ASSERT_EQ(acdbOpenObject(e, l, AcDb::kForWrite), Acad::eOk);
  e->erase();
  e->close();
  int rc = 0;
  snap(rc);
  EXPECT_EQ(rc, RTERROR);
}

TEST_F(OsnapTest, RunningSnapsOnPointInput) {
  line(0, 0, 10, 0);
  line(3, -3, 3, 3);
  circle(30, 0, 5);
  append(new AcDbPoint(AcGePoint3d(20, 10, 0)));
  append(new AcDbText(AcGePoint3d(40, 10, 0), "AB", AcDbObjectId::kNull, 2));
  const double h60 = 5 * std::sqrt(3.0) / 2;
  // Each row: OSMODE, the answer, a base point (or none), the point given back.
  struct {
    int osmode;
    const char* answer;
    bool base;
    double bx, by;
    double ex, ey;
  } rows[] = {
      /* 0*/ {0, "9.6,0.3", false, 0, 0, 9.6, 0.3},
      /* 1*/ {1, "9.6,0.3", false, 0, 0, 10, 0},
      /* 2*/ {2, "4.6,0.3", false, 0, 0, 5, 0},
      /* 3*/ {4, "30.4,4.7", false, 0, 0, 30, 0},
      /* 4*/ {8, "20.3,10.4", false, 0, 0, 20, 10},
      /* 5*/ {16, "30.4,4.7", false, 0, 0, 30, 5},
      /* 6*/ {32, "3.4,0.4", false, 0, 0, 3, 0},
      /* 7*/ {64, "40.5,10.6", false, 0, 0, 40, 10},
      /* 8*/ {128, "7.5,0.3", true, 7, -7, 7, 0},        // the foot from the base
      /* 9*/ {128, "7.5,0.3", false, 0, 0, 7.5, 0.3},    // no base: nothing to be perpendicular from
      /*10*/ {256, "32.4,4.6", true, 40, 0, 32.5, h60},  // the tangent from the base
      /*11*/ {512, "6,0.4", false, 0, 0, 6, 0},
      /*12*/ {33, "_none 9.6,0.3", false, 0, 0, 9.6, 0.3},
      /*13*/ {0, "_end 9.6,0.3", false, 0, 0, 10, 0},  // an override without running snaps
      /*14*/ {1, "@0.1,0", false, 0, 0, 10, 0},        // relative to the last point (10,0), then snapped
      /*15*/ {1, "_mid 9.6,0.3", false, 0, 0, 5, 0},    // the override replaces OSMODE
      /*16*/ {1, "9.6,5", false, 0, 0, 9.6, 5},          // nothing within the aperture
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + " " + rows[i].answer);
    setShort("OSMODE", rows[i].osmode);
    script(std::string(rows[i].answer) + "\n");
    ads_point base = {rows[i].bx, rows[i].by, 0}, p = {-1, -1, -1};
    ASSERT_EQ(acedGetPoint(rows[i].base ? base : nullptr, "\nPoint: ", p), RTNORM);
    EXPECT_NEAR(p[0], rows[i].ex, 1e-9);
    EXPECT_NEAR(p[1], rows[i].ey, 1e-9);
    resbuf last;
    ASSERT_EQ(acedGetVar("LASTPOINT", &last), RTNORM);
    EXPECT_EQ(last.resval.rpoint[0], p[0]);  // LASTPOINT is the snapped point
    EXPECT_EQ(last.resval.rpoint[1], p[1]);
  }
  EXPECT_EQ(transcript().find("Invalid"), std::string::npos);
}

TEST_F(OsnapTest, DistancesAndSelectionWindows) {
  line(0, 0, 10, 0);
  setShort("OSMODE", 1);
  // A distance shown by two points: both snap to the line's ends.
  script("0.3,0.2 9.8,-0.4\n");
  ads_real d = 0;
  ASSERT_EQ(acedGetDist(nullptr, "\nDistance: ", &d), RTNORM);
  EXPECT_NEAR(d, 10, 1e-12);
  // The corners of a selection window are taken as given: the window inside the line's ends
  // does not snap out to them and so does not select the line.
  run("ERASE W 0.2,-1 9.8,1 \n");
  EXPECT_EQ(countEntities(), 1);
}

TEST_F(OsnapTest, TheFinalPointOfADragSnaps) {
  line(0, 0, 10, 0);
  setShort("OSMODE", 1);
  // Each row: the answers, the final point.
  struct {
    const char* answers;
    double ex, ey;
  } rows[] = {
      /*0*/ {"~9.6,0.3 9.6,0.3", 10, 0},  // the cursor position is not snapped, the final point is
      /*1*/ {"~1,1 _mid 9.6,0.3", 5, 0},
      /*2*/ {"_none 9.6,0.3", 9.6, 0.3},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    script(std::string(rows[i].answers) + "\n");
    ads_point p;
    ASSERT_EQ(acedDragGen(nullptr, "\nDrag: ", 0, keepPoint, p), RTNORM);
    EXPECT_EQ(p[0], rows[i].ex);
    EXPECT_EQ(p[1], rows[i].ey);
  }
  // the sampler is given the snapped point before it is accepted
  const auto& log = cad::graphicsLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "drag sample 10,0,0 5100"), log.end());
}

TEST_F(OsnapTest, AcedCommandPointsWithAndWithoutNone) {
  line(0, 0, 10, 0);
  line(3, -3, 3, 3);
  setShort("OSMODE", 33);
  ads_point a = {0.4, 0.3, 0}, b = {3.3, 0.4, 0};
  ASSERT_EQ(acedCommand(RTSTR, "_line", RT3DPOINT, a, RT3DPOINT, b, RTSTR, "", RTNONE), RTNORM);
  ASSERT_EQ(acedCommand(RTSTR, "_line", RTSTR, "_none", RT3DPOINT, a, RTSTR, "_none", RTPOINT, b, RTSTR, "", RTNONE),
            RTNORM);
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> made;
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  for (AcDbObjectId id : btr->entityIds()) {
    AcDbLine* l = nullptr;
    if (acdbOpenObject(l, id, AcDb::kForRead) != Acad::eOk) continue;
    made.push_back({l->startPoint(), l->endPoint()});
    l->close();
  }
  btr->close();
  ASSERT_EQ(made.size(), 4u);
  EXPECT_EQ(made[2].first, AcGePoint3d(0, 0, 0));  // snapped to the end
  EXPECT_EQ(made[2].second, AcGePoint3d(3, 0, 0));  // snapped to the intersection
  EXPECT_EQ(made[3].first, AcGePoint3d(0.4, 0.3, 0));
  EXPECT_EQ(made[3].second, AcGePoint3d(3.3, 0.4, 0));
}

TEST_F(OsnapTest, DeferredTangentOfCircleKeepsThePick) {
  // CIRCLE 3P with "_tan" solves the tangency itself from the picks; running snaps are off for
  // the points given with "_none".
  line(0, 0, 10, 0);
  line(0, 0, 0, 10);
  setShort("OSMODE", 1);
  run("CIRCLE 3P _tan 5,0 _tan 0,5 _none 2,2\n");
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  std::vector<AcDbObjectId> ids = btr->entityIds();
  btr->close();
  ASSERT_EQ(ids.size(), 3u);
  AcDbCircle* c = nullptr;
  ASSERT_EQ(acdbOpenObject(c, ids[2], AcDb::kForRead), Acad::eOk);
  // tangent to both axes through (2,2): centre (r,r) with 2 (2-r)^2 = r^2, r = 4 -+ 2 sqrt 2
  double r = c->radius();
  EXPECT_TRUE(std::fabs(r - (4 - 2 * std::sqrt(2.0))) < 1e-9 || std::fabs(r - (4 + 2 * std::sqrt(2.0))) < 1e-9) << r;
  EXPECT_NEAR(c->center().x, r, 1e-9);
  EXPECT_NEAR(c->center().y, r, 1e-9);
  c->close();
}

TEST_F(OsnapTest, SnapsInARotatedUcs) {
  line(0, 0, 10, 0);
  circle(30, 0, 5);
  // The UCS turned by 90 degrees about Z: UCS (x,y) is WCS (-y,x).
  run("UCS _z 90\n");
  ads_point pick = {0.3, -9.6, 0}, out;  // WCS (9.6,0.3)
  ASSERT_EQ(acedOsnap(pick, "_end", out), RTNORM);
  EXPECT_NEAR(out[0], 0, 1e-9);  // WCS (10,0)
  EXPECT_NEAR(out[1], -10, 1e-9);
  ads_point onCircle = {4.6, -30.3, 0};  // WCS (30.3,4.6)
  ASSERT_EQ(acedOsnap(onCircle, "_qua", out), RTNORM);
  EXPECT_NEAR(out[0], 5, 1e-9);  // WCS (30,5)
  EXPECT_NEAR(out[1], -30, 1e-9);
  // Running snaps on a host command's points in that UCS.
  setShort("OSMODE", 1);
  run("LINE 0.3,-9.6 4.6,-30.3 \n");
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbObjectId last = btr->entityIds().back();
  btr->close();
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, last, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(l->startPoint().isEqualTo(AcGePoint3d(10, 0, 0))) << l->startPoint().x << "," << l->startPoint().y;
  EXPECT_TRUE(l->endPoint().isEqualTo(AcGePoint3d(30.3, 4.6, 0)));  // a circle has no end
  l->close();
}

TEST_F(OsnapTest, ATerminalPointIsTakenAsTyped) {
  line(0, 0, 10, 0);
  setShort("OSMODE", 1);
  std::istringstream terminal("9.6,0.3\n_end 9.6,0.3\n");
  cad::commandLine().setStream(&terminal);
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, "\nPoint: ", p), RTNORM);
  EXPECT_EQ(p[0], 9.6);
  ASSERT_EQ(acedGetPoint(nullptr, "\nPoint: ", p), RTNORM);  // an override still acts
  EXPECT_EQ(p[0], 10);
  cad::commandLine().setStream(nullptr);
}

}  // namespace

namespace {

// Snaps into what a drawing shows beyond curves: the ends of a dimension's lines and the corners of
// a 3DFACE (without a visible edge there none) and of a SOLID.
TEST_F(OsnapTest, EndsInsideDimensionsAndCornersOfFaces) {
  run("DIMLINEAR 0,0 20,0 10,10\n");
  append(new AcDbFace(AcGePoint3d(30, 0, 0), AcGePoint3d(40, 0, 0), AcGePoint3d(40, 10, 0), AcGePoint3d(30, 10, 0)));
  append(new AcDbFace(AcGePoint3d(50, 0, 0), AcGePoint3d(60, 0, 0), AcGePoint3d(60, 10, 0), AcGePoint3d(50, 10, 0),
                      false, false, false, false));
  append(new AcDbSolid(AcGePoint3d(70, 0, 0), AcGePoint3d(80, 0, 0), AcGePoint3d(70, 10, 0), AcGePoint3d(80, 10, 0)));
  const struct {
    double x, y;  // the pick
    int rc;
    double snapX, snapY;
  } rows[] = {
      {20.02, 9.98, RTNORM, 20, 10},  // the end of the dimension line, the tip of its arrow
      {39.7, 9.8, RTNORM, 40, 10},   // a corner of the face
      {59.7, 9.8, RTERROR, 0, 0},    // a face without a visible edge
      {79.7, 9.8, RTNORM, 80, 10},   // a corner of the solid
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
    ads_point pick = {r.x, r.y, 0}, out;
    ASSERT_EQ(acedOsnap(pick, "_end", out), r.rc);
    if (r.rc != RTNORM) continue;
    EXPECT_NEAR(out[0], r.snapX, 1e-9);
    EXPECT_NEAR(out[1], r.snapY, 1e-9);
  }
}

}  // namespace
