// The UCS: the UCS command's options with the world coordinates of a line drawn after them, the
// refused inputs that keep the UCS, undo, UCSORG/UCSXDIR/UCSYDIR, and the host API
// (acedSetCurrentUCS, acedGetCurrentUCS, acdbUcs2Wcs, acdbWcs2Ucs).
#include <cmath>

#include "cad/sysvars.h"
#include "cad/ucs.h"
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;

class UcsTest : public EditorTest {
 protected:
  // The last line of model space, in world coordinates.
  bool lastLine(AcGePoint3d& a, AcGePoint3d& b) {
    ads_name n;
    if (acdbEntLast(n) != RTNORM) return false;
    AcDbLine* line = nullptr;
    if (acdbOpenObject(line, idOf(n), AcDb::kForRead) != Acad::eOk) return false;
    a = line->startPoint();
    b = line->endPoint();
    line->close();
    return true;
  }
  ::testing::AssertionResult near(const AcGePoint3d& got, double x, double y, double z) {
    if (std::fabs(got.x - x) < 1e-9 && std::fabs(got.y - y) < 1e-9 && std::fabs(got.z - z) < 1e-9)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.x << "," << got.y << "," << got.z << " want " << x << ","
                                         << y << "," << z;
  }
  AcGePoint3d var(const char* name) {
    resbuf rb;
    EXPECT_EQ(acedGetVar(name, &rb), RTNORM);
    return AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
  }
};

TEST_F(UcsTest, OptionsPlaceALineWhereTheTableSays) {
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  struct Row {
    const char* script;           // UCS commands, then LINE 0,0 10,0 in the new UCS
    double ax, ay, az, bx, by, bz;  // the line in world coordinates
  } rows[] = {
      /* 0 */ {"UCS _z 30\n", 0, 0, 0, 10 * c30, 10 * s30, 0},
      /* 1 */ {"UCS _o 5,5\n", 5, 5, 0, 15, 5, 0},
      /* 2 */ {"UCS _z 90\nUCS _o 10,0\n", 0, 10, 0, 0, 20, 0},  // the origin is given in the turned UCS
      /* 3 */ {"UCS _3 1,1 2,1 1,5\n", 1, 1, 0, 11, 1, 0},
      /* 4 */ {"UCS _3 0,0 0,1 -1,0\n", 0, 0, 0, 0, 10, 0},
      /* 5 */ {"UCS _3 0,0,0 0,0,1 0,1,0\n", 0, 0, 0, 0, 0, 10},  // a vertical plane
      /* 6 */ {"UCS _z 30\nUCS _o 2,0\nUCS _p\n", 0, 0, 0, 10 * c30, 10 * s30, 0},
      /* 7 */ {"UCS _z 30\nUCS _o 2,0\nUCS _p\nUCS _p\n", 0, 0, 0, 10, 0, 0},
      /* 8 */ {"UCS _z 30\nUCS _w\n", 0, 0, 0, 10, 0, 0},
      /* 9 */ {"UCS _z 30\nUCS\n\n", 0, 0, 0, 10, 0, 0},  // Enter: World
      /*10 */ {"UCS _z\n\n", 0, 0, 0, 0, 10, 0},            // Enter: 90 degrees
      /*11 */ {"UCS _o 3,4,5\nUCS _3 \n\n\n", 3, 4, 5, 13, 4, 5},  // 3point keeps what Enter takes
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].script);
    const Row& r = rows[i];
    run("UCS _w\n" + std::string(r.script) + "LINE 0,0 10,0 \n");
    AcGePoint3d a, b;
    ASSERT_TRUE(lastLine(a, b));
    EXPECT_TRUE(near(a, r.ax, r.ay, r.az));
    EXPECT_TRUE(near(b, r.bx, r.by, r.bz));
    // The variables follow: UCSORG is the line's start, UCSXDIR its direction.
    EXPECT_TRUE(near(var("UCSORG"), r.ax, r.ay, r.az));
    AcGeVector3d x = (b - a) / 10;
    EXPECT_TRUE(near(var("UCSXDIR"), x.x, x.y, x.z));
    cad::commandLine().clearTranscript();
  }
}

TEST_F(UcsTest, RefusedInputsKeepTheUcs) {
  struct Row {
    const char* script;
    const char* message;
  } rows[] = {
      /* 0 */ {"UCS _3 1,1 1,1 1,5\n", "*Invalid* the X axis has no length; the UCS is kept."},
      /* 1 */ {"UCS _3 0,0 1,0 2,0\n", "*Invalid* the points are collinear; the UCS is kept."},
      /* 2 */ {"UCS _3 0,0 1,0 0,0\n", "*Invalid* the points are collinear; the UCS is kept."},
      /* 3 */ {"UCS _z abc\n^C\n", "Requires numeric angle or second point."},
      /* 4 */ {"UCS _z 1e999\n", "The value must lie between -1e+10 and 1e+10."},
      /* 5 */ {"UCS _o 1e999,0\n", "Invalid point."},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].script);
    run("UCS _w\nUCS _z 45\n");
    cad::commandLine().clearTranscript();
    run(rows[i].script);
    EXPECT_NE(transcript().find(rows[i].message), std::string::npos) << transcript();
    const double h = std::sqrt(0.5);
    EXPECT_TRUE(near(var("UCSXDIR"), h, h, 0));
    EXPECT_TRUE(near(var("UCSORG"), 0, 0, 0));
  }
  // Nothing to go back to.
  run("UCS _w\n");
  cad::closeAllDocuments();
  doc = cad::newDocument("Fresh");
  cad::commandLine().clearTranscript();
  run("UCS _p\n");
  EXPECT_NE(transcript().find("There is no previous UCS."), std::string::npos) << transcript();
}

TEST_F(UcsTest, EachChangeIsOneUndoStepAndSavedWithTheDrawing) {
  run("UCS _z 90\nUCS _o 1,2\n");
  EXPECT_TRUE(near(var("UCSORG"), -2, 1, 0));
  run("U\n");
  EXPECT_TRUE(near(var("UCSORG"), 0, 0, 0));
  EXPECT_TRUE(near(var("UCSXDIR"), 0, 1, 0));
  run("U\n");
  EXPECT_TRUE(near(var("UCSXDIR"), 1, 0, 0));

  run("UCS _z 90\n");
  std::string path = root.native("ucs.dxf");
  ASSERT_TRUE(cad::saveDocument(doc, path.c_str()));
  cad::closeAllDocuments();
  doc = cad::openDocument(path.c_str());
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(near(var("UCSXDIR"), 0, 1, 0));
  EXPECT_TRUE(near(var("UCSYDIR"), -1, 0, 0));
  // Read-only for programs: the UCS command and acedSetCurrentUCS set it.
  resbuf rb;
  rb.restype = RT3DPOINT;
  rb.resval.rpoint[0] = 5;
  rb.resval.rpoint[1] = rb.resval.rpoint[2] = 0;
  EXPECT_EQ(acedSetVar("UCSORG", &rb), RTREJ);
}

TEST_F(UcsTest, HostFunctions) {
  AcGeMatrix3d m;
  AcGeVector3d x(0, 2, 0), y(-1, 0.5, 0);  // Y not at right angles: it is straightened
  m.setCoordSystem(AcGePoint3d(10, 20, 0), x, y, AcGeVector3d(0, 0, 1));
  ASSERT_EQ(acedSetCurrentUCS(m), Acad::eOk);
  EXPECT_TRUE(near(var("UCSORG"), 10, 20, 0));
  EXPECT_TRUE(near(var("UCSXDIR"), 0, 1, 0));
  EXPECT_TRUE(near(var("UCSYDIR"), -1, 0, 0));

  AcGeMatrix3d got;
  ASSERT_EQ(acedGetCurrentUCS(got), Acad::eOk);
  EXPECT_TRUE(near(got * AcGePoint3d(1, 0, 0), 10, 21, 0));

  ads_point p = {1, 2, 3};
  ASSERT_TRUE(acdbUcs2Wcs(p, p, false));  // in place
  EXPECT_TRUE(near(AcGePoint3d(p[0], p[1], p[2]), 8, 21, 3));
  ASSERT_TRUE(acdbWcs2Ucs(p, p, false));
  EXPECT_TRUE(near(AcGePoint3d(p[0], p[1], p[2]), 1, 2, 3));
  ads_point v = {1, 0, 0}, w;
  ASSERT_TRUE(acdbUcs2Wcs(v, w, true));  // a displacement: no origin
  EXPECT_TRUE(near(AcGePoint3d(w[0], w[1], w[2]), 0, 1, 0));
  ASSERT_TRUE(acdbWcs2Ucs(w, w, true));
  EXPECT_TRUE(near(AcGePoint3d(w[0], w[1], w[2]), 1, 0, 0));

  // Refused matrices keep the UCS.
  struct Bad {
    const char* what;
    AcGeVector3d x, y;
    double ox;
  } bad[] = {
      {"zero X", {0, 0, 0}, {0, 1, 0}, 0},
      {"zero Y", {1, 0, 0}, {0, 0, 0}, 0},
      {"parallel", {1, 1, 0}, {-2, -2, 0}, 0},
      {"not a number", {NAN, 0, 0}, {0, 1, 0}, 0},
      {"infinite origin", {1, 0, 0}, {0, 1, 0}, INFINITY},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    AcGeMatrix3d r;
    r.setCoordSystem(AcGePoint3d(b.ox, 0, 0), b.x, b.y, AcGeVector3d(0, 0, 1));
    EXPECT_EQ(acedSetCurrentUCS(r), Acad::eInvalidInput);
    EXPECT_TRUE(near(var("UCSORG"), 10, 20, 0));
    EXPECT_TRUE(near(var("UCSXDIR"), 0, 1, 0));
  }
  // The identity makes the world current again (around hatch making).
  ASSERT_EQ(acedSetCurrentUCS(AcGeMatrix3d()), Acad::eOk);
  EXPECT_TRUE(near(var("UCSXDIR"), 1, 0, 0));
}

}  // namespace
