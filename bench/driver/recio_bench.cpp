// recio-bench: whole-process benchmarks of the runtime's list-directed output, list-directed
// input and F editing, run as a recio program so that start-up, file connection, record
// writing and the final close are all part of what is timed.
//
//   recio-bench [--blocksize B] MODE N FILE   the files connected with BLOCKSIZE=B (default
//                                            1024, the unit's own default)
//
//   recio-bench list-write N FILE    N list values, 50 items per statement, to unit 20
//   recio-bench list-read N FILE     N reals in one statement from unit 10; prints N and the sum
//   recio-bench format-write N FILE  N format values under (F7.5), 30 items per statement
//   recio-bench format-read N FILE   N reals of a list-write file under (4F16.6), 50 items per
//                                    statement as they were written; prints N and the sum
//   recio-bench unformatted-write N FILE        N list values in one statement of one array
//                                               (one put_bytes), to an unformatted unit 20
//   recio-bench unformatted-write-items N FILE  the same values 50 items per statement
//   recio-bench unformatted-read N FILE         N reals of an unformatted-write file in one
//                                               statement of one array; prints N and the sum
//   recio-bench unformatted-read-items N FILE   N reals of an unformatted-write-items file, 50
//                                               items per statement
//   recio-bench direct-write N FILE             N format values to records 1 to N of a direct
//                                               formatted file (RECL=16, F16.6)
//   recio-bench direct-read N FILE              N records of a direct-write file in a seeded
//                                               random order; prints N and the sum

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_values.h"
#include "recio/recio.h"

namespace {

using recio_bench::ValueGenerator;

constexpr int32_t output_unit = 20;
constexpr int32_t input_unit = 10;
constexpr char f7_5_format[] = "(F7.5)";
// The columns of a list-write file: four fields of 16 characters to a record.
constexpr char list_columns_format[] = "(4F16.6)";
constexpr char direct_format[] = "(F16.6)";
constexpr char usage_arguments[] =
    "list-write|list-read|format-write|format-read|one-statement-write|unformatted-write|"
    "unformatted-write-items|unformatted-read|unformatted-read-items|direct-write|direct-read N FILE\n"
    "       (before the mode: --blocksize B, the files' BLOCKSIZE=)";

// The BLOCKSIZE= every file of the run is connected with, 0: none given.
int32_t block_size = 0;

// The runtime keeps the process arguments to itself, so the driver reads its own from the
// kernel: NUL-separated words, the program name first.
std::vector<std::string> command_line_words() {
  std::vector<std::string> words;
  std::FILE* file = std::fopen("/proc/self/cmdline", "rb");
  if (file == nullptr) return words;
  std::string word;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    if (c == '\0') {
      words.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(c));
    }
  }
  std::fclose(file);
  if (!word.empty()) words.push_back(word);
  return words;
}

recio::OpenText text_of(const char* text) {
  return {text, text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0};
}

// OPEN with FILE=, ACCESS=, FORM= and RECL= (null: absent) and the run's BLOCKSIZE=; the rest
// as OPEN leaves them.
void connect(int32_t unit, const std::string& file_name, const char* access, const char* form,
             const int32_t* recl) {
  const recio::OpenText none;
  recio::open_unit(unit, {file_name.c_str(), static_cast<int32_t>(file_name.size())}, none,
                   access != nullptr ? text_of(access) : none, form != nullptr ? text_of(form) : none, recl, none,
                   none, none, none, none, block_size > 0 ? &block_size : nullptr, none, nullptr, none, none, none, 0);
}

void connect(int32_t unit, const std::string& file_name) {
  if (block_size == 0) {
    recio::open_unit(unit, file_name.c_str(), static_cast<int32_t>(file_name.size()));
  } else {
    connect(unit, file_name, nullptr, nullptr, nullptr);
  }
}

// items_per_statement list values in each statement.
void write_list_values(long n, const std::string& file_name, long items_per_statement) {
  connect(output_unit, file_name);
  ValueGenerator values;
  for (long done = 0; done < n;) {
    const long items = std::min(items_per_statement, n - done);
    recio::begin_write(output_unit, nullptr, 0, nullptr, 0, 0);
    for (long i = 0; i < items; ++i) recio::put_real(values.next_list_value());
    recio::end_statement();
    done += items;
  }
}

void write_format_values(long n, const std::string& file_name) {
  connect(output_unit, file_name);
  ValueGenerator values;
  for (long done = 0; done < n;) {
    const long items = std::min(recio_bench::format_items_per_statement, n - done);
    recio::begin_write(output_unit, f7_5_format, sizeof f7_5_format - 1, nullptr, 0, 0);
    for (long i = 0; i < items; ++i) recio::put_real(values.next_format_value());
    recio::end_statement();
    done += items;
  }
}

void print_count_and_sum(long n, const std::vector<float>& values) {
  const double sum = recio_bench::sum_in_file_order(values.data(), values.size());
  recio::begin_write(recio::default_output_unit, nullptr, 0, nullptr, 0, 0);
  recio::put_integer(static_cast<int32_t>(n));
  recio::put_real(static_cast<float>(sum));
  recio::end_statement();
}

// One statement for all N values, so the scanner runs over the whole file without a
// statement boundary; the sum is taken afterwards, in double, in file order.
void read_list_values(long n, const std::string& file_name) {
  connect(input_unit, file_name);
  std::vector<float> values(static_cast<size_t>(n));
  recio::begin_read(input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  for (float& value : values) recio::get_real(&value);
  recio::end_statement();
  print_count_and_sum(n, values);
}

// The same file read by columns: each statement reads the records one list-write statement
// wrote (the format reverts to the next record every four values).
void read_format_values(long n, const std::string& file_name) {
  connect(input_unit, file_name);
  std::vector<float> values(static_cast<size_t>(n));
  for (long done = 0; done < n;) {
    const long items = std::min(recio_bench::list_items_per_statement, n - done);
    recio::begin_read(input_unit, list_columns_format, sizeof list_columns_format - 1, nullptr, 0, nullptr, 0);
    for (long i = 0; i < items; ++i) recio::get_real(&values[static_cast<size_t>(done + i)]);
    recio::end_statement();
    done += items;
  }
  print_count_and_sum(n, values);
}

std::vector<float> list_values(long n) {
  std::vector<float> values(static_cast<size_t>(n));
  ValueGenerator generator;
  for (float& value : values) value = generator.next_list_value();
  return values;
}

// One statement whose one item is the array of all N values: one record, one put_bytes.
void write_unformatted_array(long n, const std::string& file_name) {
  connect(output_unit, file_name, "SEQUENTIAL", "UNFORMATTED", nullptr);
  const std::vector<float> values = list_values(n);
  recio::begin_write_unformatted(output_unit, 0);
  recio::put_bytes(values.data(), static_cast<int64_t>(values.size() * sizeof(float)));
  recio::end_statement();
}

// The values as they are made, 50 items a statement: a record of 50 reals each.
void write_unformatted_items(long n, const std::string& file_name) {
  connect(output_unit, file_name, "SEQUENTIAL", "UNFORMATTED", nullptr);
  ValueGenerator values;
  for (long done = 0; done < n;) {
    const long items = std::min(recio_bench::unformatted_items_per_statement, n - done);
    recio::begin_write_unformatted(output_unit, 0);
    for (long i = 0; i < items; ++i) recio::put_real(values.next_list_value());
    recio::end_statement();
    done += items;
  }
}

void read_unformatted_array(long n, const std::string& file_name) {
  connect(input_unit, file_name, "SEQUENTIAL", "UNFORMATTED", nullptr);
  std::vector<float> values(static_cast<size_t>(n));
  recio::begin_read_unformatted(input_unit, 0);
  recio::get_bytes(values.data(), static_cast<int64_t>(values.size() * sizeof(float)));
  recio::end_statement();
  print_count_and_sum(n, values);
}

void read_unformatted_items(long n, const std::string& file_name) {
  connect(input_unit, file_name, "SEQUENTIAL", "UNFORMATTED", nullptr);
  std::vector<float> values(static_cast<size_t>(n));
  for (long done = 0; done < n;) {
    const long items = std::min(recio_bench::unformatted_items_per_statement, n - done);
    recio::begin_read_unformatted(input_unit, 0);
    for (long i = 0; i < items; ++i) recio::get_real(&values[static_cast<size_t>(done + i)]);
    recio::end_statement();
    done += items;
  }
  print_count_and_sum(n, values);
}

constexpr int32_t direct_record_length = recio_bench::direct_record_length;

void write_direct_records(long n, const std::string& file_name) {
  connect(output_unit, file_name, "DIRECT", "FORMATTED", &direct_record_length);
  ValueGenerator values;
  for (long record = 1; record <= n; ++record) {
    recio::begin_write_record(output_unit, static_cast<int32_t>(record), direct_format,
                              sizeof direct_format - 1, 0);
    recio::put_real(values.next_format_value());
    recio::end_statement();
  }
}

// N statements, each naming a record of the seeded random order; the sum is of the values in
// the order they were read.
void read_direct_records(long n, const std::string& file_name) {
  connect(input_unit, file_name, "DIRECT", "FORMATTED", &direct_record_length);
  std::vector<float> values(static_cast<size_t>(n));
  recio_bench::RecordPicker records(n);
  for (float& value : values) {
    recio::begin_read_record(input_unit, static_cast<int32_t>(records.next()), direct_format,
                             sizeof direct_format - 1, 0);
    recio::get_real(&value);
    recio::end_statement();
  }
  print_count_and_sum(n, values);
}

}  // namespace

int program_main() {
  std::vector<std::string> words = command_line_words();
  const char* program = words.empty() ? "recio-bench" : words[0].c_str();
  if (words.size() == 6 && words[1] == "--blocksize") {
    const long size = recio_bench::parse_count(words[2].c_str());
    if (size == 0 || size > INT32_MAX) recio_bench::exit_with_usage(program, usage_arguments);
    block_size = static_cast<int32_t>(size);
    words.erase(words.begin() + 1, words.begin() + 3);
  }
  if (words.size() != 4) recio_bench::exit_with_usage(program, usage_arguments);
  const std::string& mode = words[1];
  const long n = recio_bench::parse_count(words[2].c_str());
  const std::string& file_name = words[3];
  if (n == 0 || file_name.empty()) recio_bench::exit_with_usage(program, usage_arguments);

  if (mode == "list-write") {
    write_list_values(n, file_name, recio_bench::list_items_per_statement);
  } else if (mode == "one-statement-write") {
    write_list_values(n, file_name, n);  // every value captured before the statement runs
  } else if (mode == "list-read") {
    read_list_values(n, file_name);
  } else if (mode == "format-read") {
    read_format_values(n, file_name);
  } else if (mode == "format-write") {
    write_format_values(n, file_name);
  } else if (mode == "unformatted-write") {
    write_unformatted_array(n, file_name);
  } else if (mode == "unformatted-write-items") {
    write_unformatted_items(n, file_name);
  } else if (mode == "unformatted-read") {
    read_unformatted_array(n, file_name);
  } else if (mode == "unformatted-read-items") {
    read_unformatted_items(n, file_name);
  } else if (mode == "direct-write") {
    write_direct_records(n, file_name);
  } else if (mode == "direct-read") {
    read_direct_records(n, file_name);
  } else {
    recio_bench::exit_with_usage(program, usage_arguments);
  }
  return 0;
}
