// The standard input as a stream whose reads wait for a line or for Ctrl-C: the signal handler
// notes the press and wakes a waiting read through a pipe to the process itself, so that a press
// between two reads is not lost. A signal that ends the host is noted and woken alike, and ends it
// at the next read or between commands, where the host can say what it held.
#include "cad/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <streambuf>
#include <string>
#include <utility>

#include "cad/modules.h"
#include "pylarn/wire.h"
#include "win/end_by_signal.h"
#include "win/keyboard.h"

namespace cad {

namespace {

std::atomic<bool> gInterrupted{false};
volatile sig_atomic_t gEndSignal = 0;
int gWakeRead = -1;
int gWakeWrite = -1;

void wakeRead() {
  const int saved = errno;
  const char byte = 0;
  if (gWakeWrite >= 0 && ::write(gWakeWrite, &byte, 1) < 0) {
    // The pipe is full: a read is woken already.
  }
  errno = saved;
}

void onInterrupt(int) {
  gInterrupted.store(true);
  wakeRead();
}

void onEndSignal(int signal) {
  // A second one ends the process at once (in a command that runs long, in a save).
  if (gEndSignal != 0) win::endBySignal(signal);
  gEndSignal = signal;
  win::noteEndSignal(signal);   // a read waiting on a stream gives up
  wakeRead();
}

void openWakePipe() {
  if (gWakeWrite >= 0) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    gWakeRead = fds[0];
    gWakeWrite = fds[1];
  }
}

std::function<void(const char*)>& farewell() {
  static auto* call = new std::function<void(const char*)>;
  return *call;
}

class TerminalBuffer : public std::streambuf {
 public:
  TerminalBuffer() : mTerminal(isatty(STDIN_FILENO) != 0) {}
  bool terminal() const { return mTerminal; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
      endIfSignalled();
      if (takeInterrupt()) return key(kInterruptKey);
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {gWakeRead, POLLIN, 0}};
      if (::poll(fds, gWakeRead >= 0 ? 2 : 1, -1) < 0) {
        if (errno == EINTR) continue;
        return traits_type::eof();
      }
      if (gWakeRead >= 0 && (fds[1].revents & POLLIN)) {
        char drain[64];
        while (::read(gWakeRead, drain, sizeof drain) > 0) {
        }
        continue;
      }
      const ssize_t got = ::read(STDIN_FILENO, mBuf, sizeof mBuf);
      if (got < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return traits_type::eof();
      }
      if (got == 0) {
        // At a terminal that is still there, an end of the input is a Ctrl-D at a line start.
        if (!mTerminal || (fds[0].revents & (POLLHUP | POLLERR))) return traits_type::eof();
        return key(kEndKey);
      }
      setg(mBuf, mBuf, mBuf + got);
      return traits_type::to_int_type(*gptr());
    }
  }

 private:
  int_type key(char k) {
    mBuf[0] = k;
    mBuf[1] = '\n';
    setg(mBuf, mBuf, mBuf + 2);
    return traits_type::to_int_type(k);
  }

  char mBuf[4096];
  bool mTerminal;
};

TerminalBuffer& terminalBuffer() {
  static TerminalBuffer* buffer = new TerminalBuffer;
  return *buffer;
}

}  // namespace

std::string shownText(std::string_view text) { return pylarn::shown(text); }

std::istream& terminalInput() {
  static std::istream* in = new std::istream(&terminalBuffer());
  return *in;
}

bool standardInputIsTerminal() { return terminalBuffer().terminal(); }

void catchInterrupts() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  openWakePipe();
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}

void endOnSignals(std::function<void(const char* signal)> said) {
  farewell() = std::move(said);
  openWakePipe();
  struct sigaction action {};
  action.sa_handler = onEndSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : win::kTerminatingSignals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESTART;
  for (const int signal : win::kTerminatingSignals) sigaction(signal, &action, nullptr);
}

void endIfSignalled() {
  const int signal = gEndSignal;
  if (signal == 0) return;
  if (farewell()) farewell()(win::signalName(signal).c_str());
  quitModules();
  win::endBySignal(signal);
}

void endSignalsAtOnce() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (const int signal : win::kTerminatingSignals) {
    struct sigaction before {};
    sigaction(signal, nullptr, &before);
    if (before.sa_handler == onEndSignal) sigaction(signal, &action, nullptr);
  }
  endIfSignalled();
}

namespace {
bool gLoopCancelled = false;

std::function<void()>& loopStopListener() {
  static auto* listener = new std::function<void()>;
  return *listener;
}

bool stopLoop() {
  gLoopCancelled = true;
  if (loopStopListener()) loopStopListener()();
  return true;
}

bool lookAtKeys() { return (takeInterrupt() || (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0) && stopLoop(); }

// The tests' watch on the cancel point (watchCancelPoint).
std::atomic<bool> gWatched{false};
std::atomic<unsigned long> gWatchedCalls{0};
unsigned long gTripAt = 0;

std::function<void()>& tripListener() {
  static auto* listener = new std::function<void()>;
  return *listener;
}

bool watchedCallTrips() {
  if (gWatchedCalls.fetch_add(1, std::memory_order_relaxed) + 1 != gTripAt) return false;
  if (tripListener()) tripListener()();
  return stopLoop();
}
}  // namespace

void setLoopStopListener(std::function<void()> stopped) { loopStopListener() = std::move(stopped); }

void watchCancelPoint(unsigned long tripAt, std::function<void()> tripped) {
  gWatchedCalls = 0;
  gTripAt = tripAt;
  tripListener() = std::move(tripped);
  gWatched = true;
}

unsigned long stopWatchingCancelPoint() {
  gWatched = false;
  gTripAt = 0;
  tripListener() = nullptr;
  return gWatchedCalls.exchange(0);
}

bool cancelPoint() {
  endIfSignalled();
  if (gLoopCancelled) return true;
  if (gWatched.load(std::memory_order_relaxed) && watchedCallTrips()) return true;
  static thread_local unsigned steps = 0;
  if (++steps % 4096 != 0) return false;
  return lookAtKeys();
}

bool cancelPointNow() {
  endIfSignalled();
  return gLoopCancelled || (gWatched.load(std::memory_order_relaxed) && watchedCallTrips()) || lookAtKeys();
}

bool loopCancelled() { return gLoopCancelled; }

bool takeLoopCancel() { return std::exchange(gLoopCancelled, false); }

bool takeInterrupt() { return gInterrupted.load(std::memory_order_relaxed) && gInterrupted.exchange(false); }

bool isCancelKeyLine(const std::string& line) {
  return line.size() == 1 && (line[0] == kInterruptKey || line[0] == kEndKey || line[0] == kEscapeKey);
}

}  // namespace cad
