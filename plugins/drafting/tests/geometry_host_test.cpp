// draftkit's commands under cadhost on drawings made with ezdxf (geometry_dxf.py), the saved
// drawings read back and compared with geometry worked out from the fixtures: the dimension
// factor of detail views at several drawing and detail scales; a rectangle's chamfer angle
// picked in the drawing; the mask layer of block editing and the box mask; the lines to the
// sharp corner of fillets and chamfers in polylines; ellipses and curves out of the XY plane
// cut at a detail's boundary, also at a bulged one.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"
#include "testsupport/probe.h"

namespace {

using testsupport::readText;

std::string num(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

std::string point(double x, double y) { return num(x) + "," + num(y); }

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The world point in a UCS turned by `turn` degrees about Z.
std::string ucsPoint(double x, double y, double turn) {
  const double c = std::cos(turn * kDegree), s = std::sin(turn * kDegree);
  return point(c * x + s * y, -s * x + c * y);
}

class GeometryHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
    std::string missing;
    ASSERT_TRUE(host.layOut({"draftkit.arx", "draftkit.msg", "draftkit.mnu", "BLK/zlcirtop.dwg", "BLK/hidebox.dwg"},
                            missing))
        << missing;
  }

  static std::string tool() { return testsupport::env("TORQVANE_SOURCE") + "/plugins/drafting/tests/geometry_dxf.py"; }

  // geometry_dxf.py with the action, the kind, the drawing and the numbers; its output.
  std::string python(const std::string& action, const std::string& kind, const std::string& file,
                     const std::vector<double>& args) {
    std::string command = "/usr/bin/python3 " + tool() + " " + action + " " + kind + " " + file;
    for (double a : args) command += " " + num(a);
    const std::string out = host.root.native("check.txt");
    if (std::system((command + " > " + out + " 2>&1").c_str()) == -1) return "";
    return readText(out);
  }

  // Makes the fixture, runs the script on it and saves D.dxf; answers the check of D.dxf.
  std::string run(const std::string& kind, const std::vector<double>& makeArgs, const std::string& script,
                  const std::vector<double>& checkArgs) {
    const std::string fixture = host.root.native(kind + ".dxf");
    const std::string made = python("make", kind, fixture, makeArgs);
    if (!made.empty()) return "make: " + made;
    const std::string saved = host.root.native("D.dxf");
    std::remove(saved.c_str());
    status = host.session({"torqvane.arx"}, script, transcript, saved, fixture);
    return python("check", kind, saved, checkArgs);
  }

  bool contains(const std::string& text) const { return transcript.find(text) != std::string::npos; }

  testsupport::CadhostRoot host;
  std::string transcript;
  int status = -1;
};

// A 16 long line in a round detail; a dimension over the detail's copy of the line right after
// DETCIRC and another after DETSETDIM both read 16 at every drawing scale and detail scale, and
// both commands print the factor they set.
TEST_F(GeometryHostTest, DetailDimensionsReadModelLengths) {
  struct Row {
    double drawingScale;   // 1:n
    const char* detailText;
    double detailScale;    // 0.5 is 2:1
  } rows[] = {{1, "2:1", 0.5}, {1, "1:1", 1}, {2, "2:1", 0.5}, {2, "1:1", 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE("drawing 1:" + num(row.drawingScale) + ", detail " + row.detailText);
    const double k = row.drawingScale / row.detailScale;   // the reference's scale
    // The detail's centre (8,0) lands at (100,0); its line runs 8 k to either side.
    const std::string dimension = "DIMLINEAR\n" + point(100 - 8 * k, 0) + "\n" + point(100 + 8 * k, 0) + "\n";
    const std::string script = "TQDETCIRC\n8,0\n18,0\n%set 1001 " + std::string(row.detailText) +
                               "\n%key Enter\nA\n8,30\n100,0\n100,-200\n" + dimension + point(100, -5 * k) +
                               "\nTQDETSETDIM\n" + point(100, 10 * k) + "\n\n" + dimension + point(100, -8 * k) +
                               "\n";
    const std::string factor = num(1 / k);
    EXPECT_EQ(run("factor", {row.drawingScale}, script, {row.drawingScale, row.detailScale, k}), "ok\n")
        << transcript;
    EXPECT_EQ(status, 0);
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.2f\n", 1 / k);
    EXPECT_TRUE(contains(std::string("\nDimension length factor ") + printed)) << transcript;
    EXPECT_TRUE(contains(std::string("\nDimension length factor of the detail ") + printed)) << transcript;
  }
}

// The chamfer angle picked in the drawing (the ends of a line at 30 degrees to the UCS X axis)
// gives B = A tan 30 as a typed angle does; the outline is drawn with the B the dialog shows.
// In the world, and in a UCS turned by 30 degrees picking a line at 60 degrees.
TEST_F(GeometryHostTest, RectanglePickedChamferAngleSetsDistanceB) {
  for (double turn : {0.0, 30.0}) {
    SCOPED_TRACE("UCS turned by " + num(turn));
    // The fixture's line at 30 degrees starts at (0,-20), the one at 60 degrees at (0,-40).
    const double y = turn == 0.0 ? -20 : -40, a = (30 + turn) * kDegree;
    const std::string script = (turn == 0.0 ? std::string() : "UCS\n_z\n" + num(turn) + "\n") +
                               "TQRECTANG\n%click 1015\n%set 1001 20\n%set 1003 10\n%set 1006 4\n"
                               "%select 1011 <pick>\n_end\n" + ucsPoint(0.5 * std::cos(a), y + 0.5 * std::sin(a), turn) +
                               "\n_end\n" + ucsPoint(9.5 * std::cos(a), y + 9.5 * std::sin(a), turn) +
                               "\n%click 1\n5,5\n\n";
    EXPECT_EQ(run("rect", {}, script, {20, 10, 4, 30, turn, 5, 5}), "ok\n") << transcript;
    EXPECT_EQ(status, 0);
  }
}

// BLKEDIT makes no mask layer in a drawing that lacks it (nothing would be left on it); HIDEBOX
// makes it and draws the box between two corners as one SOLID on it, under a UCS turned by 30
// degrees, and refuses corners on one line saying why.
TEST_F(GeometryHostTest, MaskLayerOfBlockEditingAndTheBoxMask) {
  EXPECT_EQ(run("masks", {}, "TQBLKEDIT\n50,60\n", {1}), "ok\n") << transcript;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(run("masks", {}, "UCS\n_z\n30\nTQHIDEBOX\n10,5\n30,15\nTQHIDEBOX\n10,5\n30,5\nUCS\n_w\n",
                {2, 30, 10, 5, 30, 15}),
            "ok\n")
      << transcript;
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(contains("Other corner: 30,5\nThe corners must differ in X and in Y.\n")) << transcript;
}

// FILLETDIM and CHAMFERDIM on two segments of one lightweight polyline: the host's corner in
// the polyline and the lines from its ends to the sharp corner; a line with a polyline is
// refused with the reason. In the world and in a UCS turned by 30 degrees.
TEST_F(GeometryHostTest, LinesToTheSharpCornerOfPolylines) {
  for (double turn : {0.0, 30.0}) {
    SCOPED_TRACE("UCS turned by " + num(turn));
    const std::string script =
        (turn == 0.0 ? std::string() : "UCS\n_z\n" + num(turn) + "\n") + "TQFILLETDIM\n5\n" + ucsPoint(0, 10, turn) +
        "\n" + ucsPoint(15, 0, turn) + "\nTQCHAMFERDIM\n4\n6\n" + ucsPoint(50, 10, turn) + "\n" +
        ucsPoint(65, 0, turn) + "\nTQFILLETDIM\n\n" + ucsPoint(115, 0, turn) + "\n" + ucsPoint(100, 10, turn) + "\n";
    EXPECT_EQ(run("fillets", {}, script, {5, 4, 6}), "ok\n") << transcript;
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(contains("\nThe lines to the corner need two lines or two segments of one polyline.\n")) << transcript;
  }
}

// A rectangular detail, in the world and along a turned UCS, cuts an ellipse, a circle turned
// about X, a circle of normal -Z and a line at z 5 where they cross its boundary; DETUPDATE with an obround lightweight polyline as
// the boundary cuts them along its arcs.
TEST_F(GeometryHostTest, DetailCutsEllipsesAndCurvesOutOfThePlane) {
  const std::string detail = "TQDETRECT\n10,-30\n40,30\n%set 1001 1:1\n%key Enter\nA\n25,40\n200,0\n200,-50\n";
  EXPECT_EQ(run("detailcut", {}, detail, {1}), "ok\n") << transcript;
  EXPECT_EQ(status, 0);
  // The rectangle along the axes of a UCS turned by 30 degrees.
  EXPECT_EQ(run("detailcut", {}, "UCS\n_z\n30\n" + detail + "UCS\n_w\n", {1, 30}), "ok\n") << transcript;
  EXPECT_EQ(status, 0);
  // The reference by its border, the obround, the name text and the label in windows.
  EXPECT_EQ(run("detailcut", {}, detail + "TQDETUPDATE\n185,20\n20,-5\nW\n20,38\n30,47\nW\n185,-52\n215,-43\n\n", {2}),
            "ok\n")
      << transcript;
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(contains("Block \"ZLQDET0\" redefined.")) << transcript;
}

// TUBE on an ellipse, a spline, a construction line and a ray: two curves half the diameter
// from each, one on either side; in the world and in a UCS turned by 30 degrees. A SOLID is no
// curve: refused with the reason.
TEST_F(GeometryHostTest, TubesOfEllipsesSplinesAndConstructionLines) {
  for (double turn : {0.0, 30.0}) {
    SCOPED_TRACE("UCS turned by " + num(turn));
    std::string script = turn == 0.0 ? std::string() : "UCS\n_z\n" + num(turn) + "\n";
    // Picks on the ellipse's top, the spline's middle, the construction line and the ray.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 10}, {53.75, 3.75}, {50, 40}, {10, 70}})
      script += "TQTUBE\n" + ucsPoint(x, y, turn) + "\n4\n";
    script += "TQTUBE\n" + ucsPoint(100, 105, turn) + "\n";
    EXPECT_EQ(run("tube", {}, script, {4}), "ok\n") << transcript;
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(contains("That is no line, arc, circle, polyline, construction line, ray, spline or ellipse.\n"))
        << transcript;
  }
}

}  // namespace
