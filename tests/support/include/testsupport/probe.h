// Whether an optional tool the tests use is installed (python3 modules, programs on the PATH):
// each probe runs once per test program and its answer is kept, since a python3 start that
// imports ezdxf costs half a second and many cases ask.
#pragma once

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace testsupport {

// True when the shell command exits 0; asked once per process and command.
inline bool commandSucceeds(const std::string& command) {
  static std::mutex guard;
  static std::map<std::string, bool> answers;
  std::lock_guard<std::mutex> lock(guard);
  const auto found = answers.find(command);
  if (found != answers.end()) return found->second;
  const bool ok = std::system((command + " >/dev/null 2>&1").c_str()) == 0;
  answers.emplace(command, ok);
  return ok;
}

// The python3 modules, given as an import list ("ezdxf" or "ezdxf, numpy"), import.
inline bool havePython(const std::string& modules) {
  return commandSucceeds("/usr/bin/python3 -c 'import " + modules + "'");
}

// A program of that name is on the PATH.
inline bool haveProgram(const std::string& name) { return commandSucceeds("command -v " + name); }

}  // namespace testsupport
