/*
 * Throws failures as IoFailure and passes caught ones to the run-time error reporters.
 */
#include "recio/io/io_failure.h"

namespace recio {

void raise_io_failure(int32_t number, ErrorLabel label, std::string_view unit_name, std::string_view message) {
  // The views are copied into strings, since their text may be gone once the stack unwinds.
  throw IoFailure{number, label, std::string(unit_name), std::string(message)};
}

void report_io_failure(const IoFailure& failure) {
  raise_run_time_error(failure.number, failure.label, failure.unit_name, failure.message);
}

void write_io_failure_report(const IoFailure& failure) {
  write_run_time_error_report(failure.number, failure.label, failure.unit_name, failure.message);
}

}  // namespace recio
