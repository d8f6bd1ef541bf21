// Output on a direct-access formatted file: the records reach the file whether the file is
// new or was there before, empty or not, for a few records and for many blocks of them. An
// existing direct-access file is never cut: the records written replace those in their
// place and the records after them stay.

#include <gtest/gtest.h>

#include "temporary_directory.h"

#include <cstdio>
#include <string>

#include "file_statements.h"
#include "recio/recio.h"

namespace recio {
namespace {

using testing::contents_of;
using testing::make_file;
using testing::open_with;

// Records 1 to count of "(I3)": each three characters and CR LF.
std::string numbered_records(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    const std::string digits = std::to_string(i);
    bytes += std::string(3 - digits.size(), ' ') + digits + "\r\n";
  }
  return bytes;
}

struct Case {
  const char* name;
  const char* old_contents;  // null: no file before the OPEN
  int records;
  std::string expected;
};

class DirectOutput : public testing::InTemporaryDirectory {};

TEST_F(DirectOutput, records_reach_new_and_existing_files) {
  const std::string five_old = "aaa\r\nbbb\r\nccc\r\nddd\r\neee\r\n";
  const Case cases[] = {
      {"new file, 2 records", nullptr, 2, numbered_records(2)},
      {"new file, 400 records", nullptr, 400, numbered_records(400)},
      {"existing empty file, 2 records", "", 2, numbered_records(2)},
      // 400 records of 5 bytes are 2000 bytes: the block of 1024 fills and is written out.
      {"existing empty file, 400 records", "", 400, numbered_records(400)},
      {"existing file of 5 records, 2 records", five_old.c_str(), 2, numbered_records(2) + "ccc\r\nddd\r\neee\r\n"},
      {"existing file of 5 records, 400 records", five_old.c_str(), 400, numbered_records(400)},
  };
  const int32_t recl = 3;
  for (const Case& c : cases) {
    if (c.old_contents != nullptr) make_file("direct.dat", c.old_contents);
    ASSERT_EQ(open_with(10, {.file = "direct.dat", .access = "DIRECT", .form = "FORMATTED", .recl = &recl}), 0)
        << c.name;
    for (int i = 1; i <= c.records; ++i) {
      int32_t status = begin_write(10, "(I3)", -1, nullptr, 0, write_error_return);
      if (status == 0) status = put_integer(i);
      const int32_t end = end_statement();
      ASSERT_EQ(status != 0 ? status : end, 0) << c.name << ", record " << i;
    }
    ASSERT_EQ(close_unit(10, {}, unit_error_return), 0) << c.name;
    EXPECT_EQ(contents_of("direct.dat"), c.expected) << c.name;
    std::remove("direct.dat");
  }
}

}  // namespace
}  // namespace recio
