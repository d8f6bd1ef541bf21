// Share modes between connections in two processes: a connection held by a child process,
// and a second one tried here.

#include <gtest/gtest.h>

#include "temporary_directory.h"
#include "shared_file.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "recio/io/unit_table.h"
#include "recio/platform/system_calls.h"
#include "recio/recio.h"

namespace recio {
namespace {

namespace fs = std::filesystem;

using testing::open_shared;
using testing::shared_file;

// A child process that holds a connection to the file until it is let go.
class Holder {
 public:
  Holder(const char* action, const char* share) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release[1]);
      set_up_units();
      const char status = open_shared(10, action, share) == 0 ? 'y' : 'n';
      (void)!write(ready[1], &status, 1);
      // 'c' closes the unit and answers; the end of the pipe lets the process end.
      char command;
      while (read(release[0], &command, 1) == 1) {
        const char closed = close_unit(10, {}, unit_error_return) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &closed, 1);
      }
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    answers_ = ready[0];
    connected_ = answer();
  }
  ~Holder() {
    if (release_ >= 0) close(release_);
    if (answers_ >= 0) close(answers_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool connected() const { return connected_; }
  // Closes the unit in the holding process, which goes on running.
  bool close_held() { return write(release_, "c", 1) == 1 && answer(); }

 private:
  bool answer() {
    char status = 'n';
    return read(answers_, &status, 1) == 1 && status == 'y';
  }
  pid_t pid_ = -1;
  int release_ = -1;
  int answers_ = -1;
  bool connected_ = false;
};

class ShareModes : public testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    std::ofstream(shared_file, std::ios::binary) << "1\r\n";
  }
};

TEST_F(ShareModes, connections_refuse_what_the_other_denies) {
  struct Case {
    const char* held_action;
    const char* held_share;
    const char* action;
    const char* share;
    int32_t expected;
  };
  const Case cases[] = {
      // Others may not write: reading goes on, writing is refused.
      {"READ", "DENYWR", "READ", nullptr, 0},
      {"READ", "DENYWR", "WRITE", nullptr, 6414},
      {"READ", "DENYWR", "READWRITE", "DENYNONE", 6414},
      // Others may not read.
      {"WRITE", "DENYRD", "READ", nullptr, 6414},
      {"WRITE", "DENYRD", "WRITE", nullptr, 0},
      // Others may do neither.
      {"READ", "DENYRW", "READ", nullptr, 6414},
      {"READ", "DENYRW", "WRITE", nullptr, 6414},
      // A connection cannot deny what another one already does.
      {"READWRITE", "DENYNONE", "READ", "DENYWR", 6414},
      {"READ", "COMPAT", "READ", "DENYRD", 6414},
      {"READ", "DENYNONE", "READ", "DENYWR", 0},
      {"WRITE", nullptr, "READ", "DENYWR", 6414},
      // Connections that deny nothing share the file, writers too.
      {"WRITE", nullptr, "WRITE", nullptr, 0},
      {"READWRITE", nullptr, "READWRITE", "DENYNONE", 0},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.held_action) + "/" + (c.held_share ? c.held_share : "-") +
                             " then " + c.action + "/" + (c.share ? c.share : "-");
    Holder holder(c.held_action, c.held_share);
    ASSERT_TRUE(holder.connected()) << what;
    EXPECT_EQ(open_shared(10, c.action, c.share), c.expected) << what;
    close_all_units();
  }
}

TEST_F(ShareModes, without_action_a_file_others_may_not_write_is_connected_for_reading) {
  Holder holder("READ", "DENYWR");
  ASSERT_TRUE(holder.connected());
  ASSERT_EQ(open_shared(10, nullptr, nullptr), 0);
  EXPECT_EQ(find_unit_slot(10)->unit.action, Action::read);
}

TEST_F(ShareModes, refusal_is_reported_naming_the_file) {
  Holder holder("READ", "DENYRW");
  ASSERT_TRUE(holder.connected());
  EXPECT_EXIT(open_unit(10, shared_file, 10), ::testing::ExitedWithCode(1),
              "\r\nrun-time error F6414: OPEN\\(shared\\.dat\\)\r\n");
}

TEST_F(ShareModes, marks_end_with_the_connection) {
  {
    Holder holder("READ", "DENYRW");
    ASSERT_TRUE(holder.connected());
  }
  EXPECT_EQ(open_shared(10, "READWRITE", nullptr), 0);
  EXPECT_EQ(std::filesystem::file_size(shared_file), 3u);  // the marks are no data
}

TEST_F(ShareModes, marks_end_when_the_holder_closes_the_unit) {
  Holder holder("READ", "DENYRW");
  ASSERT_TRUE(holder.connected());
  EXPECT_EQ(open_shared(10, "READ", nullptr), 6414);
  ASSERT_TRUE(holder.close_held());
  EXPECT_EQ(open_shared(10, "READWRITE", "DENYWR"), 0);
}

TEST_F(ShareModes, a_unit_closed_here_and_connected_again_holds_only_its_new_marks) {
  ASSERT_EQ(open_shared(10, "READWRITE", "DENYRW"), 0);
  ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  {
    // Nothing of the old connection is left: another process reads and writes.
    Holder holder("READWRITE", nullptr);
    EXPECT_TRUE(holder.connected());
  }
  ASSERT_EQ(open_shared(10, "READ", "DENYWR"), 0);
  {
    Holder writer("WRITE", nullptr);
    EXPECT_FALSE(writer.connected());
    Holder reader("READ", nullptr);
    EXPECT_TRUE(reader.connected());
  }
  // REWIND, BACKSPACE and ENDFILE keep the connection and its marks.
  ASSERT_EQ(rewind_unit(10, unit_error_return), 0);
  Holder writer("WRITE", nullptr);
  EXPECT_FALSE(writer.connected());
}

TEST_F(ShareModes, marks_end_at_close_while_a_process_forked_since_holds_the_file) {
  ASSERT_EQ(open_shared(10, "READWRITE", "DENYRW"), 0);
  // A process forked now holds the connection's open file as long as it lives.
  int hold[2];
  ASSERT_EQ(pipe(hold), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(hold[1]);
    char ignored;
    (void)!read(hold[0], &ignored, 1);
    _exit(0);
  }
  close(hold[0]);
  ASSERT_EQ(close_unit(10, {}, unit_error_return), 0);
  {
    Holder reader("READ", nullptr);
    EXPECT_TRUE(reader.connected());
  }
  close(hold[1]);
  waitpid(pid, nullptr, 0);
}

}  // namespace
}  // namespace recio
