// Outside tools in tests.
#include "tools.h"

#include <cstdio>

// Runs a shell command with its error output merged into the captured text. The status stays -1
// when the pipe cannot be opened.
ToolRun runTool(const std::string& command) {
  ToolRun r{-1, ""};
  std::FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
  r.status = pclose(p);
  return r;
}

ToolRun runPython(const win::test::TempRoot& root, const std::string& program) {
  root.write("script.py", program);
  return runTool("/usr/bin/python3 " + root.native("script.py"));
}
