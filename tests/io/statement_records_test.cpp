// Records that whole statements leave on the console and in a file: the keep-open mark
// that applies to a statement's last record only, and the blanks a kept-open statement
// leaves owed to the next one.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fake_system.h"
#include "temporary_directory.h"
#include "recio/io/unit_table.h"
#include "recio/recio.h"

namespace recio {
namespace {

constexpr int32_t file_unit = 30;
constexpr int32_t direct_unit = 31;
constexpr int32_t console = default_output_unit;
// An input statement of one integer from the console, whose input is the line "1".
constexpr int32_t console_input = default_input_unit;

using Item = std::variant<int32_t, std::string_view, float>;

struct Statement {
  int32_t unit;
  const char* format;  // null: list-directed
  std::vector<Item> items;
  const char* advance = nullptr;
};

struct Case {
  const char* name;
  std::vector<Statement> statements;
  std::string file;     // bytes of the file connected to unit 30
  std::string console;  // bytes on standard output
  std::string direct = {};  // bytes of the direct-access file of 3-character records on unit 31
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void put(const Item& item) {
  if (const int32_t* integer = std::get_if<int32_t>(&item)) {
    put_integer(*integer);
  } else if (const float* real = std::get_if<float>(&item)) {
    put_real(*real);
  } else {
    const std::string_view text = std::get<std::string_view>(item);
    put_text(text.data(), static_cast<int32_t>(text.size()));
  }
}

// Files in a fresh directory, connected to units 30 (sequential) and 31 (direct access),
// with every write captured per descriptor behind the system-call seam.
class StatementRecords : public testing::InTemporaryDirectory, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    system.install();
    system.reads = {"1\n"};
    ASSERT_EQ(open_unit(file_unit, "out.txt", 7), 0);
    file_descriptor = find_unit_slot(file_unit)->unit.descriptor;
    const OpenText none;
    const int32_t record_length = 3;
    ASSERT_EQ(open_unit(direct_unit, OpenText{"direct.txt", 10}, none, OpenText{"DIRECT", 6},
                        OpenText{"FORMATTED", 9}, &record_length, none, none, none, none, none, nullptr,
                        none, nullptr, none, none, none, 1),
              0);
    direct_descriptor = find_unit_slot(direct_unit)->unit.descriptor;
  }
  void run(const Statement& statement) {
    if (statement.unit == console_input) {
      int32_t value = 0;
      ASSERT_EQ(begin_read(console_input, statement.format, -1, nullptr, 0, nullptr, 0), 0);
      ASSERT_EQ(get_integer(&value), 0);
      ASSERT_EQ(end_statement(), 0);
      return;
    }
    const int32_t advance_length = statement.advance != nullptr ? 2 : 0;
    ASSERT_EQ(begin_write(statement.unit, statement.format, -1, statement.advance, advance_length, 0), 0);
    for (const Item& item : statement.items) put(item);
    ASSERT_EQ(end_statement(), 0);
  }

  testing::FakeSystem system;
  int file_descriptor = -1;
  int direct_descriptor = -1;
};

TEST_P(StatementRecords, TheseBytes) {
  const Case& c = GetParam();
  for (const Statement& statement : c.statements) run(statement);
  close_all_units();
  EXPECT_EQ(system.written[file_descriptor], c.file);
  EXPECT_EQ(system.written[1], c.console);
  EXPECT_EQ(system.written[direct_descriptor], c.direct);
}

// $ or \ reached after the last item keeps the line of the statement's last record open:
// records ended before it by a slash or a reversion end as always.
INSTANTIATE_TEST_SUITE_P(KeepOpenMark, StatementRecords, ::testing::Values(
    Case{"file_slash_after_the_mark",
         {{file_unit, "(I3,$,/,'x')", {5}}, {file_unit, "(I3)", {6}}}, "  5\r\nx  6\r\n", ""},
    Case{"console_slash_after_the_mark",
         {{console, "(I3,$,/)", {5}}, {console, "(I3)", {6}}}, "", " 5\r\n  6\r\n"},
    Case{"file_repeated_slash_after_the_mark",
         {{file_unit, "(I1,$,2/)", {5}}, {file_unit, "('y')", {}}}, "5\r\n\r\ny\r\n", ""},
    Case{"file_reversion_then_the_mark",
         {{file_unit, "(I3,$)", {5, 6}}, {file_unit, "(I3)", {7}}}, "  5\r\n  6  7\r\n", ""},
    Case{"console_mark_on_the_only_record",
         {{console, "(' n =',$)", {}}, {console, "(I2)", {4}}}, "", "n = 4\r\n"},
    Case{"file_non_advancing_with_a_slash",
         {{file_unit, "(I3,/,I3)", {1, 2}, "NO"}, {file_unit, "(I3)", {3}}}, "  1\r\n  2  3\r\n", ""},
    Case{"direct_access_record_ends_as_always",
         {{direct_unit, "(I3,$)", {5}}, {direct_unit, "(I3)", {6}}}, "", "", "  5\r\n  6\r\n"}));

// Blanks still owed when a statement ends with its line kept open are owed to the next
// output statement, on whatever unit it writes; a list-directed statement drops them.
INSTANTIATE_TEST_SUITE_P(OwedBlanks, StatementRecords, ::testing::Values(
    Case{"same_file_next_formatted_statement",
         {{file_unit, "(I1,2X,$)", {5}}, {file_unit, "(I1)", {7}}}, "5  7\r\n", ""},
    Case{"list_directed_statement_drops_them",
         {{file_unit, "(I1,2X,$)", {5}}, {file_unit, nullptr, {6}}, {file_unit, "(I1)", {7}}},
         "5           6\r\n7\r\n", ""},
    Case{"from_the_console_into_a_file",
         {{console, "(I2,2X,$)", {5}}, {file_unit, "(I1)", {7}}}, "  7\r\n", "5\r\n"},
    Case{"kept_through_an_input_statement",
         {{file_unit, "(I1,2X,$)", {5}}, {console_input, nullptr, {}}, {file_unit, "(I1)", {7}}},
         "5  7\r\n", ""},
    Case{"owed_only_by_the_last_statement",
         {{file_unit, "(I1,2X,$)", {5}}, {file_unit, "(I1)", {6}}, {file_unit, "(I1)", {7}}},
         "5  6\r\n7\r\n", ""},
    Case{"dropped_without_the_mark",
         {{file_unit, "(I1,2X)", {5}, "NO"}, {file_unit, "(I1)", {7}}}, "57\r\n", ""}));

// A write of no characters still writes the blanks owed before it.
INSTANTIATE_TEST_SUITE_P(ZeroLengthWrites, StatementRecords, ::testing::Values(
    Case{"empty_quoted_literal", {{file_unit, "(I2,3X,'')", {1}}}, " 1   \r\n", ""},
    Case{"empty_h_literal", {{file_unit, "(I2,3X,0H)", {1}}}, " 1   \r\n", ""},
    Case{"empty_text_under_a", {{file_unit, "(I2,3X,A)", {1, std::string_view("")}}}, " 1   \r\n", ""},
    Case{"no_asterisks_of_width_zero", {{file_unit, "(I2,3X,I0)", {1, 5}}}, " 1   \r\n", ""},
    Case{"real_of_width_zero", {{file_unit, "(I2,3X,F0.1)", {1, 1.5f}}}, " 1   \r\n", ""},
    Case{"blank_field_of_i3_0", {{file_unit, "(I2,3X,I3.0)", {1, 0}}}, " 1      \r\n", ""}));

}  // namespace
}  // namespace recio
