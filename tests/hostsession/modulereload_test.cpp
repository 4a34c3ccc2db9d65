// Shipped modules unloaded and loaded again under the whole installation, with what they made in
// the drawing: links of solidlink saved, undone and read back while the module is away and after
// it is back; the core unloaded a second time under the modules that stayed; a bill whose module
// came back, undone to the start, saved with the classes the drawing had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/cadhost.h"

namespace {

using testsupport::CadhostRoot;
using testsupport::env;
using testsupport::inOrder;
using testsupport::readText;

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The CLASSES section of a drawing file.
std::string classesOf(const std::string& dxf) {
  const size_t at = dxf.find("\nCLASSES\n");
  if (at == std::string::npos) return "";
  return dxf.substr(at, dxf.find("\nENDSEC\n", at) - at);
}

class ModuleReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing;
    ASSERT_TRUE(host.layOutInstallation(missing)) << missing;
    // the test module that lists solidlink's links
    ASSERT_TRUE(host.root.write("bin/linktest.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/linktest.arx")));
  }
  int run(const std::string& script, std::string& said, const std::string& open = "") {
    return host.session({"torqvane.arx", "linktest.arx"}, script, said, "", open);
  }
  CadhostRoot host;
};

// Three parts with pins and two links made by TQTOPIN (the second one an undo record of the store).
const char kTwoLinks[] =
    "CIRCLE 0,0 2\n-BLOCK BASE 0,0 L\n\nCIRCLE 20,0 1\n-BLOCK ARM 20,0 L\n\nCIRCLE 40,0 1\n-BLOCK ARM2 40,0 L\n\n"
    "-INSERT BASE 0,0 1 1 0\n-INSERT ARM 20,0 1 1 0\n-INSERT ARM2 40,0 1 1 0\n"
    "TQPIN2D 2,0\n3,0,0\n0\nTQPIN2D 21,0\n20,-1\n90\nTQPIN2D 41,0\n40,-1\n90\n"
    "TQTOPIN 2,0 21,0\n%press OK\nTQTOPIN 2,0 41,0\n%press OK\nLTLIST\n";
const char kFirstLink[] = "2B -> 2C pins 47 48";
const char kSecondLink[] = "2B -> 2D pins 47 49";
const char kUnload[] = "(arxunload \"solidlink.arx\")\n";
const char kLoad[] = "(arxload \"solidlink.arx\")\n";

// With solidlink away a save writes its links unchanged and U takes the last one back; after it
// is back U goes on to the first. Unloaded and loaded again, the links are there and U goes
// back to a drawing without them.
TEST_F(ModuleReloadTest, LinksOfTheCommandsOutliveAnUnloadThroughSaveAndUndo) {
  const std::string saved = host.root.native("away.dxf");
  std::string t;
  ASSERT_EQ(run(std::string(kTwoLinks) + kUnload + "SAVEAS " + saved + "\nU\nLTLIST\n" + kLoad + "LTLIST\nU\nLTLIST\n", t),
            0)
      << t;
  EXPECT_TRUE(inOrder(t, {"model: 2 links", kFirstLink, kSecondLink, "(arxunload", "Saved the drawing", "Command: U",
                          "model: no store", "(arxload", "model: 1 links", kFirstLink, "Command: U", "model: no store"}))
      << t;
  std::string second;
  ASSERT_EQ(run("LTLIST\n", second, saved), 0) << second;
  EXPECT_TRUE(inOrder(second, {"model: 2 links", kFirstLink, kSecondLink})) << second;

  std::string back;
  ASSERT_EQ(run(std::string(kTwoLinks) + kUnload + kLoad + "LTLIST\nU\nLTLIST\nUNDO B\nLTLIST\n", back), 0) << back;
  EXPECT_TRUE(inOrder(back, {"(arxload", "model: 2 links", kFirstLink, kSecondLink, "Command: U", "model: 1 links",
                             kFirstLink, "Everything has been undone", "model: no store"}))
      << back;
}

// The core unloaded, loaded, taken up by the dimensioning module's command and unloaded again:
// the module is told each time, and its reactor at the next command's end calls no core.
TEST_F(ModuleReloadTest, CoreUnloadedTwiceLeavesNoModuleBoundToIt) {
  const std::string unload = "(arxunload \"torqvane.arx\")\n", load = "(arxload \"torqvane.arx\")\n";
  std::string t;
  ASSERT_EQ(run(unload + load + "TQDIMALI 0,0 10,0 5,5\n" + unload + "LINE 0,0 10,10 \n" + load +
                    "TQDIMALI 0,0 20,0 5,5\nLINE 0,0 10,0 \n",
                t),
            0)
      << t;
  EXPECT_EQ(occurrences(t, "measura.arx: torqvane.arx, the core plug-in, was unloaded"), 2u) << t;
  EXPECT_TRUE(inOrder(t, {"Dimension text = 10", "Command: LINE", "Command: (arxload", "Dimension text = 20",
                          "Command: LINE"}))
      << t;
}

// The core unloaded and loaded again: every module of its list that stayed loaded has its
// presence service in the new registry, once its next command took the core up.
TEST_F(ModuleReloadTest, ServicesOfTheModulesComeBackWithTheCore) {
  std::string t;
  ASSERT_EQ(run("TQDIMALI 0,0 10,0 5,5\nLTREG MeasuraSrv\n(arxunload \"torqvane.arx\")\n(arxload \"torqvane.arx\")\n"
                "TQDIMALI 0,0 20,0 5,5\nLTREG MeasuraSrv\nLTREG TQAuxgeomSrv\n",
                t),
            0)
      << t;
  EXPECT_TRUE(inOrder(t, {"registry MeasuraSrv: yes", "(arxload", "Dimension text = 20", "registry MeasuraSrv: yes",
                          "registry TQAuxgeomSrv: yes"}))
      << t;
}

// The bill's module unloaded and loaded again, then U back to the start: the drawing saves the
// classes it had when it was made (none of the bill's), while the module away names its records'.
TEST_F(ModuleReloadTest, BillModuleLoadedAgainLeavesNoClassBehindUndo) {
  const std::string made = host.root.native("made.dxf"), away = host.root.native("away.dxf"),
                    undone = host.root.native("undone.dxf");
  std::string t;
  const std::string bill = testsupport::equalPartsAndBill(4, 0, 100, "300,100");
  ASSERT_EQ(run("SAVEAS " + made + "\n" + bill + "(arxunload \"itemroll.arx\")\nSAVEAS " + away +
                    "\n(arxload \"itemroll.arx\")\nUNDO B\nSAVEAS " + undone + "\n",
                t),
            0)
      << t;
  EXPECT_TRUE(inOrder(t, {"Upper end of the page", "(arxload", "Everything has been undone"})) << t;
  EXPECT_NE(classesOf(readText(away)).find("\n  1\nZELKOBOM\n"), std::string::npos) << readText(away);
  EXPECT_EQ(classesOf(readText(undone)), classesOf(readText(made)));
}

// What the core sets up in a drawing as it loads (its dimension settings among them) is part of
// the drawing on every road it comes by: with the host, in the middle of a session (also from a
// command an Escape then ends), or into a NEW drawing. U never goes past it, and what was drawn
// before it stays.
TEST_F(ModuleReloadTest, UndoNeverTakesBackWhatAModuleSetUpAsItLoaded) {
  const struct {
    std::vector<std::string> modules;
    const char* before;
    const char* entities;  // in the drawing at the end
  } roads[] = {
      /* 1 */ {{"torqvane.arx"}, "", "0"},
      /* 2 */ {{}, "LINE 0,0 10,0 \n(arxload \"torqvane.arx\")\n", "1"},
      /* 3 */ {{}, "(progn (command \"_line\" \"0,0\" \"10,0\" \"\") (arxload \"torqvane.arx\"))\n", "1"},
      /* 4 */ {{"torqvane.arx"}, "NEW\n\n", "0"},
      /* 5 */ {{}, "NEW\n\n(arxload \"torqvane.arx\")\n", "0"},
      /* 6 */ {{}, "(defun c:ldcore () (command \"_line\" \"0,0\" \"10,0\" \"\") (arxload \"torqvane.arx\") "
                  "(getpoint \"\\nPoint: \"))\nLDCORE\n^C\n", "1"},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.before);
    std::string t;
    ASSERT_EQ(host.session(road.modules,
                           std::string(road.before) + "%snapshot set\nU\nU\n%snapshot = set\n(getvar \"DIMTXT\")\n"
                                                      "(if (ssget \"X\") (sslength (ssget \"X\")) 0)\n",
                           t),
              0)
        << t;
    EXPECT_TRUE(inOrder(t, {"%snapshot set: same.", "(getvar \"DIMTXT\")\n3.5",
                            std::string("(sslength (ssget \"X\")) 0)\n") + road.entities}))
        << t;
  }
}

}  // namespace
