// The conversions against independent references over seeded random texts: reals
// against the C library's correctly rounded strtod followed by the cast to float,
// integers against strtoull with range checks.

#include "recio/edit/number_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>

#include "rounded_decimal_text.h"

namespace recio {
namespace {

constexpr double largest_to_4_byte = 0x1.fffffe0000001p+127;
constexpr int kept_digits = 24;

// A real text in parts: value = digits (with the point after `point` of them) * 10^exponent.
struct RealParts {
  char sign = 0;        // 0, '+' or '-'
  std::string digits;   // may hold leading and trailing zeros
  int point = -1;       // digits before the point; -1 for no point
  long exponent = 0;
};

// Our text, with the exponent written in one of the accepted styles.
std::string list_text(const RealParts& parts, std::mt19937_64& random) {
  std::string text;
  if (parts.sign) text += parts.sign;
  for (size_t i = 0; i <= parts.digits.size(); ++i) {
    if (static_cast<int>(i) == parts.point) text += '.';
    if (i < parts.digits.size()) text += parts.digits[i];
  }
  static const char letters[] = "EeDd";
  unsigned style = random() % 6;
  if (parts.exponent == 0 && style == 0) return text;
  std::string magnitude = std::to_string(std::labs(parts.exponent));
  char exponent_sign = parts.exponent < 0 ? '-' : '+';
  if (style == 5) return text + exponent_sign + magnitude;  // a sign alone starts the exponent
  text += letters[style % 4];
  if (parts.exponent < 0 || random() % 2) text += exponent_sign;
  return text + magnitude;
}

// The significant digits rounded half up by the 25th, as a C text "0.DIGITSe<exp>".
std::string reference_text(const RealParts& parts) {
  long scale = parts.exponent + (parts.point < 0 ? static_cast<long>(parts.digits.size()) : parts.point);
  return testing::rounded_decimal_text(parts.sign, parts.digits, scale);
}

struct ExpectedReal {
  int error;
  float value;
  double wide;
};

ExpectedReal reference_real(const RealParts& parts) {
  double wide = std::strtod(reference_text(parts).c_str(), nullptr);
  if (std::isinf(wide)) return {error_real_beyond_8_byte_range, 0.0f, 0.0};
  if (std::fabs(wide) > largest_to_4_byte) return {error_real_beyond_4_byte_range, 0.0f, wide};
  return {0, static_cast<float>(wide), wide};
}

// Checks one text; returns false (after reporting) on the first mismatch.
bool check_real(const RealParts& parts, std::mt19937_64& random) {
  std::string text = list_text(parts, random);
  ExpectedReal expected = reference_real(parts);
  RealConversion got = convert_real(text.data(), static_cast<int>(text.size()));
  DoubleConversion got_wide = convert_double(text.data(), static_cast<int>(text.size()));
  int expected_wide_error = expected.error == error_real_beyond_8_byte_range ? expected.error : 0;
  bool same = got.error == expected.error && got_wide.error == expected_wide_error &&
              std::bit_cast<uint32_t>(got.value) == std::bit_cast<uint32_t>(expected.value) &&
              std::bit_cast<uint64_t>(got_wide.value) == std::bit_cast<uint64_t>(expected.wide);
  EXPECT_TRUE(same) << text << " (reference " << reference_text(parts) << "): error " << got.error << '/'
                    << got_wide.error << " expected " << expected.error << "; value " << got.value << '/'
                    << got_wide.value << " expected " << expected.value << '/' << expected.wide;
  return same;
}

std::string random_digits(std::mt19937_64& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

// Random digits with the point anywhere, scaled so that the value lies near 10^magnitude.
RealParts random_parts(std::mt19937_64& random, int significant, int magnitude) {
  RealParts parts;
  unsigned s = random() % 3;
  parts.sign = s == 0 ? 0 : s == 1 ? '+' : '-';
  int leading_zeros = random() % 4 == 0 ? static_cast<int>(random() % 4) : 0;
  parts.digits = std::string(leading_zeros, '0') + static_cast<char>('1' + random() % 9) +
                 random_digits(random, significant - 1);
  int length = static_cast<int>(parts.digits.size());
  parts.point = random() % 3 == 0 ? -1 : static_cast<int>(random() % (length + 1));
  int before_point = parts.point < 0 ? length : parts.point;
  // The first significant digit stands for 10^(before_point - leading_zeros - 1 + exponent).
  parts.exponent = magnitude - (before_point - leading_zeros - 1);
  return parts;
}

// The exact decimal expansion of a double, as digits with an exponent.
RealParts exact_parts(double value) {
  char buffer[1100];
  std::snprintf(buffer, sizeof buffer, "%.800e", value);
  std::string text = buffer;
  size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  RealParts parts;
  if (mantissa[0] == '-') {
    parts.sign = '-';
    mantissa.erase(0, 1);
  }
  parts.digits = mantissa.substr(0, 1) + mantissa.substr(2);
  parts.digits.erase(std::max<size_t>(1, parts.digits.find_last_not_of('0') + 1));
  parts.point = 1;
  parts.exponent = std::stol(text.substr(e + 1));
  return parts;
}

constexpr int random_texts_per_case = 20000;

// lowest..highest, each as likely.
int drawn(std::mt19937_64& random, int lowest, int highest) {
  return lowest + static_cast<int>(random() % static_cast<uint64_t>(highest - lowest + 1));
}

// Texts of random digits with the point anywhere, their count and the power of ten of the
// value drawn from the ranges a route takes.
struct RandomTexts {
  const char* name;
  uint64_t seed;
  int fewest_digits, most_digits;
  int lowest_magnitude, highest_magnitude;
};

void PrintTo(const RandomTexts& texts, std::ostream* os) { *os << texts.name; }

class RandomRealTexts : public ::testing::TestWithParam<RandomTexts> {};

TEST_P(RandomRealTexts, ConvertAsTheReference) {
  const RandomTexts& texts = GetParam();
  std::mt19937_64 random(texts.seed);
  for (int i = 0; i < random_texts_per_case; ++i) {
    const int significant = drawn(random, texts.fewest_digits, texts.most_digits);
    const int magnitude = drawn(random, texts.lowest_magnitude, texts.highest_magnitude);
    if (!check_real(random_parts(random, significant, magnitude), random)) return;
  }
}

INSTANTIATE_TEST_SUITE_P(RealConversionDifferential, RandomRealTexts, ::testing::Values(
    // From subnormal 4-byte reals to beyond the largest.
    RandomTexts{"short_texts_across_the_4_byte_range", 20240611, 1, kept_digits, -47, 40},
    RandomTexts{"short_texts_across_the_8_byte_range", 20240612, 1, kept_digits, -330, 314},
    RandomTexts{"fast_path_sized_texts", 20240613, 1, 19, -25, 39},
    // At most 8 digits and a power of ten up to 10^10 either way: the 4-byte reals there are
    // made by one operation of 4-byte reals, which must give the same as the 8-byte route.
    RandomTexts{"texts_of_the_4_byte_route", 20240620, 1, 8, -11, 17},
    // 16 to 19 significant digits across the whole 8-byte range, subnormals and the edge of
    // overflow included: most of them take the 64x128-bit product.
    RandomTexts{"product_sized_texts_across_the_8_byte_range", 20240620, 16, 19, -345, 309}),
    [](const ::testing::TestParamInfo<RandomTexts>& info) { return std::string(info.param.name); });

TEST(RealConversionDifferential, texts_longer_than_24_digits) {
  std::mt19937_64 random(20240614);
  for (int i = 0; i < random_texts_per_case; ++i) {
    int significant = 25 + static_cast<int>(random() % 40);
    int magnitude = -330 + static_cast<int>(random() % 645);
    RealParts parts = random_parts(random, significant, magnitude);
    // Runs of nines carry the rounding through many digits.
    if (random() % 4 == 0 && parts.digits.size() >= 30) {
      parts.digits.replace(parts.digits.size() - 30, 24, std::string(24, '9'));
    }
    if (!check_real(parts, random)) return;
  }
}

// s * 10^e exactly halfway between two 4-byte neighbours, s <= 2^24: the odd part of
// s * 5^e is a 25-bit number, so the product's bits end in a single one past the 24.
TEST(RealConversionDifferential, halfway_products_of_the_4_byte_route) {
  std::mt19937_64 random(20240621);
  for (int i = 0; i < random_texts_per_case; ++i) {
    const int e = 1 + static_cast<int>(random() % 10);
    uint64_t power_of_five = 1;
    for (int j = 0; j < e; ++j) power_of_five *= 5;
    const uint64_t lowest = ((uint64_t{1} << 24) + power_of_five - 1) / power_of_five;
    const uint64_t highest = ((uint64_t{1} << 25) - 1) / power_of_five;
    uint64_t q = lowest + random() % (highest - lowest + 1);
    if (q % 2 == 0) q = q + 1 <= highest ? q + 1 : q - 1;
    if (q * power_of_five < (uint64_t{1} << 24)) continue;
    uint64_t significand = q;
    while (significand * 2 <= (uint64_t{1} << 24) && random() % 2) significand *= 2;
    if (significand > (uint64_t{1} << 24)) continue;
    RealParts parts;
    parts.sign = random() % 2 ? '-' : 0;
    parts.digits = std::to_string(significand);
    parts.exponent = e;
    if (!check_real(parts, random)) return;
  }
}

// Halfway between two neighbouring 4-byte reals, written exactly, and a hair above it.
TEST(RealConversionDifferential, halfway_between_4_byte_neighbours) {
  std::mt19937_64 random(20240615);
  for (int i = 0; i < random_texts_per_case; ++i) {
    // Mostly where the midpoint is an integer of at most 24 digits, so the text is exact.
    uint32_t exponent_field = random() % 2 ? 150 + static_cast<uint32_t>(random() % 56) : random() % 254;
    uint32_t bits = exponent_field << 23 | static_cast<uint32_t>(random() % (1u << 23));
    float low = std::bit_cast<float>(bits);
    float high = std::bit_cast<float>(bits + 1);
    double midpoint = (static_cast<double>(low) + static_cast<double>(high)) / 2;
    RealParts parts = exact_parts(random() % 2 ? midpoint : -midpoint);
    if (!check_real(parts, random)) return;
    if (parts.digits.size() < kept_digits) {
      parts.digits += std::string(kept_digits - 1 - parts.digits.size(), '0') + "1";
      if (!check_real(parts, random)) return;
    }
  }
}

// Halfway between two neighbouring 8-byte reals from 2^53 to 2^79: exact integers.
TEST(RealConversionDifferential, halfway_between_8_byte_neighbours) {
  std::mt19937_64 random(20240616);
  for (int i = 0; i < random_texts_per_case; ++i) {
    uint64_t exponent_field = 1075 + random() % 26;
    uint64_t bits = exponent_field << 52 | (random() & ((uint64_t{1} << 52) - 1));
    double low = std::bit_cast<double>(bits);
    double high = std::bit_cast<double>(bits + 1);
    long double midpoint = (static_cast<long double>(low) + static_cast<long double>(high)) / 2;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0Lf", midpoint);
    RealParts parts;
    parts.digits = buffer;
    if (!check_real(parts, random)) return;
  }
}

TEST(RealConversionDifferential, around_the_4_byte_bound_and_the_subnormals) {
  std::mt19937_64 random(20240617);
  const double centres[] = {largest_to_4_byte, 0x1.fffffep+127, 0x1p-126, 0x1p-149, 0x1p-150,
                            0x1.8p-149, 0x1p-1022, 0x1p-1074, 0x1.fffffffffffffp+1023};
  for (double centre : centres) {
    for (int i = 0; i < random_texts_per_case / 20; ++i) {
      // Neighbours of the centre a few 8-byte units away, written with 17 to 30 digits.
      double value = centre;
      int steps = static_cast<int>(random() % 7) - 3;
      for (; steps > 0 && value < 0x1.fffffffffffffp+1023; --steps) value = std::nextafter(value, INFINITY);
      for (; steps < 0; ++steps) value = std::nextafter(value, 0.0);
      RealParts parts = exact_parts(value);
      size_t digits = 17 + random() % 14;
      if (parts.digits.size() > digits) parts.digits.resize(digits);
      if (random() % 2) parts.digits.back() = static_cast<char>('0' + random() % 10);
      if (!check_real(parts, random)) return;
    }
  }
}

// 20 to 24 significant digits: the first 19 and the next integer up must round alike, or
// the text goes to the C library.
TEST(RealConversionDifferential, texts_just_past_19_digits) {
  std::mt19937_64 random(20240621);
  for (int i = 0; i < random_texts_per_case; ++i) {
    int significant = 20 + static_cast<int>(random() % 5);
    int magnitude = random() % 2 ? -25 + static_cast<int>(random() % 65) : -330 + static_cast<int>(random() % 645);
    RealParts parts = random_parts(random, significant, magnitude);
    // Zeros after the 19th digit leave the value exact.
    if (random() % 3 == 0) parts.digits.replace(parts.digits.size() - (significant - 19), significant - 19,
                                                 std::string(significant - 19, '0'));
    if (!check_real(parts, random)) return;
  }
}

// Halfway between two neighbouring 8-byte reals from 2^49 to 2^53, written with one to four
// fraction digits (k.5, k.25, k.125, k.0625 and so on); also a hair above and below.
TEST(RealConversionDifferential, halfway_between_8_byte_neighbours_with_fractions) {
  std::mt19937_64 random(20240622);
  for (int i = 0; i < random_texts_per_case; ++i) {
    int fraction_digits = 1 + static_cast<int>(random() % 4);  // the unit in the last place is 2^(1 - digits)
    uint64_t exponent_field = 1075 - static_cast<uint64_t>(fraction_digits - 1);
    uint64_t bits = exponent_field << 52 | (random() & ((uint64_t{1} << 52) - 1));
    double low = std::bit_cast<double>(bits);
    double high = std::bit_cast<double>(bits + 1);
    long double midpoint = (static_cast<long double>(low) + static_cast<long double>(high)) / 2;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", fraction_digits, midpoint);
    std::string text = buffer;
    size_t point = text.find('.');
    RealParts parts;
    parts.digits = text.substr(0, point) + text.substr(point + 1);
    parts.point = static_cast<int>(point);
    if (!check_real(parts, random)) return;
    RealParts above = parts;
    above.digits += "0001";
    if (!check_real(above, random)) return;
    RealParts below = parts;
    --below.digits.back();  // the last digit of a midpoint is 5
    below.digits += "9999";
    if (!check_real(below, random)) return;
  }
}

// ---------------------------------------------------------------------------
// Integers

struct ExpectedInteger {
  int error;
  int32_t value;
};

// Decimal: sign and digits, cut at a character of code 26.
ExpectedInteger reference_decimal(const std::string& text) {
  if (text == "-2147483648") return {0, INT32_MIN};
  std::string body = text.substr(0, text.find('\x1a'));
  bool minus = !body.empty() && body[0] == '-';
  if (!body.empty() && (body[0] == '-' || body[0] == '+')) body.erase(0, 1);
  if (body.empty()) return {0, 0};
  errno = 0;
  unsigned long long value = std::strtoull(body.c_str(), nullptr, 10);
  if (errno == ERANGE || value > 2147483647ull) return {error_integer_too_large, 0};
  return {0, static_cast<int32_t>(minus ? -static_cast<long long>(value) : static_cast<long long>(value))};
}

// Based: [sign][base]#digits with digits valid in the base.
ExpectedInteger reference_based(bool minus, int base, const std::string& digits) {
  unsigned long long value = 0;
  if (!digits.empty()) {
    errno = 0;
    value = std::strtoull(digits.c_str(), nullptr, base);
    if (errno == ERANGE) return {error_integer_too_large, 0};
  }
  unsigned long long limit = base == 10 ? 2147483647ull : 4294967295ull;
  if (value > limit) return {error_integer_too_large, 0};
  uint32_t bits = static_cast<uint32_t>(value);
  if (minus) bits = 0u - bits;
  return {0, static_cast<int32_t>(bits)};
}

bool check_integer(const std::string& text, ExpectedInteger expected) {
  IntegerConversion got = convert_integer(text.data(), static_cast<int>(text.size()));
  bool same = got.error == expected.error && (got.error != 0 || got.value == expected.value);
  EXPECT_TRUE(same) << '"' << text << "\": error " << got.error << " value " << got.value << ", expected error "
                    << expected.error << " value " << expected.value;
  return same;
}

std::string random_sign(std::mt19937_64& random) {
  unsigned s = random() % 3;
  return s == 0 ? "" : s == 1 ? "+" : "-";
}

TEST(IntegerConversionDifferential, decimal_texts) {
  std::mt19937_64 random(20240618);
  for (int i = 0; i < random_texts_per_case; ++i) {
    std::string text = random_sign(random) + std::string(random() % 4 == 0 ? random() % 3 : 0, '0');
    if (random() % 3 == 0) {
      text += std::to_string(2147483647ll + static_cast<long long>(random() % 21) - 10);  // near the limit
    } else {
      text += random_digits(random, static_cast<int>(random() % 13));
    }
    if (random() % 8 == 0) text.insert(random() % (text.size() + 1), 1, '\x1a');
    if (!check_integer(text, reference_decimal(text))) return;
  }
}

TEST(IntegerConversionDifferential, based_texts) {
  std::mt19937_64 random(20240619);
  static const char digit_chars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int i = 0; i < random_texts_per_case; ++i) {
    std::string sign = random_sign(random);
    int base = 2 + static_cast<int>(random() % 35);
    std::string base_text;
    switch (random() % 4) {
      case 0: base = 16; break;                                // nothing before '#'
      case 1: base = 16; base_text = std::string(1 + random() % 3, '0'); break;
      case 2: base_text = "0" + std::to_string(base); break;
      default: base_text = std::to_string(base); break;
    }
    std::string digits;
    int count = static_cast<int>(random() % 34);
    for (int k = 0; k < count; ++k) {
      char c = digit_chars[random() % base];
      digits += random() % 2 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    }
    std::string text = sign + base_text + "#" + digits;
    if (!check_integer(text, reference_based(sign == "-", base, digits))) return;
  }
}

}  // namespace
}  // namespace recio
