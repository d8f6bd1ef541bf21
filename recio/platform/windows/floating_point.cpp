#include "recio/platform/floating_point.h"

#include <cfenv>
#include <float.h>
#include <xmmintrin.h>

#include "recio/platform/windows/handles.h"

namespace recio::platform {
namespace {

TrapHandler current_handler = nullptr;
// What arming replaced, given back by disarming: the host's floating-point environment and
// its control word.
bool armed = false;
std::fenv_t replaced_environment;
unsigned int replaced_control = 0;

// The traps armed: invalid operation, division by zero and overflow.
constexpr unsigned int trapped_masks = _EM_INVALID | _EM_ZERODIVIDE | _EM_OVERFLOW;

// MXCSR: exception flags in bits 0-5, their masks in bits 7-12.
constexpr uint32_t mxcsr_flags = 0x3f;
constexpr uint32_t mxcsr_trapped_masks = (1u << 7) | (1u << 9) | (1u << 10);

// The cause of a trap from the exception the system raised; a trap of several at once is
// told by the first of the armed ones whose flag the SSE status shows.
TrapCause cause_of(const EXCEPTION_RECORD& record, const CONTEXT& context) {
  switch (record.ExceptionCode) {
    case STATUS_FLOAT_INVALID_OPERATION: return TrapCause::invalid_operation;
    case STATUS_FLOAT_DIVIDE_BY_ZERO:
    case STATUS_INTEGER_DIVIDE_BY_ZERO: return TrapCause::division_by_zero;
    case STATUS_FLOAT_OVERFLOW: return TrapCause::overflow;
    case STATUS_FLOAT_UNDERFLOW: return TrapCause::underflow;
    case STATUS_FLOAT_INEXACT_RESULT: return TrapCause::inexact_result;
    case STATUS_FLOAT_DENORMAL_OPERAND: return TrapCause::denormal_operand;
    default: break;
  }
  const uint32_t flags = context.MxCsr;
  if ((flags & 0x01u) != 0) return TrapCause::invalid_operation;
  if ((flags & 0x04u) != 0) return TrapCause::division_by_zero;
  if ((flags & 0x08u) != 0) return TrapCause::overflow;
  return TrapCause::unknown;
}

bool is_arithmetic_trap(DWORD code) {
  switch (code) {
    case STATUS_FLOAT_INVALID_OPERATION:
    case STATUS_FLOAT_DIVIDE_BY_ZERO:
    case STATUS_INTEGER_DIVIDE_BY_ZERO:
    case STATUS_FLOAT_OVERFLOW:
    case STATUS_FLOAT_UNDERFLOW:
    case STATUS_FLOAT_INEXACT_RESULT:
    case STATUS_FLOAT_DENORMAL_OPERAND:
    case STATUS_FLOAT_STACK_CHECK:
    case STATUS_FLOAT_MULTIPLE_FAULTS:
    case STATUS_FLOAT_MULTIPLE_TRAPS: return true;
    default: return false;
  }
}

LONG WINAPI on_exception(EXCEPTION_POINTERS* exception) {
  if (!is_arithmetic_trap(exception->ExceptionRecord->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  const TrapCause cause = cause_of(*exception->ExceptionRecord, *exception->ContextRecord);
  // The handler ends the process; should it return, the system's own handling goes on.
  if (current_handler != nullptr) current_handler(cause);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void arm_floating_point_traps(TrapHandler handler) {
  static bool handler_added = false;
  current_handler = handler;
  if (!handler_added) AddVectoredExceptionHandler(1, on_exception);
  handler_added = true;
  if (!armed) {
    std::fegetenv(&replaced_environment);
    replaced_control = _controlfp(0, 0);
    armed = true;
  }
  _clearfp();
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_TONEAREST);
  // The control word of both units, the x87 and the SSE: the armed exceptions unmasked.
  _controlfp(_MCW_EM & ~trapped_masks, _MCW_EM);
}

void disarm_floating_point_traps() {
  if (!armed) return;
  armed = false;
  // The vectored handler stays and passes every exception on while nothing is armed.
  current_handler = nullptr;
  // Flags raised during the run are not the host's.
  _clearfp();
  std::fesetenv(&replaced_environment);
  _controlfp(replaced_control, _MCW_EM | _MCW_RC);
}

TrapsHeld::TrapsHeld() {
  saved_control_ = _mm_getcsr();
  _mm_setcsr(saved_control_ | mxcsr_trapped_masks);
}

TrapsHeld::~TrapsHeld() {
  // Flags raised while held must not fire once the traps are back.
  _mm_setcsr(saved_control_ & ~mxcsr_flags);
}

}  // namespace recio::platform
