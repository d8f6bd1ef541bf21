// The list-directed scanner on a text in memory: what it takes from its source, where it
// leaves the read position, and the value text it builds, whatever pieces the text comes in.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "recio/edit/character_source.h"
#include "recio/edit/list_input.h"

namespace recio {
namespace {

struct SourceFailed {
  int32_t number;
};

// A text handed to the scanner piece_size characters at a time; its end is end of file.
class TextSource final : public CharacterSource {
 public:
  TextSource(std::string text, size_t piece_size)
      : text_(std::move(text)), piece_size_(piece_size) {}

  void skip_rest_of_record() override {
    while (peek() != '\n') take();
    take();
  }
  [[noreturn]] void fail(int32_t number) override { throw SourceFailed{number}; }

  // Characters taken so far.
  size_t taken() const { return next_ == nullptr ? 0 : static_cast<size_t>(next_ - text_.data()); }

 private:
  void refill() override {
    const size_t start = end_ == nullptr ? 0 : static_cast<size_t>(end_ - text_.data());
    if (start == text_.size()) fail(6501);
    next_ = text_.data() + start;
    end_ = next_ + std::min(piece_size_, text_.size() - start);
  }

  std::string text_;
  size_t piece_size_;
};

constexpr size_t piece_sizes[] = {1, 2, 3, 7, 1000};

// Reads n reals (each 9 before) from the text; the error, if the source failed, else 0.
int32_t read_reals(TextSource& source, ListInputState& state, std::vector<float>& values, int n) {
  values.assign(static_cast<size_t>(n), 9.0f);
  start_list_input(state, true);
  try {
    for (float& value : values) read_list_real(source, state, &value);
  } catch (const SourceFailed& failed) {
    return failed.number;
  }
  return 0;
}

struct ScanCase {
  std::string text;
  std::vector<float> values;
  size_t taken;  // where the read position is left after the last value
};

TEST(ListScanner, values_and_read_position_do_not_depend_on_how_the_text_is_cut) {
  const ScanCase cases[] = {
      // A blank separator is taken; the next value's blanks are not.
      {"1.25 -3  4\n", {1.25f, -3}, 8},
      {"1.25,,4\n", {1.25f, 9, 4}, 8},
      // A value ended by its record end leaves the position after that record.
      {"1\n\n  2\n3\n", {1, 2}, 7},
      // A carriage return ends the record: the rest of its line goes with it.
      {"1\r7\n2\n", {1, 2}, 6},
      // Repeat counts take no characters for their later items.
      {"2*7.5 , 1.5-2\n", {7.5f, 7.5f, 0.015f}, 14},
      // After a slash, no item takes anything.
      {" 5 /9\n", {5, 9, 9}, 4},
      // A run of 520 value characters is still a value.
      {"1." + std::string(518, '0') + " 2\n", {1}, 521},
      // Exponents, signs and a point at either end; a slash right after a number.
      {"1.5E+05 2.5e-3,\n", {150000, 0.0025f}, 15},
      {"  +7.  -0.5\n", {7, -0.5f}, 12},
      {"5/ 9\n", {5, 9}, 2},
  };
  for (const ScanCase& c : cases) {
    for (size_t piece : piece_sizes) {
      TextSource source(c.text, piece);
      ListInputState state;
      std::vector<float> values;
      const int n = static_cast<int>(c.values.size());
      ASSERT_EQ(read_reals(source, state, values, n), 0) << c.text << " in pieces of " << piece;
      EXPECT_EQ(values, c.values) << c.text << " in pieces of " << piece;
      EXPECT_EQ(source.taken(), c.taken) << c.text << " in pieces of " << piece;
    }
  }
}

struct FormCase {
  const char* text;
  ValueForm form;
  const char* value_text;
  char separator;
};

TEST(ListScanner, quoted_and_parenthesized_values_keep_their_text) {
  const FormCase cases[] = {
      {"'a''b',\n", ValueForm::quoted, "a'b", ','},
      {"\"it's\"/\n", ValueForm::quoted, "it's", '/'},
      // The record end inside quotes is passed, and the next record's first character with it.
      {"'ab\nXcd' 5\n", ValueForm::quoted, "abcd", ' '},
      {"( 1.5 , -2 ) 5\n", ValueForm::parenthesized, "1.5,-2", ' '},
      // A quote or parenthesis inside a plain value is one of its characters.
      {"ab'c(d 5\n", ValueForm::plain, "ab'c(d", ' '},
  };
  for (const FormCase& c : cases) {
    for (size_t piece : piece_sizes) {
      TextSource source(c.text, piece);
      ListInputState state;
      std::vector<float> values;
      // A number takes only a plain value: the others are refused once they are complete.
      const int32_t expected = c.form == ValueForm::plain ? 6103 : 6504;
      EXPECT_EQ(read_reals(source, state, values, 1), expected)
          << c.text << " in pieces of " << piece;
      EXPECT_EQ(state.value_form, c.form) << c.text;
      EXPECT_EQ(std::string(state.value_text, static_cast<size_t>(state.value_length)),
                c.value_text)
          << c.text << " in pieces of " << piece;
      EXPECT_EQ(state.last_separator, c.separator) << c.text << " in pieces of " << piece;
    }
  }
}

// A number that runs on into characters a real cannot hold is one bad value, however the
// text is cut.
TEST(ListScanner, a_number_run_on_into_other_characters_is_refused_whole) {
  const std::pair<const char*, int32_t> cases[] = {
      {"1.5E 2\n", 6103}, {"1.5x 2\n", 6103},      {"- 2\n", 6103},
      {"1.5E+05.5\n", 6103}, {"1.5'a' 2\n", 6103}, {"1e99 2\n", 6104},
  };
  for (const auto& [text, error] : cases) {
    for (size_t piece : piece_sizes) {
      TextSource source(text, piece);
      ListInputState state;
      std::vector<float> values;
      EXPECT_EQ(read_reals(source, state, values, 2), error) << text << " in pieces of " << piece;
      EXPECT_EQ(values[0], 9.0f) << text << " in pieces of " << piece;
    }
  }
}

TEST(ListScanner, a_value_longer_than_its_text_room_fails_with_nothing_taken_beyond_it) {
  for (size_t piece : piece_sizes) {
    TextSource source(std::string(600, '7') + "\n", piece);
    ListInputState state;
    std::vector<float> values;
    EXPECT_EQ(read_reals(source, state, values, 1), 6511) << piece;
    EXPECT_EQ(source.taken(), 520u) << piece;
  }
}

TEST(ListScanner, the_end_of_the_text_inside_a_statement_is_end_of_file) {
  for (size_t piece : piece_sizes) {
    TextSource source("1 2\n", piece);
    ListInputState state;
    std::vector<float> values;
    EXPECT_EQ(read_reals(source, state, values, 3), 6501) << piece;
    EXPECT_EQ(values, (std::vector<float>{1, 2, 9})) << piece;
  }
}

}  // namespace
}  // namespace recio
