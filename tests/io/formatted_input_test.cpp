// Input statements with a format: the format decides the records (a slash or a reversion
// goes on with the next one) and refuses literals; the values are read as list-directed
// values.

#include <gtest/gtest.h>

#include "fake_system.h"
#include "recio/recio.h"

namespace recio {
namespace {

using testing::FakeSystem;

class FormattedInput : public ::testing::Test {
 protected:
  void SetUp() override { system.install(); }

  int32_t read_integers(const char* format, int32_t* values, int n) {
    int32_t status = begin_read(default_input_unit, format, -1, nullptr, 0, nullptr, read_end_return | read_error_return);
    for (int i = 0; i < n && status == 0; ++i) status = get_integer(&values[i]);
    int32_t end = end_statement();
    return status != 0 ? status : end;
  }

  FakeSystem system;
};

TEST_F(FormattedInput, reversion_reads_the_next_item_from_the_next_record) {
  system.reads = {"1 2\n3 4\n5\n"};
  int32_t values[2] = {};
  EXPECT_EQ(read_integers("(I3)", values, 2), 0);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 3);
  EXPECT_EQ(read_integers("(I3)", values, 1), 0);
  EXPECT_EQ(values[0], 5);
}

TEST_F(FormattedInput, slash_goes_on_with_the_next_record) {
  system.reads = {"1 2\n3 4\n5\n"};
  int32_t values[2] = {};
  EXPECT_EQ(read_integers("(I3,/,I3)", values, 2), 0);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 3);
  // A slash after the last item still ends its record: the statement then ends the next.
  EXPECT_EQ(read_integers("(I3)", values, 1), 0);
  EXPECT_EQ(values[0], 5);
}

TEST_F(FormattedInput, literals_and_faults_are_refused) {
  system.reads = {"1\n2\n3\n4\n5\n"};
  int32_t value = 0;
  EXPECT_EQ(read_integers("('x',I3)", &value, 1), 6509);
  EXPECT_EQ(read_integers("(K,I3)", &value, 1), 6989);
  EXPECT_EQ(read_integers("(I3,K)", &value, 1), 6989);     // met while the format is finished
  EXPECT_EQ(read_integers("(I3,I3,K)", &value, 1), 0);     // the items ran out at the second I3
  EXPECT_EQ(read_integers("()", &value, 1), 6207);    // no descriptor for the item
}

}  // namespace
}  // namespace recio
