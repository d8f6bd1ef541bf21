#include "recio/io/file_name.h"

#include <optional>

#include "recio/edit/integer_digits.h"
#include "recio/io/console_answer_source.h"
#include "recio/io/record_writing.h"
#include "recio/io/unit_table.h"
#include "recio/platform/system_calls.h"
#include "recio/rt/command_line.h"

namespace recio {
namespace {

constexpr std::string_view prompt_text = "File name missing or blank - please enter file name\r\nUNIT ";
constexpr std::string_view prompt_end = "? ";
constexpr int standard_output = 1;
// A unit number in decimal: a sign and five digits.
constexpr int number_text_capacity = integer_text_capacity;

void write_standard_output(std::string_view text) {
  // The prompt is a courtesy: a console that refuses it leaves the name to be read anyway.
  platform::write_all(standard_output, text.data(), text.size());
}

std::string_view number_text(int32_t number, char (&out)[number_text_capacity]) {
  int length = 0;
  if (number < 0) out[length++] = '-';
  length += write_integer_digits(integer_magnitude(number), out + length);
  return {out, static_cast<size_t>(length)};
}

// One line of the console input. Keeps the first 260 characters and drops the rest of the
// line; the line end (LF, with a CR before it) is not part of it.
std::string read_name_line(CharacterSource& source) {
  std::string line;
  for (;;) {
    const char c = static_cast<char>(source.peek());
    source.take();
    if (c == '\n') break;
    if (line.size() < typed_name_capacity) line.push_back(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::string trimmed_file_name(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  text = text.substr(first, last - first + 1);
  return std::string(text.substr(0, max_file_name_length));
}

// When the console input ends while a name is awaited, there is no name to be had: the
// unit cannot be connected, and end of file (6501) is raised with the OPEN label naming the
// console, instead of asking for ever.
std::string ask_file_name(int32_t number) {
  while (std::optional<std::string> argument = next_unused_argument()) {
    std::string name = trimmed_file_name(*argument);
    if (!name.empty()) return name;
  }
  end_console_line(console_output_unit(), ErrorLabel::open);
  char digits[number_text_capacity];
  for (;;) {
    write_standard_output(prompt_text);
    write_standard_output(number_text(number, digits));
    write_standard_output(prompt_end);
    ConsoleAnswerSource source(console_input_unit(), ErrorLabel::open);
    std::string name = trimmed_file_name(read_name_line(source));
    if (!name.empty()) return name;
  }
}

}  // namespace recio
