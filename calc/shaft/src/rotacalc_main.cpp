// rotacalc: the shaft program. Started by the calculation host ("/C_BASE NAME"), in quiet mode
// ("/OPTIM") or alone; a UI script (TORQVANE_UI_SCRIPT) acts as its user. The runtime, the
// program and the message log live until the process ends.

#include "assistant/log_seam.h"
#include "forms/runtime.h"
#include "shaft/shaft_program.h"
#include "shell/calc_program.h"
#include "shell/startup.h"

int main() {
    static forms::Runtime* runtime = new forms::Runtime;
    static ShaftProgram* program = new ShaftProgram;
    static LogSeam* log = new LogSeam;
    (void)runtime;
    Common::SetProgram(program);
    Common::SetAssistant(log);
    program->Main();
    Common::RunMessageLoop();
}
