#pragma once
// Floating-point trap control: which exceptions stop the program, and the handler that names
// the cause of a trap.

#include <cstdint>

namespace recio::platform {

enum class TrapCause : uint8_t {
  invalid_operation,
  denormal_operand,
  division_by_zero,
  overflow,
  underflow,
  inexact_result,
  unknown,
};

using TrapHandler = void (*)(TrapCause cause);

// Invalid operation, division by zero and overflow trap; denormal operands, underflow and
// inexact results give their default results. Rounding stays to nearest. Pending flags are
// cleared. Every trap reaches the handler with its cause.
void arm_floating_point_traps(TrapHandler handler);

// Gives back the floating-point environment and the handling of the trap signal that the
// first arming replaced (a host's own, at the end of a run that returns its status).
void disarm_floating_point_traps();

// Holds the traps off while a math-library routine runs, so that it can report its own
// errors; the armed state comes back when the holder goes.
class TrapsHeld {
 public:
  TrapsHeld();
  ~TrapsHeld();
  TrapsHeld(const TrapsHeld&) = delete;
  TrapsHeld& operator=(const TrapsHeld&) = delete;

 private:
  uint32_t saved_control_ = 0;
};

}  // namespace recio::platform
