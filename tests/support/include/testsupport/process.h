// Runs a program as a test's user would: arguments as a vector, standard input from a file,
// standard output and error into a file (discarded by default; standard error into a file of its
// own when one is named); answers its exit status (-1 when it did not start or end normally), or
// its whole wait status (runProgramStatus). Also the environment and file reads such tests share,
// and whether a process holds a file.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// The program's wait status (as waitpid gives it), -1 when it did not start.
inline int runProgramStatus(const std::vector<std::string>& args, const std::string& stdinFile = "/dev/null",
                            const std::string& outFile = "/dev/null", const std::string& errFile = "") {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdinFile.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (errFile.empty()) posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return status;
}

inline int runProgram(const std::vector<std::string>& args, const std::string& stdinFile = "/dev/null",
                      const std::string& outFile = "/dev/null", const std::string& errFile = "") {
  const int status = runProgramStatus(args, stdinFile, outFile, errFile);
  return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// As runProgram, with standard input from /dev/null and standard output and error each into a
// file of its own.
inline int runProgramApart(const std::vector<std::string>& args, const std::string& outFile,
                           const std::string& errFile) {
  return runProgram(args, "/dev/null", outFile, errFile);
}

// What a shell command prints on its standard output ("" when it cannot be started).
inline std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// An environment variable's value, "" when it is not set.
inline std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A file's bytes, "" when it cannot be read.
inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether a process has a file mapped (`path` as the system names it).
inline bool mapsFile(pid_t pid, const std::string& path) {
  return readText("/proc/" + std::to_string(pid) + "/maps").find(path) != std::string::npos;
}

// Whether a process holds a file open, or mapped too when `orMapped` (`path` as the system names
// it; a look at the mappings takes far longer).
inline bool holdsFile(pid_t pid, const std::string& path, bool orMapped = true) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", error), end; !error && it != end;
       it.increment(error)) {
    std::error_code unread;
    if (fs::read_symlink(it->path(), unread) == path) return true;
  }
  return orMapped && mapsFile(pid, path);
}

}  // namespace testsupport
