#pragma once
// The digits of 4-byte reals rounded to at most seven digits directly from the binary value.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "recio/edit/decimal_digits.h"
#include "recio/edit/powers_of_ten_table.h"
#include "recio/edit/uint128.h"

namespace recio {

// ---- Direct rounding of 4-byte reals to at most seven digits.
//
// The editors of 4-byte reals keep at most 7 significant digits. For them the digits that
// to_decimal_digits and then shorten_digits(n) give can be had from one product of the
// binary value with a power of ten, without the 17 digits in between.

// The most digits round_to_seven_digits_at_most keeps.
constexpr int max_directly_rounded_digits = 7;

// A finite non-zero 4-byte real: |value| = mantissa * 2^exponent, 10^(p-1) <= |value| < 10^p.
struct Real4Parts {
  uint32_t mantissa;
  int exponent;
  int p;  // the exponent of the exact value (to_decimal_digits can give p + 1, see below)
  bool minus;
};

// False for zero and for values that are not finite.
inline bool real4_parts_of(float value, Real4Parts& real);

// The digits to_decimal_digits then shorten_digits(n) give, for n of 0 to max_directly_rounded_digits;
// `carry` tells what shorten_digits returns. The first max_directly_rounded_digits + 1 characters of
// digits.digits are always written: those past digits.count are '0'. False, leaving `digits` unspecified, when the
// product cannot decide: the value lies too near the point where rounding to 17 digits
// first would change the result, or to_decimal_digits would give p + 1. The caller then
// takes the general route.
bool round_to_seven_digits_at_most(const Real4Parts& real, int n, DecimalDigits& digits, bool& carry);

// The same rounding as one integer: the n kept digits of round_to_seven_digits_at_most read as a
// number, 10^(n-1) <= rounded < 10^n, or 10^n when the carry ran through every digit (for
// n = 0: 0 or 1). False when round_to_seven_digits_at_most is.
inline bool rounded_seven_digits_at_most(const Real4Parts& real, int n, uint32_t& rounded);

// ---- The two routes above are inline: they are the hot path of every 4-byte field, and
// calls across files for them cost a seventh of the writing of a list-directed real.

namespace seven_digit_rounding_detail {

// Why one product decides.
//
// Let x = |v| * 10^(n - p), so that 10^(n-1) <= x < 10^n, and write x = N + f with N an
// integer and 0 <= f < 1. The general route first rounds to 17 digits: the 18th digit
// is 5 or more exactly when the fraction of X = x * 10^(17-n) is one half or more, so
// it keeps floor(X + 1/2). Then digit n + 1 of that decides. Since H = (N + 1/2) *
// 10^(17-n) is an integer for n <= 16, floor(X + 1/2) >= H exactly when X >= H - 1/2,
// that is when f >= 1/2 - 10^(n-17) / 2. So the general route gives N + 1 when
// f >= t = 1/2 - 10^(n-17) / 2 and N otherwise, with p unchanged unless the rounding to
// 17 digits ran out of the first digit (N = 10^n - 1 and f >= 1 - 10^(n-17) / 2).
//
// The product with the table's power, cut to its high 64 bits, falls short of x by less
// than `mantissa` units of its last place. With n <= 7, 10^(n-17) / 2 is below 2^-34: the
// result is N + 1 when the computed fraction is 1/2 or more (the true one is no smaller),
// N when it lies below 1/2 by more than 2^-34 plus the product's shortfall, and undecided
// in the narrow band between, where the general route decides.

inline constexpr int float_fraction_bits = 23;
inline constexpr uint32_t float_hidden_bit = uint32_t{1} << float_fraction_bits;
inline constexpr uint32_t float_fraction_mask = float_hidden_bit - 1;
inline constexpr uint32_t float_magnitude_mask = 0x7FFFFFFF;
inline constexpr uint32_t float_infinity_bits = 0x7F800000;
inline constexpr int float_exponent_bias = 150;  // bias 127 plus the 23 fraction bits
inline constexpr int smallest_float_binary_exponent = -149;
// 10^(p-1) <= |v| < 10^p: p runs from -44 (1.4e-45) to 39 (3.4e38).
inline constexpr int smallest_float_p = -44;
inline constexpr int largest_float_p = 39;
// The fraction bits of the product are 2^-34 wide enough for the band of undecided values.
inline constexpr int undecided_band_bits = 34;
// x < 10^7 < 2^24 and x >= 1/10 with a product in [2^63, 2^88) put its shift in [39, 92].
inline constexpr int smallest_product_shift = undecided_band_bits + 1;
inline constexpr int largest_product_shift = 120;
// A product of fewer than 88 bits without its low 24 fits 64 bits; what they held adds less
// than one unit to the shortfall.
inline constexpr int dropped_product_bits = 24;

inline constexpr uint32_t small_powers_of_ten[] = {1,      10,      100,      1000,     10000,
                                            100000, 1000000, 10000000, 100000000};
inline constexpr int eight_digits = 8;

// The bits of the smallest 4-byte real >= 10^j (positive reals order as their bit patterns;
// infinity when there is none): the table's power rounded up to the 4-byte grid there.
constexpr uint32_t float_bits_at_least_power_of_ten(int j) {
  const PowerOfTen& power = powers_of_ten_table[j - smallest_power_of_ten];
  const int ulp_exponent = std::max(power.binary_exponent + 128 - 24, smallest_float_binary_exponent);
  const int shift = ulp_exponent - power.binary_exponent;
  const uint128 mantissa = (static_cast<uint128>(power.high) << 64) | power.low;
  const bool inexact_power = j < 0 || j > largest_exact_power_of_ten;
  const bool rounds_up = inexact_power || (mantissa & ((static_cast<uint128>(1) << shift) - 1)) != 0;
  const uint64_t ulps = static_cast<uint64_t>(mantissa >> shift) + (rounds_up ? 1 : 0);
  // A normal real with biased exponent E holds ((E - 1) << 23) + (ulps in [2^23, 2^24]),
  // which also carries into the next binade; a subnormal holds its ulps.
  const uint64_t bits =
      (static_cast<uint64_t>(ulp_exponent - smallest_float_binary_exponent) << float_fraction_bits) + ulps;
  return bits < float_infinity_bits ? static_cast<uint32_t>(bits) : float_infinity_bits;
}

inline constexpr auto float_power_of_ten_bits = [] {
  std::array<uint32_t, largest_float_p - smallest_float_p + 1> table{};
  for (int j = smallest_float_p; j <= largest_float_p; ++j) {
    table[static_cast<std::size_t>(j - smallest_float_p)] = float_bits_at_least_power_of_ten(j);
  }
  return table;
}();

// x = product * 2^-shift, short of the exact value by less than `shortfall` units of the
// product. Sets rounded to N or N + 1 as the general route gives them; false when the
// product lies too near a point where the general route's result changes.
template <typename Wide>
inline bool rounded_product(Wide product, int shift, uint64_t shortfall, uint32_t limit, uint32_t& rounded) {
  const Wide one = static_cast<Wide>(1) << shift;
  const Wide half = one >> 1;
  const Wide fraction = product & (one - 1);
  // 2^-34 of one rounded up, and the shortfall.
  const Wide band = (one >> undecided_band_bits) + 1 + shortfall;
  const uint64_t integer_part = static_cast<uint64_t>(product >> shift);
  if (integer_part >= limit) return false;  // cannot happen: x < 10^n
  if (integer_part == limit - 1 && fraction + band >= one) return false;  // p could grow
  // Below one half by less than the band (wraps to a huge distance from one half on).
  if (half - 1 - fraction < band) return false;
  rounded = static_cast<uint32_t>(integer_part) + static_cast<uint32_t>(fraction >= half);
  return true;
}

}  // namespace seven_digit_rounding_detail

inline bool real4_parts_of(float value, Real4Parts& real) {
  using namespace seven_digit_rounding_detail;
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t magnitude = bits & float_magnitude_mask;
  if (magnitude == 0 || magnitude >= float_infinity_bits) return false;
  const uint32_t biased_exponent = magnitude >> float_fraction_bits;
  const uint32_t fraction = magnitude & float_fraction_mask;
  real.mantissa = biased_exponent == 0 ? fraction : fraction | float_hidden_bit;
  real.exponent = biased_exponent == 0 ? smallest_float_binary_exponent
                                       : static_cast<int>(biased_exponent) - float_exponent_bias;
  real.minus = (bits >> 31) != 0;
  // 2^b <= |v| < 2^(b+1) leaves floor(log10 |v|) at d or d + 1.
  const int b = real.exponent + 31 - std::countl_zero(real.mantissa);
  const int d = floor_log10_of_power_of_two(b);
  real.p = d + 1 + (magnitude >= float_power_of_ten_bits[static_cast<std::size_t>(d + 1 - smallest_float_p)] ? 1 : 0);
  return true;
}

inline bool rounded_seven_digits_at_most(const Real4Parts& real, int n, uint32_t& rounded) {
  using namespace seven_digit_rounding_detail;
  if (n < 0 || n > max_directly_rounded_digits) return false;
  const PowerOfTen& power = powers_of_ten_table[n - real.p - smallest_power_of_ten];
  // x = mantissa * high * 2^-shift.
  const int shift = -(real.exponent + power.binary_exponent + 64);
  if (shift < smallest_product_shift || shift > largest_product_shift) return false;
  const uint128 product = static_cast<uint128>(real.mantissa) * power.high;
  const uint32_t limit = small_powers_of_ten[n];
  return shift - dropped_product_bits < 64
             ? rounded_product(static_cast<uint64_t>(product >> dropped_product_bits), shift - dropped_product_bits,
                               2, limit, rounded)
             : rounded_product(product, shift, real.mantissa, limit, rounded);
}

}  // namespace recio
