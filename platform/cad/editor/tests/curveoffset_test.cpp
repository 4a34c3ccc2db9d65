// OFFSET of the curves that are not lines, arcs or polylines, end to end: a drawing of an
// ellipse, an elliptical arc, splines (one rational, one with a corner), a construction line and
// a ray made by ezdxf, offset by a cadhost script, saved, and every offset compared by ezdxf and
// numpy with the true offset they work out themselves. The distance that reaches beyond the
// ellipse's curvature is refused with its reason.
#include <string>

#include "testsupport/process.h"
#include "testsupport/probe.h"
#include "win/testing.h"

namespace {

using testsupport::env;

TEST(CurveOffsetEndToEnd, OffsetsFollowTheTrueOffsetCurvesWithinTheTolerance) {
  if (!testsupport::havePython("ezdxf, numpy")) GTEST_SKIP() << "python3 with ezdxf and numpy is needed";
  win::test::TempRoot root;
  const std::string check = "/usr/bin/python3 " + env("TORQVANE_SOURCE") +
                            "/platform/cad/editor/tests/curveoffset/curveoffset.py ";
  ASSERT_EQ(testsupport::commandOutput(check + "make " + root.path() + " 2>&1"), "");
  int status = testsupport::runProgram({env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path(), "--open",
                                        root.native("curves.dxf"), "--script", root.native("offset.scr"),
                                        "--transcript", root.native("offset.txt"), "--save", root.native("out.dxf")});
  ASSERT_EQ(status, 0);
  std::string transcript = testsupport::readText(root.native("offset.txt"));
  EXPECT_NE(transcript.find("the distance reaches beyond a centre of curvature"), std::string::npos) << transcript;
  std::string got = testsupport::commandOutput(check + "check " + root.path() + " 2>&1");
  EXPECT_NE(got.find("audit errors=0 fixes=0"), std::string::npos) << got;
  EXPECT_EQ(got.find("FAIL"), std::string::npos) << got << "\n" << transcript;
  for (const char* name : {"ellipse outside", "ellipse inside", "elliptical arc", "spline left", "spline right",
                           "rational quarter circle", "spline with a corner", "construction line", "ray"})
    EXPECT_NE(got.find(std::string("ok ") + name), std::string::npos) << name << "\n" << got;
}

}  // namespace
