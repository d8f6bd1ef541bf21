#pragma once
// Computes the table of powers of five used by the conversion of decimal texts, with plain
// big integers. Shared by the program that writes recio/edit/powers_of_five_table.h and by
// the test that recomputes the table.

#include <cstdint>
#include <vector>

#include "recio/edit/powers_of_five.h"
#include "recio/edit/tools/powers_of_ten_generator.h"

namespace recio::tools {

inline PowerOfFive power_of_five(int q) {
  using namespace detail;
  PowerOfTen bits{};
  if (q >= 0) {
    BigInteger n{1};
    for (int i = 0; i < q; ++i) multiply_small(n, 5);
    bits = top_bits(n, bit_length(n) - 128, 0);
  } else {
    // floor(2^s / 5^-q) with s chosen to land in [2^127, 2^128); repeated floor division
    // by 5 gives the floor of the whole quotient.
    BigInteger divisor{1};
    for (int i = 0; i < -q; ++i) multiply_small(divisor, 5);
    BigInteger n = power_of_two(127 + bit_length(divisor));
    for (int i = 0; i < -q; ++i) divide_small(n, 5);
    bits = top_bits(n, 0, 0);
  }
  PowerOfFive entry{bits.high, bits.low};
  if (q >= smallest_rounded_up_power_of_five && q <= largest_rounded_up_power_of_five) {
    entry.low += 1;  // never exact: 5^q for q < 0 has no finite binary form
    if (entry.low == 0) entry.high += 1;
  }
  return entry;
}

inline std::vector<PowerOfFive> computed_powers_of_five_table() {
  std::vector<PowerOfFive> table;
  for (int q = smallest_power_of_five; q <= largest_power_of_five; ++q) table.push_back(power_of_five(q));
  return table;
}

}  // namespace recio::tools
