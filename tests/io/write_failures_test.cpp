// A write that fails is an error of the statement that writes, told by its cause. A
// statement whose write fails leaves none of its records, and the records of the statements
// before it that the file did not take yet are written by the next write: when the writing
// goes on, no record is lost or glued to another. A connection that cannot write refuses the
// statement at once. At the end of the program every unit is still closed and written after
// one of them has failed, only the first failure is reported, and the status is 1.

#include <gtest/gtest.h>

#include "temporary_directory.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "file_statements.h"

#include "recio/io/io_statement.h"
#include "recio/io/unit_table.h"
#include "recio/platform/system_calls.h"
#include "recio/recio.h"
#include "recio/rt/termination.h"

namespace recio {
namespace {

using testing::contents_of;
using testing::make_file;
using testing::open_with;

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
  platform::system_calls().truncate = [](int, int64_t) -> int {
    errno = EIO;
    return -1;
  };
  EXPECT_EQ(write_text(10, "3"), 6425);
  EXPECT_EQ(contents_of("data.txt"), "1\r\n2\r\n");
}

// ---- A file size limit met within a block, then raised ----

// The file size limit of a process as the system applies it to the writes of one
// descriptor: a write that would pass the limit takes the bytes below it, and a write at the
// limit takes none and fails with EFBIG (SIGXFSZ ignored).
struct SizeLimit {
  static inline int descriptor = -1;
  static inline off_t limit = 0;  // 0: none

  static void install(int limited) {
    descriptor = limited;
    limit = 0;
    platform::system_calls().write = [](int d, const void* bytes, size_t size) -> ssize_t {
      if (d != descriptor || limit == 0) return ::write(d, bytes, size);
      const off_t at = ::lseek(d, 0, SEEK_CUR);
      if (at >= limit) {
        errno = EFBIG;
        return -1;
      }
      return ::write(d, bytes, std::min(size, static_cast<size_t>(limit - at)));
    };
  }
};

// Record i of a run: its number and letters up to `length` characters; with the CR LF of a
// file record the default 100 bytes.
std::string record_text(int i, int length = 98) {
  std::string text = std::to_string(i);
  text.resize(static_cast<size_t>(length), static_cast<char>('a' + i % 26));
  return text;
}

struct LimitCase {
  const char* name;
  off_t limit;           // set before the first record
  int raised_after;      // the limit is lifted after this record's statement
  int records;           // records 1 to records, one statement each, formatted "(A)"
  int long_record;       // this record holds 2998 characters (0: none)
  std::vector<int> failing;  // the statements whose write fails, worked out below
};

// Blocks of 1024 bytes, records of 100 (or 3000) bytes: the first n records fill bytes 0 to
// 100n, and a block is written out by the statement whose record fills it.
// - limit 1500: the second block, bytes 1024 to 2047, goes out in record 21 and the file
//   takes 476 bytes of it; records 15 to 20, still in the block, are written by the next block
//   after the limit is lifted; record 21 is taken back.
// - the limit kept: records 22 to 26 fit in the block after the bytes kept for the file; from
//   27 on every record fills the block, and its write fails again.
// - a record of 3000 bytes: its first block goes out whole below the limit of 2500, its
//   second fails; the file is cut back to where the record began.
// - limit 2048, the end of a block: the third block fails in record 31 with no byte taken,
//   and every record after it fills the block again until the limit is lifted after 35.
TEST_F(WriteFailures, failed_statement_leaves_no_record_and_the_others_reach_the_file_whole) {
  const LimitCase cases[] = {
      {"limit within a block", 1500, 25, 30, 0, {21}},
      {"limit kept", 1500, 40, 30, 0, {21, 27, 28, 29, 30}},
      {"limit within a long record", 2500, 21, 30, 21, {21}},
      {"limit at a block end", 2048, 35, 40, 0, {31, 32, 33, 34, 35}},
  };
  for (const LimitCase& c : cases) {
    ASSERT_EQ(open_unit(20, "out.dat", 7), 0) << c.name;
    SizeLimit::install(descriptor_of(20));
    SizeLimit::limit = c.limit;
    std::string expected;
    std::vector<int> failing;
    for (int i = 1; i <= c.records; ++i) {
      const std::string text = record_text(i, i == c.long_record ? 2998 : 98);
      const int32_t status = testing::write_line(20, text);
      if (status == 0) expected += text + "\r\n";
      if (status != 0) {
        EXPECT_EQ(status, 6422) << c.name << ", record " << i;
        failing.push_back(i);
      }
      if (i == c.raised_after) SizeLimit::limit = 0;
    }
    SizeLimit::limit = 0;
    EXPECT_EQ(failing, c.failing) << c.name;
    ASSERT_EQ(close_unit(20, {}, unit_error_return), 0) << c.name;
    // Every record whose statement succeeded, whole and in order; none of the others.
    EXPECT_EQ(contents_of("out.dat"), expected) << c.name;
    ::unlink("out.dat");
  }
}

// An unformatted record larger than the block goes to the file straight from the statement,
// after the block. Records of 100 bytes are 108 on disk: records 1 to 4 fill bytes 0 to 432,
// record 5 (3000 bytes) writes out the block with its leading count (to 436) and then its
// bytes, of which the file takes those up to the limit of 2500; the file is cut back to 432,
// and once the limit is lifted records 6 to 10 follow record 4.
TEST_F(WriteFailures, unformatted_record_longer_than_the_block_is_taken_back_whole) {
  ASSERT_EQ(open_with(20, {.file = "out.dat", .form = "UNFORMATTED"}), 0);
  SizeLimit::install(descriptor_of(20));
  SizeLimit::limit = 2500;
  std::string expected;
  for (int i = 1; i <= 10; ++i) {
    const std::string bytes = record_text(i, i == 5 ? 3000 : 100);
    int32_t status = begin_write_unformatted(20, write_error_return);
    if (status == 0) status = put_bytes(bytes.data(), static_cast<int64_t>(bytes.size()));
    const int32_t end = end_statement();
    EXPECT_EQ(status != 0 ? status : end, i == 5 ? 6422 : 0) << i;
    const auto n = static_cast<uint32_t>(bytes.size());
    const std::string count{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), '\0', '\0'};
    if (i != 5) expected += count + bytes + count;
    if (i == 5) SizeLimit::limit = 0;
  }
  ASSERT_EQ(close_unit(20, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("out.dat"), expected);
}

// The same with the process's own file size limit, in a process of its own.
TEST_F(WriteFailures, file_size_limit_of_the_process_loses_no_record) {
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        open_unit(20, "out.dat", 7);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t hard = limit.rlim_max;
        limit.rlim_cur = 1500;
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string expected;
        bool failed = false;
        for (int i = 1; i <= 30; ++i) {
          const std::string text = record_text(i);
          if (testing::write_line(20, text) == 0) {
            expected += text + "\r\n";
          } else {
            failed = true;
          }
          limit.rlim_cur = i < 25 ? 1500 : hard;
          setrlimit(RLIMIT_FSIZE, &limit);
        }
        close_unit(20, {}, unit_error_return);
        _exit(failed && contents_of("out.dat") == expected ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A pipe or a device cannot be cut back: when the failed statement's first bytes have gone
// out, the unit takes no more output until it is moved or closed.
TEST_F(WriteFailures, file_that_cannot_be_cut_back_refuses_output_until_it_is_rewound) {
  ASSERT_EQ(open_unit(20, "out.dat", 7), 0);
  SizeLimit::install(descriptor_of(20));
  SizeLimit::limit = 2500;
  for (int i = 1; i <= 20; ++i) ASSERT_EQ(testing::write_line(20, record_text(i)), 0);
  platform::system_calls().truncate = [](int, int64_t) -> int {
    errno = EINVAL;
    return -1;
  };
  EXPECT_EQ(testing::write_line(20, record_text(21, 2998)), 6422);
  SizeLimit::limit = 0;
  EXPECT_EQ(testing::write_line(20, record_text(22)), 6421);
  EXPECT_EXIT(testing::write_line(20, record_text(22), 0), ::testing::ExitedWithCode(1),
              "\r\nrun-time error F6421: WRITE\\(out.dat\\)\r\n- write refused: a failed write left part of "
              "a record in the file\r\n");
  platform::system_calls().truncate = [](int descriptor, int64_t length) { return ::ftruncate(descriptor, length); };
  ASSERT_EQ(rewind_unit(20, unit_error_return), 0);
  ASSERT_EQ(testing::write_line(20, "again"), 0);
  ASSERT_EQ(close_unit(20, {}, unit_error_return), 0);
  EXPECT_EQ(contents_of("out.dat"), "again\r\n");
}

// ---- A connection that cannot write ----

// Refused in the WRITE itself, before the file is cut or anything is buffered: the unit goes
// on reading where it was, and the file is as it was.
TEST_F(WriteFailures, connection_for_reading_only_refuses_the_write_at_once) {
  make_file("data.txt", "1\r\n2\r\n");
  make_file("locked.txt", "3\r\n");
  ASSERT_EQ(open_with(10, {.file = "data.txt", .action = "READ"}), 0);
  // A file that only allows reading, opened without ACTION.
  platform::system_calls().open = [](const char* path, int flags, mode_t mode) {
    if (std::string(path) == "locked.txt" && (flags & O_ACCMODE) != O_RDONLY) {
      errno = EACCES;
      return -1;
    }
    return ::open(path, flags, mode);
  };
  ASSERT_EQ(open_with(11, {.file = "locked.txt"}), 0);
  ASSERT_EQ(testing::connected(11)->action, Action::read);
  int32_t value = 0;
  ASSERT_EQ(testing::read_integer(10, value), 0);
  EXPECT_EQ(testing::write_line(10, "new"), 6421);
  EXPECT_EQ(testing::write_line(11, "new"), 6421);
  EXPECT_EXIT(
      {
        FailingWrites::reports_to_stderr = true;
        testing::write_line(10, "new", 0);
      },
      ::testing::ExitedWithCode(1),
              "^\r\nrun-time error F6421: WRITE\\(data\\.txt\\)\r\n- write refused: the file is connected for "
              "reading only\r\n$");
  ASSERT_EQ(testing::read_integer(10, value), 0);
  EXPECT_EQ(value, 2);
  ASSERT_EQ(testing::read_integer(11, value), 0);
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(close_all_units());
  EXPECT_EQ(contents_of("data.txt"), "1\r\n2\r\n");
  EXPECT_EQ(contents_of("locked.txt"), "3\r\n");
}

}  // namespace
}  // namespace recio
