#pragma once
// The entry type and range of the table of 128-bit powers of five behind the conversion of
// decimal texts to reals (recio/edit/powers_of_five_table.h, written by recio/edit/tools/).

#include <cstdint>

namespace recio {

// 5^q scaled by a power of two into [2^127, 2^128): high * 2^64 + low.
struct PowerOfFive {
  uint64_t high;
  uint64_t low;
};

// Below -342 every significand of 19 digits gives zero; above 308 every nonzero one
// overflows.
constexpr int smallest_power_of_five = -342;
constexpr int largest_power_of_five = 308;

// Rounded down (5^q for q >= 0 is exact up to 5^55), except the powers from 5^-27 to 5^-1,
// which are rounded up, so that a product for a value that is exact in binary (0.5, 1.25)
// never falls just below it.
constexpr int smallest_rounded_up_power_of_five = -27;
constexpr int largest_rounded_up_power_of_five = -1;

}  // namespace recio
