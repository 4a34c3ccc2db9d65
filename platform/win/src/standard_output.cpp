// The program's standard output written out at its end, and a failed write said.
#include "win/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace win {

bool flushStandardOutput(std::string_view program) {
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;   // a write that failed earlier leaves no reason
  if (flushed && !std::ferror(stdout) && std::cout.good()) return true;
  std::string line = std::string(program) + ": cannot write the standard output";
  if (error != 0) line += std::string(": ") + std::strerror(error);
  std::fprintf(stderr, "%s\n", line.c_str());
  return false;
}

}  // namespace win
