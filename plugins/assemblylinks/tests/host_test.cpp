// solidlink.arx under cadhost with the core, svcadapt and the test module linktest.arx: links
// follow copied, blocked, exploded, written-out and inserted parts; the store is saved and read
// back; pin display and the AutoLISP queries; unloading and loading again; refused starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "solidlinkhost.h"

namespace {

using testsupport::CadhostRoot;
using solidlinktest::after;
using solidlinktest::inOrder;
using solidlinktest::SolidlinkHost;

// Parts A, B, C, D (handles 20-23) with A->B and B->C, then each clone in turn. COPY of A and
// B links their copies; BLOCK moves the A->B link into the block, and B->C goes with B; EXPLODE
// of an insert of that block links the exploded parts; WBLOCK takes the written parts and their
// link out of this drawing; INSERT of the written file links the inserted parts.
std::string cloneScript(const std::string& written) {
  return "LTPARTS\nLTLIST\nLTROOTS\n"
         "COPY W -5,-5 15,5\n\n0,0 0,50\nLTLIST\n"
         "COPY W -5,-5 5,5\n\n0,0 0,-50\nLTLIST\n"
         "-BLOCK ASM 0,0 W -5,-5 15,5\n\nLTLIST\n"
         "-INSERT ASM 0,100 1 1 0\nEXPLODE L\n\nLTLIST\n"
         "WBLOCK " + written + "\n 0,0 W -5,45 15,55\n\nLTLIST\n"
         "-INSERT " + written + " 0,200 1 1 0\nLTLIST\n";
}

const char* const kLinkAB = "pins 1 2 orient 0 ext -2.5 -0.125 -7 angle -0.5 exp -3";
const char* const kLinkBC = "21 -> 22 pins 2 3 orient 1 ext 0 0 0 angle 0 exp 0";

TEST_F(SolidlinkHost, LinksFollowEachCloneContext) {
  std::string t;
  const std::string out = root.root.native("out.dxf");
  ASSERT_EQ(run(cloneScript(out), t), 0) << t;
  const std::string ab = kLinkAB;
  // the parts and their two links; A is the root
  EXPECT_TRUE(inOrder(t, {"parts 20 21 22 23", "model: 2 links", "20 -> 21 " + ab, kLinkBC, "paper: no store",
                          "roots 1: 20"}));
  // COPY of A and B (copies 26, 27) links the copies; a copy of A alone (28) gets no link
  EXPECT_TRUE(inOrder(t, {": 0,50", "model: 3 links", "26 -> 27 " + ab}));
  EXPECT_TRUE(inOrder(t, {": 0,-50", "model: 3 links", "paper: no store"}));
  // BLOCK rewrites A->B to the parts in the block (2C, 2D); B->C went with the erased B
  EXPECT_TRUE(inOrder(t, {"-BLOCK", "model: 2 links", "2C -> 2D " + ab, "26 -> 27 " + ab})) << t;
  EXPECT_EQ(after(t, "Command: -BLOCK").find(kLinkBC), std::string::npos) << t;
  // EXPLODE of the inserted block: the exploded parts 2F, 30 are linked
  EXPECT_TRUE(inOrder(t, {"EXPLODE", "model: 3 links", "2F -> 30 " + ab})) << t;
  // WBLOCK removes the written parts 26, 27 and their link; INSERT of the written drawing links
  // its parts (34, 35)
  EXPECT_TRUE(inOrder(t, {"WBLOCK", "model: 2 links", "-INSERT", "model: 3 links", "34 -> 35 " + ab})) << t;
  // the written drawing holds the link in its model-space store
  std::string written;
  ASSERT_EQ(run("LTLIST\n", written, "", out), 0) << written;
  EXPECT_TRUE(inOrder(written, {"model: 1 links", "-> ", ab, "paper: no store"})) << written;
}

TEST_F(SolidlinkHost, CloneReactorOffCopiesNoLink) {
  setConfig("isCloneReactorOn", "0");
  std::string t;
  ASSERT_EQ(run(cloneScript(root.root.native("out.dxf")), t), 0) << t;
  // the copies get no link; the two links of LTPARTS go with A and B, which BLOCK erases
  EXPECT_TRUE(inOrder(t, {": 0,50", "model: 2 links", "20 -> 21 ", kLinkBC, "-BLOCK", "model: 0 links",
                          "EXPLODE", "model: 0 links", "WBLOCK", "model: 0 links", "-INSERT", "model: 0 links"}))
      << t;
  EXPECT_EQ(t.find("model: 3 links"), std::string::npos);
}

TEST_F(SolidlinkHost, StoreIsSavedAndReadBack) {
  const std::string saved = root.root.native("links.dxf");
  std::string t;
  ASSERT_EQ(run("LTPARTS\n", t, saved), 0) << t;
  std::string second;
  ASSERT_EQ(run("LTLIST\nLTROOTS\n", second, "", saved), 0) << second;
  EXPECT_TRUE(inOrder(second, {"model: 2 links", "20 -> 21 " + std::string(kLinkAB), kLinkBC, "paper: no store",
                               "roots 1: 20"}))
      << second;
  if (!CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string report = root.report("plugins/assemblylinks/tests/solidlink_dxf.py", saved);
  EXPECT_TRUE(inOrder(report, {"errors 0", "ZELKO XAVXLINKSMSPACE XLINKS", "class XLINKS XLinks"})) << report;
}

// The record between "XLINKS" and the next object of a drawing text.
std::string xlinksRecord(const std::string& text) {
  const size_t at = text.find("\n  0\nXLINKS\n");
  if (at == std::string::npos) return "";
  return text.substr(at, text.find("\n  0\n", at + 5) - at);
}

TEST_F(SolidlinkHost, NewerRecordSurvivesTheSaveByteForByte) {
  const std::string fixture =
      testsupport::readText(testsupport::env("TORQVANE_SOURCE") + "/plugins/assemblylinks/tests/data/newer-links.dxf");
  ASSERT_TRUE(root.root.write("newer.dxf", fixture));
  const std::string saved = root.root.native("saved.dxf");
  std::string t;
  ASSERT_EQ(run("LTLIST\n", t, saved, root.root.native("newer.dxf")), 0) << t;
  // the store is kept as a proxy: the module finds no store of its own
  EXPECT_NE(t.find("model: no store"), std::string::npos) << t;
  const std::string before = xlinksRecord(fixture);
  ASSERT_NE(before.find("\n310\n"), std::string::npos);
  EXPECT_EQ(xlinksRecord(testsupport::readText(saved)), before);
  if (!CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string report = root.report("plugins/assemblylinks/tests/solidlink_dxf.py", saved);
  EXPECT_TRUE(inOrder(report, {"errors 0", "ZELKO XAVXLINKSMSPACE XLINKS"})) << report;
}

TEST_F(SolidlinkHost, PinDisplaySwitchesAndComesBack) {
  std::string t;
  ASSERT_EQ(run("LTPIN\nTQPINONOFF\nLTPIN\nTQPINONOFF\nLTPIN\n", t), 0) << t;
  EXPECT_TRUE(inOrder(t, {"pins loaded 1 draw 1 colour 6 3d 1 2d 1 arrow 0.25", "TQPINONOFF", "Regenerating",
                          "pins loaded 1 draw 0", "TQPINONOFF", "Regenerating", "pins loaded 1 draw 1"}))
      << t;
  EXPECT_NE(testsupport::readText(root.root.native("bin/torqvane.cfg")).find("\npinDraw=1"), std::string::npos);
}

TEST_F(SolidlinkHost, AutoLispQueries) {
  struct Row {
    const char* call;
    const char* answer;
  };
  // 1-5 class names along the chain of a circle, in any case; 6 a circle has no area; 7 extents
  // in the UCS (moved by 100,0); 8 a function without its second argument answers nothing.
  const Row rows[] = {
      {"(TQISKINDOF (entlast) \"acdbentity\")", "T"},
      {"(TQISKINDOF (entlast) \"AcDbObject\")", "T"},
      {"(TQISKINDOF (entlast) \"ACDBCURVE\")", "T"},
      {"(TQISKINDOF (entlast) \"AcDbCircle\")", "T"},
      {"(TQISKINDOF (entlast) \"AcDbLine\")", "nil"},
      {"(TQGETAREA (entlast))", "nil"},
      {"(TQEXTENTS (entlast))", "((-105.0 -5.0 0.0) (-95.0 5.0 0.0))"},
      {"(TQISKINDOF (entlast))", ""},
  };
  std::string script = "CIRCLE 0,0 5\nUCS O 100,0\n";
  for (const Row& row : rows) script += std::string(row.call) + "\n";
  std::string t;
  ASSERT_EQ(run(script, t), 0) << t;
  for (const Row& row : rows) {
    const std::string answer = after(t, std::string("Command: ") + row.call);
    EXPECT_EQ(answer, std::string("Command: ") + row.call + (*row.answer ? std::string("\n") + row.answer : ""))
        << row.call;
  }
}

TEST_F(SolidlinkHost, RegionAreaIsAnswered) {
  std::string t;
  ASSERT_EQ(run("CIRCLE 0,0 2\nREGION L\n\n(TQGETAREA (entlast))\n", t), 0) << t;
  EXPECT_NE(after(t, "(TQGETAREA (entlast))").find("12.566"), std::string::npos) << t;
}

// A pin made from its list keeps its frame, size and number, in the drawing and in the file;
// the library's pin reads the same groups.
TEST_F(SolidlinkHost, PinKeepsItsFrameThroughListAndFile) {
  const std::string groups =
      "(10 1.0 2.0 3.0) (210 0.0 1.0 0.0) (211 -1.0 0.0 0.0) (212 0.0 0.0 1.0) (40 . 2.5) (41 . 7.0)";
  const std::string saved = root.root.native("pin.dxf");
  std::string t;
  ASSERT_EQ(run("(entmake '((0 . \"ASSEMBLYPIN\") (100 . \"AcDbEntity\") (100 . \"AssemblyPin\") " + groups +
                    "))\n(entget (entlast))\n(TQISKINDOF (entlast) \"cpin\")\n(TQEXTENTS (entlast))\n",
                t, saved),
            0)
      << t;
  EXPECT_TRUE(inOrder(t, {"(entget (entlast))", "(100 . \"AssemblyPin\") " + groups, "(TQISKINDOF", "\nT\n",
                          "((-1.5 -0.5 0.5) (3.5 4.5 5.5))"}))
      << t;
  std::string second;
  ASSERT_EQ(run("(entget (entlast))\n", second, "", saved), 0) << second;
  EXPECT_NE(second.find("(100 . \"AssemblyPin\") " + groups), std::string::npos) << second;
  if (!CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string report = root.report("plugins/assemblylinks/tests/solidlink_dxf.py", saved);
  EXPECT_TRUE(inOrder(report, {"errors 0", "class ASSEMBLYPIN CPin"})) << report;
}

TEST_F(SolidlinkHost, UnloadRemovesTheCommandsAndLoadRegistersThemAgain) {
  const char* const names[] = {"TQPIN2D", "TQTOPIN", "TQEPIN",  "TQREF",     "TQREFH",     "TQREFL",
                               "TQREFE",  "TQREFHL", "TQREFCH", "TQREFDW",   "TQELINK",    "TQBLINK",
                               "TQPINLIST", "TQSHOWTOPS", "TQSETEXP", "TQPINONOFF"};
  std::string script = "(arxunload \"solidlink.arx\")\nTQREF\n(TQGETAREA (entlast))\n(arxload \"solidlink.arx\")\n";
  // each command is cancelled at its prompts
  for (const char* name : names) script += std::string(name) + "\n^C\n^C\n^C\n";
  std::string t;
  ASSERT_EQ(run(script, t), 0) << t;
  EXPECT_TRUE(inOrder(t, {"Unknown command \"TQREF\"", "no function definition: TQGETAREA", "(arxload"})) << t;
  const std::string reloaded = t.substr(t.find("(arxload"));
  for (const char* name : names) {
    const std::string answer = after(reloaded, std::string("Command: ") + name + "\n");
    EXPECT_FALSE(answer.empty()) << name;
    EXPECT_EQ(answer.find("Unknown command"), std::string::npos) << name;
  }
}

// Unloading the module with links in the drawing keeps them as records that a save writes and
// a second load makes links again.
TEST_F(SolidlinkHost, LinksOutliveAnUnloadOfTheModule) {
  const std::string saved = root.root.native("away.dxf");
  std::string t;
  ASSERT_EQ(run("LTPARTS\n(arxunload \"solidlink.arx\")\nLTLIST\nQSAVE " + saved +
                    "\n(arxload \"solidlink.arx\")\nLTLIST\n",
                t),
            0)
      << t;
  EXPECT_TRUE(inOrder(t, {"(arxunload", "model: no store", "(arxload", "model: 2 links", "20 -> 21 ", kLinkBC})) << t;
  std::string second;
  ASSERT_EQ(run("LTLIST\n", second, "", saved), 0) << second;
  EXPECT_TRUE(inOrder(second, {"model: 2 links", "20 -> 21 " + std::string(kLinkAB), kLinkBC})) << second;
}

// A fresh root without the pin enabler.
class SolidlinkHostWithoutPins : public SolidlinkHost {
 protected:
  void SetUp() override {
    std::vector<std::string> files = solidlinktest::kModuleFiles;
    files.pop_back();
    layOut(files);
  }
};

TEST_F(SolidlinkHostWithoutPins, StartSaysSoAndRegistersNothing) {
  std::string t;
  ASSERT_EQ(run("TQPINONOFF\nLTPARTS\nCOPY W -5,-5 15,5\n\n0,0 0,50\nLTLIST\n", t), 0) << t;
  EXPECT_NE(t.find("\nERROR: Cannot find zelkpin.dbx"), std::string::npos) << t;
  EXPECT_NE(t.find("Unknown command \"TQPINONOFF\""), std::string::npos) << t;
  // without the class the test module's store cannot be made; COPY still copies
  EXPECT_TRUE(inOrder(t, {"COPY", "2 found", ": 0,50", "model: no store"})) << t;
}

TEST_F(SolidlinkHost, StartWithoutHostServicesIsSilent) {
  std::string t;
  // the refused start makes the exit status 1; the session goes on
  ASSERT_EQ(root.session({"solidlink.arx", "linktest.arx"}, "TQPINONOFF\nLTPARTS\nCOPY W -5,-5 15,5\n\n0,0 0,50\n", t), 1)
      << t;
  EXPECT_EQ(t.find("zelkpin"), std::string::npos) << t;
  EXPECT_NE(t.find("Unknown command \"TQPINONOFF\""), std::string::npos) << t;
  EXPECT_TRUE(inOrder(t, {"COPY", "2 found", ": 0,50\nCommand:"})) << t;
}

}  // namespace

namespace {

// Output of a python3 program (standard output and error).
std::string pythonOutput(const std::string& arguments, const std::string& output) {
  std::system(("/usr/bin/python3 " + arguments + " > " + output + " 2>&1").c_str());
  return testsupport::readText(output);
}

}  // namespace

// The flip cursor ships beside the module: an animated cursor whose eight frames, read by
// Pillow's cursor reader, turn the arrow from up (blue) over edge-on to down (red) and back,
// with the hot spot in the middle; the shipped file is what the project's generator draws.
TEST(SolidlinkFlipCursor, ShipsAsTheGeneratorDrawsIt) {
  if (!testsupport::havePython("PIL")) GTEST_SKIP() << "python3-pil is not installed";
  win::test::TempRoot temp;
  const std::string shipped = testsupport::env("TORQVANE_INSTALL") + "/bin/lmflip.ani";
  const std::string source = testsupport::env("TORQVANE_SOURCE");
  EXPECT_EQ(pythonOutput(source + "/plugins/assemblylinks/tests/flipcursor.py " + shipped, temp.native("frames.txt")),
            "frames 8 steps 8 rate 8 flags 1\n"
            "cursor 32x32 hot 16,16 above blue below blue\n"
            "cursor 32x32 hot 16,16 above blue below blue\n"
            "cursor 32x32 hot 16,16 above clear below clear\n"
            "cursor 32x32 hot 16,16 above red below red\n"
            "cursor 32x32 hot 16,16 above red below red\n"
            "cursor 32x32 hot 16,16 above red below red\n"
            "cursor 32x32 hot 16,16 above clear below clear\n"
            "cursor 32x32 hot 16,16 above blue below blue\n");
  const std::string drawn = temp.native("lmflip.ani");
  EXPECT_EQ(pythonOutput(source + "/scripts/lmflip_cursor.py " + drawn, temp.native("drawn.txt")), "");
  const std::string bytes = testsupport::readText(shipped);
  EXPECT_FALSE(bytes.empty());
  EXPECT_TRUE(bytes == testsupport::readText(drawn)) << "the shipped cursor differs from the generator's";
}
