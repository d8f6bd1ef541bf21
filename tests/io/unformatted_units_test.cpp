// Units whose records are not text (FORM='UNFORMATTED' or 'BINARY', sequential or direct): a
// list-directed or formatted statement on them is refused with 6200 before anything reaches
// the file, also when the unit stands at its end of file.

#include <gtest/gtest.h>

#include "file_statements.h"
#include "temporary_directory.h"

#include <string>

namespace recio {
namespace {

using testing::contents_of;
using testing::make_file;
using testing::open_with;

constexpr int32_t recl = 8;
constexpr const char* old_contents = "old bytes\r\n";

// OPEN of unit 10 on "u.dat" as one kind that is not text.
struct Kind {
  const char* name;
  testing::Specifiers open;
};
const Kind kinds[] = {
    {"sequential unformatted", {.file = "u.dat", .form = "UNFORMATTED"}},
    {"sequential binary", {.file = "u.dat", .form = "BINARY"}},
    {"direct unformatted",
     {.file = "u.dat", .access = "DIRECT", .form = "UNFORMATTED", .recl = &recl}},
    {"direct binary", {.file = "u.dat", .access = "DIRECT", .form = "BINARY", .recl = &recl}},
};

// One statement of one item on unit 10 with error return; its status.
struct Statement {
  const char* name;
  int32_t (*run)();
};
int32_t finish(int32_t status) {
  const int32_t end = end_statement();
  return status != 0 ? status : end;
}
const Statement statements[] = {
    {"list-directed WRITE",
     [] {
       int32_t status = begin_write(10, nullptr, 0, nullptr, 0, write_error_return);
       if (status == 0) status = put_integer(7);
       return finish(status);
     }},
    {"formatted WRITE",
     [] {
       int32_t status = begin_write(10, "(I4)", -1, nullptr, 0, write_error_return);
       if (status == 0) status = put_integer(7);
       return finish(status);
     }},
    {"list-directed READ",
     [] {
       int32_t value = 0;
       int32_t status = begin_read(10, nullptr, 0, nullptr, 0, nullptr, read_error_return);
       if (status == 0) status = get_integer(&value);
       return finish(status);
     }},
    {"formatted READ",
     [] {
       int32_t value = 0;
       int32_t status = begin_read(10, "(I4)", -1, nullptr, 0, nullptr, read_error_return);
       if (status == 0) status = get_integer(&value);
       return finish(status);
     }},
};

class UnformattedUnits : public testing::InTemporaryDirectory {};

TEST_F(UnformattedUnits, text_statements_are_refused_and_the_file_is_left_as_it_was) {
  for (const Kind& kind : kinds) {
    for (const Statement& statement : statements) {
      make_file("u.dat", old_contents);
      ASSERT_EQ(open_with(10, kind.open), 0) << kind.name;
      EXPECT_EQ(statement.run(), 6200) << kind.name << ", " << statement.name;
      close_all_units();
      EXPECT_EQ(contents_of("u.dat"), old_contents) << kind.name << ", " << statement.name;
      set_up_units();
    }
  }
}

TEST_F(UnformattedUnits, the_refusal_comes_before_the_end_of_file) {
  make_file("u.dat", old_contents);
  ASSERT_EQ(open_with(10, kinds[0].open), 0);
  ASSERT_EQ(endfile_unit(10, unit_error_return), 0);
  EXPECT_EQ(contents_of("u.dat"), "");
  for (const Statement& statement : statements) EXPECT_EQ(statement.run(), 6200) << statement.name;
}

TEST_F(UnformattedUnits, a_refused_statement_is_reported_with_the_file) {
  EXPECT_EXIT(
      {
        open_with(10, kinds[2].open);
        begin_write(10, nullptr, 0, nullptr, 0, 0);
        put_integer(7);
        end_statement();
      },
      ::testing::ExitedWithCode(1),
      "^\r\nrun-time error F6200: WRITE\\(u\\.dat\\)\r\n- list-directed or formatted statement on "
      "a binary or "
      "unformatted unit\r\n$");
}

}  // namespace
}  // namespace recio
