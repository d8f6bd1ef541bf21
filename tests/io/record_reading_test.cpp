// Reading console records: typed lines on a terminal, redirected input, the end of input, and
// the console exchange of a prompt followed by an input statement.

#include <gtest/gtest.h>

#include <string>

#include "fake_system.h"
#include "recio/recio.h"

namespace recio {
namespace {

using testing::FakeSystem;

constexpr int32_t end_and_errors = read_end_return | read_error_return;

class RecordReading : public ::testing::Test {
 protected:
  void start(bool terminals) {
    system.input_terminal = terminals;
    system.output_terminal = terminals;
    system.install();
  }
  void TearDown() override {
    console_output_unit().line_open = false;
    console_input_unit().line_open = false;
  }

  // One input statement of n integers; returns its status.
  int32_t read_integers(int32_t* values, int n) {
    int32_t status = begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, end_and_errors);
    for (int i = 0; i < n; ++i) status = get_integer(&values[i]);
    int32_t end = end_statement();
    return status != 0 ? status : end;
  }

  void prompt(const char* text) {
    begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
    put_text(text, static_cast<int32_t>(std::char_traits<char>::length(text)));
    end_statement();
  }

  FakeSystem system;
};

TEST_F(RecordReading, last_line_without_line_end_is_a_record) {
  start(false);
  system.reads = {"1 2\n3"};
  int32_t values[3] = {};
  EXPECT_EQ(read_integers(values, 2), 0);
  EXPECT_EQ(read_integers(values + 2, 1), 0);
  EXPECT_EQ(values[2], 3);
  EXPECT_EQ(read_integers(values, 1), -1);
}

// Regression: a pipe that hands over part of a line must not split the value there.
TEST_F(RecordReading, line_delivered_in_pieces_is_one_record) {
  start(false);
  system.reads = {"1\n2", "3\n"};
  int32_t values[2] = {};
  EXPECT_EQ(read_integers(values, 2), 0);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 23);
}

TEST_F(RecordReading, typed_line_of_130_characters_is_accepted_and_131_is_refused) {
  start(true);
  // A terminal delivers the typed line with LF; the console hands it on with CR LF.
  system.reads = {std::string(129, ' ') + "7\n", std::string(130, ' ') + "8\n"};
  int32_t value = 0;
  EXPECT_EQ(read_integers(&value, 1), 0);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(read_integers(&value, 1), 6407);
}

TEST_F(RecordReading, redirected_input_has_no_line_limit) {
  start(false);
  system.reads = {std::string(400, ' ') + "9\n"};
  int32_t value = 0;
  EXPECT_EQ(read_integers(&value, 1), 0);
  EXPECT_EQ(value, 9);
}

TEST_F(RecordReading, line_of_ctrl_z_alone_is_end_of_file) {
  start(true);
  system.reads = {"\x1a\n"};
  int32_t value = 0;
  EXPECT_EQ(read_integers(&value, 1), -1);
}

TEST_F(RecordReading, redirected_lines_before_a_ctrl_z_line_are_still_read) {
  start(false);
  system.reads = {"1\n\x1a\r\n"};
  int32_t value = 0;
  EXPECT_EQ(read_integers(&value, 1), 0);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(read_integers(&value, 1), -1);
}

TEST_F(RecordReading, end_of_input_typed_at_the_terminal_is_end_of_file) {
  start(true);
  system.reads = {};
  int32_t value = 0;
  EXPECT_EXIT(
      {
        begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
        get_integer(&value);
      },
      ::testing::ExitedWithCode(1), "\r\nrun-time error F6501: READ\\(CON\\)\r\n- end of file\r\n");
  EXPECT_EQ(read_integers(&value, 1), -1);
  // The unit stays at its end: the next statement on it meets it again at once.
  EXPECT_EQ(read_integers(&value, 1), -1);
}

// A statement on a unit already at its end of file: end of file again, which either return
// flag takes back as -1; without them it is reported.
TEST_F(RecordReading, end_of_file_met_again_comes_back_as_end_of_file) {
  const int32_t flags[] = {read_end_return, read_error_return, end_and_errors};
  for (int32_t first : flags) {
    for (int32_t second : flags) {
      start(false);
      int32_t value = 0;
      for (int32_t statement_flags : {first, second}) {
        EXPECT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, statement_flags), 0);
        EXPECT_EQ(get_integer(&value), -1) << first << " then " << second;
        EXPECT_EQ(end_statement(), -1) << first << " then " << second;
      }
    }
  }
  start(false);
  int32_t value = 0;
  EXPECT_EQ(read_integers(&value, 1), -1);
  EXPECT_EXIT(
      {
        begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
        get_integer(&value);
      },
      ::testing::ExitedWithCode(1), "\r\nrun-time error F6405: READ\\(CON\\)\r\n- ");
}

// On terminals one console unit serves both directions; the end of the typed input ends
// its reading only, and the results that follow are still shown.
TEST_F(RecordReading, console_output_goes_on_after_the_end_of_typed_input) {
  start(true);
  int32_t value = 0;
  EXPECT_EQ(read_integers(&value, 1), -1);
  prompt("done");
  EXPECT_EQ(read_integers(&value, 1), -1);
  close_all_units();
  EXPECT_EQ(system.written[1], "done\r\n");
}

TEST_F(RecordReading, values_after_the_last_item_are_dropped_with_their_line) {
  start(false);
  system.reads = {"1 2 3 4\n5\n"};
  int32_t values[3] = {};
  EXPECT_EQ(read_integers(values, 3), 0);
  EXPECT_EQ(read_integers(values, 1), 0);
  EXPECT_EQ(values[0], 5);
}

// Columns of list-directed output read back: each value's blank, CR LF or LF is its
// separator, and the record a value ended is used up, typed or redirected alike.
TEST_F(RecordReading, reals_in_columns_read_across_line_ends) {
  for (bool terminals : {false, true}) {
    SCOPED_TRACE(terminals ? "typed" : "redirected");
    start(terminals);
    system.reads = {"   -6.527590E-08  -783484.700000\r\n", "       -1.171308    7.499122E+08\n", "  2.5  7.0\r\n"};
    float values[5] = {};
    ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, end_and_errors), 0);
    for (float& value : values) EXPECT_EQ(get_real(&value), 0);
    EXPECT_EQ(end_statement(), 0);
    EXPECT_EQ(values[0], -6.527590E-08f);
    EXPECT_EQ(values[1], -783484.7f);
    EXPECT_EQ(values[2], -1.171308f);
    EXPECT_EQ(values[3], 7.499122E+08f);
    EXPECT_EQ(values[4], 2.5f);
    // The statement's end drops the rest of the last record.
    int32_t after = 0;
    EXPECT_EQ(read_integers(&after, 1), -1);
  }
}

TEST_F(RecordReading, statement_without_items_consumes_one_line) {
  start(false);
  system.reads = {"1\n2\n"};
  int32_t value = 0;
  EXPECT_EQ(read_integers(&value, 0), 0);
  EXPECT_EQ(read_integers(&value, 1), 0);
  EXPECT_EQ(value, 2);
}

// On terminals one console unit serves both directions: the input statement ends the prompt
// line, and the user's own line end leaves the next record on a fresh line. Redirected, the
// input writes no line end of its own. Standard output holds the same two lines either way.
TEST_F(RecordReading, prompt_then_input_leaves_the_prompt_on_its_own_line) {
  for (const bool terminals : {true, false}) {
    start(terminals);
    system.written.clear();
    system.reads = {"5\n"};
    prompt("n?");
    int32_t value = 0;
    EXPECT_EQ(read_integers(&value, 1), 0);
    prompt("done");
    close_all_units();
    EXPECT_EQ(system.written[1], "n?\r\ndone\r\n") << (terminals ? "terminals" : "redirected");
  }
}

TEST_F(RecordReading, input_after_a_kept_open_record_continues_the_line) {
  start(true);
  system.reads = {"5\n"};
  begin_write(default_output_unit, nullptr, 0, "NO", 2, 0);
  put_text("n = ", 4);
  end_statement();
  int32_t value = 0;
  EXPECT_EQ(read_integers(&value, 1), 0);
  close_all_units();
  EXPECT_EQ(system.written[1], "n = ");
}

// Regression: the line end owed after a prompt went to standard input when the input had
// ended on the one console unit of both directions.
TEST_F(RecordReading, line_end_after_a_prompt_and_the_end_of_input_goes_to_standard_output) {
  start(true);
  begin_write(default_output_unit, nullptr, 0, "NO", 2, 0);
  put_text("n = ", 4);
  end_statement();
  int32_t value = 0;
  EXPECT_EQ(read_integers(&value, 1), -1);
  close_all_units();
  EXPECT_EQ(system.written[1], "n = \r\n");
  EXPECT_EQ(system.written.count(0), 0u);
}

// A statement run between two value calls of an input statement (from a function called
// for an item) reads on from where the outer one stopped, and the outer one from where the
// inner one left the unit.
TEST_F(RecordReading, statement_between_the_values_of_another_reads_on_from_its_position) {
  start(false);
  system.reads = {"1 2\n3 4\n"};
  int32_t outer[2] = {};
  int32_t inner = 0;
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, end_and_errors), 0);
  ASSERT_EQ(get_integer(&outer[0]), 0);
  EXPECT_EQ(read_integers(&inner, 1), 0);
  ASSERT_EQ(get_integer(&outer[1]), 0);
  ASSERT_EQ(end_statement(), 0);
  EXPECT_EQ(outer[0], 1);
  EXPECT_EQ(inner, 2);  // the rest of the first line went with the inner statement
  EXPECT_EQ(outer[1], 3);
}

// The same with reals on lines long enough that the outer statement's characters at hand
// would hold a whole value after the inner statement: it reads on from the unit's position.
TEST_F(RecordReading, statement_between_the_real_values_of_another_reads_on_from_its_position) {
  start(false);
  const std::string blanks(48, ' ');
  system.reads = {"   1.500000E+00   2.500000E+00" + blanks + "9.0\n   4.500000E+00" + blanks + "5.5\n"};
  float outer[2] = {};
  float inner = 0;
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, end_and_errors), 0);
  ASSERT_EQ(get_real(&outer[0]), 0);
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, end_and_errors), 0);
  ASSERT_EQ(get_real(&inner), 0);
  ASSERT_EQ(end_statement(), 0);
  ASSERT_EQ(get_real(&outer[1]), 0);
  ASSERT_EQ(end_statement(), 0);
  EXPECT_EQ(outer[0], 1.5f);
  EXPECT_EQ(inner, 2.5f);  // the rest of the first line went with the inner statement
  EXPECT_EQ(outer[1], 4.5f);
}

}  // namespace
}  // namespace recio
