// A calculation program run by the calculation host as a host without a user runs it: a
// protocol text imported into a fresh installation root, the program started quiet ("/OPTIM")
// with host messages, and what came back: calchost's exit status and output (the program's
// standard error included) and the protocol text afterwards; protocol texts edited line by line,
// a protocol file laid into the store as it stands (quiet or visible), and what a refused run
// must show.
#pragma once

#include <gtest/gtest.h>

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

// A protocol text with lines changed: each edit ("key=value", the key as the text writes it)
// replaces the line that starts with its text up to "=" or, when there is none, is added at the
// end (so the last section of `text` gets it).
inline std::string editedProtocol(std::string text, const std::vector<std::string>& edits) {
  for (const std::string& edit : edits) {
    const std::string head = "\n" + edit.substr(0, edit.find('=') + 1);
    const size_t at = text.find(head);
    if (at == std::string::npos) {
      text += edit + "\n";
      continue;
    }
    const size_t end = text.find('\n', at + 1);
    text.replace(at + 1, end - at - 1, edit);
  }
  return text;
}

// A failed run (exit code 1, calchost's status 3) whose DDErrCode line reads `code` and whose
// program said on standard error a line that starts with `head` and holds `reason`.
inline ::testing::AssertionResult failedSaying(const HostRun& run, const std::string& code, const std::string& head,
                                               const std::string& reason) {
  auto fail = [&](const std::string& why) { return ::testing::AssertionFailure() << why << "\n" << run.output; };
  if (run.status != 3 || run.output.find("exit code: 1") == std::string::npos) return fail("not a failed run");
  if (run.output.find("DDErrCode: " + code) == std::string::npos) return fail("no DDErrCode " + code);
  const size_t at = run.output.find(head);
  if (at == std::string::npos) return fail("no reason on standard error");
  const std::string said = run.output.substr(at, run.output.find('\n', at) - at);
  if (said.find(reason) == std::string::npos) return fail("the reason does not say \"" + reason + "\": " + said);
  return ::testing::AssertionSuccess();
}

// A run the program refused: exit code 1 (calchost's status 3), DDErrCode 0, a line
// "PROGRAM: HOSTRUN: ..." on standard error holding `reason`, and nothing stored rewritten: a
// refused load (a reason naming "[Data] ...") leaves the whole protocol, a refused calculation
// its data and data file (the load's bookkeeping of the owner window may stand).
inline ::testing::AssertionResult refusedAsStored(const HostRun& run, const std::string& program,
                                                  const std::string& reason) {
  if (auto failed = failedSaying(run, "0", program + ": HOSTRUN: ", reason); !failed) return failed;
  auto fail = [&](const std::string& why) { return ::testing::AssertionFailure() << why << "\n" << run.output; };
  const std::string after = run.AfterWithout("DDErrCode");
  for (const char* section : {"Data", "Main"})
    if (HostRun::Section(section, after) != HostRun::Section(section, run.before))
      return fail(std::string("[") + section + "] changed:\n" + HostRun::Section(section, after));
  if (reason.rfind("[Data]", 0) == 0 && after != run.before) return fail("the refused protocol changed:\n" + after);
  return ::testing::AssertionSuccess();
}

// `calchost run PROGRAM HOSTRUN` of the build's installation in `root`, quiet ("/OPTIM") or
// visible ("/C_BASE HOSTRUN" without a UI script), sending the host messages `sends`; answers
// calchost's exit status, its output (the program's standard error included) in `out`.
inline int runOnHost(const std::string& root, const std::string& program, const std::vector<std::string>& sends,
                     bool quiet, const std::string& out) {
  const std::string install = env("TORQVANE_INSTALL");
  std::vector<std::string> command{install + "/bin/calchost", "--root", root, "run", install + "/bin/" + program,
                                   "HOSTRUN", "--timeout", "60"};
  if (quiet) command.push_back("--quiet");
  for (const std::string& code : sends) command.insert(command.end(), {"--send", code});
  return runProgram(command, "/dev/null", out);
}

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
  run.status = runOnHost(root, program, sends, true, out);
  run.output = readText(out);
  runProgram({calchost, "--root", root, "protocol", "dump", "HOSTRUN"}, "/dev/null", out);
  run.after = readText(out);
  return run;
}

// Runs `program` (rotacalc, beam) of the build's installation on the protocol text in a root
// folder `root` with a user: the UI script text `script` drives its window (no host messages).
inline HostRun runInWindow(const std::string& root, const std::string& program, const std::string& protocolText,
                           const std::string& script) {
  const std::string install = env("TORQVANE_INSTALL");
  const std::string calchost = install + "/bin/calchost";
  const std::filesystem::path folder = std::filesystem::path(root) / "tmp";
  std::filesystem::create_directories(folder);
  const std::string input = (folder / "protocol.txt").string();
  const std::string scriptFile = (folder / "user.script").string();
  const std::string out = (folder / "host-run.txt").string();
  std::ofstream(input, std::ios::binary) << protocolText;
  std::ofstream(scriptFile, std::ios::binary) << script;
  HostRun run;
  runProgram({calchost, "--root", root, "protocol", "erase", "HOSTRUN"});
  runProgram({calchost, "--root", root, "protocol", "import", "HOSTRUN", input});
  runProgram({calchost, "--root", root, "protocol", "dump", "HOSTRUN"}, "/dev/null", out);
  run.before = readText(out);
  setenv("TORQVANE_UI_SCRIPT", scriptFile.c_str(), 1);
  run.status = runOnHost(root, program, {}, false, out);
  unsetenv("TORQVANE_UI_SCRIPT");
  run.output = readText(out);
  runProgram({calchost, "--root", root, "protocol", "dump", "HOSTRUN"}, "/dev/null", out);
  run.after = readText(out);
  return run;
}

// Runs `program` on a protocol file laid into the store of `root` as it stands (one the store
// cannot read as well), quiet ("/OPTIM") or visible ("/C_BASE HOSTRUN" without a UI script), with
// the host messages `sends`; `before` and `after` are the file's bytes.
inline HostRun runOnStoredFile(const std::string& root, const std::string& program, const std::string& fileText,
                               bool quiet, const std::vector<std::string>& sends = {"1010", "1003"}) {
  const std::filesystem::path file = std::filesystem::path(root) / "protocols" / "HOSTRUN.txt";
  const std::string out = (std::filesystem::path(root) / "tmp" / "host-run.txt").string();
  std::filesystem::create_directories(file.parent_path());
  std::filesystem::create_directories(std::filesystem::path(out).parent_path());
  std::ofstream(file, std::ios::binary) << fileText;
  HostRun run;
  run.before = readText(file.string());
  run.status = runOnHost(root, program, sends, quiet, out);
  run.output = readText(out);
  run.after = readText(file.string());
  return run;
}

// A number of a protocol as a host without a user hands it over, quiet and told by the host (a
// visible run without a UI script): the line of `protocolText` that `edit` ("ZF0_0=1,000")
// replaces. With a `refusal`, the quiet run is refused as refusedAsStored says, and either run
// says the refusal on standard error (the quiet one naming the protocol), hands back DDErrCode 0
// and keeps the stored data; without
// one, the run ends well, the saved protocol holds `written` and the reactions PF0_0 and PF0_1
// are `reaction`.
struct NumberRow {
  const char* edit;
  const char* refusal;  // "" when the protocol is calculated
  const char* written;
  double reaction;
};
inline void expectNumberInHostRuns(const std::string& root, const std::string& program,
                                   const std::string& protocolText, const NumberRow& row) {
  for (bool quiet : {true, false}) {
    SCOPED_TRACE(std::string(row.edit) + (quiet ? " quiet" : " told by the host"));
    HostRun run = runOnStoredFile(root, program, editedProtocol(protocolText, {row.edit}), quiet);
    if (*row.refusal) {
      if (quiet) EXPECT_TRUE(refusedAsStored(run, program, row.refusal));
      // Said on standard error: in the hand-back line naming the protocol, or in the message of
      // a visible run that showed it.
      const size_t refusal = run.output.find(row.refusal);
      ASSERT_NE(refusal, std::string::npos) << run.output;
      const size_t line = run.output.rfind('\n', refusal) + 1;
      EXPECT_EQ(run.output.compare(line, program.size() + 2, program + ": "), 0) << run.output;
      if (quiet) EXPECT_EQ(run.output.compare(line, program.size() + 11, program + ": HOSTRUN: "), 0) << run.output;
      EXPECT_NE(run.output.find("DDErrCode: 0\n"), std::string::npos) << run.output;
      EXPECT_EQ(HostRun::Section("Data", run.after), HostRun::Section("Data", run.before));
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.after.find(row.written), std::string::npos) << run.after;
    for (const std::string key : {"PF0_0", "PF0_1"}) {
      const size_t at = run.after.find("\n" + key + "=");
      ASSERT_NE(at, std::string::npos) << run.after;
      EXPECT_NEAR(std::stod(run.after.substr(at + key.size() + 2)), row.reaction, 1e-3) << key;
    }
  }
}

// A run refused because its protocol does not read as a protocol: exit code 1 (calchost's status
// 3), a line "PROGRAM: HOSTRUN: the protocol cannot be read: ..." on standard error holding
// `reason` (the line and what was expected), no DDErrCode, and the file as it was.
inline ::testing::AssertionResult refusedAsUnreadable(const HostRun& run, const std::string& program,
                                                      const std::string& reason) {
  if (auto failed = failedSaying(run, "(none)", program + ": HOSTRUN: the protocol cannot be read: ", reason); !failed)
    return failed;
  if (run.after != run.before) return ::testing::AssertionFailure() << "the protocol file changed:\n" << run.after;
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
