#include "recio/edit/number_conversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <string>

namespace recio {
namespace {

RealConversion real(const std::string& text) { return convert_real(text.data(), static_cast<int>(text.size())); }
DoubleConversion wide(const std::string& text) { return convert_double(text.data(), static_cast<int>(text.size())); }
IntegerConversion integer(const std::string& text) {
  return convert_integer(text.data(), static_cast<int>(text.size()));
}

// ---------------------------------------------------------------------------
// Reals that convert: the stored 4-byte pattern.

struct StoredReal {
  const char* text;
  uint32_t bits;
};

void expect_stored(const StoredReal* rows, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    RealConversion r = real(rows[i].text);
    EXPECT_EQ(r.error, 0) << rows[i].text;
    EXPECT_EQ(std::bit_cast<uint32_t>(r.value), rows[i].bits) << rows[i].text << " gave " << r.value;
  }
}

TEST(RealConversion, stores_the_nearest_4_byte_real) {
  const StoredReal rows[] = {
      {"0.1", 0x3DCCCCCD},
      {"0.3", 0x3E99999A},
      {"5", 0x40A00000},
      {"+5", 0x40A00000},
      {".5", 0x3F000000},
      {"5.", 0x40A00000},
      {"0.015", 0x3C75C28F},
      {"-0.5", 0xBF000000},
      {"000000000000000000000000000000.5", 0x3F000000},
  };
  expect_stored(rows, std::size(rows));
}

TEST(RealConversion, exponent_forms) {
  const StoredReal rows[] = {
      {"1.5E2", 0x43160000}, {"1.5e2", 0x43160000}, {"1.5E+2", 0x43160000}, {"1.5+2", 0x43160000},
      {"1.5D2", 0x43160000}, {"1.5d+2", 0x43160000}, {"1D2", 0x42C80000},   {"2+1", 0x41A00000},
      {"1.5-2", 0x3C75C28F}, {"1.5E-2", 0x3C75C28F}, {"15E-3", 0x3C75C28F}, {"-1.5d-2", 0xBC75C28F},
      {"5E0", 0x40A00000},   {"5E-0", 0x40A00000},   {"5E000000000000000000000000000001", 0x42480000},
  };
  expect_stored(rows, std::size(rows));
}

TEST(RealConversion, ties_and_double_rounding) {
  const StoredReal rows[] = {
      // Halfway between two 4-byte reals: the even one.
      {"16777217", 0x4B800000},
      {"16777219", 0x4B800002},
      {"-16777217", 0xCB800000},
      // Just above the tie, but within half a unit of the 8-byte real at the tie: the text
      // first becomes the tie itself, which then goes to the even 4-byte real.
      {"16777217.0000000001", 0x4B800000},
      // Far enough above the tie to stay above it in the 8-byte value: up.
      {"16777217.000001", 0x4B800001},
  };
  expect_stored(rows, std::size(rows));
}

TEST(RealConversion, extremes_of_the_4_byte_range) {
  const StoredReal rows[] = {
      {"3.4028234663852886E+38", 0x7F7FFFFF},       // the largest 4-byte real
      {"3.40282346638528897590636E38", 0x7F7FFFFF},  // its 8-byte value is exactly the bound
      {"-3.4028234663852886E+38", 0xFF7FFFFF},
      {"1.1754943508222875E-38", 0x00800000},        // smallest normal
      {"1.1754942E-38", 0x007FFFFF},                 // largest subnormal
      {"1E-45", 0x00000001},                         // smallest subnormal
      {"1.401298464324817E-45", 0x00000001},
      {"2.8E-45", 0x00000002},
      {"7E-46", 0x00000000},
      {"-7E-46", 0x80000000},
      {"1E-50", 0x00000000},
      {"-1E-50", 0x80000000},
      {"1E-400", 0x00000000},
      {"-1E-400", 0x80000000},
  };
  expect_stored(rows, std::size(rows));
}

TEST(RealConversion, zeros_keep_their_sign) {
  const StoredReal rows[] = {
      {"0", 0x00000000},  {"-0", 0x80000000},     {"+0", 0x00000000},  {"-0.0", 0x80000000},
      {"-.0", 0x80000000}, {"0E99999999999", 0x0}, {"-0E+400", 0x80000000},
  };
  expect_stored(rows, std::size(rows));
}

TEST(RealConversion, rejects_texts_outside_the_form) {
  const char* const rows[] = {
      "",      "+",     "-",    ".",     "+.",   "-.E1", "E5",   "1Q2",   "1.5.2", "1..",
      "1E",    "1E+",   "1e-",  "1.5-",  "2+",   "1E+-5", "1--5", "1E5.",  "1E5E", "1 2",
      " 1",    "1,2",   "0x10", "inf",   "nan",  "1#2",  "1E1.5", "++1",  "1.5E2 ", "\x1a",
      "1\x1a",
  };
  for (const char* text : rows) {
    EXPECT_EQ(real(text).error, error_real_invalid) << '"' << text << '"';
    EXPECT_EQ(wide(text).error, error_real_invalid) << '"' << text << '"';
  }
}

TEST(RealConversion, range_errors) {
  struct Row {
    const char* text;
    int error;
  };
  const Row rows[] = {
      {"1E39", error_real_beyond_4_byte_range},
      {"-1E39", error_real_beyond_4_byte_range},
      {"3.4028235E+38", error_real_beyond_4_byte_range},  // its 8-byte value exceeds the bound
      {"3.40282346638528935369568E38", error_real_beyond_4_byte_range},  // the 8-byte real after the bound
      {"1.7976931348623157E308", error_real_beyond_4_byte_range},
      {"1E400", error_real_beyond_8_byte_range},
      {"-1E400", error_real_beyond_8_byte_range},
      {"1.7976931348623159E308", error_real_beyond_8_byte_range},
      {"1E99999999999999999999999", error_real_beyond_8_byte_range},
      {"0.00000000000000000000000000000000000001E99999999999", error_real_beyond_8_byte_range},
  };
  for (const Row& row : rows) EXPECT_EQ(real(row.text).error, row.error) << row.text;
}

// ---------------------------------------------------------------------------
// The 8-byte stage on its own.

TEST(DoubleConversion, edges_of_the_8_byte_range) {
  struct Row {
    const char* text;
    uint64_t bits;
  };
  const Row rows[] = {
      {"1.7976931348623157E308", 0x7FEFFFFFFFFFFFFF},
      {"1.7976931348623158E308", 0x7FEFFFFFFFFFFFFF},  // below the midpoint to the next power of two
      {"2.2250738585072014E-308", 0x0010000000000000},
      {"4.9406564584124654E-324", 0x0000000000000001},
      {"2.4703282292062328E-324", 0x0000000000000001},  // just above half the smallest subnormal
      {"2.4703282292062327E-324", 0x0000000000000000},  // just below it
      {"-2.4703282292062327E-324", 0x8000000000000000},
      {"1E-400", 0x0000000000000000},
      {"9007199254740993", 0x4340000000000000},  // 2^53 + 1: tie to the even 2^53
      {"9007199254740995", 0x4340000000000002},  // 2^53 + 3: tie to the even 2^53 + 4
  };
  for (const Row& row : rows) {
    DoubleConversion d = wide(row.text);
    EXPECT_EQ(d.error, 0) << row.text;
    EXPECT_EQ(std::bit_cast<uint64_t>(d.value), row.bits) << row.text;
  }
  EXPECT_EQ(wide("1.7976931348623159E308").error, error_real_beyond_8_byte_range);
  EXPECT_EQ(wide("1E39").error, 0);
}

TEST(DoubleConversion, more_than_24_digits_round_half_up_by_the_25th) {
  struct Row {
    const char* text;
    double value;
  };
  const Row rows[] = {
      // 25 digits; rounded up to 9007199254740995, the tie that goes to ...996.
      {"9007199254740994.999999995", 9007199254740996.0},
      // The 25th digit is 4: down to 9007199254740994.99999999, below the tie.
      {"9007199254740994.999999994", 9007199254740994.0},
      // Only the 25th digit decides; what follows it does not push the value up.
      {"9007199254740994.9999999949999", 9007199254740994.0},
      {"9007199254740994.9999999950000", 9007199254740996.0},
      // Carry through every digit.
      {"999999999999999999999999.5", 1e24},
      {"99999999999999999999999950000000000000E-14", 1e24},
      // Digits after the 25th only scale the value.
      {"1234567890123456789012345678", 1.23456789012345678901235e27},
      {"0.000000000001234567890123456789012345678", 1.23456789012345678901235e-12},
  };
  for (const Row& row : rows) {
    DoubleConversion d = wide(row.text);
    EXPECT_EQ(d.error, 0) << row.text;
    EXPECT_EQ(d.value, row.value) << row.text;
  }
}

TEST(DoubleConversion, long_texts_keep_their_scale) {
  std::string leading_zeros = "0." + std::string(400, '0') + "1E401";
  EXPECT_EQ(wide(leading_zeros).value, 1.0);
  std::string trailing_digits = "1" + std::string(400, '0') + "E-400";
  EXPECT_EQ(wide(trailing_digits).value, 1.0);
  std::string long_exponent = "2E-" + std::string(300, '0') + "1";
  EXPECT_EQ(wide(long_exponent).value, 0.2);
}

// Digits are taken eight at a time where eight bytes of the text remain; runs that start,
// end or break at every place within such a word. Expected values are the compiler's own
// reading of the same decimal literal.
TEST(DoubleConversion, digit_runs_across_8_byte_words) {
  struct Row {
    const char* text;
    double value;
  };
  const Row rows[] = {
      {"12345678", 12345678.0},
      {"123456789", 123456789.0},
      {"1234567812345678", 1234567812345678.0},
      {"12345678123456781", 12345678123456781.0},
      {"1234567890123456789", 1234567890123456789.0},     // 19 digits, beyond 2^53
      {"12345678901234567890", 12345678901234567890.0},   // a 20th digit that is 0
      {"98765432.12345678", 98765432.12345678},
      {"9876543.2E+01", 98765432.0},
      {"-0.0000000012345678", -0.0000000012345678},
      {"1.2345678E-300", 1.2345678E-300},
      {"00000000000000000000000012345678", 12345678.0},
      {"99999999999999999999", 1e20},                     // 20 digits: 19 held, the next one scales
      {"1.00000000000000000000000000001", 1.0},
      {"4503599627370496.5", 4503599627370496.0},         // halfway, to the even neighbour
      {"4503599627370497.5", 4503599627370498.0},
  };
  for (const Row& row : rows) {
    DoubleConversion d = wide(row.text);
    EXPECT_EQ(d.error, 0) << row.text;
    EXPECT_EQ(std::bit_cast<uint64_t>(d.value), std::bit_cast<uint64_t>(row.value)) << row.text << " gave " << d.value;
  }
}

// Characters next to the digits in the character set, blanks, NUL and bytes above 127 are
// not digits, wherever they stand in an 8-byte word.
TEST(RealConversion, a_stray_character_anywhere_breaks_the_form) {
  const std::string text = "1234567890123456.789E+12";
  const char strays[] = {'/', ':', ' ', '\0', 'a', '\x80', '\xB0', '\xFF'};
  for (size_t pos = 0; pos < text.size(); ++pos) {
    for (char stray : strays) {
      std::string broken = text;
      broken[pos] = stray;
      EXPECT_EQ(real(broken).error, error_real_invalid) << "stray " << int(stray) << " at " << pos;
    }
  }
}

// ---------------------------------------------------------------------------
// No input may raise a trapped floating-point exception.

class TrappingFloatingPoint : public ::testing::Test {
 protected:
  void SetUp() override {
    std::fegetenv(&saved_);
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  }
  void TearDown() override { std::fesetenv(&saved_); }

 private:
  std::fenv_t saved_;
};

TEST_F(TrappingFloatingPoint, conversions_never_trap) {
  const char* const texts[] = {
      "1E400",  "-1E400",  "1E39",   "3.4028235E+38", "3.4028234663852886E+38", "1E-400", "-1E-400",
      "1E-45",  "7E-46",   "1E-320", "1.7976931348623159E308", "1.7976931348623157E308",
      "123456789012345678901234E300", "1E22", "1E37", "0.1", "1E99999999999999999999", "-0",
      "9999999999999999999E290", "1234567890123456789E-340", "123456789012345678901E-345", "0.5E-22",
  };
  for (const char* text : texts) {
    (void)real(text);
    (void)wide(text);
  }
  EXPECT_EQ(real("1E400").error, error_real_beyond_8_byte_range);
  EXPECT_EQ(real("1E39").error, error_real_beyond_4_byte_range);
  EXPECT_EQ(std::bit_cast<uint32_t>(real("1E-45").value), 1u);
  (void)integer("16#FFFFFFFF");
  (void)integer("2147483648");
  // The traps are still armed afterwards: the conversions gave back the caller's environment.
  EXPECT_EQ(fegetexcept() & (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), 0);
}

// ---------------------------------------------------------------------------
// Integers

struct IntegerRow {
  const char* text;
  int error;
  int32_t value;
};

void expect_integers(const IntegerRow* rows, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    IntegerConversion c = integer(rows[i].text);
    EXPECT_EQ(c.error, rows[i].error) << '"' << rows[i].text << '"';
    if (rows[i].error == 0) {
      EXPECT_EQ(c.value, rows[i].value) << '"' << rows[i].text << '"';
    }
  }
}

TEST(IntegerConversion, decimal_integers) {
  const IntegerRow rows[] = {
      {"12", 0, 12},
      {"+12", 0, 12},
      {"-12", 0, -12},
      {"007", 0, 7},
      {"-0", 0, 0},
      {"-", 0, 0},
      {"+", 0, 0},
      {"", 0, 0},
      {"2147483647", 0, 2147483647},
      {"+0002147483647", 0, 2147483647},
      {"-2147483647", 0, -2147483647},
      {"-2147483648", 0, INT32_MIN},  // only this exact text reaches the most negative value
      {"2147483648", error_integer_too_large, 0},
      {"-2147483649", error_integer_too_large, 0},
      {"-02147483648", error_integer_too_large, 0},
      {"+2147483648", error_integer_too_large, 0},
      {"99999999999999999999", error_integer_too_large, 0},
      // A character of code 26 ends the number.
      {"12\x1a", 0, 12},
      {"12\x1a" "5x", 0, 12},
      {"-\x1a", 0, 0},
      {"\x1a" "99", 0, 0},
  };
  expect_integers(rows, std::size(rows));
}

TEST(IntegerConversion, rejects_other_characters) {
  const char* const rows[] = {"12.0", "1E3", "1-2", "1+2", "+-1", "--1", "1 2", " 1", "12a", "a", "0x1F", "1,2"};
  for (const char* text : rows) EXPECT_EQ(integer(text).error, error_integer_invalid) << '"' << text << '"';
}

TEST(IntegerConversion, based_integers) {
  const IntegerRow rows[] = {
      {"16#1F", 0, 31},
      {"#1f", 0, 31},
      {"0#1F", 0, 31},
      {"000#10", 0, 16},
      {"2#101", 0, 5},
      {"-16#1F", 0, -31},
      {"+8#777", 0, 511},
      {"36#Zz", 0, 35 * 36 + 35},
      {"16#", 0, 0},
      {"#", 0, 0},
      {"16#FFFFFFFF", 0, -1},
      {"16#ffffffff", 0, -1},
      {"-16#FFFFFFFF", 0, 1},
      {"16#80000000", 0, INT32_MIN},
      {"-16#80000000", 0, INT32_MIN},
      {"16#7FFFFFFF", 0, 2147483647},
      {"2#11111111111111111111111111111111", 0, -1},
      {"10#2147483647", 0, 2147483647},
      {"010#12", 0, 12},
      {"16#100000000", error_integer_too_large, 0},
      {"2#100000000000000000000000000000000", error_integer_too_large, 0},
      {"10#2147483648", error_integer_too_large, 0},  // base 10 keeps the signed range
      {"36#1Z141Z4", error_integer_too_large, 0},     // 4294967296
      {"36#1Z141Z3", 0, -1},                          // 4294967295
      {"1#1", error_base_out_of_range, 0},
      {"37#1", error_base_out_of_range, 0},
      {"99#1", error_base_out_of_range, 0},
      {"16#1#2", error_second_number_sign, 0},
      {"##", error_second_number_sign, 0},
      {"8#9", error_integer_invalid, 0},
      {"2#2", error_integer_invalid, 0},
      {"16#G", error_integer_invalid, 0},
      {"16#-1", error_integer_invalid, 0},
      {"16#1.0", error_integer_invalid, 0},
      {"16#1 ", error_integer_invalid, 0},
      {"16#1\x1a", error_integer_invalid, 0},  // digits run to the end of the text
  };
  expect_integers(rows, std::size(rows));
}

}  // namespace
}  // namespace recio
