#pragma once
// The texts of numbers and logical values in list-directed output. Each function writes
// the text (not its field: no justifying blanks) to `out` and returns its length; `out`
// must hold list_field_capacity characters. No terminating NUL is written.

#include <cstdint>

namespace recio {

// The widest text is an 8-byte real's: 24 characters.
constexpr int list_field_capacity = 32;

// Decimal digits of the value, a minus sign in front when negative; 1 to 11 characters.
int list_integer_text(int32_t value, char* out);

// Fixed form for 1 <= |value| < 10^7 (after the 18th-digit rounding), exponent form
// otherwise; 7 significant digits, 6 after the point, two exponent digits.
int list_real_text(float value, char* out);

// The same text by the general route (all 17 digits, then shortened), which the direct
// rounding of list_real_text(float) falls back to: kept public as the reference it is checked by.
int list_real_text_by_decimal_digits(float value, char* out);

// The same rules with 16 significant digits, 15 after the point, three exponent digits.
int list_real_text(double value, char* out);

// "T" when the lowest-order byte is non-zero, else "F".
int list_logical_text(int32_t value, char* out);

}  // namespace recio
