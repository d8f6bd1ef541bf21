// A FIFO connected without ACTION is opened the way its first statement goes, never for
// reading and writing: its input ends when its writer closes, as a pipe's does.

#include <gtest/gtest.h>

#include "address_space_limit.h"
#include "fifo_feed.h"
#include "temporary_directory.h"

#include <fcntl.h>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "recio/recio.h"

namespace recio {
namespace {

using testing::InTemporaryDirectory;

using testing::feed_fifo;

std::string drain(const char* path) {
  std::string bytes;
  const int descriptor = ::open(path, O_RDONLY);
  if (descriptor < 0) return bytes;
  char buffer[256];
  for (ssize_t n; (n = ::read(descriptor, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
  ::close(descriptor);
  return bytes;
}

int32_t read_integer(int32_t unit, int32_t& value) {
  int32_t status = begin_read(unit, nullptr, 0, nullptr, 0, nullptr, read_end_return);
  if (status == 0) status = get_integer(&value);
  int32_t end = end_statement();
  return status != 0 ? status : end;
}

class Fifo : public InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    ASSERT_EQ(mkfifo("mase.dat", 0600), 0);
  }
};

// Run in a child with an alarm, so that a read that never ends fails the test.
TEST_F(Fifo, input_ends_when_its_writer_closes) {
  EXPECT_EXIT(
      {
        alarm(10);
        std::thread writer(feed_fifo, "mase.dat", "1 2\n3\n");
        if (open_unit(10, "mase.dat", 8) != 0) _exit(2);
        int32_t values[2] = {};  // one value a line
        for (int32_t& value : values)
          if (read_integer(10, value) != 0) _exit(3);
        int32_t after = 0;
        const bool ended = read_integer(10, after) == -1;
        writer.join();
        _exit(ended && values[0] == 1 && values[1] == 3 ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

// A pipe has no position to go back to: BACKSPACE within it and at its end of file is 6433
// with the system's reason, and the unit reads on as before.
TEST_F(Fifo, backspace_cannot_position_a_pipe) {
  const std::string report = std::string(
                                 "^\r\nrun-time error F6433: BACKSPACE\\(mase\\.dat\\)\r\n- file "
                                 "cannot be positioned: ") +
                             std::strerror(ESPIPE) + "\r\n$";
  EXPECT_EXIT(
      {
        alarm(10);
        std::thread writer(feed_fifo, "mase.dat", "1\n2\n");
        if (open_unit(10, "mase.dat", 8) != 0) _exit(2);
        int32_t first = 0;
        int32_t second = 0;
        int32_t after = 0;
        if (read_integer(10, first) != 0) _exit(3);
        if (backspace_unit(10, unit_error_return) != 6433) _exit(4);
        if (read_integer(10, second) != 0 || read_integer(10, after) != -1) _exit(5);
        if (backspace_unit(10, unit_error_return) != 6433) _exit(6);
        writer.join();
        if (first != 1 || second != 2) _exit(7);
        backspace_unit(10, 0);
        _exit(8);
      },
      ::testing::ExitedWithCode(1), report);
}

constexpr size_t endless = SIZE_MAX;

// A line of `length` characters and then the line "second", written a block at a time; an
// endless line goes on until the reader has gone.
void feed_long_line(const char* path, size_t length) {
  const int descriptor = ::open(path, O_WRONLY);
  if (descriptor < 0) return;
  static char block[1 << 20];
  std::memset(block, 'A', sizeof block);
  for (size_t left = length; left > 0;) {
    const ssize_t n = ::write(descriptor, block, std::min(left, sizeof block));
    if (n <= 0) break;
    if (length != endless) left -= static_cast<size_t>(n);
  }
  ::write(descriptor, "\nsecond\n", 8);
  ::close(descriptor);
}

// Regression: each statement that met the over-long line got 6516 and left the rest of it,
// so five statements failed and the sixth read a piece from the middle of the line. Skipping
// the rest reads it a block at a time: the line needs no room of its own.
TEST_F(Fifo, a_line_too_long_is_skipped_whole_without_room_for_it) {
  EXPECT_EXIT(
      {
        alarm(20);
        // The writer waits while the line is not read on; the end of the child ends it.
        std::thread(feed_long_line, "mase.dat", 100000000).detach();
        if (open_unit(10, "mase.dat", 8) != 0) _exit(2);
        if (testing::address_space_limit_works) testing::limit_address_space_to_current_and(64u << 20);
        const auto read_text = [](char (&text)[6]) {
          int32_t status = begin_read(10, "(A)", -1, nullptr, 0, nullptr, read_error_return);
          if (status == 0) status = get_text(text, 6);
          const int32_t end = end_statement();
          return status != 0 ? status : end;
        };
        char first[6] = {};
        char next[6] = {};
        const bool refused = read_text(first) == 6516;
        const bool read_on = read_text(next) == 0 && std::string(next, 6) == "second";
        _exit(refused && read_on ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

// A statement that reports its failure reads no further: a line that never ends is reported
// when it is too long, not read to its end.
TEST_F(Fifo, a_line_too_long_is_reported_at_once_without_error_return) {
  EXPECT_EXIT(
      {
        alarm(20);
        signal(SIGPIPE, SIG_IGN);  // the writer meets the closed end when the report is written
        std::thread(feed_long_line, "mase.dat", endless).detach();
        if (open_unit(10, "mase.dat", 8) != 0) _exit(2);
        char text[6] = {};
        begin_read(10, "(A)", -1, nullptr, 0, nullptr, 0);
        get_text(text, 6);
        _exit(3);
      },
      ::testing::ExitedWithCode(1),
      "\r\nrun-time error F6516: READ\\(mase.dat\\)\r\n- input record longer than 16777216 characters\r\n");
}

TEST_F(Fifo, output_reaches_its_reader_whole) {
  std::string received;
  std::thread reader([&] { received = drain("mase.dat"); });
  ASSERT_EQ(open_unit(20, "mase.dat", 8), 0);
  begin_write(20, "(F7.5)", -1, nullptr, 0, 0);
  put_real(0.5f);
  put_real(0.25f);
  end_statement();
  close_all_units();
  reader.join();
  EXPECT_EQ(received, " .50000\r\n .25000\r\n");
}

}  // namespace
}  // namespace recio
