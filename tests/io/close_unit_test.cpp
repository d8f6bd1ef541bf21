// CLOSE: what stays on disk, what is deleted, the number free again, the console left to
// itself, and the reports of the failures.

#include <gtest/gtest.h>

#include "fake_system.h"
#include "file_statements.h"
#include "temporary_directory.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "recio/rt/command_line.h"

namespace recio {
namespace {

namespace fs = std::filesystem;
using testing::connected;
using testing::contents_of;
using testing::make_file;
using testing::open_with;
using testing::read_integer;
using testing::text;
using testing::write_line;

constexpr int32_t error_return = unit_error_return;

class CloseUnit : public testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    keep_command_line(0, nullptr);
  }
};

TEST_F(CloseUnit, status_decides_whether_the_file_stays) {
  struct Case {
    const char* status;
    bool scratch;
    bool stays;
  };
  const Case cases[] = {
      {nullptr, false, true},   {"KEEP", false, true},    {"keep  ", false, true},
      {"DELETE", false, false}, {"Delete", false, false}, {nullptr, true, false},
      {"DELETE", true, false},
  };
  for (const Case& c : cases) {
    const std::string what =
        std::string(c.status ? c.status : "-") + (c.scratch ? " scratch" : " file");
    ASSERT_EQ(
        open_with(10, c.scratch ? testing::Specifiers{} : testing::Specifiers{.file = "data.txt"}),
        0)
        << what;
    const std::string name = connected(10)->name;
    ASSERT_EQ(write_line(10, "kept"), 0);
    ASSERT_EQ(close_unit(10, text(c.status), error_return), 0) << what;
    EXPECT_EQ(connected(10), nullptr) << what;
    EXPECT_EQ(fs::exists(name), c.stays) << what;
    if (c.stays) {
      EXPECT_EQ(contents_of(name), "kept\r\n") << what;
    }
    fs::remove(name);
  }
}

TEST_F(CloseUnit, the_number_is_free_for_another_file) {
  make_file("in.txt", "5\r\n");
  ASSERT_EQ(open_with(10, {.file = "out.txt"}), 0);
  ASSERT_EQ(begin_write(10, "(A)", -1, "NO", 2, write_error_return), 0);
  put_text("open", 4);
  ASSERT_EQ(end_statement(), 0);
  ASSERT_EQ(close_unit(10, {}, error_return), 0);
  // The record kept open got its line end.
  EXPECT_EQ(contents_of("out.txt"), "open\r\n");
  ASSERT_EQ(open_with(10, {.file = "in.txt"}), 0);
  int32_t value = 0;
  ASSERT_EQ(read_integer(10, value), 0);
  EXPECT_EQ(value, 5);
  // A file closed is free for another unit too.
  ASSERT_EQ(open_with(11, {.file = "in.txt"}), 6413);
  ASSERT_EQ(close_unit(10, {}, error_return), 0);
  ASSERT_EQ(open_with(11, {.file = "in.txt"}), 0);
}

TEST_F(CloseUnit, unconnected_units_and_devices_are_closed_without_harm) {
  EXPECT_EQ(close_unit(20, {}, error_return), 0);
  EXPECT_EQ(close_unit(6, text("DELETE"), error_return), 0);
  // A device is closed, never deleted.
  ASSERT_EQ(open_with(12, {.file = "NUL"}), 0);
  ASSERT_EQ(close_unit(12, text("DELETE"), error_return), 0);
  EXPECT_EQ(connected(12), nullptr);
  EXPECT_TRUE(fs::exists("/dev/null"));
  // Nor is anything but an ordinary file reached by its path.
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  ASSERT_EQ(open_with(13, {.file = "pipe"}), 0);
  ASSERT_EQ(close_unit(13, text("DELETE"), error_return), 0);
  EXPECT_TRUE(fs::exists("pipe"));
}

TEST_F(CloseUnit, a_file_renamed_since_is_not_deleted_in_place_of_another) {
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  fs::rename("data.txt", "moved.txt");
  make_file("data.txt", "someone else's\r\n");
  ASSERT_EQ(close_unit(10, text("DELETE"), error_return), 0);
  EXPECT_EQ(contents_of("data.txt"), "someone else's\r\n");
}

TEST_F(CloseUnit, scratch_files_start_afresh_after_close) {
  ASSERT_EQ(open_with(10, {}), 0);
  const std::string first = connected(10)->name;
  ASSERT_EQ(write_line(10, "first"), 0);
  ASSERT_EQ(close_unit(10, {}, error_return), 0);
  EXPECT_FALSE(fs::exists(first));
  ASSERT_EQ(open_with(10, {.status = "SCRATCH"}), 0);
  ASSERT_EQ(rewind_unit(10, error_return), 0);
  int32_t value = 0;
  EXPECT_EQ(read_integer(10, value), -1);  // empty: nothing of the first one
  // Reconnecting the number to a file closes (and deletes) the scratch file too.
  const std::string second = connected(10)->name;
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  EXPECT_FALSE(fs::exists(second));
  EXPECT_TRUE(fs::exists("data.txt"));
}

TEST_F(CloseUnit, failures_come_back_with_error_return) {
  ASSERT_EQ(open_with(10, {}), 0);
  const std::string scratch = connected(10)->name;
  EXPECT_EQ(close_unit(10, text("KEEP"), error_return), 6431);
  // Refused before anything was done: the unit stays connected and its file is there.
  ASSERT_NE(connected(10), nullptr);
  EXPECT_TRUE(fs::exists(scratch));
  EXPECT_EQ(close_unit(10, text("KEPT"), error_return), 6430);
  EXPECT_EQ(close_unit(20, text("SAVE"), error_return),
            6430);  // checked on an unconnected unit too
  EXPECT_EQ(close_unit(-40000, {}, error_return), 6314);
  ASSERT_NE(connected(10), nullptr);
  EXPECT_EQ(close_unit(10, {}, error_return), 0);
  EXPECT_FALSE(fs::exists(scratch));
}

TEST_F(CloseUnit, deletion_refused) {
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  ASSERT_EQ(open_with(11, {}), 0);
  platform::system_calls().unlink = [](const char*) {
    errno = EACCES;
    return -1;
  };
  EXPECT_EQ(close_unit(10, text("DELETE"), error_return), 6432);
  EXPECT_EQ(close_unit(11, {}, error_return), 6404);
  // Closed all the same.
  EXPECT_EQ(connected(10), nullptr);
  EXPECT_EQ(connected(11), nullptr);
  EXPECT_EXIT(
      {
        open_with(12, {.file = "gone.txt"});
        close_unit(12, text("DELETE"), 0);
      },
      ::testing::ExitedWithCode(1),
      "^\r\nrun-time error F6432: CLOSE\\(gone\\.txt\\)\r\n- file cannot be deleted: access "
      "denied\r\n$");
  platform::restore_system_calls();
}

// A file whose deletion is refused stays, and gets every byte written to it: the block
// still in the buffer included.
TEST_F(CloseUnit, file_whose_deletion_is_refused_keeps_all_its_records) {
  std::string records;
  for (int i = 0; i < 30; ++i) records += std::string(60, static_cast<char>('a' + i % 26)) + "\r\n";
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  ASSERT_EQ(open_with(11, {}), 0);
  const std::string scratch = connected(11)->name;
  for (int32_t unit : {10, 11})
    for (int i = 0; i < 30; ++i) ASSERT_EQ(write_line(unit, std::string(60, static_cast<char>('a' + i % 26))), 0);
  platform::system_calls().unlink = [](const char*) {
    errno = EACCES;
    return -1;
  };
  EXPECT_EQ(close_unit(10, text("DELETE"), error_return), 6432);
  EXPECT_EQ(close_unit(11, {}, error_return), 6404);
  platform::restore_system_calls();
  EXPECT_EQ(contents_of("data.txt"), records);
  EXPECT_EQ(contents_of(scratch), records);
}

// close tells of a write the system could not finish (a network file, a device): the report
// gives its reason, the descriptor is gone all the same and the number is free.
TEST_F(CloseUnit, failing_close_is_reported_and_the_unit_closed) {
  static int closed = -1;
  platform::system_calls().close = [](int descriptor) {
    closed = descriptor;
    ::close(descriptor);
    errno = EIO;
    return -1;
  };
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  const int descriptor = connected(10)->descriptor;
  ASSERT_EQ(write_line(10, "kept"), 0);
  EXPECT_EQ(close_unit(10, {}, error_return), 6424);
  EXPECT_EQ(closed, descriptor);
  EXPECT_EQ(connected(10), nullptr);
  EXPECT_EQ(contents_of("data.txt"), "kept\r\n");
  const std::string report = std::string("^\r\nrun-time error F6424: CLOSE\\(data\\.txt\\)\r\n- write failed when the file was closed: ") +
                             std::strerror(EIO) + "\r\n$";
  EXPECT_EXIT(
      {
        open_with(10, {.file = "data.txt"});
        close_unit(10, {}, 0);
      },
      ::testing::ExitedWithCode(1), report);
  // At the end of the run too.
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  EXPECT_FALSE(close_all_units());
  // A deleted file's data is no more: its close is not told.
  ASSERT_EQ(open_with(10, {.file = "gone.txt"}), 0);
  EXPECT_EQ(close_unit(10, text("DELETE"), error_return), 0);
  platform::restore_system_calls();
}

TEST_F(CloseUnit, reports_name_the_unit_or_none) {
  struct Case {
    const char* status;
    const char* report;
  };
  const Case cases[] = {
      {"KEEP",
       "^\r\nrun-time error F6431: CLOSE\\(ZZ[A-Z0-9]{6}\\)\r\n- a scratch file cannot be "
       "kept\r\n$"},
      {"GONE", "^\r\nrun-time error F6430\r\n- STATUS of CLOSE is neither KEEP nor DELETE\r\n$"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          open_with(10, {});
          close_unit(10, text(c.status), 0);
        },
        ::testing::ExitedWithCode(1), c.report);
  }
}

// /dev/full takes no byte: the buffer written out at CLOSE fails.
TEST_F(CloseUnit, write_failure_is_reported_and_the_unit_closed) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
  ASSERT_EQ(open_with(20, {.file = "/dev/full"}), 0);
  ASSERT_EQ(write_line(20, "lost"), 0);
  EXPECT_EQ(close_unit(20, {}, error_return), 6422);
  EXPECT_EQ(connected(20), nullptr);
  EXPECT_EXIT(
      {
        open_with(20, {.file = "/dev/full"});
        write_line(20, "lost");
        close_unit(20, {}, 0);
      },
      ::testing::ExitedWithCode(1),
      "^\r\nrun-time error F6422: CLOSE\\(/dev/full\\)\r\n- write failed: the disk is full\r\n$");
}

TEST(CloseConsole, a_unit_connected_to_the_console_goes_back_to_it) {
  testing::FakeSystem system;
  system.install();
  char program[] = "program";
  char name[] = "after.txt";
  char* argv[] = {program, name};
  keep_command_line(2, argv);
  ASSERT_EQ(open_with(6, {.file = "CON"}), 0);
  ASSERT_EQ(write_line(6, " one"), 0);
  ASSERT_EQ(close_unit(6, {}, error_return), 0);
  EXPECT_EQ(connected(6), nullptr);
  ASSERT_EQ(write_line(6, " two"), 0);  // 6 unconnected is the console
  EXPECT_EQ(system.written[1], "one\r\ntwo");
  // Any other number closed from the console is unconnected again: it asks for a file.
  ASSERT_EQ(open_with(11, {.file = "CON"}), 0);
  ASSERT_EQ(close_unit(11, {}, error_return), 0);
  EXPECT_EQ(connected(11), nullptr);
  keep_command_line(0, nullptr);
}

}  // namespace
}  // namespace recio
