// Event slots of forms and controls. A slot holds one handler; copying a control (a new member
// of a control array) gives it empty slots, so handlers are installed per member (see
// ControlArray::OnEach). Raising an empty slot does nothing.
#pragma once

#include <functional>
#include <utility>

namespace forms {

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  template <class F>
  Event& operator=(F&& handler) {
    fn_ = std::function<void(Args...)>(std::forward<F>(handler));
    return *this;
  }
  Event& operator=(std::nullptr_t) {
    fn_ = nullptr;
    return *this;
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(Args... args) const {
    if (fn_) fn_(std::forward<Args>(args)...);
  }

 private:
  std::function<void(Args...)> fn_;
};

}  // namespace forms
