// Whether the tests (and the programs they run, built alike) run under the address sanitizer,
// which keeps freed memory in its quarantine and answers no heap statistics: sizes say nothing.
#pragma once

// 1 under the address sanitizer, else 0: for #if, where a test exists only with it (a leak check)
// or only without it.
#if defined(__SANITIZE_ADDRESS__)
#define TESTSUPPORT_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESTSUPPORT_ADDRESS_SANITIZED 1
#endif
#endif
#ifndef TESTSUPPORT_ADDRESS_SANITIZED
#define TESTSUPPORT_ADDRESS_SANITIZED 0
#endif

#include <malloc.h>

#include <cstddef>

#if TESTSUPPORT_ADDRESS_SANITIZED
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testsupport {

inline constexpr bool kAddressSanitized = TESTSUPPORT_ADDRESS_SANITIZED != 0;

// The bytes the process holds allocated now: the sanitizer's count under it, else malloc's.
inline size_t heldBytes() {
#if TESTSUPPORT_ADDRESS_SANITIZED
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

}  // namespace testsupport
