// A statement with error return gets back the failures of its own calls; an error raised by
// the program between those calls is not the statement's and is reported as always.

#include <gtest/gtest.h>

#include "fake_system.h"
#include "recio/recio.h"

namespace recio {
namespace {

using testing::FakeSystem;
using Reals = Array<float, 3>;
using Integers = Array<int32_t, 2>;

class ErrorReturn : public ::testing::Test {
 protected:
  void SetUp() override { system.install(); }
  FakeSystem system;
};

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

}  // namespace
}  // namespace recio
