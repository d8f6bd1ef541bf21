#include "recio/rt/termination.h"

#include <unistd.h>

#include "recio/io/unit_table.h"

namespace recio {
namespace {

bool termination_flag = false;
int chosen_status = 0;
ProcessExit process_exit_hook = nullptr;

}  // namespace

bool termination_started() { return termination_flag; }

void set_process_exit(ProcessExit exit_hook) { process_exit_hook = exit_hook; }

void leave_process(int status) {
  if (process_exit_hook != nullptr) process_exit_hook(status);
  _exit(status);
}

void end_program(int status) {
  // An error raised while the units are being closed is reported and ends the work here,
  // with the status chosen first.
  if (termination_flag) leave_process(chosen_status);
  termination_flag = true;
  chosen_status = status;
  close_all_units();
  leave_process(status);
}

}  // namespace recio
