// inclineforce written with the typed statements: the dialogue of programs/inclineforce over
// the program's own computing, passing its end-to-end cases and terminal sessions byte for
// byte.

#include "inclineforce/interaction_forces.h"
#include "recio/statements.h"

namespace {

using namespace recio;
using namespace inclineforce;

constexpr int32_t masses_unit = 10;
constexpr int32_t forces_unit = 20;

MassPairs masses;
PairValues first_masses;
PairValues second_masses;
float k1;
float k2;
float angle;
PairValues forces;
float largest;
float smallest;

// Pair 1 first mass, pair 1 second mass, pair 2 first mass, ...: row by row, which is not
// the matrix's storage order, so the items are named one by one.
void read_masses() {
  Read masses_file(masses_unit);
  for (int32_t i = 1; i <= pair_count; ++i) masses_file >> masses(i, 1) >> masses(i, 2);
}

}  // namespace

int program_main() {
  open(masses_unit, "mase.dat");
  open(forces_unit, {.file = "sila.dat"});
  read_masses();
  split_pairs(masses, first_masses, second_masses);
  Write(default_unit) << "uneti koeficijente trenja k1 i k2 (k1>k2)";
  Read(default_unit) >> k1 >> k2;
  Write(default_unit) << "uneti ugao strme ravni alfa";
  Read(default_unit) >> angle;
  compute_forces(first_masses, second_masses, k1, k2, angle, forces);
  find_extremes(forces, largest, smallest);
  Write(default_unit) << largest << smallest;
  Write(default_unit) << "izracunate vrednosti sile interakcije su u fajlu \"sila.dat\"";
  // One data edit descriptor for 30 items: reversion puts every force in a record of its own.
  Write(forces_unit, "(F7.5)") << forces;
  return 0;
}
