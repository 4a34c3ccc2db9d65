// Ends the process by a signal it caught, after saying what it must: the default action is put
// back and the signal raised, so the parent sees the process ended by it (a shell: 128 + N).
#pragma once

#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "win/types.h"

namespace win {

// The signals that end a program by default and that a user, a terminal or the system sends to
// stop one: a program that cleans up on one cleans up on each (SIGPIPE is left to the output
// checks: a writer that ignores it sees EPIPE).
inline constexpr int kTerminatingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM,
                                              SIGUSR1, SIGUSR2, SIGALRM};

// "SIGINT", "SIGHUP", ... ("signal N" for a number without a name).
TQWIN std::string signalName(int signal);

// A terminating signal that a program takes, to end where it can say what it held, is noted here
// as well (safe in a signal handler), so that a read waiting on a stream gives up at once
// (waitToRead in files.h) instead of keeping the program waiting. 0 while none came.
TQWIN void noteEndSignal(int signal);
TQWIN int endSignalNoted();

namespace detail {
// Removes the temporaries of the AtomicFiles of this process that are not committed (files.h);
// safe in a signal handler.
TQWIN void removeUnfinishedTemporaries();
}  // namespace detail

// A thread for work beside the main thread. Every signal is blocked in it from its start, so that
// a terminating signal always reaches the main thread, whose waits it ends (waitToRead), and no
// handler runs on a worker; but the faults, which the system gives the thread that caused them
// (blocked, they would end the program whatever handler there is). Throws std::system_error as
// std::thread does.
template <class F>
std::thread workerThread(F&& work) {
  sigset_t all, before;
  sigfillset(&all);
  for (const int fault : {SIGBUS, SIGSEGV, SIGFPE, SIGILL}) sigdelset(&all, fault);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  struct Restore {
    sigset_t& mask;
    ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
  } restore{before};
  return std::thread(std::forward<F>(work));
}

// Safe in a signal handler: the files being replaced keep their old contents, and the temporaries
// of their replacements go.
[[noreturn]] inline void endBySignal(int signal) {
  detail::removeUnfinishedTemporaries();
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
