// The items an output statement captures before it runs: many of them in one statement, and
// values wider than eight bytes, reach the file as the layout rules place them.

#include <gtest/gtest.h>

#include "temporary_directory.h"

#include <cstdio>
#include <string>

#include "recio/recio.h"

namespace recio {
namespace {

using testing::contents_of;

class CapturedItems : public testing::InTemporaryDirectory {};

// List-directed integers take 11 columns and a separating blank: six to a record of 79
// columns, each record 72 characters. 10,000 of them in one statement.
TEST_F(CapturedItems, a_statement_of_ten_thousand_integers_keeps_every_item_in_order) {
  constexpr int count = 10000;
  ASSERT_EQ(open_unit(20, "many.txt", 8), 0);
  ASSERT_EQ(begin_write(20, nullptr, 0, nullptr, 0, write_error_return), 0);
  for (int i = 0; i < count; ++i) ASSERT_EQ(put_integer(i * 7 - 30000), 0);
  ASSERT_EQ(end_statement(), 0);
  close_all_units();
  std::string expected;
  for (int i = 0; i < count; ++i) {
    char field[16];
    std::snprintf(field, sizeof field, "%12d", i * 7 - 30000);
    expected += field;
    if (i % 6 == 5 || i == count - 1) expected += "\r\n";
  }
  EXPECT_EQ(contents_of("many.txt"), expected);
}

// Both parts of each double complex item, under a format and list-directed, among other items.
TEST_F(CapturedItems, double_complex_items_keep_both_parts) {
  ASSERT_EQ(open_unit(20, "complex.txt", 11), 0);
  ASSERT_EQ(begin_write(20, "(2F6.2)", -1, nullptr, 0, write_error_return), 0);
  ASSERT_EQ(put_double_complex(1.5, -2.25), 0);
  ASSERT_EQ(put_double_complex(0.125, 3.0), 0);
  ASSERT_EQ(end_statement(), 0);
  ASSERT_EQ(begin_write(20, nullptr, 0, nullptr, 0, write_error_return), 0);
  ASSERT_EQ(put_text("z=", 2), 0);
  ASSERT_EQ(put_double_complex(0.5, -4.0), 0);
  ASSERT_EQ(end_statement(), 0);
  close_all_units();
  // 0.125 to two decimals is exactly halfway: it rounds up, with no zero before the point.
  // List-directed, 0.5 is below 1: exponent form; the pair is right-justified in 51 columns.
  EXPECT_EQ(contents_of("complex.txt"),
            "  1.50 -2.25\r\n"
            "   .13  3.00\r\n"
            " z=        (5.000000000000000E-001,-4.000000000000000)\r\n");
}

}  // namespace
}  // namespace recio
