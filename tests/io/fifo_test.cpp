// A FIFO connected without ACTION is opened the way its first statement goes, never for
// reading and writing: its input ends when its writer closes, as a pipe's does.

#include <gtest/gtest.h>

#include "temporary_directory.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "recio/recio.h"

namespace recio {
namespace {

using testing::InTemporaryDirectory;

// The other end of the FIFO, in a thread of its own: opening it waits for our end.
void feed(const char* path, std::string bytes) {
  const int descriptor = ::open(path, O_WRONLY);
  if (descriptor < 0) return;
  ::write(descriptor, bytes.data(), bytes.size());
  ::close(descriptor);
}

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
        std::thread writer(feed, "mase.dat", "1 2\n3\n");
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
