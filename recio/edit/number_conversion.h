#pragma once
// Conversion of one list-directed value text to a 4-byte integer or a real.
// The text is exactly the value's characters (no separators, no quotes); these
// functions allocate nothing, throw nothing and never raise a floating-point trap.

#include <cstdint>

namespace recio {

// Error numbers a conversion can return; 0 is success.
constexpr int error_integer_too_large = 6100;
constexpr int error_integer_invalid = 6101;
constexpr int error_real_beyond_8_byte_range = 6102;
constexpr int error_real_invalid = 6103;
constexpr int error_real_beyond_4_byte_range = 6104;
constexpr int error_second_number_sign = 6302;
constexpr int error_base_out_of_range = 6303;

struct IntegerConversion {
  int error = 0;        // 0, 6100, 6101, 6302 or 6303
  int32_t value = 0;    // meaningful only when error is 0
};

// A decimal integer with an optional sign, or a based integer "[sign][base]#digits"
// (base 16 when no base or only zeros stand before '#'). A character of code 26 ends
// a decimal number; a sign alone, and the empty text, give 0.
IntegerConversion convert_integer(const char* text, int length);

struct RealConversion {
  int error = 0;        // 0, 6102, 6103 or 6104
  float value = 0.0f;
};

// "[sign]mantissa[exponent]": the text rounded to the nearest 8-byte real, then to the
// nearest 4-byte real (ties to even). Zeros keep their sign.
RealConversion convert_real(const char* text, int length);

// A real text at the start of [text, end), followed by anything: returns where it stops
// (the first character that cannot continue it) and sets result as convert_real would for
// the text up to there. nullptr, leaving result alone, when no real text begins at text or
// when an exponent letter or sign after its mantissa has no digit.
const char* convert_real_prefix(const char* text, const char* end, RealConversion& result);

struct DoubleConversion {
  int error = 0;        // 0, 6102 or 6103
  double value = 0.0;
};

// The same text rules as convert_real, stopping at the nearest 8-byte real.
DoubleConversion convert_double(const char* text, int length);

}  // namespace recio
