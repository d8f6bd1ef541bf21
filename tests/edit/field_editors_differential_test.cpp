// The direct rounding of 4-byte reals to few digits, and the F and list-directed editors
// built on it, against the general route (all 17 digits, then shorten_digits, then the same
// layout) on the values where the two could part: neighbours of powers of ten, values next
// to a rounding tie at every digit count, exact ties, nines that carry, subnormals, and a
// seeded sample of random bit patterns.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "recio/edit/decimal_digits.h"
#include "recio/edit/fast_routes/seven_digit_rounding.h"
#include "recio/edit/field_editors.h"
#include "recio/edit/list_fields.h"

namespace recio {
namespace {

constexpr uint32_t sign_bit = 0x80000000u;
constexpr uint32_t largest_finite_bits = 0x7F7FFFFFu;
constexpr int neighbour_ulps = 4;
constexpr int random_patterns = 1 << 21;
constexpr int random_small_values = 1 << 20;

float float_bits(uint32_t bits) { return std::bit_cast<float>(bits); }
uint32_t bits_of(float value) { return std::bit_cast<uint32_t>(value); }

// `centre` and the positive finite patterns up to `neighbour_ulps` on either side, both signs.
void add_neighbours(std::vector<uint32_t>& patterns, float centre) {
  const int64_t middle = bits_of(std::fabs(centre));
  for (int64_t b = middle - neighbour_ulps; b <= middle + neighbour_ulps; ++b) {
    if (b <= 0 || b > largest_finite_bits) continue;  // zero has no digits to round
    patterns.push_back(static_cast<uint32_t>(b));
    patterns.push_back(static_cast<uint32_t>(b) | sign_bit);
  }
}

std::vector<uint32_t> hard_patterns() {
  std::vector<uint32_t> patterns;
  // Powers of ten: where p changes.
  for (int j = -46; j <= 39; ++j) add_neighbours(patterns, static_cast<float>(std::pow(10.0L, j)));
  // Next to the tie (N + 1/2) * 10^(q - n) of n kept digits, in every decade q, for the
  // smallest and largest N (the nines that carry) and a few between.
  for (int q = -45; q <= 39; ++q) {
    for (int n = 0; n <= max_directly_rounded_digits; ++n) {
      const long double lowest = n == 0 ? 0 : std::pow(10.0L, n - 1);
      const long double limit = std::pow(10.0L, n);
      for (const long double N : {lowest, lowest + 1, limit / 2, limit / 3, limit - 2, limit - 1}) {
        if (N < lowest || N >= limit) continue;
        add_neighbours(patterns, static_cast<float>((std::floor(N) + 0.5L) * std::pow(10.0L, q - n)));
      }
    }
  }
  // Exact binary ties: k / 2^10 ends in the digit 5 and nothing after it.
  for (uint32_t k = 1; k < (1u << 14); k += 7) add_neighbours(patterns, static_cast<float>(k) / 1024.0f);
  // The far ends: subnormals, the smallest normal, the largest finite.
  for (const uint32_t b : {0x00000001u, 0x00000002u, 0x000FFFFFu, 0x007FFFFFu, 0x00800000u, largest_finite_bits}) {
    add_neighbours(patterns, float_bits(b));
  }
  return patterns;
}

std::vector<uint32_t> random_patterns_sample() {
  std::mt19937 random(20240612);
  std::vector<uint32_t> patterns;
  for (int i = 0; i < random_patterns; ++i) {
    const uint32_t b = random();
    if ((b & ~sign_bit) <= largest_finite_bits) patterns.push_back(b);
  }
  // Values of the size that F7.5 and F5.2 fields show.
  std::uniform_real_distribution<float> small(-12.0f, 12.0f);
  for (int i = 0; i < random_small_values; ++i) patterns.push_back(bits_of(small(random)));
  return patterns;
}

std::string bits_text(uint32_t b) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", b);
  return text;
}

std::string digits_text(const DecimalDigits& d) {
  return std::string(d.digits, static_cast<size_t>(d.count)) + " p " + std::to_string(d.p) +
         (d.minus ? " minus" : "");
}

// ---- round_to_seven_digits_at_most and real4_parts_of

// Returns how many of the patterns the direct rounding decided, over all n.
int64_t check_rounding(const std::vector<uint32_t>& patterns) {
  int64_t decided = 0;
  for (const uint32_t b : patterns) {
    const float value = float_bits(b);
    Real4Parts real;
    if (!real4_parts_of(value, real)) {
      ADD_FAILURE() << bits_text(b) << " is finite and not zero";
      continue;
    }
    const DecimalDigits general = to_decimal_digits(value);
    // p is that of the exact value; the rounding to 17 digits can raise it to a power of ten.
    const bool p_raised = general.p == real.p + 1 && general.count == 1 && general.digits[0] == '1';
    if (general.p != real.p && !p_raised) {
      ADD_FAILURE() << bits_text(b) << ": p " << real.p << ", general " << digits_text(general);
    }
    for (int n = 0; n <= max_directly_rounded_digits; ++n) {
      DecimalDigits direct;
      bool carry = false;
      if (!round_to_seven_digits_at_most(real, n, direct, carry)) continue;
      ++decided;
      DecimalDigits shortened = general;
      const bool general_carry = shorten_digits(shortened, n);
      const bool same = direct.p == shortened.p && direct.minus == shortened.minus &&
                        direct.count == shortened.count && carry == general_carry && direct.finite &&
                        std::memcmp(direct.digits, shortened.digits, static_cast<size_t>(direct.count)) == 0;
      if (!same) {
        ADD_FAILURE() << bits_text(b) << " to " << n << " digits: direct " << digits_text(direct) << " carry "
                      << carry << ", general " << digits_text(shortened) << " carry " << general_carry;
      }
    }
  }
  return decided;
}

TEST(RoundToSevenDigitsAtMost, AgreesWithShortenedDecimalDigitsOnHardValues) {
  check_rounding(hard_patterns());
}

TEST(RoundToSevenDigitsAtMost, AgreesWithShortenedDecimalDigitsOnRandomPatterns) {
  const std::vector<uint32_t> patterns = random_patterns_sample();
  const int64_t decided = check_rounding(patterns);
  // Undecided values lie within 2^-34 of a tie: all but a handful decide directly.
  const int64_t asked = static_cast<int64_t>(patterns.size()) * (max_directly_rounded_digits + 1);
  EXPECT_GT(decided, asked - asked / 10000);
}

TEST(RoundToSevenDigitsAtMost, WorkedValues) {
  struct Case {
    float value;
    int n;
    const char* digits;
    int p;
    bool carry;
  };
  const Case cases[] = {
      {1.0078125f, 7, "1007813", 1, false},  // exact tie: half up
      {99.995f, 4, "1", 3, true},            // held as 99.99500274...: all nines carry
      {0.005f, 1, "5", -2, false},           // held as 0.004999999888...: 5 then 0s
      {0.005f, 0, "", -2, false},            // first digit 4: nothing kept
      {0.0051f, 0, "1", -2, true},           // no digit kept, first digit 5: p stays
      {2.0f / 3.0f, 7, "6666667", 0, false},
      {-0.001f, 7, "1", -2, false},  // held as 1.00000004749745...E-3
  };
  for (const Case& c : cases) {
    Real4Parts real;
    ASSERT_TRUE(real4_parts_of(c.value, real));
    DecimalDigits digits;
    bool carry = false;
    ASSERT_TRUE(round_to_seven_digits_at_most(real, c.n, digits, carry)) << c.value;
    EXPECT_EQ(std::string(digits.digits, static_cast<size_t>(digits.count)), c.digits) << c.value;
    EXPECT_EQ(digits.p, c.p) << c.value;
    EXPECT_EQ(carry, c.carry) << c.value;
    EXPECT_EQ(digits.minus, c.value < 0 && digits.count > 0) << c.value;
  }
}

TEST(Real4Parts, ZeroAndValuesNotFiniteAreLeftToTheGeneralRoute) {
  Real4Parts real;
  for (const uint32_t b : {0x00000000u, 0x80000000u, 0x7F800000u, 0xFF800000u, 0x7FC00000u, 0xFFC00000u, 0x7F800001u}) {
    EXPECT_FALSE(real4_parts_of(float_bits(b), real)) << bits_text(b);
  }
}

// ---- The editors

std::string field_of(const FieldText& text) {
  std::string result(text.chars, static_cast<size_t>(text.length));
  if (text.overflow == FieldOverflow::too_long_for_buffer) result += " (too long)";
  if (text.overflow == FieldOverflow::exponent_does_not_fit) result += " (exponent)";
  return result;
}

// F descriptors the programs use and others that keep more digits than a 4-byte real has,
// none after the point, or a scale factor.
const RealEditing fixed_descriptors[] = {
    {RealDescriptor::fixed, 7, 5, 2, 0, false, 'E'},   {RealDescriptor::fixed, 5, 2, 2, 0, false, 'E'},
    {RealDescriptor::fixed, 15, 6, 2, 0, false, 'E'},  {RealDescriptor::fixed, 10, 3, 2, 0, false, 'E'},
    {RealDescriptor::fixed, 5, 0, 2, 0, false, 'E'},   {RealDescriptor::fixed, 60, 50, 2, 0, true, 'E'},
    {RealDescriptor::fixed, 12, 4, 2, 3, false, 'E'},  {RealDescriptor::fixed, 12, 4, 2, -2, false, 'E'},
};

void check_editors(const std::vector<uint32_t>& patterns) {
  FieldText direct;
  FieldText general;
  for (const uint32_t b : patterns) {
    const float value = float_bits(b);
    for (const RealEditing& how : fixed_descriptors) {
      edit_real(value, how, direct);
      edit_real_by_decimal_digits(value, how, general);
      if (field_of(direct) != field_of(general) || direct.leading_blanks != general.leading_blanks) {
        ADD_FAILURE() << bits_text(b) << " under F" << how.w << "." << how.d << " k " << how.k << ": direct \""
                      << field_of(direct) << "\", general \"" << field_of(general) << "\"";
      }
    }
    char list_direct[list_field_capacity];
    char list_general[list_field_capacity];
    const std::string listed(list_direct, static_cast<size_t>(list_real_text(value, list_direct)));
    const std::string reference(list_general, static_cast<size_t>(list_real_text_by_decimal_digits(value, list_general)));
    if (listed != reference) {
      ADD_FAILURE() << bits_text(b) << " list-directed: direct \"" << listed << "\", general \"" << reference << "\"";
    }
  }
}

TEST(DirectFourByteEditing, SameFieldsAsTheGeneralRouteOnHardValues) {
  std::vector<uint32_t> patterns = hard_patterns();
  // Zero and values that are not finite take the general route in both.
  for (const uint32_t b : {0x00000000u, 0x80000000u, 0x7F800000u, 0xFF800000u, 0x7FC00000u, 0xFFC00000u}) {
    patterns.push_back(b);
  }
  check_editors(patterns);
}

TEST(DirectFourByteEditing, SameFieldsAsTheGeneralRouteOnRandomPatterns) {
  check_editors(random_patterns_sample());
}

}  // namespace
}  // namespace recio
