// List-directed input: separators, null values, repeat counts, the slash, and the errors of
// a value, for a statement of three reals that all held 9.0 before.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "../io/fake_system.h"
#include "recio/recio.h"

namespace recio {
namespace {

constexpr int32_t errors_back = read_end_return | read_error_return;

class ListInput : public testing::OnFakeSystem {
 protected:
  int32_t read_reals(float* values, int n) {
    int32_t status = begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, errors_back);
    for (int i = 0; i < n; ++i) status = get_real(&values[i]);
    int32_t end = end_statement();
    return status != 0 ? status : end;
  }

  int32_t read_integer(int32_t* value) {
    int32_t status = begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, errors_back);
    status = get_integer(value);
    int32_t end = end_statement();
    return status != 0 ? status : end;
  }
};

struct ThreeRealsCase {
  const char* typed;
  float a, b, c;
};

TEST_F(ListInput, separators_null_values_repeat_counts_and_the_slash) {
  const ThreeRealsCase cases[] = {
      {"1 2 3\n", 1, 2, 3},
      {"1,2,3\n", 1, 2, 3},
      {"1 ,  2 ,3\n", 1, 2, 3},
      {"1,,3\n", 1, 9, 3},
      {",2,3\n", 9, 2, 3},
      {"1 2\n3\n", 1, 2, 3},
      {"\n1 2 3\n", 1, 2, 3},
      {"1,\n2 3\n", 1, 2, 3},       // a comma that ends a line makes no null value
      {"1\t2\r\n3\r\n", 1, 2, 3},   // a tab is a blank, CR ends a record
      {"2*1.5 7\n", 1.5, 1.5, 7},
      {"3*2.5\n", 2.5, 2.5, 2.5},
      {"2*, 7\n", 9, 9, 7},
      {"1 2*\n", 1, 9, 9},         // null values that end the line end the statement's record
      {"3*\n", 9, 9, 9},
      {"1 / 5\n", 1, 9, 9},
      {"/\n", 9, 9, 9},
      {"1.5E2 1.5+2 1.5-2\n", 150, 150, 0.015f},
      {"1D2 .5 5.\n", 100, 0.5, 5},
      {"'' () 3\n", 9, 9, 3},       // empty quoted and parenthesized values are null
  };
  for (const ThreeRealsCase& c : cases) {
    system.install();
    system.reads = {c.typed};
    float values[3] = {9, 9, 9};
    EXPECT_EQ(read_reals(values, 3), 0) << c.typed;
    EXPECT_EQ(values[0], c.a) << c.typed;
    EXPECT_EQ(values[1], c.b) << c.typed;
    EXPECT_EQ(values[2], c.c) << c.typed;
  }
}

TEST_F(ListInput, values_after_the_list_are_dropped_and_the_next_statement_reads_a_new_line) {
  system.reads = {"1 2 3 4\n5 6 7\n"};
  float values[3] = {9, 9, 9};
  EXPECT_EQ(read_reals(values, 3), 0);
  EXPECT_EQ(read_reals(values, 1), 0);
  EXPECT_EQ(values[0], 5);
}

TEST_F(ListInput, tiny_values_underflow_to_zero_keeping_their_sign) {
  system.reads = {"1E-50 -0 2\n"};
  float values[3] = {9, 9, 9};
  EXPECT_EQ(read_reals(values, 3), 0);
  EXPECT_EQ(values[0], 0.0f);
  EXPECT_FALSE(std::signbit(values[0]));
  EXPECT_EQ(values[1], 0.0f);
  EXPECT_TRUE(std::signbit(values[1]));
  EXPECT_EQ(values[2], 2.0f);
}

struct ErrorCase {
  const char* typed;
  int32_t error;
};

TEST_F(ListInput, bad_values_give_their_errors) {
  const ErrorCase cases[] = {
      {"1Q2 2 3\n", 6103},
      {"1.5.2 2 3\n", 6103},
      {"+ 2 3\n", 6103},
      {"1E39 2 3\n", 6104},
      {"3.4028235E+38 2 3\n", 6104},
      {"1E400 2 3\n", 6102},
      {"'abc' 2 3\n", 6504},
      {"(1,2) 2 3\n", 6504},
      {"0*5\n", 6502},
      {"*5\n", 6502},
      {"-2*5\n", 6502},   // a negative repeat count is refused like a zero one
      {"2*3*4\n", 6503},
      {"\x1a\r\n", -1},   // Ctrl-Z alone on a line is end of file
      {"1 2\n", -1},      // the input ends before the third value
  };
  for (const ErrorCase& c : cases) {
    system.install();
    system.reads = {c.typed};
    float values[3] = {9, 9, 9};
    EXPECT_EQ(read_reals(values, 3), c.error) << c.typed;
  }
}

TEST_F(ListInput, value_longer_than_520_characters_is_refused_without_overrun) {
  system.reads = {std::string(600, '1') + "\n"};
  float value = 9;
  EXPECT_EQ(read_reals(&value, 1), 6511);
  EXPECT_EQ(value, 9.0f);
  system.install();
  system.reads = {"1." + std::string(518, '0') + "\n"};  // exactly 520 characters
  EXPECT_EQ(read_reals(&value, 1), 0);
  EXPECT_EQ(value, 1.0f);
}

struct IntegerCase {
  const char* typed;
  int32_t error;
  int32_t value;
};

TEST_F(ListInput, integers_and_their_errors) {
  const IntegerCase cases[] = {
      {"12\n", 0, 12},          {"+12\n", 0, 12},           {"-\n", 0, 0},
      {"+\n", 0, 0},            {"12.0\n", 6101, 7},        {"1E3\n", 6101, 7},
      {"1-2\n", 6101, 7},       {"2147483647\n", 0, 2147483647},
      {"2147483648\n", 6100, 7}, {"-2147483648\n", 0, -2147483647 - 1},
      {"-02147483648\n", 6100, 7}, {"16#1F\n", 0, 31},     {"#1f\n", 0, 31},
      {"2#101\n", 0, 5},        {"16#FFFFFFFF\n", 0, -1},   {"16#100000000\n", 6100, 7},
      {"1#1\n", 6303, 7},       {"37#1\n", 6303, 7},        {"16#1#2\n", 6302, 7},
      {"8#9\n", 6101, 7},       {"5 7\n", 0, 5},
  };
  for (const IntegerCase& c : cases) {
    system.install();
    system.reads = {c.typed};
    int32_t value = 7;
    EXPECT_EQ(read_integer(&value), c.error) << c.typed;
    EXPECT_EQ(value, c.value) << c.typed;
  }
}

TEST_F(ListInput, quoted_value_goes_on_over_a_record_end) {
  // A quoted value is only refused once it is complete: the record end inside it is passed.
  system.reads = {"'ab\n cd' 2\n"};
  float values[2] = {9, 9};
  EXPECT_EQ(read_reals(values, 2), 6504);
}

}  // namespace
}  // namespace recio
