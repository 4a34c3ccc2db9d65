// cadhost end to end with the creating and the modifying commands: one script, in the world and in a tilted UCS
// (a drawing whose header holds it), saved as DXF; a second DXF library (ezdxf) finds the
// entities, blocks and groups at hand-computed world coordinates and its audit finds nothing,
// also in the drawing WBLOCK wrote; LibreCAD renders the drawing to PDF.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cad/curves.h"
#include "cad/dimensions.h"
#include "cad/header.h"
#include "cad/polylines.h"
#include "cad/text.h"
#include "create_fixture.h"
#include "testsupport/process.h"
#include "testsupport/probe.h"
#include "win/files.h"

namespace {

using editortest::CreateTest;

using testsupport::env;

std::string capture(const std::string& command) { return testsupport::commandOutput(command + " 2>&1"); }

bool haveEzdxf() { return testsupport::havePython("ezdxf"); }
bool haveLibreCad() { return testsupport::haveProgram("librecad"); }

class CreateEndToEndTest : public CreateTest {
 protected:
  std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  std::string summaryScript = env("TORQVANE_SOURCE") + "/platform/cad/editor/tests/ezdxf/summary.py";

  std::string summary(const std::string& dxf) { return capture("/usr/bin/python3 " + summaryScript + " " + dxf); }
  static std::string p(const AcGePoint3d& q) {
    auto n = [](double v) {
      char b[64];
      std::snprintf(b, sizeof b, "%.6f", std::fabs(v) < 5e-7 ? 0.0 : v);
      std::string s = b;
      s.erase(s.find_last_not_of('0') + 1);
      if (s.back() == '.') s.pop_back();
      return s;
    };
    return "(" + n(q.x) + "," + n(q.y) + "," + n(q.z) + ")";
  }
  static std::string p(const AcGeVector3d& v) { return p(AcGePoint3d::kOrigin + v); }
};

TEST_F(CreateEndToEndTest, ScriptInTheWorldAndATiltedUcsOpensCleanInOtherPrograms) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  for (bool t : {false, true}) {
    SCOPED_TRACE(t ? "tilted UCS" : "world");
    tiltedUcs(t);
    std::string tag = t ? "tilted" : "world";
    std::string start = root.native(tag + "-start.dxf"), out = root.native(tag + ".dxf");
    std::string written = root.native(tag + "-w.dwg");
    ASSERT_EQ(db->saveAs(start.c_str()), Acad::eOk);
    root.write(tag + ".scr",
               "ELLIPSE 0,0 10,0 3\n"
               "XLINE 1,1 4,5 \n"
               "RAY 1,1 1,5 \n"
               "SOLID 0,20 4,20 0,23 4,23 \n"
               "CIRCLE 50,0 2\n"
               "BLOCK B1 50,0 L \n"
               "-INSERT B1 60,0 2 1 90\n"
               "-INSERT B1 80,0 1 1 0\n"
               "EXPLODE L \n"
               "-GROUP  G1\na group\nL \n"
               "DIST 0,0 3,4\n"
               "WBLOCK " + written + "\n\n0,20\nW -1,19 5,24 \n"
               "-INSERT " + written + " 100,0 1 1 0\n"
               "(setvar \"PELLIPSE\" 1)\n"
               "ELLIPSE _c 0,40 5,40 2\n");
    int status = testsupport::runProgram({cadhost, "--root", root.path(), "--open", start, "--script",
                                          root.native(tag + ".scr"), "--save", out});
    ASSERT_EQ(status, 0);
    std::string got = summary(out);
    std::string n = p(V(0, 0, 1));
    const std::string expected[] = {
        "audit errors=0 fixes=0",
        "ELLIPSE center=" + p(W(5, 0)) + " major=" + p(V(5, 0)) + " ratio=0.6 normal=" + n,
        "XLINE start=" + p(W(1, 1)) + " dir=" + p(V(0.6, 0.8)),
        "RAY start=" + p(W(1, 1)) + " dir=" + p(V(0, 1)),
        // The reference of B1 at 60,0: twice as wide, turned a quarter (the OCS of this normal
        // runs along the UCS axes in both cases).
        "INSERT B1 at=" + p(W(60, 0)) + " scale=(2,1,2) rotation=90 normal=" + n,
        // The one at 80,0 exploded: its circle, which makes the group.
        "CIRCLE center=" + p(W(80, 0)) + " r=2 normal=" + n,
        "INSERT " + tag + "-w at=" + p(W(100, 0)) + " scale=(1,1,1) rotation=0 normal=" + n,
        "POLYLINE closed=1",
        // Blocks hold their objects in the UCS of their making.
        "BLOCK B1 base=(50,0,0): CIRCLE center=(50,0,0) r=2 normal=(0,0,1)",
        "BLOCK " + tag + "-w base=(0,20,0): SOLID (0,20,0) (4,20,0) (0,23,0) (4,23,0) normal=(0,0,1)",
        "GROUP",
        "'a group' members=1",
    };
    for (const std::string& e : expected) EXPECT_NE(got.find(e), std::string::npos) << e << "\nin:\n" << got;
    EXPECT_EQ(got.find("\nSOLID "), std::string::npos) << "WBLOCK took the solid out of the drawing:\n" << got;
    // The written drawing: the solid in the UCS's coordinates, its base point the one given.
    std::string w = summary(written);
    EXPECT_NE(w.find("audit errors=0 fixes=0"), std::string::npos) << w;
    EXPECT_NE(w.find("insbase=(0,20,0)"), std::string::npos) << w;
    EXPECT_NE(w.find("SOLID (0,20,0) (4,20,0) (0,23,0) (4,23,0) normal=(0,0,1)"), std::string::npos) << w;
    if (haveLibreCad()) {
      // Printed to fit the page: the drawing's lines and curves are on it.
      std::string pdf = root.native(tag + ".pdf");
      capture("cd " + root.path() + " && QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -a " + out);
      ASSERT_TRUE(win::fileExists(pdf)) << "LibreCAD wrote no " << pdf;
      std::string segments = capture("/usr/bin/python3 " + summaryScript + " --pdf " + pdf);
      int n = 0;
      std::sscanf(segments.c_str(), "pdf segments=%d", &n);
      EXPECT_GT(n, 30) << segments;
    }
  }
}

// The modifying commands from one script, each in the answer order plug-ins send: another DXF
// library finds fillet tangent points, chamfer legs, offset radii and bulges, trimmed ends, the
// mirrored text's place and stretched ends (with a dimension's new measurement) where they were
// computed by hand.
TEST_F(CreateEndToEndTest, ModifyingCommandsLeaveGeometryOtherProgramsRead) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  for (bool t : {false, true}) {
    SCOPED_TRACE(t ? "tilted UCS" : "world");
    cad::resetEditorState();
    doc = cad::newDocument("Test.dwg");
    db = doc->database();
    tiltedUcs(t);
    AcGeVector3d n = V(0, 0, 1);
    auto lineU = [&](double x1, double y1, double x2, double y2) {
      return "#" + handleOf(append(new AcDbLine(W(x1, y1), W(x2, y2))));
    };
    std::string A = lineU(0, 0, 10, 0), B = lineU(0, 0, 0, 10), C = lineU(20, 0, 30, 0), D = lineU(20, 0, 20, 10);
    std::string E = "#" + handleOf(append(new AcDbCircle(W(40, 0), n, 5)));
    auto* pl = new AcDbPolyline();
    pl->setNormal(n);
    const double verts[3][3] = {{60, 0, 0}, {70, 0, 1}, {70, 10, 0}};
    for (unsigned k = 0; k < 3; ++k) {
      AcGePoint3d o = cad::wcsToOcs(W(verts[k][0], verts[k][1]), n);
      pl->addVertexAt(k, AcGePoint2d(o.x, o.y), verts[k][2]);
      pl->setElevation(o.z);
    }
    std::string P = "#" + handleOf(append(pl));
    std::string F = lineU(75, 0, 95, 0), G = lineU(80, -5, 80, 5);
    auto* text = new AcDbText(W(100, 0), "AB");
    text->setNormal(n);
    text->setPosition(W(100, 0));
    text->setHeight(1);
    AcGePoint3d lo, hi;
    text->textBox(lo, hi);
    std::string T = "#" + handleOf(append(text));
    lineU(110, 0, 120, 0);
    if (!t) append(new AcDbRotatedDimension(0, AcGePoint3d(110, 0, 0), AcGePoint3d(120, 0, 0), AcGePoint3d(120, -5, 0)));
    std::string tag = t ? "mod-tilted" : "mod-world";
    std::string start = root.native(tag + "-start.dxf"), out = root.native(tag + ".dxf");
    ASSERT_EQ(db->saveAs(start.c_str()), Acad::eOk);
    root.write(tag + ".scr",
               "FILLET _radius 2\nFILLET _none " + A + "@5,0 _none " + B + "@0,5\n"
               "CHAMFER _distance 2 3\nCHAMFER _none " + C + "@25,0 _none " + D + "@20,5\n"
               "OFFSET 2 " + E + "@45,0 _none 50,0 " + P + "@65,0 _none 60,-10 \n"
               "TRIM " + G + "@80,1 \n" + F + "@85,0 \n"
               "(setvar \"MIRRTEXT\" 0)\n"
               "MIRROR " + T + " \n_none 105,0 _none 105,10 _Y\n"
               "STRETCH _CP 118,-2 122,-2 122,2 118,2 \n\n_none 0,0 _none 3,0\n");
    int status = testsupport::runProgram({cadhost, "--root", root.path(), "--open", start, "--script",
                                          root.native(tag + ".scr"), "--save", out});
    ASSERT_EQ(status, 0);
    std::string got = summary(out);
    std::vector<std::string> expected = {
        "audit errors=0 fixes=0",
        "LINE " + p(W(2, 0)) + " " + p(W(10, 0)),
        "LINE " + p(W(0, 2)) + " " + p(W(0, 10)),
        "ARC center=" + p(W(2, 2)) + " r=2 start=" + p(W(0, 2)) + " end=" + p(W(2, 0)),
        "LINE " + p(W(22, 0)) + " " + p(W(30, 0)),
        "LINE " + p(W(20, 3)) + " " + p(W(20, 10)),
        "LINE " + p(W(22, 0)) + " " + p(W(20, 3)),
        "CIRCLE center=" + p(W(40, 0)) + " r=7 normal=" + p(n),
        "LWPOLYLINE closed=0 " + p(W(60, -2)) + ":0 " + p(W(70, -2)) + ":1 " + p(W(70, 12)) + ":0",
        "LINE " + p(W(75, 0)) + " " + p(W(80, 0)),
        "TEXT 'AB' at=" + p(W(110 - lo.x - hi.x, 0)) + " rotation=0 flags=0",
        "LINE " + p(W(110, 0)) + " " + p(W(123, 0)),
    };
    if (!t) expected.push_back("DIMENSION p1=(110,0,0) p2=(123,0,0) measurement=13");
    for (const std::string& e : expected) EXPECT_NE(got.find(e), std::string::npos) << e << "\nin:\n" << got;
    if (haveLibreCad()) {
      std::string pdf = root.native(tag + ".pdf");
      capture("cd " + root.path() + " && QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -a " + out);
      ASSERT_TRUE(win::fileExists(pdf)) << "LibreCAD wrote no " << pdf;
      std::string segments = capture("/usr/bin/python3 " + summaryScript + " --pdf " + pdf);
      int k = 0;
      std::sscanf(segments.c_str(), "pdf segments=%d", &k);
      EXPECT_GT(k, 10) << segments;
    }
  }
}

}  // namespace

