// The list values through std::to_chars: scientific with 6 fraction digits, right-justified
// in 16 columns, four to a line and a shorter line closing every group of 50, CR LF after
// each line; the whole file is built in one buffer and written with one call.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_values.h"

namespace {

constexpr int values_per_line = 4;
constexpr size_t field_width = 16;
constexpr size_t longest_text = 32;  // "-9.999999e+10" has 13 characters
constexpr size_t line_end_length = 2;

// Room for every field and for a line end after each of them, the most there can be.
size_t buffer_size(long n) { return static_cast<size_t>(n) * (longest_text + line_end_length); }

}  // namespace

int main(int argc, char** argv) {
  const long n = recio_bench::count_of_command_line(argc, argv);

  std::vector<char> buffer(buffer_size(n));
  char* out = buffer.data();
  recio_bench::ValueGenerator values;
  for (long done = 0; done < n;) {
    const long group = std::min(recio_bench::list_items_per_statement, n - done);
    for (long i = 0; i < group; ++i) {
      char text[longest_text];
      const auto result = std::to_chars(text, text + sizeof text, values.next_list_value(),
                                        std::chars_format::scientific, 6);
      const size_t length = static_cast<size_t>(result.ptr - text);
      const size_t blanks = length < field_width ? field_width - length : 0;
      std::memset(out, ' ', blanks);
      std::memcpy(out + blanks, text, length);
      out += blanks + length;
      if ((i + 1) % values_per_line == 0 || i + 1 == group) {
        std::memcpy(out, "\r\n", line_end_length);
        out += line_end_length;
      }
    }
    done += group;
  }

  return recio_bench::write_whole_file(argv[2], buffer.data(), static_cast<size_t>(out - buffer.data()));
}
