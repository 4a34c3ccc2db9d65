// Every prompt of the module once, as a user at cadhost's command line reads it: one session
// runs the commands in turn, and each row names what the command asks at that step (with the
// answer the script gave). A question that shares another's text would show here as the other's
// words; a pick without a prompt as an answer glued to the line before.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/cadhost.h"

namespace {

// A dimension 0..20 with its text at 10,10; a circle with a radius (text near 65,15) and one
// with a diameter (text near 415,15); a short oblique line (a chamfer) and a longer one.
const char kPromptDrawing[] =
    "DIMLINEAR\n0,0\n20,0\n10,10\n"
    "CIRCLE\n50,0\n10\n"
    "DIMRADIUS\n57.0711,7.0711\n70,20\n"
    "CIRCLE\n400,0\n10\n"
    "DIMDIAMETER\n407.0711,7.0711\n420,20\n"
    "LINE\n100,0\n105,5\n\n"
    "LINE\n100,50\n140,90\n\n";

struct PromptRow {
  const char* script;   // the command with its answers; it ends with the command
  std::vector<const char*> asked;   // what the transcript shows, in order
};

const PromptRow kPromptRows[] = {
    {"TQDIMORDX\n^C\n", {"Feature point: *Cancel*"}},
    {"TQDIMRAD6\n^C\n", {"Select an arc: *Cancel*"}},
    {"TQDIMVALLEA\n65,15\n200,0\n210,10\n\n^C\n",
     {"Select a dimension: 65,15", "First point: 200,0", "Next point: 210,10", "Leader text: *Cancel*"}},
    {"TQDIMLEAX\n\n", {"Arrow block name: \n"}},
    {"TQDIMHALF\n102.5,2.5\n^C\n", {"Select the axis line: 102.5,2.5", "Point on the contour: *Cancel*"}},
    {"TQDIMRUNBOTH\n300,0\n\n", {"Origin of the dimensions: 300,0", "Next point to dimension: \n"}},
    {"TQDIMRUN\n10,10\n\n", {"Select a dimension: 10,10", "Next point to dimension: \n"}},
    {"TQDIMSMART\n120,70\n^C\n",
     {"Select a line, circle or arc to dimension: 120,70", "Dimension line position: *Cancel*"}},
    {"TQDIMCHAM\n102.5,2.5\n^C\n", {"Select the chamfer line: 102.5,2.5", "Position of the chamfer label: *Cancel*"}},
    {"TQDIMCHAM1\n102.5,2.5\n^C\n", {"Select the chamfer line: 102.5,2.5", "Side of the chamfer: *Cancel*"}},
    {"TQDIMPREFU\n^C\n", {"Prefix text: *Cancel*"}},
    {"TQDIMSUFFU\n^C\n", {"Suffix text: *Cancel*"}},
    {"TQDIMTXTANGLE\n10,10\n0\n", {"Text angle: 0"}},
    {"TQDIMTXTMOVE\n10,10\n^C\n", {"New text position: *Cancel*"}},
    {"TQDIMOBLIQUE\n10,10\n0\n", {"Oblique angle of the extension lines: 0"}},
    {"TQDIMVAL\n10,10\n^C\n", {"New value: *Cancel*"}},
    {"TQDIMTOLPOS\n10,10\n^C\n", {"Upper deviation [Symmetric/Limits/Fit/<Deviation>] <0>: *Cancel*"}},
    {"TQDIMTOLNEG\n10,10\n^C\n", {"Lower deviation [Symmetric/Limits/Fit/<Deviation>] <0>: *Cancel*"}},
    {"TQDIMTOL\n10,10\n0.1\n^C\n",
     {"Upper deviation [Symmetric/Limits/Fit/<Deviation>] <0>: 0.1",
      "Lower deviation [Symmetric/Limits/Fit/<Deviation>] <0>: *Cancel*"}},
    {"TQDIMTOLCOM\n10,10\n^C\n", {"Symmetric deviation [Symmetric/Limits/Fit/<Deviation>] <0>: *Cancel*"}},
    {"TQDIMLIMIT\n10,10\n20.1\n^C\n",
     {"Upper limit size [Symmetric/Limits/Fit/<Deviation>] <", "Lower limit size [Symmetric/Limits/Fit/<Deviation>] <"}},
    {"TQDIMSUFFU\nH7\n10,10\nTQDIMTOLTBL\n\n10,10\n\n_R\n^C\n",
     {"Suffix text: H7", "Select the table frame, or Enter to select dimensions: \n", "Select the dimensions: \nSelect objects: 10,10",
      "Position of the table's left edge or [Left/Right]: _R",
      "Position of the table's right edge or [Left/Right]: *Cancel*"}},
    {"TQDIMSYMM\n10,10\n^C\n",
     {"The symbol font xavgdt.shx is missing.\nSelect the dimension or text for the symbol, or Enter for none: 10,10",
      "Position of the symbol: *Cancel*"}},
    {"TQDIMGEOMEDT\n415,15\n^C\n", {"New size <20>: *Cancel*"}},
    {"TQDIMGEOMEDT\n65,15\n^C\n", {"New radius <10>: *Cancel*"}},
    // an Escape ends the command: Remove is asked in a command of its own
    {"TQDIMGEOMEDT\n10,10\n-5,-5\n5,5\n-5,6\n5,8\n_M\n0,-5\n^C\n",
     {"New value or [Remove/Move/<Switch>] <20>: -5,-5", "Opposite corner: 5,5", "Select a window to move: 0,-5",
      "Base point: *Cancel*"}},
    {"TQDIMGEOMEDT\n10,10\n-5,-5\n5,5\n-5,6\n5,8\n_R\n0,-5\n\n-5,6\n^C\n",
     {"Select a window to remove: 0,-5", "Grip position: *Cancel*"}},
    {"TQDIMQUICK\n102.5,2.5\n\nBaseline\n^C\n",
     {"Select the geometry to dimension: \nSelect objects: 102.5,2.5", "Arrangement [Chained/<Baseline>/Symmetric/Halfdiameters/Ordinate/"
                                            "STepdiameters/SEttings]: Baseline",
      "Base point of the dimensions: *Cancel*"}},
    {"TQDIMQUICK\n102.5,2.5\n\nChained\n^C\n", {"Angle of the dimension direction: *Cancel*"}},
    {"TQDIMQUICK\n102.5,2.5\n\nSymmetric\n102.5,2.5\n^C\n", {"Side of the dimensions: *Cancel*"}},
    {"TQDIMBASEEDIT\n10,10\n\n^C\n", {"Select the dimensions: \nSelect objects: 10,10", "Spacing <7>: *Cancel*"}},
    {"TQDIMCONTEDIT\n10,10\n\n^C\n", {"Select the dimensions: \nSelect objects: 10,10", "Point of the new dimension line: *Cancel*"}},
    {"TQDIMHOLES\n50,10\n\n^C\n", {"Angle of the diameter leaders <45>: *Cancel*"}},
};

class PromptsHostTest : public ::testing::Test, protected testsupport::CadhostRoot {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(layOut({"measura.arx", "measura.msg", "measura.mnu", "BLK/tol_m.dwg"}, missing)) << missing;
    // The fits library, so that the tolerance table finds the deviations of its rows.
    for (const char* file : {"Oxtrelle/DuDezUri.Dll", "Oxtrelle/Rundholm.exe"})
      ASSERT_TRUE(root.write(file, testsupport::readText(testsupport::env("TORQVANE_INSTALL") + "/" + file))) << file;
  }
};

}  // namespace

TEST_F(PromptsHostTest, EachPromptAsksForWhatItTakes) {
  std::string script = kPromptDrawing;
  for (const PromptRow& row : kPromptRows) script += row.script;
  std::string transcript;
  ASSERT_EQ(session({"torqvane.arx"}, script, transcript), 0) << transcript;
  size_t at = 0;
  for (const PromptRow& row : kPromptRows) {
    // The row's part of the transcript starts where its command does.
    const std::string name = std::string(row.script).substr(0, std::string(row.script).find('\n'));
    const size_t start = transcript.find("Command: " + name + "\n", at);
    ASSERT_NE(start, std::string::npos) << name << "\n" << transcript.substr(at);
    at = start;
    for (const char* asked : row.asked) {
      const size_t found = transcript.find(asked, at);
      EXPECT_NE(found, std::string::npos) << name << " asks \"" << asked << "\"\n" << transcript.substr(start);
      if (found != std::string::npos) at = found;
    }
  }
}
