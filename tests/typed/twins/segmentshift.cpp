// segmentshift written with the typed statements: the same program as programs/segmentshift,
// whose end-to-end cases and terminal sessions it passes byte for byte.

#include "recio/statements.h"

namespace {

using namespace recio;

constexpr std::string_view rule_line = "_________________________________________";

int32_t n;
IntegerArray source;
IntegerArray result;
int32_t k1;
int32_t k2;

// Every value takes a 3-blank skip and an I3 field; the repeat count is the number of
// elements, given before each item.
void write_array(IntegerArray& values, int32_t count) {
  Write out(default_unit, "(^(3X,I3))");
  for (int32_t i = 1; i <= count; ++i) out.repeat(count) << values(i);
}

// Inside both arrays exactly when 1 <= k1 <= k2 + 1 <= extent + 1; no sum can wrap.
bool segment_is_inside(int32_t count, int32_t first, int32_t last) {
  const int32_t extent = count >= 1 ? count : 0;
  return first >= 1 && last <= extent && first - 1 <= last;
}

void move_segment(int32_t count, IntegerArray& from, int32_t first, int32_t last, IntegerArray& to) {
  int32_t c = 0;
  for (int32_t i = first; i <= last; ++i) to(++c) = from(i);
  for (int32_t i = 1; i <= first - 1; ++i) to(++c) = from(i);
  for (int32_t i = last + 1; i <= count; ++i) to(++c) = from(i);
}

}  // namespace

int program_main() {
  Write(default_unit) << "uneti broj clanova niza";
  Read(default_unit) >> n;
  allocate_integer_array(result, n);
  allocate_integer_array(source, n);
  Write(default_unit) << "uneti clanove niza";
  for (int32_t i = 1; i <= n; ++i) Read(default_unit) >> source(i);  // one line per element
  Write(default_unit) << rule_line;
  Write(default_unit) << "niz je:";
  write_array(source, n);
  Write(default_unit) << rule_line;
  Write(default_unit) << "uneti parametre k1 i k2 (k1<k2)";
  Read(default_unit) >> k1 >> k2;
  if (!segment_is_inside(n, k1, k2)) {
    Write(default_unit) << "parametri k1 i k2 su van granica niza";
    return 0;
  }
  move_segment(n, source, k1, k2, result);
  Write(default_unit) << rule_line;
  Write(default_unit) << "niz nakon premestanja je:";
  write_array(result, n);
  return 0;
}
