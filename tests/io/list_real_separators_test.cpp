// The separators after a list-directed real in the lines of a file, read by every route a
// real takes: where many characters follow it in the block, and among the last ones. A tab is
// a blank; a line feed, or a carriage return and a line feed, end the record; a carriage
// return with anything else after it ends the record too, and the rest of its line is lost.

#include <gtest/gtest.h>

#include "temporary_directory.h"

#include <bit>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "recio/recio.h"

namespace recio {
namespace {

class ListRealSeparators : public testing::InTemporaryDirectory {
 protected:
  void TearDown() override {
    close_all_units();
    testing::InTemporaryDirectory::TearDown();
  }
};

// A statement of count reals on unit 10; the status and the values, each 9.0 unless read.
std::vector<float> read_reals(int count, int32_t& status) {
  std::vector<float> values(static_cast<size_t>(count), 9.0f);
  status = begin_read(10, nullptr, 0, nullptr, 0, nullptr, read_error_return | read_end_return);
  for (float& value : values) {
    if (status == 0) status = get_real(&value);
  }
  const int32_t end = end_statement();
  if (status == 0) status = end;
  return values;
}

TEST_F(ListRealSeparators, tabs_and_carriage_returns_after_a_real) {
  struct Case {
    const char* name;
    std::string lines;  // one statement's
    std::vector<float> read;
  };
  const Case cases[] = {
      {"tabs", "1.5\t2.5\t\t-3.250000E+01\t\n", {1.5f, 2.5f, -32.5f}},
      {"a tab before a comma", "1.5\t,2.5\t,\t-0.25\n", {1.5f, 2.5f, -0.25f}},
      {"a tab before the line end", "1.5\t\n2.5 -0.25\n", {1.5f, 2.5f, -0.25f}},
      {"carriage return and line feed", "1.5\r\n2.5\r\n-0.25\r\n", {1.5f, 2.5f, -0.25f}},
      {"a carriage return inside a line", "1.5\r7.5 8.5\n2.5 -0.25\n", {1.5f, 2.5f, -0.25f}},
      {"a carriage return after a blank", "1.5 2.5\r 7.5\n-0.25\n", {1.5f, 2.5f, -0.25f}},
  };
  // The lines twice, a line of blanks between: the first statement's values have the line of
  // blanks and the second copy after them in the block; the second statement's, nothing.
  const std::string blank_line(48, ' ');
  for (const Case& c : cases) {
    {
      std::ofstream file("separators.txt", std::ios::binary | std::ios::trunc);
      file << c.lines << blank_line << "\n" << c.lines;
    }
    ASSERT_EQ(open_unit(10, "separators.txt", 14), 0) << c.name;
    for (const char* copy : {"first", "second"}) {
      int32_t status = 0;
      const std::vector<float> got = read_reals(static_cast<int>(c.read.size()), status);
      ASSERT_EQ(status, 0) << c.name << ", " << copy;
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(c.read[i]))
            << c.name << ", " << copy << ", value " << i;
      }
    }
    // Every line was taken: the next statement meets the end of the file.
    int32_t status = 0;
    read_reals(1, status);
    EXPECT_EQ(status, -1) << c.name;
    ASSERT_EQ(close_unit(10, {}, 0), 0);
  }
}

}  // namespace
}  // namespace recio
