// sysprobe: the installation diagnostics program. In a terminal its window is the headless
// dialog model: the UI input (TORQVANE_UI_SCRIPT or the standard input) says what the user does,
// "show" prints the window and its report tree, "exit" ends the program. The command line is the
// product's: "OnTop", or the path of a saved report.
#include "diagnostics/app.h"
#include "mfc/uiscript.h"

int main(int argc, char** argv) {
  mfc::attachTerminal("sysprobe> ");
  DiagnosticsApp app;
  return mfc::runApp(app, argc, argv);
}
