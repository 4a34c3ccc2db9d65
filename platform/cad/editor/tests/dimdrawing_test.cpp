// A drawing of dimensions made by cadhost from a script (entmake with the overrides of the
// dimension-variable table, setvar of DIMBLK): a second DXF library (ezdxf) reads it strictly,
// audits it clean and finds each dimension's block as golden/dimensions/blocks.txt says (text,
// lines, arrowheads whose SOLIDs end in their tip); LibreCAD prints it to a PDF that draws.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "editor_fixture.h"
#include "testsupport/process.h"
#include "testsupport/probe.h"

namespace {

using editortest::EditorTest;

using testsupport::env;

using testsupport::readText;

// Runs a shell command; answers its exit status and output.
int shell(const std::string& cmd, std::string& out) {
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  return pclose(p);
}

class DimDrawingTest : public EditorTest {
 protected:
  std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  std::string golden = env("TORQVANE_SOURCE") + "/platform/cad/editor/tests/golden/dimensions/";
  std::string checker = env("TORQVANE_SOURCE") + "/platform/cad/tests/ezdxf/dim_blocks.py";
};

}  // namespace

TEST_F(DimDrawingTest, ScriptDrawingReadsInOtherPrograms) {
  std::string out = root.native("D.dxf"), transcriptFile = root.native("transcript.txt");
  int status = testsupport::runProgram({cadhost, "--root", root.path(), "--new", "D", "--script", golden + "script.scr",
                                        "--save", out, "--transcript", transcriptFile});
  ASSERT_EQ(status, 0);
  // the DIMBLK rows: "" and "." the default, a built-in arrow, a block once it exists, and an
  // unknown name refused with the value kept
  std::string t = readText(transcriptFile);
  for (const char* expected :
       {"(setvar \"DIMBLK\" \".\")\n\".\"\nCommand: (getvar \"DIMBLK\")\n\"\"\n",
        "(setvar \"DIMBLK\" \"_DOT\")\n\"_DOT\"\n",
        "(setvar \"DIMBLK\" \"ISO25ARROW\")\n; error: AutoCAD variable setting rejected: \"DIMBLK\" \"ISO25ARROW\"\n",
        "(setvar \"DIMBLK\" \"ISO25ARROW\")\n\"ISO25ARROW\"\n",
        "(setvar \"DIMBLK\" \"NOSUCH\")\n; error: AutoCAD variable setting rejected: \"DIMBLK\" \"NOSUCH\"\n"
        "Command: (getvar \"DIMBLK\")\n\"ISO25ARROW\"\n"}) {
    EXPECT_NE(t.find(expected), std::string::npos) << expected;
  }
  EXPECT_EQ(t.find("bad function"), std::string::npos) << t;

  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  std::string report;
  EXPECT_EQ(shell("/usr/bin/python3 " + checker + " " + out, report), 0) << report;
  EXPECT_EQ(report, readText(golden + "blocks.txt"));

  if (!testsupport::haveProgram("librecad")) GTEST_SKIP() << "LibreCAD is not installed";
  std::string printed;
  EXPECT_EQ(shell("cd " + root.path() + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a D.dxf", printed), 0) << printed;
  std::string pdf;
  EXPECT_EQ(shell("/usr/bin/python3 " + checker + " --pdf " + root.native("D.pdf"), pdf), 0) << pdf;
  EXPECT_EQ(pdf, "pdf: drawn\n");
}

// A stepped shaft outline dimensioned with every dimension command and variant from a script
// (tolerances, limits, framed text and DIMLFAC set with setvar, an oblique, a text sent home,
// overrides cleared, ordinates after UCS "_o", a leader): ezdxf audits it clean and reads each
// dimension's measurement, overrides and block text as golden/dimcmds/dimensions.txt says;
// LibreCAD prints it.
TEST_F(DimDrawingTest, CommandsDrawingReadsInOtherPrograms) {
  std::string out = root.native("S.dxf"), transcriptFile = root.native("transcript.txt");
  std::string dir = env("TORQVANE_SOURCE") + "/platform/cad/editor/tests/";
  int status = testsupport::runProgram({cadhost, "--root", root.path(), "--new", "S", "--script",
                                        dir + "golden/dimcmds/script.scr", "--save", out, "--transcript", transcriptFile});
  ASSERT_EQ(status, 0);
  std::string t = readText(transcriptFile);
  for (const char* wrong : {"Unknown command", "No object found", "*Invalid selection*", "not a", "Requires"})
    EXPECT_EQ(t.find(wrong), std::string::npos) << wrong << "\n" << t;
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  std::string report;
  EXPECT_EQ(shell("/usr/bin/python3 " + dir + "ezdxf/dim_commands.py " + out, report), 0) << report;
  EXPECT_EQ(report, readText(dir + "golden/dimcmds/dimensions.txt"));

  if (!testsupport::haveProgram("librecad")) GTEST_SKIP() << "LibreCAD is not installed";
  std::string printed;
  EXPECT_EQ(shell("cd " + root.path() + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a S.dxf", printed), 0) << printed;
  std::string pdf;
  EXPECT_EQ(shell("/usr/bin/python3 " + checker + " --pdf " + root.native("S.pdf"), pdf), 0) << pdf;
  EXPECT_EQ(pdf, "pdf: drawn\n");
}

// The oblique angle of a linear dimension, set by DIM1 (picking the dimension by its number) and
// through its entity list, is saved where other programs read it: ezdxf finds 15 and 30 degrees.
TEST_F(DimDrawingTest, ObliqueAngleReadsInOtherPrograms) {
  ASSERT_TRUE(root.write("oblique.scr",
                         "(setvar \"DIMTXT\" 3.5)\n(setvar \"DIMGAP\" 1)\n(setvar \"DIMTAD\" 1)\n"
                         "DIMLINEAR 0,0 20,0 10,10\n"
                         "DIM1 _OBLIQUE 10,12.75  15\n"
                         "DIMLINEAR 0,30 20,30 10,40\n"
                         "(entmod (subst (cons 52 0.5235987755982988) (assoc 52 (entget (entlast))) (entget (entlast))))\n"));
  std::string out = root.native("O.dxf"), transcriptFile = root.native("transcript.txt");
  int status = testsupport::runProgram({cadhost, "--root", root.path(), "--new", "O", "--script",
                                        root.native("oblique.scr"), "--save", out, "--transcript", transcriptFile});
  ASSERT_EQ(status, 0);
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  std::string report;
  EXPECT_EQ(shell("/usr/bin/python3 -c \"import sys, ezdxf; "
                  "print([e.dxf.get('oblique_angle') for e in ezdxf.readfile(sys.argv[1]).modelspace().query('DIMENSION')])\" " +
                      out,
                  report),
            0)
      << report;
  EXPECT_EQ(report, "[15.0, 30.0]\n") << readText(transcriptFile);
}
