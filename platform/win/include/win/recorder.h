// The recorder and the answer queue, one of each per process (inside libtqwin).
// The recorder keeps everything shown to the user (message boxes, beeps, help calls, processes,
// shell requests...) as events, mirrored to a transcript file when one is set (env
// TORQVANE_TRANSCRIPT or setTranscript). The answer queue holds scripted answers ("Yes", "OK"...).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win/types.h"

namespace win {

// One thing shown or done: a kind ("messagebox", "beep", "help", "shell", "process", "stub",
// ...) and named text fields in the order given.
struct TQWIN Event {
  std::string kind;
  std::vector<std::pair<std::string, std::string>> fields;

  // The value of a field, "" when absent.
  std::string field(std::string_view name) const;
  bool has(std::string_view name) const;
  // One transcript line: kind name="value" ... (\\, \" and \n escaped in values).
  std::string line() const;
};

class TQWIN Recorder {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;
  void record(std::string kind, Fields fields = {});
  void record(const Event& event);
  std::vector<Event> events() const;
  std::vector<Event> events(std::string_view kind) const;
  size_t size() const;
  void clear();
  // Holds only the last `count` events from now on (SIZE_MAX: all, the start; 0: none, for a
  // program that only mirrors them): a program that shows every event as it comes keeps its
  // memory flat however long it runs. The listener and the transcript still get every one.
  void keepLast(size_t count);
  // Transcript mirror: every event appended as one line (native path; "" stops mirroring).
  void setTranscript(const std::string& nativeFile);
  std::string transcript() const;
  // A function called with each event as it is recorded (a terminal host echoes them); {} = none.
  void setListener(std::function<void(const Event&)> listener);
};

// The process's recorder. Reads TORQVANE_TRANSCRIPT on first use.
TQWIN Recorder& recorder();

// Scripted answers, first in first out. Message boxes and other stand-ins' dialogs take theirs
// from here. When empty, an optional fallback (e.g. a terminal prompt) may supply one. A gate, set
// by the host, closes the queue to what its cancelled command asks: every dialog, box and menu
// then ends as cancelled, taking no answer.
class TQWIN AnswerQueue {
 public:
  void push(std::string answer);
  std::optional<std::string> pop();        // queue first, then the fallback; "Cancel" while closed
  std::optional<std::string> peek() const;  // the queue only
  bool empty() const;
  size_t size() const;
  std::vector<std::string> pending() const;
  void clear();
  // Called by pop() when the queue is empty, with a description of what is asked.
  void setFallback(std::function<std::optional<std::string>(const Event& question)> fallback);
  // pop() with the question passed to the fallback.
  std::optional<std::string> pop(const Event& question);
  // Asked before every answer is taken; while it answers true the queue is closed ({} = never).
  void setGate(std::function<bool()> closed);
  bool closed() const;
  // Asked as each modal dialog, and each message box with a Cancel button, opens to an open queue
  // ({} = never): true ends it at once as Escape ends it (Cancel), taking no answer.
  void setEscapeOnOpen(std::function<bool(const Event& opened)> escapes);
  bool escapesOnOpen(const Event& opened) const;
  // Told as each modal dialog opens (before its gate is asked) and as it ends, with the code it
  // ended with ({} = nobody): a host knows a dialog that closed to let the user pick.
  void setModalListener(std::function<void(bool opened, int result)> listener);
  void modalOpened() const;
  void modalEnded(int result) const;
};

TQWIN AnswerQueue& answers();

// Records "stub: Name" for a declared but not yet built function.
TQWIN void recordStub(std::string_view name);

}  // namespace win
