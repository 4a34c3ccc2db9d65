// CIRCLE through three points with deferred tangents ("_TAN" before a point picks the curve the
// circle touches), in the world and in a turned UCS; forms without a circle say so and make none.
// End to end: cadhost scripts on line and circle fixtures, the saved drawings audited by ezdxf,
// their circles compared with numpy's own solution, and rendered by LibreCAD.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cad/curves.h"
#include "cad/polylines.h"
#include "cad/sysvars.h"
#include "editor_fixture.h"
#include "testsupport/process.h"

namespace {

using editortest::EditorTest;

class CircleTanTest : public EditorTest {
 protected:
  void newDrawing() {
    cad::closeAllDocuments();
    cad::resetEditorState();
    doc = cad::newDocument("Test.dwg");
    db = doc->database();
  }
  // A UCS at 10,5,0 turned 30 degrees about Z.
  void turnedUcs() {
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    ASSERT_EQ(db->setHeaderVar("UCSORG", cad::HeaderValue::point3(AcGePoint3d(10, 5, 0))), Acad::eOk);
    ASSERT_EQ(db->setHeaderVar("UCSXDIR", cad::HeaderValue::point3(AcGePoint3d(c, s, 0))), Acad::eOk);
    ASSERT_EQ(db->setHeaderVar("UCSYDIR", cad::HeaderValue::point3(AcGePoint3d(-s, c, 0))), Acad::eOk);
  }
  AcGePoint3d toUcs(const AcGePoint3d& w) {
    AcGeVector3d d = w - db->ucsorg();
    return {d.dotProduct(db->ucsxdir()), d.dotProduct(db->ucsydir()), 0};
  }
  int circles() {
    int n = 0;
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return 0;
    for (AcDbObjectId id : btr->entityIds()) {
      AcDbCircle* c = nullptr;
      if (!id.isErased() && acdbOpenObject(c, id, AcDb::kForRead) == Acad::eOk) {
        ++n;
        c->close();
      }
    }
    btr->close();
    return n;
  }
  // The polyline (0,0) bulge 1 (10,0) in the UCS plane.
  void appendHalfCircle() {
    auto* p = new AcDbPolyline;
    p->addVertexAt(0, AcGePoint2d(0, 0), 1);
    p->addVertexAt(1, AcGePoint2d(10, 0));
    AcGeMatrix3d ucs;
    ucs.setCoordSystem(db->ucsorg(), db->ucsxdir(), db->ucsydir(), db->ucsxdir().crossProduct(db->ucsydir()));
    p->transformBy(ucs);
    ASSERT_FALSE(append(p).isNull());
  }
  AcDbCircle* lastCircle() {
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return nullptr;
    std::vector<AcDbObjectId> ids = btr->entityIds();
    btr->close();
    AcDbCircle* c = nullptr;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
      if (!it->isErased() && acdbOpenObject(c, *it, AcDb::kForRead) == Acad::eOk) return c;
    return nullptr;
  }
};

// Fixtures in UCS coordinates; expected centre (UCS) and radius, hand-computed.
struct Row {
  const char* fixture;
  const char* circle;
  double cx, cy, r;
};

const double kR1 = 6 - std::sqrt(18.0);  // tangent to both axes through (3,3): r^2 - 12r + 18 = 0

const Row kRows[] = {
    // 0: two lines and a point; the smaller circle touches nearer to the picks
    {"LINE 0,0 10,0 \nLINE 0,0 0,10 \n", "CIRCLE _3p _TAN 5,0 _TAN 0,5 _none 3,3\n", kR1, kR1, kR1},
    // 1: the same picked far out along the lines: the larger circle
    {"LINE 0,0 30,0 \nLINE 0,0 0,30 \n", "CIRCLE _3p _TAN 11,0 _TAN 0,11 _none 3,3\n", 12 - kR1, 12 - kR1, 12 - kR1},
    // 2: a line and two points: centre (2,2), radius 2
    {"LINE -10,0 10,0 \n", "CIRCLE _3p _TAN 5,0 _none 0,2 _none 4,2\n", 2, 2, 2},
    // 3: a circle and two points: the circle of radius 5 around the unit circle, on the pick's side
    {"CIRCLE 0,0 1\n", "CIRCLE _3p _TAN 0,1 _none 3,0 _none -3,0\n", 0, -4, 5},
    // 4: the same picked at the bottom
    {"CIRCLE 0,0 1\n", "CIRCLE _3p _TAN 0,-1 _none 3,0 _none -3,0\n", 0, 4, 5},
    // 5: a polyline's arc segment (bulge 1: the lower half around (5,0), radius 5) and two
    // points: inside it, 2.1 below the centre
    {"", "CIRCLE _3p _TAN 5,-5 _none 3,0 _none 7,0\n", 5, -2.1, 2.9},
};

}  // namespace

TEST_F(CircleTanTest, DeferredTangentsInTheWorldAndATurnedUcs) {
  for (bool turned : {false, true}) {
    for (size_t i = 0; i < std::size(kRows); ++i) {
      SCOPED_TRACE(std::string(turned ? "turned UCS, " : "world, ") + "row " + std::to_string(i));
      newDrawing();
      if (turned) turnedUcs();
      if (i == 5) appendHalfCircle();
      run(std::string(kRows[i].fixture) + kRows[i].circle);
      AcDbCircle* c = lastCircle();
      ASSERT_NE(c, nullptr);
      AcGePoint3d centre = toUcs(c->center());
      double r = c->radius();
      AcGeVector3d n = c->normal();
      c->close();
      EXPECT_NEAR(centre.x, kRows[i].cx, 1e-9);
      EXPECT_NEAR(centre.y, kRows[i].cy, 1e-9);
      EXPECT_NEAR(r, kRows[i].r, 1e-9);
      EXPECT_NEAR(n.z, 1, 1e-12);
    }
  }
}

TEST_F(CircleTanTest, FormsWithoutACircleSaySoAndMakeNothing) {
  struct Bad {
    const char* script;
    int circlesBefore;
  } rows[] = {
      // a line between the two points: every circle through them crosses it
      {"LINE -10,0 10,0 \nCIRCLE _3p _TAN 5,0 _none 0,1 _none 0,-1\n", 0},
      // two parallel lines and a point outside the strip between them
      {"LINE 0,0 10,0 \nLINE 0,4 10,4 \nCIRCLE _3p _TAN 5,0 _TAN 5,4 _none 5,9\n", 0},
      // nothing under the tangent pick
      {"LINE 0,0 10,0 \nCIRCLE _3p _TAN 50,50 _none 0,1 _none 0,-1\n", 0},
      // a circle and two points, one inside it and one outside
      {"CIRCLE 0,0 5\nCIRCLE _3p _TAN 5,0 _none 1,0 _none 9,0\n", 1},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    newDrawing();
    run(rows[i].script);
    EXPECT_EQ(circles(), rows[i].circlesBefore);
    EXPECT_NE(transcript().find("Circle does not exist."), std::string::npos);
  }
}

namespace {

using testsupport::env;

bool have(const char* command) { return std::system((std::string(command) + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

TEST_F(CircleTanTest, CadhostScriptsCheckedByEzdxfNumpyAndLibreCad) {
  if (!have("/usr/bin/python3 -c 'import ezdxf, numpy'")) GTEST_SKIP() << "python3-ezdxf and python3-numpy are needed";
  std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  std::string tool = env("TORQVANE_SOURCE") + "/platform/cad/editor/tests/circletan/circletan.py";
  std::string dir = root.native("circletan");
  std::filesystem::create_directories(dir);
  ASSERT_EQ(testsupport::runProgram({"/usr/bin/python3", tool, "make", dir}), 0);
  // the world: the script draws the fixtures; the turned UCS: a drawing made by ezdxf
  EXPECT_EQ(testsupport::runProgram({cadhost, "--root", root.path(), "--new", "D", "--script", dir + "/world.scr",
                                     "--save", dir + "/world-out.dxf"}),
            0);
  EXPECT_EQ(testsupport::runProgram({cadhost, "--root", root.path(), "--open", dir + "/turned.dxf", "--script",
                                     dir + "/turned.scr", "--save", dir + "/turned-out.dxf"}),
            0);
  std::string report = dir + "/check.txt";
  int status = testsupport::runProgram({"/usr/bin/python3", tool, "check", dir}, "/dev/null", report);
  std::ifstream in(report);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << text;
  EXPECT_NE(text.find("\nok\n"), std::string::npos) << text;

  if (!have("command -v librecad")) GTEST_SKIP() << "LibreCAD is not installed";
  for (const char* name : {"world-out", "turned-out"}) {
    SCOPED_TRACE(name);
    std::string cmd = "cd '" + dir + "' && QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf " + name +
                      ".dxf >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream pdf(dir + "/" + name + ".pdf", std::ios::binary);
    std::string head(5, '\0');
    pdf.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
  }
}
