// Command following in this process, with the host's command loop and its idle turns driving the
// follow timer: a command's toolbar appears once the host waits for input, transparent commands
// keep it, a command that starts and ends in one turn shows nothing, "TBSTART" is ignored, a
// client's toolbar stays until its hide, a cancelled command ends like a finished one, and DIST
// hands its distance to the combo box that asked for it.
#include <string>
#include <vector>

#include "cad/commands.h"
#include "common/reactors.h"
#include "optbarfixture.h"

namespace {

using optbartest::OptbarTest;

const char kFollowLayout[] =
    "***LINE\n[Line]\n[Close]_close;\n[_ComboSendE(\"Length\",LENGTHS)]@~;\n"
    "***CIRCLE\n[Circle]\n[2P]_2p;\n"
    "***QUICK\n[Quick]\n[Q]q;\n";

// What the toolbar showed each time the transparent test command PROBE ran.
std::vector<std::string>& probes() {
  static std::vector<std::string> seen;
  return seen;
}

cad::CommandResult probe() {
  CTQOptionBarDlg* bar = tqOptbarApp().current;
  probes().push_back(bar ? std::string(bar->GetWindowText()) : "(none)");
  return cad::CommandResult::Ended;
}

// The user closes the toolbar with its close box.
cad::CommandResult closeBar() {
  if (CTQOptionBarDlg* bar = tqOptbarApp().current) bar->SendMessage(WM_CLOSE);
  return cad::CommandResult::Ended;
}

cad::CommandResult quick() { return cad::CommandResult::Ended; }

class OptbarFollowTest : public OptbarTest {
 protected:
  void SetUp() override {
    OptbarTest::SetUp();
    static const bool registered = [] {
      cad::addHostCommand("PROBE", probe, true);
      cad::addHostCommand("CLOSEBAR", closeBar, true);
      cad::addHostCommand("QUICK", quick);
      return true;
    }();
    (void)registered;
    utils = new optbartest::SentCommands;
    app().m_hInstance = optbartest::kOptbarModule;
    app().initModule();
    app().initApplication();
    tqAddEditorReactor();
    cad::newDocument("D");
    probes().clear();
    layout(kFollowLayout);
    service->setValue("LENGTHS", CString("10|25|40"));
  }
  void TearDown() override {
    tqRemoveEditorReactor();
    OptbarTest::TearDown();
  }
  // Runs the script in the host's command loop.
  static void session(const std::string& script) {
    cad::commandLine().addScript(script);
    cad::runCommandLoop();
  }
  optbartest::SentCommands* utils = nullptr;
};

TEST_F(OptbarFollowTest, TheCommandsToolbarFollowsWhileTheHostWaits) {
  struct Case {
    const char* script;
    std::vector<std::string> probes;   // what PROBE saw, in order
    const char* after;                 // the toolbar once the script has run
  };
  const Case cases[] = {
      // 0: shown at LINE's first prompt; a transparent command keeps it, and its end shows the
      //    section of CMDNAMES again; gone with LINE.
      {"LINE\n'PROBE\n0,0\n'PROBE\n10,0\n\nPROBE\n", {"Line", "Line", "(none)"}, "(none)"},
      // 1: closed by the user inside LINE: the end of a transparent command brings it back.
      {"LINE\n0,0\n'CLOSEBAR\n'PROBE\n^C\n", {"Line"}, "(none)"},
      // 2: a command that starts and ends in one turn shows nothing.
      {"QUICK\nPROBE\n", {"(none)"}, "(none)"},
      // 3: a cancelled command ends like a finished one.
      {"CIRCLE\n'PROBE\n^C\nPROBE\n", {"Circle", "(none)"}, "(none)"},
      // 4: a command without a section shows none; the toolbar underneath comes back after it.
      {"LINE\n0,0\n'PROBE\n'ZOOM\n'PROBE\n_e\n'PROBE\n^C\n", {"Line", "Line", "Line"}, "(none)"},
  };
  for (size_t n = 0; n < std::size(cases); ++n) {
    SCOPED_TRACE("row " + std::to_string(n));
    probes().clear();
    session(cases[n].script);
    EXPECT_EQ(cases[n].probes, probes());
    EXPECT_EQ(cases[n].after, title());
    EXPECT_EQ(1, following());
    EXPECT_EQ(0u, tqOptbarPendingTimer());
  }
}

TEST_F(OptbarFollowTest, TbstartNeitherStartsNorEnds) {
  COptbarEventHandler& handler = *app().follower();
  handler.commandWillStart("QUICK");
  ASSERT_NE(0u, tqOptbarPendingTimer());
  EXPECT_EQ(1, win::runTimers());
  ASSERT_EQ("Quick", title());
  EXPECT_EQ(1, following());   // shown by the timer: still following
  handler.commandWillStart("tbStart");
  EXPECT_EQ(0u, tqOptbarPendingTimer());
  handler.commandEnded("TBSTART");
  EXPECT_EQ("Quick", title());   // CMDNAMES not read, nothing hidden
  handler.commandEnded("QUICK");
  EXPECT_EQ("(none)", title());
}

TEST_F(OptbarFollowTest, AClientsToolbarStaysOverOtherCommandsUntilItsHide) {
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "CIRCLE", nullptr, nullptr, 0));
  EXPECT_EQ(0, following());
  session("LINE\n0,0\n'PROBE\n10,0\n\n");
  EXPECT_EQ(std::vector<std::string>{"Circle"}, probes());
  EXPECT_EQ("Circle", title());
  service->hide();
  EXPECT_EQ("(none)", title());
  EXPECT_EQ(1, following());
  // A temporary client toolbar is replaced by the client's last one when a command ends.
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "QUICK", nullptr, nullptr, 0));
  ASSERT_EQ(1, service->showForCommand("Yes/No", "Sure?", 1));
  session("QUICK\n");
  EXPECT_EQ("Quick", title());
}

TEST_F(OptbarFollowTest, DistLandsInTheComboBoxThatAskedForIt) {
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "LINE", nullptr, nullptr, 0));
  const std::string before = text(1);
  // DIST alone changes no combo box.
  session("DIST\n0,0\n3,4\n");
  EXPECT_EQ(before, text(1));
  // A double click in the edit field asks for a distance.
  bar()->comboDoubleClick(1);
  EXPECT_EQ(std::vector<std::string>{"'_dist\n"}, utils->sent);
  EXPECT_TRUE(utils->newlines.empty());
  session("DIST\n1,1\n4,5\n");
  EXPECT_EQ("5.0000", text(1));
  EXPECT_EQ("5.0000", bar()->items()[1].value);
  CString kept = app().GetProfileString("LINE", "@~;");
  EXPECT_EQ("5.0000", std::string(kept));
  // It was delivered once: the next DIST leaves the combo box alone.
  session("DIST\n0,0\n0,2\n");
  EXPECT_EQ("5.0000", text(1));
}

}  // namespace
