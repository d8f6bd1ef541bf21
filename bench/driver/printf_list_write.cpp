// The list values through stdio: each as %16.6E, four to a line and a shorter line closing
// every group of 50, lines ended by CR LF, so the file has the shape recio-bench writes.

#include <algorithm>
#include <cstdio>

#include "bench_values.h"

int main(int argc, char** argv) {
  const long n = recio_bench::count_of_command_line(argc, argv);
  std::FILE* file = recio_bench::open_file_of_command_line(argv, "wb");
  recio_bench::ValueGenerator values;
  for (long done = 0; done < n;) {
    const long group = std::min(recio_bench::list_items_per_statement, n - done);
    for (long i = 0; i < group; ++i) {
      std::fprintf(file, "%16.6E", static_cast<double>(values.next_list_value()));
      if (recio_bench::list_line_ends_after(i, group)) std::fputs("\r\n", file);
    }
    done += group;
  }
  return std::fclose(file) == 0 ? 0 : 1;
}
