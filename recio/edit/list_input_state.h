#pragma once
// The state of a list-directed input statement, renewed for every statement.

#include <cstdint>

namespace recio {

// The longest value text a list-directed value may have.
constexpr int value_text_capacity = 520;

enum class ValueForm : uint8_t { plain, parenthesized, quoted };

struct ListInputState {
  char last_separator = ',';    // ',', ' ' or '/'
  int32_t repeat_left = 0;      // further items that receive value_text
  int value_length = 0;
  ValueForm value_form = ValueForm::plain;
  bool record_ended_in_value = false;  // the last value was ended by its record's end
  // The source's records end at their first LF and the next one follows it among the
  // characters at hand: a file's block, but not a typed line (one record at hand) nor an
  // internal file's record (an LF in it ends its values and the rest of it is skipped).
  bool records_end_at_line_feeds = false;
  char value_text[value_text_capacity];
};

}  // namespace recio
