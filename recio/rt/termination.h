#pragma once
// The end of the process: after the main routine returns, and after a report.

#include <cstdint>

namespace recio {

// The I/O library's share of the end: closes every unit, and checks that the program left
// no statement unfinished when its main routine returned. Returns false when it reported an
// error, which makes the status 1.
using EndOfRunWork = bool (*)(bool main_returned);
void set_end_of_run_work(EndOfRunWork work);

// After a reported error: does the end-of-run work and leaves the process with the status.
// The end-of-run work runs once: an error reported while it runs leaves at once with status 1.
[[noreturn]] void end_program(int status);

// After the main routine has returned with its result.
[[noreturn]] void end_program_after_main(int result);

// Leaves the process at once with the status: no unit is closed.
[[noreturn]] void leave_process(int status);

// How a test takes over the end of the process: called instead of leaving it.
using ProcessExit = void (*)(int status);
void set_process_exit(ProcessExit exit_hook);

}  // namespace recio
