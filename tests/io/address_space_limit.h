#pragma once
// A limit on the address space of a test's child process, so that storage cannot be had.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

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

// Leaves the process room for `more` bytes beyond the address space it holds now.
inline void limit_address_space_to_current_and(rlim_t more) {
  long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  if (pages == 0) _exit(2);
  limit_address_space_to(static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + more);
}

}  // namespace recio::testing
