#pragma once
// Start-up: what runs before the program's main routine.

#include "recio/rt/termination.h"

namespace recio {

// The I/O library's share of the run, handed over by the process entry: its set-up (the
// console units and the empty unit table) and its end-of-run work.
struct IoLibrary {
  void (*set_up)();
  EndOfRunWork end_of_run;
};

// The standard streams that are closed opened on the null device, the command line kept
// for file names, the I/O library set up, the floating-point traps armed.
void start_up(int argc, char** argv, const IoLibrary& io);

// A run that gives its status back instead of ending the process: the start-up as above,
// after which an error reported ends the run by throwing RunEnded to its caller (a
// floating-point trap still ends the process). An error of the start-up itself throws too.
void start_returning_run(int argc, char** argv, const IoLibrary& io);
// Its end: the end-of-run work (unless an error raised by it came first), the arrays it
// allocated released, the command line forgotten and the floating-point state of before the
// run given back. Returns status, or 1 when an error was reported in the run.
int finish_returning_run(int status);

// Whether a run has started and not ended: one of the process entry, or one that returns.
bool run_started();

// Calls the main routine once under the start-up, and ends the process with its result.
[[noreturn]] void run_program(int argc, char** argv, int (*main_routine)(), const IoLibrary& io);

}  // namespace recio
