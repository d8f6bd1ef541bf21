// A non-blocking descriptor that is not ready is waited for, not spun on: every write or read
// that finds it full or empty is followed by one wait until it is ready, and nothing is lost.

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <poll.h>
#include <unistd.h>

#include "recio/platform/system_calls.h"

namespace recio::platform {
namespace {

// The other end of the pipe acts only while the library waits: it drains the pipe (for a
// writer) or fills it (for a reader), so every run takes the same turns.
struct Pipe {
  static inline int ends[2] = {-1, -1};
  static inline int not_ready = 0;  // calls that failed with EAGAIN
  static inline int waits = 0;
  static inline bool drain = false;
  static inline std::string drained;
  static inline std::string to_deliver;
};

// What the other end does while the library waits.
void act_as_other_end() {
  if (!Pipe::to_deliver.empty()) {
    ::write(Pipe::ends[1], Pipe::to_deliver.data(), Pipe::to_deliver.size());
    Pipe::to_deliver.clear();
  }
  char buffer[65536];
  while (Pipe::drain) {
    const ssize_t n = ::read(Pipe::ends[0], buffer, sizeof buffer);
    if (n <= 0) break;
    Pipe::drained.append(buffer, static_cast<size_t>(n));
  }
}

// A call that found the pipe not ready. A caller that spins on it instead of waiting gets the
// other end's turn after a while all the same, so that it fails the counts and does not hang.
void not_ready() {
  ++Pipe::not_ready;
  if (Pipe::not_ready > Pipe::waits + 1000) act_as_other_end();
  errno = EAGAIN;
}

void count_calls() {
  Pipe::not_ready = Pipe::waits = 0;
  Pipe::drain = false;
  Pipe::drained.clear();
  SystemCalls& calls = system_calls();
  calls.write = [](int descriptor, const void* bytes, size_t size) -> ssize_t {
    ssize_t n = ::write(descriptor, bytes, size);
    if (n < 0 && errno == EAGAIN) not_ready();
    return n;
  };
  calls.read = [](int descriptor, void* bytes, size_t size) -> ssize_t {
    ssize_t n = ::read(descriptor, bytes, size);
    if (n < 0 && errno == EAGAIN) not_ready();
    return n;
  };
  calls.poll = [](struct pollfd* descriptors, nfds_t count, int timeout) -> int {
    ++Pipe::waits;
    act_as_other_end();
    return ::poll(descriptors, count, timeout);
  };
}

class NonBlocking : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe2(Pipe::ends, O_NONBLOCK), 0);
    count_calls();
  }
  void TearDown() override {
    restore_system_calls();
    close(Pipe::ends[0]);
    close(Pipe::ends[1]);
  }
};

TEST_F(NonBlocking, writer_to_a_full_pipe_waits_for_its_reader) {
  const std::string bytes(1 << 20, 'w');
  Pipe::drain = true;
  EXPECT_TRUE(write_all(Pipe::ends[1], bytes.data(), bytes.size()));
  char buffer[65536];
  for (ssize_t n; (n = ::read(Pipe::ends[0], buffer, sizeof buffer)) > 0;)
    Pipe::drained.append(buffer, static_cast<size_t>(n));
  EXPECT_EQ(Pipe::drained, bytes);
  EXPECT_GT(Pipe::not_ready, 0);
  EXPECT_EQ(Pipe::waits, Pipe::not_ready);
}

TEST_F(NonBlocking, reader_of_an_empty_pipe_waits_for_its_writer) {
  Pipe::to_deliver = "12\n";
  char buffer[16];
  bool input_ended = false;
  EXPECT_EQ(read_some_lines(Pipe::ends[0], buffer, sizeof buffer, input_ended), 3);
  EXPECT_EQ(std::string(buffer, 3), "12\n");
  EXPECT_FALSE(input_ended);
  EXPECT_EQ(Pipe::not_ready, 1);
  EXPECT_EQ(Pipe::waits, 1);
}

}  // namespace
}  // namespace recio::platform
