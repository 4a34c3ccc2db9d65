// beam: the beam calculation program. Started by the calculation host ("/C_BASE NAME"), in quiet
// mode ("/OPTIM") or alone; a UI script (TORQVANE_UI_SCRIPT) acts as its user. The runtime, the
// program and the calculation assistant (with its message log) live until the process ends.

#include "assistant/info_wnd_seam.h"
#include "beam/beam_program.h"
#include "forms/runtime.h"
#include "shell/calc_program.h"
#include "shell/startup.h"

int main() {
    static forms::Runtime* runtime = new forms::Runtime;
    static BeamProgram* program = new BeamProgram;
    static InfoWndSeam* assistant = new InfoWndSeam;
    (void)runtime;
    Common::SetProgram(program);
    Common::SetAssistant(assistant);
    program->Main();
    Common::RunMessageLoop();
}
