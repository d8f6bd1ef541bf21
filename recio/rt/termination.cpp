#include "recio/rt/termination.h"

#include <cstdio>
#include <cstdlib>

namespace recio {
namespace {

bool termination_flag = false;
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

void end_program(int status) { end_run(status, false); }

void end_program_after_main(int result) { end_run(result, true); }

}  // namespace recio
