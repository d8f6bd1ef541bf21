// The format values through std::to_chars: fixed with 5 fraction digits, CR LF after each;
// the whole file is built in one buffer and written with one call.

#include <charconv>

#include "bench_values.h"

namespace {

constexpr size_t longest_text = 16;  // values below 10 give 7 characters, 10.00000 gives 8

}  // namespace

int main(int argc, char** argv) {
  const long n = recio_bench::count_of_command_line(argc, argv);
  recio_bench::WholeFile file(n, longest_text);
  char* out = file.bytes.data();
  recio_bench::ValueGenerator values;
  for (long i = 0; i < n; ++i) {
    out = std::to_chars(out, out + longest_text, values.next_format_value(), std::chars_format::fixed, 5).ptr;
    out = recio_bench::end_line(out);
  }
  return file.write(argv, out);
}
