// The format values through stdio: each as %7.5f on a line of its own ended by CR LF.

#include <cstdio>

#include "bench_values.h"

int main(int argc, char** argv) {
  const long n = recio_bench::count_of_command_line(argc, argv);
  std::FILE* file = recio_bench::open_file_of_command_line(argv, "wb");
  recio_bench::ValueGenerator values;
  for (long i = 0; i < n; ++i) {
    std::fprintf(file, "%7.5f\r\n", static_cast<double>(values.next_format_value()));
  }
  return std::fclose(file) == 0 ? 0 : 1;
}
