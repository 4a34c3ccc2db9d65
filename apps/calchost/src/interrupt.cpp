// Ctrl-C and SIGTERM during a run: a handler that only notes the signal, and the end by it.
#include "interrupt.h"

#include <signal.h>

#include <cstdlib>
#include <iterator>
#include <string>

namespace calchost {

namespace {

constexpr int kWatched[] = {SIGINT, SIGTERM};

volatile sig_atomic_t gNoted = 0;
struct sigaction gBefore[std::size(kWatched)];

void note(int signal) {
  if (gNoted == 0) gNoted = signal;
}

}  // namespace

InterruptWatch::InterruptWatch() {
  gNoted = 0;
  struct sigaction action {};
  action.sa_handler = note;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;   // no restart: a wait returns at once and the run looks at the note
  for (size_t i = 0; i < std::size(kWatched); ++i) sigaction(kWatched[i], &action, &gBefore[i]);
}

InterruptWatch::~InterruptWatch() {
  for (size_t i = 0; i < std::size(kWatched); ++i) sigaction(kWatched[i], &gBefore[i], nullptr);
}

int InterruptWatch::signal() const { return gNoted; }

std::string signalName(int signal) {
  if (signal == SIGINT) return "SIGINT";
  if (signal == SIGTERM) return "SIGTERM";
  return "signal " + std::to_string(signal);
}

}  // namespace calchost
