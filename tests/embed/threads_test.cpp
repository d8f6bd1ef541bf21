// Statements from different threads never interleave: several threads writing records to one
// file and to the console, each record made of several items (one of them from a statement
// nested inside an item), find every record whole.

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "recio/recio.h"
#include "redirected_run.h"

namespace recio::embed_test {
namespace {

constexpr int thread_count = 4;
constexpr int records_per_thread = 300;
constexpr int32_t shared_unit = 10;
// The console shows a record from its second character: the first is carriage control.
constexpr const char record_format[] = "(1X,A,I3,A,A4)";

// The record number as text, from a statement on an internal file made inside the item.
std::string number_text(int32_t number) {
  char text[4];
  begin_write_internal(text, 4, 1, "(I4)", -1, 0);
  put_integer(number);
  end_statement();
  return std::string(text, 4);
}

void write_record(int32_t unit, int32_t thread, int32_t record) {
  begin_write(unit, record_format, -1, nullptr, 0, 0);
  put_text("thread", 6);
  put_integer(thread);
  put_text(" record", 7);
  put_text(number_text(record).c_str(), 4);
  end_statement();
}

void write_records(int32_t thread) {
  for (int32_t record = 1; record <= records_per_thread; ++record) {
    write_record(shared_unit, thread, record);
    write_record(default_output_unit, thread, record);
  }
}

// The records every thread wrote, once each, in any order: " thread  t record  r" on the
// file (which keeps the opening blank), without the blank on the console.
std::vector<std::string> expected_lines(bool keeps_opening_blank) {
  std::vector<std::string> lines;
  for (int t = 1; t <= thread_count; ++t) {
    for (int r = 1; r <= records_per_thread; ++r) {
      char line[64];
      std::snprintf(line, sizeof line, "%sthread%3d record%4d", keeps_opening_blank ? " " : "", t, r);
      lines.emplace_back(line);
    }
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line, '\n');) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(Threads, records_written_from_several_threads_to_one_file_and_the_console_are_whole) {
  e2e::Workspace workspace;
  RedirectedRun redirected(workspace, "");
  int status = 0;
  {
    RunScope run;
    open_unit(shared_unit, "shared.txt", 10);
    std::vector<std::thread> threads;
    for (int32_t t = 1; t <= thread_count; ++t) threads.emplace_back(write_records, t);
    for (std::thread& thread : threads) thread.join();
    status = run.finish();
  }
  const StreamBytes bytes = redirected.finish();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(bytes.err, "");
  EXPECT_EQ(lines_of(e2e::read_file(workspace.work_dir() + "/shared.txt").value_or("")), expected_lines(true));
  EXPECT_EQ(lines_of(bytes.out), expected_lines(false));
}

}  // namespace
}  // namespace recio::embed_test
