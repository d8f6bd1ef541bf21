// Mistakes in the use of the calls are run-time errors of their own, never silence: an item
// or end call with no statement begun, an item of the other direction, a program that ends
// with a statement begun. Output the program wrote through C streams is not lost at the end.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

#include "fake_system.h"
#include "recio/io/io_statement.h"
#include "recio/recio.h"
#include "recio/rt/termination.h"

namespace recio {
namespace {

// Two ways a mistake can surface are covered: without an error-return flag the process reports it
// and exits, so those calls run in death tests; with the flag the code comes back to the caller
// and the test goes on in the same process.
class Misuse : public testing::OnFakeSystem {};

struct Mistake {
  const char* name;
  std::function<void()> calls;
  // A regular expression searched for in the child's standard error. Patterns closed by $ pin the
  // whole output; those without it pin only its beginning.
  const char* report;
};

TEST_F(Misuse, each_mistake_is_reported_with_status_1) {
  const Mistake mistakes[] = {
      {"item with no statement", [] { put_integer(1); },
       "^\r\nrun-time error F6601\r\n- data item with no statement begun\r\n$"},
      {"value read with no statement", [] {
         float x;
         get_real(&x);
       },
       "^\r\nrun-time error F6601\r\n- data item with no statement begun\r\n$"},
      {"end with no statement", [] { end_statement(); },
       "^\r\nrun-time error F6602\r\n- end of statement with no statement begun\r\n$"},
      {"second end of one statement", [] {
         // The first end call finishes the statement, so the second one finds none begun and gives
         // F6602, just as an end call alone does.
         begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
         end_statement();
         end_statement();
       },
       "^\r\nrun-time error F6602\r\n"},
      {"input item in an output statement", [] {
         int32_t n;
         begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
         get_integer(&n);
       },
       "^\r\nrun-time error F6604\r\n- input item in an output statement\r\n$"},
      {"output item in an input statement", [] {
         begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
         put_real(1.0f);
       },
       "^\r\nrun-time error F6605\r\n- output item in an input statement\r\n$"},
      {"integer read into no place", [] {
         begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
         get_integer(nullptr);
       },
       "^\r\nrun-time error F6606\r\n- input item with no place to store its value\r\n$"},
      {"real read under a format into no place", [] {
         // 6 is the length of the text "(F5.0)".
         begin_read(default_input_unit, "(F5.0)", 6, nullptr, 0, nullptr, 0);
         get_real(nullptr);
       },
       "^\r\nrun-time error F6606\r\n"},
      {"text of some length read into no place", [] {
         begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
         get_text(nullptr, 4);
       },
       "^\r\nrun-time error F6606\r\n"},
      {"main routine returning with a statement begun", [] {
         set_end_of_run_work(end_of_run);
         begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
         put_text("lost", 4);
         end_program_after_main(0);
       },
       "^\r\nrun-time error F6603\r\n- program ended with a statement begun and not ended\r\n$"},
  };
  for (const Mistake& mistake : mistakes) {
    // Each row runs in a child process of its own, so a statement left begun by one mistake cannot
    // disturb the next row.
    EXPECT_EXIT(mistake.calls(), ::testing::ExitedWithCode(1), mistake.report) << mistake.name;
  }
}

TEST_F(Misuse, item_of_the_other_direction_comes_back_with_error_return) {
  int32_t n = 0;
  ASSERT_EQ(begin_write(default_output_unit, nullptr, 0, nullptr, 0, write_error_return), 0);
  EXPECT_EQ(get_integer(&n), 6604);
  // The end call repeats the item's code, so a caller that checks only the end still learns of the
  // failure.
  EXPECT_EQ(end_statement(), 6604);
  EXPECT_TRUE(system.written[1].empty());
}

TEST_F(Misuse, input_item_with_no_place_comes_back_with_error_return_and_reads_nothing) {
  system.reads = {"12 34\r\n"};
  int32_t n = 0;
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, read_error_return), 0);
  EXPECT_EQ(get_double(nullptr), 6606);
  EXPECT_EQ(get_complex(nullptr), 6606);
  EXPECT_EQ(end_statement(), 6606);
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0), 0);
  // This item still takes a value from the input: it uses up 12, and the integer after it gets 34.
  // Had the failed statement above consumed anything, n would not be 34.
  EXPECT_EQ(get_text(nullptr, 0), 0);  // a target of no length needs no place
  EXPECT_EQ(get_integer(&n), 0);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(n, 34);
}

TEST_F(Misuse, output_of_c_streams_is_written_at_the_end) {
  // The stream writes to a copy of descriptor 2 because the death test matches standard error.
  // With full buffering of 4096 bytes the 26 characters stay in memory, so they appear only if
  // ending the program flushes C streams.
  EXPECT_EXIT(
      {
        FILE* stream = fdopen(dup(2), "w");
        setvbuf(stream, nullptr, _IOFBF, 4096);
        std::fputs("written through a C stream", stream);
        end_program_after_main(0);
      },
      ::testing::ExitedWithCode(0), "^written through a C stream$");
}

}  // namespace
}  // namespace recio
