#pragma once
// The statements the list-directed input targets run, on the console or on a file, and what
// they check:
//
// Free statements: input statements run until the input ends; every call must return 0, -1
// or an error number of list-directed input, and every real stored must be finite.
//
// Value check: value texts cut from the data, typed joined by a separator; one statement
// reads them all, and each item must get what convert_integer or convert_real gives for its
// text, bit for bit, or the statement must stop with the conversion's error.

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

constexpr int max_items_per_statement = 8;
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

// The statements a target's header chose.
struct ListStatements {
  int32_t unit = 0;
  bool non_advancing = false;  // ADVANCE='NO', with SIZE= when the caller asks for it
  int items = 0;               // per free statement
  uint8_t kinds = 0;           // one bit per item (1 real, 0 integer), rotated per statement
  bool item_is_real(int statement, int item) const {
    return ((kinds >> ((statement + item) % 8)) & 1) != 0;
  }
};

inline int32_t begin_list_input(const ListStatements& chosen, int32_t* size) {
  const int32_t flags = read_end_return | read_error_return;
  if (chosen.non_advancing) return begin_read(chosen.unit, nullptr, 0, "NO", 2, size, flags);
  return begin_read(chosen.unit, nullptr, 0, nullptr, 0, nullptr, flags);
}

// Reads one statement's items, reals or integers as chosen, into values that held 9.0 and 0;
// a stored real must be finite. Returns the statement's first code, starting from the code of
// its begin call.
inline int32_t read_chosen_items(const ListStatements& chosen, size_t statement, int items, int32_t code) {
  for (int item = 0; item < items; ++item) {
    if (chosen.item_is_real(static_cast<int>(statement), item)) {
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

// Free statements over input_size bytes, before_each() called before each statement. Only a
// console line can be over-long (6407), never a file's.
template <typename BeforeEach>
void run_free_statements(const ListStatements& chosen, size_t input_size, bool console_input,
                         BeforeEach before_each) {
  int items = chosen.items;
  // A non-advancing statement without items would consume nothing.
  if (chosen.non_advancing && items == 0) items = 1;
  // Every statement consumes at least one byte, or the line end supplied after the last line.
  const size_t statement_limit = input_size + 4;
  for (size_t statement = 0;; ++statement) {
    if (statement > statement_limit) property_failed("input statements stopped consuming their input");
    before_each();
    int32_t size = 0;
    int32_t code = begin_list_input(chosen, &size);
    code = read_chosen_items(chosen, statement, items, code);
    int32_t ended = end_statement();
    code = code != 0 ? code : ended;
    if (!is_expected_list_input_code(code) || (code == 6407 && !console_input)) {
      property_failed("an input statement returned an unknown code");
    }
    if (code == -1 || code == 6405) return;
  }
}

// The value check's statement over input that holds the texts as typed_values joined them;
// it reads every value in one go, so non-advancing input plays no part.
inline void check_values(ListStatements chosen, const std::vector<std::string>& texts) {
  chosen.non_advancing = false;
  if (begin_list_input(chosen, nullptr) != 0) property_failed("begin_read failed");
  for (size_t i = 0; i < texts.size(); ++i) {
    if (read_checked_item(chosen.item_is_real(0, static_cast<int>(i)), texts[i]) != 0) break;
  }
  int32_t ended = end_statement();
  if (ended != 0 && !is_expected_list_input_code(ended)) property_failed("end_statement returned an unknown code");
}

}  // namespace recio::fuzzing
