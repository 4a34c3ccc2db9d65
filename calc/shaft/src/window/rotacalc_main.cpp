// rotacalc: the shaft program. Started by the calculation host ("/C_BASE NAME"), in quiet mode
// ("/OPTIM") or alone; a UI script (TORQVANE_UI_SCRIPT) acts as its user.

#include "assistant/program_main.h"
#include "shaft/shaft_program.h"

int main() { RunCalcProgram<ShaftProgram>(); }
