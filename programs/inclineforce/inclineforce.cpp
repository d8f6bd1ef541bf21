// inclineforce: reads 30 mass pairs from mase.dat, asks for the two friction coefficients
// and the angle of an inclined plane, prints the largest and the smallest force with which
// the two bodies of a pair act on each other, and writes the 30 forces to sila.dat. This is
// its dialogue; the computing is in interaction_forces.cpp.

#include <cstring>

#include "interaction_forces.h"
#include "recio/recio.h"

namespace {

using namespace recio;
using namespace inclineforce;

constexpr int32_t masses_unit = 10;
constexpr int32_t forces_unit = 20;
// One data edit descriptor for 30 items: reversion puts every force in a record of its own.
constexpr const char* force_format = "(F7.5)";

// The program's variables, statically allocated and zero at start.
MassPairs masses;
PairValues first_masses;
PairValues second_masses;
float k1;
float k2;
float angle;
PairValues forces;
float largest;
float smallest;

void write_text(const char* text) {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_text(text, static_cast<int32_t>(std::strlen(text)));
  end_statement();
}

void open_file(int32_t unit, const char* name) {
  open_unit(unit, name, static_cast<int32_t>(std::strlen(name)));
}

// Pair 1 first mass, pair 1 second mass, pair 2 first mass, ...: any line layout will do.
void read_masses() {
  begin_read(masses_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  for (int32_t i = 1; i <= pair_count; ++i) {
    get_real(&masses(i, 1));
    get_real(&masses(i, 2));
  }
  end_statement();
}

void read_coefficients(float& first, float& second) {
  begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  get_real(&first);
  get_real(&second);
  end_statement();
}

void read_angle(float& degrees) {
  begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  get_real(&degrees);
  end_statement();
}

// The largest and the smallest force.
void write_extremes(float& most, float& least) {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_real(most);
  put_real(least);
  end_statement();
}

void write_forces(PairValues& values) {
  begin_write(forces_unit, force_format, -1, nullptr, 0, 0);
  for (int32_t i = 1; i <= pair_count; ++i) put_real(values(i));
  end_statement();
}

}  // namespace

int program_main() {
  open_file(masses_unit, "mase.dat");
  open_file(forces_unit, "sila.dat");
  read_masses();
  split_pairs(masses, first_masses, second_masses);
  write_text("uneti koeficijente trenja k1 i k2 (k1>k2)");
  read_coefficients(k1, k2);
  write_text("uneti ugao strme ravni alfa");
  read_angle(angle);
  compute_forces(first_masses, second_masses, k1, k2, angle, forces);
  find_extremes(forces, largest, smallest);
  write_extremes(largest, smallest);
  write_text("izracunate vrednosti sile interakcije su u fajlu \"sila.dat\"");
  write_forces(forces);
  return 0;
}
