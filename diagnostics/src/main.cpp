// sysprobe: the installation diagnostics program. In a terminal its window is the headless
// dialog model: the UI input (TORQVANE_UI_SCRIPT or the standard input) says what the user does,
// "show" prints the window and its report tree, "exit" ends the program. The command line is the
// product's: "OnTop", or the path of a saved report; "--help" prints the usage.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "diagnostics/app.h"
#include "mfc/uiscript.h"
#include "win/end_by_signal.h"
#include "win/recorder.h"
#include "win/standard_output.h"

namespace {

const char kUsage[] =
    "Usage: sysprobe [OnTop | REPORT]\n"
    "       sysprobe --help\n"
    "\n"
    "Shows the diagnostics window: a report on this system and the Torqvane installation, each\n"
    "section gathered when it is first expanded.\n"
    "  OnTop    keeps the window on top of the others\n"
    "  REPORT   shows a saved report instead: a ZIP archive holding Sysprobe.txt or a text\n"
    "           file, either as Export writes it\n"
    "\n"
    "What the user does comes from the file named by TORQVANE_UI_SCRIPT, else from the standard\n"
    "input, one action a line:\n"
    "  show [all]          print the window (\"all\": every tree item, folded or not)\n"
    "  expand 1000 PATH    open a report node (PATH: texts joined by \">\", e.g. Torqvane>Veldaris)\n"
    "  collapse 1000 PATH  fold it; select 1000 PATH selects an item\n"
    "  click ID            press the button or toolbar button ID (\"show\" prints the ids)\n"
    "  key KEYS            Ctrl+F find, F3 find next, Ctrl+O open folder, F1 help, ...\n"
    "  set ID TEXT         type into an edit box (1004: the Find dialog's text)\n"
    "  check ID 0|1        set a check box (1005: Match case)\n"
    "  dblclick 1000 [ctrl], rclick 1000, tip ID, size W H\n"
    "  answer TEXT         answer the next message box (OK, Yes, No, Cancel, ...)\n"
    "  close, exit         close the window; end the program\n"
    "Buttons: 3 Export, 4 Send, 2 Close. A line that fails ends a script with exit code 1.\n"
    "Export asks for its file: an \"answer PATH\" line before \"click 3\" names it (a name ending\n"
    "in .txt gets the text, any other a ZIP archive; .zip is added to a name without a dot), and\n"
    "\"answer Yes\" after it replaces a file that exists. Unanswered, Export writes nothing.\n"
    "Failing lines and error messages go to standard error, the window to standard output.\n"
    "\n"
    "Exit codes: 0 done; 1 a saved report could not be read, an Export or Send failed, a script\n"
    "line failed or the standard output could not be written; 2 a wrong command line or an\n"
    "unreadable UI script.\n";

// A terminating signal ends the program through endBySignal, so that the temporaries of an Export
// or a Send under way go with it (one ignored stays ignored).
void endBySignals() {
  for (const int signal : win::kTerminatingSignals) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = [](int caught) { win::endBySignal(caught); };
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  win::sayBrokenOutput();
  endBySignals();
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kUsage;
    return win::flushStandardOutput("sysprobe") ? 0 : 1;
  }
  if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
    std::cerr << "sysprobe: unknown option " << argv[1] << "\n\n" << kUsage;
    return 2;
  }
  std::string error;
  if (!mfc::attachTerminal("sysprobe> ", &error)) {
    std::cerr << "sysprobe: " << error << "\n";
    return 2;
  }
  // Every event is printed as it comes, and nothing here reads them back: a window kept open
  // for many Exports and Sends stays the same size.
  win::recorder().keepLast(8);
  // A person at a terminal sees the window first, as it opens.
  const char* script = std::getenv("TORQVANE_UI_SCRIPT");
  if ((!script || !*script) && isatty(STDIN_FILENO)) mfc::uiInput().push("show");
  DiagnosticsApp app;
  const int code = mfc::runApp(app, argc, argv);
  return win::flushStandardOutput("sysprobe") ? code : std::max(code, 1);
}
