#pragma once
// The computing of seriesstat: a series of at most 50 values of a cubic expression in n, its
// mean, the sum of its squared deviations from the mean, and the ratio of the sum of its
// first ten elements to the sum of its last ten.
//
// Expressions are evaluated in double and rounded to a 4-byte real wherever a value is
// stored, so every partial sum of a running sum is a 4-byte real.

#include "recio/recio.h"

namespace seriesstat {

constexpr int32_t series_length = 50;
using Series = recio::Array<float, series_length>;

// values(i) = ((2n + a) n^2) b 2 for n = lo, lo + increment, ..., as many as the iteration
// count (hi - lo + increment) / increment allows, and at most 50; counter ends one past the
// last element built. Elements not reached keep their values.
void build_series(float& a, float& b, float& lo, float& hi, float& increment, Series& values,
                  int32_t& counter);

// The mean of all 50 elements.
void compute_mean(Series& values, float& result);

// deviations(k) = (centre - values(k))^2, and result their sum.
void compute_squares_sum(Series& values, float& centre, Series& deviations, float& result);

// head and tail: the sums of elements 1..10 and 41..50; result = head / tail.
void compute_ratio(Series& values, float& head, float& tail, float& result);

}  // namespace seriesstat
