// run_main and RunScope: a run under a host's own main gives its status back, with the report of
// a run-time error as the process entry writes it, and sets back everything recio keeps so
// that the next run starts as a fresh process would.

#include <cfenv>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

#include "recio/recio.h"
#include "redirected_run.h"

namespace recio::embed_test {
namespace {

void write_line(const char* text) {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_text(text, static_cast<int32_t>(std::strlen(text)));
  end_statement();
}

// One list-directed integer from the console.
int32_t read_integer() {
  int32_t value = 0;
  if (begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0) == 0 && get_integer(&value) == 0) end_statement();
  return value;
}

struct RunResult {
  int status;
  StreamBytes bytes;
};

RunResult run_redirected(int (*routine)(), std::string_view stdin_bytes) {
  e2e::Workspace workspace;
  RedirectedRun run(workspace, stdin_bytes);
  const int status = run_main(routine);
  return {status, run.finish()};
}

// Unit 10 connected to a file in the workspace, a line written to it.
int write_to_unit_10() {
  open_unit(10, "out.txt", 7);
  begin_write(10, nullptr, 0, nullptr, 0, 0);
  put_integer(7);
  end_statement();
  return 0;
}

int unit_10_is_not_connected() {
  InquireResult result;
  inquire_unit(10, result, 0);
  write_line(result.opened ? "connected" : "free");
  return 0;
}

TEST(RunMain, a_unit_connected_in_one_run_is_closed_with_its_record_and_free_in_the_next) {
  e2e::Workspace workspace;
  {
    RedirectedRun run(workspace, "");
    const int first = run_main(write_to_unit_10);
    const int second = run_main(unit_10_is_not_connected);
    const StreamBytes bytes = run.finish();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(bytes.out, "free\r\n");
  }
  // A file keeps the record's opening blank: 1 blank and an 11-column field.
  EXPECT_EQ(e2e::read_file(workspace.work_dir() + "/out.txt"), std::string(11, ' ') + "7\r\n");
}

int reads_a_letter_inside_a_statement() {
  write_line("prompt");
  read_integer();
  write_line("not reached");
  return 0;
}

int reads_two_integers() {
  const int32_t a = read_integer();
  const int32_t b = read_integer();
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_integer(a + b);
  end_statement();
  return 0;
}

TEST(RunMain, an_error_gives_status_1_with_its_report_and_the_next_run_starts_afresh) {
  const RunResult failed = run_redirected(reads_a_letter_inside_a_statement, "x\r\n");
  EXPECT_EQ(failed.status, 1);
  // The prompt line was left open; the report comes first, then the closing line end.
  EXPECT_EQ(failed.bytes.out, "prompt\r\n");
  EXPECT_EQ(failed.bytes.err, "\r\nrun-time error F6101: READ(CON)\r\n- invalid integer\r\n");
  // The statement the error stopped is no statement left unfinished in the next run.
  const RunResult next = run_redirected(reads_two_integers, "2\r\n3\r\n");
  EXPECT_EQ(next.status, 0);
  EXPECT_EQ(next.bytes.out, std::string(10, ' ') + "5\r\n");
  EXPECT_EQ(next.bytes.err, "");
}

IntegerArray kept_array;

int allocates_the_array() {
  allocate_integer_array(kept_array, 3);
  kept_array(3) = 9;
  return 0;
}

TEST(RunMain, an_array_allocated_in_a_run_is_unallocated_when_it_ends) {
  EXPECT_EQ(run_redirected(allocates_the_array, "").status, 0);
  EXPECT_FALSE(kept_array.allocated);
  // Allocated again, not refused as already allocated.
  const RunResult again = run_redirected(allocates_the_array, "");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.bytes.err, "");
}

int leaves_a_statement_begun() {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_integer(1);
  return 0;
}

TEST(RunMain, a_statement_left_unfinished_is_reported_as_the_process_entry_reports_it) {
  const RunResult result = run_redirected(leaves_a_statement_begun, "");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.bytes.err,
            "\r\nrun-time error F6603\r\n- program ended with a statement begun and not ended\r\n");
}

int divides_by_zero() {
  volatile float zero = 0.0f;
  volatile float one = 1.0f;
  volatile float quotient = one / zero;
  (void)quotient;
  return 0;
}

TEST(RunMain, the_floating_point_state_of_the_host_comes_back_after_the_run) {
  EXPECT_EQ(run_redirected([] { return 0; }, "").status, 0);
  // Untrapped again: the division gives an infinity and the flag.
  std::feclearexcept(FE_ALL_EXCEPT);
  divides_by_zero();
  EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
}

TEST(RunMainDeathTest, a_floating_point_trap_still_ends_the_process_with_its_report) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(run_main(divides_by_zero), testing::ExitedWithCode(1),
              "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by zero\r\n");
}

TEST(RunScope, brackets_the_hosts_own_calls_and_gives_the_status_back) {
  int32_t value = 0;
  int statuses[2] = {-1, -1};
  e2e::Workspace workspace;
  RedirectedRun redirected(workspace, "4\r\n");
  {
    RunScope run;
    write_line("first");
    value = read_integer();
    statuses[0] = run.finish();
    statuses[1] = run.finish();  // the end comes once
  }
  const StreamBytes bytes = redirected.finish();
  EXPECT_EQ(value, 4);
  EXPECT_EQ(statuses[0], 0);
  EXPECT_EQ(statuses[1], 0);
  EXPECT_EQ(bytes.out, "first\r\n");
}

TEST(RunScope, an_error_comes_out_of_the_call_as_run_ended_and_the_status_is_1) {
  bool ended = false;
  int status = -1;
  e2e::Workspace workspace;
  RedirectedRun redirected(workspace, "x\r\n");
  {
    RunScope run;
    try {
      read_integer();
    } catch (const RunEnded& e) {
      ended = e.status() == 1;
    }
    status = run.finish();
  }
  const StreamBytes bytes = redirected.finish();
  EXPECT_TRUE(ended);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(bytes.err, "\r\nrun-time error F6101: READ(CON)\r\n- invalid integer\r\n");
}

TEST(RunScope, one_run_at_a_time) {
  bool refused = false;
  e2e::Workspace workspace;
  RedirectedRun redirected(workspace, "");
  {
    RunScope run;
    try {
      RunScope second;
    } catch (const std::logic_error&) {
      refused = true;
    }
  }
  redirected.finish();
  EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace recio::embed_test
