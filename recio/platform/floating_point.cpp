#include "recio/platform/floating_point.h"

#include <cfenv>
#include <csignal>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace recio::platform {
namespace {

TrapHandler current_handler = nullptr;
// What arming replaced, given back by disarming: the host's handler of the signal and its
// floating-point environment.
bool armed = false;
struct sigaction replaced_action;
std::fenv_t replaced_environment;

TrapCause cause_of(int code) {
  switch (code) {
    case FPE_FLTINV: return TrapCause::invalid_operation;
    case FPE_FLTDIV: return TrapCause::division_by_zero;
    case FPE_FLTOVF: return TrapCause::overflow;
    case FPE_FLTUND: return TrapCause::underflow;
    case FPE_FLTRES: return TrapCause::inexact_result;
    case FPE_INTDIV: return TrapCause::division_by_zero;
    default: return TrapCause::unknown;
  }
}

void on_floating_point_signal(int, siginfo_t* info, void*) {
  TrapCause cause = cause_of(info != nullptr ? info->si_code : 0);
  if (current_handler != nullptr) current_handler(cause);
  // The handler ends the process; should it return, the default action ends it.
  signal(SIGFPE, SIG_DFL);
  raise(SIGFPE);
}

constexpr int trapped_exceptions = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

#if defined(__x86_64__) || defined(__i386__)
// MXCSR: exception flags in bits 0-5, their masks in bits 7-12.
constexpr uint32_t mxcsr_flags = 0x3f;
constexpr uint32_t mxcsr_mask_invalid = 1u << 7;
constexpr uint32_t mxcsr_mask_divide = 1u << 9;
constexpr uint32_t mxcsr_mask_overflow = 1u << 10;
constexpr uint32_t mxcsr_trapped_masks = mxcsr_mask_invalid | mxcsr_mask_divide | mxcsr_mask_overflow;
#endif

}  // namespace

void arm_floating_point_traps(TrapHandler handler) {
  current_handler = handler;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = on_floating_point_signal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  if (!armed) {
    std::fegetenv(&replaced_environment);
    sigaction(SIGFPE, &action, &replaced_action);
    armed = true;
  } else {
    sigaction(SIGFPE, &action, nullptr);
  }

  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_TONEAREST);
  feenableexcept(trapped_exceptions);
}

void disarm_floating_point_traps() {
  if (!armed) return;
  armed = false;
  current_handler = nullptr;
  // Flags raised during the run are not the host's.
  std::fesetenv(&replaced_environment);
  sigaction(SIGFPE, &replaced_action, nullptr);
}

TrapsHeld::TrapsHeld() {
#if defined(__x86_64__) || defined(__i386__)
  saved_control_ = _mm_getcsr();
  _mm_setcsr(saved_control_ | mxcsr_trapped_masks);
#else
  saved_control_ = static_cast<uint32_t>(fedisableexcept(trapped_exceptions));
#endif
}

TrapsHeld::~TrapsHeld() {
#if defined(__x86_64__) || defined(__i386__)
  // Flags raised while held must not fire once the traps are back.
  _mm_setcsr(saved_control_ & ~mxcsr_flags);
#else
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(static_cast<int>(saved_control_));
#endif
}

}  // namespace recio::platform
