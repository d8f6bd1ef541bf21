// The bytes of recio-bench unformatted-write-items through std::fwrite: the list values as
// they are made, a record of 50 (the last one of what is left) at a time.

#include <algorithm>

#include "bench_values.h"

int main(int argc, char** argv) {
  const long n = recio_bench::count_of_command_line(argc, argv);
  std::FILE* file = recio_bench::open_file_of_command_line(argv, "wb");
  recio_bench::ValueGenerator generator;
  float record[recio_bench::unformatted_items_per_statement];
  bool written = true;
  for (long done = 0; done < n && written;) {
    const long items = std::min(recio_bench::unformatted_items_per_statement, n - done);
    for (long i = 0; i < items; ++i) record[i] = generator.next_list_value();
    written = recio_bench::write_unformatted_record(file, record, static_cast<size_t>(items));
    done += items;
  }
  return std::fclose(file) == 0 && written ? 0 : 1;
}
