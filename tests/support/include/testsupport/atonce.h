// Child processes forked from a test and released at the same moment, for tests of what two
// programs do to one file at once.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <vector>

namespace testsupport {

// Runs body(0) ... body(count - 1), each in a child process of its own (with the test's state as
// it is), all started together once every child is there; answers true when every child ended
// with body's 0.
inline bool runAtOnce(int count, const std::function<int(int child)>& body) {
  int gate[2];
  if (::pipe(gate) != 0) return false;
  std::fflush(nullptr);
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = ::fork();
    if (pid < 0) break;
    if (pid == 0) {
      ::close(gate[1]);
      char byte;
      while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
      }
      const int result = body(i);
      std::fflush(nullptr);
      ::_exit(result);
    }
    children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);   // every child reads the end of the pipe now
  bool ok = static_cast<int>(children.size()) == count;
  for (const pid_t pid : children) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ok;
}

}  // namespace testsupport
