// The names of signals, as a program says which one ended it, and the terminating signal noted.
#include "win/end_by_signal.h"

#include <string.h>

#include <string>

namespace win {

namespace {
volatile sig_atomic_t gEndSignal = 0;
}  // namespace

void noteEndSignal(int signal) { gEndSignal = signal; }

int endSignalNoted() { return gEndSignal; }

std::string signalName(int signal) {
  const char* abbreviation = ::sigabbrev_np(signal);
  return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal);
}

}  // namespace win
