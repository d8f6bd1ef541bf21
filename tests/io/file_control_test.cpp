// First-character control on a file connected with CARRIAGECONTROL='CLASSIC', and the
// list-directed input rules read from a file unit.

#include <gtest/gtest.h>

#include "temporary_directory.h"

#include <cstring>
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

class FileUnit : public testing::InTemporaryDirectory {
 protected:
  static void write_formatted(int32_t unit, const char* format, const int32_t* item) {
    ASSERT_EQ(begin_write(unit, format, -1, nullptr, 0, write_error_return), 0);
    if (item != nullptr) put_integer(*item);
    ASSERT_EQ(end_statement(), 0);
  }

  static int32_t open_classic(int32_t unit, const char* file) {
    const OpenText none;
    const OpenText classic{"CLASSIC", 7};
    const OpenText name{file, static_cast<int32_t>(std::strlen(file))};
    return open_unit(unit, name, none, none, none, nullptr, none, none, none, none, none, nullptr,
                     classic, nullptr, none, none, none, 1);
  }
};

TEST_F(FileUnit, classic_control_takes_the_first_character_of_a_formatted_statement) {
  ASSERT_EQ(open_classic(30, "out.txt"), 0);
  const int32_t five = 5;
  write_formatted(30, "('0abc')", nullptr);
  write_formatted(30, "('1def',/,'0ghi')", nullptr);  // only the statement's first character
  write_formatted(30, "(I3)", &five);                  // the field's first blank is the control
  write_formatted(30, "('+x')", nullptr);
  close_all_units();
  EXPECT_EQ(contents_of("out.txt"), "\r\nabc\r\n\f\r \rdef\r\n0ghi\r\n 5\r\nx\r\n");
}

TEST_F(FileUnit, classic_control_takes_an_owed_blank_before_the_first_character) {
  ASSERT_EQ(open_classic(30, "out.txt"), 0);
  write_formatted(30, "(1X,'0abc')", nullptr);  // the blank is the control: nothing before
  write_formatted(30, "(2X,'def')", nullptr);   // one blank is left to the record
  close_all_units();
  EXPECT_EQ(contents_of("out.txt"), "0abc\r\n def\r\n");
}

TEST_F(FileUnit, list_control_writes_every_character) {
  ASSERT_EQ(open_unit(30, "out.txt", 7), 0);
  write_formatted(30, "('0abc')", nullptr);
  close_all_units();
  EXPECT_EQ(contents_of("out.txt"), "0abc\r\n");
}

struct FileInputCase {
  const char* contents;
  float a, b, c;
  int32_t status;
};

// The same rules as at the console; the last line may lack its line end.
TEST_F(FileUnit, list_directed_input_from_a_file) {
  const FileInputCase cases[] = {
      {"1 2 3\r\n", 1, 2, 3, 0},
      {"1,,3\n", 1, 9, 3, 0},
      {",2,3", 9, 2, 3, 0},
      {"1 2\r\n\r\n3", 1, 2, 3, 0},
      {"2*1.5 7\n", 1.5, 1.5, 7, 0},
      {"1 / 5\n", 1, 9, 9, 0},
      {"1.5E2 1.5+2 1.5-2\n", 150, 150, 0.015f, 0},
      {"1Q2 2 3\n", 9, 9, 9, 6103},
      {"(1,2) 2 3\n", 9, 9, 9, 6504},
      {"2*3*4\n", 9, 9, 9, 6503},
      {"1 2\n", 1, 2, 9, -1},
      {"", 9, 9, 9, -1},
      {"\x1a\r\n4 5 6\n", 9, 9, 9, 6103},  // Ctrl-Z ends no file: it is a character of a value
  };
  for (const FileInputCase& c : cases) {
    set_up_units();
    std::ofstream("in.txt", std::ios::binary | std::ios::trunc) << c.contents;
    ASSERT_EQ(open_unit(10, "in.txt", 6), 0);
    float values[3] = {9, 9, 9};
    int32_t status = begin_read(10, nullptr, 0, nullptr, 0, nullptr, read_end_return | read_error_return);
    for (float& value : values)
      if (status == 0) status = get_real(&value);
    int32_t end = end_statement();
    if (status == 0) status = end;
    EXPECT_EQ(status, c.status) << c.contents;
    if (c.status <= 0) {
      EXPECT_EQ(values[0], c.a) << c.contents;
      EXPECT_EQ(values[1], c.b) << c.contents;
      EXPECT_EQ(values[2], c.c) << c.contents;
    }
    close_all_units();
  }
}

}  // namespace
}  // namespace recio
