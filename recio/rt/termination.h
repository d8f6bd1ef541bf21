#pragma once
// The end of the process: after the main routine returns, and after a report.

#include <cstdint>

namespace recio {

// Set once the end-of-program work has begun; nothing clears it.
bool termination_started();

// Sets the termination flag, closes every unit (close_all_units) and leaves the process
// with the status.
[[noreturn]] void end_program(int status);

// Leaves the process at once with the status: no unit is closed.
[[noreturn]] void leave_process(int status);

// How a test takes over the end of the process: called instead of leaving it.
using ProcessExit = void (*)(int status);
void set_process_exit(ProcessExit exit_hook);

}  // namespace recio
