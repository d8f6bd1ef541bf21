#include "recio/rt/termination.h"

#include <cstdio>
#include <cstdlib>

#include "recio/recio.h"

namespace recio {
namespace {

bool termination_flag = false;
// The run was begun by run_main or a Run: it gives its status back instead of ending the
// process.
bool run_returns = false;
// An error was reported in the run that returns: its status is 1.
bool run_failed = false;
EndOfRunWork end_of_run_work = nullptr;
ProcessExit process_exit_hook = nullptr;

[[noreturn]] void end_run(int status, bool main_returned) {
  // An error raised while the end-of-run work runs has been reported: the run failed.
  if (termination_flag) leave_process(1);
  termination_flag = true;
  // What the program wrote through the C library's streams is not lost by leaving the
  // process without the C library's own exit.
  std::fflush(nullptr);
  if (end_of_run_work != nullptr && !end_of_run_work(main_returned)) status = 1;
  leave_process(status);
}

}  // namespace

void set_end_of_run_work(EndOfRunWork work) { end_of_run_work = work; }

void set_process_exit(ProcessExit exit_hook) { process_exit_hook = exit_hook; }

void leave_process(int status) {
  if (process_exit_hook != nullptr) process_exit_hook(status);
  std::_Exit(status);
}

void end_program(int status) {
  // The report is written; the rest of the routine is left by unwinding to the run's caller,
  // which does the end-of-run work (or, when the error came from that work, stops it).
  if (run_returns) {
    run_failed = true;
    throw RunEnded{status};
  }
  end_run(status, false);
}

void end_program_after_main(int result) { end_run(result, true); }

void end_process_after_trap() { end_run(1, false); }

void begin_returning_run() {
  termination_flag = false;
  run_failed = false;
  run_returns = true;
}

bool returning_run_in_progress() { return run_returns; }

int end_returning_run(int status) {
  // After a reported error the statement it stopped is no statement left unfinished.
  const bool main_returned = !run_failed;
  if (run_failed) status = 1;
  if (!termination_flag) {
    termination_flag = true;
    std::fflush(nullptr);
    try {
      if (end_of_run_work != nullptr && !end_of_run_work(main_returned)) status = 1;
    } catch (const RunEnded&) {
      // An error reported by the end-of-run work stops it: the run failed.
      status = 1;
    }
  }
  termination_flag = false;
  run_returns = false;
  run_failed = false;
  return status;
}

}  // namespace recio
