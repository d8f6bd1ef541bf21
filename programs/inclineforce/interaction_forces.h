#pragma once
// The computing of inclineforce: for 30 pairs of bodies on an inclined plane, the force with
// which the two bodies of a pair act on each other, and the largest and smallest of them.

#include "recio/recio.h"

namespace inclineforce {

constexpr int32_t pair_count = 30;
using PairValues = recio::Array<float, pair_count>;
// Row i holds pair i: its first mass, then its second.
using MassPairs = recio::Matrix<float, pair_count, 2>;

// first(i) and second(i): the two masses of pair i.
void split_pairs(MassPairs& masses, PairValues& first, PairValues& second);

// result(i): the force within pair i, for the friction coefficients friction1 and friction2
// and the angle of the plane in degrees.
void compute_forces(PairValues& first, PairValues& second, float& friction1, float& friction2,
                    float& degrees, PairValues& result);

// The largest and the smallest of the values.
void find_extremes(PairValues& values, float& largest, float& smallest);

}  // namespace inclineforce
