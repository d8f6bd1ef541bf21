// Non-advancing input: a statement with ADVANCE='NO' stops within its record, the next
// statement on the unit goes on from there, SIZE= counts the characters its fields took, and
// a field that reaches past the record's end is the end of record.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_system.h"
#include "recio/recio.h"
#include "temporary_directory.h"

namespace recio {
namespace {

// What one statement of text items gave: its code, its SIZE= (-1 for an advancing statement)
// and the texts.
struct Read {
  int32_t code = 0;
  int32_t size = -1;
  std::vector<std::string> texts;
};

// Reads one text item for each width, under the format (null: list-directed).
Read read_texts(int32_t unit, const char* format, bool advancing, std::vector<int> widths,
                int32_t flags = read_end_return | read_record_return | read_error_return) {
  Read got;
  int32_t size = -7;
  int32_t code = advancing ? begin_read(unit, format, format != nullptr ? -1 : 0, nullptr, 0, nullptr, flags)
                           : begin_read(unit, format, format != nullptr ? -1 : 0, "NO", 2, &size, flags);
  for (int width : widths) {
    std::string text(static_cast<size_t>(width), '.');
    if (code == 0) code = get_text(text.data(), width);
    got.texts.push_back(text);
  }
  const int32_t ended = end_statement();
  got.code = code != 0 ? code : ended;
  got.size = advancing ? -1 : size;
  return got;
}

Read read_ahead(const char* format, std::vector<int> widths) {
  return read_texts(default_input_unit, format, false, widths);
}
Read read_on(const char* format, std::vector<int> widths) {
  return read_texts(default_input_unit, format, true, widths);
}

class NonAdvancingInput : public testing::OnFakeSystem {};

TEST_F(NonAdvancingInput, the_rest_of_the_record_is_left_for_the_next_statement) {
  system.reads = {"abcdef\nghi\n"};
  const Read first = read_ahead("(A3)", {3});
  EXPECT_EQ(first.code, 0);
  EXPECT_EQ(first.size, 3);
  EXPECT_EQ(first.texts[0], "abc");
  EXPECT_EQ(read_on("(A3)", {3}).texts[0], "def");
  EXPECT_EQ(read_on("(A3)", {3}).texts[0], "ghi");
  EXPECT_EQ(read_on("(A3)", {3}).code, -1);
}

TEST_F(NonAdvancingInput, the_next_statement_begins_where_the_last_stopped) {
  struct Case {
    const char* first;  // non-advancing, one A2 item
    int32_t size;
    const char* next;   // advancing, one A2 item
    const char* text;
  };
  const Case cases[] = {
      {"(A2)", 2, "(A2)", "34"},
      {"(2X,A2)", 2, "(A2)", "56"},     // skipped columns are not counted
      {"(A2,2X)", 2, "(A2)", "56"},     // an X after the last field moves on too
      {"(A2,T6)", 2, "(A2)", "67"},
      {"(A2,TL1)", 2, "(A2)", "23"},
      {"(A2,T20)", 2, "(A2)", "  "},    // a place past the end is no end of record
      {"(A2)", 2, "(T2,A2)", "45"},     // columns count from where the statement begins
      {"(A2)", 2, "(TL5,A2)", "34"},    // and TL goes back no further
      {"(A2)", 2, "(Q,A2)", "34"},      // Q counts what is left
      {"(A2,:,3X)", 2, "(A2)", "34"},
      {"(A2,/,A2)", 2, "(A2)", "mn"},   // a slash after the last item goes on to the next record
  };
  for (const Case& c : cases) {
    system.reads = {"12345678\nmnopqr\nlast\n"};
    set_up_units();
    const Read first = read_ahead(c.first, {2});
    EXPECT_EQ(first.code, 0) << c.first;
    EXPECT_EQ(first.size, c.size) << c.first;
    int32_t left = 0;
    std::string text(2, '.');
    if (std::strncmp(c.next, "(Q", 2) == 0) {
      ASSERT_EQ(begin_read(default_input_unit, c.next, -1, nullptr, 0, nullptr, 0), 0);
      get_integer(&left);
      get_text(text.data(), 2);
      end_statement();
      EXPECT_EQ(left, 6) << c.first;
    } else {
      text = read_on(c.next, {2}).texts[0];
    }
    EXPECT_EQ(text, c.text) << c.first << " then " << c.next;
    const bool on_the_next_record = std::strchr(c.first, '/') != nullptr;
    EXPECT_EQ(read_on("(A4)", {4}).texts[0], on_the_next_record ? "last" : "mnop") << c.first;
  }
}

TEST_F(NonAdvancingInput, statements_in_a_row_take_the_record_piece_by_piece) {
  system.reads = {"ab,cd\r\nnext\n"};
  EXPECT_EQ(read_ahead("(A2)", {2}).texts[0], "ab");
  const Read fitting = read_ahead("(1X,A2)", {2});  // up to the record's last column
  EXPECT_EQ(fitting.code, 0);
  EXPECT_EQ(fitting.texts[0], "cd");
  // The whole record taken: no end of record, and the next statement has nothing left of it.
  const Read rest = read_ahead("(A0)", {0});
  EXPECT_EQ(rest.code, 0);
  EXPECT_EQ(rest.size, 0);
  EXPECT_EQ(read_on("(A2)", {2}).texts[0], "  ");
  EXPECT_EQ(read_on("(A4)", {4}).texts[0], "next");
}

TEST_F(NonAdvancingInput, a_field_past_the_end_of_the_record_is_the_end_of_record) {
  system.reads = {"abcd\nefg\nhi\n"};
  // The field takes what the record holds and the padding blanks; SIZE= counts the record's
  // characters only, and the statement leaves the record.
  const Read ended = read_ahead("(A1,A2,A2)", {1, 2, 2});
  EXPECT_EQ(ended.code, -2);
  EXPECT_EQ(ended.size, 4);
  EXPECT_EQ(ended.texts[2], "d ");
  EXPECT_EQ(read_on("(A3)", {3}).texts[0], "efg");
  // Error return takes the end of record too; the item after it is not read.
  const Read with_error_return = read_texts(default_input_unit, "(A3,A1)", false, {3, 1}, read_error_return);
  EXPECT_EQ(with_error_return.code, -2);
  EXPECT_EQ(with_error_return.texts[0], "hi ");
  EXPECT_EQ(with_error_return.texts[1], ".");
  EXPECT_EQ(read_on("(A1)", {1}).code, -1);
}

TEST_F(NonAdvancingInput, both_parts_of_a_complex_item_are_read_before_the_end_of_record) {
  system.reads = {"12\n"};
  float parts[2] = {9, 9};
  int32_t size = -7;
  ASSERT_EQ(begin_read(default_input_unit, "(2F3.0)", -1, "NO", 2, &size, read_record_return), 0);
  EXPECT_EQ(get_complex(parts), -2);
  EXPECT_EQ(end_statement(), -2);
  EXPECT_EQ(parts[0], 12.0f);
  EXPECT_EQ(parts[1], 0.0f);  // a field of blanks only
  EXPECT_EQ(size, 2);
}

TEST_F(NonAdvancingInput, the_end_of_record_without_record_return_is_reported) {
  system.reads = {"ab\n"};
  EXPECT_EXIT(
      { read_texts(default_input_unit, "(A3)", false, {3}, read_end_return); },
      ::testing::ExitedWithCode(1), "\r\nrun-time error F6510: READ\\(CON\\)\r\n- end of record\r\n");
}

TEST_F(NonAdvancingInput, a_field_that_fails_leaves_the_record) {
  system.reads = {"12x4\n56\n"};
  int32_t value = 0;
  ASSERT_EQ(begin_read(default_input_unit, "(I2,I2)", -1, "NO", 2, nullptr, read_error_return), 0);
  EXPECT_EQ(get_integer(&value), 0);
  EXPECT_EQ(get_integer(&value), 6101);
  end_statement();
  EXPECT_EQ(value, 12);
  EXPECT_EQ(read_on("(A2)", {2}).texts[0], "56");
}

// Records that began in an earlier read of the input than the one where the statement stops
// (standard input redirected: 132 bytes a read).
TEST_F(NonAdvancingInput, the_rest_of_a_record_read_in_pieces_is_left_whole) {
  // More of the record is left than one read brings.
  std::string long_line;
  for (int i = 0; i < 200; ++i) long_line += static_cast<char>('a' + i % 26);
  system.reads = {long_line + "\nend\n"};
  EXPECT_EQ(read_ahead("(A10)", {10}).texts[0], long_line.substr(0, 10));
  EXPECT_EQ(read_on("(A190)", {190}).texts[0], long_line.substr(10));
  EXPECT_EQ(read_on("(A3)", {3}).texts[0], "end");
  // A record that begins at the end of one read and ends in the next.
  system.reads = {std::string(125, 'x') + "\n0123456789\nz\n"};
  set_up_units();
  EXPECT_EQ(read_on("(A125)", {125}).texts[0], std::string(125, 'x'));
  EXPECT_EQ(read_ahead("(A2)", {2}).texts[0], "01");
  EXPECT_EQ(read_ahead("(A3)", {3}).texts[0], "234");
  EXPECT_EQ(read_on("(A5)", {5}).texts[0], "56789");
  EXPECT_EQ(read_on("(A1)", {1}).texts[0], "z");
}

TEST_F(NonAdvancingInput, list_directed_values_leave_the_rest_of_their_record) {
  system.reads = {"1 2 3\n4 5\n6\n"};
  int32_t values[2] = {};
  int32_t size = -7;
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, "NO", 2, &size, 0), 0);
  get_integer(&values[0]);
  get_integer(&values[1]);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(values[1], 2);
  EXPECT_EQ(size, 4);  // "1 2 ": the values and the separators taken
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0), 0);
  get_integer(&values[0]);
  end_statement();
  EXPECT_EQ(values[0], 3);
  // A value ended by its record's end has used the record up; line ends are not counted.
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, "NO", 2, &size, 0), 0);
  get_integer(&values[0]);
  get_integer(&values[1]);
  end_statement();
  EXPECT_EQ(size, 3);
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0), 0);
  get_integer(&values[0]);
  end_statement();
  EXPECT_EQ(values[0], 6);
}

class NonAdvancingConsole : public NonAdvancingInput {
 protected:
  void SetUp() override {
    system.input_terminal = system.output_terminal = true;
    system.install();
  }
  void write_prompt() {
    begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
    put_text("x", 1);
    end_statement();
  }
};

TEST_F(NonAdvancingConsole, the_typed_line_outlives_a_prompt_written_between) {
  system.reads = {"abc def\n", "next\n", "ab\n", "cd\n"};
  EXPECT_EQ(read_ahead("(A3)", {3}).texts[0], "abc");
  write_prompt();
  EXPECT_EQ(read_on("(A4)", {4}).texts[0], " def");
  EXPECT_EQ(read_on("(A4)", {4}).texts[0], "next");
  // The end of record leaves the typed line; the next statement reads a new one.
  const Read ended = read_ahead("(A3)", {3});
  EXPECT_EQ(ended.code, -2);
  EXPECT_EQ(ended.texts[0], "ab ");
  EXPECT_EQ(read_on("(A2)", {2}).texts[0], "cd");
  EXPECT_EQ(system.written[1], "x\r\n");  // the prompt's line ends when the input goes on
}

class NonAdvancingFile : public testing::InTemporaryDirectory {
 protected:
  static OpenText text(const char* value) { return OpenText{value, static_cast<int32_t>(std::strlen(value))}; }
  int32_t open_data(const char* pad) {
    const OpenText none;
    return open_unit(10, text("data.txt"), none, none, none, nullptr, none, none, none, none, text(pad), nullptr,
                     none, nullptr, none, none, none, read_error_return);
  }
};

TEST_F(NonAdvancingFile, pad_no_gives_the_end_of_record_without_the_value) {
  testing::make_file("data.txt", "abcd\nef\n");
  ASSERT_EQ(open_data("NO"), 0);
  const Read ended = read_texts(10, "(A2,A3)", false, {2, 3});
  EXPECT_EQ(ended.code, -2);
  EXPECT_EQ(ended.size, 2);
  EXPECT_EQ(ended.texts[1], "...");
  EXPECT_EQ(read_texts(10, "(A2)", true, {2}).texts[0], "ef");
}

// A record that crosses from one block of the file into the next; a record written after a
// non-advancing read begins where the read stopped.
TEST_F(NonAdvancingFile, a_write_after_it_begins_where_it_stopped) {
  testing::make_file("data.txt", std::string(1020, 'x') + "\nABCDEFGHIJ\nrest\n");
  ASSERT_EQ(open_data("YES"), 0);
  EXPECT_EQ(read_texts(10, "(A1)", true, {1}).texts[0], "x");
  EXPECT_EQ(read_texts(10, "(A1)", false, {1}).texts[0], "A");
  EXPECT_EQ(read_texts(10, "(A3)", false, {3}).texts[0], "BCD");
  ASSERT_EQ(begin_write(10, "(A)", -1, nullptr, 0, 0), 0);
  put_text("yz", 2);
  ASSERT_EQ(end_statement(), 0);
  close_all_units();
  EXPECT_EQ(testing::contents_of("data.txt"), std::string(1020, 'x') + "\nABCDyz\r\n");
}

}  // namespace
}  // namespace recio
