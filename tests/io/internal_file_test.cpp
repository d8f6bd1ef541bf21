// Statements on internal files: character buffers in memory used as files of fixed-length
// records, written under a format or list-directed and read back.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "address_space_limit.h"
#include "fake_system.h"
#include "recio/recio.h"

namespace recio {
namespace {

class InternalFiles : public testing::OnFakeSystem {
 protected:
  void SetUp() override {
    OnFakeSystem::SetUp();
    std::memset(buffer, '#', sizeof buffer);
  }
  std::string records(int n) const { return std::string(buffer, static_cast<size_t>(n)); }

  char buffer[32];  // the file and a guard after it
};

TEST_F(InternalFiles, output_fills_and_pads_each_record_with_no_carriage_control) {
  ASSERT_EQ(begin_write_internal(buffer, 8, 3, "(I3,'x'/F6.2)", -1, 0), 0);
  put_integer(42);
  put_real(1.5f);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(records(24), " 42x      1.50  ########");
  EXPECT_EQ(buffer[24], '#');
  EXPECT_TRUE(system.written.empty());
}

TEST_F(InternalFiles, list_directed_output_keeps_its_opening_blank) {
  ASSERT_EQ(begin_write_internal(buffer, 16, 1, nullptr, 0, 0), 0);
  put_integer(7);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(records(16), "           7    ");
}

TEST_F(InternalFiles, output_errors_write_nothing_outside_the_buffer) {
  ASSERT_EQ(begin_write_internal(buffer, 4, 2, "(I4)", -1, write_error_return), 0);
  for (int32_t v : {1, 2, 3}) put_integer(v);
  EXPECT_EQ(end_statement(), 6520);  // internal file overflow
  EXPECT_EQ(records(9), "   1   2#");
  ASSERT_EQ(begin_write_internal(buffer, 4, 2, "(I5)", -1, write_error_return), 0);
  put_integer(1);
  EXPECT_EQ(end_statement(), 6521);  // a record longer than the record length
  EXPECT_EQ(begin_write_internal(buffer, 0, 2, "(I5)", -1, write_error_return), 6522);
  end_statement();
  EXPECT_EQ(records(9), "   1   2#");
}

TEST_F(InternalFiles, input_reads_the_records_in_order_then_meets_the_end) {
  const char text[] = "  12 3.5       7";  // two records of 8 characters
  // Under a format and list-directed alike.
  for (const char* format : {"(I4,F4.1/I8)", static_cast<const char*>(nullptr)}) {
    const char* const how = format != nullptr ? format : "list-directed";
    int32_t values[2] = {};
    float real = 0;
    ASSERT_EQ(begin_read_internal(text, 8, 2, format, format != nullptr ? -1 : 0, 0), 0) << how;
    EXPECT_EQ(get_integer(&values[0]), 0) << how;
    EXPECT_EQ(get_real(&real), 0) << how;
    EXPECT_EQ(get_integer(&values[1]), 0) << how;
    EXPECT_EQ(end_statement(), 0) << how;
    EXPECT_EQ(values[0], 12) << how;
    EXPECT_EQ(real, 3.5f) << how;
    EXPECT_EQ(values[1], 7) << how;
  }
  int32_t values[2] = {};
  float real = 0;
  ASSERT_EQ(begin_read_internal(text, 8, 2, nullptr, 0, read_end_return), 0);
  EXPECT_EQ(get_integer(&values[0]), 0);
  EXPECT_EQ(get_real(&real), 0);
  EXPECT_EQ(get_integer(&values[1]), 0);
  EXPECT_EQ(get_integer(&values[1]), -1);  // past the last record
  EXPECT_EQ(end_statement(), -1);
  EXPECT_EQ(values[1], 7);
}

TEST_F(InternalFiles, a_record_holding_line_end_bytes_is_read_whole_under_a_format) {
  // A character variable may hold CR and LF like any other byte: they end nothing.
  const char text[10] = {'a', '\n', 'b', '\r', 'c', ' ', ' ', '4', '2', '\n'};  // two records of 5
  char got[5] = {};
  int32_t value = 0;
  ASSERT_EQ(begin_read_internal(text, 5, 2, "(A5/I4)", -1, 0), 0);
  EXPECT_EQ(get_text(got, 5), 0);
  EXPECT_EQ(get_integer(&value), 0);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(std::string(got, 5), std::string("a\nb\rc", 5));
  EXPECT_EQ(value, 42);
  int32_t left = -1;
  ASSERT_EQ(begin_read_internal(text, 5, 1, "(A1,Q)", -1, 0), 0);
  EXPECT_EQ(get_text(got, 1), 0);
  EXPECT_EQ(get_integer(&left), 0);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(left, 4);
}

TEST_F(InternalFiles, a_line_end_byte_in_a_record_ends_its_list_directed_values) {
  // The rest of the record after the CR LF goes with it, however many values it holds.
  const char text[] = "1.5 2.5\r\n4.0    -0.25           ";  // two records of 16
  float values[3] = {};
  ASSERT_EQ(begin_read_internal(text, 16, 2, nullptr, 0, 0), 0);
  for (float& value : values) EXPECT_EQ(get_real(&value), 0);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(values[0], 1.5f);
  EXPECT_EQ(values[1], 2.5f);
  EXPECT_EQ(values[2], -0.25f);
}

TEST_F(InternalFiles, end_of_file_is_reported_naming_the_internal_unit) {
  EXPECT_EXIT(
      {
        int32_t value = 0;
        begin_read_internal("   ", 3, 1, "(I3/I3)", -1, 0);
        get_integer(&value);
        get_integer(&value);
      },
      ::testing::ExitedWithCode(1),
      "\r\nrun-time error F6501: READ\\(internal\\)\r\n- end of file\r\n");
}

TEST_F(InternalFiles, a_statement_on_a_unit_between_internal_ones_is_unaffected) {
  system.reads = {"5\n"};
  int32_t value = 0;
  ASSERT_EQ(begin_read_internal("  9", 3, 1, "(I3)", -1, 0), 0);
  EXPECT_EQ(get_integer(&value), 0);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(value, 9);
  ASSERT_EQ(begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0), 0);
  EXPECT_EQ(get_integer(&value), 0);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(value, 5);
  // Written text read back as the same value.
  char text[12];
  ASSERT_EQ(begin_write_internal(text, 12, 1, "(E12.5)", -1, 0), 0);
  put_real(-0.125f);
  EXPECT_EQ(end_statement(), 0);
  float real = 0;
  ASSERT_EQ(begin_read_internal(text, 12, 1, "(E12.5)", -1, 0), 0);
  EXPECT_EQ(get_real(&real), 0);
  EXPECT_EQ(end_statement(), 0);
  EXPECT_EQ(real, -0.125f);
}

// Regression: a read copied its record whole before reading it, so that a list-directed
// read of three characters from a record of 10^9 wanted some 3 GB and failed with 6772 in
// small memory. The records are read where they lie, at their far end as well.
TEST_F(InternalFiles, a_big_record_is_read_where_it_lies) {
  if (!testing::address_space_limit_works) GTEST_SKIP() << "the address sanitizer needs more address space";
  EXPECT_EXIT(
      {
        constexpr int32_t length = 1000000000;
        void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED) _exit(2);
        char* record = static_cast<char*>(mapped);
        std::memcpy(record, "abc ", 4);
        record[length - 1] = '7';
        testing::limit_address_space_to_current_and(64u << 20);
        char text[3] = {};
        const bool listed = begin_read_internal(record, length, 1, nullptr, 0, read_error_return) == 0 &&
                            get_text(text, 3) == 0 && end_statement() == 0 && std::string(text, 3) == "abc";
        char first = 0;
        int32_t last = 0;
        const bool formatted =
            begin_read_internal(record, length, 1, "(A1,T1000000000,I1)", -1, read_error_return) == 0 &&
            get_text(&first, 1) == 0 && get_integer(&last) == 0 && end_statement() == 0 && first == 'a' &&
            last == 7;
        _exit(listed && formatted ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace recio
