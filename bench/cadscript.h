// The CAD host's command line in a benchmark: a fresh drawing, and a script run through the
// command loop.
#pragma once

#include <string>

#include "cad/commandline.h"
#include "cad/documents.h"

// The editor reset, with a new drawing "Bench.dwg" and a command line that echoes nothing.
inline void freshBenchDrawing() {
  cad::resetEditorState();
  cad::newDocument("Bench.dwg");
  cad::commandLine().setEcho(nullptr, false);
}

// Runs `script` to its end through the command loop (its transcript stays until cleared).
inline void runBenchScript(const std::string& script) {
  cad::commandLine().addScript(script);
  cad::runCommandLoop();
}
