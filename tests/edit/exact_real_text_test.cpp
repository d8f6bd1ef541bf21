// The usual real text read where it lies, with checks of where the characters end and with
// room to spare: which texts each takes, where it stops, and its value against the C
// library's correctly rounded strtod followed by the cast to float. Every text lies in a
// buffer of exactly its own size or of the room, so a read past it is caught by the
// sanitizers.

#include "recio/edit/fast_routes/exact_real_text.h"

#include "recio/edit/fast_routes/exact_real_text_24_readable.h"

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

// Random texts of the usual form: a sign or none, up to max_digits digits with a point among
// them or none, an exponent of a letter, a sign or none, and two digits, or no exponent.
std::string random_usual_text(std::mt19937_64& random, unsigned max_digits = 19) {
  std::string text;
  const unsigned sign = random() % 3;
  if (sign != 0) text += sign == 1 ? '-' : '+';
  const int digits = 1 + static_cast<int>(random() % max_digits);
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

struct Read24Readable {
  bool taken = false;
  size_t length = 0;  // characters of the text, when taken
  float value = 0;
};

bool ends_a_value(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n'; }

// The text, then blanks up to the room; taken when the reader stops before a character
// that ends a value.
Read24Readable read_24_readable(const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  if (buffer.size() < static_cast<size_t>(short_real_readable)) buffer.resize(short_real_readable, ' ');
  const char* const begin = buffer.data();
  float value = 9.0f;
  const char* const stop = read_short_real_24_readable(begin, value);
  if (stop == nullptr) {
    EXPECT_EQ(value, 9.0f) << text;  // left alone
    return {};
  }
  EXPECT_LT(stop, begin + buffer.size() - 1) << text;  // a line end's two characters are at hand
  if (!ends_a_value(*stop)) return {};
  return {true, static_cast<size_t>(stop - begin), value};
}

TEST(ShortReal24Readable, takes_the_usual_texts_and_stops_where_they_end) {
  const std::string texts[] = {
      // The two forms of list-directed output, one digit before the point or more.
      "-6.527590E-08", "7.499122E+08", "-1.171308", "-783484.700000", "3773014.000000", "0.000000",
      // A zero after the point, seven digits after it, eight or fourteen digits in all.
      "1.052000E-01", ".1234567", "10.000000", "1234567.1234567", "-10.000001234567",
      // Other letters, no digits on one side of the point, no point.
      "2.5d-03", "3.75e+01", "4D+02", "+.5", "5.", "1234567", "-0.0",
      // The exponent range of the exact powers.
      "1E-22", "9.999999E+22", "0E+22",
  };
  for (const std::string& number : texts) {
    for (const char* after : {" ", ",", "\r\n", "\n", "\t"}) {
      const std::string text = number + after;
      const Read24Readable got = read_24_readable(text);
      ASSERT_TRUE(got.taken) << text;
      EXPECT_EQ(got.length, number.size()) << text;
      expect_same_bits(got.value, reference_value(text, got.length), text);
    }
  }
  expect_same_bits(read_24_readable("-0.0 ").value, -0.0f, "-0.0");
  expect_same_bits(read_24_readable("-0.000000E+00 ").value, -0.0f, "-0.000000E+00");
}

TEST(ShortReal24Readable, leaves_every_other_text_to_the_readers_with_checks) {
  const char* const texts[] = {
      // Exponents without a sign, of one digit or three, without a letter, or without digits.
      "1.5E05", "1.5E+5", "1.5E+123", "1.5+05", "1.5E", "1.5E-", "1.5E-x5",
      // No digits at all.
      ".", "-", "-.", "E5", "", "+-5",
      // Eight digits before the point, fifteen in all, powers beyond 10^22.
      "12345678", "12345678.5", "1234567.12345678", "1E+23", "1E-23", "12.5E-22",
      // A digit after the shape d.dddddd (the readers with checks take it).
      "1.0000000", "1.23456789012345", "-6.5275901E-08",
      // A character that cannot end a value: a slash, a second point, a letter.
      "1.5/", "1.5.2", "12x", "-6.527590E-08/",
  };
  for (const char* text : texts) EXPECT_FALSE(read_24_readable(std::string(text) + " ").taken) << text;
}

TEST(ShortReal24Readable, random_usual_texts_against_the_library) {
  std::mt19937_64 random(20261221);
  int taken = 0;
  constexpr int count = 200000;
  for (int i = 0; i < count; ++i) {
    const std::string number = random_usual_text(random, 15);
    const std::string text = number + " ,\r\n"[random() % 4];
    const Read24Readable got = read_24_readable(text);
    if (!got.taken) continue;
    ++taken;
    ASSERT_EQ(got.length, number.size()) << text;
    expect_same_bits(got.value, reference_value(text, got.length), text);
  }
  // Left: more than 7 digits before the point or 14 in all, exponents without a sign, powers
  // beyond 10^22.
  EXPECT_GT(taken, count / 4);
}

}  // namespace
}  // namespace recio
