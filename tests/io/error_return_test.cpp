// A statement with error return gets back the failures of its own calls; an error raised by
// the program between those calls is not the statement's and is reported as always.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include "address_space_limit.h"
#include "fake_system.h"
#include "recio/recio.h"

namespace recio {
namespace {

using testing::FakeSystem;
using Reals = Array<float, 3>;
using Integers = Array<int32_t, 2>;

class ErrorReturn : public testing::OnFakeSystem {};

TEST_F(ErrorReturn, index_outside_bounds_between_the_calls_is_reported) {
  EXPECT_EXIT(
      {
        Reals a;
        begin_write(default_output_unit, nullptr, 0, nullptr, 0, write_error_return);
        put_real(a(7));
        end_statement();
      },
      ::testing::ExitedWithCode(1), "^\r\nrun-time error F6600\r\n- array index outside its bounds\r\n$");
}

TEST_F(ErrorReturn, index_outside_bounds_inside_an_input_statement_is_reported) {
  system.reads = {"1 2\n"};
  EXPECT_EXIT(
      {
        Integers a;
        begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, read_error_return | read_end_return);
        get_integer(&a(1));
        get_integer(&a(3));
        end_statement();
      },
      ::testing::ExitedWithCode(1), "^\r\nrun-time error F6600\r\n- array index outside its bounds\r\n$");
}

TEST_F(ErrorReturn, failures_of_the_statement_calls_come_back) {
  // A format fault met when the statement ends, and every later call of it.
  EXPECT_EQ(begin_write(default_output_unit, "(I)", -1, nullptr, 0, write_error_return), 0);
  EXPECT_EQ(put_integer(1), 0);
  EXPECT_EQ(end_statement(), 6980);
  // A value that is no number, and the end of the input.
  system.reads = {"x\n"};
  int32_t value = 5;
  EXPECT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, read_error_return), 0);
  EXPECT_EQ(get_integer(&value), 6101);
  EXPECT_EQ(get_integer(&value), 6101);
  EXPECT_EQ(end_statement(), 6101);
  EXPECT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, read_error_return), 0);
  EXPECT_EQ(get_integer(&value), -1);
  EXPECT_EQ(end_statement(), -1);
  EXPECT_EQ(value, 5);
}

constexpr int32_t huge_length = 1500000000;

// A readable text of huge_length bytes, and then an address space that has no room for a
// copy of it: the copy a statement makes of a text item cannot be had.
const char* huge_text_without_room_for_its_copy() {
  void* text = mmap(nullptr, huge_length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (text == MAP_FAILED) _exit(2);
  testing::limit_address_space_to_current_and(256u << 20);
  return static_cast<const char*>(text);
}

// Regression: the storage a statement's call could not get ended the process with an
// uncaught exception (status 134), no report, and the file buffers never written.
TEST_F(ErrorReturn, storage_a_call_cannot_get_is_its_failure) {
  if (!testing::address_space_limit_works) GTEST_SKIP() << "the address sanitizer needs more address space";
  EXPECT_EXIT(
      {
        const char* text = huge_text_without_room_for_its_copy();
        begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
        put_text(text, huge_length);
        end_statement();
      },
      ::testing::ExitedWithCode(1), "^\r\nrun-time error F6772\r\n- storage cannot be obtained\r\n$");
  EXPECT_EXIT(
      {
        const char* text = huge_text_without_room_for_its_copy();
        begin_write(default_output_unit, nullptr, 0, nullptr, 0, write_error_return);
        const bool returned = put_text(text, huge_length) == 6772 && end_statement() == 6772;
        _exit(returned ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace recio
