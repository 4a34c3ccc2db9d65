// Timers on the stand-in's clock: the Timer control (Interval in milliseconds, 0 stops; Enabled;
// the Timer event) and timers without a control (SetTimer/KillTimer). They fire while the
// runtime advances its clock or pumps (DoEvents), never by themselves; a Timer of a form that
// is not loaded does not fire.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "forms/control.h"

namespace forms {

//     storage   type name      default  setter rule
#define FORMS_TIMER_PROPERTIES(X) \
  X(Computed, ,    Interval, ,        )

class Timer : public Control {
 public:
  Timer(Form& form, std::string name, Control* container = nullptr);
  Timer(const Timer& o, CloneTag) : Timer(o) {}
  ~Timer() override;
  FORMS_PROPERTY_ACCESSORS(FORMS_TIMER_PROPERTIES)

  long Interval() const { return interval_; }
  // 0..65535 (else 380); setting it (even to the same value) restarts the count.
  void SetInterval(long ms);
  void SetEnabled(bool e) override;
  // Whether it counts now (enabled, interval above 0).
  bool Running() const { return Enabled() && interval_ > 0; }

  Event<> OnTimer;

 protected:
  Timer(const Timer& o);
 private:
  long interval_ = 0;
};

// A timer without a control: `callback` runs every `interval` milliseconds; setting the same
// (hwnd, id) again restarts it. Returns the id.
uintptr_t SetTimer(long hwnd, uintptr_t id, uint32_t interval, std::function<void()> callback);
bool KillTimer(long hwnd, uintptr_t id);

}  // namespace forms
