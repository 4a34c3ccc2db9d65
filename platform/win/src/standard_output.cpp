// The program's standard output written out at its end, and a failed write said; the standard
// descriptors checked at start.
#include "win/standard_output.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "internal.h"

namespace {

// std::cout's text handed on to the buffer it had, with the reason of the first write that
// failed: a long output into a full device fails long before the last flush, which then has
// nothing left to say why.
class ReasonKeeper : public std::streambuf {
 public:
  explicit ReasonKeeper(std::streambuf* to) : mTo(to) {}
  int error() const { return mError; }

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    const int saved = errno;
    errno = 0;
    const std::streamsize done = mTo->sputn(text, size);
    kept(done == size, saved);
    return done;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const int saved = errno;
    errno = 0;
    const int_type put = mTo->sputc(traits_type::to_char_type(c));
    kept(!traits_type::eq_int_type(put, traits_type::eof()), saved);
    return put;
  }
  int sync() override {
    const int saved = errno;
    errno = 0;
    const int synced = mTo->pubsync();
    kept(synced == 0, saved);
    return synced;
  }

 private:
  // errno is the caller's again after a write that went well.
  void kept(bool ok, int saved) {
    if (!ok && mError == 0) mError = errno;
    if (ok) errno = saved;
  }
  std::streambuf* mTo;
  int mError = 0;
};

// Set up when this library starts, after the standard streams (<iostream> above).
ReasonKeeper& outputKeeper() {
  static ReasonKeeper* keeper = [] {
    auto* made = new ReasonKeeper(std::cout.rdbuf());
    std::cout.rdbuf(made);
    return made;
  }();
  return *keeper;
}
[[maybe_unused]] const bool kKeeperReady = (outputKeeper(), true);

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
  const int error = errno;
  if (flushed && !std::ferror(stdout) && std::cout.good()) return true;
  sayUnwritten(program, outputKeeper().error() != 0 ? outputKeeper().error() : error);
  return false;
}

void sayBrokenOutput() { ::signal(SIGPIPE, SIG_IGN); }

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
