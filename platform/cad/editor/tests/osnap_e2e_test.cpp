// cadhost end to end with object snaps: a script draws near the objects of the drawing under
// running snaps and overrides, in the world and in a UCS turned by 90 degrees; a second DXF
// library (ezdxf) finds the lines ending exactly on the snap points, and its audit finds nothing.
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "testsupport/process.h"
#include "testsupport/probe.h"
#include "win/testing.h"

namespace {

using testsupport::env;

std::string captureOsnap(const std::string& command) { return testsupport::commandOutput(command + " 2>&1"); }

std::string num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.6f", v);
  std::string s = b;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

TEST(OsnapEndToEnd, ScriptedPointsLandOnTheSnapPointsInTheWorldAndARotatedUcs) {
  if (!testsupport::havePython("ezdxf")) GTEST_SKIP() << "python3-ezdxf is not installed";
  win::test::TempRoot root;
  const std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  const std::string summary = env("TORQVANE_SOURCE") + "/platform/cad/editor/tests/ezdxf/summary.py";
  for (bool rotated : {false, true}) {
    SCOPED_TRACE(rotated ? "rotated UCS" : "world");
    // The answers are world points typed in the current UCS: turned by 90 degrees, the world
    // point (X,Y) is (Y,-X).
    auto q = [&](double x, double y) { return rotated ? num(y) + "," + num(-x) : num(x) + "," + num(y); };
    std::string tag = rotated ? "rotated" : "world";
    std::string script = std::string(rotated ? "UCS _z 90\n" : "") +
                         // 76.8 units high on 768 pixels: the aperture of 10 pixels is 1 unit
                         "ZOOM _c 0,0 76.8\n"
                         "LINE _none " + q(0, 0) + " _none " + q(10, 0) + " \n"
                         "LINE _none " + q(3, -3) + " _none " + q(3, 3) + " \n"
                         "CIRCLE _none " + q(30, 0) + " 5\n"
                         "ARC _c _none " + q(50, 0) + " _none " + q(55, 0) + " _none " + q(50, 5) + "\n"
                         // end and intersection: started near an end, ended near the crossing
                         "(setvar \"OSMODE\" 33)\n"
                         "LINE " + q(0.3, 0.4) + " " + q(3.4, -0.3) + " \n"
                         // a point given with _none is kept; nothing is near the second one
                         "LINE _none " + q(9.6, 0.3) + " " + q(20, 20) + " \n"
                         // tangent from the line's start, outside the circle
                         "(setvar \"OSMODE\" 256)\n"
                         "LINE _none " + q(40, 0) + " " + q(32.4, 4.6) + " \n"
                         // perpendicular from the start: a circle about it through the point
                         // would touch the circle
                         "(setvar \"OSMODE\" 128)\n"
                         "LINE _none " + q(30, 20) + " " + q(30.4, 5.3) + " \n"
                         // nearest on the arc by an override, with no running snaps
                         "(setvar \"OSMODE\" 0)\n"
                         "LINE _nea " + q(53.3, 4.4) + " " + q(60, 10) + " \n";
    root.write(tag + ".scr", script);
    std::string out = root.native(tag + ".dxf");
    int status = testsupport::runProgram({cadhost, "--root", root.path(), "--new", tag, "--script",
                                          root.native(tag + ".scr"), "--save", out});
    ASSERT_EQ(status, 0);
    std::string got = captureOsnap("/usr/bin/python3 " + summary + " " + out);
    const std::string expected[] = {
        "audit errors=0 fixes=0",
        "LINE (0,0,0) (10,0,0)",
        "LINE (3,-3,0) (3,3,0)",
        "LINE (0,0,0) (3,0,0)",
        "LINE (9.6,0.3,0) (20,20,0)",
        "LINE (40,0,0) (32.5,4.330127,0)",
        "LINE (30,20,0) (30,5,0)",
        "LINE (53,4,0) (60,10,0)",
    };
    for (const std::string& e : expected) EXPECT_NE(got.find(e), std::string::npos) << e << "\nin:\n" << got;
  }
}

}  // namespace
