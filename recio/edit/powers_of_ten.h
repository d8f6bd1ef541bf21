#pragma once
// The entry type and range of the table of 128-bit powers of ten behind the fast digit
// generator (recio/edit/powers_of_ten_table.h, written by recio/edit/tools/).

#include <cstdint>

namespace recio {

// 10^k = (high * 2^64 + low) * 2^binary_exponent, rounded down; the mantissa has its top
// bit set, so it lies in [2^127, 2^128).
struct PowerOfTen {
  uint64_t high;
  uint64_t low;
  int binary_exponent;
};

// The range of k the digit generator asks for: 17 - floor(log10 |v|) over every finite
// non-zero 8-byte real, from 1.8e308 (k = -290) to 4.9e-324 (k = 341).
constexpr int smallest_power_of_ten = -290;
constexpr int largest_power_of_ten = 341;

// Powers of ten up to 10^55 (5^55 < 2^128) are held without rounding.
constexpr int largest_exact_power_of_ten = 55;

// floor(log10(2^b)) for |b| <= 1650: 78913 / 2^18 is just below log10 2.
constexpr int floor_log10_of_power_of_two(int b) { return (b * 78913) >> 18; }

}  // namespace recio
