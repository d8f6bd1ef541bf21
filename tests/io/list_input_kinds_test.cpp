// List-directed input of the item kinds beside 4-byte integers and reals: 1- and 2-byte
// integers, 8-byte reals, logicals of every size, characters and complex values.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fake_system.h"
#include "recio/recio.h"

namespace recio {
namespace {

// Makes both the end of the file and errors come back as codes, so that one table can hold good
// and bad input without ending the process.
constexpr int32_t returns = read_end_return | read_error_return;

// Tests put their input in system.reads, and the default input unit takes its records from there.
class ListInputKinds : public testing::OnFakeSystem {};

TEST_F(ListInputKinds, logical_values) {
  struct Case {
    const char* typed;
    int32_t code;
    int32_t stored;  // 7: unchanged
  };
  // A null value succeeds and leaves the variable alone. Text that is no logical gives 6513, but a
  // quoted or parenthesised value gives 6518, even with a T inside. "2*T" offers two values, of
  // which the single item takes one.
  const Case cases[] = {
      {"T", 0, 1},    {".TRUE.", 0, 1},  {"true", 0, 1},   {"f", 0, 0},
      {".F", 0, 0},   {".false.", 0, 0}, {",", 0, 7},      {"X", 6513, 7},
      {"1", 6513, 7}, {"'T'", 6518, 7},  {"(T)", 6518, 7}, {"2*T", 0, 1},
  };
  for (const Case& c : cases) {
    system.reads = {std::string(c.typed) + "\n"};
    int32_t value = 7;
    ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, returns), 0);
    EXPECT_EQ(get_logical(&value), c.code) << c.typed;
    // Called after failed items too, so that each turn finishes its statement before the next one
    // begins.
    end_statement();
    EXPECT_EQ(value, c.stored) << c.typed;
  }
}

TEST_F(ListInputKinds, logicals_of_one_and_two_bytes_leave_their_neighbours) {
  system.reads = {"T F\n"};
  // The call passes just a pointer, so its type has to settle the size. Storing 4 bytes at the
  // middle element would run into the 9 after it.
  int8_t small[3] = {9, 9, 9};
  int16_t middle[3] = {9, 9, 9};
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, returns), 0);
  EXPECT_EQ(get_logical(&small[1]), 0);
  EXPECT_EQ(get_logical(&middle[1]), 0);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(small[0], 9);
  EXPECT_EQ(small[1], 1);
  EXPECT_EQ(small[2], 9);
  EXPECT_EQ(middle[1], 0);
  EXPECT_EQ(middle[2], 9);
}

TEST_F(ListInputKinds, character_values) {
  struct Case {
    const char* typed;
    const char* stored;  // into 5 characters
  };
  // A doubled quote inside a quoted text stands for one: the sixth case reads as say "hi" and is
  // cut after its fifth character, the first quote mark. The empty text '' is expected to leave
  // the target as it was, like a null value, and not to fill it with blanks.
  const Case cases[] = {
      {"abc", "abc  "},
      {"'abc'", "abc  "},
      {"\"a,b c\"", "a,b c"},
      {"'it''s'", "it's "},
      {"\"say \"\"hi\"\"\"", "say \""},
      {"abcdefgh", "abcde"},   // cut at the target's length
      {"ab,cd", "ab   "},      // unquoted: up to the separator
      {"'ab\n cd'", "abcd "},  // a quoted text goes on after the next record's first character
      {",", "#####"},          // null
      {"''", "#####"},
  };
  for (const Case& c : cases) {
    system.reads = {std::string(c.typed) + "\n"};
    // One character more than the length passed, so a write past the target would spoil the last
    // '#'.
    char text[6];
    std::memset(text, '#', sizeof text);
    ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, returns), 0);
    EXPECT_EQ(get_text(text, 5), 0) << c.typed;
    end_statement();
    EXPECT_EQ(std::string(text, 5), c.stored) << c.typed;
    EXPECT_EQ(text[5], '#') << c.typed;
  }
  // An unquoted value starting with a parenthesis is refused for a character item, not stored as
  // the text "(1".
  system.reads = {"(1,2)\n"};
  char text[2];
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, returns), 0);
  EXPECT_EQ(get_text(text, 2), 6519);
  end_statement();
}

TEST_F(ListInputKinds, complex_values) {
  struct Case {
    const char* typed;
    int32_t code;
    float real_part;
    float imaginary_part;
  };
  // A pair is stored whole or not at all: "(1,x)" and "(1,1E39)" have a good first part, yet both
  // 9s must remain. A wrong shape gives 6517, a part that is no number 6103, and one too large for
  // a 4-byte real, whose limit is about 3.4E38, 6104.
  const Case cases[] = {
      {"(1.5,-2)", 0, 1.5f, -2.0f}, {"( 1.5 , 2E1 )", 0, 1.5f, 20.0f},
      {"(1.5,\n2)", 0, 1.5f, 2.0f},  // the pair may run over the record's end
      {"2*(1,2)", 0, 1.0f, 2.0f},   {"1.5", 6517, 9, 9},
      {"'1,2'", 6517, 9, 9},        {"(1.5)", 6517, 9, 9},
      {"(1,2,3)", 6517, 9, 9},      {"(,2)", 6517, 9, 9},
      {"(1,x)", 6103, 9, 9},        {"(1,1E39)", 6104, 9, 9},
  };
  for (const Case& c : cases) {
    system.reads = {std::string(c.typed) + "\n"};
    float parts[2] = {9, 9};
    ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, returns), 0);
    EXPECT_EQ(get_complex(parts), c.code) << c.typed;
    end_statement();
    EXPECT_EQ(parts[0], c.real_part) << c.typed;
    EXPECT_EQ(parts[1], c.imaginary_part) << c.typed;
  }
  // The 1E39 refused above fits an 8-byte part. Comparing with the double 0.1 also shows that the
  // value did not pass through a float on the way.
  system.reads = {"(1E39,0.1)\n"};
  double wide[2] = {};
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, returns), 0);
  EXPECT_EQ(get_double_complex(wide), 0);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(wide[0], 1e39);
  EXPECT_EQ(wide[1], 0.1);
}

TEST_F(ListInputKinds, short_integers_and_eight_byte_reals) {
  // The first record serves one statement with six items, and each of the other four serves one
  // failing statement, so the reads below must keep this order. The integers in the first are the
  // ends of their ranges; 128 and 32768 are one too many.
  system.reads = {"-128 127 -32768 32767 0.1 1E39\n128\n32768\n1E400\n'1'\n"};
  int8_t small[2] = {};
  int16_t middle[2] = {};
  double wide[2] = {};
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, returns), 0);
  for (int8_t& v : small) EXPECT_EQ(get_integer1(&v), 0);
  for (int16_t& v : middle) EXPECT_EQ(get_integer2(&v), 0);
  for (double& v : wide) EXPECT_EQ(get_double(&v), 0);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(small[0], -128);
  EXPECT_EQ(small[1], 127);
  EXPECT_EQ(middle[0], -32768);
  EXPECT_EQ(middle[1], 32767);
  EXPECT_EQ(wide[0], 0.1);  // the nearest 8-byte value, not a 4-byte one widened
  EXPECT_EQ(wide[1], 1e39);
  // Starts at 5 so that a value stored in spite of the error, such as 128 wrapped to -128, would
  // be seen.
  int8_t one = 5;
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, returns), 0);
  EXPECT_EQ(get_integer1(&one), 6100);
  end_statement();
  EXPECT_EQ(one, 5);
  int16_t two = 5;
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, returns), 0);
  EXPECT_EQ(get_integer2(&two), 6100);
  end_statement();
  // Serves both failing reads: 1E400 is beyond the 8-byte range of about 1.8E308, and '1' is a
  // quoted text where a number is wanted. The check at the end covers the two together.
  double big = 5;
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, returns), 0);
  EXPECT_EQ(get_double(&big), 6102);
  end_statement();
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, returns), 0);
  EXPECT_EQ(get_double(&big), 6504);
  end_statement();
  EXPECT_EQ(big, 5);
}

}  // namespace
}  // namespace recio
