// auxgeom.arx under cadhost, loaded by the core from its module list: the line commands' cases
// of lines_cases.txt in the world and in a drawing whose UCS is turned by 120 degrees, checked
// with ezdxf against the lines that lines_expected.py computes; undo groups, Escape and refused
// input that leave nothing; the command table in two drawings.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "auxgeom_session.h"
#include "commandtable.h"
#include "testsupport/process.h"

namespace {

using namespace auxgeomtest;
using testsupport::env;
using testsupport::readText;

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A UCS point "x,y" as world coordinates of a UCS turned about Z by the angle (degrees).
std::string turned(const std::string& point, double degrees) {
  const double a = degrees * M_PI / 180.0;
  const double x = std::stod(point), y = std::stod(point.substr(point.find(',') + 1));
  char text[96];
  std::snprintf(text, sizeof text, "%.12g %.12g 0.0", x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a));
  return text;
}

// The script of the cases file: fixture entities, then each command with its answers.
std::string casesScript(double degrees) {
  std::ifstream in(source("lines_cases.txt"));
  std::string script, line;
  while (std::getline(in, line)) {
    const std::vector<std::string> w = words(line);
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] == "LINE") {
      script += "LINE\n" + w[1] + "\n" + w[2] + "\n\n";
    } else if (w[0] == "CIRCLE") {
      script += "CIRCLE\n" + w[1] + "\n" + w[2] + "\n";
    } else if (w[0] == "PLINE") {
      // An old-style polyline made with world coordinates.
      script += "(entmake '((0 . \"POLYLINE\") (66 . 1) (10 0.0 0.0 0.0) (70 . 0)))\n";
      for (size_t i = 1; i < w.size(); ++i) {
        const std::string xy = w[i].substr(0, w[i].rfind(','));
        script += "(entmake '((0 . \"VERTEX\") (10 " + turned(xy, degrees) + ") (42 . " + w[i].substr(w[i].rfind(',') + 1) + ".0)))\n";
      }
      script += "(entmake '((0 . \"SEQEND\")))\n";
    } else {
      script += "TQ" + w[0] + "\n";
      for (size_t i = 1; i < w.size(); ++i) script += (w[i] == "~" ? "" : w[i]) + "\n";
    }
  }
  return script;
}

class AuxgeomHostTest : public AuxgeomSession {};

}  // namespace

// Every case in the world and in a drawing whose UCS is turned by 120 degrees: the construction
// lines on the construction layer with the base points and directions computed independently.
TEST_F(AuxgeomHostTest, EveryCaseMakesTheComputedLines) {
  for (double degrees : {0.0, 120.0}) {
    SCOPED_TRACE(degrees);
    std::string transcript, open;
    if (degrees != 0.0) {
      open = root.native("Turned.dxf");
      ASSERT_EQ(session("UCS\n_z\n120\n", transcript, open), 0) << transcript;
    }
    const std::string drawing = root.native("D.dxf");
    ASSERT_EQ(session(casesScript(degrees), transcript, drawing, open), 0) << transcript;
    EXPECT_EQ(transcript.find("stub"), std::string::npos) << transcript;
    // The distance prompt offers the last distance used; after a negative one it offers none.
    EXPECT_NE(transcript.find("<10>: \nSide point: "), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("separated by \";\" <%g>: \nCommand: TQXLABSANG"), std::string::npos)
        << transcript;
    if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf or numpy is not installed (scripts/deps.sh installs them)";
    const std::string expected =
        python(source("lines_expected.py") + " " + source("lines_cases.txt") + " " + std::to_string(degrees),
               root.native("expected.txt"));
    EXPECT_EQ(entities(drawing), expected) << transcript;
  }
}

// One UNDO takes back the whole command: both lines of XLHORVER, all four of XLPARDIST "2;3",
// both XLHOR points.
TEST_F(AuxgeomHostTest, OneUndoRemovesTheWholeCommand) {
  const std::string drawing = root.native("D.dxf");
  const std::string script =
      "LINE\n0,0\n10,0\n\n"
      "TQXLHORVER\n2,4\n\nUNDO\n1\n"
      "TQXLPARDIST\n5,0\n2;3\n\nUNDO\n1\n"
      "TQXLHOR\n5,5\n5,7\n\nUNDO\n1\n"
      "TQXL1PARDIST\n5,0\n4;6\n5,-1\n\nUNDO\n1\n";
  std::string transcript;
  ASSERT_EQ(session(script, transcript, drawing), 0) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf or numpy is not installed (scripts/deps.sh installs them)";
  EXPECT_EQ(entities(drawing), "errors 0\nLINE 0\n") << transcript;
}

// Escape at any prompt of a command leaves nothing and ends the command quietly; refused input
// ("abc", "1e999", a list of empty items) at the distance prompt is said and asked again, and so
// is a pick on empty space (the host's words); an arc where a segment is asked and two equal
// points make nothing and print no message; two equal points ask for the next pair.
TEST_F(AuxgeomHostTest, EscapeAndRefusedInputMakeNothing) {
  struct Row {
    const char* input;
    const char* after;   // what the transcript shows right after the refused answer
  };
  const Row rows[] = {
      /*  0 */ {"TQXL2PTS\n0,0\n^C\n", "Second point: *Cancel*\nCommand: "},
      /*  1 */ {"TQXL1PARDIST\n5,0\n5\n^C\n", "Side point: *Cancel*\nCommand: "},
      /*  2 */ {"TQXLPARDIST\n5,0\n^C\n", "<1>: *Cancel*\nCommand: "},
      /*  3 */ {"TQXLABSANG\n^C\n", "Angle: *Cancel*\nCommand: "},
      /*  4 */ {"TQXLRELANG\n30\n^C\n", "Select a straight segment: *Cancel*\nCommand: "},
      /*  5 */ {"TQXLMIDANG\n5,0\n^C\n", "Select a straight segment: *Cancel*\nCommand: "},
      /*  6 */ {"TQXLAUTOM\n^C\n", "Select objects: *Cancel*\nCommand: "},
      /*  7 */ {"TQXLPARDIST\n5,0\nabc\n", "<1>: abc\nThe input is not a distance or a list of distances, try again.\n"
                                                "Distance or distances separated by \";\" <1>: *Cancel*\nCommand: "},
      /*  8 */ {"TQXLPARDIST\n5,0\n1e999\n", "<1>: 1e999\nThe input is not a distance or a list of distances, try again.\n"
                                                "Distance or distances separated by \";\" <1>: *Cancel*\nCommand: "},
      /*  9 */ {"TQXL1PARDIST\n5,0\n\t;\t\n", "<1>: \t;\t\nThe input is not a distance or a list of distances, try again.\n"
                                                "Distance or distances separated by \";\" <1>: *Cancel*\nCommand: "},
      /* 10 */ {"TQXLTHROUGH\n500,500\n", "Select a straight segment: 500,500\nNo object found at that point.\n"
                                              "Select a straight segment: *Cancel*\nCommand: "},
      /* 11 */ {"TQXLPARPOS\n25,5\n", "Select a straight segment: 25,5\nCommand: "},
      /* 12 */ {"TQXL2PTS\n1,1\n1,1\n", "Second point: 1,1\nPoint: "},
      /* 13 */ {"TQXLSPTS\n1,1\n1,1\n", "Second point: 1,1\nSecond point: "},
  };
  std::string script = "LINE\n0,0\n10,0\n\nCIRCLE\n20,5\n5\n";
  for (const Row& row : rows) script += std::string(row.input) + "^C\n";
  const std::string drawing = root.native("D.dxf");
  std::string transcript;
  ASSERT_EQ(session(script, transcript, drawing), 0) << transcript;
  size_t at = transcript.find("Command: TQXL");
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const size_t found = transcript.find(rows[i].after, at);
    ASSERT_NE(found, std::string::npos) << transcript.substr(at);
    at = found + 1;
  }
  // Only the host's own lines: no message of the module.
  EXPECT_EQ(transcript.find("Invalid"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("Requires"), std::string::npos) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf or numpy is not installed (scripts/deps.sh installs them)";
  EXPECT_EQ(entities(drawing), "errors 0\nLINE 0\nCIRCLE 0\n") << transcript;
}

// HELP lists the 37 commands; a second drawing registers them again and they run in both.
// Without the option toolbar module (not installed here) every command runs.
TEST_F(AuxgeomHostTest, TheCommandsRunInTwoDrawings) {
  const std::string first = root.native("D.dxf"), second = root.native("Second.dxf");
  const std::string script = "HELP\nNEW\nSecond\nTQXLHOR\n1,1\n\n%document D\nTQXLVER\n2,2\n\n"
                             "%document Second\nTQXLHORVER\n3,3\n\nSAVEAS\n" + second + "\n%document D\n";
  std::string transcript;
  ASSERT_EQ(session(script, transcript, first), 0) << transcript;
  const size_t help = transcript.find("Commands:\n");
  ASSERT_NE(help, std::string::npos) << transcript;
  const std::string listed = " " + transcript.substr(help, transcript.find("Command: ", help) - help);
  for (int i = 0; i < kTQAuxCommandCount; ++i) {
    const std::string name = std::string("TQ") + tqAuxCommandName(i);
    EXPECT_TRUE(listed.find(" " + name + " ") != std::string::npos || listed.find(" " + name + "\n") != std::string::npos)
        << name;
  }
  EXPECT_EQ(tqAuxCommandName(kTQAuxCommandCount), nullptr);
  EXPECT_EQ(transcript.find("Unknown command"), std::string::npos) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf or numpy is not installed (scripts/deps.sh installs them)";
  EXPECT_EQ(entities(first), "errors 0\nXLINE CONSTRUCTION 8 ISO02W100 2,2 0,1\n");
  EXPECT_EQ(entities(second), "errors 0\nXLINE CONSTRUCTION 8 ISO02W100 1,1 1,0\nXLINE CONSTRUCTION 8 "
                              "ISO02W100 3,3 1,0\nXLINE CONSTRUCTION 8 ISO02W100 3,3 0,1\n");
}

// Every command of the table has its body: none records a stub, and Escape at its first prompt
// leaves nothing behind (no provisional circle, the user's layer current).
TEST_F(AuxgeomHostTest, EveryCommandRunsAndEscapeLeavesNothing) {
  std::string script = "LINE\n0,0\n10,0\n\nCIRCLE\n20,5\n5\n";
  for (int i = 0; i < kTQAuxCommandCount; ++i) script += std::string("TQ") + tqAuxCommandName(i) + "\n^C\n";
  script += "(getvar \"CLAYER\")\n";
  const std::string drawing = root.native("D.dxf");
  std::string transcript;
  ASSERT_EQ(session(script, transcript, drawing), 0) << transcript;
  EXPECT_EQ(transcript.find("stub"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("(getvar \"CLAYER\")\n\"0\""), std::string::npos) << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf or numpy is not installed (scripts/deps.sh installs them)";
  EXPECT_EQ(entities(drawing), "errors 0\nLINE 0\nCIRCLE 0\n") << transcript;
}
