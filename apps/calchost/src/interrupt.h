// Ctrl-C (SIGINT) and SIGTERM during a run: noted instead of ending calchost at once, so that the
// run can stop the program it started and remove the protocol it made; calchost then ends by the
// same signal, as a shell expects of an interrupted command.
#pragma once

#include <string>

namespace calchost {

// Notes SIGINT and SIGTERM while it lives; the handling before it returns afterwards.
class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // The first signal noted, 0 while none came.
  int signal() const;
};

// "SIGINT" or "SIGTERM" (else "signal N").
std::string signalName(int signal);

}  // namespace calchost
