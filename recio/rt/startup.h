#pragma once
// Start-up: what runs before the program's main routine.

namespace recio {

// The console units and the empty unit table, the command line kept for file names, the
// floating-point traps armed.
void start_up(int argc, char** argv);

// Calls the main routine once under the start-up, and ends the process with its result.
[[noreturn]] void run_program(int argc, char** argv, int (*main_routine)());

}  // namespace recio
