#pragma once
// The one way out of a program after a failure: the run-time error report.

#include <cstdint>
#include <span>
#include <string_view>

namespace recio {

// What was running when the error came; the report writes its text after the number.
enum class ErrorLabel : uint8_t {
  generic,
  close,
  write,
  endfile,
  inquire,
  locking,
  open,
  read,
  rewind,
  backspace,
  eof,
  unnamed_statement,
  debug,
  allocate,
  deallocate,
  beginthread,
  math,
  count,  // the number of labels, not a label: the report's table has a row for each
};

// Reports the error on standard error and ends the program with status 1, always: whether
// a statement gets an error back instead is decided by the statement call whose work failed,
// before it gets here. unit_name is the name of the statement's unit for statement labels
// (the file being connected for OPEN); message, when not empty, stands in place of the
// message of the number. While the program is already ending, the report is written and the
// rest of the end-of-program work is abandoned.
[[noreturn]] void raise_run_time_error(int32_t number, ErrorLabel label,
                                       std::string_view unit_name = {},
                                       std::string_view message = {});

// Writes the report of the error on standard error and goes on: for work that must finish
// after a failure (closing the remaining units) and chooses the status itself.
void write_run_time_error_report(int32_t number, ErrorLabel label, std::string_view unit_name = {},
                                 std::string_view message = {});

// The bytes of a report, without writing them: the frame shared by every error.
// Returns the length written into out (capacity report_capacity).
constexpr int report_capacity = 1024;
int format_report(char* out, int32_t number, ErrorLabel label, std::string_view unit_name,
                  std::string_view message);

// The name of a statement label as the report shows it ("READ" for ": READ("); empty for
// the other labels and the unnamed statement.
std::string_view statement_label_name(ErrorLabel label);

// The one-line message of a run-time error number; "M" numbers are looked up with math true.
std::string_view error_message(int32_t number, bool math);

// A row of the table of run-time errors.
struct ErrorDescription {
  int32_t number;
  std::string_view message;  // the one-line message of the report
  std::string_view when;     // when it is raised, for the error reference
};

// Every error number of the library, sorted: the "F" numbers, or with math true the "M" ones.
std::span<const ErrorDescription> error_table(bool math);

}  // namespace recio
