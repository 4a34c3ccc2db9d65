// Outside tools in tests: a shell command's exit status and output, and Python programs run
// with Debian's interpreter (zipfile, email).
#pragma once

#include <string>

#include "win/testing.h"

struct ToolRun {
  int status;           // as pclose answers it: 0 for success
  std::string output;   // standard output and standard error
};

ToolRun runTool(const std::string& command);
// Writes the program into the root as script.py and runs it.
ToolRun runPython(const win::test::TempRoot& root, const std::string& program);
