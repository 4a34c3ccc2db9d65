// The main routine of a calculation program: the forms runtime, the program (made once the
// runtime exists) and the calculation assistant with its message log live until the process
// ends; the program's Main runs, then the message loop until the program ends.
#pragma once

#include "assistant/info_wnd_seam.h"
#include "forms/runtime.h"
#include "shell/calc_program.h"
#include "shell/startup.h"

template <class Program>
[[noreturn]] void RunCalcProgram() {
    static forms::Runtime* runtime = new forms::Runtime;
    (void)runtime;
    static Program* program = new Program;
    static InfoWndSeam* assistant = new InfoWndSeam;
    Common::SetProgram(program);
    Common::SetAssistant(assistant);
    Common::PrepareUiScript();
    program->Main();
    Common::RunMessageLoop();
}
