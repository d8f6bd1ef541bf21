/*
 * Checks the conversion of reals to decimal digits, the widening of floats and the shortening of
 * digit strings against tables written by hand. Inputs are mostly bit patterns, so no decimal
 * literal's rounding can blur which real is meant. A result reads as 0.digits times 10^p. The
 * shortening tests build their digits directly with digits_of, except one that feeds a converted
 * float into shorten_digits.
 */
#include "recio/edit/decimal_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace recio {
namespace {

// Takes exactly count characters, so it does not depend on a terminator after the digits; a count
// of 0 gives an empty string.
std::string digit_text(const DecimalDigits& d) { return std::string(d.digits, d.count); }

float float_of_bits(uint32_t bits) { return std::bit_cast<float>(bits); }
double double_of_bits(uint64_t bits) { return std::bit_cast<double>(bits); }

// The row {"25", 1, true} means -0.25 times 10^1, which is -2.5. Trailing zeros are not part of
// the digits: 100.0 is "1" with p 3.
struct FloatCase {
  uint32_t bits;
  const char* digits;
  int p;
  bool minus;
};

// Expected digits are the exact binary value cut at 18 significant digits, 18th rounding.
TEST(ToDecimalDigits, FourByteRealsGiveTheirStoredValue) {
  const FloatCase cases[] = {
      {0x3F800000, "1", 1, false},                   // 1.0
      {0x3F000000, "5", 0, false},                   // 0.5
      {0x42C80000, "1", 3, false},                   // 100.0
      {0xC0200000, "25", 1, true},                   // -2.5
      {0x3A83126F, "10000000474974513", -2, false},  // 0.001 = 0.00100000004749745130...
      {0x3F2AAAAB, "66666668653488159", 0, false},   // 2/3 = 0.66666668653488159179...
      {0x3F810000, "10078125", 1, false},            // 1.0078125, exact
      // Largest finite: 340282346638528859|81... the 18th digit 9 rounds the 17th up.
      {0x7F7FFFFF, "34028234663852886", 39, false},
      // Smallest subnormal 2^-149 = 1.40129846432481707|09...e-45.
      {0x00000001, "14012984643248171", -44, false},
      // Smallest normal 2^-126 = 1.17549435082228750|79...e-38: 18th digit 0.
      {0x00800000, "11754943508222875", -37, false},
  };
  for (const FloatCase& c : cases) {
    const DecimalDigits d = to_decimal_digits(float_of_bits(c.bits));
    // A failure shows the pattern in decimal, so 0x3F800000 appears as 1065353216.
    SCOPED_TRACE(c.bits);
    EXPECT_TRUE(d.finite);
    EXPECT_EQ(digit_text(d), c.digits);
    EXPECT_EQ(d.p, c.p);
    EXPECT_EQ(d.minus, c.minus);
  }
}

// Has no sign column because the rows are all positive; the test expects minus to be false
// throughout.
struct DoubleCase {
  uint64_t bits;
  const char* digits;
  int p;
};

TEST(ToDecimalDigits, EightByteRealsGiveTheirStoredValue) {
  const DoubleCase cases[] = {
      {0x3FF0000000000000, "1", 1},  // 1.0
      // 0.1 = 0.10000000000000000|555...: the 18th digit 5 rounds the 17th up.
      {0x3FB999999999999A, "10000000000000001", 0},
      // 0.7 = 0.69999999999999995|559...: 18th digit 5 again.
      {0x3FE6666666666666, "69999999999999996", 0},
      // 0.3 = 0.29999999999999998|889...
      {0x3FD3333333333333, "29999999999999999", 0},
      // 1 - 2^-53 = 0.99999999999999988|897...
      {0x3FEFFFFFFFFFFFFF, "99999999999999989", 0},
      // Largest finite 1.79769313486231570|81...e308: 18th digit 0.
      {0x7FEFFFFFFFFFFFFF, "17976931348623157", 309},
      // Smallest subnormal 4.94065645841246544|17...e-324: 18th digit 4 truncates.
      {0x0000000000000001, "49406564584124654", -323},
      // 1e23 is held as 99999999999999991|611392: the 18th digit 6 rounds up.
      {0x44B52D02C7E14AF6, "99999999999999992", 23},
      // 2^63 = 92233720368547758|08 has 19 digits; the 18th, 0, truncates.
      {0x43E0000000000000, "92233720368547758", 19},
  };
  for (const DoubleCase& c : cases) {
    const DecimalDigits d = to_decimal_digits(double_of_bits(c.bits));
    SCOPED_TRACE(c.bits);
    EXPECT_EQ(digit_text(d), c.digits);
    EXPECT_EQ(d.p, c.p);
    EXPECT_FALSE(d.minus);
  }
}

TEST(ToDecimalDigits, ZeroOfEitherSignIsZeroWithoutMinus) {
  for (const double value : {0.0, -0.0}) {
    const DecimalDigits d = to_decimal_digits(value);
    EXPECT_EQ(digit_text(d), "0");
    EXPECT_EQ(d.p, 0);
    EXPECT_FALSE(d.minus);
    EXPECT_TRUE(d.finite);
  }
  // This pattern is the four-byte -0.0.
  const DecimalDigits f = to_decimal_digits(float_of_bits(0x80000000));
  EXPECT_EQ(digit_text(f), "0");
  EXPECT_FALSE(f.minus);
}

// Both infinities share one marker, so the sign is not in it. A NaN is signalling when its top
// fraction bit is clear. Of the quiet ones, just the negative pattern with no other fraction bit
// set is 1#IND: 0xFFC00000 is, while 0xFFC00001 and the positive 0x7FC00000 are 1#QNAN.
TEST(ToDecimalDigits, NotFiniteValuesCarryTheirMarker) {
  struct {
    uint32_t bits;
    const char* marker;
  } const float_cases[] = {
      {0x7F800000, "1#INF"},  {0xFF800000, "1#INF"},  {0xFFC00000, "1#IND"},
      {0x7FC00000, "1#QNAN"}, {0xFFC00001, "1#QNAN"}, {0x7FFFFFFF, "1#QNAN"},
      {0x7F800001, "1#SNAN"}, {0xFFBFFFFF, "1#SNAN"},
  };
  for (const auto& c : float_cases) {
    const DecimalDigits d = to_decimal_digits(float_of_bits(c.bits));
    SCOPED_TRACE(c.bits);
    EXPECT_FALSE(d.finite);
    EXPECT_EQ(d.count, 0);
    EXPECT_STREQ(d.marker, c.marker);
  }
  struct {
    uint64_t bits;
    const char* marker;
  } const double_cases[] = {
      {0x7FF0000000000000, "1#INF"},  {0xFFF0000000000000, "1#INF"},
      {0xFFF8000000000000, "1#IND"},  {0x7FF8000000000000, "1#QNAN"},
      {0xFFF8000000000001, "1#QNAN"}, {0x7FF0000000000001, "1#SNAN"},
      {0xFFF7FFFFFFFFFFFF, "1#SNAN"},
  };
  for (const auto& c : double_cases) {
    const DecimalDigits d = to_decimal_digits(double_of_bits(c.bits));
    SCOPED_TRACE(c.bits);
    EXPECT_FALSE(d.finite);
    EXPECT_STREQ(d.marker, c.marker);
  }
}

// The smallest subnormal 2^-149 becomes a normal double with exponent field 0x36A, which is 874 =
// 1023 - 149. NaN fraction bits move up 29 places, so the lowest bit of 0x7F800001 becomes
// 0x20000000.
TEST(WidenExactly, KeepsValueAndNanPayload) {
  const struct {
    uint32_t from;
    uint64_t to;
  } cases[] = {
      {0x3F800000, 0x3FF0000000000000},  // 1.0
      {0x80000000, 0x8000000000000000},  // -0.0
      {0x00000001, 0x36A0000000000000},  // 2^-149
      {0x00400000, 0x3800000000000000},  // 2^-127, largest power of two below the normals
      {0x807FFFFF, 0xB80FFFFFC0000000},  // largest subnormal, negative
      {0x7F800001, 0x7FF0000020000000},  // signalling NaN stays signalling
      {0xFFC00000, 0xFFF8000000000000},  // the default NaN
  };
  for (const auto& c : cases) {
    // Compares patterns, not values: a NaN is unequal even to itself, and -0.0 equals 0.0, so a
    // lost sign would go unnoticed.
    EXPECT_EQ(std::bit_cast<uint64_t>(widen_exactly(float_of_bits(c.from))), c.to) << c.from;
  }
}

// Sets neither finite nor a terminator, so callers should look just at the digits, count, p and
// minus. The text must fit the digits array.
DecimalDigits digits_of(const char* text, int p, bool minus = false) {
  DecimalDigits d;
  d.minus = minus;
  d.p = p;
  d.count = static_cast<int>(std::char_traits<char>::length(text));
  for (int i = 0; i < d.count; ++i) d.digits[i] = text[i];
  return d;
}

// Keeps n digits and rounds on the one after them. 12951 cut to 3 becomes 129 plus one, 130,
// stored as "13"; the carry stops inside the digits, so the result is false. 99995000274 cut to 4
// runs through every nine, giving "1", a p one higher and true. With n = 0 a round-up also returns
// true but leaves p alone, so true does not by itself mean that p has risen.
TEST(ShortenDigits, RoundsHalfUpOnTheNextDigit) {
  const struct {
    const char* digits;
    int n;
    const char* expected;
    int expected_p;
    bool carry;
  } cases[] = {
      {"10078125", 7, "1007813", 1, false},  // 1.0078125, eighth digit 5
      {"10078125", 8, "10078125", 1, false},  // already short enough
      {"10078125", 20, "10078125", 1, false},
      {"12345", 3, "123", 1, false},          // 4 truncates
      {"12951", 3, "13", 1, false},           // carry through one nine, trailing zero dropped
      {"10000000474974513", 7, "1", 1, false},
      {"99995000274", 4, "1", 2, true},       // 99.995 held as 99.99500274...
      {"999", 2, "1", 2, true},
      {"9999999", 7, "9999999", 1, false},
      {"99999995", 7, "1", 2, true},           // 9999999.5
      {"5", 0, "1", 1, true},                 // n = 0, first digit 5: 1, p unchanged
      {"94", 0, "1", 1, true},
      {"49", 0, "", 1, false},                // n = 0, first digit 4: empty
  };
  for (const auto& c : cases) {
    // Every row starts with p 1, so an expected p of 2 marks a raised exponent.
    DecimalDigits d = digits_of(c.digits, 1);
    SCOPED_TRACE(std::string(c.digits) + " to " + std::to_string(c.n));
    EXPECT_EQ(shorten_digits(d, c.n), c.carry);
    EXPECT_EQ(digit_text(d), c.expected);
    EXPECT_EQ(d.p, c.expected_p);
  }
}

TEST(ShortenDigits, CarryOfFourByte99995GivesOneAtHigherExponent) {
  DecimalDigits d = to_decimal_digits(99.995f);  // held as 99.99500274...
  // Fixes the starting point of the rise checked below: 0.9999|5 times 10^2 rounds to 0.1 times
  // 10^3, which is 100.
  ASSERT_EQ(d.p, 2);
  EXPECT_TRUE(shorten_digits(d, 4));
  EXPECT_EQ(digit_text(d), "1");
  EXPECT_EQ(d.p, 3);
}

TEST(ShortenDigits, ACutLeavingNoDigitDropsTheMinus) {
  // With no digit left the result is zero, and a minus kept here would make it a negative zero.
  DecimalDigits empty = digits_of("4", 0, true);  // -0.4 kept to no digit
  EXPECT_FALSE(shorten_digits(empty, 0));
  EXPECT_EQ(empty.count, 0);
  EXPECT_FALSE(empty.minus);

  // The same cut with a first digit of 6 rounds up to a digit, so the minus has something to
  // belong to and stays.
  DecimalDigits rounded = digits_of("6", 0, true);
  EXPECT_TRUE(shorten_digits(rounded, 0));
  EXPECT_EQ(digit_text(rounded), "1");
  EXPECT_TRUE(rounded.minus);

  // An ordinary cut to "12" must leave the sign untouched.
  DecimalDigits kept = digits_of("1234", 1, true);
  shorten_digits(kept, 2);
  EXPECT_TRUE(kept.minus);
}

}  // namespace
}  // namespace recio
