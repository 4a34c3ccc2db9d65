// cadhost end to end with regions and solids: one script makes each kind (primitives, regions
// from lines and circles, extrusions with and without taper, a revolution, a sweep, Booleans of
// solids and of regions) and prints their properties; the saved drawing opened by a second run
// answers the same properties, and a second DXF library reads it without audit errors.
#include <cmath>
#include <cstdlib>
#include <string>

#include "testsupport/process.h"
#include "win/testing.h"

namespace {

using testsupport::env;
using testsupport::runProgram;

// The properties MASSPROP printed, one block per object, in drawing order.
std::vector<std::string> massprops(const std::string& transcript) {
  std::vector<std::string> out;
  size_t at = transcript.find("MASSPROP");
  while (at != std::string::npos) {
    size_t a = transcript.find("----------------", at);
    if (a == std::string::npos) break;
    size_t b = transcript.find("----------------", a + 50);
    size_t end = transcript.find("\nCommand:", a);
    size_t stop = std::min(b == std::string::npos ? transcript.size() : b, end == std::string::npos ? transcript.size() : end);
    out.push_back(transcript.substr(a, stop - a));
    at = stop;
    if (stop == end) break;
  }
  return out;
}

TEST(SolidsEndToEnd, EachKindSavedAndOpenedAgainKeepsItsProperties) {
  win::test::TempRoot root;
  const std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  const std::string dxf = root.native("D.dxf");
  root.write("make.scr",
             "BOX 0,0,0 10 20 30\n"
             "WEDGE 20,0,0 6 4 3\n"
             "CYLINDER 40,0,0 2 5\n"
             "CONE 50,0,0 3 0 6\n"
             "CONE 60,0,0 3 1 4\n"
             "SPHERE 70,0,0 2\n"
             "TORUS 90,0,0 5 1\n"
             // an L of lines made a region, extruded straight and (a second one) with a taper
             "LINE 0,100 4,100 4,101 1,101 1,103 0,103 C\n"
             "REGION W -1,99 5,104 \n"
             "EXTRUDE L  2 \n"
             "LINE 10,100 14,100 14,101 11,101 11,103 10,103 C\n"
             "REGION W 9,99 15,104 \n"
             "EXTRUDE L  1.5 10\n"
             // a rectangle revolved about the Y axis: a tube
             "LINE 2,200 3,200 3,204 2,204 C\n"
             "REGION W 1,199 4,205 \n"
             "REVOLVE L  0,200 0,210 \n"
             // a disc swept along a line out of its plane
             "LINE 50,300,0 52,300,10 \n"
             "CIRCLE 0,300 1\n"
             "REGION L \n"
             "EXTRUDE L  P 51,300\n"
             // two boxes united; two discs, one subtracted from the other
             "BOX 0,400,0 2 2 2\n"
             "BOX 1,400,0 2 2 2\n"
             "UNION W -1,399 4,403 \n"
             "CIRCLE 0,500 2\n"
             "CIRCLE 2,500 2\n"
             "REGION W -3,497 5,503 \n"
             "SUBTRACT W -3,497 2.5,503  W -0.5,497 5,503 \n"
             "MASSPROP ALL \n");
  root.write("check.scr", "MASSPROP ALL \n");
  ASSERT_EQ(runProgram({cadhost, "--root", root.path(), "--new", "D", "--script", root.native("make.scr"), "--save", dxf,
                        "--transcript", root.native("make.txt")}),
            0)
      << root.read("make.txt");
  ASSERT_EQ(runProgram({cadhost, "--root", root.path(), "--open", dxf, "--script", root.native("check.scr"),
                        "--transcript", root.native("check.txt")}),
            0)
      << root.read("check.txt");
  std::vector<std::string> made = massprops(root.read("make.txt")), opened = massprops(root.read("check.txt"));
  // 7 primitives, 2 extrusions, a revolution, a sweep, the union, the region left by the subtraction
  ASSERT_EQ(made.size(), 13u) << root.read("make.txt");
  EXPECT_EQ(opened, made);
  std::string all;
  for (const auto& m : made) all += m + "\n";
  const char* expected[] = {
      "Volume:                  6000\n",
      "Centroid:                5,10,15\n",
      "Principal moments:       250000 500000 650000",
      "Volume:                  36\n",                       // wedge
      "Volume:                  62.83185307\n",              // cylinder r 2, h 5
      "Volume:                  56.54866776\n",              // cone r 3, h 6
      "Volume:                  98.69604401\n",              // torus 2 pi^2 R r^2
      "Volume:                  12\n",                       // the L extruded by 2
      "Volume:                  62.83185307\nBounding box:            -3,200,-3 - 3,204,3",  // the tube
      "Volume:                  31.41592654\n",              // the disc swept by 10
      "No mass properties for this solid.",                 // the union
  };
  for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
  // the disc with a bite: its area is the lens less than the full disc
  size_t at = all.find("REGIONS");
  ASSERT_NE(at, std::string::npos);
  at = all.find("Area:", at);
  ASSERT_NE(at, std::string::npos);
  double lens = 2 * 4 * std::acos(0.5) - 2 * std::sqrt(3.0);  // two circles r 2, centres 2 apart
  EXPECT_NEAR(std::stod(all.substr(at + 5)), 4 * 3.14159265358979 - lens, 1e-3);

  if (runProgram({"/usr/bin/python3", "-c", "import ezdxf"}) != 0) GTEST_SKIP() << "python3-ezdxf is not installed";
  root.write("check.py",
             "import sys, ezdxf\n"
             "doc = ezdxf.readfile(sys.argv[1])\n"
             "auditor = doc.audit()\n"
             "msp = doc.modelspace()\n"
             "print('errors=%d solids=%d regions=%d' % (len(auditor.errors), len(msp.query('3DSOLID')),"
             " len(msp.query('REGION'))))\n");
  ASSERT_EQ(runProgram({"/usr/bin/python3", root.native("check.py"), dxf}, "/dev/null", root.native("ezdxf.txt")), 0)
      << root.read("ezdxf.txt");
  EXPECT_NE(root.read("ezdxf.txt").find("errors=0 solids=12 regions=1"), std::string::npos) << root.read("ezdxf.txt");
}

}  // namespace
