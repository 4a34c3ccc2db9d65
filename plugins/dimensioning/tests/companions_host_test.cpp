// measura.arx under cadhost on companions/dims.dxf: leaders (also with a library arrow block),
// value leaders in both directions with DIMTAD 0 and 1, a copied dimension that gets an underline
// of its own, an erased underline whose key goes at the next edit, the audit's tolerance texts
// (again after DIMTOL went off), bad input, and one UNDO per command. The drawings are read back
// with ezdxf (companions_dxf.py) and compared with the golden listings beside the fixture.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"
#include "testsupport/probe.h"

namespace {

using testsupport::readText;

std::string source(const std::string& file) {
  return std::string(std::getenv("TORQVANE_SOURCE")) + "/plugins/dimensioning/tests/companions/" + file;
}

// The text between the first `from` at or after `at` and the next "\nCommand: ".
std::string stepOf(const std::string& transcript, const std::string& from, size_t at = 0) {
  const size_t start = transcript.find(from, at);
  if (start == std::string::npos) return "";
  const size_t end = transcript.find("\nCommand: ", start + from.size());
  return transcript.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

class CompanionsHostTest : public ::testing::Test, protected testsupport::CadhostRoot {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(layOut({"measura.arx", "measura.msg", "measura.mnu", "BLK/ARROW.dwg"}, missing)) << missing;
    ASSERT_TRUE(root.write("dims.dxf", readText(source("dims.dxf"))));
  }

  std::string entities(const std::string& drawing) {
    return report("plugins/dimensioning/tests/companions_dxf.py", drawing);
  }
};

}  // namespace

TEST_F(CompanionsHostTest, LeadersCompanionsAndTheAudit) {
  std::string script = readText(source("session.scr"));
  const std::string audited = root.native("audited.dxf");
  script.replace(script.find("@AUDITED@"), 9, audited);
  const std::string drawing = root.native("D.dxf");
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript, drawing, root.native("dims.dxf")), 0) << transcript;

  // The configured object snap held for the first leader points only: the user's is back.
  EXPECT_NE(transcript.find("Command: (getvar \"OSMODE\")\n2\n"), std::string::npos) << transcript;
  // A line where a dimension is asked ends the command at once, saying why: no undo group, no
  // further prompt.
  EXPECT_EQ(stepOf(transcript, "Command: TQDIMVALLEA\nSelect a dimension: 30,0"),
            "Command: TQDIMVALLEA\nSelect a dimension: 30,0\nNo dimension selected.")
      << transcript;
  // Cancelled at the first point and at the text; the undo group's own lines stay quiet
  // (CMDECHO 0).
  const size_t cancels = transcript.find("Select a dimension: 5,-90", transcript.find("Select a dimension: 30,0"));
  ASSERT_NE(cancels, std::string::npos) << transcript;
  EXPECT_EQ(stepOf(transcript, "Select a dimension: 5,-90", cancels),
            "Select a dimension: 5,-90\nFirst point: *Cancel*");
  EXPECT_EQ(stepOf(transcript, "Select a dimension: 5,-90", cancels + 1),
            "Select a dimension: 5,-90\nFirst point: 45,-85\nNext point: 60,-85\nNext point: \nLeader text: *Cancel*");
  // No arrow block name: nothing done, no undo group, no host command.
  EXPECT_NE(transcript.find("Command: TQDIMLEAX\nArrow block name: \nCommand: \n"), std::string::npos) << transcript;

  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  EXPECT_EQ(entities(audited), readText(source("audited.txt")));
  EXPECT_EQ(entities(drawing), readText(source("expected.txt")));
  if (!testsupport::haveProgram("librecad")) GTEST_SKIP() << "LibreCAD is not installed";
  const std::string render = "cd " + root.path() + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf D.dxf > librecad.txt 2>&1";
  EXPECT_EQ(std::system(render.c_str()), 0) << readText(root.native("librecad.txt"));
  EXPECT_EQ(readText(root.native("D.pdf")).substr(0, 5), "%PDF-");
}

// UNDO after each command gives the fixture back: the leaders, the loaded arrow block, the value
// leader with its group, the copy with its underline and the audit's texts all go.
TEST_F(CompanionsHostTest, OneUndoTakesEachCommandBack) {
  const std::string drawing = root.native("D.dxf");
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, readText(source("undo.scr")), transcript, drawing, root.native("dims.dxf")), 0)
      << transcript;
  if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  EXPECT_EQ(entities(drawing), entities(root.native("dims.dxf")));
  const std::string blocks = "/usr/bin/python3 -c \"import ezdxf,sys; sys.exit('ARROW' in ezdxf.readfile('" + drawing +
                             "').blocks)\"";
  EXPECT_EQ(std::system(blocks.c_str()), 0) << "the arrow block stayed";
}
