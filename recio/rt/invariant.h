#pragma once
// Invariants of our own code, checked where they are stated. A broken one is a fault of the
// library, never of the program or its input: it is not a run-time error, and nothing that
// outside input can bring about is checked here (that is raise_run_time_error's). The check
// writes one line naming the invariant and its place in the source to standard error and
// aborts the process.
//
// The checks are on in a build without NDEBUG (Debug) and wherever RECIO_CHECK_INVARIANTS is
// defined (the sanitizer and fuzzing builds); in Release and RelWithDebInfo they compile to
// nothing, so that the hot paths pay nothing for them.

#if defined(RECIO_CHECK_INVARIANTS) || !defined(NDEBUG)
#define RECIO_INVARIANT_CHECKS 1
#else
#define RECIO_INVARIANT_CHECKS 0
#endif

namespace recio {

// Whether RECIO_ASSERT checks in this build.
constexpr bool invariant_checks_on = RECIO_INVARIANT_CHECKS != 0;

// Reports the broken invariant (what it says, the condition as written, where) and aborts.
[[noreturn, gnu::cold]] void invariant_broken(const char* invariant, const char* condition,
                                              const char* file, int line) noexcept;

}  // namespace recio

// RECIO_ASSERT(condition, "what holds"): the condition must hold here. Off, the condition is
// not evaluated (but still compiled).
#if RECIO_INVARIANT_CHECKS
#define RECIO_ASSERT(condition, invariant) \
  ((condition) ? static_cast<void>(0) : ::recio::invariant_broken(invariant, #condition, __FILE__, __LINE__))
#else
#define RECIO_ASSERT(condition, invariant) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
