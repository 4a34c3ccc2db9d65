// A program killed in the middle of a save, to test that a save survives a kill: strace's fault
// injection sends SIGKILL when the program renames a file, which for a save is the moment its
// finished temporary would replace the old file. The temporaries such a kill leaves beside the
// file (".NAME.XXXXXX") are listed, for the test to check that the kill hit its save and that the
// next run removes them. Where strace is missing or ptrace is not permitted the caller skips,
// with the reason.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/process.h"

namespace testsupport {

inline const std::string kStrace = "/usr/bin/strace";

// Why programs cannot be killed at a chosen call on this system; "" when they can.
inline std::string whyNoKillInjection() {
  if (::access(kStrace.c_str(), X_OK) != 0) return "no " + kStrace + " (scripts/deps.sh installs it)";
  if (runProgram({kStrace, "-o", "/dev/null", "-qq", "/bin/true"}) != 0)
    return "strace cannot trace a program here (ptrace is not permitted)";
  return "";
}

// Runs the program of `args` killed by SIGKILL at its first rename of a file (or at its `nth`, in
// each of its processes) (strace's path filter does not see the target of rename(2); the caller
// checks by the temporary left behind that the kill hit its save); answers the wait status, which
// says the kill.
inline int runKilledAtRename(const std::vector<std::string>& args, const std::string& stdinFile = "/dev/null",
                             const std::string& outFile = "/dev/null", int nth = 1) {
  std::vector<std::string> traced = {kStrace, "-o", "/dev/null", "-f", "-qq", "-e", "trace=rename,renameat,renameat2",
                                     "-e", "inject=rename,renameat,renameat2:signal=KILL:when=" + std::to_string(nth)};
  traced.insert(traced.end(), args.begin(), args.end());
  return runProgramStatus(traced, stdinFile, outFile);
}

inline bool killedBySigkill(int status) { return status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

// The temporaries of replacements of the file `name` in `folder` (".NAME.XXXXXX").
inline std::vector<std::string> leftTemporaries(const std::string& folder, const std::string& name) {
  std::vector<std::string> left;
  const std::string prefix = "." + name + ".";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string found = entry.path().filename().string();
    if (found.size() == prefix.size() + 6 && found.compare(0, prefix.size(), prefix) == 0) left.push_back(found);
  }
  return left;
}

}  // namespace testsupport
