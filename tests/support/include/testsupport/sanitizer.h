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

namespace testsupport {

inline constexpr bool kAddressSanitized = TESTSUPPORT_ADDRESS_SANITIZED != 0;

}  // namespace testsupport
