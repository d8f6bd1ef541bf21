// The bytes of recio-bench unformatted-write through std::fwrite: the N list values made into
// an array, then one record of them (count, bytes, count).

#include <vector>

#include "bench_values.h"

int main(int argc, char** argv) {
  const long n = recio_bench::count_of_command_line(argc, argv);
  std::vector<float> values(static_cast<size_t>(n));
  recio_bench::ValueGenerator generator;
  for (float& value : values) value = generator.next_list_value();
  std::FILE* file = recio_bench::open_file_of_command_line(argv, "wb");
  const bool written = recio_bench::write_unformatted_record(file, values.data(), values.size());
  return std::fclose(file) == 0 && written ? 0 : 1;
}
