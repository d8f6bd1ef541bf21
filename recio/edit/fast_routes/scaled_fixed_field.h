#pragma once
// Fw.d of a 4-byte real rounded by scaling, and its whole field (justifying blanks
// included) built in one 8-byte word: the fast route of F editing beside edit_real and
// place_field, which stay the definition of the field.

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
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
// The bits of a 4-byte real without its sign, and where the infinities and NaNs begin.
inline constexpr uint32_t float_magnitude_bits = 0x7FFFFFFF;
inline constexpr uint32_t float_infinity_bits = 0x7F800000;

inline constexpr uint64_t zero_chars = 0x3030303030303030;
inline constexpr uint64_t blank_chars = 0x2020202020202020;
inline constexpr uint64_t asterisk_chars = 0x2A2A2A2A2A2A2A2A;

// Bytes out must hold for edit_fixed_field_word.
inline constexpr int word_bytes = 8;
inline constexpr int most_digits = 7;  // of a value rounded by scaling: at most 10^6
inline constexpr int sign_kinds = 4;   // 0 no sign, 1 plus, 2 and 3 minus (with and without SP)

// How the word of an Fw.d field ends for one digit count of the rounded value and one sign
// kind: the bytes it keeps of the text, and what stands before the text (the blanks and the
// sign, or w asterisks when the text does not fit). Both already moved up to end at w.
struct FieldEnding {
  uint64_t text_mask = 0;
  uint64_t before = 0;
};

// One Fw.d with 1 <= w <= 8 and 0 <= d < w.
struct FixedFieldShape {
  uint64_t decimals_mask = 0;  // the d lowest bytes
  uint64_t point = 0;          // '.' in byte d
  uint64_t integer_mask = 0;   // the bytes above the point
  int32_t width_shift = 0;     // bits the text moves up so that it ends at w
  std::array<FieldEnding, (most_digits + 1) * sign_kinds> endings{};  // [digit count][sign kind]
};

constexpr uint64_t low_bytes(int n) { return n >= word_bytes ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1; }

constexpr FixedFieldShape make_fixed_field_shape(int w, int d) {
  FixedFieldShape shape;
  shape.decimals_mask = low_bytes(d);
  shape.point = uint64_t{'.'} << (8 * d);
  shape.integer_mask = ~low_bytes(d + 1);
  shape.width_shift = 8 * (word_bytes - w);
  for (int count = 0; count <= most_digits; ++count) {
    // The value zero has no digits: Fw.0 writes its 0, and with d > 0 no integer digit
    // stands before the point; it also loses a minus sign.
    const int integer_digits = count == 0 ? (d == 0 ? 1 : 0) : (count > d ? count - d : 0);
    const int length = d + 1 + integer_digits;
    for (int kind = 0; kind < sign_kinds; ++kind) {
      const bool minus = kind >= 2 && count != 0;
      const uint64_t sign = minus ? uint64_t{'-'} : (kind & 1) != 0 ? uint64_t{'+'} : 0;
      FieldEnding& ending = shape.endings[static_cast<std::size_t>(count * sign_kinds + kind)];
      if (length + (sign != 0 ? 1 : 0) > w) {
        ending = {0, asterisk_chars};
        continue;
      }
      uint64_t before = blank_chars & ~low_bytes(length);
      if (sign != 0) before = (before & ~(uint64_t{0xFF} << (8 * length))) | (sign << (8 * length));
      ending = {low_bytes(length) << shape.width_shift, before << shape.width_shift};
    }
  }
  return shape;
}

// The shapes of every Fw.d with w <= 8, d < w: the one of (w, d) at w * (w - 1) / 2 + d.
inline constexpr auto fixed_field_shapes = [] {
  std::array<FixedFieldShape, word_bytes * (word_bytes + 1) / 2> shapes{};
  for (int w = 1; w <= word_bytes; ++w) {
    for (int d = 0; d < w; ++d) shapes[static_cast<std::size_t>(w * (w - 1) / 2 + d)] = make_fixed_field_shape(w, d);
  }
  return shapes;
}();

}  // namespace fixed_field_detail

// |value| * 10^d rounded to an integer as the general route of F editing rounds it, for
// scale = 10^d with 0 <= d <= 9. False for values that are not finite, for |value| *
// 10^d of 10^6 or more, and where the product lies too near one half to decide.
//
// Values that are not finite are told by their bits before any arithmetic: with a
// program's traps armed, widening a signalling NaN or comparing any NaN is an invalid
// operation that ends the program, and the general route writes their marker.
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
  if ((std::bit_cast<uint32_t>(value) & float_magnitude_bits) >= float_infinity_bits) return false;
  // Finite: the product is at most 3.4e38 * 10^9, and the comparison and the conversion
  // below raise nothing.
  const double scaled = std::fabs(static_cast<double>(value)) * scale;
  if (!(scaled < scaled_limit)) return false;
  const double half_up = scaled + 0.5;
  const int64_t integer = static_cast<int64_t>(half_up);
  rounded = static_cast<uint64_t>(integer);
  return half_up - static_cast<double>(integer) < undecided_part;
}

// An F descriptor made ready for edit_fixed_field_word.
struct FixedFieldWord {
  double scale = 1;  // 10^d
  const fixed_field_detail::FixedFieldShape* shape = nullptr;
  uint32_t plus_sign = 0;  // 1 when SP is in force
};

// Bytes out must hold for edit_fixed_field_word: out[0, w) is the field, the rest scratch.
constexpr int fixed_field_word_room = fixed_field_detail::word_bytes;

// Makes `field` ready for Fw.d; false when the whole-field route never applies to the
// descriptor: not F, a scale factor, w above fixed_field_word_room, or d < 0 or d >= w
// (such a field never fits).
inline bool prepare_fixed_field_word(const RealEditing& how, FixedFieldWord& field) {
  if (how.kind != RealDescriptor::fixed || how.k != 0 || how.w > fixed_field_word_room || how.d < 0 ||
      how.d >= how.w) {
    return false;
  }
  field.scale = fixed_field_detail::scaled_powers_of_ten[how.d];
  field.shape = &fixed_field_detail::fixed_field_shapes[static_cast<std::size_t>(how.w * (how.w - 1) / 2 + how.d)];
  field.plus_sign = how.plus_sign ? 1 : 0;
  return true;
}

// Fw.d of a 4-byte real as its whole field: the w characters edit_real and then place_field
// give (justifying blanks, sign, digits and point, or w asterisks) at out[0, w), the bytes
// up to fixed_field_word_room scratch. Taken for every finite value below 10^(6-d) in
// magnitude but the few whose rounding lies too near one half (zero included); false, with
// nothing written, when edit_real and place_field must make the field.
inline bool edit_fixed_field_word(float value, const FixedFieldWord& field, char* out) {
  using namespace fixed_field_detail;
  uint64_t rounded = 0;
  if (!scaled_fixed_rounding(value, field.scale, rounded)) return false;
  const FixedFieldShape& shape = *field.shape;
  const uint64_t lanes = eight_digit_values(rounded);  // the last digit in the lowest byte
  // The digits of the rounded value, 0 for zero: 2 * lanes + 1 has its top bit one place
  // above that of lanes, and bit 0 alone for zero.
  const int digit_count = (70 - std::countl_zero(2 * lanes + 1)) >> 3;
  const uint32_t sign_kind = ((std::bit_cast<uint32_t>(value) >> 31) << 1) | field.plus_sign;
  const FieldEnding& ending = shape.endings[static_cast<std::size_t>(digit_count) * sign_kinds + sign_kind];
  // From the field's last character (the lowest byte) on: d decimals, the point, the integer
  // digits; the ending keeps as much of it as the field shows and puts what stands before.
  const uint64_t chars = lanes | zero_chars;
  const uint64_t text = (chars & shape.decimals_mask) | shape.point | ((chars << 8) & shape.integer_mask);
  const uint64_t word = __builtin_bswap64(((text << shape.width_shift) & ending.text_mask) | ending.before);
  std::memcpy(out, &word, sizeof word);
  return true;
}

}  // namespace recio
