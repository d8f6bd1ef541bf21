// Records of a sequential file on their way into its block: records that cross the end of
// the block (list-directed, and one field to a record under (F7.5)), items of other kinds
// among the reals, lines that earlier statements left open or owed blanks on, tabbing back
// over what a record holds, a statement that fails within a record, and one record of many
// fields that reaches the longest record a unit takes.

#include <gtest/gtest.h>

#include "temporary_directory.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "file_statements.h"
#include "recio/platform/system_calls.h"
#include "recio/recio.h"

namespace recio {
namespace {

using testing::contents_of;
using testing::open_with;

// The sizes of the writes to the files a test connects (descriptors above 2), in order.
std::vector<size_t>& file_writes() {
  static std::vector<size_t> sizes;
  return sizes;
}

class BlockRecords : public testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    testing::InTemporaryDirectory::SetUp();
    file_writes().clear();
    platform::system_calls().write = [](int descriptor, const void* bytes, size_t size) -> ssize_t {
      if (descriptor > 2) file_writes().push_back(size);
      return ::write(descriptor, bytes, size);
    };
  }
  void TearDown() override {
    close_all_units();
    platform::restore_system_calls();
    testing::InTemporaryDirectory::TearDown();
  }
};

void write_reals(int32_t unit, const char* format, const std::vector<float>& values, const char* advance = nullptr) {
  const int32_t advance_length = advance == nullptr ? 0 : static_cast<int32_t>(std::char_traits<char>::length(advance));
  ASSERT_EQ(begin_write(unit, format, -1, advance, advance_length, write_error_return), 0);
  for (const float value : values) ASSERT_EQ(put_real(value), 0);
  ASSERT_EQ(end_statement(), 0);
}

// 1 + i/8 under F7.5: exact, so its seven characters are its digits.
std::string f7_5_of_eighths(int i) {
  char field[32];
  std::snprintf(field, sizeof field, "%d.%05d", 1 + i / 8, i % 8 * 12500);
  return field;
}

// Records of 9 bytes in a block of 512: the 57th record crosses the block end. The block is
// written when it is full, 512 bytes, and what is left when the unit closes.
TEST_F(BlockRecords, records_that_cross_the_block_end_fill_each_block_before_it_is_written) {
  const int32_t block = 512;
  ASSERT_EQ(open_with(20, {.file = "block.txt", .blocksize = &block}), 0);
  std::string expected;
  for (int statement = 0; statement < 2; ++statement) {
    std::vector<float> values;
    for (int i = statement * 30; i < statement * 30 + 30; ++i) {
      values.push_back(1.0f + static_cast<float>(i) / 8.0f);
      expected += f7_5_of_eighths(i) + "\r\n";
    }
    write_reals(20, "(F7.5)", values);
  }
  ASSERT_EQ(close_unit(20, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("block.txt"), expected);
  EXPECT_EQ(file_writes(), (std::vector<size_t>{512, 540 - 512}));
}

// List-directed integers: 12 columns each, six to a record of 74 bytes with its CR LF. The
// seventh record crosses the first block end, the fourteenth the second.
TEST_F(BlockRecords, list_directed_records_that_cross_the_block_end_fill_each_block_before_it_is_written) {
  const int32_t block = 512;
  ASSERT_EQ(open_with(20, {.file = "list.txt", .blocksize = &block}), 0);
  ASSERT_EQ(begin_write(20, nullptr, 0, nullptr, 0, write_error_return), 0);
  std::string expected;
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(put_integer(i * 1001 - 50000), 0);
    char field[32];
    std::snprintf(field, sizeof field, "%12d", i * 1001 - 50000);
    expected += field;
    if (i % 6 == 5 || i == 99) expected += "\r\n";
  }
  ASSERT_EQ(end_statement(), 0);
  ASSERT_EQ(close_unit(20, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("list.txt"), expected);
  EXPECT_EQ(file_writes(), (std::vector<size_t>{512, 512, 16 * 74 + 4 * 12 + 2 - 1024}));
}

// The same statements after a first record of 0 to 80 characters: the block end falls at
// every place of a list-directed record and of the records of F7.5 and F3.0 in turn.
TEST_F(BlockRecords, the_block_end_may_fall_anywhere_in_a_record) {
  const int32_t block = 512;
  for (int shift = 0; shift <= 80; ++shift) {
    ASSERT_EQ(open_with(20, {.file = "shift.txt", .status = "REPLACE", .blocksize = &block}), 0);
    const std::string first(static_cast<size_t>(shift), 'p');
    ASSERT_EQ(begin_write(20, "(A)", -1, nullptr, 0, write_error_return), 0);
    ASSERT_EQ(put_text(first.data(), shift), 0);
    ASSERT_EQ(end_statement(), 0);
    std::string expected = first + "\r\n";
    for (int round = 0; round < 3; ++round) {
      ASSERT_EQ(begin_write(20, nullptr, 0, nullptr, 0, write_error_return), 0);
      for (int i = 0; i < 14; ++i) {
        ASSERT_EQ(put_integer(i * 37 - round), 0);
        char field[32];
        std::snprintf(field, sizeof field, "%12d", i * 37 - round);
        expected += field;
        if (i % 6 == 5 || i == 13) expected += "\r\n";
      }
      ASSERT_EQ(end_statement(), 0);
      // Reals, 4 to a record, 16 columns to a field.
      ASSERT_EQ(begin_write(20, nullptr, 0, nullptr, 0, write_error_return), 0);
      for (int i = 0; i < 10; ++i) {
        const double value = 1.0 + (i + round) / 8.0;
        ASSERT_EQ(put_real(static_cast<float>(value)), 0);
        char field[32];
        std::snprintf(field, sizeof field, "%16.6f", value);
        expected += field;
        if (i % 4 == 3 || i == 9) expected += "\r\n";
      }
      ASSERT_EQ(end_statement(), 0);
      std::vector<float> values;
      for (int i = 0; i < 12; ++i) {
        values.push_back(1.0f + static_cast<float>(i + round) / 8.0f);
        expected += f7_5_of_eighths(i + round) + "\r\n";
      }
      write_reals(20, "(F7.5)", values);
      // Records of 5 bytes, shorter than what an F field is edited in.
      values.clear();
      for (int i = 0; i < 12; ++i) {
        const int digit = (i + round) % 9 + 1;
        values.push_back(static_cast<float>(digit));
        expected += " " + std::to_string(digit) + ".\r\n";
      }
      write_reals(20, "(F3.0)", values);
    }
    ASSERT_EQ(close_unit(20, {}, unit_error_return), 0);
    ASSERT_EQ(contents_of("shift.txt"), expected) << "first record of " << shift;
  }
}

// Integers and reals in list-directed records, built in the block: a record ends where the
// next field does not fit the room of 79 columns, whatever its kind; a text among them is
// placed in its record as it comes, and the fields after it follow in the same record.
TEST_F(BlockRecords, list_directed_integers_and_reals_share_their_records) {
  ASSERT_EQ(open_unit(20, "mixed.txt", 9), 0);
  ASSERT_EQ(begin_write(20, nullptr, 0, nullptr, 0, write_error_return), 0);
  ASSERT_EQ(put_integer(7), 0);
  ASSERT_EQ(put_real(1.5f), 0);
  ASSERT_EQ(put_real(-2.25f), 0);
  ASSERT_EQ(put_integer(-40), 0);
  ASSERT_EQ(put_real(1.0e10f), 0);
  // 8 columns are left: the next record begins with this field and its separating blank.
  ASSERT_EQ(put_real(0.5f), 0);
  ASSERT_EQ(put_integer(123456789), 0);
  ASSERT_EQ(put_integer(-2147483647 - 1), 0);
  ASSERT_EQ(put_real(1234567.0f), 0);
  ASSERT_EQ(put_integer(0), 0);
  ASSERT_EQ(put_integer(5), 0);
  ASSERT_EQ(put_text("ab", 2), 0);
  ASSERT_EQ(put_real(3.0f), 0);
  ASSERT_EQ(end_statement(), 0);
  // One real alone, then two records of four and one of one.
  for (const int count : {1, 9}) {
    ASSERT_EQ(begin_write(20, nullptr, 0, nullptr, 0, write_error_return), 0);
    for (int i = 0; i < count; ++i) ASSERT_EQ(put_real(static_cast<float>(i + 1)), 0);
    ASSERT_EQ(end_statement(), 0);
  }
  ASSERT_EQ(close_unit(20, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("mixed.txt"),
            "           7        1.500000       -2.250000         -40    1.000000E+10\r\n"
            "    5.000000E-01   123456789 -2147483648  1234567.000000           0\r\n"
            "           5ab       3.000000\r\n"
            "        1.000000\r\n"
            "        1.000000        2.000000        3.000000        4.000000\r\n"
            "        5.000000        6.000000        7.000000        8.000000\r\n"
            "        9.000000\r\n");
}

// T and TL move back into what the record holds, and on beyond its end.
TEST_F(BlockRecords, tabbing_rewrites_what_the_record_holds) {
  ASSERT_EQ(open_unit(20, "tabs.txt", 8), 0);
  const struct {
    const char* format;
    const char* first;
    const char* second;
  } cases[] = {
      {"(A5,TL3,A2)", "abcde", "XY"},  // back from column 6 to column 3
      {"(A2,T6,A1)", "ab", "c"},       // past the end: blanks between
      {"(A4,T1,A1)", "abcd", "Z"},     // back to the first column
  };
  for (const auto& c : cases) {
    ASSERT_EQ(begin_write(20, c.format, -1, nullptr, 0, write_error_return), 0) << c.format;
    ASSERT_EQ(put_text(c.first, static_cast<int32_t>(std::char_traits<char>::length(c.first))), 0);
    ASSERT_EQ(put_text(c.second, static_cast<int32_t>(std::char_traits<char>::length(c.second))), 0);
    ASSERT_EQ(end_statement(), 0) << c.format;
  }
  ASSERT_EQ(close_unit(20, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("tabs.txt"), "abXYe\r\nab   c\r\nZbcd\r\n");
}

// A real under I fails the statement; the field placed before it reaches the file as its
// record, and the next statement writes after it.
TEST_F(BlockRecords, a_statement_that_fails_within_a_record_keeps_what_it_placed) {
  ASSERT_EQ(open_unit(20, "fail.txt", 8), 0);
  ASSERT_EQ(begin_write(20, "(I3,I3)", -1, nullptr, 0, write_error_return), 0);
  ASSERT_EQ(put_integer(1), 0);
  ASSERT_EQ(put_real(2.5f), 0);
  EXPECT_EQ(end_statement(), 6206);
  ASSERT_EQ(begin_write(20, "(I3)", -1, nullptr, 0, write_error_return), 0);
  ASSERT_EQ(put_integer(7), 0);
  ASSERT_EQ(end_statement(), 0);
  ASSERT_EQ(close_unit(20, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("fail.txt"), "  1\r\n  7\r\n");
}

// A real that needs no leading zero leaves a blank at the front of its field; a field too
// narrow is asterisks; an 8-byte real and a complex item (a record per part) among the
// 4-byte reals are records of the same format.
TEST_F(BlockRecords, items_of_other_kinds_among_the_reals_keep_one_field_to_a_record) {
  ASSERT_EQ(open_unit(20, "kinds.txt", 9), 0);
  ASSERT_EQ(begin_write(20, "(F7.5)", -1, nullptr, 0, write_error_return), 0);
  ASSERT_EQ(put_real(1.5f), 0);
  ASSERT_EQ(put_real(0.5f), 0);
  ASSERT_EQ(put_double(3.5), 0);
  ASSERT_EQ(put_real(-0.5f), 0);
  ASSERT_EQ(put_complex(0.75f, -1.0f), 0);
  ASSERT_EQ(put_real(12.0f), 0);
  ASSERT_EQ(put_real(4.75f), 0);
  ASSERT_EQ(end_statement(), 0);
  ASSERT_EQ(close_unit(20, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("kinds.txt"),
            "1.50000\r\n"
            " .50000\r\n"
            "3.50000\r\n"
            "-.50000\r\n"
            " .75000\r\n"
            "*******\r\n"
            "*******\r\n"
            "4.75000\r\n");
}

// A line left open by a non-advancing statement is continued by the first record; blanks
// owed at the keep-open mark (the 3X before it) stand before the first field.
TEST_F(BlockRecords, the_first_record_continues_a_line_left_open_with_its_owed_blanks) {
  ASSERT_EQ(open_unit(20, "open.txt", 8), 0);
  ASSERT_EQ(begin_write(20, "(I2)", -1, "NO", 2, write_error_return), 0);
  ASSERT_EQ(put_integer(12), 0);
  ASSERT_EQ(end_statement(), 0);
  write_reals(20, "(F7.5)", {1.5f, 2.25f, 3.0f});
  ASSERT_EQ(begin_write(20, "(I2,3X,$)", -1, nullptr, 0, write_error_return), 0);
  ASSERT_EQ(put_integer(34), 0);
  ASSERT_EQ(end_statement(), 0);
  write_reals(20, "(F7.5)", {1.5f, 2.25f});
  // The last record of a non-advancing statement stays open; closing the unit ends it.
  write_reals(20, "(F7.5)", {6.5f, 7.25f}, "NO");
  ASSERT_EQ(close_unit(20, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("open.txt"),
            "121.50000\r\n"
            "2.25000\r\n"
            "3.00000\r\n"
            "34   1.50000\r\n"
            "2.25000\r\n"
            "6.50000\r\n"
            "7.25000\r\n");
}

// 2^24 characters at most: after 10,000,000 blanks, 33,886 fields of 200 characters fit
// (16,777,200 in all); with one more the record would pass the limit, and the statement is
// refused with its record.
TEST_F(BlockRecords, a_record_of_many_fields_stops_at_the_longest_record) {
  ASSERT_EQ(open_unit(20, "long.txt", 8), 0);
  const std::string field(200, 'x');
  for (const int fields : {33886, 33887}) {
    ASSERT_EQ(begin_write(20, "(10000000X,40000A)", -1, nullptr, 0, write_error_return), 0);
    for (int i = 0; i < fields; ++i) ASSERT_EQ(put_text(field.data(), 200), 0);
    EXPECT_EQ(end_statement(), fields == 33886 ? 0 : 6423);
  }
  ASSERT_EQ(close_unit(20, {}, unit_error_return), 0);
  const std::string written = contents_of("long.txt");
  ASSERT_EQ(written.size(), 16777200u + 2);
  EXPECT_EQ(written.find_first_not_of(' '), 10000000u);
  EXPECT_EQ(written.find_first_not_of('x', 10000000), 16777200u);
  EXPECT_EQ(written.substr(16777200), "\r\n");
}

}  // namespace
}  // namespace recio
