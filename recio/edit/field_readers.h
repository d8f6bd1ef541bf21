#pragma once
// Field readers of formatted input: pure functions from the characters of one field and its
// data edit descriptor to a value, or the number of the error the field holds. Taking the
// field out of its record (its width, the padding of a short record) is the format
// interpreter's job; these functions see only the w characters.
//
// Numeric fields (I, F, E, D, G, EN, ES, Z, O, B). Leading blanks are ignored; any later
// blank is ignored under BN and is a zero under BZ, so "1 2" under I3 is 12, or 102 under
// BZ, and "12 " under BZ is 120. A field of blanks only is zero, and so is a field whose
// only character other than blanks is a sign (a minus gives a negative zero for reals).
// Only the blank (32) is a blank; a tab is a character like any other.
//
// Reals convert exactly as list-directed reals do: the significant digits rounded to 24,
// half up by the 25th, then to the nearest 8-byte real, then (for a 4-byte item) to the
// nearest 4-byte real, with the same error numbers for a field that is too large. The
// field's form: an optional sign, digits with at most one point, then optionally an
// exponent: a letter E, D or Q (either case) with an optionally signed integer, or a sign
// directly followed by the integer. Without a point the last d digits of the mantissa are
// its fraction; without an exponent the value is divided by 10^k (the scale factor P).

#include <cstdint>

#include "recio/edit/number_conversion.h"

namespace recio {

// Error numbers of the field readers beside those of the number conversions.
constexpr int error_invalid_logical = 6513;
constexpr int error_invalid_bit_digit = 6514;
constexpr int error_bits_too_large = 6515;

// How blanks after the first non-blank character of a numeric field count.
enum class FieldBlanks : uint8_t { ignored, zeros };  // BN, BZ

// Iw (also G of an integer item): an optional sign and decimal digits. Errors 6100 (beyond
// the 4-byte range) and 6101 (any other character, which counts first). The field's m is not
// used on input.
IntegerConversion read_integer_field(const char* field, int length, FieldBlanks blanks);

// The range of an integer item of 1, 2 or 4 bytes.
bool fits_integer_item(int32_t value, int bytes);

// F, E, D, G, EN, ES of an 8-byte and of a 4-byte real. Errors 6102, 6103 and (4 bytes) 6104.
DoubleConversion read_double_field(const char* field, int length, int32_t d, int32_t k,
                                   FieldBlanks blanks);
RealConversion read_real_field(const char* field, int length, int32_t d, int32_t k,
                               FieldBlanks blanks);

struct LogicalConversion {
  int error = 0;  // 0 or 6513
  bool value = false;
};

// Lw, and a list-directed logical value: optional blanks, an optional point, then T or F in
// either case; the characters after the letter are not looked at.
LogicalConversion read_logical_field(const char* field, int length);

// Aw into a target of target_length characters. The field is width characters: the length
// given, then blanks (the positions of a short record). The target gets the field's rightmost
// characters when the field is longer than the target, else the field followed by blanks.
void read_character_field(const char* field, int length, int32_t width, char* target,
                          int32_t target_length);

enum class BitDigits : uint8_t {
  hexadecimal = 4,
  octal = 3,
  binary = 1
};  // Z, O, B: bits per digit

// Zw, Ow, Bw into the size bytes of an item, lowest-order byte first (the order Z, O and B
// show them in on output). Errors 6514 (a character that is not a digit of the base) and
// 6515 (more bits than the item has); the bytes are left unchanged then.
int read_bits_field(const char* field, int length, BitDigits base, FieldBlanks blanks,
                    unsigned char* bytes, int32_t size);

}  // namespace recio
