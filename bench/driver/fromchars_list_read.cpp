// The list file read back through std::from_chars<float>: the whole file in memory, blanks,
// CR and LF skipped between values, up to N values summed in double in file order; prints
// the count read and the sum stored as a 4-byte real.

#include <charconv>
#include <cstdio>
#include <vector>

#include "bench_values.h"

namespace {

bool is_separator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

std::vector<char> file_contents(std::FILE* file) {
  std::vector<char> contents;
  constexpr size_t block_size = 1 << 20;
  size_t size = 0;
  for (;;) {
    contents.resize(size + block_size);
    const size_t got = std::fread(contents.data() + size, 1, block_size, file);
    size += got;
    if (got < block_size) break;
  }
  contents.resize(size);
  return contents;
}

}  // namespace

int main(int argc, char** argv) {
  const long n = recio_bench::count_of_command_line(argc, argv);
  std::FILE* file = recio_bench::open_file_of_command_line(argv, "rb");
  const std::vector<char> contents = file_contents(file);
  std::fclose(file);

  const char* next = contents.data();
  const char* const end = next + contents.size();
  long count = 0;
  double sum = 0.0;
  while (count < n) {
    while (next != end && is_separator(*next)) ++next;
    if (next == end) break;
    float value = 0.0f;
    const auto result = std::from_chars(next, end, value);
    if (result.ec != std::errc()) break;
    next = result.ptr;
    sum += value;
    ++count;
  }
  recio_bench::print_count_and_sum(count, static_cast<float>(sum));
  return count == n ? 0 : 1;
}
