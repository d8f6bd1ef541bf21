#pragma once
// A limit on the address space of a test's child process, so that storage cannot be had.

#include <sys/resource.h>

namespace recio::testing {

// The address sanitizer reserves far more address space than any limit a test would set.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_space_limit_works = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool address_space_limit_works = false;
#else
constexpr bool address_space_limit_works = true;
#endif
#else
constexpr bool address_space_limit_works = true;
#endif

inline void limit_address_space_to(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_AS, &limit);
}

}  // namespace recio::testing
