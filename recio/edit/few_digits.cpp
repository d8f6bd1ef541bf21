#include "recio/edit/few_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "recio/edit/integer_digits.h"
#include "recio/edit/powers_of_ten_table.h"
#include "recio/edit/uint128.h"

namespace recio {
namespace {

// ---- Direct rounding of 4-byte reals to few digits.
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

constexpr int float_fraction_bits = 23;
constexpr uint32_t float_hidden_bit = uint32_t{1} << float_fraction_bits;
constexpr uint32_t float_fraction_mask = float_hidden_bit - 1;
constexpr uint32_t float_magnitude_mask = 0x7FFFFFFF;
constexpr uint32_t float_infinity_bits = 0x7F800000;
constexpr int float_exponent_bias = 150;  // bias 127 plus the 23 fraction bits
constexpr int smallest_float_binary_exponent = -149;
// 10^(p-1) <= |v| < 10^p: p runs from -44 (1.4e-45) to 39 (3.4e38).
constexpr int smallest_float_p = -44;
constexpr int largest_float_p = 39;
// The fraction bits of the product are 2^-34 wide enough for the band of undecided values.
constexpr int undecided_band_bits = 34;
// x < 10^7 < 2^24 and x >= 1/10 with a product in [2^63, 2^88) put its shift in [39, 92].
constexpr int smallest_product_shift = undecided_band_bits + 1;
constexpr int largest_product_shift = 120;
// A product of fewer than 88 bits without its low 24 fits 64 bits; what they held adds less
// than one unit to the shortfall.
constexpr int dropped_product_bits = 24;

constexpr uint32_t small_powers_of_ten[] = {1,      10,      100,      1000,     10000,
                                            100000, 1000000, 10000000, 100000000};
constexpr int eight_digits = 8;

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

constexpr auto float_power_of_ten_bits = [] {
  std::array<uint32_t, largest_float_p - smallest_float_p + 1> table{};
  for (int j = smallest_float_p; j <= largest_float_p; ++j) {
    table[static_cast<std::size_t>(j - smallest_float_p)] = float_bits_at_least_power_of_ten(j);
  }
  return table;
}();

// Writes the n digits of value (10^(n-1) <= value < 10^n, n <= 8) and returns how many
// remain without trailing zeros. Eight characters are written; those past the digits are '0'.
int write_digits_without_trailing_zeros(uint32_t value, int n, char* out) {
  const uint64_t lanes = eight_digit_values(uint64_t{value} * small_powers_of_ten[eight_digits - n]);
  const uint64_t text = __builtin_bswap64(lanes + 0x3030303030303030);
  std::memcpy(out, &text, sizeof text);
  return eight_digits - std::countr_zero(lanes) / 8;  // the last digit sits in the lowest byte
}

// x = product * 2^-shift, short of the exact value by less than `shortfall` units of the
// product. Sets rounded to N or N + 1 as the general route gives them; false when the
// product lies too near a point where the general route's result changes.
template <typename Wide>
bool rounded_product(Wide product, int shift, uint64_t shortfall, uint32_t limit, uint32_t& rounded) {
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

}  // namespace

bool few_digits_real_of(float value, FewDigitsReal& real) {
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

bool rounded_few_digits(const FewDigitsReal& real, int n, uint32_t& rounded) {
  if (n < 0 || n > max_few_digits) return false;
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

bool round_to_few_digits(const FewDigitsReal& real, int n, DecimalDigits& digits, bool& carry) {
  uint32_t rounded = 0;
  if (!rounded_few_digits(real, n, rounded)) return false;
  const uint32_t limit = small_powers_of_ten[n];

  digits.finite = true;
  digits.marker = nullptr;
  digits.minus = real.minus;
  digits.p = real.p;
  carry = rounded == limit;
  if (carry) {  // every kept digit was 9, or n = 0 and the first digit 5 to 9
    std::memcpy(digits.digits, "10000000", eight_digits);
    digits.count = 1;
    if (n > 0) ++digits.p;
  } else if (rounded == 0) {  // n = 0 and the first digit 0 to 4
    std::memcpy(digits.digits, "00000000", eight_digits);
    digits.count = 0;
    digits.minus = false;
  } else {
    digits.count = write_digits_without_trailing_zeros(rounded, n, digits.digits);
  }
  return true;
}

}  // namespace recio
