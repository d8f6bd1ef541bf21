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
// In a run that returns its status, throws RunEnded instead.
[[noreturn]] void end_program(int status);

// After the main routine has returned with its result.
[[noreturn]] void end_program_after_main(int result);

// After the report of a floating-point trap: the end-of-run work, then the process ends with
// status 1, also in a run that returns its status (nothing can be unwound out of the
// signal handler soundly).
[[noreturn]] void end_process_after_trap();

// A run that gives its status back (run_main, RunScope): from here on end_program throws RunEnded
// to the run's caller instead of ending the process.
void begin_returning_run();
bool returning_run_in_progress();
// Does the end-of-run work, once, unless an error raised while it ran stopped it (after a
// reported error, as end_program does it); the run is over. Returns the status: status, or 1
// when an error was reported in the run or by the end-of-run work.
int end_returning_run(int status);

// Leaves the process at once with the status: no unit is closed.
[[noreturn]] void leave_process(int status);

// How a test takes over the end of the process: called instead of leaving it.
using ProcessExit = void (*)(int status);
void set_process_exit(ProcessExit exit_hook);

}  // namespace recio
