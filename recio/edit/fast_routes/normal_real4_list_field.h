#pragma once
// The list-directed field of a 4-byte real in one step: its 7 digits rounded straight from
// the binary value and written with the point, the exponent, the sign and the justifying
// blanks as two 8-byte words. The fast route beside list_real_text's general one (all 17
// digits, then shortened), which stays the definition of the text.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "recio/edit/fast_routes/seven_digit_rounding.h"
#include "recio/edit/integer_digits.h"
#include "recio/edit/powers_of_ten.h"
#include "recio/edit/powers_of_ten_table.h"
#include "recio/edit/uint128.h"

namespace recio {

// Columns of the field: the widest text (a minus sign, 7 digits, the point and 6 zeros)
// and at least one blank before it.
constexpr int four_byte_list_field_width = 16;

namespace list_real_field_detail {

inline constexpr uint64_t zero_chars = 0x3030303030303030;
inline constexpr uint64_t blank_chars = 0x2020202020202020;
inline constexpr uint64_t sign_over_blank = uint64_t{'-' ^ ' '};
inline constexpr uint32_t carried_through = 10000000;  // 10^7: every kept digit was 9
inline constexpr int kept_digits = 7;
inline constexpr int largest_fixed_p = 7;  // fixed form for 1 <= |value| < 10^7
inline constexpr int fixed_text_length = 7;  // the point, 6 decimals, beyond the p integer digits
inline constexpr int exponent_text_length = 12;

// ---- The 7 digits of a normal 4-byte real in one product.
//
// With biased exponent E and significand m, |v| = m * 2^(E - 150) and 10^(p-1) <= |v| < 10^p,
// x = |v| * 10^(7 - p) lies in [10^6, 10^7) and is m * g / 2^63 for the multiplier
// g = 10^(7 - p) * 2^(E - 87), which lies in [2^58, 2^64). The table holds g rounded down for
// each E and its two values of p, so the product falls short of x * 2^63
// by less than m < 2^24 units: x by less than 2^-39. The general route rounds x half up from
// its 17 digits, which gives N + 1 (N = floor(x)) exactly when the fraction of x is at least
// 1/2 - 10^-10 / 2 (seven_digit_rounding_detail explains why), or x + 1/2 reaches 10^7 (p grows; the
// caller leaves that carry to the general route). So the product's fraction decides when it
// is 1/2 or more, or below 1/2 by more than 2^-33; between, the general route decides.

inline constexpr int largest_biased_exponent = 254;
inline constexpr int float_exponent_bias = 127;
inline constexpr int multiplier_exponent_offset = 87;  // g = 10^(7 - p) * 2^(E - 87)
// One half and 2^-33 of one in the 64 fraction bits of the product.
inline constexpr uint64_t one_half = uint64_t{1} << 63;
inline constexpr uint64_t seven_digit_band = uint64_t{1} << (64 - 33);

// p of the smallest normal real with biased exponent E; the real reaches p + 1 from
// float_power_of_ten_bits on.
constexpr int lower_p_of(int biased_exponent) {
  return floor_log10_of_power_of_two(biased_exponent - float_exponent_bias) + 1;
}

// What the rounding needs of one biased exponent E.
struct SevenDigitScales {
  uint32_t next_power_bits;  // from these bits on p is lower_p + 1
  int32_t lower_p;
  uint64_t multipliers[2];  // g rounded down, for lower_p and lower_p + 1
};

inline constexpr auto seven_digit_scales = [] {
  std::array<SevenDigitScales, largest_biased_exponent + 1> scales{};
  for (int biased_exponent = 1; biased_exponent <= largest_biased_exponent; ++biased_exponent) {
    SevenDigitScales& entry = scales[static_cast<std::size_t>(biased_exponent)];
    entry.lower_p = lower_p_of(biased_exponent);
    entry.next_power_bits = seven_digit_rounding_detail::float_power_of_ten_bits[static_cast<std::size_t>(
        entry.lower_p - seven_digit_rounding_detail::smallest_float_p)];
    for (int step = 0; step < 2; ++step) {
      const PowerOfTen& power = powers_of_ten_table[kept_digits - (entry.lower_p + step) - smallest_power_of_ten];
      const uint128 mantissa = (static_cast<uint128>(power.high) << 64) | power.low;
      // g = mantissa * 2^(binary_exponent + E - 87): the mantissa moved down 65 to 69 places.
      const int shift = multiplier_exponent_offset - power.binary_exponent - biased_exponent;
      if (shift < 64 || shift >= 128) throw "a seven-digit multiplier does not fit 64 bits";
      entry.multipliers[step] = static_cast<uint64_t>(mantissa >> shift);
    }
  }
  return scales;
}();

// The last four columns of the exponent form for each p of a normal real: the letter E, the
// exponent's sign and its two digits (from the last column on, as `low` holds them).
inline constexpr int smallest_normal_p = lower_p_of(1);  // -37: 1.2e-38
// One above the p of the largest real (39: 3.4e38), which the second entry of the largest
// exponent is made for.
inline constexpr int largest_normal_p = lower_p_of(largest_biased_exponent) + 1;
inline constexpr auto exponent_columns = [] {
  std::array<uint32_t, largest_normal_p - smallest_normal_p + 1> columns{};
  for (int p = smallest_normal_p; p <= largest_normal_p; ++p) {
    const int exponent = p - 1;
    const uint32_t magnitude = static_cast<uint32_t>(exponent < 0 ? -exponent : exponent);
    const uint32_t sign = exponent < 0 ? '-' : '+';
    columns[static_cast<std::size_t>(p - smallest_normal_p)] =
        ((magnitude % 10) | '0') | (((magnitude / 10) | '0') << 8) | (sign << 16) | (uint32_t{'E'} << 24);
  }
  return columns;
}();

}  // namespace list_real_field_detail

// The 7 digits of a normal 4-byte real rounded as the general route rounds them, as one
// integer in [10^6, 10^7] (10^7 when the carry ran through every digit), and its p. False
// for zero, subnormal and non-finite values, and where the product cannot decide.
inline bool seven_digits_of(float value, uint32_t& rounded, int& p) {
  using namespace list_real_field_detail;
  const uint32_t magnitude = std::bit_cast<uint32_t>(value) & 0x7FFFFFFF;
  const uint32_t biased_exponent = magnitude >> 23;
  if (biased_exponent - 1 >= largest_biased_exponent) return false;  // 0 wraps to the top
  const SevenDigitScales& scales = seven_digit_scales[biased_exponent];
  const int step = magnitude >= scales.next_power_bits ? 1 : 0;
  const uint128 product = static_cast<uint128>((magnitude & 0x7FFFFF) | 0x800000) * scales.multipliers[step];  // x * 2^63
  const uint64_t high = static_cast<uint64_t>(product >> 64);
  const uint64_t low = static_cast<uint64_t>(product);
  const uint64_t fraction = low << 1;
  // Below one half by less than the band.
  if (fraction - (one_half - seven_digit_band) < seven_digit_band) return false;
  rounded = static_cast<uint32_t>((high << 1) | (low >> 63)) + static_cast<uint32_t>(fraction >> 63);
  p = scales.lower_p + step;
  return true;
}

// The text of list_real_text(value) right-justified in out[0, 16), blanks before it; returns
// the text's length. 0, with out unspecified, when the general route must make the text:
// zero, subnormal values, values that are not finite, a rounding the product cannot decide,
// a carry through every digit.
inline int four_byte_list_field(float value, char* out) {
  using namespace list_real_field_detail;
  uint32_t rounded = 0;
  int p = 0;
  if (!seven_digits_of(value, rounded, p) || rounded == carried_through) return 0;
  // Both words hold their columns from the last one on (the lowest byte is the rightmost
  // column): `low` columns 9 to 16, `high` columns 1 to 8.
  const uint64_t lanes = eight_digit_values(rounded);  // 7 digits, the last in the lowest byte
  const uint64_t minus = std::bit_cast<uint32_t>(value) >> 31;
  uint64_t low = 0;
  uint64_t high = 0;
  int length = 0;
  if (p >= 1 && p <= largest_fixed_p) {
    // p integer digits, the point, 7 - p decimal digits and p - 1 zeros.
    const uint64_t integer_lanes = lanes >> (8 * (kept_digits - p));  // the units digit lowest
    const uint64_t decimals = ((lanes << (8 * (p - 1))) & 0xFFFFFFFFFFFF) | (zero_chars & 0xFFFFFFFFFFFF);
    low = decimals | (uint64_t{'.'} << 48) | (((integer_lanes & 0xFF) | '0') << 56);
    // The integer digits after the units digit, then the sign's column and blanks.
    const uint64_t digits_mask = (uint64_t{1} << (8 * (p - 1))) - 1;
    high = ((integer_lanes >> 8) | (zero_chars & digits_mask)) | (blank_chars & ~digits_mask);
    high ^= (sign_over_blank * minus) << (8 * (p - 1));
    length = p + fixed_text_length;
  } else {
    // d1 . d2 ... d7 E sign e1 e2.
    const uint64_t chars = lanes | zero_chars;
    low = exponent_columns[static_cast<std::size_t>(p - smallest_normal_p)] | (chars << 32);
    high = ((chars >> 32) & 0xFFFF) | (uint64_t{'.'} << 16) | (((chars >> 48) & 0xFF) << 24) |
           (blank_chars & 0xFFFFFFFF00000000);
    high ^= (sign_over_blank * minus) << 32;
    length = exponent_text_length;
  }
  const uint64_t first = __builtin_bswap64(high);
  const uint64_t last = __builtin_bswap64(low);
  std::memcpy(out, &first, sizeof first);
  std::memcpy(out + 8, &last, sizeof last);
  return length + static_cast<int>(minus);
}

}  // namespace recio
