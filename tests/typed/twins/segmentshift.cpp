// segmentshift written with the typed statements: the dialogue of programs/segmentshift over
// the program's own moving, passing its end-to-end cases and terminal sessions byte for byte.

#include "recio/statements.h"
#include "segmentshift/segment_move.h"

namespace {

using namespace recio;
using namespace segmentshift;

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
