// Real fields against an independent reference over seeded random fields of every form the
// real descriptors accept: the value the field denotes (implied fraction, scale factor,
// exponent) is worked out from the parts the field was made of, rounded to 24 significant
// digits half up, and given to the C library's correctly rounded strtod; the 4-byte value is
// that 8-byte value cast to float.

#include "recio/edit/field_readers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "rounded_decimal_text.h"

namespace recio {
namespace {

constexpr double largest_to_4_byte = 0x1.fffffe0000001p+127;
constexpr int kept_digits = 24;

struct FieldParts {
  char sign = 0;       // 0, '+' or '-'
  std::string digits;  // the mantissa's digits, leading and trailing zeros included
  int point = -1;      // digits before the point; -1 for none (the last d are the fraction)
  bool has_exponent = false;
  long exponent = 0;
  int32_t d = 0;
  int32_t k = 0;
  FieldBlanks blanks = FieldBlanks::ignored;
};

// The value's decimal text "0.DIGITSe<scale>", its significant digits rounded half up by the 25th.
std::string reference_text(const FieldParts& parts) {
  const long length = static_cast<long>(parts.digits.size());
  long scale = parts.has_exponent ? parts.exponent : -parts.k;
  scale += parts.point < 0 ? length - parts.d : parts.point;
  return testing::rounded_decimal_text(parts.sign, parts.digits, scale);
}

// The field: leading blanks, then the parts; under BN blanks strewn anywhere after the first
// character, under BZ some zeros of the mantissa written as blanks.
std::string field_text(const FieldParts& parts, std::mt19937_64& random) {
  std::string body;
  if (parts.sign) body += parts.sign;
  for (size_t i = 0; i <= parts.digits.size(); ++i) {
    if (static_cast<int>(i) == parts.point) body += '.';
    if (i == parts.digits.size()) break;
    const char digit = parts.digits[i];
    body += parts.blanks == FieldBlanks::zeros && digit == '0' && random() % 2 ? ' ' : digit;
  }
  if (parts.has_exponent) {
    static const char letters[] = "EeDdQq";
    const std::string magnitude = std::to_string(std::labs(parts.exponent));
    const char exponent_sign = parts.exponent < 0 ? '-' : '+';
    if (random() % 5 == 0) {
      body += exponent_sign;  // a sign alone starts the exponent
    } else {
      body += letters[random() % 6];
      if (parts.exponent < 0 || random() % 2) body += exponent_sign;
    }
    body += magnitude;
  }
  std::string field(random() % 4, ' ');
  for (size_t i = 0; i < body.size(); ++i) {
    field += body[i];
    if (parts.blanks == FieldBlanks::ignored && random() % 8 == 0) field += ' ';
  }
  return field;
}

std::string random_digits(std::mt19937_64& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

// Random parts whose value lies near 10^magnitude.
FieldParts random_parts(std::mt19937_64& random, int significant, int magnitude) {
  FieldParts parts;
  const unsigned s = random() % 3;
  parts.sign = s == 0 ? 0 : s == 1 ? '+' : '-';
  parts.blanks = random() % 2 ? FieldBlanks::zeros : FieldBlanks::ignored;
  const int leading_zeros = random() % 4 == 0 ? static_cast<int>(random() % 4) : 0;
  // Zeros inside the digits give BZ blanks to write.
  std::string digits = random_digits(random, significant - 1);
  for (char& c : digits) {
    if (random() % 4 == 0) c = '0';
  }
  parts.digits = std::string(leading_zeros, '0') + static_cast<char>('1' + random() % 9) + digits;
  const int length = static_cast<int>(parts.digits.size());
  parts.point = random() % 3 == 0 ? -1 : static_cast<int>(random() % (length + 1));
  parts.d = static_cast<int32_t>(random() % 12);
  parts.k = static_cast<int32_t>(random() % 9) - 4;
  const int before_point = parts.point < 0 ? length - parts.d : parts.point;
  // The first significant digit stands for 10^(before_point - leading_zeros - 1 + scale).
  const long wanted_scale = magnitude - (before_point - leading_zeros - 1);
  parts.has_exponent = random() % 2 == 0;
  if (parts.has_exponent) {
    parts.exponent = wanted_scale;
  } else {
    parts.k = static_cast<int32_t>(-wanted_scale);
  }
  return parts;
}

bool check_field(const FieldParts& parts, std::mt19937_64& random) {
  const std::string field = field_text(parts, random);
  const std::string reference = reference_text(parts);
  const double wide = std::strtod(reference.c_str(), nullptr);
  int expected_error = 0;
  if (std::isinf(wide)) {
    expected_error = error_real_beyond_8_byte_range;
  } else if (std::fabs(wide) > largest_to_4_byte) {
    expected_error = error_real_beyond_4_byte_range;
  }
  const int length = static_cast<int>(field.size());
  const RealConversion got = read_real_field(field.data(), length, parts.d, parts.k, parts.blanks);
  const DoubleConversion got_wide =
      read_double_field(field.data(), length, parts.d, parts.k, parts.blanks);
  const int expected_wide_error =
      expected_error == error_real_beyond_8_byte_range ? expected_error : 0;
  const float narrow = expected_error == 0 ? static_cast<float>(wide) : 0.0f;
  const bool same = got.error == expected_error && got_wide.error == expected_wide_error &&
                    std::bit_cast<uint32_t>(got.value) == std::bit_cast<uint32_t>(narrow) &&
                    (expected_wide_error != 0 ||
                     std::bit_cast<uint64_t>(got_wide.value) == std::bit_cast<uint64_t>(wide));
  EXPECT_TRUE(same) << '"' << field << "\" d=" << parts.d << " k=" << parts.k
                    << (parts.blanks == FieldBlanks::zeros ? " BZ" : " BN") << " (reference "
                    << reference << "): error " << got.error << '/' << got_wide.error
                    << " expected " << expected_error << "; value " << got.value << '/'
                    << got_wide.value << " expected " << narrow << '/' << wide;
  return same;
}

constexpr int random_fields_per_case = 20000;

TEST(RealFieldDifferential, short_fields_across_the_4_byte_range) {
  std::mt19937_64 random(20261221);
  for (int i = 0; i < random_fields_per_case; ++i) {
    const int significant = 1 + static_cast<int>(random() % kept_digits);
    const int magnitude = -47 + static_cast<int>(random() % 88);
    if (!check_field(random_parts(random, significant, magnitude), random)) return;
  }
}

TEST(RealFieldDifferential, short_fields_across_the_8_byte_range) {
  std::mt19937_64 random(20261222);
  for (int i = 0; i < random_fields_per_case; ++i) {
    const int significant = 1 + static_cast<int>(random() % kept_digits);
    const int magnitude = -330 + static_cast<int>(random() % 645);
    if (!check_field(random_parts(random, significant, magnitude), random)) return;
  }
}

TEST(RealFieldDifferential, fields_of_more_than_24_digits) {
  std::mt19937_64 random(20261223);
  for (int i = 0; i < random_fields_per_case; ++i) {
    const int significant = 25 + static_cast<int>(random() % 40);
    const int magnitude = -330 + static_cast<int>(random() % 645);
    FieldParts parts = random_parts(random, significant, magnitude);
    // Runs of nines carry the rounding through many digits.
    if (random() % 4 == 0 && parts.digits.size() >= 30) {
      parts.digits.replace(parts.digits.size() - 30, 24, std::string(24, '9'));
    }
    if (!check_field(parts, random)) return;
  }
}

}  // namespace
}  // namespace recio
