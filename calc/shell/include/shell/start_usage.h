// How a calculation program is started, told before it does anything: a host start
// ("/C_BASE NAME"), a quiet run ("/OPTIM") and a start alone with a UI script acting as its user
// run; a host start that finds no calculation host, a start that has neither a host nor a window
// to show, and "--help", print the usage.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "shell/startup.h"

namespace Common {

// The usage of the program `program` (its file name), one form a line.
std::string StartUsage(const std::string& program);

// Checks the command line's arguments (`arguments`, as CommandArguments gives them) of `program`;
// `uiScript` is true when TORQVANE_UI_SCRIPT names a script, and `hostListens` (asked only for a
// host start; ConnectToHost unless given) tells whether a calculation host is there to serve
// it. Answers -1 when the program runs; otherwise the exit code for a start that ends at once,
// with the usage written: 0 for "--help" (on `out`), 2 for a start that can do nothing (on `err`,
// with the reason: for a host start, what became of the host's socket folder TORQVANE_CALCHOST
// names, when it is gone or another thing stands under its name, and whose that is). Nothing is written to the protocols or the settings before this check.
int CheckStart(const std::string& program, const std::string& arguments, bool uiScript, std::ostream& out,
               std::ostream& err, const std::function<bool()>& hostListens = ConnectToHost);

// The exit code of a start CheckStart ended (`code`): at least 1 when what it printed on standard
// output could not be written, which `program` then says with the system's reason.
int StartEndCode(const std::string& program, int code);

}  // namespace Common
