// The terminating signals during a run (Ctrl-C, SIGTERM, a closed terminal's SIGHUP, SIGQUIT, ...)
// and a broken standard output (SIGPIPE): noted instead of ending calchost at once, so that the
// run can stop the program it started and remove the protocol it made; calchost then ends by the
// same signal, as a shell expects of an interrupted command.
#pragma once

namespace calchost {

// Notes each terminating signal and SIGPIPE while it lives, except one ignored when calchost
// started (nohup's SIGHUP, a caller's ignored SIGPIPE: then a broken output is a failed write);
// the handling before it returns afterwards.
class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // The first signal noted, 0 while none came.
  int signal() const;
};

}  // namespace calchost
