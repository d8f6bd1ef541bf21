#pragma once
// A failure met by the work of an I/O call, on its way back to that call.
//
// Every call into the I/O library that can fail (the statement calls, OPEN, the set-up and
// the closing of the units) catches it and decides: a statement that asked for error return
// gets the number back, anything else is reported. Nothing below those calls reports an
// error itself, and nothing outside them sees an IoFailure.

#include <cstdint>
#include <string>
#include <string_view>

#include "recio/rt/run_time_error.h"

namespace recio {

struct IoFailure {
  int32_t number = 0;
  ErrorLabel label = ErrorLabel::generic;
  std::string unit_name;  // for statement labels
  std::string message;    // empty: the message of the number
  bool failed_write = false;  // a write to the unit's descriptor failed
};

// Stops the work in progress with the failure.
[[noreturn]] void raise_io_failure(int32_t number, ErrorLabel label, std::string_view unit_name = {},
                                   std::string_view message = {});

// Reports the failure and ends the program with status 1.
[[noreturn]] void report_io_failure(const IoFailure& failure);

// Reports the failure and goes on.
void write_io_failure_report(const IoFailure& failure);

// Runs work that has no statement to hand a failure back to: a failure is reported.
template <typename Work>
void run_reporting_failures(Work work) {
  try {
    work();
  } catch (const IoFailure& failure) {
    report_io_failure(failure);
  }
}

}  // namespace recio
