// The format values through std::to_chars: fixed with 5 fraction digits, CR LF after each;
// the whole file is built in one buffer and written with one call.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_values.h"

namespace {

constexpr size_t longest_text = 16;  // values below 10 give 7 characters, 10.00000 gives 8
constexpr size_t line_end_length = 2;

size_t buffer_size(long n) { return static_cast<size_t>(n) * (longest_text + line_end_length); }

}  // namespace

int main(int argc, char** argv) {
  const long n = recio_bench::count_of_command_line(argc, argv);

  std::vector<char> buffer(buffer_size(n));
  char* out = buffer.data();
  recio_bench::ValueGenerator values;
  for (long i = 0; i < n; ++i) {
    const auto result = std::to_chars(out, out + longest_text, values.next_format_value(),
                                      std::chars_format::fixed, 5);
    out = result.ptr;
    std::memcpy(out, "\r\n", line_end_length);
    out += line_end_length;
  }

  return recio_bench::write_whole_file(argv[2], buffer.data(), static_cast<size_t>(out - buffer.data()));
}
