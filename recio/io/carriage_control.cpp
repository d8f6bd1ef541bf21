/*
 * Maps a control character to the bytes written ahead of its record, depending on the open line
 * for the console but not for files.
 */
#include "recio/io/carriage_control.h"

namespace recio {
namespace {

struct ConsoleControl {
  std::string_view line_open;
  std::string_view line_closed;
};

ConsoleControl console_control(char control) {
  switch (control) {
    case '+': return {"\r", "\r"};
    // An open line takes one CR LF to end it and another for the empty line.
    case '0': return {"\r\n\r\n", "\r\n"};
    case '1': return {"\r\n\f\r \r", "\r\n\f\r \r"};
    default: return {"\r\n", ""};
  }
}

}  // namespace

ConsolePrefix console_record_prefix(CarriageControl mode, bool line_open, char first) {
  if (mode == CarriageControl::list) return {line_open ? "\r\n" : "", 0};
  const ConsoleControl control = console_control(first);
  return {line_open ? control.line_open : control.line_closed, 1};
}

// With no blank owed, n must be at least 1; an owed blank leaves text and n unchanged.
char take_file_control_character(int& pending_blanks, const char*& text, int& n) {
  if (pending_blanks > 0) {
    --pending_blanks;
    return ' ';
  }
  --n;
  return *text++;
}

std::string_view file_control_sequence(char control) {
  switch (control) {
    case '0': return "\r\n";
    case '1': return "\f\r \r";
    default: return "";
  }
}

}  // namespace recio
