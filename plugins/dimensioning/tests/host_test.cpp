// measura.arx under cadhost, loaded by the core from its module list: each command of the family
// makes its host dimension on layer DIMENSION with the overrides it asked for (read back with
// ezdxf) and gives the user's layer, object snap and variables back, after a cancel too;
// DIMRAD6/DIMDIAM6 with their extension arcs; a second drawing with its own request; a start
// without the core; and the whole command table registered.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commandtable.h"
#include "quickdim.h"
#include "symbols.h"
#include "textcommands.h"
#include "testsupport/cadhost.h"
#include "testsupport/probe.h"
#include "tolerances.h"

namespace {

using testsupport::readText;

// The user's settings before the commands; the probe's answer must stay this after each.
const char kUserSetup[] = "(setvar \"OSMODE\" 4)\n(setvar \"DIMTMOVE\" 1)\n";
const char kProbe[] =
    "(list (getvar \"CLAYER\") (getvar \"OSMODE\") (getvar \"DIMPOST\") (getvar \"DIMCEN\") (getvar \"DIMUPT\") "
    "(getvar \"DIMTOFL\") (getvar \"DIMTIH\") (getvar \"DIMTOH\") (getvar \"DIMTVP\") (getvar \"DIMATFIT\") "
    "(getvar \"DIMTMOVE\"))";
const char kUserAnswer[] = "(\"0\" 4 \"\" 0.09 0 0 0 0 0.0 3 1)";

// Lines from the origin along X and Y, a circle at 100,0 and a quarter arc about 50,0.
const char kGeometry[] = "LINE 0,0 10,0 \nLINE 0,0 0,10 \nCIRCLE 100,0 10\nARC _c 50,0 60,0 50,10\n";
const char kGeometryDrawn[] = "LINE 0\nLINE 0\nCIRCLE 0\nARC 0 r=10 0.00..90.00\n";

struct CommandRow {
  const char* command;
  const char* input;   // the lines after the command, "\n"-separated
  const char* made;    // the dimension as measura_dxf.py prints it; "" for none
};

// The user's DIMTMOVE 1 differs from the style, so every dimension carries it: DIMRAD2 and
// DIMRAD3 ask for 3, which the host refuses.
// clang-format off
const CommandRow kCommands[] = {
    /*  0 */ {"TQDIMLIN",   "0,0\n10,0\n5,5\n",     "rotated DIMTMOVE=1"},
    /*  1 */ {"TQDIMALI",   "0,0\n10,10\n0,10\n",   "aligned DIMTMOVE=1"},
    /*  2 */ {"TQDIMROT",   "30\n0,0\n10,0\n5,8\n\n", "rotated DIMTMOVE=1"},
    /*  3 */ {"TQDIMRAD1",  "110,0\n120,5\n", "radius DIMPOST=R<> DIMCEN=0 DIMTMOVE=1 DIMUPT=1"},
    /*  4 */ {"TQDIMRAD2",  "110,0\n120,5\n", "radius DIMPOST=R<> DIMCEN=0 DIMTOFL=1 DIMTMOVE=1 DIMUPT=1"},
    /*  5 */ {"TQDIMRAD3",  "110,0\n120,5\n", "radius DIMPOST=R<> DIMTIH=1 DIMTOH=1 DIMCEN=0 DIMTOFL=1 DIMTMOVE=1 DIMUPT=1"},
    /*  6 */ {"TQDIMRAD4",  "110,0\n120,5\n", "radius DIMPOST=R<> DIMCEN=0 DIMTMOVE=1 DIMUPT=1 DIMATFIT=0"},
    /*  7 */ {"TQDIMRAD5",  "110,0\n120,5\n", "radius DIMPOST=R<> DIMTOH=1 DIMCEN=0 DIMTMOVE=1 DIMUPT=1 DIMATFIT=0"},
    /*  8 */ {"TQDIMDIAM1", "110,0\n125,5\n", "diameter DIMPOST=%%c<> DIMCEN=0 DIMTMOVE=1 DIMUPT=1"},
    /*  9 */ {"TQDIMDIAM2", "110,0\n125,5\n", "diameter DIMPOST=%%c<> DIMCEN=0 DIMTOFL=1 DIMTMOVE=1 DIMUPT=1 DIMATFIT=0"},
    /* 10 */ {"TQDIMDIAM3", "110,0\n125,5\n", "diameter DIMPOST=%%c<> DIMTIH=1 DIMTOH=1 DIMCEN=0 DIMTOFL=1 DIMTMOVE=1 DIMUPT=1 DIMATFIT=0"},
    /* 11 */ {"TQDIMDIAM4", "110,0\n125,5\n", "diameter DIMPOST=%%c<> DIMCEN=0 DIMTMOVE=1 DIMUPT=1 DIMATFIT=0"},
    /* 12 */ {"TQDIMDIAM5", "110,0\n125,5\n", "diameter DIMPOST=%%c<> DIMTOH=1 DIMCEN=0 DIMTMOVE=1 DIMUPT=1 DIMATFIT=0"},
    /* 13 */ {"TQDIMANG",   "60,0\n65,8\n",   "angular3 DIMTMOVE=1"},
    /* 14 */ {"TQDIMORD",   "10,0\n10,-10\n", "ordinate DIMTMOVE=1"},
    /* 15 */ {"TQDIMORDX",  "10,0\n10,-10\n", "ordinate DIMTMOVE=1"},
    /* 16 */ {"TQDIMORDY",  "0,10\n-10,10\n", "ordinate DIMTMOVE=1"},
    // Cancelled: in the host's pick, in its placement, and DIMORDX at its own point prompt.
    /* 17 */ {"TQDIMRAD1",  "^C\n",           ""},
    /* 18 */ {"TQDIMDIAM3", "110,0\n^C\n",    ""},
    /* 19 */ {"TQDIMORDX",  "^C\n",           ""},
};
// clang-format on

class MeasuraHostTest : public ::testing::Test, protected testsupport::CadhostRoot {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(layOut({"measura.arx", "measura.msg", "measura.mnu"}, missing)) << missing;
  }

  std::string entities(const std::string& drawing) {
    return report("plugins/dimensioning/tests/measura_dxf.py", drawing);
  }

  // The answers the probe got, in order.
  static std::vector<std::string> probeAnswers(const std::string& transcript) {
    return testsupport::answersTo(transcript, kProbe);
  }
};

}  // namespace

TEST_F(MeasuraHostTest, EachCommandMakesItsDimensionAndGivesTheUserBack) {
  std::string script = std::string(kUserSetup) + kGeometry;
  std::string expected = std::string("errors 0\n") + kGeometryDrawn;
  for (const CommandRow& row : kCommands) {
    script += std::string(row.command) + "\n" + row.input + kProbe + "\n";
    if (*row.made) expected += std::string("DIMENSION DIMENSION ") + row.made + "\n";
  }
  // DIMORDORG leaves the host in its UCS origin prompt after "_o". 5,5 lies on the first
  // dimension's line, whose end a running snap would take: the point is typed without snaps.
  script += "TQDIMORDORG\n_none\n5,5\n(getvar \"UCSORG\")\n";
  const std::string drawing = root.native("D.dxf");
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  EXPECT_NE(transcript.find("Loading measura.arx."), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Menu group DimensionMenu loaded."), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Enter an option [Origin/Z/3point/Prev/World] <World>: _o\nSpecify new origin point"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("Command: (getvar \"UCSORG\")\n(5.0 5.0 0.0)"), std::string::npos) << transcript;
  // A cancelled feature point sends nothing.
  EXPECT_EQ(transcript.find("Feature point: *Cancel*\nCommand: _DIMORDINATE"), std::string::npos) << transcript;

  const std::vector<std::string> answers = probeAnswers(transcript);
  ASSERT_EQ(answers.size(), std::size(kCommands)) << transcript;
  for (size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(std::to_string(i) + " " + kCommands[i].command);
    EXPECT_EQ(answers[i], kUserAnswer);
  }

  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  EXPECT_EQ(entities(drawing), expected);
  if (!testsupport::haveProgram("librecad")) GTEST_SKIP() << "LibreCAD is not installed";
  const std::string render = "cd " + root.path() + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf D.dxf > librecad.txt 2>&1";
  EXPECT_EQ(std::system(render.c_str()), 0) << readText(root.native("librecad.txt"));
  EXPECT_EQ(readText(root.native("D.pdf")).substr(0, 5), "%PDF-");
}

// The extension arc runs from just past the arc's nearer end (DIMEXO) to just past the chord
// point (DIMEXE) and is linked to its dimension; a chord point on the arc gets none, a cancelled
// placement none (not even on the older dimension last in the drawing), a line nothing at all.
TEST_F(MeasuraHostTest, ArcDimensionsGetExtensionArcsBeyondTheirArc) {
  const std::string script =
      "ARC _c 50,0 60,0 50,10\nPLINE 0,20 _a _s 10,30 20,20 \n(setvar \"DIMEXO\" 1.0)\n(setvar \"DIMEXE\" 2.0)\n"
      "TQDIMRAD6\n60,0\n40,5\n"       // beyond the end (90 degrees): chord point at 153.43
      "TQDIMRAD6\n60,0\n60,-5\n"      // before the start: chord point at 333.43
      "TQDIMRAD6\n60,0\n55,5\n"       // inside the sweep
      "TQDIMDIAM6\n10,30\n25,15\n"    // the polyline's arc, before its start
      "TQDIMRAD6\n60,0\n^C\n"         // cancelled placement
      "LINE 100,0 110,0 \nTQDIMRAD6\n105,0\n"   // a line: the request lapses
      "DIMRADIUS\n60,0\n65,5\n";
  const std::string drawing = root.native("D.dxf");
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing), 0) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const char* radius6 = "DIMENSION DIMENSION radius DIMPOST=R<> DIMCEN=0 DIMTOFL=1 DIMFIT=1 DIMUPT=1\n";
  EXPECT_EQ(entities(drawing), std::string("errors 0\nARC 0 r=10 0.00..90.00\nLWPOLYLINE 0\n") +
                                   radius6 + "ARC DIMENSION r=10 95.73..164.89 linked\n" +
                                   radius6 + "ARC DIMENSION r=10 321.98..354.27 linked\n" +
                                   radius6 +
                                   "DIMENSION DIMENSION diameter DIMPOST=%%c<> DIMCEN=0 DIMTOFL=1 DIMFIT=1 DIMUPT=1\n"
                                   "ARC DIMENSION r=10 330.11..354.27 linked\n"
                                   "LINE 0\n"
                                   "DIMENSION 0 radius\n");
}

// A dimensioning command's layer, object snap and variables belong to its own host command: the
// same host command typed by the user next, after the module's command ended or was cancelled,
// takes the user's layer and values.
TEST_F(MeasuraHostTest, TheUsersNextCommandTakesTheUsersLayerAndValues) {
  struct Row {
    const char* command;   // with its lines
    const char* own;       // the user's own host command after it, with its lines
    const char* made;      // what both made
  };
  // clang-format off
  const Row rows[] = {
      /* 0 */ {"TQDIMLIN\n0,0\n10,0\n5,5\n",   "DIMLINEAR\n0,0\n0,10\n-5,5\n",
               "DIMENSION DIMENSION rotated DIMTMOVE=1\nDIMENSION 0 rotated DIMTMOVE=1\n"},
      /* 1 */ {"TQDIMRAD1\n110,0\n120,5\n",     "DIMRADIUS\n110,0\n115,-5\n",
               "DIMENSION DIMENSION radius DIMPOST=R<> DIMCEN=0 DIMTMOVE=1 DIMUPT=1\nDIMENSION 0 radius DIMTMOVE=1\n"},
      /* 2 */ {"TQDIMRAD1\n^C\n",                "DIMRADIUS\n110,0\n115,-5\n",
               "DIMENSION 0 radius DIMTMOVE=1\n"},
      /* 3 */ {"TQDIMDIAM3\n110,0\n^C\n",       "DIMDIAMETER\n110,0\n125,5\n",
               "DIMENSION 0 diameter DIMTMOVE=1\n"},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    const std::string drawing = root.native("D.dxf");
    std::remove(drawing.c_str());
    std::string transcript;
    ASSERT_EQ(session({"torqvane.arx"}, std::string(kUserSetup) + kGeometry + row.command + row.own + kProbe + "\n",
                      transcript, drawing),
              0)
        << transcript;
    const std::vector<std::string> answers = probeAnswers(transcript);
    ASSERT_EQ(answers.size(), 1u) << transcript;
    EXPECT_EQ(answers[0], kUserAnswer);
    if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
    EXPECT_EQ(entities(drawing), std::string("errors 0\n") + kGeometryDrawn + row.made);
  }
}

// Each drawing keeps its own request: a dimensioning command in one drawing changes nothing in the
// other, and DIMRADIUS of the user's own afterwards, in either drawing, takes the user's values.
TEST_F(MeasuraHostTest, ASecondDrawingKeepsItsOwnRequest) {
  const std::string second = root.native("Second.dxf"), first = root.native("D.dxf");
  const std::string script = "NEW\nSecond\n%document D\nCIRCLE 0,0 10\nTQDIMRAD1\n10,0\n15,5\n"
                             "%document Second\nCIRCLE 0,0 10\nDIMRADIUS\n10,0\n15,5\n"
                             "%document D\nDIMRADIUS\n10,0\n5,15\n"
                             "%document Second\nSAVEAS\n" + second + "\n%document D\n";
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, first), 0) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const char* radius1 = "DIMENSION DIMENSION radius DIMPOST=R<> DIMCEN=0 DIMUPT=1\n";
  EXPECT_EQ(entities(first), std::string("errors 0\nCIRCLE 0\n") + radius1 + "DIMENSION 0 radius\n");
  EXPECT_EQ(entities(second), "errors 0\nCIRCLE 0\nDIMENSION 0 radius\n");
}

// A drawing holding an entity the host keeps as unknown (no wrapper stands for it): the audit
// over all objects, the arc symbol when the drawing's last entity is one, and the tolerance
// table given one as its dimensions pass it over and the session goes on, as does the core's
// TQSETCLAY given one by handle.
TEST_F(MeasuraHostTest, EntitiesOfUnknownKindsArePassedOver) {
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string tool = testsupport::env("TORQVANE_SOURCE") + "/common/tests/unknown_kinds_dxf.py";
  const std::string probe = "(sslength (ssget \"X\"))";
  for (const char* kind : {"MULTILEADER", "MESH", "WIPEOUT", "IMAGE", "ARC_DIMENSION", "ACAD_PROXY_ENTITY", "XREF"}) {
    SCOPED_TRACE(kind);
    const std::string drawing = root.native(std::string(kind) + ".dxf");
    const std::string handles = root.native("handles.txt");
    ASSERT_EQ(testsupport::runProgramApart({"/usr/bin/python3", tool, drawing, kind}, handles, "/dev/null"), 0);
    const std::string handle = readText(handles).substr(0, readText(handles).find('\n'));
    const std::string script = "TQDIMAUDIT\n\nTQDIMARCSYM\nTQDIMTOLTBL\n\nL\n\nTQSETCLAY\n#" + handle + "\n\n" + probe + "\n";
    std::string transcript;
    ASSERT_EQ(session({"torqvane.arx"}, script, transcript, "", drawing), 0) << transcript;
    // The line, the dimension and the unknown entity are all still there.
    EXPECT_EQ(testsupport::answersTo(transcript, probe), std::vector<std::string>{"3"}) << transcript;
  }
}

TEST_F(MeasuraHostTest, WithoutTheCoreTheModuleDoesNotStart) {
  std::string transcript;
  EXPECT_EQ(session({"measura.arx"}, "TQDIMLIN\n", transcript), 1);
  EXPECT_NE(transcript.find("\nService error !"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Unknown command \"TQDIMLIN\""), std::string::npos) << transcript;
}

// All 123 commands are registered as "TQ" + name; those not built yet record that they ran (none
// is left: the last one built is run and cancelled instead). TQDIMTEST prints its line.
TEST_F(MeasuraHostTest, EveryCommandOfTheTableIsRegistered) {
  const std::vector<std::string> built = {"DIMLIN",   "DIMALI",   "DIMROT",   "DIMRAD1",  "DIMRAD2",
                                          "DIMRAD3", "DIMRAD4",  "DIMRAD5",  "DIMRAD6",  "DIMDIAM1", "DIMDIAM2",
                                          "DIMDIAM3", "DIMDIAM4", "DIMDIAM5", "DIMDIAM6", "DIMANG",   "DIMORD",
                                          "DIMORDX", "DIMORDY",  "DIMORDORG", "DIMLEA",   "DIMLEAX",  "DIMAUDIT",
                                          "DIMVALLEA", "DIMRUN",   "DIMRUNBOTH", "DIMSMART", "DIMCHAM", "DIMCHAM1", "DIMCHAM2", "DIMCHAM3", "DIMHALF", "DIMHOLES",
                                          "DIMARCLEN", "DIMGEOMEDT"};
  std::string script;
  std::vector<std::string> stubs;
  for (int i = 0; i < kTQDimCommandCount; ++i) {
    const std::string name = tqDimCommandName(i);
    if (std::find(built.begin(), built.end(), name) != built.end()) continue;
    // The one-dimension edits, the symbol and the tolerance commands come from their own lists.
    if (tqDimTextCommand(name.c_str()) || tqDimSymbolCommand(name.c_str()) || tqDimToleranceCommand(name.c_str()))
      continue;
    if (tqDimQuickCommand(name.c_str())) continue;   // quick dimensioning and the chain commands
    if (name == "DIMTest") continue;                  // the diagnostic command, run below
    stubs.push_back("TQ" + name);
    script += "TQ" + name + "\n";
  }
  EXPECT_EQ(stubs.size(), 0u);
  EXPECT_EQ(tqDimCommandName(kTQDimCommandCount), nullptr);
  script += "TQDIMGEOMEDT\n^C\n";
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript), 0) << transcript;
  EXPECT_EQ(transcript.find("Unknown command"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Command: TQDIMGEOMEDT\nSelect a dimension: "), std::string::npos) << transcript;
  for (const std::string& stub : stubs)
    EXPECT_NE(transcript.find("Command: " + stub + "\n[stub name=\"" + stub + "\"]"), std::string::npos) << stub;
  transcript.clear();
  ASSERT_EQ(session({"torqvane.arx"}, "TQDIMTEST\n", transcript), 0) << transcript;
  EXPECT_NE(transcript.find("Command: TQDIMTEST\nDim test\nCommand: "), std::string::npos) << transcript;
}

// Every command of the table is named on the module's page.
TEST(MeasuraDocsTest, EveryCommandIsOnThePage) {
  std::string page = readText(testsupport::env("TORQVANE_SOURCE") + "/docs/measura.md");
  ASSERT_FALSE(page.empty());
  // Command names are without case.
  for (char& c : page) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int i = 0; i < kTQDimCommandCount; ++i) {
    std::string name = std::string("`TQ") + tqDimCommandName(i);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bool named = false;
    for (size_t at = page.find(name); at != std::string::npos && !named; at = page.find(name, at + 1)) {
      const char next = page[at + name.size()];
      named = next == '`' || next == '/';
    }
    EXPECT_TRUE(named) << name.substr(1);
  }
}

// A new drawing scale is said with what it applies to; choosing the same scale again says nothing.
TEST_F(MeasuraHostTest, ANewDrawingScaleIsSaid) {
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, "LINE\n0,0\n100,0\n\nTQDIMLIN\n0,0\n100,0\n50,20\nTQSETSCALE\n%select 1000 1:2\n%press OK\nTQSETSCALE\n%select 1000 1:2\n%press OK\n",
                    transcript),
            0)
      << transcript;
  const std::string said =
      "The drawing scale is now 1:2: new dimensions and balloons take it; those already drawn keep 1:1.";
  const size_t first = transcript.find(said);
  EXPECT_NE(first, std::string::npos) << transcript;
  EXPECT_EQ(transcript.find(said, first + 1), std::string::npos) << transcript;
}
