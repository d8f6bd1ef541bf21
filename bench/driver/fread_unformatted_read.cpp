// An unformatted file of 4-byte reals read back through std::fread, record by record (count,
// bytes, count), into an array of N values; prints the count read and the sum taken in double
// in file order. A count that would run past the array, or markers that differ, end the
// reading.

#include <cstdint>
#include <vector>

#include "bench_values.h"

int main(int argc, char** argv) {
  const long n = recio_bench::count_of_command_line(argc, argv);
  std::FILE* file = recio_bench::open_file_of_command_line(argv, "rb");
  std::vector<float> values(static_cast<size_t>(n));
  size_t count = 0;
  while (count < values.size()) {
    uint32_t length = 0, trailing = 0;
    if (std::fread(&length, sizeof length, 1, file) != 1) break;
    const size_t items = length / sizeof(float);
    if (length % sizeof(float) != 0 || items > values.size() - count) break;
    if (std::fread(values.data() + count, sizeof(float), items, file) != items) break;
    if (std::fread(&trailing, sizeof trailing, 1, file) != 1 || trailing != length) break;
    count += items;
  }
  std::fclose(file);
  const double sum = recio_bench::sum_in_file_order(values.data(), count);
  recio_bench::print_count_and_sum(static_cast<long>(count), static_cast<float>(sum));
  return count == values.size() ? 0 : 1;
}
