// last_failure: after a failure given back under error return, the number, the statement's
// label, the unit's name, and for input the record (the statement's first being 1) and the
// column in that record.

#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <string>

#include "recio/recio.h"
#include "workspace.hpp"

namespace recio::embed_test {
namespace {

constexpr int32_t data_unit = 10;

// The console is not used: the test's own streams stay as they are.
class FailureLocationTest : public testing::Test {
 protected:
  void TearDown() override {
    if (run_ != nullptr) {
      EXPECT_EQ(run_->finish(), 0);
    }
  }
  // A run with the data file connected to unit 10.
  void start_with_file(const std::string& bytes) {
    e2e::write_file(file_name_, bytes);
    run_ = std::make_unique<RunScope>();
    open_unit(data_unit, file_name_.c_str(), static_cast<int32_t>(file_name_.size()));
  }

  e2e::Workspace workspace_;
  const std::string file_name_ = workspace_.work_dir() + "/cols.dat";
  std::unique_ptr<RunScope> run_;
};

// One input statement with error return over the file, reading items integers.
struct InputFailure {
  const char* what;
  const char* file;
  const char* format;  // null: list-directed
  int items;
  int32_t flags;
  int32_t code;
  int64_t record;
  int64_t column;
};

const InputFailure input_failures[] = {
    // The second field of the second record holds a letter: columns 4 to 6 of record 2.
    {"a field of a format: its record and first column", "  1  2\r\n  3 x4\r\n", "(I3,I3)", 4,
     read_error_return, 6101, 2, 4},
    // "x" stands in column 3 of the second record, the blank that ends it in 4.
    {"a list-directed value: its record and the column after its separator", "1 2\r\n3 x 5\r\n", nullptr, 5,
     read_error_return, 6101, 2, 5},
    // Two records read, the end met past the second.
    {"end of file: the record after the last one read", "1\r\n2\r\n", nullptr, 3, read_end_return, -1, 3, 1},
};

TEST_F(FailureLocationTest, an_input_failure_tells_its_record_and_column) {
  for (const InputFailure& c : input_failures) {
    SCOPED_TRACE(c.what);
    start_with_file(c.file);
    std::vector<int32_t> values(static_cast<size_t>(c.items));
    begin_read(data_unit, c.format, -1, nullptr, 0, nullptr, c.flags);
    for (int32_t& value : values) get_integer(&value);
    EXPECT_EQ(end_statement(), c.code);
    const FailureLocation at = last_failure();
    EXPECT_EQ(at.number, c.code);
    EXPECT_EQ(at.label, "READ");
    EXPECT_EQ(at.unit_name, file_name_);
    EXPECT_EQ(at.record, c.record);
    EXPECT_EQ(at.column, c.column);
    EXPECT_EQ(run_->finish(), 0);
    run_.reset();
  }
}

TEST_F(FailureLocationTest, records_count_from_the_statements_first_record) {
  start_with_file("1\r\n2\r\nx 3\r\n");
  int32_t value = 0;
  begin_read(data_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  get_integer(&value);
  end_statement();
  // The second statement begins at the file's second record: the letter is in its record 2.
  int32_t values[2] = {};
  begin_read(data_unit, nullptr, 0, nullptr, 0, nullptr, read_error_return);
  for (int32_t& v : values) get_integer(&v);
  EXPECT_EQ(end_statement(), 6101);
  EXPECT_EQ(last_failure().record, 2);
}

TEST_F(FailureLocationTest, a_statement_without_records_tells_none) {
  start_with_file("");
  const OpenText none;
  const OpenText old{"OLD", 3};
  const int32_t code = open_unit(11, {"missing.dat", 11}, old, none, none, nullptr, none, none, none, none, none,
                                 nullptr, none, nullptr, none, none, none, unit_error_return);
  const FailureLocation at = last_failure();
  EXPECT_NE(code, 0);
  EXPECT_EQ(at.number, code);
  EXPECT_EQ(at.label, "OPEN");
  EXPECT_EQ(at.unit_name, "missing.dat");
  EXPECT_EQ(at.record, 0);
  EXPECT_EQ(at.column, 0);
}

}  // namespace
}  // namespace recio::embed_test
