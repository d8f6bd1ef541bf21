// segmentshift: reads an integer array and two positions k1 and k2, and prints the array
// with the segment k1..k2 moved to its front, followed by the elements before the segment
// and then those after it. This is its dialogue; the moving is in segment_move.cpp.

#include <cstring>

#include "recio/recio.h"
#include "segment_move.h"

namespace {

using namespace recio;
using namespace segmentshift;

// Every value of one printed array takes a 3-blank skip and an I3 field; the repeat count
// is the number of elements.
constexpr const char* array_format = "(^(3X,I3))";
constexpr const char* rule_line = "_________________________________________";

// The program's variables, statically allocated and zero at start.
int32_t n;
IntegerArray source;
IntegerArray result;
int32_t k1;
int32_t k2;

void write_text(const char* text) {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_text(text, static_cast<int32_t>(std::strlen(text)));
  end_statement();
}

void read_integer(int32_t& value) {
  begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  get_integer(&value);
  end_statement();
}

void read_two_integers(int32_t& first, int32_t& second) {
  begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  get_integer(&first);
  get_integer(&second);
  end_statement();
}

// All count elements in one record (more would wrap into further records).
void write_array(IntegerArray& values, int32_t& count) {
  begin_write(default_output_unit, array_format, -1, nullptr, 0, 0);
  for (int32_t i = 1; i <= count; ++i) {
    set_repeat_values(count);
    put_integer(values(i));
  }
  end_statement();
}

}  // namespace

int program_main() {
  write_text("uneti broj clanova niza");
  read_integer(n);
  allocate_integer_array(result, n);
  allocate_integer_array(source, n);
  write_text("uneti clanove niza");
  for (int32_t i = 1; i <= n; ++i) read_integer(source(i));
  write_text(rule_line);
  write_text("niz je:");
  write_array(source, n);
  write_text(rule_line);
  write_text("uneti parametre k1 i k2 (k1<k2)");
  read_two_integers(k1, k2);
  if (!segment_is_inside(n, k1, k2)) {
    write_text("parametri k1 i k2 su van granica niza");
    return 0;
  }
  move_segment(n, source, k1, k2, result);
  write_text(rule_line);
  write_text("niz nakon premestanja je:");
  write_array(result, n);
  return 0;
}
