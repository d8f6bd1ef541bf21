// to_decimal_digits against an independent oracle: the C library's exact decimal
// conversion, cut to 18 significant digits and rounded on the 18th digit by string work.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "recio/edit/decimal_digits.h"

namespace recio {
namespace {

// The value reads as 0.digits times 10^p, so 1.0 is "1" with p 1 and 0.5 is "5" with p 0.
struct OracleDigits {
  std::string digits;
  int p = 0;
  bool minus = false;
};

// Significant digits of |value| rounded to `precision` + 1 digits, and the decimal exponent.
std::string scientific_digits(double magnitude, int precision, int& exponent) {
  // Besides the precision digits the text holds a leading digit, a point, 'e', a sign, up to three
  // exponent digits and the terminator, so 32 spare bytes are enough.
  std::vector<char> text(precision + 32);
  std::snprintf(text.data(), text.size(), "%.*e", precision, magnitude);
  // The offsets assume text such as "1.25e+02": digits resume after the point at index 2, and with
  // precision 2 the exponent's sign is at index 5. A minus sign would shift them all, so the
  // argument must not be negative, and precision must be at least 1 for a point to be there.
  std::string digits(1, text[0]);
  digits.append(text.data() + 2, precision);
  exponent = std::atoi(text.data() + 3 + precision);
  return digits;
}

// The exact expansion of a finite 8-byte real has at most 767 significant digits.
constexpr int full_precision = 780;
// 41 digits settle the 18th for most values and are much cheaper to print than the full expansion.
constexpr int quick_precision = 40;

OracleDigits oracle_digits(double value) {
  OracleDigits result;
  // Zero has no nonzero leading digit, and the trimming at the end would leave an empty string.
  // This test also catches -0.0, which therefore keeps minus false.
  if (value == 0) {
    result.digits.assign(1, '0');
    return result;
  }
  result.minus = std::signbit(value);
  const double magnitude = std::fabs(value);
  int exponent = 0;
  std::string digits = scientific_digits(magnitude, quick_precision, exponent);
  // Rounding at digit 41 could only have reached digit 18 through a run of zeros.
  if (digits.find_first_not_of('0', 18) == std::string::npos) {
    // 781 digits exceed the longest expansion, so nothing is rounded here and the 18th digit is
    // the true one.
    digits = scientific_digits(magnitude, full_precision, exponent);
  }
  // printf puts the point after the first digit, while p counts with the point before it: 2.5e+00
  // becomes 0.25 times 10^1.
  result.p = exponent + 1;
  // Must be read before the resize, which cuts off this 18th digit.
  const bool round_up = digits[17] >= '5';
  digits.resize(17);
  if (round_up) {
    // Carries the round-up leftwards: 12999999999999999 turns its nines to zeros and the 2 to 3,
    // leaving "13" after trimming.
    int i = 16;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      // All seventeen digits were nines, so the value rounds to the next power of ten: a single 1
      // and a p one higher.
      digits.assign(1, '1');
      ++result.p;
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  result.digits = digits;
  return result;
}

::testing::AssertionResult same_as_oracle(const DecimalDigits& got, double value) {
  // Takes a double for four-byte reals too: widening a finite float is exact, so the oracle's
  // digits are those of the float.
  const OracleDigits want = oracle_digits(value);
  const std::string got_digits(got.digits, got.count);
  if (got.finite && got_digits == want.digits && got.p == want.p && got.minus == want.minus) {
    return ::testing::AssertionSuccess();
  }
  char bits[32];
  // The pattern in hex identifies the failing double exactly, so it can be rebuilt with bit_cast.
  std::snprintf(bits, sizeof bits, "%016llx",
                static_cast<unsigned long long>(std::bit_cast<uint64_t>(value)));
  return ::testing::AssertionFailure()
         << "bits " << bits << ": got " << (got.minus ? "-" : "") << got_digits << " p " << got.p
         << ", want " << (want.minus ? "-" : "") << want.digits << " p " << want.p;
}

// Checks the fast and the exact path of a double; stops the test at the first mismatch.
#define EXPECT_DOUBLE_DIGITS(value)                                            \
  do {                                                                         \
    const double v_ = (value);                                                 \
    ASSERT_TRUE(same_as_oracle(to_decimal_digits(v_), v_));                    \
    ASSERT_TRUE(same_as_oracle(to_decimal_digits_exact(v_), v_));              \
  } while (0)

// The argument is evaluated once, so one that draws a random number stays the same value on both
// sides. ASSERT_TRUE returns from the enclosing function, which must therefore return void.
#define EXPECT_FLOAT_DIGITS(value)                                             \
  do {                                                                         \
    const float f_ = (value);                                                  \
    ASSERT_TRUE(same_as_oracle(to_decimal_digits(f_), static_cast<double>(f_))); \
  } while (0)

double double_of_bits(uint64_t bits) { return std::bit_cast<double>(bits); }
float float_of_bits(uint32_t bits) { return std::bit_cast<float>(bits); }

constexpr uint64_t largest_finite_double_bits = 0x7FEFFFFFFFFFFFFF;
constexpr uint32_t largest_finite_float_bits = 0x7F7FFFFF;

// A value and its neighbours a few units in the last place away, within the finite range.
std::vector<uint64_t> double_neighbourhood(uint64_t bits, int reach) {
  std::vector<uint64_t> result;
  for (int step = -reach; step <= reach; ++step) {
    // Consecutive patterns of positive doubles are adjacent values, even across a change of
    // exponent. The signed sum lets a step below zero turn negative and be dropped instead of
    // wrapping to a huge pattern; near either end of the range the result is shorter.
    const int64_t candidate = static_cast<int64_t>(bits) + step;
    if (candidate > 0 && static_cast<uint64_t>(candidate) <= largest_finite_double_bits) {
      result.push_back(static_cast<uint64_t>(candidate));
    }
  }
  return result;
}

TEST(DecimalDigitsDifferential, EightByteBoundariesSubnormalsPowersOfTwoAndTen) {
  EXPECT_DOUBLE_DIGITS(0.0);
  EXPECT_DOUBLE_DIGITS(-0.0);
  // In order: the three smallest subnormals, the largest subnormal, the two smallest normals and
  // the two largest finite values.
  const uint64_t boundaries[] = {1, 2, 3, 0x000FFFFFFFFFFFFF, 0x0010000000000000,
                                 0x0010000000000001, largest_finite_double_bits,
                                 largest_finite_double_bits - 1};
  for (const uint64_t bits : boundaries) {
    EXPECT_DOUBLE_DIGITS(double_of_bits(bits));
    EXPECT_DOUBLE_DIGITS(-double_of_bits(bits));
  }
  // Covers each power of two a double can hold, from the smallest subnormal 2^-1074 up to 2^1023.
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    const double power = std::ldexp(1.0, exponent);
    for (const uint64_t bits : double_neighbourhood(std::bit_cast<uint64_t>(power), 1)) {
      EXPECT_DOUBLE_DIGITS(double_of_bits(bits));
    }
  }
  for (int exponent = -324; exponent <= 308; ++exponent) {
    const std::string text = "1e" + std::to_string(exponent);
    // 1e-324 is under half the smallest subnormal and converts to zero. Its neighbourhood then
    // keeps just the patterns 1 and 2.
    const double power = std::strtod(text.c_str(), nullptr);
    for (const uint64_t bits : double_neighbourhood(std::bit_cast<uint64_t>(power), 2)) {
      EXPECT_DOUBLE_DIGITS(double_of_bits(bits));
    }
  }
  std::mt19937_64 random(3);
  for (int i = 0; i < 20000; ++i) {
    // The mask clears the exponent field and keeps sign and fraction, so both signs occur.
    EXPECT_DOUBLE_DIGITS(double_of_bits(random() & 0x800FFFFFFFFFFFFF));  // subnormals
  }
  // Integers: exact in binary and short in decimal.
  for (uint64_t n = 1; n < 100000; n = n * 3 + 1) EXPECT_DOUBLE_DIGITS(static_cast<double>(n));
}

TEST(DecimalDigitsDifferential, EightByteTiesAndCarriesThroughNines) {
  // Decimal texts whose digits 12 to 17 are nines and whose 18th is 4, 5 or 9 land, with
  // their neighbours, on reals whose 18th digit is 4 or 5 and on carries through nines.
  std::mt19937_64 random(20240611);
  int carries = 0;
  int fours_and_fives = 0;
  for (int i = 0; i < 20000; ++i) {
    // The added 10^10 keeps the first digit nonzero, so the text has exactly 18 digits: 11 here,
    // six nines and the tail.
    const uint64_t head = random() % 90000000000ull + 10000000000ull;  // 11 digits
    const char tail = "459"[i % 3];
    const int exponent = static_cast<int>(random() % 600) - 300;
    const std::string text = std::to_string(head) + "999999" + tail + "e" + std::to_string(exponent);
    // The largest exponents overflow to infinity. The neighbourhood drops that pattern and keeps
    // the two largest finite values below it.
    const double near = std::strtod(text.c_str(), nullptr);
    for (const uint64_t bits : double_neighbourhood(std::bit_cast<uint64_t>(near), 2)) {
      const double value = double_of_bits(bits);
      EXPECT_DOUBLE_DIGITS(value);
      int unused = 0;
      const std::string exact = scientific_digits(value, quick_precision, unused);
      if (exact[17] == '4' || exact[17] == '5') ++fours_and_fives;
      // Index 17 is the rounding digit and 15 and 16 are the last two kept, so this counts
      // round-ups that pass through at least two nines.
      if (exact[17] >= '5' && exact[16] == '9' && exact[15] == '9') ++carries;
    }
  }
  // The construction must really reach the classes it is meant for.
  EXPECT_GT(carries, 100);
  EXPECT_GT(fours_and_fives, 1000);
}

TEST(DecimalDigitsDifferential, FourByteBoundariesSubnormalsPowersOfTwoAndTen) {
  for (const uint32_t bits : {0x00000001u, 0x00000002u, 0x007FFFFFu, 0x00800000u, 0x00800001u,
                              largest_finite_float_bits, largest_finite_float_bits - 1}) {
    EXPECT_FLOAT_DIGITS(float_of_bits(bits));
    EXPECT_FLOAT_DIGITS(-float_of_bits(bits));
  }
  std::mt19937 random(5);
  for (int i = 0; i < 20000; ++i) {
    const uint32_t bits = static_cast<uint32_t>(random()) & 0x807FFFFF;  // subnormals
    // Skips the patterns of both zeros, which the mask can also produce.
    if ((bits & 0x7FFFFFFF) != 0) EXPECT_FLOAT_DIGITS(float_of_bits(bits));
  }
  for (int exponent = -149; exponent <= 127; ++exponent) {
    const uint32_t bits = std::bit_cast<uint32_t>(std::ldexp(1.0f, exponent));
    for (uint32_t b = bits - 1; b != bits + 2; ++b) {
      if (b != 0 && b <= largest_finite_float_bits) EXPECT_FLOAT_DIGITS(float_of_bits(b));
    }
  }
  for (int exponent = -45; exponent <= 38; ++exponent) {
    const std::string text = "1e" + std::to_string(exponent);
    const uint32_t bits = std::bit_cast<uint32_t>(std::strtof(text.c_str(), nullptr));
    // For 1e-45 bits is 1, so b starts at 0xFFFFFFFF and wraps through 0 to 3. The loop therefore
    // has to test with != instead of <, and the range check below discards the patterns outside
    // the positive finite values.
    for (uint32_t b = bits - 2; b != bits + 3; ++b) {
      if (b != 0 && b <= largest_finite_float_bits) EXPECT_FLOAT_DIGITS(float_of_bits(b));
    }
  }
}

// About a million draws per test; the fixed seeds give the same patterns in every run.
constexpr int random_patterns = 1 << 20;

TEST(DecimalDigitsDifferential, RandomFourBytePatterns) {
  std::mt19937 random(7);
  for (int i = 0; i < random_patterns; ++i) {
    const float value = float_of_bits(static_cast<uint32_t>(random()));
    // A random pattern with all exponent bits set is an infinity or NaN, for which the oracle has
    // no digits.
    if (!std::isfinite(value)) continue;
    EXPECT_FLOAT_DIGITS(value);
  }
}

TEST(DecimalDigitsDifferential, RandomEightBytePatterns) {
  std::mt19937_64 random(11);
  for (int i = 0; i < random_patterns; ++i) {
    const double value = double_of_bits(random());
    if (!std::isfinite(value)) continue;
    // Only to_decimal_digits is compared here, not to_decimal_digits_exact.
    ASSERT_TRUE(same_as_oracle(to_decimal_digits(value), value));
  }
}

}  // namespace
}  // namespace recio
