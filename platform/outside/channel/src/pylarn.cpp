// "Pylarn.dll": the program's end of the host channel. One connection per process; messages
// from the host wait in a queue until the program pumps them into its callback.
#include "pylarn/pylarn.h"

#include <cstdlib>
#include <deque>
#include <string>

#include "pylarn/wire.h"

namespace {

struct Session {
  pylarn::Connection connection;
  PylarnCallback callback = nullptr;
  std::deque<pylarn::Message> queue;

  ~Session() { connection.close(); }

  // Moves what has arrived into the queue (host calls only).
  void collect(int timeoutMs) {
    for (auto& m : connection.receive(timeoutMs))
      if (!m.fields.empty() && m.verb() == "CALL") queue.push_back(std::move(m));
  }
};

// Program-wide state of the library (one login per process, as the host expects).
Session& session() {
  static Session s;
  return s;
}

}  // namespace

extern "C" {

int32_t LoginToCom2(PylarnCallback callback, int32_t kind, HINSTANCE, const char* programFile, HWND window,
                    char* protocolName) {
  try {
    Session& s = session();
    if (!s.connection.connected() && !s.connection.connect(pylarn::socketPath())) return 0;
    s.callback = callback;
    const std::string name = protocolName ? protocolName : "";
    const std::string hwnd = std::to_string(reinterpret_cast<uintptr_t>(window));
    return s.connection.send(pylarn::Message{
               {"LOGIN", std::to_string(kind), programFile ? programFile : "", hwnd, name}})
               ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int32_t Pylarn_Connect(void) {
  try {
    Session& s = session();
    return s.connection.connected() || s.connection.connect(pylarn::socketPath()) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int32_t SendModelessMessage2(int32_t code, int32_t flag, const char* text) {
  try {
    Session& s = session();
    return s.connection.send(
               pylarn::Message{{"SEND", std::to_string(code), std::to_string(flag), text ? text : ""}})
               ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int32_t Pylarn_PumpMessages(void) {
  Session& s = session();
  s.collect(0);
  int32_t ran = 0;
  while (!s.queue.empty()) {
    pylarn::Message m = std::move(s.queue.front());
    s.queue.pop_front();
    ++ran;
    if (!s.callback) continue;
    try {
      s.callback(std::atoi(m.field(1).c_str()), m.field(2).c_str());
    } catch (...) {
      // The program's handler swallows its own errors; nothing may cross back into the channel.
    }
  }
  return ran;
}

int32_t Pylarn_WaitMessage(int32_t timeoutMs) {
  Session& s = session();
  if (!s.queue.empty()) return 1;
  if (!s.connection.connected()) return -1;
  if (!s.connection.wait(timeoutMs)) return 0;
  s.collect(0);
  if (!s.queue.empty()) return 1;
  return s.connection.connected() ? 0 : -1;
}

void Pylarn_Logout(void) {
  Session& s = session();
  s.connection.close();
  s.queue.clear();
  s.callback = nullptr;
}

}  // extern "C"
