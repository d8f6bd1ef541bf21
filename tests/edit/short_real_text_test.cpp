// The usual real text read where it lies: which texts it takes, where it stops, and its
// value against the C library's correctly rounded strtod followed by the cast to float.
// Every text lies in a buffer of exactly its own size, so a read past its end is caught by
// the sanitizers.

#include "recio/edit/short_real_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace recio {
namespace {

// The value the text up to `length` stands for: nearest 8-byte real, then nearest 4-byte real.
float reference_value(const std::string& text, size_t length) {
  std::string c_text = text.substr(0, length);
  for (char& c : c_text) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  return static_cast<float>(std::strtod(c_text.c_str(), nullptr));
}

struct ShortRead {
  bool taken = false;
  size_t length = 0;  // characters of the text, when taken
  float value = 0;
};

ShortRead read_alone(const std::string& text) {
  const std::vector<char> buffer(text.begin(), text.end());
  const char* const begin = buffer.data();
  float value = 9.0f;
  const char* const stop = read_short_real(begin, begin + buffer.size(), value);
  if (stop == nullptr) {
    EXPECT_EQ(value, 9.0f) << text;  // left alone
    return {};
  }
  return {true, static_cast<size_t>(stop - begin), value};
}

void expect_same_bits(float got, float expected, const std::string& text) {
  EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(expected)) << text;
}

TEST(ShortRealText, takes_the_usual_texts_and_stops_where_they_end) {
  struct Case {
    std::string text;
    size_t length;
  };
  const Case cases[] = {
      // The two forms of list-directed output, before a line end or a blank.
      {"-6.527590E-08\r\n  ", 13},
      {"-783484.700000\r\n", 14},
      {"7.499122E+08    ", 12},
      // Other letters, no exponent sign, no digits on one side of the point, no point.
      {"2.5d-03         ", 7},
      {"1e05            ", 4},
      {"+.5,            ", 3},
      {"5.              ", 2},
      {"0000000000001234.567         ", 20},
      // Zeros keep their sign; a value stops before any character that cannot continue it.
      {"-0.0            ", 4},
      {"0E+22           ", 5},
      {"1.5/            ", 3},
      {"1.5.2         ", 3},
      {"12x             ", 2},
      // The exponent range of the exact powers, and the largest exact significand.
      {"1E-22           ", 5},
      {"9007199254740992E22     ", 19},
  };
  for (const Case& c : cases) {
    const ShortRead got = read_alone(c.text);
    ASSERT_TRUE(got.taken) << c.text;
    EXPECT_EQ(got.length, c.length) << c.text;
    expect_same_bits(got.value, reference_value(c.text, c.length), c.text);
  }
  expect_same_bits(read_alone("-0.0            ").value, -0.0f, "-0.0");
}

TEST(ShortRealText, leaves_every_other_text_to_the_general_reader) {
  const char* const texts[] = {
      // Exponents of one digit or three, without a letter, or without digits.
      "1.5E5           ", "1.5E+123        ", "1.5+05          ", "1.5E            ", "1.5E-           ",
      // No digits at all.
      ".               ", "-               ", "E5              ", "                ",
      // More than 19 digits, a significand beyond 2^53, powers beyond 10^22.
      "12345678901234567890 ", "1234567890123456789     ", "9007199254740993 ", "1E23            ", "1E-23           ",
      // Too few characters at hand for the words it reads.
      "1.5", "1234567", "1.5E-05",
  };
  for (const char* text : texts) EXPECT_FALSE(read_alone(text).taken) << text;
  EXPECT_FALSE(read_alone("").taken);
}

// Random texts of the usual form: a sign or none, up to 19 digits with a point among them or
// none, an exponent of a letter, a sign or none, and two digits, or no exponent.
std::string random_usual_text(std::mt19937_64& random) {
  std::string text;
  const unsigned sign = random() % 3;
  if (sign != 0) text += sign == 1 ? '-' : '+';
  const int digits = 1 + static_cast<int>(random() % 19);
  const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 2)) - 1;  // -1: none
  for (int i = 0; i < digits; ++i) {
    if (i == point) text += '.';
    text += static_cast<char>('0' + random() % 10);
  }
  if (point == digits) text += '.';
  if (random() % 4 != 0) {
    text += "EeDd"[random() % 4];
    const unsigned exponent_sign = random() % 3;
    if (exponent_sign != 0) text += exponent_sign == 1 ? '-' : '+';
    text += static_cast<char>('0' + random() % 3);
    text += static_cast<char>('0' + random() % 10);
  }
  return text;
}

TEST(ShortRealText, random_usual_texts_against_the_library) {
  std::mt19937_64 random(20261221);
  int taken = 0;
  constexpr int count = 200000;
  for (int i = 0; i < count; ++i) {
    const std::string number = random_usual_text(random);
    const std::string text = number + " ,\r\n"[random() % 4] + std::string(random() % 16, ' ');
    const ShortRead got = read_alone(text);
    if (!got.taken) continue;
    ++taken;
    ASSERT_EQ(got.length, number.size()) << text;
    expect_same_bits(got.value, reference_value(text, got.length), text);
  }
  // Only significands beyond 2^53, powers beyond 10^22 and texts without room are left.
  EXPECT_GT(taken, count / 2);
}

}  // namespace
}  // namespace recio
