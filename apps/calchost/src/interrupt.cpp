// The signals that end a run: a handler that only notes the signal.
#include "interrupt.h"

#include <signal.h>

#include <cstdlib>
#include <iterator>

#include "win/end_by_signal.h"

namespace calchost {

namespace {

// The terminating signals, and SIGPIPE: a run whose output nobody reads any more is stopped too.
constexpr size_t kCount = std::size(win::kTerminatingSignals) + 1;

int watched(size_t i) { return i < std::size(win::kTerminatingSignals) ? win::kTerminatingSignals[i] : SIGPIPE; }

volatile sig_atomic_t gNoted = 0;
struct sigaction gBefore[kCount];
bool gTaken[kCount];

// Noted for the platform's waits too (a folder's lock, a stream), which then give up at once.
void note(int signal) {
  if (gNoted == 0) gNoted = signal;
  win::noteEndSignal(signal);
}

}  // namespace

InterruptWatch::InterruptWatch() {
  gNoted = 0;
  struct sigaction action {};
  action.sa_handler = note;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;   // no restart: a wait returns at once and the run looks at the note
  for (size_t i = 0; i < kCount; ++i) {
    gTaken[i] = sigaction(watched(i), nullptr, &gBefore[i]) == 0 && gBefore[i].sa_handler != SIG_IGN &&
                sigaction(watched(i), &action, nullptr) == 0;
  }
}

InterruptWatch::~InterruptWatch() {
  for (size_t i = 0; i < kCount; ++i)
    if (gTaken[i]) sigaction(watched(i), &gBefore[i], nullptr);
}

int InterruptWatch::signal() const { return gNoted; }

}  // namespace calchost
