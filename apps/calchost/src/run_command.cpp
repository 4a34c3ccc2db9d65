// `calchost run`: the calculation host. It listens on its own socket below the root, starts the
// program with "/C_BASE NAME", or "/OPTIM" in quiet mode (the socket named in TORQVANE_CALCHOST), sends the requested host
// messages after the program logged in, answers measuring requests (4101) with an answer
// protocol and message 4102, and when the program has ended prints its exit code, the protocol's
// DDErrCode and the protocol. A program that fails (a non-zero exit code, a signal, an end without
// logging in or before the messages to send reached it) makes the run fail with exit status 3;
// one that does not end in time is stopped (status 2). The socket lies in tmp/calchost-PID-XXXXXX/,
// a folder of the run's user alone (run_folder.h); those the user's runs killed outright left are
// removed.

#include <fcntl.h>
#include <sys/stat.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "interrupt.h"
#include "run_folder.h"
#include "pylarn/wire.h"
#include "win/end_by_signal.h"
#include "win/files.h"
#include "win/resolve.h"
#include "win/root.h"
#include "win/shell.h"
#include "xavcomm/store.h"

namespace calchost {

namespace {

using Clock = std::chrono::steady_clock;

class Host {
 public:
  Host(const RunOptions& options, std::ostream& out)
      : options_(options), out_(out), answers_(options.answers.begin(), options.answers.end()),
        store_(xavcomm::ProtocolStore::atRoot()) {}

  void serve(pylarn::Connection& program) {
    for (const auto& message : program.receive(0)) handle(program, message);
    if (program.overlong() && !saidOverlong_) {
      out_ << "calchost: a message line longer than " << pylarn::kMaxLine
           << " bytes came: that connection is closed\n";
      saidOverlong_ = true;
    }
  }

  // Why the program cannot have done what the run asked of it: it never logged in, or the
  // connection had gone before the messages to send reached it; "" when neither.
  std::string untaken() const {
    std::vector<int> unsent = unsent_;
    if (!loggedIn_)
      for (const auto& send : options_.sends) unsent.push_back(send.code);
    std::string codes;
    for (int code : unsent) codes += (codes.empty() ? "" : ", ") + std::to_string(code);
    if (!loggedIn_) return "ended without logging in to the host" + (codes.empty() ? "" : "; not sent: " + codes);
    if (!codes.empty()) return "ended before the messages sent after its login reached it; not sent: " + codes;
    return "";
  }

 private:
  void handle(pylarn::Connection& program, const pylarn::Message& m) {
    if (m.fields.empty()) return;
    if (m.verb() == "LOGIN") {
      out_ << "calchost: login " << pylarn::shown(m.field(2)) << "\n";
      loggedIn_ = true;
      unsent_.clear();
      for (const auto& send : options_.sends) {
        std::string text = send.text;
        if (!send.textGiven && (send.code == 1005 || send.code == 1010)) text = options_.protocol;
        if (program.send(pylarn::Message{{"CALL", std::to_string(send.code), text}}))
          out_ << "calchost: sent " << send.code << (text.empty() ? "" : " " + text) << "\n";
        else
          unsent_.push_back(send.code);
      }
    } else if (m.verb() == "SEND" && m.field(1) == "4101") {
      measure(program, m.field(3));
    } else if (m.verb() == "SEND") {
      out_ << "calchost: message " << pylarn::shown(m.field(1)) << " " << pylarn::shown(m.field(3)) << "\n";
    }
    out_.flush();
  }

  // The request protocol names what to measure; the answer goes into a new protocol.
  void measure(pylarn::Connection& program, const std::string& request) {
    auto asked = store_.read(request);
    const std::string type = asked ? asked->value("PylarnCallParam", "MeasureType") : "";
    out_ << "calchost: measuring request " << pylarn::shown(request) << " (MeasureType "
         << (type.empty() ? "?" : pylarn::shown(type)) << ")\n";
    MeasureAnswer answer;   // none when no answer was given
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    }
    xavcomm::Protocol content;
    answer.writeTo(content);
    auto name = store_.create(content);
    if (!name) {
      out_ << "calchost: cannot create the answer protocol\n";
      return;
    }
    store_.erase(request);   // the request has been read; nobody uses it again
    program.send(pylarn::Message{{"CALL", "4102", *name}});
    out_ << "calchost: answered 4102 " << *name << " (" << answer.describe() << ")\n";
  }

  const RunOptions& options_;
  std::ostream& out_;
  std::deque<MeasureAnswer> answers_;
  xavcomm::ProtocolStore store_;
  bool loggedIn_ = false;
  bool saidOverlong_ = false;
  std::vector<int> unsent_;   // codes of --send that did not reach the program
};

// What the program waits for after its start, told at once so that a silent wait is explained.
std::string awaited(const RunOptions& options) {
  const char* script = std::getenv("TORQVANE_UI_SCRIPT");
  bool exitSent = false;
  for (const auto& send : options.sends) exitSent = exitSent || send.code == 1003;
  const std::string limit = "it is stopped if still running after " + std::to_string(options.timeoutSeconds) + " s";
  if (script && *script) return std::string("the program follows the UI script ") + script + "; " + limit;
  if (exitSent) return "no UI script: the program ends on the message 1003 sent after its login; " + limit;
  return "no UI script (TORQVANE_UI_SCRIPT) and no --send 1003: the program waits for host messages; " + limit;
}

// Why a program's exit code is a failure: killed programs end with 128 + the signal's number.
std::string failure(DWORD exitCode) {
  std::string text = "exit code " + std::to_string(exitCode);
  if (exitCode > 128 && exitCode < 128 + 65) {
    const int signal = static_cast<int>(exitCode - 128);
    const char* name = ::strsignal(signal);
    text += " (signal " + std::to_string(signal) + (name ? std::string(", ") + name : std::string()) + ")";
  }
  return text;
}

// A folder held open while a run lasts: when the root is renamed or moved meanwhile, the names
// the run made in it are still found where the folder now lies.
class HeldFolder {
 public:
  explicit HeldFolder(const std::string& path)
      : path_(path), fd_(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
  ~HeldFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  // Where the folder lies now: its path when opened, unless it has moved since.
  std::string now() const {
    char buffer[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd_);
    const ssize_t n = fd_ < 0 ? -1 : ::readlink(link.c_str(), buffer, sizeof buffer);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof buffer) || buffer[0] != '/') return path_;
    return std::string(buffer, static_cast<size_t>(n));
  }

 private:
  std::string path_;
  int fd_;
};

}  // namespace

int runCommand(const RunOptions& options, std::ostream& out, std::ostream& err) {
  const InterruptWatch interrupt;
  std::string refused;
  auto program = win::findProgram(options.program, &refused);
  if (!program && !refused.empty()) return err << "calchost: " << refused << "\n", 2;
  if (!program) return err << "calchost: program not found: " << options.program << "\n", 2;
  auto name = xavcomm::ProtocolStore::normalName(options.protocol);
  if (!name) return err << "calchost: not a protocol name: \"" << options.protocol << "\"\n", 2;

  // The protocols of the run (its own and those its messages name) are its own until the
  // program has ended: the protocol tool's changes are refused meanwhile, as is another run.
  auto store = xavcomm::ProtocolStore::atRoot();
  std::vector<std::string> used{*name};
  for (const auto& send : options.sends) {
    const bool names = send.textGiven && (send.code == 1005 || send.code == 1010);
    auto other = names ? xavcomm::ProtocolStore::normalName(send.text) : std::nullopt;
    if (other && std::find(used.begin(), used.end(), *other) == used.end()) used.push_back(*other);
  }
  std::vector<xavcomm::ProtocolUse> uses;
  for (const auto& protocol : used) {
    uses.push_back(store.useForRun(protocol));
    if (!uses.back().granted()) return err << "calchost: " << whyInUse(protocol, uses.back()) << "\n", 1;
  }

  // A signal that ended a wait for the protocols' folder ends the run by it before anything is made.
  auto waitEnded = [&] {
    const int signal = interrupt.signal();
    if (signal != 0) err << "calchost: interrupted by " << win::signalName(signal) << "\n";
    return signal != 0 ? 128 + signal : 0;
  };
  // A misspelt name is no new calculation: only --create makes a protocol for the run.
  const bool existedBefore = store.exists(*name);
  if (const int status = waitEnded()) return status;
  // A protocol this user may not look for is no new one either.
  if (!existedBefore && store.lastError() != 0) return err << "calchost: " << whyUnread(store, *name) << "\n", 1;
  if (!existedBefore && !options.create)
    return err << "calchost: no protocol " << *name << " (--create makes a new one)\n", 1;
  // A write-protected protocol (its owner's and root's runs too) could keep nothing the program
  // calculates, not even its hand-back: refused before the program starts.
  if (existedBefore && win::isWriteProtected(store.filePath(*name)))
    return err << "calchost: cannot write protocol " << *name << ": " << store.filePath(*name) << ": "
               << std::strerror(EACCES) << "\n", 1;
  if (const std::string why = existedBefore ? "" : whyNotANewName(options.protocol); !why.empty())
    return err << "calchost: " << why << "\n", 1;
  if (!existedBefore) {
    if (!store.open(*name)) {
      if (const int status = waitEnded()) return status;
      return err << "calchost: " << whyUnwritten(store, *name) << "\n", 1;
    }
    out << "calchost: new protocol " << *name << "\n";
  }

  // Only this run's hand-back counts: a DDErrCode left by an earlier run is cleared first. One
  // that cannot be cleared is never reported as this run's.
  const auto earlier = store.read(*name);
  const bool uncleared = earlier && earlier->get(xavcomm::kMainSection, xavcomm::kDDErrCodeKey) &&
                         !store.update(*name, [](xavcomm::Protocol& p) {
                           return p.remove(xavcomm::kMainSection, xavcomm::kDDErrCodeKey);
                         });
  if (uncleared) err << "calchost: cannot clear the DDErrCode of an earlier run: " << whyUnwritten(store, *name) << "\n";

  // The protocols' folder, found again should the root be renamed or moved while the run lasts.
  const HeldFolder protocols(store.folder());
  auto storeNow = [&] { return xavcomm::ProtocolStore(protocols.now()); };
  // Where a protocol lies, when the root has moved since the run began.
  auto movedTo = [&](const xavcomm::ProtocolStore& now) {
    return now.folder() == store.folder() ? std::string() : " (now in " + now.folder() + ")";
  };
  // A run that does not start leaves no protocol it made.
  auto unmake = [&] {
    if (!existedBefore) store.erase(*name);
  };
  // Nor does a run that failed or was interrupted, and it says so: "the protocol P this failed run
  // made was removed".
  auto removeMade = [&](std::ostream& said, const char* run) {
    xavcomm::ProtocolStore now = storeNow();
    if (existedBefore || !now.exists(*name)) return;
    if (now.erase(*name))
      said << "calchost: the protocol " << *name << movedTo(now) << " this " << run << " run made was removed\n";
    else
      err << "calchost: cannot remove the protocol " << *name << movedTo(now) << " this " << run
          << " run made: " << whyUnwritten(now, *name) << "\n";
  };
  // Ctrl-C or SIGTERM: the program stopped if it still runs, the protocol it made removed; the
  // caller ends by the signal.
  auto interrupted = [&](int signal, const std::string& what) {
    out.flush();
    err << "calchost: interrupted by " << win::signalName(signal) << (what.empty() ? "" : ": " + what) << "\n";
    removeMade(err, "interrupted");
    return 128 + signal;
  };
  if (const int signal = interrupt.signal()) return interrupted(signal, "");
  // One socket per run, so that several hosts can run on one root, in a folder of the run's user
  // alone, made new under a name nobody can take ahead of it and used through its descriptor.
  const std::string tmp = win::rootPath("tmp"), prefix = "calchost-" + std::to_string(GetCurrentProcessId()) + "-";
  RunFolder::removeLeftOver(tmp, "calchost-");
  RunFolder runFolder;
  std::string refusal;
  pylarn::Listener listener;
  if (!runFolder.make(tmp, prefix, &refusal) || !listener.listen(runFolder.descriptor(), kSocketName)) {
    const int error = errno;
    runFolder.remove();   // when this run made it
    unmake();
    return err << "calchost: cannot listen on " << runFolder.path() << "/" << kSocketName << ": "
               << (refusal.empty() ? std::strerror(error) : refusal) << "\n", 2;
  }
  const std::string socket = runFolder.path() + "/" + kSocketName;
  // The socket and its folder go from where they lie, never through what stands under the name.
  auto closeSocket = [&] {
    listener.close();
    runFolder.remove();
  };
  // A run folder another renamed, and what they put in its place: programs reach the run no more
  // by its name. Each said once.
  bool saidMoved = false, saidInstead = false;
  auto sayIfMoved = [&] {
    const std::string moved = saidMoved ? "" : runFolder.moved();
    const std::string instead = saidInstead ? "" : runFolder.standingInstead();
    if (!moved.empty() || !instead.empty()) out.flush();
    if (!moved.empty())
      err << "calchost: the folder of the run's socket " << runFolder.path() << " was " << moved
          << ": programs reach the run no more by that name\n";
    if (!instead.empty())
      err << "calchost: " << instead << " stands under the name of the run's socket folder " << runFolder.path()
          << " now, which the run neither uses nor removes\n";
    saidMoved = saidMoved || !moved.empty();
    saidInstead = saidInstead || !instead.empty();
  };
  ::setenv(pylarn::kSocketVariable, socket.c_str(), 1);

  const std::vector<std::string> command =
      options.quiet ? std::vector<std::string>{*program, "/OPTIM"} : std::vector<std::string>{*program, "/C_BASE", *name};
  auto started = win::startProcess(command);
  if (!started.started) return unmake(), err << "calchost: cannot start " << *program << "\n", 2;
  out << "calchost: started " << options.program << (options.quiet ? " /OPTIM" : " /C_BASE " + *name) << " (process "
      << started.pid << ")\n";
  out << "calchost: " << awaited(options) << "\n";
  out.flush();
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(started.pid));

  RunOptions served = options;
  served.protocol = *name;
  Host host(served, out);
  std::vector<pylarn::Connection> programs;
  const auto deadline = Clock::now() + std::chrono::seconds(options.timeoutSeconds);
  bool ended = false, timedOut = false;
  while (!ended) {
    if (auto c = listener.accept(programs.empty() ? 50 : 0)) programs.push_back(std::move(*c));
    for (const std::string& other : listener.refused())
      err << "calchost: a connection of " << other << " was refused: only the run's own user talks to it\n";
    for (auto& p : programs)
      if (p.wait(programs.size() == 1 ? 50 : 10)) host.serve(p);
    ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    sayIfMoved();
    if (const int signal = interrupt.signal()) {
      const bool running = !ended;
      if (running) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, INFINITE);
      }
      CloseHandle(process);
      closeSocket();
      return interrupted(signal, options.program + (running ? " stopped" : " had ended") + " (process " +
                                     std::to_string(started.pid) + ")");
    }
    if (!ended && Clock::now() > deadline) {
      TerminateProcess(process, 1);
      WaitForSingleObject(process, INFINITE);
      timedOut = true;
      ended = true;
    }
  }
  // What the program said last, also on a connection that was not accepted before it ended.
  while (auto c = listener.accept(0)) programs.push_back(std::move(*c));
  for (auto& p : programs) host.serve(p);
  sayIfMoved();
  DWORD exitCode = 0;
  GetExitCodeProcess(process, &exitCode);
  CloseHandle(process);
  closeSocket();

  if (timedOut) {
    out.flush();
    err << "calchost: no hand-back within " << options.timeoutSeconds << " s; program stopped\n";
  }
  out << "exit code: " << exitCode << "\n";
  // A program that took nothing of what the run asked has not done the run, whatever its code.
  const std::string untaken = timedOut ? "" : host.untaken();
  const bool failed = !timedOut && (exitCode != 0 || !untaken.empty());
  if (failed) {
    out.flush();
    if (exitCode != 0) err << "calchost: " << options.program << " failed: " << failure(exitCode) << "\n";
    if (!untaken.empty()) err << "calchost: " << options.program << " " << untaken << "\n";
  }
  const xavcomm::ProtocolStore now = storeNow();
  auto protocol = now.read(*name);
  // Nothing of the run is kept in a protocol that was removed while it lasted.
  const bool gone = !timedOut && !failed && !now.exists(*name);
  if (gone) {
    out.flush();
    err << "calchost: the protocol " << *name << " was removed while the run lasted; its results are lost\n";
  }
  const std::string* code = protocol ? protocol->get(xavcomm::kMainSection, xavcomm::kDDErrCodeKey) : nullptr;
  if (uncleared)
    out << "DDErrCode: (unknown: the code of an earlier run could not be cleared)\n";
  else
    out << "DDErrCode: " << (code ? *code : std::string("(none)")) << "\n";
  out << "--- protocol " << *name << movedTo(now) << " ---\n";
  out << (protocol ? protocol->toText() : "(" + whyUnread(now, *name) + ")\n");
  // A protocol this run made is not left behind when the run failed.
  if (failed || timedOut) removeMade(out, "failed");
  // A signal while the run was being reported still interrupts it.
  if (const int signal = interrupt.signal()) return interrupted(signal, options.program + " had ended");
  return timedOut ? 2 : failed || gone ? 3 : 0;
}

}  // namespace calchost
