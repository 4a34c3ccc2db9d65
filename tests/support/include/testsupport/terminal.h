// Runs a program on a pseudo terminal, as a person at a terminal runs it: keys are written to the
// terminal (Ctrl-C as 0x03, which the terminal turns into SIGINT for the foreground process
// group; Ctrl-D as 0x04 at a line start; Escape as 0x1b; Enter as a carriage return), and what the
// program shows is read with a timeout. Link the library "util" for forkpty.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

class Terminal {
 public:
  static constexpr const char* kCtrlC = "\x03";
  static constexpr const char* kCtrlD = "\x04";
  static constexpr const char* kEscape = "\x1b";

  explicit Terminal(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    winsize size{};
    size.ws_row = 40;
    size.ws_col = 120;
    mPid = forkpty(&mMaster, nullptr, nullptr, &size);
    if (mPid == 0) {
      execve(argv[0], argv.data(), environ);
      _exit(127);
    }
  }
  ~Terminal() {
    if (mPid > 0 && !mEnded) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
    if (mMaster >= 0) close(mMaster);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool started() const { return mPid > 0 && mMaster >= 0; }

  // Keys as the keyboard sends them.
  void type(const std::string& keys) {
    size_t done = 0;
    while (done < keys.size()) {
      const ssize_t n = write(mMaster, keys.data() + done, keys.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  // A line and Enter.
  void line(const std::string& text) { type(text + "\r"); }
  // A signal sent to the program itself (not through the terminal's keys).
  void signal(int number) {
    if (mPid > 0 && !mEnded) kill(mPid, number);
  }

  // Waits until `text` shows after what earlier waits found; true when it did within the time.
  // The terminal's line ends are read as "\n".
  bool waitFor(const std::string& text, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const size_t at = mScreen.find(text, mSeen);
      if (at != std::string::npos) {
        mSeen = at + text.size();
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return false;
    }
  }
  // Everything shown so far.
  const std::string& screen() const { return mScreen; }
  // What showed after the last text found by waitFor.
  std::string unseen() const { return mScreen.substr(mSeen); }

  // Waits for the program to end: its exit status, 128 + the signal that ended it, or -1 when it
  // has not ended within the time.
  int exitStatus(int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!mEnded) {
      int status = 0;
      const pid_t done = waitpid(mPid, &status, WNOHANG);
      if (done == mPid) {
        mEnded = true;
        mSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : mSignal ? 128 + mSignal : -1;
        break;
      }
      if (std::chrono::steady_clock::now() >= end) return -1;
      readSome(20);  // keeps the terminal drained, so that the program is not held on its output
    }
    while (readSome(0)) {
    }
    return mStatus;
  }
  // The signal that ended the program (after exitStatus), 0 when it exited.
  int endSignal() const { return mSignal; }

 private:
  // Reads what is there within the time; false when nothing came.
  bool readSome(int timeoutMs) {
    pollfd p{mMaster, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) return false;
    char buffer[4096];
    const ssize_t n = read(mMaster, buffer, sizeof buffer);
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i)
      if (buffer[i] != '\r') mScreen += buffer[i];
    return true;
  }

  pid_t mPid = -1;
  int mMaster = -1;
  std::string mScreen;
  size_t mSeen = 0;
  bool mEnded = false;
  int mStatus = -1;
  int mSignal = 0;
};

}  // namespace testsupport
