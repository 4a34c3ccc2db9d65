// A calculation program run by the calculation host as a host without a user runs it: a
// protocol text imported into a fresh installation root, the program started quiet ("/OPTIM")
// with host messages, and what came back: calchost's exit status and output (the program's
// standard error included) and the protocol text afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/process.h"

namespace testsupport {

struct HostRun {
  int status = -1;       // calchost's: 0 the program ended with 0, 3 it failed
  std::string output;    // calchost's report, the program's standard error and the protocol
  std::string before;    // the protocol text as imported
  std::string after;     // the protocol text after the run

  // The lines of one section of a protocol text ("" when it has none).
  static std::string Section(const std::string& name, const std::string& text) {
    size_t at = text.find("[" + name + "]\n");
    if (at == std::string::npos) return "";
    size_t end = text.find("\n[", at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }

  // The protocol text after the run with the line of one key removed (DDErrCode, say).
  std::string AfterWithout(const std::string& key) const {
    std::string text = after;
    size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return text;
    size_t end = text.find('\n', at + 1);
    return text.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
};

// Runs `program` (rotacalc, beam) of the build's installation on the protocol text in a root
// folder `root` (which holds the installation's tools), sending the host messages `sends`.
inline HostRun runQuietly(const std::string& root, const std::string& program, const std::string& protocolText,
                          const std::vector<std::string>& sends = {"1010", "1003"}) {
  const std::string install = env("TORQVANE_INSTALL");
  const std::string calchost = install + "/bin/calchost";
  const std::filesystem::path folder = std::filesystem::path(root) / "tmp";
  std::filesystem::create_directories(folder);
  const std::string input = (folder / "protocol.txt").string();
  const std::string out = (folder / "host-run.txt").string();
  std::ofstream(input, std::ios::binary) << protocolText;
  HostRun run;
  runProgram({calchost, "--root", root, "protocol", "erase", "HOSTRUN"});
  runProgram({calchost, "--root", root, "protocol", "import", "HOSTRUN", input});
  runProgram({calchost, "--root", root, "protocol", "dump", "HOSTRUN"}, "/dev/null", out);
  run.before = readText(out);
  std::vector<std::string> command{calchost, "--root", root, "run", install + "/bin/" + program, "HOSTRUN",
                                   "--quiet", "--timeout", "60"};
  for (const std::string& code : sends) command.insert(command.end(), {"--send", code});
  run.status = runProgram(command, "/dev/null", out);
  run.output = readText(out);
  runProgram({calchost, "--root", root, "protocol", "dump", "HOSTRUN"}, "/dev/null", out);
  run.after = readText(out);
  return run;
}

}  // namespace testsupport
