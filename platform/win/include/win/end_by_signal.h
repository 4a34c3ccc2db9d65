// Ends the process by a signal it caught, after saying what it must: the default action is put
// back and the signal raised, so the parent sees the process ended by it (a shell: 128 + N).
#pragma once

#include <signal.h>

#include <cstdlib>

namespace win {

[[noreturn]] inline void endBySignal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace win
