// A write that fails is an error of the statement that writes, told by its cause. At the end
// of the program every unit is still closed and written after one of them has failed, only
// the first failure is reported, and the status is 1.

#include <gtest/gtest.h>

#include "temporary_directory.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

#include "recio/io/io_statement.h"
#include "recio/io/unit_table.h"
#include "recio/platform/system_calls.h"
#include "recio/recio.h"
#include "recio/rt/termination.h"

namespace recio {
namespace {

using testing::contents_of;
using testing::make_file;

// Writes to the descriptors in failing fail with the error; the console's and the report's
// bytes are kept apart, files are written for real.
struct FailingWrites {
  static inline std::set<int> failing;
  static inline int error = 0;
  static inline std::map<int, std::string> captured;  // descriptors 1 and 2
  static inline bool reports_to_stderr = false;       // in a death test, where they are looked for

  static void install() {
    failing.clear();
    captured.clear();
    reports_to_stderr = false;
    platform::system_calls().write = [](int descriptor, const void* bytes, size_t size) -> ssize_t {
      if (failing.count(descriptor) != 0) {
        errno = error;
        return -1;
      }
      if (descriptor == 2 && reports_to_stderr) return ::write(2, bytes, size);
      if (descriptor <= 2) {
        captured[descriptor].append(static_cast<const char*>(bytes), size);
        return static_cast<ssize_t>(size);
      }
      return ::write(descriptor, bytes, size);
    };
  }
};

int32_t write_text(int32_t unit, const std::string& value, int32_t flags = write_error_return) {
  int32_t status = begin_write(unit, nullptr, 0, nullptr, 0, flags);
  if (status == 0) status = put_text(value.data(), static_cast<int32_t>(value.size()));
  int32_t end = end_statement();
  return status != 0 ? status : end;
}

int descriptor_of(int32_t unit) { return find_unit_slot(unit)->unit.descriptor; }

// A record longer than the block buffer is written out within its statement.
const std::string long_record(2000, 'x');

class WriteFailures : public testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    FailingWrites::install();
  }
};

struct Cause {
  int error;
  int32_t number;
  std::string message;
};

TEST_F(WriteFailures, failed_write_is_an_error_told_by_its_cause) {
  const Cause causes[] = {
      {ENOSPC, 6422, "write failed: the disk is full"},
      {EDQUOT, 6422, "write failed: the disk quota is used up"},
      {EFBIG, 6422, "write failed: the file has reached the size limit"},
      {EACCES, 6421, "write refused: access denied or region locked"},
      {EBADF, 6421, "write refused: not open for writing"},
      {EPIPE, 6424, std::string("write failed: ") + std::strerror(EPIPE)},
      {EIO, 6424, std::string("write failed: ") + std::strerror(EIO)},
  };
  for (const Cause& cause : causes) {
    ASSERT_EQ(open_unit(20, "out.dat", 7), 0);
    FailingWrites::failing = {descriptor_of(20)};
    FailingWrites::error = cause.error;
    EXPECT_EQ(write_text(20, long_record), cause.number) << cause.message;
    EXPECT_EXIT(
        {
          FailingWrites::reports_to_stderr = true;
          write_text(20, long_record, 0);
        },
        ::testing::ExitedWithCode(1),
                "\r\nrun-time error F" + std::to_string(cause.number) + ": WRITE\\(out.dat\\)\r\n- " +
                    cause.message + "\r\n")
        << cause.message;
    FailingWrites::failing.clear();
    close_all_units();
  }
}

TEST_F(WriteFailures, console_whose_reader_has_gone_is_an_error) {
  FailingWrites::failing = {1};
  FailingWrites::error = EPIPE;
  EXPECT_EQ(write_text(default_output_unit, "lost"), 6424);
}

TEST_F(WriteFailures, closing_goes_on_after_a_failure_and_reports_only_the_first) {
  ASSERT_EQ(open_unit(10, "a.dat", 5), 0);
  ASSERT_EQ(open_unit(11, "b.dat", 5), 0);
  ASSERT_EQ(open_unit(12, "c.dat", 5), 0);
  for (int32_t unit : {10, 11, 12}) ASSERT_EQ(write_text(unit, "kept"), 0);
  ASSERT_EQ(write_text(default_output_unit, "done"), 0);
  FailingWrites::failing = {descriptor_of(10), descriptor_of(12)};
  FailingWrites::error = EACCES;
  EXPECT_FALSE(close_all_units());
  EXPECT_EQ(contents_of("b.dat"), " kept\r\n");
  EXPECT_EQ(FailingWrites::captured[1], "done\r\n");
  EXPECT_EQ(FailingWrites::captured[2],
            "\r\nrun-time error F6421: CLOSE(a.dat)\r\n- write refused: access denied or region locked\r\n");
}

TEST_F(WriteFailures, failure_while_the_units_are_closed_at_the_end_gives_status_1) {
  EXPECT_EXIT(
      {
        FailingWrites::reports_to_stderr = true;
        set_end_of_run_work(end_of_run);
        open_unit(20, "sila.dat", 8);
        write_text(20, "0.12000");
        FailingWrites::failing = {descriptor_of(20)};
        FailingWrites::error = ENOSPC;
        end_program_after_main(0);
      },
      ::testing::ExitedWithCode(1), "\r\nrun-time error F6422: CLOSE\\(sila.dat\\)\r\n");
}

TEST_F(WriteFailures, file_that_cannot_be_cut_where_writing_begins_is_an_error) {
  make_file("data.txt", "1\r\n2\r\n");
  ASSERT_EQ(open_unit(10, "data.txt", 8), 0);
  platform::system_calls().truncate = [](int, off_t) -> int {
    errno = EIO;
    return -1;
  };
  EXPECT_EQ(write_text(10, "3"), 6425);
  EXPECT_EQ(contents_of("data.txt"), "1\r\n2\r\n");
}

}  // namespace
}  // namespace recio
