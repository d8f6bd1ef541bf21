#pragma once
// The digits of 4-byte reals rounded to few places straight from the binary value.

#include <cstdint>

#include "recio/edit/decimal_digits.h"

namespace recio {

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

// The same rounding as one integer: the n kept digits of round_to_few_digits read as a
// number, 10^(n-1) <= rounded < 10^n, or 10^n when the carry ran through every digit (for
// n = 0: 0 or 1). False when round_to_few_digits is.
bool rounded_few_digits(const FewDigitsReal& real, int n, uint32_t& rounded);

}  // namespace recio
