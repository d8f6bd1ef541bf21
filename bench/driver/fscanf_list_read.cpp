// The list file read back through stdio: fscanf("%f") value by value, up to N values, summed
// in double in file order; prints the count read and the sum stored as a 4-byte real.

#include <cstdio>

#include "bench_values.h"

int main(int argc, char** argv) {
  const long n = recio_bench::count_of_command_line(argc, argv);
  std::FILE* file = recio_bench::open_file_of_command_line(argv, "rb");
  long count = 0;
  double sum = 0.0;
  float value = 0.0f;
  while (count < n && std::fscanf(file, "%f", &value) == 1) {
    sum += value;
    ++count;
  }
  std::fclose(file);
  recio_bench::print_count_and_sum(count, static_cast<float>(sum));
  return count == n ? 0 : 1;
}
