// The runtime: current instance, forms, activation, handles, timers on the stand-in's clock,
// posted work and DoEvents, modal waits driven by the input source.
#include "forms/runtime.h"

#include <algorithm>

#include "forms/app.h"
#include "forms/dialogs.h"
#include "forms/error.h"
#include "forms/form.h"
#include "forms/timer.h"
#include "window_table.h"
#include "win/clock.h"

namespace forms {

namespace {
// The innermost live runtime. Runtimes nest: each one remembers the runtime it displaced.
Runtime* gCurrent = nullptr;
}

Runtime::Runtime()
    : previous_(gCurrent), app_(std::make_unique<AppObject>()), screen_(std::make_unique<ScreenObject>()),
      clipboard_(std::make_unique<ClipboardObject>()), printer_(std::make_unique<PrinterObject>()),
      windows_(std::make_unique<WindowTable>()) {
  // Set after the members are built, so previous_ has already captured the outer runtime and the
  // member constructors still see that one as current.
  gCurrent = this;
}

Runtime::~Runtime() {
  // Restores the outer runtime only when this one is still current; if a newer runtime has taken
  // over, its claim is left alone.
  if (gCurrent == this) gCurrent = previous_;
}

Runtime& Runtime::Current() {
  if (!gCurrent) Raise(kObjectNotSet, "Object variable or With block variable not set");
  return *gCurrent;
}

bool Runtime::HasCurrent() { return gCurrent != nullptr; }

// --- Forms ------------------------------------------------------------------------------------------

void Runtime::formCreated(Form* f) { all_.push_back(f); }

void Runtime::formDestroyed(Form* f) {
  // Both lists and the active pointer hold bare pointers, so the form has to leave all three here
  // or later lookups would touch a dead object.
  all_.erase(std::remove(all_.begin(), all_.end(), f), all_.end());
  loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), f), loaded_.end());
  if (activeForm_ == f) activeForm_ = nullptr;
}

void Runtime::formLoaded(Form* f) { loaded_.push_back(f); }

void Runtime::formUnloaded(Form* f) {
  // The form stays in all_, so an unloaded form can still be found by name or handle until it is
  // destroyed.
  loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), f), loaded_.end());
  if (activeForm_ == f) activeForm_ = nullptr;
}

// Searches created forms whether loaded or not, comparing byte by byte without regard to case. The
// first one created wins, and nullptr means no match.
Form* Runtime::FindForm(std::string_view name) const {
  for (Form* f : all_) {
    const std::string& n = f->Name();
    if (n.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < n.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(n[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return f;
  }
  return nullptr;
}

Control* Runtime::ActiveControl() const { return activeForm_ ? activeForm_->ActiveControl() : nullptr; }

void Runtime::Activate(Form* form) {
  if (form == activeForm_) return;
  Form* old = activeForm_;
  // Switched before either event is raised, so the deactivate handler already sees the new active
  // form.
  activeForm_ = form;
  if (old && old->IsLoaded()) old->OnDeactivate();
  // Checked again because the deactivate handler may have activated something else. If A gives way
  // to B and A's handler activates C, B gets no activate event.
  if (form && activeForm_ == form) form->OnActivate();
}

// --- Handles ----------------------------------------------------------------------------------------

long Runtime::NewHandle() {
  const long h = nextHandle_;
  nextHandle_ += 4;
  return h;
}

Control* Runtime::ControlOfHandle(long hwnd) const {
  // 0 means "no window", so it must not match a control whose handle is still 0.
  if (hwnd == 0) return nullptr;
  for (Form* f : all_)
    for (Control* c : f->Controls())
      if (c->hwnd_ == hwnd) return c;
  return nullptr;
}

Form* Runtime::FormOfHandle(long hwnd) const {
  if (hwnd == 0) return nullptr;
  for (Form* f : all_)
    if (f->hwnd_ == hwnd) return f;
  return nullptr;
}

// --- Time -------------------------------------------------------------------------------------------

uint32_t Runtime::Now() const { return GetTickCount(); }

void Runtime::addTimer(Timer* t) {
  Slot s;
  s.timer = t;
  // The order number breaks ties between timers due at the same tick; a slot keeps it when the
  // timer is restarted.
  s.order = ++order_;
  slots_.push_back(std::move(s));
  restartTimer(t);
}

void Runtime::removeTimer(Timer* t) {
  slots_.remove_if([t](const Slot& s) { return s.timer == t; });
}

void Runtime::restartTimer(Timer* t) {
  // Reloads the slot from the timer and starts a full interval from now, so time already waited is
  // lost.
  for (Slot& s : slots_)
    if (s.timer == t) {
      s.interval = static_cast<uint32_t>(t->Interval());
      s.armed = t->Running();
      s.due = Now() + s.interval;
    }
}

void Runtime::SetApiTimer(long hwnd, uintptr_t id, uint32_t interval, std::function<void()> callback) {
  // An API timer is identified by window and id together. Setting an existing pair again replaces
  // its callback and interval in place instead of adding a second slot.
  for (Slot& s : slots_)
    if (!s.timer && s.hwnd == hwnd && s.id == id) {
      s.interval = interval;
      s.callback = std::move(callback);
      s.armed = interval > 0;
      s.due = Now() + interval;
      return;
    }
  Slot s;
  s.hwnd = hwnd;
  s.id = id;
  s.interval = interval;
  s.callback = std::move(callback);
  s.armed = interval > 0;
  s.due = Now() + interval;
  s.order = ++order_;
  slots_.push_back(std::move(s));
}

bool Runtime::KillApiTimer(long hwnd, uintptr_t id) {
  const size_t before = slots_.size();
  // Slots that belong to Timer controls are excluded, as they leave through removeTimer.
  slots_.remove_if([&](const Slot& s) { return !s.timer && s.hwnd == hwnd && s.id == id; });
  return slots_.size() != before;
}

// Picks the earliest armed slot due at or before limit, or nullptr when there is none. An interval
// of 0 means the timer is off, and a Timer control also needs to be running on a loaded form.
Runtime::Slot* Runtime::nextDue(uint32_t limit) {
  Slot* best = nullptr;
  for (Slot& s : slots_) {
    if (!s.armed || s.interval == 0) continue;
    if (s.timer && (!s.timer->Running() || !s.timer->Parent().IsLoaded())) continue;
    // The signed difference keeps the comparison right when the 32-bit tick count wraps. With a
    // limit of 5 and a due time of 0xFFFFFFFB the difference is -10, so the slot counts as due.
    if (static_cast<int32_t>(s.due - limit) > 0) continue;
    if (!best || static_cast<int32_t>(s.due - best->due) < 0 || (s.due == best->due && s.order < best->order))
      best = &s;
  }
  return best;
}

void Runtime::fire(Slot* s) {
  // Rearmed before the handler runs, since the slot may be gone afterwards. Counting from now also
  // means missed ticks are not made up.
  s->due = Now() + s->interval;
  if (s->timer) {
    Timer* t = s->timer;
    t->OnTimer();  // may destroy the timer and its slot
  } else {
    // A copy is called because the callback may kill its own timer, which would destroy the
    // function while it runs.
    std::function<void()> cb = s->callback;
    cb();
  }
}

void Runtime::Advance(uint32_t milliseconds) {
  if (!win::clockFixed()) win::setTickCount(GetTickCount());
  const uint32_t target = Now() + milliseconds;
  DoEvents();
  // Steps the clock from one due time to the next, so handlers see the time at which they were
  // due. Advance(250) with a fresh 100 ms timer fires at 100 and 200, then the last step covers
  // the remaining 50.
  while (Slot* s = nextDue(target)) {
    const uint32_t now = Now();
    if (static_cast<int32_t>(s->due - now) > 0) win::advanceClock(s->due - now);
    fire(s);
  }
  // Read again because a handler may have moved the clock itself; time already past the target is
  // left as it is.
  const uint32_t now = Now();
  if (static_cast<int32_t>(target - now) > 0) win::advanceClock(target - now);
}

void Runtime::Elapse(uint32_t milliseconds) {
  if (!win::clockFixed()) win::setTickCount(GetTickCount());
  DoEvents();
  // Jumps in a single step, unlike Advance. Elapse(250) with a fresh 100 ms timer fires it once,
  // at 250, and it is next due at 350.
  win::advanceClock(milliseconds);
  DoEvents();
}

void Runtime::Post(std::function<void()> work) { posted_.push_back(std::move(work)); }

void Runtime::DoEvents() {
  // A handler that calls DoEvents while a pass is running gets an immediate return, which prevents
  // recursion.
  if (inDoEvents_) return;
  inDoEvents_ = true;
  struct Reset {
    bool& flag;
    // Done in a destructor so that an exception from a handler cannot leave the flag set and block
    // later passes.
    ~Reset() { flag = false; }
  } reset{inDoEvents_};
  std::deque<std::function<void()>> work;
  // Work is taken out first, so anything posted while it runs waits for the next pass and cannot
  // keep this one going forever.
  work.swap(posted_);
  for (auto& w : work) w();
  const uint32_t now = Now();
  std::vector<Slot*> due;
  while (Slot* s = nextDue(now)) {
    // The pass ends as soon as a slot comes up a second time, which limits each slot to one
    // firing.
    if (std::find(due.begin(), due.end(), s) != due.end()) break;
    due.push_back(s);
    fire(s);
  }
}

// --- Input ------------------------------------------------------------------------------------------

bool Runtime::NextInput() {
  if (!input_) return false;
  // Called through a copy, so the source may replace input_ while it is running.
  std::function<bool()> source = input_;
  return source();
}

void Runtime::RunModal(Form& form) {
  // Hiding the form ends the wait just as unloading does. The form is captured by reference and
  // must outlive the wait.
  WaitUntil([&form] { return !form.IsLoaded() || !form.visible_; }, "Form '" + form.Name() + "'");
}

void Runtime::WaitUntil(const std::function<bool()>& done, std::string_view what) {
  while (!done()) {
    // Running out of input raises an error, because a wait whose condition can no longer come true
    // would otherwise loop forever.
    if (!NextInput())
      throw Error(kNoUserInput, std::string(what) + " waits for the user and no input is left");
    // Runs the work and timers triggered by this input before the condition is tested again.
    DoEvents();
  }
}

void DoEvents() { Runtime::Current().DoEvents(); }

// --- Timer control ------------------------------------------------------------------------------------

Timer::Timer(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::Timer) {
  // Registration reads the interval and running state back from this object, so it belongs in the
  // body, after the base and members are initialised.
  Parent().GetRuntime().addTimer(this);
}

// A copy registers a slot of its own with the copied interval; its countdown starts from the
// moment of copying.
Timer::Timer(const Timer& o) : Control(o), interval_(o.interval_) { Parent().GetRuntime().addTimer(this); }

// The slot holds a bare pointer to this timer, so it must go before the object does, even from
// inside the timer's own handler.
Timer::~Timer() { Parent().GetRuntime().removeTimer(this); }

FORMS_PROPERTY_TABLE(Timer, Control, FORMS_TIMER_PROPERTIES)

void Timer::SetInterval(long ms) {
  if (ms < 0 || ms > 65535) RaiseInvalidProperty();
  interval_ = ms;
  // Any assignment restarts the countdown, even with the same value. An interval of 0 keeps the
  // timer from firing.
  Parent().GetRuntime().restartTimer(this);
}

void Timer::SetEnabled(bool e) {
  Control::SetEnabled(e);
  Parent().GetRuntime().restartTimer(this);
}

uintptr_t SetTimer(long hwnd, uintptr_t id, uint32_t interval, std::function<void()> callback) {
  Runtime::Current().SetApiTimer(hwnd, id, interval, std::move(callback));
  return id;
}

bool KillTimer(long hwnd, uintptr_t id) { return Runtime::Current().KillApiTimer(hwnd, id); }

}  // namespace forms
