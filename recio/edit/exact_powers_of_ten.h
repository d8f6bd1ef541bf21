#pragma once
// Powers of ten held exactly: as 64-bit integers up to 10^19, as 8-byte reals up to 10^22
// (5^22 < 2^53).

#include <cstdint>

namespace recio {

constexpr uint64_t integer_power_of_ten(int n) {
  uint64_t power = 1;
  for (int i = 0; i < n; ++i) power *= 10;
  return power;
}

constexpr int largest_exact_power = 22;
constexpr double exact_powers_of_ten[largest_exact_power + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Every integer up to 2^53 is an exact 8-byte real.
constexpr uint64_t largest_exact_integer = uint64_t{1} << 53;

}  // namespace recio
