#pragma once
// Fw.d of a 4-byte real rounded by scaling, and its whole field (justifying blanks
// included) built in one 8-byte word: the fast route of F editing beside edit_real and
// place_field, which stay the definition of the field.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "recio/edit/field_editors.h"
#include "recio/edit/integer_digits.h"

namespace recio {

namespace fixed_field_detail {

// The most decimals rounded by scaling: 5^9 times a 24-bit significand has at most 45 bits,
// so |value| * 10^d is exact in an 8-byte real.
inline constexpr int scaled_fraction_digits = 9;
inline constexpr double scaled_powers_of_ten[scaled_fraction_digits + 1] = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                                           1e5, 1e6, 1e7, 1e8, 1e9};
// Values rounded by scaling show at most 6 digits before rounding (|value| * 10^d < 10^6).
inline constexpr double scaled_limit = 1e6;
// 1 - 2^-33, with 2^-33 >= 10^-10 the widest band of fractions below one half that the
// general route may round up when it shows at most 6 digits (see scaled_fixed_rounding).
inline constexpr double undecided_part = 1.0 - 0x1p-33;

inline constexpr uint64_t zero_chars = 0x3030303030303030;
inline constexpr uint64_t blank_chars = 0x2020202020202020;
inline constexpr uint64_t asterisk_chars = 0x2A2A2A2A2A2A2A2A;

// What stands before a text of n characters in a word: blanks, and the sign in the first of
// them, by sign_kind (0 none, 1 plus, 2 and 3 minus). fills[n] for n of 1 to 8.
struct TextFill {
  uint64_t text_mask;
  std::array<uint64_t, 4> before;
};
inline constexpr std::array<TextFill, 9> text_fills = [] {
  std::array<TextFill, 9> fills{};
  for (int n = 1; n <= 8; ++n) {
    TextFill& fill = fills[static_cast<size_t>(n)];
    fill.text_mask = ~uint64_t{0} >> (64 - 8 * n);
    const uint64_t blanks = blank_chars & ~fill.text_mask;
    const int sign_shift = n < 8 ? 8 * n : 0;  // a text of 8 has no room for a sign: never asked for
    const uint64_t sign_place = n < 8 ? uint64_t{0xFF} << sign_shift : 0;
    const uint64_t minus = (blanks & ~sign_place) | ((uint64_t{'-'} << sign_shift) & sign_place);
    fill.before = {blanks, (blanks & ~sign_place) | ((uint64_t{'+'} << sign_shift) & sign_place), minus, minus};
  }
  return fills;
}();

}  // namespace fixed_field_detail

// |value| * 10^d rounded to an integer as the general route of F editing rounds it, for
// scale = 10^d with 0 <= d <= 9. False for values that are not finite, for |value| *
// 10^d of 10^6 or more, and where the product lies too near one half to decide.
//
// The general route rounds the exact product half up at its point from the 18 truncated
// digits rounded to 17: that can turn a part after the point just below one half into one
// half only when it lies below one half by less than 10^-(17 - s), or 10^-(16 - s) when the
// rounding made the first digit a place higher, for the s <= 6 digits shown. Both are at
// most 10^-10 < 2^-33: fractions that close below one half are left undecided. The product
// and the added half are exact (at most 45 bits; from 1/4 on the half adds no bit below the
// product's last, and below 1/4 the result is 0 whatever the addition rounds to).
inline bool scaled_fixed_rounding(float value, double scale, uint64_t& rounded) {
  using namespace fixed_field_detail;
  const double scaled = std::fabs(static_cast<double>(value)) * scale;
  if (!(scaled < scaled_limit)) return false;  // also for values that are not finite
  const double half_up = scaled + 0.5;
  const int64_t integer = static_cast<int64_t>(half_up);
  rounded = static_cast<uint64_t>(integer);
  return half_up - static_cast<double>(integer) < undecided_part;
}

// An F descriptor made ready for edit_whole_fixed_field: the parts of the word that depend
// only on w and d.
struct WholeFixedField {
  double scale = 1;                // 10^d
  uint64_t decimals_mask = 0;      // the d lowest bytes
  uint64_t point = 0;              // '.' in byte d
  uint64_t integer_mask = 0;       // the bytes above the point
  int32_t d = 0;
  int32_t w = 0;
  int32_t width_shift = 0;         // bits the text moves up so that it ends at w
  uint32_t plus_sign = 0;          // 1 when SP is in force
};

// Bytes out must hold for edit_whole_fixed_field: out[0, w) is the field, the rest scratch.
constexpr int whole_fixed_field_room = 8;

// Makes `field` ready for Fw.d; false when the whole-field route never applies to the
// descriptor: not F, a scale factor, w above whole_fixed_field_room, or d < 0 or d >= w
// (such a field never fits).
inline bool prepare_whole_fixed_field(const RealEditing& how, WholeFixedField& field) {
  if (how.kind != RealDescriptor::fixed || how.k != 0 || how.w > whole_fixed_field_room || how.d < 0 ||
      how.d >= how.w) {
    return false;
  }
  const int32_t d = how.d;  // d < 8
  field.scale = fixed_field_detail::scaled_powers_of_ten[d];
  field.decimals_mask = (uint64_t{1} << (8 * d)) - 1;
  field.point = uint64_t{'.'} << (8 * d);
  field.integer_mask = ~((field.decimals_mask << 8) | 0xFF);
  field.d = d;
  field.w = how.w;
  field.width_shift = 8 * (whole_fixed_field_room - how.w);
  field.plus_sign = how.plus_sign ? 1 : 0;
  return true;
}

// Fw.d of a 4-byte real as its whole field: the w characters edit_real and then place_field
// give (justifying blanks, sign, digits and point, or w asterisks) at out[0, w), the bytes
// up to whole_fixed_field_room scratch. Taken for every finite value below 10^(6-d) in
// magnitude but the few whose rounding lies too near one half (zero included); false, with
// nothing written, when edit_real and place_field must make the field.
inline bool edit_whole_fixed_field(float value, const WholeFixedField& field, char* out) {
  using namespace fixed_field_detail;
  uint64_t rounded = 0;
  if (!scaled_fixed_rounding(value, field.scale, rounded)) return false;
  // A negative value that comes out as zero loses its minus sign.
  const uint32_t minus = std::signbit(value) && rounded != 0 ? 1 : 0;
  const uint64_t lanes = eight_digit_values(rounded);  // the last digit in the lowest byte
  // The value zero counts as one digit: Fw.0 writes its 0, and d > 0 no integer digit.
  const int32_t digit_count = (71 - std::countl_zero(lanes | 1)) >> 3;
  const int32_t integer_digits = std::max(digit_count - field.d, 0);
  const int32_t length = field.d + 1 + integer_digits;  // without the sign
  const uint32_t sign_kind = (minus << 1) | field.plus_sign;
  uint64_t word = asterisk_chars;
  if (length + (sign_kind != 0 ? 1 : 0) <= field.w) {
    // From the field's last character (the lowest byte) on: d decimals, the point, the
    // integer digits, then the sign and the blanks.
    const uint64_t chars = lanes | zero_chars;
    const uint64_t text = (chars & field.decimals_mask) | field.point | ((chars << 8) & field.integer_mask);
    const TextFill& fill = text_fills[static_cast<size_t>(length)];
    word = __builtin_bswap64(((text & fill.text_mask) | fill.before[sign_kind]) << field.width_shift);
  }
  std::memcpy(out, &word, sizeof word);
  return true;
}

}  // namespace recio
