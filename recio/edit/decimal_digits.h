#pragma once
// The decimal form of a real, shared by every editor that prints reals.

#include <cstdint>

namespace recio {

// At most 17 significant digits are kept; the 18th decides the last one.
constexpr int max_decimal_digits = 17;

struct DecimalDigits {
  bool minus = false;             // the value is negative (never set for zero)
  int p = 0;                      // value = 0.d1d2d3... * 10^p
  int count = 0;                  // number of digits held, 0 to 17
  char digits[max_decimal_digits] = {};  // ASCII '0'..'9', no trailing zeros
  bool finite = true;             // false for infinities and NaNs
  const char* marker = nullptr;   // "1#INF", "1#QNAN", "1#SNAN" or "1#IND" when not finite
};

// The first 18 significant digits of the exact binary value, truncated; an 18th digit
// of 5 to 9 rounds the 17th up; trailing zeros dropped. Zero of either sign is "0", p = 0.
DecimalDigits to_decimal_digits(float value);
DecimalDigits to_decimal_digits(double value);

// Shortens the digit string to at most n digits (n >= 0), half up on digit n + 1.
// Returns true when the carry ran through every kept digit (the string became 1 and
// p grew by 1; with n = 0 the string becomes 1 and p stays).
bool shorten_digits(DecimalDigits& digits, int n);

// The same form as to_decimal_digits, always made by exact big-integer arithmetic on the
// binary value: slow, kept as the reference the fast path falls back to and is checked by.
DecimalDigits to_decimal_digits_exact(double value);

// The 8-byte real equal to a 4-byte real, built from the bits alone: a signalling NaN keeps
// its payload and no floating-point exception can be raised.
double widen_exactly(float value);

}  // namespace recio
