// inclineforce written with the typed statements: the same program as programs/inclineforce,
// whose end-to-end cases and terminal sessions it passes byte for byte.

#include "recio/statements.h"

namespace {

using namespace recio;

constexpr int32_t pair_count = 30;
constexpr int32_t masses_unit = 10;
constexpr int32_t forces_unit = 20;

using PairValues = Array<float, pair_count>;

Matrix<float, pair_count, 2> masses;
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

void compute_forces(PairValues& first, PairValues& second, float& friction1, float& friction2,
                    float& degrees, PairValues& result) {
  for (int32_t i = 1; i <= pair_count; ++i) {
    const double c = degree_cosine(degrees);
    const double p = double{second(i)} * double{first(i)};
    const double q = (c * p) * (double{friction1} - double{friction2});
    result(i) = static_cast<float>(q / (double{second(i)} + double{first(i)}));
  }
  largest = result(1);
  smallest = result(1);
  for (int32_t i = 2; i <= pair_count; ++i) {
    if (result(i) > largest) {
      largest = result(i);
    } else if (result(i) < smallest) {
      smallest = result(i);
    }
  }
  Write(default_unit) << largest << smallest;
}

}  // namespace

int program_main() {
  open(masses_unit, "mase.dat");
  open(forces_unit, {.file = "sila.dat"});
  read_masses();
  for (int32_t i = 1; i <= pair_count; ++i) {
    first_masses(i) = masses(i, 1);
    second_masses(i) = masses(i, 2);
  }
  Write(default_unit) << "uneti koeficijente trenja k1 i k2 (k1>k2)";
  Read(default_unit) >> k1 >> k2;
  Write(default_unit) << "uneti ugao strme ravni alfa";
  Read(default_unit) >> angle;
  compute_forces(first_masses, second_masses, k1, k2, angle, forces);
  Write(default_unit) << "izracunate vrednosti sile interakcije su u fajlu \"sila.dat\"";
  // One data edit descriptor for 30 items: reversion puts every force in a record of its own.
  Write(forces_unit, "(F7.5)") << forces;
  return 0;
}
