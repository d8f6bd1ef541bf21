// The whole-file side of a connected file: an existing file kept until the first output
// statement and then cut, records with their CR LF, the buffer written at the end, and a
// full disk.

#include <gtest/gtest.h>

#include "file_statements.h"
#include "temporary_directory.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "recio/io/unit_table.h"
#include "recio/platform/system_calls.h"
#include "recio/recio.h"

namespace recio {
namespace {

namespace fs = std::filesystem;
using testing::contents_of;
using testing::make_file;
using testing::open_with;
using testing::read_first_characters;
using testing::read_integer;
using testing::write_text;

class FileRecords : public testing::InTemporaryDirectory {};

TEST_F(FileRecords, existing_file_is_kept_until_the_first_output_statement_then_cut) {
  const std::string old_contents = " 1.0000000 2.0000000 and a long old line\r\n 3\r\n";
  make_file("sila.dat", old_contents);
  ASSERT_EQ(open_unit(20, "sila.dat", 8), 0);
  EXPECT_EQ(contents_of("sila.dat"), old_contents);
  ASSERT_EQ(write_text(20, "0.12345"), 0);
  // Cut at the first output statement; the record waits in the block buffer.
  EXPECT_EQ(contents_of("sila.dat"), "");
  ASSERT_EQ(write_text(20, "0.5"), 0);
  close_all_units();
  EXPECT_EQ(contents_of("sila.dat"), " 0.12345\r\n 0.5\r\n");
}

// The block read with the first record holds the next ones whole, or stops within a long
// second one: either way the record written takes the place of the rest, and a read after
// it meets the end of the file, not a last line without its line end.
TEST_F(FileRecords, output_after_input_cuts_the_file_after_the_records_read) {
  for (const std::string& rest : {std::string("2\r\n3\r\n"), std::string(2000, 'x') + "\r\n"}) {
    make_file("data.txt", "1\r\n" + rest);
    ASSERT_EQ(open_unit(10, "data.txt", 8), 0);
    int32_t value = 0;
    ASSERT_EQ(read_integer(10, value), 0);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(write_text(10, "new"), 0);
    std::string text;
    EXPECT_EQ(read_first_characters(10, 4, text), -1) << rest.size();
    EXPECT_EQ(contents_of("data.txt"), "1\r\n new\r\n") << rest.size();
    close_all_units();
  }
}

TEST_F(FileRecords, input_after_output_writes_the_buffer_first) {
  ASSERT_EQ(open_unit(10, "data.txt", 8), 0);
  ASSERT_EQ(write_text(10, "9"), 0);
  int32_t value = 0;
  EXPECT_EQ(read_integer(10, value), -1);  // the file is read on from the end of the records
  EXPECT_EQ(contents_of("data.txt"), " 9\r\n");
}

// Output on a file already at its end of file meets that end again: -1 with error return,
// reported without it.
TEST_F(FileRecords, output_statement_on_a_file_at_its_end_meets_end_of_file_again) {
  make_file("data.txt", "1\r\n");
  ASSERT_EQ(open_unit(10, "data.txt", 8), 0);
  int32_t value = 0;
  ASSERT_EQ(read_integer(10, value), 0);
  ASSERT_EQ(read_integer(10, value), -1);
  EXPECT_EQ(write_text(10, "x"), -1);
  EXPECT_EQ(read_integer(10, value), -1);
  EXPECT_EXIT(write_text(10, "x", 0), ::testing::ExitedWithCode(1),
              "\r\nrun-time error F6405: WRITE\\(data.txt\\)\r\n- ");
  close_all_units();
  EXPECT_EQ(contents_of("data.txt"), "1\r\n");
}

TEST_F(FileRecords, records_larger_than_the_block_reach_the_file_whole) {
  const int32_t block = 512;
  ASSERT_EQ(open_with(10, {.file = "big.dat", .blocksize = &block}), 0);
  std::string expected;
  for (int i = 0; i < 20; ++i) {
    const std::string line = std::string(60, static_cast<char>('a' + i));
    ASSERT_EQ(write_text(10, line), 0);
    expected += " " + line + "\r\n";
  }
  close_all_units();
  EXPECT_EQ(contents_of("big.dat"), expected);
}

// /dev/full takes no byte: the block written when the buffer fills fails.
TEST_F(FileRecords, full_disk_is_refused_in_the_statement_that_writes) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
  ASSERT_EQ(open_unit(20, "/dev/full", 9), 0);
  int32_t status = 0;
  for (int i = 0; i < 40 && status == 0; ++i) status = write_text(20, std::string(40, 'f'));
  EXPECT_EQ(status, 6422);
  EXPECT_EXIT(
      {
        for (int i = 0; i < 40; ++i) write_text(20, std::string(40, 'f'), 0);
      },
      ::testing::ExitedWithCode(1), "\r\nrun-time error F6422: WRITE\\(/dev/full\\)\r\n- ");
}

}  // namespace
}  // namespace recio
