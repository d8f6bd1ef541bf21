// Formatted direct access: record n of RECL characters is those characters padded with
// blanks and CR LF at byte (n - 1) * (RECL + 2); a statement names its record or goes on with
// the one after the last read or written; writing beyond the end extends the file, reading
// there is the end of the file; the errors of record numbers and record lengths.

#include <gtest/gtest.h>

#include "file_statements.h"
#include "hex_bytes.h"
#include "temporary_directory.h"

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace recio {
namespace {

using testing::contents_of;
using testing::finish_statement;
using testing::from_hex;
using testing::make_file;
using testing::open_with;

constexpr int32_t recl = 4;

// One WRITE of texts under "(A)" (each text a record: "(A)" reverts), at the record, or going
// on when record is 0.
int32_t write_texts(int32_t record, std::vector<std::string> texts) {
  int32_t status = record != 0 ? begin_write_record(10, record, "(A)", -1, write_error_return)
                               : begin_write(10, "(A)", -1, nullptr, 0, write_error_return);
  for (const std::string& t : texts)
    if (status == 0) status = put_text(t.data(), static_cast<int32_t>(t.size()));
  return finish_statement(status);
}

// One READ of one "(A4)" record into text; its status.
int32_t read_text(int32_t record, std::string& text) {
  char chars[4];
  const int32_t flags = read_end_return | read_error_return;
  int32_t status = record != 0 ? begin_read_record(10, record, "(A4)", -1, flags)
                               : begin_read(10, "(A4)", -1, nullptr, 0, nullptr, flags);
  if (status == 0) status = get_text(chars, 4);
  status = finish_statement(status);
  text = status == 0 ? std::string(chars, 4) : "";
  return status;
}

int32_t next_record() {
  InquireResult result;
  EXPECT_EQ(inquire_unit(10, result, unit_error_return), 0);
  return result.nextrec;
}

void open_direct() {
  ASSERT_EQ(open_with(10, {.file = "d.dat", .access = "DIRECT", .form = "FORMATTED", .recl = &recl}), 0);
}

class DirectRecords : public testing::InTemporaryDirectory {};

struct WriteStep {
  int32_t record;  // 0: the statement names none
  std::vector<std::string> texts;
};
struct WriteCase {
  const char* name;
  const char* old_contents;  // null: no file before
  std::vector<WriteStep> steps;
  const char* expected_hex;
  int32_t next_record;
};

TEST_F(DirectRecords, written_records_lie_at_their_numbers) {
  const WriteCase cases[] = {
      {"a short record is padded with blanks", nullptr, {{1, {"ab"}}}, "61 62 20 20 0D 0A", 2},
      {"an empty record is all blanks", nullptr, {{1, {""}}}, "20 20 20 20 0D 0A", 2},
      {"a record beyond the end extends the file; the one between is what the system gives",
       nullptr, {{3, {"wxyz"}}, {1, {"ab"}}},
       "61 62 20 20 0D 0A  00 00 00 00 00 00  77 78 79 7A 0D 0A", 2},
      {"a statement naming no record goes on after the last", nullptr, {{2, {"b"}}, {0, {"c"}}},
       "00 00 00 00 00 00  62 20 20 20 0D 0A  63 20 20 20 0D 0A", 4},
      {"the records of one statement follow each other", nullptr, {{2, {"b", "c"}}},
       "00 00 00 00 00 00  62 20 20 20 0D 0A  63 20 20 20 0D 0A", 4},
      {"an existing file keeps the records not written", "1111\r\n2222\r\n3333\r\n", {{2, {"x"}}},
       "31 31 31 31 0D 0A  78 20 20 20 0D 0A  33 33 33 33 0D 0A", 3},
      {"an existing file: the first statement without a number takes record 1",
       "1111\r\n2222\r\n", {{0, {"x"}}}, "78 20 20 20 0D 0A  32 32 32 32 0D 0A", 2},
  };
  for (const WriteCase& c : cases) {
    if (c.old_contents != nullptr) make_file("d.dat", c.old_contents);
    open_direct();
    for (const WriteStep& step : c.steps) ASSERT_EQ(write_texts(step.record, step.texts), 0) << c.name;
    EXPECT_EQ(next_record(), c.next_record) << c.name;
    ASSERT_EQ(close_unit(10, {}, unit_error_return), 0) << c.name;
    EXPECT_EQ(contents_of("d.dat"), from_hex(c.expected_hex)) << c.name;
    std::remove("d.dat");
  }
}

TEST_F(DirectRecords, records_are_read_by_number_and_after_the_last) {
  make_file("d.dat", "ab  \r\ncd  \r\nef  \r\n");
  open_direct();
  std::string text;
  EXPECT_EQ(next_record(), 1);
  EXPECT_EQ(read_text(3, text), 0);
  EXPECT_EQ(text, "ef  ");
  EXPECT_EQ(next_record(), 4);
  // After the last record: the end of the file, and the unit stays there.
  EXPECT_EQ(read_text(0, text), -1);
  EXPECT_EQ(read_text(0, text), -1);
  // A statement naming a record clears the end of file.
  EXPECT_EQ(read_text(2, text), 0);
  EXPECT_EQ(text, "cd  ");
  EXPECT_EQ(read_text(0, text), 0);
  EXPECT_EQ(text, "ef  ");
  EXPECT_EQ(read_text(4, text), -1);
  EXPECT_EQ(read_text(1, text), 0);
  EXPECT_EQ(text, "ab  ");
  EXPECT_EQ(next_record(), 2);
  // Written, then read back where it was written.
  EXPECT_EQ(write_texts(5, {"new"}), 0);
  EXPECT_EQ(next_record(), 6);
  EXPECT_EQ(read_text(5, text), 0);
  EXPECT_EQ(text, "new ");
  EXPECT_EQ(rewind_unit(10, unit_error_return), 0);
  EXPECT_EQ(next_record(), 1);
}

// A record between those written beyond the end, and a file of another record length, are
// refused before their bytes run into the next record; the records around them read well.
TEST_F(DirectRecords, records_never_written_are_refused) {
  make_file("d.dat", from_hex("61 62 20 20 0D 0A  00 00 00 00 00 00  77 78 79 7A 0D 0A"));
  open_direct();
  std::string text;
  EXPECT_EQ(read_text(0, text), 0);
  EXPECT_EQ(text, "ab  ");
  EXPECT_EQ(read_text(0, text), 6526);
  EXPECT_EQ(read_text(2, text), 6526);
  EXPECT_EQ(read_text(3, text), 0);
  EXPECT_EQ(text, "wxyz");
  EXPECT_EQ(next_record(), 4);
  EXPECT_EQ(read_text(1, text), 0);
  EXPECT_EQ(read_text(0, text), 6526);
  ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  make_file("d.dat", "abc\r\ndef\r\n");
  open_direct();
  EXPECT_EQ(read_text(1, text), 6526);
}

// The check is the same whether the record fits the unit's block or is longer than it.
TEST_F(DirectRecords, records_longer_than_the_block_are_checked_alike) {
  const int32_t blocksize = 4;
  make_file("d.dat", from_hex("61 62 20 20 0D 0A  00 00 00 00 00 00  77 78 79 7A 0D 0A"));
  ASSERT_EQ(open_with(10, {.file = "d.dat", .access = "DIRECT", .form = "FORMATTED", .recl = &recl,
                           .blocksize = &blocksize}),
            0);
  std::string text;
  EXPECT_EQ(read_text(3, text), 0);
  EXPECT_EQ(text, "wxyz");
  EXPECT_EQ(read_text(2, text), 6526);
  EXPECT_EQ(read_text(1, text), 0);
  EXPECT_EQ(text, "ab  ");
}

TEST_F(DirectRecords, record_numbers_and_lengths_are_checked) {
  open_direct();
  EXPECT_EQ(write_texts(0, {"abcd"}), 0);
  std::string text;
  EXPECT_EQ(begin_write_record(10, 0, "(A)", -1, write_error_return), 6441);
  EXPECT_EQ(end_statement(), 6441);
  EXPECT_EQ(read_text(-5, text), 6441);
  // Longer than RECL: the record keeps its first four characters, the next record is not
  // touched.
  EXPECT_EQ(write_texts(1, {"vwxyz"}), 6443);
  EXPECT_EQ(begin_write(10, nullptr, 0, nullptr, 0, write_error_return), 0);
  EXPECT_EQ(put_integer(1), 0);
  EXPECT_EQ(end_statement(), 6442);
  int32_t value = 0;
  EXPECT_EQ(begin_read_record(10, 1, nullptr, 0, read_error_return), 0);
  EXPECT_EQ(get_integer(&value), 6442);
  EXPECT_EQ(end_statement(), 6442);
  EXPECT_EQ(begin_write_unformatted_record(10, 1, write_error_return), 0);
  EXPECT_EQ(put_integer(1), 0);
  EXPECT_EQ(end_statement(), 6444);
  ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("d.dat"), "vwxy\r\n");

  // A record number on a sequential unit.
  ASSERT_EQ(open_with(11, {.file = "s.dat"}), 0);
  EXPECT_EQ(begin_write_record(11, 1, "(A)", -1, write_error_return), 0);
  EXPECT_EQ(end_statement(), 6445);
}

// After record 2147483647 there is no record to go on with: NEXTREC is undefined and a
// statement that names no record is refused, on text and unformatted direct units alike.
TEST_F(DirectRecords, no_record_follows_the_last_record_number) {
  open_direct();
  const int32_t eight = 8;
  ASSERT_EQ(open_with(11, {.file = "u.dat", .access = "DIRECT", .form = "UNFORMATTED", .recl = &eight}), 0);
  EXPECT_EQ(write_texts(INT32_MAX, {"last"}), 0);
  EXPECT_EQ(next_record(), 0);
  EXPECT_EQ(write_texts(0, {"more"}), 6441);
  std::string text;
  EXPECT_EQ(read_text(0, text), 6441);
  EXPECT_EQ(finish_statement(begin_write_unformatted_record(11, INT32_MAX, write_error_return)), 0);
  EXPECT_EQ(begin_write_unformatted(11, write_error_return), 0);
  EXPECT_EQ(put_integer(1), 0);
  EXPECT_EQ(end_statement(), 6441);
  // The records written stay where they are.
  EXPECT_EQ(read_text(INT32_MAX, text), 0);
  EXPECT_EQ(text, "last");
}

TEST_F(DirectRecords, list_directed_statement_is_reported) {
  EXPECT_EXIT(
      {
        open_direct();
        begin_write(10, nullptr, 0, nullptr, 0, 0);
        put_integer(1);
        end_statement();
      },
      ::testing::ExitedWithCode(1),
      "^\r\nrun-time error F6442: WRITE\\(d\\.dat\\)\r\n- list-directed statement on a direct-access unit\r\n");
}

TEST_F(DirectRecords, many_records_are_read_back_by_number) {
  constexpr int count = 100000;
  const int32_t wide = 6;
  ASSERT_EQ(open_with(10, {.file = "d.dat", .access = "DIRECT", .form = "FORMATTED", .recl = &wide}), 0);
  for (int i = 1; i <= count; ++i) {
    int32_t status = begin_write(10, "(I6)", -1, nullptr, 0, write_error_return);
    if (status == 0) status = put_integer(i);
    ASSERT_EQ(finish_statement(status), 0) << i;
  }
  EXPECT_EQ(next_record(), count + 1);
  // Backwards, each by its number.
  for (int i = count; i >= 1; i -= 7) {
    int32_t value = 0;
    int32_t status = begin_read_record(10, i, "(I6)", -1, read_error_return);
    if (status == 0) status = get_integer(&value);
    ASSERT_EQ(finish_statement(status), 0) << i;
    ASSERT_EQ(value, i);
  }
  ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  const std::string bytes = contents_of("d.dat");
  ASSERT_EQ(bytes.size(), size_t{count} * 8);
  EXPECT_EQ(bytes.substr(0, 8), "     1\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 8), "100000\r\n");
}

// A non-advancing READ of n characters (none: no item) on the unit, naming no record; the
// characters read.
std::string read_on(int n) {
  char chars[4] = {};
  int32_t status = begin_read(10, "(A2)", -1, "NO", 2, nullptr, read_end_return | read_error_return);
  if (status == 0 && n > 0) status = get_text(chars, n);
  EXPECT_EQ(finish_statement(status), 0);
  return std::string(chars, static_cast<size_t>(n));
}

// A non-advancing statement leaves the unit within its record, where the next statement that
// names no record goes on: the record it stood in counts as read, however much of it it took,
// so NEXTREC is the record after it.
TEST_F(DirectRecords, a_record_left_within_counts_as_read) {
  make_file("d.dat", "AAAA\r\nBBBB\r\nCCCC\r\n");
  open_direct();
  std::string text;
  ASSERT_EQ(read_text(1, text), 0);
  EXPECT_EQ(next_record(), 2);
  EXPECT_EQ(read_on(0), "");
  EXPECT_EQ(next_record(), 3);
  EXPECT_EQ(read_on(2), "BB");
  EXPECT_EQ(next_record(), 3);
  EXPECT_EQ(read_on(2), "BB");
  EXPECT_EQ(next_record(), 3);
  // An advancing statement ends the record it went on in.
  ASSERT_EQ(read_text(0, text), 0);
  EXPECT_EQ(text, "    ");
  EXPECT_EQ(next_record(), 3);
  ASSERT_EQ(read_text(0, text), 0);
  EXPECT_EQ(text, "CCCC");
  EXPECT_EQ(next_record(), 4);
}

}  // namespace
}  // namespace recio
