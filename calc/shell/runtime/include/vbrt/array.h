// A one-dimensional array with the runtime's bounds: LBound..UBound, ReDim with or without
// Preserve, and Subscript out of range for an index outside the bounds.
#pragma once

#include <utility>
#include <vector>

#include "vbrt/error.h"

namespace vbrt {

template <class T>
class Array {
 public:
  Array() = default;
  Array(long lower, long upper) { ReDim(lower, upper); }

  long LBound() const { return lower_; }
  long UBound() const { return lower_ + static_cast<long>(items_.size()) - 1; }
  long Count() const { return static_cast<long>(items_.size()); }

  T& operator()(long i) { return items_[slot(i)]; }
  const T& operator()(long i) const { return items_[slot(i)]; }

  // New bounds; without `preserve` every element is reset, with it the elements that keep
  // their index keep their value.
  void ReDim(long lower, long upper, bool preserve = false) {
    if (upper < lower - 1) Raise(kSubscriptOutOfRange);
    if (preserve && lower == lower_) {   // grown or cut at its end: amortised, as a vector grows
      items_.resize(static_cast<size_t>(upper - lower + 1));
      return;
    }
    std::vector<T> next(static_cast<size_t>(upper - lower + 1));
    if (preserve) {
      for (long i = lower; i <= upper; ++i)
        if (i >= lower_ && i <= UBound())
          next[static_cast<size_t>(i - lower)] = std::move(items_[static_cast<size_t>(i - lower_)]);
    }
    lower_ = lower;
    items_ = std::move(next);
  }
  void Erase() { items_.clear(); }

 private:
  size_t slot(long i) const {
    if (i < lower_ || i > UBound()) Raise(kSubscriptOutOfRange);
    return static_cast<size_t>(i - lower_);
  }
  long lower_ = 0;
  std::vector<T> items_;
};

}  // namespace vbrt
