// A run under recio that gives its status back: run_main and RunScope, for a host that keeps its
// own main.
#include <stdexcept>

#include "recio/io/io_statement.h"
#include "recio/io/unit_table.h"
#include "recio/recio.h"
#include "recio/rt/startup.h"

namespace recio {
namespace {

constexpr IoLibrary io_library{set_up_units, end_of_run};

}  // namespace

RunScope::RunScope(int argc, char** argv) {
  // The process entry's run, or another returning one.
  if (run_started()) throw std::logic_error("recio: a run is already in progress");
  try {
    start_returning_run(argc, argv, io_library);
  } catch (const RunEnded&) {
    // The start-up itself failed (its report is written): the run is over before it began.
    finish();
    throw;
  }
}

RunScope::~RunScope() { finish(); }

int RunScope::finish(int status) {
  if (finished_) return status_;
  finished_ = true;
  status_ = finish_returning_run(status);
  return status_;
}

int run_main(int (*main_routine)(), int argc, char** argv) {
  RunScope run(argc, argv);
  int result = 0;
  try {
    result = main_routine();
  } catch (const RunEnded&) {
    // The report is written; finish gives status 1.
  }
  return run.finish(result);
}

}  // namespace recio
