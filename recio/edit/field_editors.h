#pragma once
// Field editors of formatted output: pure functions from one value and its data edit
// descriptor to the characters of the field, without the blanks that right-justify it.
// Placing the field in the record is the format interpreter's job (place_field helps it).
//
// Every editor writes into the fixed edit buffer of FieldText and never beyond it, whatever
// the descriptor's numbers are: w, d, e, k and m come from a format and may be any 32-bit
// value, huge, zero or negative. A field whose characters would not fit the buffer is
// reported as too_long_for_buffer instead of being built.
//
// Layout choices for the descriptors no program uses, and for descriptor numbers that a
// well-formed format does not produce:
//
//   Negative numbers. A negative d, e or m counts as 0. A negative w counts as 0.
//   Buffer limit. Iw.m with m of 520 or more, and a real whose digit positions come to 520
//     or more or whose whole text (sign, digits, point, zeros, exponent, G's blanks) would
//     exceed 520 characters, report too_long_for_buffer.
//   Exponent field (E, D, G in exponent form, EN, ES). The exponent is written with a sign
//     and at least e digits. When it needs more than e digits it does not fit, except that
//     with e = 2 an exponent of 3 digits is written as sign and 3 digits without the letter.
//     So e = 0 never fits, and Ew.dE1 of 1.0E+10 does not fit.
//   E with a scale factor k outside -d < k < d + 2 follows the same rules: i = k integer
//     positions (zeros past the digits), s = d + k (or d + 1) significant digits, no digits
//     at all when s is 0 or less.
//   G in fixed form ignores the scale factor; in exponent form it applies as for E.
//   ENw.d: the exponent is a multiple of 3 and 1 to 3 digits stand before the point,
//     d after it; the scale factor has no effect. 999.96 under EN9.1 is 1.0E+03.
//   ESw.d: one non-zero digit before the point, d after it; the scale factor has no effect.
//   Zero under EN and ES is 0. followed by d zeros and the exponent +00 (E+00).
//   Non-finite reals: the marker filled with '.' to w characters or cut to w; a width above
//     the buffer reports too_long_for_buffer (the field then places as blanks and asterisks).
//   A field of asterisks wider than the buffer (exponent that does not fit with w > 520)
//     places as w - 520 blanks and 520 asterisks, as a field too long for the buffer does.
//   Zw.m, Ow.m, Bw.m: the item's bits as one unsigned number, digits 0-9 and A-F, without
//     leading zeros except to reach m digits; the value 0 has no digits of its own, so Z of 0
//     is "0" and Zw.0 of 0 is an empty field (as for Iw.0). Without w the width is the
//     digits the whole item needs: 2 per byte for Z, 8 per byte for B, ceil(8 * bytes / 3)
//     for O. The digits stand right-justified in the width (leading_blanks); more digits
//     than the width give w asterisks. A character item's bits are its characters' bytes,
//     read as every item's are: the first byte is the lowest-order one.
//   A width of 0 (or less) is no width: A0, Z0, O0 and B0 edit as A, Z, O and B.
//   A field of A, Z, O or B whose characters exceed the buffer reports too_long_for_buffer.
//     For Z, O and B the buffer then holds 520 asterisks after max(0, width - 520)
//     leading blanks. For A the buffer holds the first 520 characters shown; the ones after
//     them are the item's next characters, up to the shown count (the item's first
//     min(n, w) characters), and the caller writes those itself.

#include <cstdint>

namespace recio {

struct DecimalDigits;

constexpr int edit_buffer_size = 520;

enum class FieldOverflow : uint8_t { none, too_long_for_buffer, exponent_does_not_fit };

struct FieldText {
  int leading_blanks = 0;  // only A, Z, O, B: blanks that stand before chars inside the field
  int length = 0;          // characters in chars
  FieldOverflow overflow = FieldOverflow::none;
  char chars[edit_buffer_size];
};

// F E D G EN ES
enum class RealDescriptor : uint8_t { fixed, exponent, double_exponent, general, engineering, scientific };

struct RealEditing {
  RealDescriptor kind;
  int32_t w;
  int32_t d;
  int32_t e;
  int32_t k;             // scale factor of the last P
  bool plus_sign;        // SP in force
  char exponent_letter;  // 'E' or 'D' (Ew.dDe, Gw.dDe, Dw.d)
};

// Iw.m (m is 1 when absent): sign, leading zeros and digits.
void edit_integer(int32_t value, int32_t m, bool plus_sign, FieldText& out);

// 4-byte reals keep at most 7 significant digits, 8-byte reals 16.
void edit_real(float value, const RealEditing& how, FieldText& out);
void edit_real(double value, const RealEditing& how, FieldText& out);

// The same field by the general route (all 17 digits, then shortened), which F editing of a
// 4-byte real falls back to when its direct rounding cannot decide: kept public as the
// reference that direct rounding is checked by.
void edit_real_by_decimal_digits(float value, const RealEditing& how, FieldText& out);
// The general route from the 17 digits to_decimal_digits gave for a 4-byte real (so that one
// conversion serves several descriptors).
void edit_real_from_decimal_digits(const DecimalDigits& digits, const RealEditing& how, FieldText& out);

// "T" when the lowest-order byte of the value is non-zero, else "F".
void edit_logical(int32_t value, FieldText& out);

// A / Aw of n characters: without w (or with w 0) all of them, else right-justified in w
// (leading_blanks) or cut to the first w; never asterisks.
void edit_character(const char* chars, int32_t n, int32_t w, bool has_w, FieldText& out);

enum class BitBase : uint8_t { hexadecimal = 4, octal = 3, binary = 1 };  // Z, O, B: bits per digit

// The item's bytes in memory order (lowest-order byte first).
void edit_bits(const unsigned char* bytes, int32_t size, BitBase base, int32_t w, bool has_w, int32_t m,
               FieldText& out);

// Where a field of I, F, E, D, G, EN, ES or L lands in a width of w: blanks owed before the
// characters, then the characters (which may be a static run of asterisks).
struct PlacedField {
  int blanks;
  const char* chars;
  int length;
};

PlacedField place_field(const FieldText& text, int32_t w);

}  // namespace recio
