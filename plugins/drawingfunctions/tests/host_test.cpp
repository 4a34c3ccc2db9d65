// drawlib.arx under cadhost, loaded by the core after svcadapt: its AutoLISP functions with good
// arguments and with a wrong type (an AutoLISP error, nothing drawn), the drawing they make as
// ezdxf reads it, a second drawing, and both services as an outside program sees them
// (tests-bin/drawclient.arx).
#include <cstdlib>
#include <sstream>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"
#include "testsupport/probe.h"

namespace {

using testsupport::env;
using testsupport::readText;

class DrawlibHostTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(host.layOut({"svcadapt.arx", "svcadapt.msg", "drawlib.arx"}, missing)) << missing;
  }

  // The transcript's line after the command line of `expression`, stub records and the function's
  // own reason for a refusal ("_name: ...") passed over.
  static std::string answerOf(const std::string& transcript, const std::string& expression) {
    const std::string marker = "\nCommand: " + expression + "\n";
    const size_t at = transcript.find(marker);
    if (at == std::string::npos) return "(not run)";
    std::istringstream rest(transcript.substr(at + marker.size()));
    std::string line;
    while (std::getline(rest, line) &&
           (line.rfind("[stub", 0) == 0 || (line.rfind("_", 0) == 0 && line.find(": ") != std::string::npos))) {
    }
    return line;
  }

  static std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  testsupport::CadhostRoot host;
};

struct Call {
  const char* expression;
  const char* answer;  // "nil", an AutoLISP error, or the value printed
};

constexpr const char* kError = "error";

// Rows: each drawing function with good arguments, then with a missing or mistyped one.
const Call kDrawingCalls[] = {
    /*  0 */ {"(_xavline '(0 0) '(10 0))", "nil"},
    /*  1 */ {"(_xavline '(0 0) 5)", kError},
    /*  2 */ {"(_xavarcppr '(0 0) '(10 0) 5)", "nil"},
    /*  3 */ {"(_xavarcppr '(0 0) '(10 0) \"5\")", kError},
    /*  4 */ {"(_xavarc3p '(1 0) '(0 1) '(-1 0))", "nil"},
    /*  5 */ {"(_xavarc3p '(0 0) '(1 1) '(2 2))", "nil"},  // collinear: nothing drawn
    /*  6 */ {"(_xavarc3p '(1 0) '(0 1))", kError},
    /*  7 */ {"(_xavarccpp '(0 0) '(2 0) '(0 5))", "nil"},
    /*  8 */ {"(_xavarccpp '(0 0) '(2 0) 3)", kError},
    /*  9 */ {"(_circd '(20 0 0) 10)", "nil"},
    /* 10 */ {"(_circd '(20 0 0) '(1 1))", kError},
    /* 11 */ {"(_ellips '(0 0) '(10 0) 4)", "nil"},
    /* 12 */ {"(_ellips '(3 3) '(3 3) 4)", "nil"},  // coincident axis ends: nothing drawn
    /* 13 */ {"(_ellips '(0 0) '(10 0))", kError},
    /* 14 */ {"(_ellipsc '(0 0) '(3 0) '(0 6))", "nil"},
    /* 15 */ {"(_ellipsc '(0 0) '(0 0) '(0 6))", "nil"},  // zero first axis: nothing drawn
    /* 16 */ {"(_polyg 4 '(0 0) '(1 0))", "nil"},
    /* 17 */ {"(_polyg 0 '(0 0) '(1 0))", "nil"},  // no side: nothing drawn
    /* 18 */ {"(_polyg 4.0 '(0 0) '(1 0))", kError},  // a real where an integer is read
    /* 19 */ {"(_solid2d '(0 0) '(4 0) '(0 3))", "nil"},
    /* 20 */ {"(_solid2d '(10 0) '(14 0) '(10 3) '(14 3))", "nil"},
    /* 21 */ {"(_solid2d '(0 0) '(4 0))", kError},
    /* 22 */ {"(_spline '(1 0) '(1 0) '(0 0) '(5 5) '(10 0))", "<Entity"},
    /* 23 */ {"(_spline '(1 0) '(1 0) '(0 0) \"x\")", kError},
    /* 24 */ {"(_pline3d '(0 0 0) '(1 1 1) '(2 0 3))", "<Entity"},
    /* 25 */ {"(_pline3d '(0 0 0) 7)", kError},
    /* 26 */ {"(_tan 0.5)", "0.546302"},
    /* 27 */ {"(_tan \"a\")", kError},
    /* 28 */ {"(_getnormal '(0 0 0) '(1 1 1) '(2 2 2))", "(0.0 0.0 0.0)"},
    /* 29 */ {"(_getnormal '(0 0) '(1 0) '(0 1))", "(0.0 0.0 1.0)"},
    /* 30 */ {"(_getnormal '(0 0) 1 2)", kError},
    /* 31 */ {"(_pointonvector '(1 1 1) '(2 0 0) 3)", "(7.0 1.0 1.0)"},
    /* 32 */ {"(_pointonvector '(1 1 1) '(2 0 0) \"3\")", kError},
    /* 33 */ {"(_pin '(0 0 0) 1 2 3.0 4)", kError},  // no pin service without the link module
    /* 34 */ {"(_box3d 1 2 3)", "<Entity"},
};

// Rows: the editing functions on a line from (1,2,5) to (3,2,5) kept in `s`.
const Call kEditingCalls[] = {
    /*  0 */ {"(setq s (ssget \"L\"))", "<Selection"},
    /*  1 */ {"(_miy s '(0 5 0))", "nil"},
    /*  2 */ {"(_mix s '(5 0 0))", "nil"},
    /*  3 */ {"(_miy s 1)", kError},
    /*  4 */ {"(_mix 1 '(5 0 0))", kError},
    /*  5 */ {"(_move s '(0 0) '(0 0))", ""},
    /*  6 */ {"(_move s '(0 0) \"x\")", kError},
    /*  7 */ {"(_cpy s '(0 0) '(0 100))", ""},
    /*  8 */ {"(_copy s '(0 0) '(0 200))", ""},
    /*  9 */ {"(_copy s '(0 0))", kError},
    /* 10 */ {"(_rot s '(0 0) \"a\")", kError},
    /* 11 */ {"(_rotx s '(0 0 0) 0)", "nil"},
    /* 12 */ {"(_array s '(0 0) 6.0)", kError},
    /* 13 */ {"(_erase \"x\")", kError},
    /* 14 */ {"(_union (entlast) 1)", kError},
    /* 15 */ {"(_union (entlast) (entlast))", kError},  // lines are neither solids nor regions
    /* 16 */ {"(_rot s '(0 0) 0)", "nil"},
    /* 17 */ {"(_rotx s '(0 0))", kError},
    /* 18 */ {"(_roty s '(0 0 0) 0)", "nil"},
    /* 19 */ {"(_roty s \"x\" 0)", kError},
    /* 20 */ {"(_array s '(0 0) 2)", ""},
    /* 21 */ {"(_erase s)", ""},
};

// Rows: Booleans of the boxes a b, c d, e f that the host's BOX made (each kept by its name).
const Call kBooleanCalls[] = {
    /*  0 */ {"(_subtract a b)", "<Entity"},
    /*  1 */ {"(_intersect c d)", "<Entity"},
    /*  2 */ {"(_union e f)", "<Entity"},
    /*  3 */ {"(_subtract a \"b\")", kError},
    /*  4 */ {"(_intersect c)", kError},
    /*  5 */ {"(_union e b)", kError},  // b is gone: its name opens nothing
};

// BOX at x with sides 10, kept in the symbol.
std::string box(const char* symbol, int x) {
  return "BOX\n" + std::to_string(x) + ",0,0\n10\n10\n10\n(setq " + symbol + " (entlast))\n";
}

bool answered(const std::string& line, const std::string& expected) {
  if (expected == kError) return line.rfind("; error:", 0) == 0;
  if (expected.empty()) return line.empty() || line.rfind("Command:", 0) == 0;
  return line.rfind(expected, 0) == 0;
}

TEST_F(DrawlibHostTest, FunctionsAnswerAndDrawInTheCurrentSpace) {
  std::string script;
  for (const Call& c : kDrawingCalls) script += std::string(c.expression) + "\n";
  script += "(_xavline '(1 2 5) '(3 2 5))\n";
  for (const Call& c : kEditingCalls) script += std::string(c.expression) + "\n";
  script += box("a", 100) + box("b", 105) + box("c", 200) + box("d", 205) + box("e", 300) + box("f", 305);
  for (const Call& c : kBooleanCalls) script += std::string(c.expression) + "\n";
  script += "(progn a)\n(progn c)\n";
  const std::string drawing = host.root.native("drawn.dxf");
  std::string said;
  ASSERT_EQ(host.session({"torqvane.arx"}, script, said, drawing), 0) << said;
  int row = 0;
  for (const Call& c : kDrawingCalls) {
    SCOPED_TRACE("drawing row " + std::to_string(row++) + ": " + c.expression);
    EXPECT_PRED2(answered, answerOf(said, c.expression), c.answer) << said;
  }
  row = 0;
  for (const Call& c : kEditingCalls) {
    SCOPED_TRACE("editing row " + std::to_string(row++) + ": " + c.expression);
    EXPECT_PRED2(answered, answerOf(said, c.expression), c.answer) << said;
  }
  row = 0;
  for (const Call& c : kBooleanCalls) {
    SCOPED_TRACE("Boolean row " + std::to_string(row++) + ": " + c.expression);
    EXPECT_PRED2(answered, answerOf(said, c.expression), c.answer) << said;
  }
  // The result is the first solid, which now holds the difference or the common part.
  EXPECT_EQ(answerOf(said, "(_subtract a b)"), answerOf(said, "(progn a)"));
  EXPECT_EQ(answerOf(said, "(_intersect c d)"), answerOf(said, "(progn c)"));
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> expected = {
      "errors 0",
      "LINE 0 0,0,0 10,0,0",
      "ARC 0 c 5,0,0 r 5 180..0",
      "ARC 0 c 0,0,0 r 1 0..180",
      "ARC 0 c 0,0,0 r 2 0..90",
      "ARC 0 c 20,0,0 r 5 0..180",
      "ARC 0 c 20,0,0 r 5 180..0",
      "ELLIPSE 0 c 5,0,0 major 5,0,0 ratio 0.4",
      "ELLIPSE 0 c 0,0,0 major 0,6,0 ratio 0.5",
      "POLYLINE 0 2d closed 1,0,0(0/0) 0,1,0(0/0) -1,0,0(0/0) 0,-1,0(0/0)",
      "SOLID VISIBILITY 0,0,0 4,0,0 0,3,0 0,3,0",
      "SOLID VISIBILITY 10,0,0 14,0,0 10,3,0 14,3,0",
      "SPLINE 0 degree 3 fit 0,0,0 5,5,0 10,0,0",
      "POLYLINE 0 3d open 0,0,0(0/0) 1,1,1(0/0) 2,0,3(0/0)",
      "3DSOLID 0 ",  // _box3d
      "LINE 0 1,8,5 3,8,5",      // _miy about (0,5,0): z kept
      "LINE 0 9,2,5 7,2,5",      // _mix about (5,0,0)
      "LINE 0 1,102,5 3,102,5",  // _cpy
      "LINE 0 1,202,5 3,202,5",  // _copy: the same
      "LINE 0 -1,-2,5 -3,-2,5",  // _array of 2; the source line is erased
      "3DSOLID 0 ",              // a - b, c * d, e + f; b, d and f are erased
      "3DSOLID 0 ",
      "3DSOLID 0 ",
  };
  EXPECT_EQ(linesOf(host.report("plugins/drawingfunctions/tests/drawlib_dxf.py", drawing)), expected);
}

// The functions draw into the space that is current at each call: after a switch to paper space
// the next line goes there (as entmake's would), not into the model space of the first call.
TEST_F(DrawlibHostTest, EachCallDrawsIntoTheCurrentSpace) {
  const std::string drawing = host.root.native("spaces.dxf");
  std::string said;
  const std::string probe = "(cdr (assoc 67 (entget (entlast))))";
  ASSERT_EQ(host.session({"torqvane.arx"},
                         "(_xavline '(0 0) '(10 0))\n(setvar \"TILEMODE\" 0)\n(setvar \"CVPORT\" 1)\n"
                         "(_xavline '(0 0) '(0 9))\n" + probe + "\n",
                         said, drawing),
            0)
      << said;
  EXPECT_EQ(answerOf(said, probe), "1") << said;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(linesOf(host.report("plugins/drawingfunctions/tests/drawlib_dxf.py", drawing)),
            (std::vector<std::string>{"errors 0", "LINE 0 0,0,0 10,0,0"}))
      << said;
}

// An argument list that does not fit is refused before anything is drawn, naming the argument
// and why; degenerate input is said with its reason and answers nil in every function alike.
TEST_F(DrawlibHostTest, ArgumentListsThatDoNotFitAndDegenerateInputAreSaid) {
  struct Row {
    const char* expression;
    const char* answer;
    const char* said;  // the line before the answer
  };
  const Row rows[] = {
      {"(_xavline '(0 0) '(1 1) '(2 2))", kError, "_xavline: argument 3 is one too many."},
      {"(_xavline '(0 0) 5)", kError, "_xavline: argument 2 must be a point."},
      {"(_xavline '(0 0))", kError, "_xavline: argument 2, a point, is missing."},
      {"(_copy s '(0 0) '(0 1) 5)", kError, "_copy: argument 4 is one too many."},
      {"(_pointonvector '(0 0) '(1 0) 2 3)", kError, "_pointonvector: argument 4 is one too many."},
      {"(_solid2d '(0 0) '(1 0) '(0 1) 5)", kError, "_solid2d: argument 4 must be a point."},
      {"(_polyg 6 '(3 3) '(3 3))", "nil", "_polyg: the corner lies on the centre: a polygon of radius 0 is not drawn."},
      {"(_xavarccpp '(0 0) '(5 0) '(5 0))", "nil",
       "_xavarccpp: the start and the end lie in one direction from the centre: an arc of no angle is not drawn."},
      {"(_xavarccpp '(0 0) '(5 0) '(9 0))", "nil",
       "_xavarccpp: the start and the end lie in one direction from the centre: an arc of no angle is not drawn."},
      {"(_circd '(0 0) 0)", "nil", "_circd: the diameter must be above 0: no circle is drawn."},
      {"(_sphere 0)", "nil", "_sphere: the radius must be above 0: no sphere is made."},
      {"(_array s '(0 0) 1)", "nil",
       "_array: the count must be 2 or more (the objects themselves are the first): nothing is copied."},
      {"(_array s '(0 0) 0)", "nil",
       "_array: the count must be 2 or more (the objects themselves are the first): nothing is copied."},
      {"(_array s '(0 0) -3)", "nil",
       "_array: the count must be 2 or more (the objects themselves are the first): nothing is copied."},
      {"(_array s '(0 0) 40000)", kError,
       "_array: argument 3, 40000, is out of range: a whole number from -32768 to 32767 is taken."},
      {"(_polyg -40000 '(0 0) '(1 0))", kError,
       "_polyg: argument 1, -40000, is out of range: a whole number from -32768 to 32767 is taken."},
  };
  std::string script = "(_xavline '(1 2) '(3 2))\n(setq s (ssget \"L\"))\n";
  for (const Row& row : rows) script += std::string(row.expression) + "\n";
  const std::string drawing = host.root.native("refused.dxf");
  std::string said;
  ASSERT_EQ(host.session({"torqvane.arx"}, script, said, drawing), 0) << said;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expression);
    const std::string marker = "\nCommand: " + std::string(row.expression) + "\n";
    const size_t at = said.find(marker);
    ASSERT_NE(at, std::string::npos) << said;
    const std::string after = said.substr(at + marker.size());
    EXPECT_EQ(after.substr(0, after.find('\n')), row.said) << after.substr(0, 300);
    const size_t next = after.find('\n') + 1;
    EXPECT_PRED2(answered, after.substr(next, after.find('\n', next) - next), row.answer) << after.substr(0, 300);
  }
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(linesOf(host.report("plugins/drawingfunctions/tests/drawlib_dxf.py", drawing)),
            (std::vector<std::string>{"errors 0", "LINE 0 1,2,0 3,2,0"}))
      << said;
}

// A polar array whose copies exceed what a multiple insert explodes into at a time is refused
// naming the numbers, before any copy is made (the largest count over 100 lines made 3.3 million).
TEST_F(DrawlibHostTest, AnArrayBeyondTheCopiesAtATimeIsRefused) {
  std::string script = "(repeat 4 (_xavline '(0 0) '(0 1)))\n(setq s (ssget \"X\"))\n(_array s '(0 0) 32767)\n";
  script += "(_array s '(0 0) 3)\n";
  const std::string drawing = host.root.native("array.dxf");
  std::string said;
  ASSERT_EQ(host.session({"torqvane.arx"}, script, said, drawing), 0) << said;
  EXPECT_NE(said.find("Command: (_array s '(0 0) 32767)\n_array: 32766 copies of 4 objects would make 131064 "
                      "objects, more than 100000 at a time: nothing is copied.\nnil"),
            std::string::npos)
      << said;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  // The four lines and the two copies of each the count of 3 makes.
  EXPECT_EQ(linesOf(host.report("plugins/drawingfunctions/tests/drawlib_dxf.py", drawing)).size(), 1u + 12u) << said;
}

// After a second drawing is opened, the first call fetches that drawing's space.
TEST_F(DrawlibHostTest, ASecondDrawingGetsTheNextCalls) {
  const std::string drawing = host.root.native("second.dxf");
  std::string said;
  ASSERT_EQ(host.session({"torqvane.arx"}, "(_xavline '(0 0) '(10 0))\nNEW\nD2\n(_xavline '(0 0) '(0 7))\n", said,
                         drawing),
            0)
      << said;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> expected = {"errors 0", "LINE 0 0,0,0 0,7,0"};
  EXPECT_EQ(linesOf(host.report("plugins/drawingfunctions/tests/drawlib_dxf.py", drawing)), expected) << said;
}

// Back in the first drawing, the next call draws there, not into the drawing left: the target
// space follows the current drawing. Each drawing saved and read back.
TEST_F(DrawlibHostTest, TheTargetSpaceFollowsTheCurrentDrawing) {
  const std::string first = host.root.native("first.dxf"), second = host.root.native("second.dxf");
  std::string said;
  ASSERT_EQ(host.session({"torqvane.arx"},
                         "(_xavline '(0 0) '(10 0))\nNEW\nD2\n(_xavline '(0 0) '(0 7))\n%document D\n"
                         "(_xavline '(0 0) '(0 3))\nSAVEAS " + first + "\n%document D2\nSAVEAS " + second + "\n",
                         said),
            0)
      << said;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(linesOf(host.report("plugins/drawingfunctions/tests/drawlib_dxf.py", first)),
            (std::vector<std::string>{"errors 0", "LINE 0 0,0,0 10,0,0", "LINE 0 0,0,0 0,3,0"}))
      << said;
  EXPECT_EQ(linesOf(host.report("plugins/drawingfunctions/tests/drawlib_dxf.py", second)),
            (std::vector<std::string>{"errors 0", "LINE 0 0,0,0 0,7,0"}))
      << said;
}

// The transcript from the client's first command on against the expected file, line by line.
void expectClientLines(const std::string& said, const char* firstCommand, const char* expectedFile) {
  const size_t from = said.find(std::string("Command: ") + firstCommand);
  ASSERT_NE(from, std::string::npos) << said;
  const std::vector<std::string> got = DrawlibHostTest::linesOf(said.substr(from));
  const std::vector<std::string> expected = DrawlibHostTest::linesOf(
      readText(env("TORQVANE_SOURCE") + "/plugins/drawingfunctions/tests/" + expectedFile));
  ASSERT_FALSE(expected.empty());
  for (size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    EXPECT_EQ(i < got.size() ? got[i] : "(none)", i < expected.size() ? expected[i] : "(none)");
  }
}

// The outside program's view: both services by name with a null class, and the cases of the
// drawing and the editing service (expected answers in client_expected.txt).
TEST_F(DrawlibHostTest, AnOutsideProgramFindsAndUsesBothServices) {
  ASSERT_TRUE(host.root.write("bin/drawclient.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/drawclient.arx")));
  std::string said;
  ASSERT_EQ(host.session({"drawclient.arx", "torqvane.arx"}, "DCLOOKUP\nDCDRAW\nDCEDIT\n", said), 0) << said;
  expectClientLines(said, "DCLOOKUP", "client_expected.txt");
}

// Hatches, regions and solids as an outside program makes them (client_solids_expected.txt).
TEST_F(DrawlibHostTest, AnOutsideProgramMakesHatchesRegionsAndSolids) {
  ASSERT_TRUE(host.root.write("bin/drawclient.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/drawclient.arx")));
  std::string said;
  ASSERT_EQ(host.session({"drawclient.arx", "torqvane.arx"}, "DCSOLID\n", said), 0) << said;
  expectClientLines(said, "DCSOLID", "client_solids_expected.txt");
}

// Blocks by name and from library drawings, loose copies and attributes
// (client_blocks_expected.txt); the library drawing is DXF text under a ".dwg" name.
TEST_F(DrawlibHostTest, AnOutsideProgramInsertsBlocksAndLibraryDrawings) {
  ASSERT_TRUE(host.root.write("bin/drawclient.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/drawclient.arx")));
  const std::string plate =
      readText(env("TORQVANE_SOURCE") + "/plugins/drawingfunctions/tests/library_plate.dxf");
  ASSERT_TRUE(host.root.write("bin/PLATE.dwg", plate));
  ASSERT_TRUE(host.root.write("bin/BLK/ring.dwg", plate));
  std::string said;
  ASSERT_EQ(host.session({"drawclient.arx", "torqvane.arx"}, "DCBLOCK\n", said), 0) << said;
  expectClientLines(said, "DCBLOCK", "client_blocks_expected.txt");
}

// A calling program that sets no target space (a fresh session) draws nothing: the command line
// says why where it once answered "0 copies" alone.
TEST_F(DrawlibHostTest, WithoutATargetSpaceTheLibraryDrawingSaysWhyNothingIsPlaced) {
  ASSERT_TRUE(host.root.write("bin/drawclient.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/drawclient.arx")));
  ASSERT_TRUE(host.root.write("bin/BLK/ring.dwg",
                              readText(env("TORQVANE_SOURCE") + "/plugins/drawingfunctions/tests/library_plate.dxf")));
  std::string said;
  ASSERT_EQ(host.session({"drawclient.arx", "torqvane.arx"}, "DCLIBFILE\nring\n", said), 0) << said;
  EXPECT_NE(said.find("Library drawing: ring\nThe drawing library has no target space: the calling program set none "
                      "(setSpaceId), so nothing is drawn.\nlibrary drawing ring: 0 copies 0"),
            std::string::npos)
      << said;
}

// A library drawing that cannot be read inserts nothing and says which file and why, in the
// words of the host's own open where it has them.
TEST_F(DrawlibHostTest, ALibraryDrawingThatCannotBeReadIsNamedWithItsReason) {
  ASSERT_TRUE(host.root.write("bin/drawclient.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/drawclient.arx")));
  const std::string plate = readText(env("TORQVANE_SOURCE") + "/plugins/drawingfunctions/tests/library_plate.dxf");
  namespace fs = std::filesystem;
  const std::string folder = host.root.native("bin/BLK") + "/";
  ASSERT_TRUE(host.root.write("bin/BLK/cut.dwg", plate.substr(0, plate.size() / 2)));
  ASSERT_TRUE(host.root.write("bin/BLK/binary.dwg", std::string("\x7f" "ELF\2\1\1\0\0\0\0\0", 12)));
  ASSERT_TRUE(host.root.write("bin/BLK/bindxf.dwg", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0", 25)));
  ASSERT_TRUE(host.root.write("bin/BLK/empty.dwg", ""));
  fs::create_directory(folder + "folder.dwg");
  fs::create_symlink("/dev/null", folder + "device.dwg");
  fs::create_symlink(folder + "nowhere.dwg", folder + "dangling.dwg");
  ASSERT_EQ(mkfifo((folder + "fifo.dwg").c_str(), 0644), 0);   // nobody writes to it: read, it would wait
  const struct {
    const char* name;
    const char* reason;   // the start of the reason ("" any)
  } rows[] = {
      /* 1 */ {"cut", ""},
      /* 2 */ {"binary", ""},
      /* 3 */ {"bindxf", ""},
      /* 4 */ {"empty", ""},
      /* 5 */ {"folder", "it is a folder, not a file"},
      /* 6 */ {"device", "it is no regular file"},
      /* 7 */ {"dangling", "there is no such file"},
      /* 8 */ {"fifo", "it is no regular file"},
  };
  std::string script;
  for (const auto& row : rows) script += std::string("DCLIBFILE\n") + row.name + "\n";
  std::string said;
  ASSERT_EQ(host.session({"drawclient.arx", "torqvane.arx"}, script, said), 0) << said;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NE(said.find(std::string("library drawing ") + row.name + ": 0 copies 0"), std::string::npos) << said;
    const std::string named = std::string(row.name) + ".dwg\" cannot be loaded: ";
    const size_t at = said.find(named);
    ASSERT_NE(at, std::string::npos) << said;
    const std::string reason = said.substr(at + named.size(), said.find('\n', at) - at - named.size());
    EXPECT_EQ(reason.rfind(row.reason, 0), 0u) << reason;
    EXPECT_GT(reason.size(), 2u) << reason;
  }
}

// A damaged library drawing is said by the host's -INSERT with the reader's line and reason, as
// the library service says it (it once said only "cannot be read").
TEST_F(DrawlibHostTest, InsertAndTheLibraryServiceSayADamagedDrawingAlike) {
  ASSERT_TRUE(host.root.write("bin/drawclient.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/drawclient.arx")));
  const std::string plate = readText(env("TORQVANE_SOURCE") + "/plugins/drawingfunctions/tests/library_plate.dxf");
  ASSERT_TRUE(host.root.write("bin/BLK/cut.dwg", plate.substr(0, plate.size() / 2)));
  const std::string file = host.root.native("bin/BLK/cut.dwg");
  std::string said;
  ASSERT_EQ(host.session({"drawclient.arx", "torqvane.arx"}, "DCLIBFILE\ncut\n-INSERT\n" + file + "\n", said), 0)
      << said;
  auto reason = [&](const std::string& head) {
    const size_t at = said.find(head);
    if (at == std::string::npos) return std::string("(not said)");
    const size_t from = at + head.size();
    return said.substr(from, said.find('\n', from) - from);
  };
  const std::string library = reason("The library drawing \"" + file + "\" cannot be loaded: ");
  EXPECT_EQ(library.rfind("line ", 0), 0u) << said;
  EXPECT_EQ(reason("The drawing file \"" + file + "\" cannot be read: "), library) << said;
}

// DXF files imported as an outside program asks (client_import_expected.txt): the cases file with
// CR LF line ends under another extension, a missing file, the same file cut inside its SOLID, an
// empty file and binary junk.
TEST_F(DrawlibHostTest, AnOutsideProgramImportsDxfFiles) {
  ASSERT_TRUE(host.root.write("bin/drawclient.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/drawclient.arx")));
  const std::string cases = readText(env("TORQVANE_SOURCE") + "/plugins/drawingfunctions/tests/import_cases.dxf");
  std::string crlf;
  for (char c : cases) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ASSERT_TRUE(host.root.write("bin/cases.dxf", crlf));
  const size_t solid = cases.find("SOLID\n");
  ASSERT_NE(solid, std::string::npos);
  ASSERT_TRUE(host.root.write("bin/cut.dxf", cases.substr(0, solid + 20)));
  ASSERT_TRUE(host.root.write("bin/empty.dxf", ""));
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>((i * 193 + 11) % 256));
  ASSERT_TRUE(host.root.write("bin/junk.dxf", junk));
  std::string said;
  ASSERT_EQ(host.session({"drawclient.arx", "torqvane.arx"}, "DCIMPORT\n", said), 0) << said;
  expectClientLines(said, "DCIMPORT", "client_import_expected.txt");
}

// A TEXT at 4.4e50 between two lines: the import leaves it out and says so with the value the
// host's own open refuses the file for, and answers 0 for the entity missing. Outside a command
// the lines stay; a command that imports it is taken back whole, as every command that tries to
// make such an entity. Either way the drawing saves and opens again.
TEST_F(DrawlibHostTest, AnImportLeavesOutWhatADrawingCannotHold) {
  ASSERT_TRUE(host.root.write("bin/drawclient.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/drawclient.arx")));
  const std::string far = host.root.native("far.dxf");
  ASSERT_TRUE(host.root.write("far.dxf",
                              "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n"
                              "0\nTEXT\n8\n0\n10\n4.4e50\n20\n0\n40\n2.5\n1\nfar\n"
                              "0\nLINE\n8\n0\n10\n0\n20\n5\n11\n10\n21\n5\n0\nENDSEC\n0\nEOF\n"));
  const std::string value = "the TEXT's group 10 (4.4e+50, 0, 0) lies beyond a drawing's reach (-1e10 to 1e10)";
  const std::string leftOut = "The DXF import of \"" + far + "\" leaves an entity out: " + value + ".";
  const struct {
    const char* road;
    std::string script;
    std::vector<std::string> said;  // in this order
    const char* entities;
  } roads[] = {
      /* 1 */ {"outside a command", "(dcimportfile \"" + far + "\")\n", {leftOut + "\n0\n"}, "2"},
      /* 2 */ {"in a command", "DCIMPORTFILE\n" + far + "\n",
               {leftOut, "import: 0, 2 entities", "The" + value.substr(3) + ": DCIMPORTFILE changes nothing."}, "nil"},
  };
  const std::string drawing = host.root.native("D.dxf");
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    std::string said;
    ASSERT_EQ(host.session({"drawclient.arx", "torqvane.arx"}, r.script, said, drawing), 0) << said;
    EXPECT_TRUE(testsupport::inOrder(said, r.said)) << said;
    std::string opened;
    EXPECT_EQ(host.session({}, "(setq s (ssget \"X\"))\n(if s (sslength s))\n", opened, "", drawing), 0) << opened;
    EXPECT_EQ(answerOf(opened, "(if s (sslength s))"), r.entities) << opened;
  }
  std::string opened;
  EXPECT_EQ(host.session({}, "", opened, "", far), 1);
  EXPECT_NE(opened.find(": line 17: " + value + "."), std::string::npos) << opened;
}

// The shipped library drawings placed by an outside program, with AutoLISP solids, regions and a
// hatch beside them: the saved drawing passes ezdxf's audit and LibreCAD converts it.
TEST_F(DrawlibHostTest, TheShippedLibraryAndSolidsMakeADrawingOthersRead) {
  ASSERT_TRUE(host.root.write("bin/drawclient.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/drawclient.arx")));
  for (const char* name : {"flange.dwg", "hexnut.dwg", "titleblock.dwg"})
    ASSERT_TRUE(host.root.write(std::string("bin/BLK/") + name,
                                readText(env("TORQVANE_SOURCE") + "/data/bin/BLK/" + name)));
  const std::string script =
      "DCLIB\n"
      "(_box3d 10 20 30)\n(_cylinder 10 5)\n(_cone 9 3 -1)\n(_torus 10 2)\n(_wedge 4 5 6)\n(_sphere 7)\n"
      "(_polyg 6 '(0 -100) '(10 -100))\n(_region (ssget \"L\"))\n"
      "(_polyg 4 '(40 -100) '(45 -100))\n(_extrude (ssget \"L\") 12.0)\n"
      "(_polyg 4 '(80 -100) '(85 -100))\n(_revolve (ssget \"L\") '(70 -120) '(70 -80) 3.14159)\n"
      "(_circd '(0 -150 0) 10)\n(_sraf (ssget \"L\") 0.785398 2.0)\n";
  const std::string drawing = host.root.native("D.dxf");
  std::string said;
  ASSERT_EQ(host.session({"drawclient.arx", "torqvane.arx"}, script, said, drawing), 0) << said;
  EXPECT_NE(said.find("flange: 1, 9 entities"), std::string::npos) << said;
  EXPECT_NE(said.find("nut: 1, 14 entities"), std::string::npos) << said;
  EXPECT_NE(said.find("title block: loaded 1 placed 1 filled 1; TITLE 1 Flange and nut; SCALE 1 1:1; "
                      "STATUS 1 Released; OWNER 0"),
            std::string::npos)
      << said;
  for (const char* expression : {"(_box3d 10 20 30)", "(_cylinder 10 5)", "(_cone 9 3 -1)", "(_torus 10 2)",
                                 "(_wedge 4 5 6)", "(_sphere 7)", "(_region (ssget \"L\"))",
                                 "(_extrude (ssget \"L\") 12.0)",
                                 "(_revolve (ssget \"L\") '(70 -120) '(70 -80) 3.14159)"})
    EXPECT_EQ(answerOf(said, expression).rfind("<Entity", 0), 0u) << expression << "\n" << said;
  EXPECT_EQ(answerOf(said, "(_sraf (ssget \"L\") 0.785398 2.0)"), "nil") << said;
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::vector<std::string> listed = linesOf(host.report("plugins/drawingfunctions/tests/drawlib_dxf.py", drawing));
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed[0], "errors 0");
  if (!testsupport::haveProgram("librecad")) GTEST_SKIP() << "LibreCAD is not installed";
  const std::string render =
      "cd " + host.root.path() + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf D.dxf > librecad.txt 2>&1";
  EXPECT_EQ(std::system(render.c_str()), 0) << readText(host.root.native("librecad.txt"));
}

// A file that ezdxf wrote (CR LF, padded codes, handles and subclass markers, every text
// alignment, attribute definitions) lands entity for entity as ezdxf reads it, moved and turned.
TEST_F(DrawlibHostTest, TheImportAgreesWithEzdxfsReading) {
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  ASSERT_TRUE(host.root.write("bin/drawclient.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/drawclient.arx")));
  const std::string script = "/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/plugins/drawingfunctions/tests/import_ezdxf.py ";
  const std::string source = host.root.native("bin/ezcases.dxf");
  ASSERT_EQ(std::system((script + "write " + source).c_str()), 0);
  const std::string drawing = host.root.native("D.dxf");
  std::string said;
  ASSERT_EQ(host.session({"drawclient.arx", "torqvane.arx"}, "DCEZ\n", said, drawing), 0) << said;
  EXPECT_NE(said.find("ezdxf import: 1"), std::string::npos) << said;
  ASSERT_EQ(std::system((script + "expect " + source + " 100 0 90 > " + source + ".txt").c_str()), 0);
  ASSERT_EQ(std::system((script + "read " + drawing + " > " + drawing + ".txt").c_str()), 0);
  const std::vector<std::string> expected = linesOf(readText(source + ".txt"));
  const std::vector<std::string> got = linesOf(readText(drawing + ".txt"));
  ASSERT_GT(expected.size(), 20u);
  for (size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
    SCOPED_TRACE("entity " + std::to_string(i + 1));
    EXPECT_EQ(i < got.size() ? got[i] : "(none)", i < expected.size() ? expected[i] : "(none)");
  }
}

}  // namespace
