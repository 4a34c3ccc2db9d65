// shelltestcalc: the test calculation program of the shell. Started by the calculation host
// ("/C_BASE NAME"), in quiet mode ("/OPTIM") or alone; a UI script (TORQVANE_UI_SCRIPT) acts as
// its user. The runtime and the program live until the process ends.

#include "forms/runtime.h"
#include "shell/calc_program.h"
#include "shell/startup.h"
#include "test_program.h"

int main() {
    static forms::Runtime* runtime = new forms::Runtime;
    static TestProgram* program = new TestProgram;
    (void)runtime;
    Common::SetProgram(program);
    program->Main();
    Common::RunMessageLoop();
}
