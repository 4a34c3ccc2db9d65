// The recorder (events shown to the user, mirrored to a transcript file), the answer queue of
// scripted answers, and the per-thread last-error code. One of each per process: they live in
// libtqwin, which every program and plug-in shares.
#include "win/recorder.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace {

// The slot is thread_local and handed out by reference, so GetLastError and SetLastError on one
// thread share it while other threads keep their own, starting at 0.
DWORD& lastError() {
  thread_local DWORD code = 0;
  return code;
}

// The mutex guards the other fields. It is not recursive, so user code such as the listener must
// not run while it is held.
struct RecorderState {
  std::mutex mutex;
  std::vector<win::Event> events;
  size_t kept = SIZE_MAX;   // the most events held
  std::string transcript;
  std::FILE* file = nullptr;
  std::function<void(const win::Event&)> listener;
  // Set once the environment has been consulted or setTranscript has chosen a file; after that the
  // environment is not looked at again.
  bool initialised = false;
};

RecorderState& recorderState() {
  static RecorderState* state = new RecorderState;   // never destroyed: used from atexit paths
  return *state;
}

// The caller holds s.mutex. Append mode keeps what earlier runs wrote. An empty path only closes
// the file; if the open fails, s.file stays null and events are still kept in memory.
void openTranscriptLocked(RecorderState& s, const std::string& path) {
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.transcript = path;
  if (!path.empty()) s.file = std::fopen(path.c_str(), "a");
}

void initLocked(RecorderState& s) {
  if (s.initialised) return;
  s.initialised = true;
  if (const char* env = std::getenv("TORQVANE_TRANSCRIPT"); env && *env) openTranscriptLocked(s, env);
}

// The callbacks are copied out under the mutex and called after it is released, so that they can
// use the queue themselves.
struct QueueState {
  mutable std::mutex mutex;
  std::deque<std::string> items;
  std::function<std::optional<std::string>(const win::Event&)> fallback;
  std::function<bool()> gate;
  std::function<bool(const win::Event&)> escapeOnOpen;
  std::function<void(bool opened, int result)> modal;
};

QueueState& queueState() {
  static QueueState* state = new QueueState;
  return *state;
}

}  // namespace

DWORD GetLastError() { return lastError(); }
void SetLastError(DWORD code) { lastError() = code; }

namespace win {

// The first field of that name wins. A missing field and an empty one both answer an empty string;
// has() tells them apart.
std::string Event::field(std::string_view name) const {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

bool Event::has(std::string_view name) const {
  for (const auto& f : fields)
    if (f.first == name) return true;
  return false;
}

// Escaping keeps one event on one line: kind "open" with title a"b gives open title="a\"b". The
// kind and the field names are written as they are.
std::string Event::line() const {
  std::string out = kind;
  for (const auto& [key, value] : fields) {
    out += ' ';
    out += key;
    out += "=\"";
    for (char c : value) {
      switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
      }
    }
    out += '"';
  }
  return out;
}

void Recorder::record(std::string kind, Fields fields) {
  record(Event{std::move(kind), std::move(fields)});
}

void Recorder::record(const Event& event) {
  std::function<void(const Event&)> listener;
  {
    RecorderState& s = recorderState();
    std::lock_guard lock(s.mutex);
    initLocked(s);
    // With a limit of 0 nothing is stored, yet the transcript and the listener still get the
    // event.
    if (s.kept > 0) {
      s.events.push_back(event);
      // Drops the oldest events: with a limit of 3 and 4 events held, the first one goes.
      if (s.events.size() > s.kept) s.events.erase(s.events.begin(), s.events.end() - static_cast<std::ptrdiff_t>(s.kept));
    }
    if (s.file) {
      std::string line = event.line();
      line += '\n';
      std::fwrite(line.data(), 1, line.size(), s.file);
      // Flushed after each event, so the transcript is up to date even if the process ends
      // abruptly.
      std::fflush(s.file);
    }
    // Copied here and called after the lock is released: a listener that records an event or
    // replaces itself would otherwise deadlock.
    listener = s.listener;
  }
  if (listener) listener(event);
}

std::vector<Event> Recorder::events() const {
  RecorderState& s = recorderState();
  std::lock_guard lock(s.mutex);
  return s.events;
}

std::vector<Event> Recorder::events(std::string_view kind) const {
  RecorderState& s = recorderState();
  std::lock_guard lock(s.mutex);
  std::vector<Event> out;
  for (const Event& e : s.events)
    if (e.kind == kind) out.push_back(e);
  return out;
}

size_t Recorder::size() const {
  RecorderState& s = recorderState();
  std::lock_guard lock(s.mutex);
  return s.events.size();
}

void Recorder::clear() {
  RecorderState& s = recorderState();
  std::lock_guard lock(s.mutex);
  s.events.clear();
}

void Recorder::setTranscript(const std::string& nativeFile) {
  RecorderState& s = recorderState();
  std::lock_guard lock(s.mutex);
  // Marks the choice as made, so that a later initLocked does not replace this file with the one
  // from the environment.
  s.initialised = true;
  openTranscriptLocked(s, nativeFile);
}

std::string Recorder::transcript() const {
  RecorderState& s = recorderState();
  std::lock_guard lock(s.mutex);
  // Needed when nothing has been recorded yet: the path from the environment is taken up here
  // instead.
  initLocked(s);
  return s.transcript;
}

// The new limit applies at once to the events already held; 0 empties the list and stops further
// storing.
void Recorder::keepLast(size_t count) {
  RecorderState& s = recorderState();
  std::lock_guard lock(s.mutex);
  s.kept = count;
  if (s.events.size() > count) s.events.erase(s.events.begin(), s.events.end() - static_cast<std::ptrdiff_t>(count));
}

void Recorder::setListener(std::function<void(const Event&)> listener) {
  RecorderState& s = recorderState();
  std::lock_guard lock(s.mutex);
  s.listener = std::move(listener);
}

Recorder& recorder() {
  static Recorder instance;   // stateless front; the state is recorderState()
  return instance;
}

void recordStub(std::string_view name) {
  recorder().record("stub", {{"name", std::string(name)}});
}

void AnswerQueue::push(std::string answer) {
  QueueState& q = queueState();
  std::lock_guard lock(q.mutex);
  q.items.push_back(std::move(answer));
}

std::optional<std::string> AnswerQueue::pop() { return pop(Event{"answer", {}}); }

// Answers come in a fixed order: "Cancel" while the gate is closed, then the front of the queue,
// then the fallback, else nullopt. A closed gate uses up no queued answer.
std::optional<std::string> AnswerQueue::pop(const Event& question) {
  // Asked before the lock below is taken, because closed() locks the same non-recursive mutex.
  if (closed()) return std::string("Cancel");
  std::function<std::optional<std::string>(const Event&)> fallback;
  {
    QueueState& q = queueState();
    std::lock_guard lock(q.mutex);
    if (!q.items.empty()) {
      std::string front = std::move(q.items.front());
      q.items.pop_front();
      return front;
    }
    fallback = q.fallback;
  }
  if (fallback) return fallback(question);
  return std::nullopt;
}

// Looks at the queued items alone: neither the gate nor the fallback is asked, so pop() may answer
// something else.
std::optional<std::string> AnswerQueue::peek() const {
  QueueState& q = queueState();
  std::lock_guard lock(q.mutex);
  if (q.items.empty()) return std::nullopt;
  return q.items.front();
}

bool AnswerQueue::empty() const { return size() == 0; }

size_t AnswerQueue::size() const {
  QueueState& q = queueState();
  std::lock_guard lock(q.mutex);
  return q.items.size();
}

std::vector<std::string> AnswerQueue::pending() const {
  QueueState& q = queueState();
  std::lock_guard lock(q.mutex);
  return {q.items.begin(), q.items.end()};
}

void AnswerQueue::clear() {
  QueueState& q = queueState();
  std::lock_guard lock(q.mutex);
  q.items.clear();
}

void AnswerQueue::setFallback(std::function<std::optional<std::string>(const Event&)> fallback) {
  QueueState& q = queueState();
  std::lock_guard lock(q.mutex);
  q.fallback = std::move(fallback);
}

void AnswerQueue::setGate(std::function<bool()> closed) {
  QueueState& q = queueState();
  std::lock_guard lock(q.mutex);
  q.gate = std::move(closed);
}

// Without a gate the queue counts as open. The gate is called unlocked and may therefore use the
// queue.
bool AnswerQueue::closed() const {
  std::function<bool()> gate;
  {
    QueueState& q = queueState();
    std::lock_guard lock(q.mutex);
    gate = q.gate;
  }
  return gate && gate();
}

void AnswerQueue::setEscapeOnOpen(std::function<bool(const Event& opened)> escapes) {
  QueueState& q = queueState();
  std::lock_guard lock(q.mutex);
  q.escapeOnOpen = std::move(escapes);
}

void AnswerQueue::setModalListener(std::function<void(bool opened, int result)> listener) {
  QueueState& q = queueState();
  std::lock_guard lock(q.mutex);
  q.modal = std::move(listener);
}

void AnswerQueue::modalOpened() const {
  std::function<void(bool, int)> modal;
  {
    QueueState& q = queueState();
    std::lock_guard lock(q.mutex);
    modal = q.modal;
  }
  // The 0 only fills the result parameter; a result exists once modalEnded reports one.
  if (modal) modal(true, 0);
}

void AnswerQueue::modalEnded(int result) const {
  std::function<void(bool, int)> modal;
  {
    QueueState& q = queueState();
    std::lock_guard lock(q.mutex);
    modal = q.modal;
  }
  if (modal) modal(false, result);
}

bool AnswerQueue::escapesOnOpen(const Event& opened) const {
  std::function<bool(const Event&)> escapes;
  {
    QueueState& q = queueState();
    std::lock_guard lock(q.mutex);
    escapes = q.escapeOnOpen;
  }
  // Without a callback the answer is false, so nothing is escaped by default.
  return escapes && escapes(opened);
}

AnswerQueue& answers() {
  static AnswerQueue instance;
  return instance;
}

}  // namespace win
