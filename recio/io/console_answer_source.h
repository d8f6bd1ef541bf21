#pragma once
// The console input as a prompt outside a statement reads its answer: first what the console
// input unit has read ahead and not used (redirected input is read in blocks), then byte by
// byte from standard input, so that nothing after the answer's line is taken from the console
// input unit's later records.

#include <cstdint>

#include "recio/edit/character_source.h"
#include "recio/io/unit.h"
#include "recio/rt/run_time_error.h"

namespace recio {

// One answer line per source. When the input ends inside a line, the line ends there; when
// it ends before the line's first character, the source fails with end of file (6501); a
// failed read fails it with 6500. Its errors carry the label and the console's name "CON".
class ConsoleAnswerSource final : public CharacterSource {
 public:
  ConsoleAnswerSource(Unit& console_input, ErrorLabel label);
  ~ConsoleAnswerSource();
  ConsoleAnswerSource(const ConsoleAnswerSource&) = delete;
  ConsoleAnswerSource& operator=(const ConsoleAnswerSource&) = delete;

  void skip_rest_of_record() override;
  [[noreturn]] void fail(int32_t number) override;

 private:
  void refill() override;
  // While the characters at hand are the unit's read-ahead, gives the unit its position back.
  void give_back_position();

  Unit& console_;
  ErrorLabel label_;
  bool in_unit_buffer_ = true;
  bool at_line_start_ = true;
  const char* window_start_ = nullptr;
  char byte_ = 0;
};

}  // namespace recio
