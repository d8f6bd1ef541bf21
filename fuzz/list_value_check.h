#pragma once
// What the list-directed input targets share: the codes an input statement may return, and
// the value check (value texts cut from the data, typed joined by a separator, each item
// read must get what convert_integer or convert_real gives for its text, bit for bit, or
// stop with the conversion's error).

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_console.h"
#include "recio/edit/list_input_state.h"
#include "recio/edit/number_conversion.h"
#include "recio/recio.h"

namespace recio::fuzzing {

constexpr size_t max_checked_values = 64;
constexpr int32_t error_value_too_long = 6511;

inline bool is_expected_list_input_code(int32_t code) {
  static constexpr int32_t codes[] = {0,    -1,   6100, 6101, 6102, 6103, 6104, 6302, 6303,
                                      6405, 6407, 6500, 6502, 6503, 6504, error_value_too_long};
  for (int32_t expected : codes) {
    if (code == expected) return true;
  }
  return false;
}

inline bool separates_or_quotes(uint8_t c) {
  switch (c) {
    case '\r': case '\n': case ' ': case '\t': case ',': case '/': case '*':
    case '\'': case '"': case '(': case ')': case 0x1a:
      return true;
    default:
      return false;
  }
}

// The data cut at blanks, each piece stripped of the characters that separate or quote
// values; at most max_checked_values texts.
inline std::vector<std::string> value_texts(const uint8_t* data, size_t size) {
  std::vector<std::string> texts(1);
  for (size_t i = 0; i < size && texts.size() <= max_checked_values; ++i) {
    if (data[i] == ' ') {
      if (!texts.back().empty()) texts.emplace_back();
    } else if (!separates_or_quotes(data[i])) {
      texts.back().push_back(static_cast<char>(data[i]));
    }
  }
  if (texts.back().empty()) texts.pop_back();
  if (texts.size() > max_checked_values) texts.resize(max_checked_values);
  return texts;
}

inline constexpr std::array<const char*, 6> value_separators = {" ", ",", " , ", "\n", "\r\n", "\t"};

// The texts as typed: joined by the separator the byte chooses, ended by a line feed.
inline std::string typed_values(const std::vector<std::string>& texts, uint8_t separator_choice) {
  const std::string separator = value_separators[separator_choice % value_separators.size()];
  std::string typed;
  for (const std::string& text : texts) {
    if (!typed.empty()) typed += separator;
    typed += text;
  }
  typed += '\n';
  return typed;
}

// Reads the next item of the statement in progress as a real or an integer and checks it
// against the conversion of its text. Returns the item's code.
inline int32_t read_checked_item(bool real, const std::string& text) {
  const int length = static_cast<int>(text.size());
  const bool too_long = length > value_text_capacity;
  int32_t got;
  int32_t expected_error;
  if (real) {
    float value = 9.0f;
    got = get_real(&value);
    RealConversion expected = convert_real(text.data(), length);
    expected_error = too_long ? error_value_too_long : expected.error;
    if (got == 0 && expected_error == 0 && std::memcmp(&value, &expected.value, sizeof value) != 0) {
      property_failed("a real read differs from the conversion of its text");
    }
  } else {
    int32_t value = 0;
    got = get_integer(&value);
    IntegerConversion expected = convert_integer(text.data(), length);
    expected_error = too_long ? error_value_too_long : expected.error;
    if (got == 0 && expected_error == 0 && value != expected.value) {
      property_failed("an integer read differs from the conversion of its text");
    }
  }
  if (got != expected_error) property_failed("an item returned another code than its conversion");
  return got;
}

// Reads one statement's items, reals or integers as the setting chooses, into values that
// held 9.0 and 0; a stored real must be finite. Returns the statement's first code, starting
// from the code of its begin call.
template <typename Setting>
int32_t read_chosen_items(const Setting& setting, size_t statement, int items, int32_t code) {
  for (int item = 0; item < items; ++item) {
    if (setting.item_is_real(static_cast<int>(statement), item)) {
      float value = 9.0f;
      int32_t got = get_real(&value);
      if (got == 0 && !std::isfinite(value)) property_failed("a stored real is not finite");
      code = code != 0 ? code : got;
    } else {
      int32_t value = 0;
      int32_t got = get_integer(&value);
      code = code != 0 ? code : got;
    }
  }
  return code;
}

}  // namespace recio::fuzzing
