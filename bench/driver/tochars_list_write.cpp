// The list values through std::to_chars: scientific with 6 fraction digits, right-justified
// in 16 columns, four to a line and a shorter line closing every group of 50, CR LF after
// each line; the whole file is built in one buffer and written with one call.

#include <algorithm>
#include <charconv>
#include <cstring>

#include "bench_values.h"

namespace {

constexpr size_t field_width = 16;
constexpr size_t longest_text = 32;  // "-9.999999e+10" has 13 characters

}  // namespace

int main(int argc, char** argv) {
  const long n = recio_bench::count_of_command_line(argc, argv);
  recio_bench::WholeFile file(n, longest_text);
  char* out = file.bytes.data();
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
      if (recio_bench::list_line_ends_after(i, group)) out = recio_bench::end_line(out);
    }
    done += group;
  }
  return file.write(argv, out);
}
