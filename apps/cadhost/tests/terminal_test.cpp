// cadhost at a terminal (a pseudo terminal, keys as a keyboard sends them): Ctrl-C and Escape
// cancel wherever the session waits and break a runaway AutoLISP loop, and the session goes on
// with its drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testsupport/process.h"
#include "testsupport/terminal.h"
#include "win/testing.h"

namespace {

using testsupport::env;
using testsupport::Terminal;

class CadhostTerminal : public ::testing::Test {
 protected:
  win::test::TempRoot root;
  const std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  const std::string probe = env("TORQVANE_BUILD") + "/tests-bin/probe.arx";
  const std::string mfcprobe = env("TORQVANE_BUILD") + "/tests-bin/mfcprobe.arx";

  // A session with the test modules (a plug-in's prompt, a dialog), at "Command:" with one line
  // in its drawing.
  std::unique_ptr<Terminal> sessionWithALine(bool withALine = true) {
    auto t = std::make_unique<Terminal>(
        std::vector<std::string>{cadhost, "--root", root.path(), "--load", probe, "--load", mfcprobe});
    EXPECT_TRUE(t->started());
    EXPECT_TRUE(t->waitFor("Command: ")) << t->screen();
    if (!withALine) return t;
    t->line("LINE 0,0 10,10");
    EXPECT_TRUE(t->waitFor("[Undo]: ")) << t->screen();
    t->line("");
    EXPECT_TRUE(t->waitFor("Command: ")) << t->screen();
    return t;
  }

  static ::testing::AssertionResult shows(Terminal& t, const std::string& text) {
    if (t.waitFor(text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" did not show:\n" << t.screen();
  }

  // The session takes commands, and its drawing holds what it had and what they add.
  static ::testing::AssertionResult goesOn(Terminal& t, int linesBefore) {
    t.line("LINE 20,20 30,30");
    if (auto r = shows(t, "[Undo]: "); !r) return r;
    t.line("");
    if (auto r = shows(t, "Command: "); !r) return r;
    t.line("(sslength (ssget \"X\"))");
    return shows(t, "\n" + std::to_string(linesBefore + 1) + "\nCommand: ");
  }
};

// Each row reaches a place where the session waits (or runs), presses a key there, and sees the
// cancel; the session then goes on.
TEST_F(CadhostTerminal, CancelKeysComeBackToTheCommandPrompt) {
  const std::string ctrlC = Terminal::kCtrlC, escape = std::string(Terminal::kEscape) + "\r";
  struct Case {
    const char* where;
    const char* typed;    // what gets there
    const char* waitsAt;  // what shows when it is there
    std::string key;
    const char* shows;    // what shows after the key
  };
  const Case cases[] = {
      /* 1 */ {"Command:", "", "", ctrlC, "*Cancel*"},
      /* 2 */ {"a host command's prompt", "LINE", "Specify first point: ", ctrlC, "*Cancel*"},
      /* 3 */ {"a plug-in's prompt", "PROBECIRCLE", "Centre of the probe circle: ", ctrlC, "*Cancel*"},
      /* 4 */ {"a dialog's prompt", "MFCDIALOG", "Dialog: ", ctrlC, "dialog ended with 2"},
      /* 5 */ {"a runaway AutoLISP loop", "(progn (princ (strcat \"loo\" \"ping\")) (while t))", "looping", ctrlC,
               "; error: Function cancelled"},
      /* 6 */ {"Command:", "", "", escape, "*Cancel*"},
      /* 7 */ {"a host command's prompt", "LINE", "Specify first point: ", escape, "*Cancel*"},
      /* 8 */ {"a plug-in's prompt", "PROBECIRCLE", "Centre of the probe circle: ", escape, "*Cancel*"},
      /* 9 */ {"a dialog's prompt", "MFCDIALOG", "Dialog: ", escape, "dialog ended with 2"},
  };
  auto cancels = [&](const Case& c) -> ::testing::AssertionResult {
    std::unique_ptr<Terminal> t = sessionWithALine();
    if (*c.typed) {
      t->line(c.typed);
      if (auto r = shows(*t, c.waitsAt); !r) return r;
    }
    t->type(c.key);
    if (auto r = shows(*t, c.shows); !r) return r;
    if (auto r = shows(*t, "Command: "); !r) return r;
    return goesOn(*t, 1);
  };
  int row = 0;
  for (const Case& c : cases) EXPECT_TRUE(cancels(c)) << "row " << ++row << ": " << c.where;
}

}  // namespace
