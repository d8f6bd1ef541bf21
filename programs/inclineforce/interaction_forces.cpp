#include "interaction_forces.h"

namespace inclineforce {

void split_pairs(MassPairs& masses, PairValues& first, PairValues& second) {
  for (int32_t i = 1; i <= pair_count; ++i) {
    first(i) = masses(i, 1);
    second(i) = masses(i, 2);
  }
}

// The cosine and the products are double intermediates of the one expression that stores
// a force; only that store rounds to a 4-byte real. A pair adding up to 0.0 divides by zero
// and ends the run with the floating-point report before anything is printed.
void compute_forces(PairValues& first, PairValues& second, float& friction1, float& friction2,
                    float& degrees, PairValues& result) {
  for (int32_t i = 1; i <= pair_count; ++i) {
    const double c = recio::degree_cosine(degrees);
    const double p = double{second(i)} * double{first(i)};
    const double q = (c * p) * (double{friction1} - double{friction2});
    result(i) = static_cast<float>(q / (double{second(i)} + double{first(i)}));
  }
}

// A value that is not above the largest so far is compared with the smallest.
void find_extremes(PairValues& values, float& largest, float& smallest) {
  largest = values(1);
  smallest = values(1);
  for (int32_t i = 2; i <= pair_count; ++i) {
    if (values(i) > largest) {
      largest = values(i);
    } else if (values(i) < smallest) {
      smallest = values(i);
    }
  }
}

}  // namespace inclineforce
