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

// ---- Direct rounding of 4-byte reals to few digits.
//
// The editors of 4-byte reals keep at most 7 significant digits. For them the digits that
// to_decimal_digits and then shorten_digits(n) give can be had from one product of the
// binary value with a power of ten, without the 17 digits in between.

// The most digits round_to_few_digits keeps.
constexpr int max_few_digits = 7;

// A finite non-zero 4-byte real: |value| = mantissa * 2^exponent, 10^(p-1) <= |value| < 10^p.
struct FewDigitsReal {
  uint32_t mantissa;
  int exponent;
  int p;  // the exponent of the exact value (to_decimal_digits can give p + 1, see below)
  bool minus;
};

// False for zero and for values that are not finite.
bool few_digits_real_of(float value, FewDigitsReal& real);

// The digits to_decimal_digits then shorten_digits(n) give, for n of 0 to max_few_digits;
// `carry` tells what shorten_digits returns. The first max_few_digits + 1 characters of
// digits.digits are always written: those past digits.count are '0'. False, leaving `digits` unspecified, when the
// product cannot decide: the value lies too near the point where rounding to 17 digits
// first would change the result, or to_decimal_digits would give p + 1. The caller then
// takes the general route.
bool round_to_few_digits(const FewDigitsReal& real, int n, DecimalDigits& digits, bool& carry);

// The 8-byte real equal to a 4-byte real, built from the bits alone: a signalling NaN keeps
// its payload and no floating-point exception can be raised.
double widen_exactly(float value);

}  // namespace recio
