// Console records: the first character of every record is carriage control, line ends are
// written lazily, and typed lines are read one record at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_system.h"
#include "recio/io/record_writing.h"
#include "recio/io/unit_table.h"
#include "recio/recio.h"

namespace recio {
namespace {

using testing::FakeSystem;

class ConsoleRecords : public ::testing::Test {
 protected:
  void SetUp() override { system.install(); }
  void TearDown() override { console_output_unit().line_open = false; }

  void write(const std::string& record, bool keep_open = false) {
    write_console_record(console_output_unit(), record.data(), static_cast<int>(record.size()),
                         keep_open, ErrorLabel::write);
  }
  std::string shown() { return system.written[1]; }

  FakeSystem system;
};

// The record of four characters blank, blank, "4", "2".
TEST_F(ConsoleRecords, first_record_of_the_run_writes_nothing_before_it) {
  write("  42");
  EXPECT_EQ(shown(), " 42");
}

TEST_F(ConsoleRecords, record_while_the_line_is_open_ends_the_line_first) {
  write("  42");
  write("  42");
  EXPECT_EQ(shown(), " 42\r\n 42");
}

TEST_F(ConsoleRecords, end_of_program_ends_the_open_line) {
  write("  42");
  close_all_units();
  EXPECT_EQ(shown(), " 42\r\n");
}

struct ControlCase {
  const char* record;
  const char* after_open_line;
  const char* on_closed_line;
};

TEST_F(ConsoleRecords, control_characters_write_their_sequences) {
  const ControlCase cases[] = {
      {"0x", "a\r\n\r\nx", "\r\nx"},
      {"1x", "a\r\n\f\r \rx", "\r\n\f\r \rx"},
      {"+x", "a\rx", "\rx"},
      {" x", "a\r\nx", "x"},
      {"7x", "a\r\nx", "x"},
  };
  for (const ControlCase& c : cases) {
    system.written.clear();
    console_output_unit().line_open = false;
    write(c.record);
    EXPECT_EQ(shown(), c.on_closed_line) << c.record;
    system.written.clear();
    console_output_unit().line_open = false;
    write(" a");
    write(c.record);
    EXPECT_EQ(shown(), c.after_open_line) << c.record;
  }
}

TEST_F(ConsoleRecords, empty_record_is_one_blank) {
  write(" a");
  write("");
  EXPECT_EQ(shown(), "a\r\n");
}

TEST_F(ConsoleRecords, kept_open_record_is_continued_by_the_next_record_whole) {
  write(" n = ", true);
  write(" 5");
  write(" x");
  EXPECT_EQ(shown(), "n =  5\r\nx");
}

// A device unit is a console unit of its own: its records and the line end that an input
// statement writes go to the device, never to standard output, and it reads the device.
TEST_F(ConsoleRecords, null_device_unit_keeps_its_bytes_off_the_console) {
  const struct {
    bool terminals;
    std::vector<const char*> formats;  // one output statement each, before the input statement
    const char* device_bytes;
  } cases[] = {
      {false, {nullptr}, "x\r\n"},
      {true, {nullptr}, "x\r\n"},
      {false, {nullptr, nullptr}, "x\r\nx\r\n"},
      {true, {"('0ab')"}, "\r\nab\r\n"},
      {false, {"('0ab',$)"}, "\r\nab\r\n"},  // kept open: the input statement writes no line end
  };
  for (const auto& c : cases) {
    system.input_terminal = system.output_terminal = c.terminals;
    system.install();
    system.written.clear();
    system.reads = {"5\n"};
    ASSERT_EQ(open_unit(7, "NUL", 3), 0);
    const int device = find_unit_slot(7)->unit.descriptor;
    ASSERT_GT(device, 2);
    for (const char* format : c.formats) {
      begin_write(7, format, -1, nullptr, 0, 0);
      if (format == nullptr) put_text("x", 1);
      end_statement();
    }
    int32_t value = 0;
    EXPECT_EQ(begin_read(7, nullptr, 0, nullptr, 0, nullptr, read_end_return), 0);
    EXPECT_EQ(get_integer(&value), -1);
    EXPECT_EQ(end_statement(), -1);
    close_all_units();
    EXPECT_EQ(system.written[device], c.device_bytes) << c.device_bytes;
    EXPECT_EQ(shown(), "") << c.device_bytes;
    EXPECT_EQ(system.reads.size(), 1u) << c.device_bytes;  // the console's line was not read
  }
}

TEST_F(ConsoleRecords, long_record_reaches_the_console_whole) {
  std::string record = " " + std::string(300, 'z');
  write(record);
  EXPECT_EQ(shown(), std::string(300, 'z'));
}

TEST_F(ConsoleRecords, output_statement_without_items_gives_an_empty_line) {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_text("a", 1);
  end_statement();
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  end_statement();
  EXPECT_EQ(shown(), "a\r\n");
}

}  // namespace
}  // namespace recio

namespace recio {
namespace {

// An output statement begun while another one captures its items (a function called for an
// item prints too) is written first; the outer statement goes on when it ends.
TEST_F(ConsoleRecords, nested_output_statement_is_written_before_the_outer_one) {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_text("outer", 5);
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_text("inner", 5);
  end_statement();
  put_text("!", 1);
  end_statement();
  EXPECT_EQ(shown(), "inner\r\nouter!");
}

// Unconnected 0, 5 and 6 are the console in the statement's own direction: output reaches
// standard output and input reads standard input, with both streams terminals (one console
// unit) and with both redirected (two units). No file is connected and no name is asked for.
TEST_F(ConsoleRecords, unconnected_console_numbers_reach_the_console_of_their_direction) {
  for (const bool terminals : {true, false}) {
    for (const int32_t number : {0, 5, 6}) {
      FakeSystem console;
      console.input_terminal = console.output_terminal = terminals;
      console.reads = {"7 8\n"};
      console.install();
      ASSERT_EQ(begin_write(number, nullptr, 0, nullptr, 0, write_error_return), 0);
      put_integer(3);
      ASSERT_EQ(end_statement(), 0);
      int32_t value = 0;
      ASSERT_EQ(begin_read(number, nullptr, 0, nullptr, 0, nullptr, read_error_return), 0);
      ASSERT_EQ(get_integer(&value), 0) << number;
      ASSERT_EQ(end_statement(), 0);
      EXPECT_EQ(value, 7) << number;
      close_all_units();
      // The control blank is not shown; the line is ended when the input statement starts on
      // the one console unit of terminals, at the close on the output unit of redirected ones.
      EXPECT_EQ(console.written[1], "          3\r\n") << number;
      EXPECT_EQ(console.written.count(0), 0u) << number;
      EXPECT_EQ(find_unit_slot(number), nullptr) << number;
    }
  }
  system.install();
}

TEST_F(ConsoleRecords, unit_designator_out_of_range_is_refused) {
  EXPECT_EQ(begin_write(40000, nullptr, 0, nullptr, 0, write_error_return), 6314);
  EXPECT_EQ(put_integer(1), 6314);
  EXPECT_EQ(end_statement(), 6314);
  // Unit * of an input statement is not a unit of an output statement.
  EXPECT_EQ(begin_write(default_input_unit, nullptr, 0, nullptr, 0, write_error_return), 6314);
  end_statement();
  EXPECT_EQ(shown(), "");
}

TEST_F(ConsoleRecords, advance_and_size_are_checked) {
  EXPECT_EQ(begin_write(default_output_unit, nullptr, 0, "yes  ", 5, write_error_return), 0);
  end_statement();
  EXPECT_EQ(begin_write(default_output_unit, nullptr, 0, "YESS", 4, write_error_return), 6999);
  end_statement();
  int32_t size = 5;
  EXPECT_EQ(begin_read(default_input_unit, nullptr, 0, "YES", 3, &size, read_error_return), 6800);
  end_statement();
}

}  // namespace
}  // namespace recio

namespace recio {
namespace {

TEST_F(ConsoleRecords, record_beyond_the_longest_a_unit_takes_is_refused) {
  EXPECT_EQ(begin_write(default_output_unit, "(2000000000X,'a')", -1, nullptr, 0, write_error_return), 0);
  EXPECT_EQ(end_statement(), 6423);
  EXPECT_EQ(shown(), "");
}

}  // namespace
}  // namespace recio
