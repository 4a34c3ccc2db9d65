// `calchost run`: the calculation host. It listens on its own socket below the root, starts the
// program with "/C_BASE NAME" (the socket named in TORQVANE_CALCHOST), sends the requested host
// messages after the program logged in, answers measuring requests (4101) with an answer
// protocol and message 4102, and when the program has ended prints its exit code, the protocol's
// DDErrCode and the protocol.

#include <chrono>
#include <cstdlib>
#include <deque>

#include "commands.h"
#include "pylarn/wire.h"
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
  }

 private:
  void handle(pylarn::Connection& program, const pylarn::Message& m) {
    if (m.fields.empty()) return;
    if (m.verb() == "LOGIN") {
      out_ << "calchost: login " << m.field(2) << "\n";
      for (const auto& send : options_.sends) {
        std::string text = send.text;
        if (!send.textGiven && (send.code == 1005 || send.code == 1010)) text = options_.protocol;
        program.send(pylarn::Message{{"CALL", std::to_string(send.code), text}});
        out_ << "calchost: sent " << send.code << (text.empty() ? "" : " " + text) << "\n";
      }
    } else if (m.verb() == "SEND" && m.field(1) == "4101") {
      measure(program, m.field(3));
    } else if (m.verb() == "SEND") {
      out_ << "calchost: message " << m.field(1) << " " << m.field(3) << "\n";
    }
    out_.flush();
  }

  // The request protocol names what to measure; the answer goes into a new protocol.
  void measure(pylarn::Connection& program, const std::string& request) {
    auto asked = store_.read(request);
    const std::string type = asked ? asked->value("PylarnCallParam", "MeasureType") : "";
    out_ << "calchost: measuring request " << request << " (MeasureType " << (type.empty() ? "?" : type) << ")\n";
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
};

}  // namespace

int runCommand(const RunOptions& options, std::ostream& out, std::ostream& err) {
  auto program = win::findProgram(options.program);
  if (!program) return err << "calchost: program not found: " << options.program << "\n", 2;
  auto name = xavcomm::ProtocolStore::normalName(options.protocol);
  if (!name) return err << "calchost: not a protocol name: \"" << options.protocol << "\"\n", 2;

  // One socket per run, so that several hosts can run on one root.
  const std::string socket = win::rootPath("tmp/calchost-" + std::to_string(GetCurrentProcessId()) + ".sock");
  pylarn::Listener listener;
  if (!listener.listen(socket)) return err << "calchost: cannot listen on " << socket << "\n", 2;
  ::setenv(pylarn::kSocketVariable, socket.c_str(), 1);

  auto started = win::startProcess({*program, "/C_BASE", *name});
  if (!started.started) return err << "calchost: cannot start " << *program << "\n", 2;
  out << "calchost: started " << options.program << " /C_BASE " << *name << "\n";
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
    for (auto& p : programs)
      if (p.wait(programs.size() == 1 ? 50 : 10)) host.serve(p);
    ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    if (!ended && Clock::now() > deadline) {
      TerminateProcess(process, 1);
      WaitForSingleObject(process, INFINITE);
      timedOut = true;
      ended = true;
    }
  }
  for (auto& p : programs) host.serve(p);   // what the program said last
  DWORD exitCode = 0;
  GetExitCodeProcess(process, &exitCode);
  listener.close();

  if (timedOut) out << "calchost: no hand-back within " << options.timeoutSeconds << " s; program stopped\n";
  out << "exit code: " << exitCode << "\n";
  auto protocol = xavcomm::ProtocolStore::atRoot().read(*name);
  const std::string* code = protocol ? protocol->get(xavcomm::kMainSection, xavcomm::kDDErrCodeKey) : nullptr;
  out << "DDErrCode: " << (code ? *code : std::string("(none)")) << "\n";
  out << "--- protocol " << *name << " ---\n";
  out << (protocol ? protocol->toText() : std::string("(no such protocol)\n"));
  return timedOut ? 2 : 0;
}

}  // namespace calchost
