// REWIND, BACKSPACE and ENDFILE on file units: the bytes on disk after each, what a READ or
// WRITE meets next, the console and devices left alone, unconnected units connected first,
// and the reports of the failures.

#include <gtest/gtest.h>

#include "fake_system.h"
#include "file_statements.h"
#include "temporary_directory.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "recio/rt/command_line.h"

namespace recio {
namespace {

using testing::connected;
using testing::contents_of;
using testing::make_file;
using testing::open_with;
using testing::read_first_characters;
using testing::read_integer;
using testing::write_line;

constexpr int32_t error_return = unit_error_return;

// The integers read one statement each until the first that fails; its code last.
std::vector<int32_t> read_integers(int32_t unit, int count) {
  std::vector<int32_t> values;
  for (int i = 0; i < count; ++i) {
    int32_t value = 0;
    const int32_t status = read_integer(unit, value);
    values.push_back(status == 0 ? value : status);
    if (status != 0) break;
  }
  return values;
}

int32_t next_integer(int32_t unit) {
  int32_t value = 0;
  const int32_t status = read_integer(unit, value);
  return status == 0 ? value : status;
}

class FilePositioning : public testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    keep_command_line(0, nullptr);
  }
};

TEST_F(FilePositioning, rewind_writes_out_the_buffer_and_reads_from_the_start) {
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  for (const char* line : {"1", "2", "3"}) ASSERT_EQ(write_line(10, line), 0);
  EXPECT_EQ(contents_of("data.txt"), "");  // still in the buffer
  ASSERT_EQ(rewind_unit(10, error_return), 0);
  EXPECT_EQ(contents_of("data.txt"), "1\r\n2\r\n3\r\n");
  EXPECT_EQ(read_integers(10, 4), (std::vector<int32_t>{1, 2, 3, -1}));
  // The end of file met is cleared: reading starts over.
  ASSERT_EQ(rewind_unit(10, error_return), 0);
  EXPECT_EQ(next_integer(10), 1);
  // A WRITE after the first record cuts the file there.
  ASSERT_EQ(write_line(10, "9"), 0);
  ASSERT_EQ(close_unit(10, {}, error_return), 0);
  EXPECT_EQ(contents_of("data.txt"), "1\r\n9\r\n");
}

TEST_F(FilePositioning, backspace_goes_to_the_start_of_the_record_before) {
  const std::string long_record = "2" + std::string(1500, ' ') + "\r\n";
  struct Case {
    const char* what;
    std::string contents;
    int reads;  // records read first
    int backspaces;
    int32_t next;  // what the next READ gets
  };
  const Case cases[] = {
      {"after two records, the second again", "10\r\n20\r\n30\r\n", 2, 1, 20},
      {"two steps back", "10\r\n20\r\n30\r\n", 2, 2, 10},
      {"more steps than records stop at the start", "10\r\n20\r\n30\r\n", 2, 5, 10},
      {"at the start nothing moves", "10\r\n20\r\n", 0, 1, 10},
      {"records ended by LF alone", "10\n20\n30\n", 3, 1, 30},
      {"a last record without its line end", "10\r\n20", 2, 1, 20},
      {"after the end of file, before it: the end is met again", "10\r\n", 2, 1, -1},
      {"after the end of file, two steps: the last record", "10\r\n20\r\n", 3, 2, 20},
      {"a record longer than the piece searched at a time", "1\r\n" + long_record + "3\r\n", 2, 1,
       2},
      {"back over a long record", "1\r\n" + long_record + "3\r\n", 3, 2, 2},
      {"back to the first record over a long one", "1\r\n" + long_record + "3\r\n", 2, 2, 1},
  };
  for (const Case& c : cases) {
    make_file("data.txt", c.contents);
    ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0) << c.what;
    read_integers(10, c.reads);
    for (int i = 0; i < c.backspaces; ++i) ASSERT_EQ(backspace_unit(10, error_return), 0) << c.what;
    EXPECT_EQ(next_integer(10), c.next) << c.what;
    ASSERT_EQ(close_unit(10, {}, error_return), 0);
  }
}

TEST_F(FilePositioning, write_after_backspace_replaces_the_last_record) {
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  ASSERT_EQ(write_line(10, "a"), 0);
  ASSERT_EQ(write_line(10, "b"), 0);
  ASSERT_EQ(backspace_unit(10, error_return), 0);
  EXPECT_EQ(contents_of("data.txt"), "a\r\nb\r\n");  // written out, nothing cut yet
  ASSERT_EQ(write_line(10, "c"), 0);
  ASSERT_EQ(close_unit(10, {}, error_return), 0);
  EXPECT_EQ(contents_of("data.txt"), "a\r\nc\r\n");
}

TEST_F(FilePositioning, a_record_kept_open_is_ended_before_the_unit_moves) {
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  ASSERT_EQ(write_line(10, "1"), 0);
  ASSERT_EQ(begin_write(10, "(A)", -1, "NO", 2, write_error_return), 0);
  put_text("2", 1);
  ASSERT_EQ(end_statement(), 0);
  ASSERT_EQ(backspace_unit(10, error_return), 0);
  EXPECT_EQ(contents_of("data.txt"), "1\r\n2\r\n");
  EXPECT_EQ(next_integer(10), 2);
}

TEST_F(FilePositioning, endfile_cuts_the_file_and_leaves_the_unit_at_its_end) {
  make_file("data.txt", "1\r\n2\r\n3\r\n");
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  EXPECT_EQ(next_integer(10), 1);
  ASSERT_EQ(endfile_unit(10, error_return), 0);
  EXPECT_EQ(contents_of("data.txt"), "1\r\n");
  EXPECT_EQ(next_integer(10), -1);
  EXPECT_EQ(write_line(10, "x"), -1);            // the end of file again, as for any statement
  ASSERT_EQ(endfile_unit(10, error_return), 0);  // at the end already
  // BACKSPACE goes before the end of file: READ meets it again, WRITE adds after it.
  ASSERT_EQ(backspace_unit(10, error_return), 0);
  EXPECT_EQ(next_integer(10), -1);
  ASSERT_EQ(backspace_unit(10, error_return), 0);
  ASSERT_EQ(write_line(10, "4"), 0);
  ASSERT_EQ(rewind_unit(10, error_return), 0);
  EXPECT_EQ(contents_of("data.txt"), "1\r\n4\r\n");
  EXPECT_EQ(read_integers(10, 3), (std::vector<int32_t>{1, 4, -1}));
}

TEST_F(FilePositioning, endfile_after_writing_keeps_what_was_written) {
  make_file("data.txt", "old contents\r\n");
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  ASSERT_EQ(write_line(10, "a"), 0);
  ASSERT_EQ(endfile_unit(10, error_return), 0);
  EXPECT_EQ(contents_of("data.txt"), "a\r\n");
  // At the start of a file ENDFILE leaves it empty.
  ASSERT_EQ(rewind_unit(10, error_return), 0);
  ASSERT_EQ(endfile_unit(10, error_return), 0);
  EXPECT_EQ(contents_of("data.txt"), "");
}

TEST_F(FilePositioning, endfile_then_write_is_reported_naming_the_file) {
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  ASSERT_EQ(endfile_unit(10, error_return), 0);
  EXPECT_EXIT(write_line(10, "x", 0), ::testing::ExitedWithCode(1),
              "^\r\nrun-time error F6405: WRITE\\(data\\.txt\\)\r\n- unit is already at its end of "
              "file\r\n$");
}

TEST_F(FilePositioning, unconnected_units_are_connected_first) {
  char program[] = "program";
  char first[] = "in.dat";
  char second[] = "out.dat";
  char* argv[] = {program, first, second};
  keep_command_line(3, argv);
  make_file("in.dat", "5\r\n");
  make_file("out.dat", "6\r\n");
  // REWIND and BACKSPACE connect as an input statement does, ENDFILE as an output one.
  ASSERT_EQ(rewind_unit(7, error_return), 0);
  ASSERT_NE(connected(7), nullptr);
  EXPECT_EQ(connected(7)->name, "in.dat");
  EXPECT_EQ(next_integer(7), 5);
  ASSERT_EQ(endfile_unit(8, error_return), 0);
  EXPECT_EQ(connected(8)->name, "out.dat");
  EXPECT_EQ(contents_of("out.dat"), "");
  // An input connection needs an existing file: the name asked for now is missing.
  char third[] = "missing.dat";
  char* more[] = {program, third};
  keep_command_line(2, more);
  EXPECT_EQ(backspace_unit(9, error_return), 6416);
  EXPECT_EQ(connected(9), nullptr);
}

TEST_F(FilePositioning, failures_come_back_with_error_return) {
  make_file("read.txt", "1\r\n2\r\n");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  ASSERT_EQ(open_with(10, {.file = "read.txt", .action = "READ"}), 0);
  ASSERT_EQ(open_with(11, {.file = "write.txt", .action = "WRITE"}), 0);
  ASSERT_EQ(open_with(12, {.file = "binary.dat", .form = "BINARY"}), 0);
  const int32_t recl = 4;
  ASSERT_EQ(
      open_with(13, {.file = "direct.dat", .access = "DIRECT", .form = "FORMATTED", .recl = &recl}),
      0);
  ASSERT_EQ(open_with(14, {.file = "pipe"}), 0);
  ASSERT_EQ(write_line(11, "w"), 0);
  EXPECT_EQ(backspace_unit(11, error_return), 6434);
  EXPECT_EQ(endfile_unit(10, error_return), 6435);
  EXPECT_EQ(backspace_unit(12, error_return), 6437);
  EXPECT_EQ(backspace_unit(13, error_return), 6437);
  EXPECT_EQ(endfile_unit(13, error_return), 6438);
  EXPECT_EQ(rewind_unit(14, error_return), 6433);
  EXPECT_EQ(rewind_unit(40000, error_return), 6314);
  EXPECT_EQ(endfile_unit(-32768, error_return), 6314);
  // The units stay connected and usable.
  EXPECT_EQ(next_integer(10), 1);
  ASSERT_EQ(rewind_unit(11, error_return), 0);
  ASSERT_EQ(rewind_unit(12, error_return), 0);
  ASSERT_EQ(rewind_unit(13, error_return), 0);
  close_all_units();
  EXPECT_EQ(contents_of("read.txt"), "1\r\n2\r\n");
  EXPECT_EQ(contents_of("write.txt"), "w\r\n");
}

TEST_F(FilePositioning, failures_are_reported_with_the_statement_and_the_file) {
  make_file("read.txt", "1\r\n");
  struct Case {
    int32_t (*statement)(int32_t unit, int32_t flags);
    int32_t unit;
    const char* report;
  };
  const Case cases[] = {
      {backspace_unit, 11,
       "^\r\nrun-time error F6434: BACKSPACE\\(write\\.txt\\)\r\n- BACKSPACE needs to read the "
       "file: it is "
       "connected for writing only\r\n$"},
      {endfile_unit, 10,
       "^\r\nrun-time error F6435: ENDFILE\\(read\\.txt\\)\r\n- ENDFILE on a file connected for "
       "reading only\r\n$"},
      {backspace_unit, 12,
       "^\r\nrun-time error F6437: BACKSPACE\\(binary\\.dat\\)\r\n- BACKSPACE on a unit whose "
       "records have no line ends\r\n$"},
      {rewind_unit, 40000, "^\r\nrun-time error F6314\r\n- "},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          open_with(10, {.file = "read.txt", .action = "READ"});
          open_with(11, {.file = "write.txt", .action = "WRITE"});
          open_with(12, {.file = "binary.dat", .form = "BINARY"});
          write_line(11, "w");
          c.statement(c.unit, 0);
        },
        ::testing::ExitedWithCode(1), c.report);
  }
}

TEST_F(FilePositioning, a_cut_the_system_refuses_is_reported_with_its_reason) {
  make_file("data.txt", "1\r\n2\r\n");
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  platform::system_calls().truncate = [](int, int64_t) {
    errno = EPERM;
    return -1;
  };
  EXPECT_EQ(endfile_unit(10, error_return), 6436);
  EXPECT_EXIT(endfile_unit(10, 0), ::testing::ExitedWithCode(1),
              "^\r\nrun-time error F6436: ENDFILE\\(data\\.txt\\)\r\n- file cannot be cut at its position: "
              "[^\r\n]+\r\n$");
  platform::restore_system_calls();
  // Nothing was cut, and the unit is not at its end.
  EXPECT_EQ(next_integer(10), 1);
  EXPECT_EQ(contents_of("data.txt"), "1\r\n2\r\n");
}

// A FIFO connected without ACTION= is opened by its first statement; before that it is no
// less a pipe, and the report gives a pipe's reason.
TEST_F(FilePositioning, a_pipe_cannot_be_rewound) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  ASSERT_EQ(open_with(14, {.file = "pipe"}), 0);
  EXPECT_EQ(rewind_unit(14, error_return), 6433);
  EXPECT_EQ(endfile_unit(14, error_return), 6433);
  EXPECT_EXIT(
      rewind_unit(14, 0), ::testing::ExitedWithCode(1),
      std::string("^\r\nrun-time error F6433: REWIND\\(pipe\\)\r\n- file cannot be positioned: ") +
          std::strerror(ESPIPE) + "\r\n$");
}

// Records of three digits, 5 bytes each with their CR LF: 300 of them fill more than one block.
std::string numbered_records(int count) {
  std::string contents;
  for (int i = 1; i <= count; ++i) contents += std::to_string(100 + i) + "\r\n";
  return contents;
}

// Reading the file back fails: the report gives the system's reason, and the unit reads on
// from where it stood, past the block it holds too.
TEST_F(FilePositioning, a_failed_read_back_leaves_the_unit_where_it_stood) {
  make_file("data.txt", numbered_records(300));
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  EXPECT_EQ(read_integers(10, 10).back(), 110);
  platform::system_calls().read = [](int, void*, size_t) -> ssize_t {
    errno = EIO;
    return -1;
  };
  EXPECT_EQ(backspace_unit(10, error_return), 6500);
  EXPECT_EXIT(
      backspace_unit(10, 0), ::testing::ExitedWithCode(1),
      std::string("^\r\nrun-time error F6500: BACKSPACE\\(data\\.txt\\)\r\n- read failed: ") +
          std::strerror(EIO) + "\r\n$");
  platform::restore_system_calls();
  std::vector<int32_t> expected;
  for (int i = 11; i <= 300; ++i) expected.push_back(100 + i);
  expected.push_back(-1);
  EXPECT_EQ(read_integers(10, 291), expected);
}

// Another process cut the file below the unit's position: the record before it is gone, and
// BACKSPACE says so instead of going back to some other record.
TEST_F(FilePositioning, a_file_cut_below_the_position_is_not_read_back) {
  make_file("data.txt", "10\r\n20\r\n30\r\n");
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  EXPECT_EQ(read_integers(10, 2), (std::vector<int32_t>{10, 20}));
  std::filesystem::resize_file("data.txt", 4);
  EXPECT_EQ(backspace_unit(10, error_return), 6500);
  EXPECT_EXIT(
      backspace_unit(10, 0), ::testing::ExitedWithCode(1),
      "^\r\nrun-time error F6500: BACKSPACE\\(data\\.txt\\)\r\n- read failed: the file ends "
      "before the unit's position \\(it was cut shorter\\)\r\n$");
  // The unit stands where it stood: the record it holds is read next.
  EXPECT_EQ(next_integer(10), 30);
  // At its end of file it goes back before the real end.
  EXPECT_EQ(next_integer(10), -1);
  ASSERT_EQ(backspace_unit(10, error_return), 0);
  ASSERT_EQ(backspace_unit(10, error_return), 0);
  EXPECT_EQ(next_integer(10), 10);
}

TEST_F(FilePositioning, the_unit_of_a_statement_in_progress_is_left_alone) {
  make_file("data.txt", "1 2\r\n3\r\n");
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  int32_t a = 0, b = 0;
  ASSERT_EQ(begin_read(10, nullptr, 0, nullptr, 0, nullptr, read_error_return), 0);
  ASSERT_EQ(get_integer(&a), 0);
  EXPECT_EQ(rewind_unit(10, error_return), 6439);
  EXPECT_EQ(close_unit(10, {}, error_return), 6439);
  ASSERT_EQ(get_integer(&b), 0);
  ASSERT_EQ(end_statement(), 0);
  EXPECT_EQ(a + b, 3);
  EXPECT_EQ(next_integer(10), 3);
  EXPECT_EXIT(
      {
        rewind_unit(10, 0);
        begin_read(10, nullptr, 0, nullptr, 0, nullptr, 0);
        get_integer(&a);
        backspace_unit(10, 0);
      },
      ::testing::ExitedWithCode(1),
      "^\r\nrun-time error F6439: BACKSPACE\\(data\\.txt\\)\r\n- unit is in use by the statement "
      "in progress\r\n$");
}

// The four statements that close or move a unit, as a table.
struct FileStatement {
  const char* name;
  int32_t (*call)(int32_t unit, int32_t flags);
};
int32_t close_keeping(int32_t unit, int32_t flags) { return close_unit(unit, {}, flags); }
constexpr FileStatement file_statements[] = {{"CLOSE", close_keeping},
                                             {"REWIND", rewind_unit},
                                             {"BACKSPACE", backspace_unit},
                                             {"ENDFILE", endfile_unit}};

// A WRITE selects its unit only at its end: a file statement on the same number between its
// calls would close the file (and the WRITE would connect the number again on first use, to
// the name on the command line), move it back over a record, or end the file.
TEST_F(FilePositioning, file_statements_between_the_items_of_a_write_on_their_unit_are_refused) {
  char program[] = "program";
  char other[] = "other.txt";
  char* argv[] = {program, other};
  for (const FileStatement& statement : file_statements) {
    SCOPED_TRACE(statement.name);
    keep_command_line(2, argv);
    ASSERT_EQ(open_with(10, {.file = "data.txt", .status = "REPLACE"}), 0);
    ASSERT_EQ(open_with(11, {.file = "beside.txt", .status = "REPLACE"}), 0);
    ASSERT_EQ(write_line(10, "a"), 0);
    ASSERT_EQ(write_line(11, "z"), 0);
    ASSERT_EQ(begin_write(10, "(2A)", -1, nullptr, 0, write_error_return), 0);
    ASSERT_EQ(put_text("b", 1), 0);
    EXPECT_EQ(statement.call(10, error_return), 6439);
    // Another unit is no business of the WRITE's.
    EXPECT_EQ(statement.call(11, error_return), 0);
    ASSERT_EQ(put_text("c", 1), 0);
    EXPECT_EQ(end_statement(), 0);
    close_all_units();
    EXPECT_EQ(contents_of("data.txt"), "a\r\nbc\r\n");
    EXPECT_FALSE(std::filesystem::exists("other.txt"));
    std::filesystem::remove("other.txt");
    set_up_units();
  }
}

// A number the WRITE names and nobody has connected yet is connected by the WRITE at its end:
// REWIND, BACKSPACE and ENDFILE, which would connect it first, leave it to the WRITE.
TEST_F(FilePositioning, a_number_a_write_is_still_to_connect_is_left_to_it) {
  char program[] = "program";
  char name[] = "thirty.txt";
  char* argv[] = {program, name};
  for (const FileStatement& statement : file_statements) {
    SCOPED_TRACE(statement.name);
    keep_command_line(2, argv);
    ASSERT_EQ(begin_write(30, "(A)", -1, nullptr, 0, write_error_return), 0);
    ASSERT_EQ(put_text("x", 1), 0);
    // CLOSE of a number not connected has nothing to do.
    EXPECT_EQ(statement.call(30, error_return), statement.call == close_keeping ? 0 : 6439);
    EXPECT_EQ(connected(30), nullptr);
    EXPECT_EQ(end_statement(), 0);
    close_all_units();
    EXPECT_EQ(contents_of("thirty.txt"), "x\r\n");
    std::filesystem::remove("thirty.txt");
    set_up_units();
  }
}

// A READ that has not read its first item has not selected its unit either.
TEST_F(FilePositioning, file_statements_before_the_first_item_of_a_read_are_refused) {
  make_file("data.txt", "1\r\n2\r\n");
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  EXPECT_EQ(next_integer(10), 1);
  for (const FileStatement& statement : file_statements) {
    SCOPED_TRACE(statement.name);
    int32_t value = 0;
    ASSERT_EQ(begin_read(10, nullptr, 0, nullptr, 0, nullptr, read_error_return), 0);
    EXPECT_EQ(statement.call(10, error_return), 6439);
    ASSERT_EQ(get_integer(&value), 0);
    ASSERT_EQ(end_statement(), 0);
    EXPECT_EQ(value, 2);
    ASSERT_EQ(backspace_unit(10, error_return), 0);
  }
}

TEST_F(FilePositioning, a_refusal_without_error_return_is_reported_with_the_statement) {
  for (const FileStatement& statement : file_statements) {
    const std::string report =
        std::string("^\r\nrun-time error F6439: ") + statement.name +
        "\\(data\\.txt\\)\r\n- unit is in use by the statement in progress\r\n$";
    EXPECT_EXIT(
        {
          open_with(10, {.file = "data.txt"});
          begin_write(10, nullptr, 0, nullptr, 0, 0);
          put_integer(1);
          statement.call(10, 0);
        },
        ::testing::ExitedWithCode(1), report);
  }
  // Before a number has a file, the report names none.
  EXPECT_EXIT(
      {
        begin_write(30, nullptr, 0, nullptr, 0, 0);
        endfile_unit(30, 0);
      },
      ::testing::ExitedWithCode(1),
      "^\r\nrun-time error F6439: ENDFILE\\(\\)\r\n- unit is in use by the statement in "
      "progress\r\n$");
}

// OPEN between the calls of a WRITE would send the WRITE's records to another file; asking
// with INQUIRE changes nothing and is answered.
TEST_F(FilePositioning, open_of_the_unit_of_a_write_in_progress_is_refused_and_inquire_answered) {
  ASSERT_EQ(open_with(10, {.file = "data.txt"}), 0);
  ASSERT_EQ(begin_write(10, "(A)", -1, nullptr, 0, write_error_return), 0);
  ASSERT_EQ(put_text("x", 1), 0);
  EXPECT_EQ(open_with(10, {.file = "other.txt"}), 6439);
  EXPECT_EQ(open_with(10, {.file = "data.txt", .blank = "ZERO"}), 6439);
  InquireResult answers;
  EXPECT_EQ(inquire_unit(10, answers, error_return), 0);
  EXPECT_EQ(answers.name, "data.txt");
  // Another number may be connected meanwhile.
  EXPECT_EQ(open_with(11, {.file = "other.txt"}), 0);
  EXPECT_EQ(end_statement(), 0);
  close_all_units();
  EXPECT_EQ(contents_of("data.txt"), "x\r\n");
  EXPECT_EQ(contents_of("other.txt"), "");
  set_up_units();
  EXPECT_EXIT(
      {
        open_with(10, {.file = "data.txt"});
        begin_write(10, nullptr, 0, nullptr, 0, 0);
        open_with(10, {.file = " other.txt ", .flags = 0});
      },
      ::testing::ExitedWithCode(1),
      "^\r\nrun-time error F6439: OPEN\\(other\\.txt\\)\r\n- unit is in use by the statement in "
      "progress\r\n$");
}

TEST(ConsolePositioning, console_and_devices_do_not_move) {
  testing::FakeSystem system;
  system.install();
  keep_command_line(0, nullptr);
  ASSERT_EQ(open_with(11, {.file = "CON"}), 0);
  ASSERT_EQ(open_with(12, {.file = "NUL"}), 0);
  ASSERT_EQ(write_line(6, " x"), 0);
  for (auto statement : {rewind_unit, backspace_unit, endfile_unit})
    for (int32_t unit : {0, 5, 6, 11, 12}) EXPECT_EQ(statement(unit, error_return), 0) << unit;
  EXPECT_EQ(system.written[1], "x");
  // ENDFILE left the console input open.
  system.reads = {"7\r\n"};
  EXPECT_EQ(next_integer(5), 7);
  EXPECT_NE(connected(12), nullptr);
  close_all_units();
}

// A number connected to the console is the WRITE's as any number is: CLOSE would give it
// back to the console and the WRITE would then connect it on first use. Unit * is no
// number's, and REWIND, BACKSPACE and ENDFILE do nothing on the console.
TEST(ConsolePositioning, a_number_on_the_console_stays_while_a_write_names_it) {
  testing::FakeSystem system;
  system.install();
  keep_command_line(0, nullptr);
  ASSERT_EQ(open_with(11, {.file = "CON"}), 0);
  ASSERT_EQ(begin_write(11, "(A)", -1, nullptr, 0, write_error_return), 0);
  ASSERT_EQ(put_text(" x", 2), 0);
  EXPECT_EQ(close_unit(11, {}, error_return), 6439);
  EXPECT_EQ(open_with(11, {.file = "NUL"}), 6439);
  for (auto statement : {rewind_unit, backspace_unit, endfile_unit})
    EXPECT_EQ(statement(11, error_return), 0);
  EXPECT_EQ(end_statement(), 0);
  ASSERT_EQ(begin_write(default_output_unit, "(A)", -1, nullptr, 0, write_error_return), 0);
  ASSERT_EQ(put_text(" y", 2), 0);
  EXPECT_EQ(close_unit(11, {}, error_return), 0);
  EXPECT_EQ(end_statement(), 0);
  // 6 not connected stands for the console: OPEN would take the WRITE to a file.
  ASSERT_EQ(begin_write(6, "(A)", -1, nullptr, 0, write_error_return), 0);
  ASSERT_EQ(put_text(" z", 2), 0);
  EXPECT_EQ(open_with(6, {.file = "NUL"}), 6439);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(system.written[1], "x\r\ny\r\nz");
  EXPECT_EQ(connected(11), nullptr);
  close_all_units();
}

// Where a unit stands in a model of its file: after the first `taken` records, or past the
// end of file.
struct ModelPosition {
  size_t taken = 0;
  bool at_end = false;

  // BACKSPACE: from past the end of file back before it, else over the record before.
  void backspace() {
    if (at_end) {
      at_end = false;
    } else if (taken > 0) {
      --taken;
    }
  }
  // REWIND, or a new OPEN.
  void rewind() { *this = {}; }
  // A READ of a file of `records` records: false, and past the end of file, when none is left.
  bool read(size_t records) {
    if (at_end || taken == records) {
      at_end = true;
      return false;
    }
    ++taken;
    return true;
  }
};

// READ, BACKSPACE and REWIND in a seeded random order over files of records of many lengths
// (some longer than the block, some ended by LF alone, the last maybe without its line end),
// against a model that counts the records taken.
TEST_F(FilePositioning, random_moves_agree_with_a_count_of_records) {
  std::mt19937 random(17);
  for (int round = 0; round < 60; ++round) {
    const size_t records = 1 + random() % 8;
    std::string contents;
    for (size_t i = 0; i < records; ++i) {
      contents += "R" + std::to_string(1000 + i) +
                  std::string(random() % 3 == 0 ? random() % 1600 : random() % 20, 'x');
      const bool last = i == records - 1;
      if (!last || random() % 2 == 0) contents += random() % 3 == 0 ? "\n" : "\r\n";
    }
    make_file("data.txt", contents);
    const int32_t blocksize = random() % 2 == 0 ? 512 : 1024;
    ASSERT_EQ(open_with(10, {.file = "data.txt", .blocksize = &blocksize}), 0);
    ModelPosition unit;
    for (int step = 0; step < 40; ++step) {
      const std::string what = "round " + std::to_string(round) + " step " + std::to_string(step);
      switch (random() % 4) {
        case 0:
          ASSERT_EQ(backspace_unit(10, error_return), 0) << what;
          unit.backspace();
          break;
        case 1:
          ASSERT_EQ(rewind_unit(10, error_return), 0) << what;
          unit.rewind();
          break;
        default: {
          std::string name;
          const int32_t status = read_first_characters(10, 5, name);
          const size_t record = unit.taken;
          if (unit.read(records)) {
            ASSERT_EQ(status, 0) << what;
            EXPECT_EQ(name, "R" + std::to_string(1000 + record)) << what;
          } else {
            EXPECT_EQ(status, -1) << what;
          }
        }
      }
    }
    ASSERT_EQ(close_unit(10, {}, error_return), 0);
    EXPECT_EQ(contents_of("data.txt"), contents);
  }
}

// WRITE, READ, BACKSPACE, REWIND, ENDFILE and CLOSE with a new OPEN in a seeded random order
// on one file, against a model of its records and the place of the unit among them: what
// each READ gets, the POSITION that INQUIRE answers, and the records on disk at the end.
TEST_F(FilePositioning, random_writes_and_moves_agree_with_a_model_of_the_records) {
  std::mt19937 random(29);
  for (int round = 0; round < 40; ++round) {
    const int32_t blocksize = random() % 2 == 0 ? 512 : 1024;
    ASSERT_EQ(open_with(10, {.file = "data.txt", .status = "REPLACE", .blocksize = &blocksize}), 0);
    std::vector<std::string> records;
    ModelPosition unit;
    int written = 0;
    for (int step = 0; step < 50; ++step) {
      const std::string what = "round " + std::to_string(round) + " step " + std::to_string(step);
      switch (random() % 7) {
        case 6:
          // Closed and connected again: at the start of what was written.
          ASSERT_EQ(close_unit(10, {}, error_return), 0) << what;
          ASSERT_EQ(open_with(10, {.file = "data.txt", .blocksize = &blocksize}), 0) << what;
          unit.rewind();
          break;
        case 0: {
          const std::string record =
              "W" + std::to_string(10000 + written++) + std::string(random() % 700, 'y');
          const int32_t status = write_line(10, record);
          if (unit.at_end) {
            EXPECT_EQ(status, -1) << what;
          } else {
            ASSERT_EQ(status, 0) << what;
            records.resize(unit.taken);
            records.push_back(record);
            ++unit.taken;
          }
          break;
        }
        case 1:
          ASSERT_EQ(backspace_unit(10, error_return), 0) << what;
          unit.backspace();
          break;
        case 2:
          ASSERT_EQ(rewind_unit(10, error_return), 0) << what;
          unit.rewind();
          break;
        case 3:
          ASSERT_EQ(endfile_unit(10, error_return), 0) << what;
          if (!unit.at_end) records.resize(unit.taken);
          unit.at_end = true;
          break;
        default: {
          std::string name;
          const int32_t status = read_first_characters(10, 6, name);
          const size_t record = unit.taken;
          if (unit.read(records.size())) {
            ASSERT_EQ(status, 0) << what;
            EXPECT_EQ(name, records[record].substr(0, 6)) << what;
          } else {
            EXPECT_EQ(status, -1) << what;
          }
        }
      }
      InquireResult answers;
      ASSERT_EQ(inquire_unit(10, answers, error_return), 0);
      const char* position = !unit.at_end && unit.taken == 0               ? "REWIND"
                             : unit.at_end || unit.taken == records.size() ? "APPEND"
                                                                           : "ASIS";
      EXPECT_EQ(answers.position, position) << what;
    }
    ASSERT_EQ(close_unit(10, {}, error_return), 0);
    std::string expected;
    for (const std::string& record : records) expected += record + "\r\n";
    EXPECT_EQ(contents_of("data.txt"), expected) << "round " << round;
  }
}

}  // namespace
}  // namespace recio
