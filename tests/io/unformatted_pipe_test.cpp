// Sequential unformatted and binary input from a stream that has no positions (a FIFO, as a
// pipe): it is read forward as a file is, records that fit the block and records larger than
// it alike; its length markers are checked as they pass; REWIND and BACKSPACE cannot
// position it (6433).

#include <gtest/gtest.h>

#include "fifo_feed.h"
#include "file_statements.h"
#include "temporary_directory.h"

#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "recio/recio.h"

namespace recio {
namespace {

using testing::open_with;

using testing::feed_fifo;

// A 4-byte little-endian count, as the layout has it.
std::string marker(uint32_t count) {
  return {static_cast<char>(count & 0xFF), static_cast<char>((count >> 8) & 0xFF),
          static_cast<char>((count >> 16) & 0xFF), static_cast<char>(count >> 24)};
}

// The integers first, first + 1, ... as little-endian 4-byte words.
std::string integers(int32_t first, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += marker(static_cast<uint32_t>(first + i));
  return bytes;
}

// A sequential unformatted record of the bytes.
std::string record(const std::string& bytes) {
  return marker(static_cast<uint32_t>(bytes.size())) + bytes + marker(static_cast<uint32_t>(bytes.size()));
}

int32_t read_bytes(void* target, int64_t count) {
  int32_t status = begin_read_unformatted(10, read_end_return | read_error_return);
  if (status == 0) status = get_bytes(target, count);
  const int32_t end = end_statement();
  return status != 0 ? status : end;
}

// More integers than a 1,024-byte block holds.
constexpr int large = 600;

class UnformattedPipe : public testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    ASSERT_EQ(mkfifo("pipe.dat", 0600), 0);
  }
};

// Records in the block, larger than it, read in part and whole, then the end of the input.
TEST_F(UnformattedPipe, records_are_read_forward) {
  EXPECT_EXIT(
      {
        alarm(10);
        std::thread writer(feed_fifo, "pipe.dat",
                           record(integers(1, 3)) + record(integers(100, large)) + record(integers(7, 2)) +
                               record(integers(1000, large)) + record(integers(9, 1)));
        if (open_with(10, {.file = "pipe.dat", .form = "UNFORMATTED", .action = "READ"}) != 0) _exit(2);
        int32_t small[3] = {};
        std::vector<int32_t> big(large);
        int32_t one = 0;
        if (read_bytes(small, sizeof small) != 0 || small[0] != 1 || small[2] != 3) _exit(3);
        if (read_bytes(big.data(), large * 4) != 0 || big[0] != 100 || big[large - 1] != 100 + large - 1) _exit(4);
        // The rest of a record is passed over, in the block and beyond it.
        if (read_bytes(&one, 4) != 0 || one != 7) _exit(5);
        if (read_bytes(&one, 4) != 0 || one != 1000) _exit(6);
        if (read_bytes(&one, 4) != 0 || one != 9) _exit(7);
        if (read_bytes(&one, 4) != -1) _exit(8);
        if (rewind_unit(10, unit_error_return) != 6433) _exit(9);
        if (backspace_unit(10, unit_error_return) != 6433) _exit(10);
        writer.join();
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Items beyond a large record: the record is passed, and the next one read.
TEST_F(UnformattedPipe, a_record_too_short_for_the_items_is_passed) {
  EXPECT_EXIT(
      {
        alarm(10);
        std::thread writer(feed_fifo, "pipe.dat", record(integers(1, large)) + record(integers(5, 1)));
        if (open_with(10, {.file = "pipe.dat", .form = "UNFORMATTED", .action = "READ"}) != 0) _exit(2);
        std::vector<int32_t> big(large + 1);
        int32_t one = 0;
        if (read_bytes(big.data(), (large + 1) * 4) != 6523) _exit(3);
        if (read_bytes(&one, 4) != 0 || one != 5) _exit(4);
        writer.join();
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Markers that disagree, or a count beyond the end of the input, are found as they pass.
TEST_F(UnformattedPipe, bad_markers_are_reported_where_they_lie) {
  const std::string bytes = integers(1, large);
  struct Case {
    std::string input;
    int32_t status;
  };
  const Case cases[] = {
      {marker(large * 4) + bytes + marker(4), 6524},
      {marker(large * 4) + bytes.substr(0, 400), 6525},
      {marker(8) + integers(1, 1), 6525},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          alarm(10);
          std::thread writer(feed_fifo, "pipe.dat", c.input);
          if (open_with(10, {.file = "pipe.dat", .form = "UNFORMATTED", .action = "READ"}) != 0) _exit(2);
          int32_t one = 0;
          const int32_t status = read_bytes(&one, 4);
          writer.join();
          _exit(status == c.status ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// A binary stream: its bytes and nothing else, items across block ends, the end of the input
// inside an item.
TEST_F(UnformattedPipe, binary_input_is_a_stream_of_bytes) {
  EXPECT_EXIT(
      {
        alarm(10);
        std::thread writer(feed_fifo, "pipe.dat", integers(1, large) + "\x01\x02");
        if (open_with(10, {.file = "pipe.dat", .form = "BINARY", .action = "READ"}) != 0) _exit(2);
        for (int32_t i = 1; i <= large; ++i) {
          int32_t value = 0;
          if (read_bytes(&value, 4) != 0 || value != i) _exit(3);
        }
        int32_t value = 0;
        if (read_bytes(&value, 4) != -1) _exit(4);
        writer.join();
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace recio
