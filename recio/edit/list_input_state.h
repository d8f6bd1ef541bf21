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
  char value_text[value_text_capacity];
};

}  // namespace recio
