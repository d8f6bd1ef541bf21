#include "recio/rt/startup.h"

#include "recio/platform/floating_point.h"
#include "recio/platform/standard_streams.h"
#include "recio/rt/command_line.h"
#include "recio/rt/run_arrays.h"
#include "recio/rt/run_time_error.h"
#include "recio/rt/termination.h"

namespace recio {
namespace {

// The number each trap cause is reported with.
int32_t trap_number(platform::TrapCause cause) {
  switch (cause) {
    case platform::TrapCause::invalid_operation: return 6101;
    case platform::TrapCause::denormal_operand: return 6102;
    case platform::TrapCause::division_by_zero: return 6103;
    case platform::TrapCause::overflow: return 6104;
    case platform::TrapCause::underflow: return 6105;
    case platform::TrapCause::inexact_result: return 6106;
    case platform::TrapCause::unknown: return 6101;
  }
  return 6101;
}

// Runs in the signal handler: the run ends here, with its report and the end-of-run work,
// in every kind of run.
// From the start-up to the end of a run that returns; a run of the process entry ends with
// the process.
bool started = false;

void report_trap(platform::TrapCause cause) {
  write_run_time_error_report(trap_number(cause), ErrorLabel::math);
  end_process_after_trap();
}

}  // namespace

void start_up(int argc, char** argv, const IoLibrary& io) {
  started = true;
  // Without its standard streams the process cannot be run safely: a data file would take
  // the descriptor of the console output. Nothing has been written or opened yet.
  if (!platform::open_missing_standard_streams()) leave_process(1);
  keep_command_line(argc, argv);
  io.set_up();
  set_end_of_run_work(io.end_of_run);
  platform::arm_floating_point_traps(report_trap);
}

void start_returning_run(int argc, char** argv, const IoLibrary& io) {
  begin_returning_run();
  start_up(argc, argv, io);
}

int finish_returning_run(int status) {
  status = end_returning_run(status);
  release_arrays_of_run();
  keep_command_line(0, nullptr);
  platform::disarm_floating_point_traps();
  started = false;
  return status;
}

bool run_started() { return started; }

void run_program(int argc, char** argv, int (*main_routine)(), const IoLibrary& io) {
  start_up(argc, argv, io);
  int result = main_routine();
  end_program_after_main(result);
}

}  // namespace recio
