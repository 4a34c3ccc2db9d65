// cadhost sessions with scripts: the UCS moved and turned (the lines' world coordinates and
// UCSXDIR as ezdxf reads them), two drawings and a third opened in one script with a module
// that keeps a record per drawing, a long day of drawings made and closed that leaves the heap
// flat, and the right-click menu, a held Escape key and typed text reaching a module.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/process.h"
#include "testsupport/probe.h"
#include "testsupport/sanitizer.h"
#include "win/testing.h"

namespace {

using testsupport::env;

using testsupport::readText;

bool haveEzdxf() { return testsupport::havePython("ezdxf"); }

// One line of entities.py: the kind, the handle and the numbers.
struct Seen {
  std::string kind, handle;
  std::vector<double> values;
};

class SessionTest : public win::test::RootTest {
 protected:
  // Runs cadhost on a script; answers the exit status, the transcript in `said`.
  int session(const std::string& script, const std::vector<std::string>& extra, std::string& said) {
    root.write("session.scr", script);
    std::vector<std::string> args = {cadhost, "--root", root.path(), "--script", root.native("session.scr"),
                                     "--transcript", root.native("session.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    int status = testsupport::runProgram(args, "/dev/null", root.native("session.out"));
    said = readText(root.native("session.txt"));
    return status;
  }
  // What ezdxf reads in a drawing file.
  std::vector<Seen> read(const std::string& path) {
    std::string out = root.native("entities.txt");
    std::string cmd = "/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/tests/hostsession/entities.py '" + path +
                      "' > '" + out + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << readText(out);
    std::vector<Seen> seen;
    std::istringstream lines(readText(out));
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      Seen s;
      words >> s.kind;
      if (s.kind != "UCSXDIR") words >> s.handle;
      double v;
      while (words >> v) s.values.push_back(v);
      seen.push_back(s);
    }
    return seen;
  }
  std::string kinds(const std::vector<Seen>& seen) {
    std::string k;
    for (const Seen& s : seen)
      if (s.kind != "UCSXDIR") k += (k.empty() ? "" : " ") + s.kind;
    return k;
  }

  std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  std::string docprobe = env("TORQVANE_BUILD") + "/tests-bin/docprobe.arx";
};

TEST_F(SessionTest, TheUcsPlacesLinesWhereEzdxfReadsThem) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  std::string said, out = root.native("ucs.dxf");
  std::string script =
      "UCS _z 30\nLINE 0,0 10,0 \n(getvar \"UCSXDIR\")\n"
      "UCS _o 5,0\nLINE 0,0 0,5 \n"
      "UCS _3 0,0 0,1 -1,0\nLINE 0,0 10,0 \n(getvar \"UCSXDIR\")\n"
      "UCS _p\nLINE 0,0 0,-3 \n(getvar \"UCSXDIR\")\n"
      "UCS _w\nLINE 1,1 2,2 \n(getvar \"UCSXDIR\")\nUCS _z 90\n";
  ASSERT_EQ(session(script, {"--save", out}, said), 0) << said;
  EXPECT_NE(said.find("(getvar \"UCSXDIR\")\n(0.866025 0.5 0.0)"), std::string::npos) << said;
  EXPECT_NE(said.find("(getvar \"UCSXDIR\")\n(-0.5 0.866025 0.0)"), std::string::npos) << said;
  EXPECT_NE(said.find("(getvar \"UCSXDIR\")\n(1.0 0.0 0.0)"), std::string::npos) << said;

  const double c = std::cos(M_PI / 6), s = 0.5;
  const double ox = 5 * c, oy = 5 * s;  // the origin moved to 5,0 of the turned UCS
  const double want[][6] = {
      /* _z 30 */ {0, 0, 0, 10 * c, 10 * s, 0},
      /* _o    */ {ox, oy, 0, ox - 5 * s, oy + 5 * c, 0},
      /* _3    */ {ox, oy, 0, ox - 10 * s, oy + 10 * c, 0},
      /* _p    */ {ox, oy, 0, ox + 3 * s, oy - 3 * c, 0},
      /* _w    */ {1, 1, 0, 2, 2, 0},
  };
  std::vector<Seen> seen = read(out);
  ASSERT_EQ(kinds(seen), "LINE LINE LINE LINE LINE");
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    ASSERT_EQ(seen[i].values.size(), 6u);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(seen[i].values[k], want[i][k], 1e-6);
  }
  // The drawing keeps its last UCS.
  ASSERT_EQ(seen.back().kind, "UCSXDIR");
  EXPECT_NEAR(seen.back().values[0], 0, 1e-6);
  EXPECT_NEAR(seen.back().values[1], 1, 1e-6);
}

TEST_F(SessionTest, DrawingsOfOneScriptKeepTheirOwnEntitiesAndRecords) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  std::string a = root.native("a.dxf"), a2 = root.native("a2.dxf"), b = root.native("b.dxf"), said;
  std::string script = "NEW\nPlan\nLINE 0,0 10,0 \nSAVEAS\n" + a + "\nNEW\nDetail\nCIRCLE 5,5 2\n%document a\n" +
                       "ARC 0,0 5,5 10,0\nSAVEAS\n" + a2 + "\nOPEN\n" + a + "\nDPRECORDS\n%document detail\n" +
                       "SAVEAS\n" + b + "\nCLOSE\nDPRECORDS\n";
  std::string last = root.native("last.dxf");
  ASSERT_EQ(session(script, {"--load", docprobe, "--save", last}, said), 0) << said;
  EXPECT_EQ(kinds(read(a)), "LINE");
  EXPECT_EQ(kinds(read(last)), "LINE");  // --save: the drawing current at the end, a.dxf
  EXPECT_EQ(kinds(read(a2)), "LINE ARC");
  EXPECT_EQ(kinds(read(b)), "CIRCLE");
  // One record per drawing (the session's Drawing1, Plan, Detail and the opened a.dxf), one
  // dropped at CLOSE; the module heard of every drawing.
  EXPECT_NE(said.find("[docprobe] 4 record(s); this one: a.dxf, loaded 1 time(s)"), std::string::npos) << said;
  EXPECT_NE(said.find("[docprobe] 3 record(s); this one: a.dxf"), std::string::npos) << said;
  for (const char* heard : {"[docprobe] load Drawing1.dwg", "[docprobe] load Plan.dwg", "[docprobe] load Detail.dwg",
                            "[docprobe] load a.dxf", "[docprobe] current a.dxf", "[docprobe] unload b.dxf",
                            "[docprobe] closing b.dxf"})
    EXPECT_NE(said.find(heard), std::string::npos) << heard;
}

// A long day in one session: drawings made, worked on and closed, round after round. What the
// session prints, the events it shows and the closed drawings themselves are not kept: the heap
// after 60 rounds is about that after 10.
TEST_F(SessionTest, RoundsOfNewWorkAndCloseLeaveTheHeapFlat) {
  if (testsupport::kAddressSanitized) GTEST_SKIP() << "the address sanitizer answers no heap statistics";
  std::string script;
  auto heapAt = [](const std::string& said, size_t& from) {
    size_t at = said.find("[docprobe] heap ", from);
    if (at == std::string::npos) return -1.0;
    from = at + 1;
    return std::stod(said.substr(at + 16));
  };
  for (int round = 1; round <= 60; ++round) {
    script += "NEW\nR" + std::to_string(round) + "\nLINE 0,0 10,10 \nCIRCLE 5,5 3\n(menucmd \"P11=ROUND.POP1\")\n" +
              "(repeat 20 (princ \"\\nA line of output as a command prints it.\"))\nCLOSE\nNo\n";
    if (round == 10 || round == 60) script += "DPHEAP\n";
  }
  std::string said;
  ASSERT_EQ(session(script, {"--load", docprobe}, said), 0) << said;
  size_t from = 0;
  double after10 = heapAt(said, from), after60 = heapAt(said, from);
  ASSERT_GT(after10, 0) << said;
  ASSERT_GT(after60, 0) << said;
  // Each round prints about 1.3 kB and shows one event; a few bytes a round are bookkeeping.
  EXPECT_LT((after60 - after10) / 50, 200) << "heap after 10 rounds " << after10 << ", after 60 " << after60;
}

TEST_F(SessionTest, RightClickHeldEscapeAndTypedTextReachTheModule) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  std::string out = root.native("menu.dxf"), said;
  std::string script =
      "LINE 0,0 5,0 \n(sssetfirst nil (ssget \"L\"))\n%rightclick 5001\n"
      "%hold Escape\nDPPOLL\n%release Escape\nDPPOLL\n"
      "DPTYPE\n3,3 4,4 \n";
  ASSERT_EQ(session(script, {"--load", docprobe, "--save", out}, said), 0) << said;
  std::vector<Seen> seen = read(out);
  ASSERT_EQ(kinds(seen), "LINE LINE");
  EXPECT_NE(said.find("[docprobe] menu for AcDbLine: " + seen[0].handle + "\n[docprobe] chosen 5001"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("[docprobe] stopped by Escape at step 1"), std::string::npos) << said;
  EXPECT_NE(said.find("[docprobe] all 10 steps done"), std::string::npos) << said;
  EXPECT_NE(said.find("[docprobe] typed LINE: taken\nCommand: LINE\nSpecify first point: 3,3"), std::string::npos)
      << said;
  EXPECT_NEAR(seen[1].values[0], 3, 1e-9);
  EXPECT_NEAR(seen[1].values[4], 4, 1e-9);
}

}  // namespace
