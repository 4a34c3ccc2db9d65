// The program's standard output written out at its end, and a failed write said; the standard
// descriptors checked at start.
#include "win/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "internal.h"

namespace {

void sayUnwritten(std::string_view program, int error) {
  std::string line = std::string(program) + ": cannot write the standard output";
  if (error != 0) line += std::string(": ") + std::strerror(error);
  std::fprintf(stderr, "%s\n", line.c_str());
}

bool closed(int fd) { return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

}  // namespace

namespace win {

bool flushStandardOutput(std::string_view program) {
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;   // a write that failed earlier leaves no reason
  if (flushed && !std::ferror(stdout) && std::cout.good()) return true;
  sayUnwritten(program, error);
  return false;
}

namespace detail {

void guardStandardDescriptors(std::string_view program) {
  const bool outputClosed = closed(STDOUT_FILENO);
  // Each closed one is taken by /dev/null, the lowest free number: no file opened later lands there.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (!closed(fd)) continue;
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
  if (!outputClosed) return;
  sayUnwritten(program, EBADF);
  std::_Exit(1);
}

}  // namespace detail

}  // namespace win
