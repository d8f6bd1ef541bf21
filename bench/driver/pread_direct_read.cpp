// The records of a recio-bench direct-write file read with pread, one record of 18 bytes per
// call in the order recio-bench direct-read visits them; each value converted by
// std::from_chars<float> after its leading blanks. Prints the count read and the sum taken in
// double in reading order.

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <vector>

#include "bench_values.h"

int main(int argc, char** argv) {
  const long n = recio_bench::count_of_command_line(argc, argv);
  const int file = open(argv[2], O_RDONLY);
  if (file < 0) {
    std::perror(argv[2]);
    return 1;
  }
  constexpr size_t size = recio_bench::direct_record_size;
  std::vector<float> values(static_cast<size_t>(n));
  recio_bench::RecordPicker records(n);
  long count = 0;
  for (float& value : values) {
    char record[size];
    const off_t start = static_cast<off_t>(records.next() - 1) * static_cast<off_t>(size);
    if (pread(file, record, size, start) != static_cast<ssize_t>(size)) break;
    const char* next = record;
    const char* const end = record + recio_bench::direct_record_length;
    while (next != end && *next == ' ') ++next;
    if (std::from_chars(next, end, value).ec != std::errc()) break;
    ++count;
  }
  close(file);
  const double sum = recio_bench::sum_in_file_order(values.data(), static_cast<size_t>(count));
  recio_bench::print_count_and_sum(count, static_cast<float>(sum));
  return count == n ? 0 : 1;
}
