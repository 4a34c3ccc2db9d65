// The main routine of a calculation program: the forms runtime, the program (made once the
// runtime exists) and the calculation assistant with its message log live until the process
// ends; the program's Main runs, then the message loop until the program ends.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "assistant/info_wnd_seam.h"
#include "forms/runtime.h"
#include "shell/calc_program.h"
#include "shell/start_usage.h"
#include "shell/startup.h"
#include "win/shell.h"

template <class Program>
[[noreturn]] void RunCalcProgram() {
    // A start that can do nothing says how to run the program and leaves nothing behind.
    const char* script = std::getenv("TORQVANE_UI_SCRIPT");
    const int refused = Common::CheckStart(program_invocation_short_name, Common::CommandArguments(GetCommandLineA()),
                                           script && *script, std::cout, std::cerr);
    if (refused >= 0) std::exit(Common::StartEndCode(program_invocation_short_name, refused));
    static forms::Runtime* runtime = new forms::Runtime;
    (void)runtime;
    Common::EchoMessageBoxes();
    static Program* program = new Program;
    static InfoWndSeam* assistant = new InfoWndSeam;
    Common::SetProgram(program);
    Common::SetAssistant(assistant);
    Common::PrepareUiScript();
    program->Main();
    Common::RunMessageLoop();
}
