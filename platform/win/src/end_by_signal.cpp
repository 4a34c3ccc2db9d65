// The names of signals, as a program says which one ended it.
#include "win/end_by_signal.h"

#include <string.h>

#include <string>

namespace win {

std::string signalName(int signal) {
  const char* abbreviation = ::sigabbrev_np(signal);
  return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal);
}

}  // namespace win
