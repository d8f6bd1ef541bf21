/*
 * Checks the decimal digit writers against known texts: whole values at their natural length, a
 * fixed count of lowest digits, and unsigned magnitudes. Whole values pass through integer_text,
 * which also compares the returned length with decimal_digit_count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "recio/edit/integer_digits.h"

namespace recio {
namespace {

std::string integer_text(uint64_t value) {
  // Exactly fits the 20 digits of UINT64_MAX, with no terminator.
  char out[20];
  const int n = write_integer_digits(value, out);
  EXPECT_EQ(n, decimal_digit_count(value)) << value;
  return std::string(out, static_cast<size_t>(n));
}

// Each power of ten and the value just below it, where the digit count changes.
TEST(IntegerDigits, EveryLengthFromOneToTwenty) {
  EXPECT_EQ(integer_text(0), "0");
  std::string nines;
  uint64_t power = 1;
  // Stops at 19 because 10^19 fits in uint64_t and 10^20 does not; length 3 tests 999 and 1000.
  for (int length = 1; length <= 19; ++length) {
    nines += '9';
    power *= 10;
    EXPECT_EQ(integer_text(power - 1), nines);
    EXPECT_EQ(integer_text(power), "1" + std::string(static_cast<size_t>(length), '0'));
  }
  EXPECT_EQ(integer_text(UINT64_MAX), "18446744073709551615");
  EXPECT_EQ(integer_text(1234567), "1234567");
}

// A fixed count of the lowest digits: leading zeros, an odd count, higher digits dropped.
TEST(IntegerDigits, FixedCountOfLowestDigits) {
  struct Case {
    uint64_t value;
    int n;
    const char* expected;
  };
  const Case cases[] = {
      {7, 2, "07"},     {45, 2, "45"},       {324, 3, "324"},  {5, 3, "005"},
      {0, 4, "0000"},   {123456, 3, "456"},  {12, 5, "00012"}, {2147483648, 10, "2147483648"},
  };
  for (const Case& c : cases) {
    // The largest n is 10, so out[n] stays a point unless the call writes too far.
    char out[16] = "...............";
    write_digits(c.value, c.n, out);
    EXPECT_EQ(std::string(out, static_cast<size_t>(c.n)), c.expected) << c.value << " in " << c.n;
    EXPECT_EQ(out[c.n], '.') << "wrote past " << c.n;
  }
  char untouched[2] = {'x', 'x'};
  write_digits(5, 0, untouched);
  EXPECT_EQ(untouched[0], 'x');
}

TEST(IntegerDigits, MagnitudeOfTheMostNegativeInteger) {
  // One more than INT32_MAX, so negating within int32_t would overflow.
  EXPECT_EQ(integer_magnitude(INT32_MIN), 2147483648u);
  EXPECT_EQ(integer_magnitude(-1), 1u);
  EXPECT_EQ(integer_magnitude(INT32_MAX), 2147483647u);
}

}  // namespace
}  // namespace recio
