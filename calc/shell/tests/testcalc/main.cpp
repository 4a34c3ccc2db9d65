// shelltestcalc: the test calculation program of the shell. Started by the calculation host
// ("/C_BASE NAME"), in quiet mode ("/OPTIM") or alone; a UI script (TORQVANE_UI_SCRIPT) acts as
// its user. Messages shown go into the message log and its file. The runtime, the program and
// the log live until the process ends.

#include "assistant/log_seam.h"
#include "forms/runtime.h"
#include "shell/calc_program.h"
#include "shell/startup.h"
#include "test_program.h"

int main() {
    static forms::Runtime* runtime = new forms::Runtime;
    static TestProgram* program = new TestProgram;
    static LogSeam* log = new LogSeam;
    (void)runtime;
    Common::SetProgram(program);
    Common::SetAssistant(log);
    program->Main();
    Common::RunMessageLoop();
}
