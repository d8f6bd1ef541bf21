#include "recio/io/console_answer_source.h"

#include "recio/io/io_failure.h"
#include "recio/platform/descriptors.h"

namespace recio {
namespace {

// One byte from the descriptor: 1, 0 at the end of the input, -1 for a failed read.
int read_input_byte(int descriptor, char& c) {
  return static_cast<int>(platform::read_once(descriptor, &c, 1));
}

}  // namespace

ConsoleAnswerSource::ConsoleAnswerSource(Unit& console_input, ErrorLabel label)
    : console_(console_input), label_(label) {
  char* buffer = console_.buffer.get();
  // Only what the unit holds beyond its position is left to read.
  if (console_.buffer_position < console_.buffer_end) {
    next_ = buffer + console_.buffer_position;
    end_ = buffer + console_.buffer_end;
  }
  window_start_ = next_;
}

ConsoleAnswerSource::~ConsoleAnswerSource() { give_back_position(); }

void ConsoleAnswerSource::give_back_position() {
  if (!in_unit_buffer_ || next_ == nullptr) return;
  console_.buffer_position = static_cast<int>(next_ - console_.buffer.get());
}

void ConsoleAnswerSource::refill() {
  // Everything at hand has been taken: the last of it tells whether a line has begun.
  if (end_ != window_start_) at_line_start_ = end_[-1] == '\n';
  give_back_position();
  in_unit_buffer_ = false;
  const int got = read_input_byte(console_.input_descriptor(), byte_);
  if (got < 0) fail(6500);
  if (got == 0) {
    if (at_line_start_) fail(6501);
    byte_ = '\n';
  }
  next_ = window_start_ = &byte_;
  end_ = &byte_ + 1;
}

void ConsoleAnswerSource::skip_rest_of_record() {
  while (peek() != '\n') take();
  take();
}

void ConsoleAnswerSource::fail(int32_t number) {
  give_back_position();
  raise_io_failure(number, label_, "CON");
}

}  // namespace recio
