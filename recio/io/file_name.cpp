#include "recio/io/file_name.h"

#include <optional>

#include "recio/edit/integer_digits.h"
#include "recio/io/console_answer_source.h"
#include "recio/io/record_writing.h"
#include "recio/io/unit_table.h"
#include "recio/platform/descriptors.h"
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

// The name typed on one line of the console input, leading and trailing blanks removed; the
// line end (LF, with a CR before it) is not part of it. A name longer than a file name may be
// is kept one character too long, so that connecting it is refused, whatever the length of the
// line: no more of it is held.
std::string read_typed_name(CharacterSource& source) {
  std::string name;
  size_t blanks_after = 0;  // blanks seen after the last character kept
  for (;;) {
    const char c = static_cast<char>(source.peek());
    source.take();
    if (c == '\n') break;
    if (c == ' ') {
      if (!name.empty()) ++blanks_after;
      continue;
    }
    if (name.size() + blanks_after > max_file_name_length) continue;
    name.append(blanks_after, ' ');
    blanks_after = 0;
    name.push_back(c);
  }
  if (!name.empty() && name.back() == '\r') name.pop_back();
  if (name.size() > max_file_name_length) name.resize(max_file_name_length + 1);
  return trimmed_file_name(name);
}

}  // namespace

std::string trimmed_file_name(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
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
    std::string name = read_typed_name(source);
    if (!name.empty()) return name;
  }
}

}  // namespace recio
