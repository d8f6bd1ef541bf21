// Formatted input fields: the characters of one field under its descriptor, to a value or
// an error number.

#include "recio/edit/field_readers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>

namespace recio {
namespace {

// Each test feeds a table of short fields to one reader and compares the returned error number
// with the row's. A value is compared only when the row expects error 0, so the zeros and falses
// in error rows are fillers. Blank handling is chosen per row for numeric and bit fields, since
// the same characters can give different values under the two modes. Floating results are compared
// by bit pattern, and the readers that write into caller storage are given a prefilled buffer so
// stray writes show.
constexpr FieldBlanks BN = FieldBlanks::ignored;
constexpr FieldBlanks BZ = FieldBlanks::zeros;

struct IntegerCase {
  const char* field;
  FieldBlanks blanks;
  int error;
  int32_t value;
};

// Overflow is judged with the sign: 2147483648 gives 6100 while -2147483648 is accepted. Under BZ
// only blanks after the first nonblank character become digits: " 1 2" drops its first blank and
// reads 1, 0, 2, giving 102, and " -5 " reads -50.
TEST(IntegerField, blanks_signs_and_range) {
  const IntegerCase cases[] = {
      // Leading blanks never count; later ones are dropped under BN, zeros under BZ.
      {"  12", BN, 0, 12},
      {" 1 2", BN, 0, 12},
      {" 1 2", BZ, 0, 102},
      {"12  ", BN, 0, 12},
      {"12  ", BZ, 0, 1200},
      {" -5 ", BN, 0, -5},
      {" -5 ", BZ, 0, -50},
      // Nothing but blanks, or a sign alone, is zero.
      {"", BN, 0, 0},
      {"    ", BZ, 0, 0},
      {"+", BN, 0, 0},
      {" - ", BN, 0, 0},
      // Only a sign and decimal digits.
      {"1.0", BN, 6101, 0},
      {"1E3", BN, 6101, 0},
      {"1-2", BN, 6101, 0},
      {"--1", BN, 6101, 0},
      {"#1F", BN, 6101, 0},
      {"1\t2", BN, 6101, 0},
      // The 4-byte range, leading zeros and all.
      {"2147483647", BN, 0, 2147483647},
      {"00000000002147483647", BN, 0, 2147483647},
      {"2147483648", BN, 6100, 0},
      {"-2147483648", BN, 0, INT32_MIN},
      {"- 2147483648", BZ, 0, INT32_MIN},
      {"-2147483649", BN, 6100, 0},
      {"99999999999999999999", BN, 6100, 0},
      {"99999999999999999999x", BN, 6101, 0},  // not an integer before too large
  };
  for (const IntegerCase& c : cases) {
    // The length is passed explicitly and comes from strlen, so a table field cannot hold a NUL
    // character.
    IntegerConversion got =
        read_integer_field(c.field, static_cast<int>(std::strlen(c.field)), c.blanks);
    EXPECT_EQ(got.error, c.error) << '"' << c.field << '"';
    if (c.error == 0) {
      EXPECT_EQ(got.value, c.value) << '"' << c.field << '"';
    }
  }
}

// The second argument is the item's size in bytes. Each bound is paired with its first value
// outside, except at -32768 and at 4 bytes, where INT32_MIN only has to be accepted.
TEST(IntegerField, ranges_of_short_items) {
  EXPECT_TRUE(fits_integer_item(127, 1));
  EXPECT_TRUE(fits_integer_item(-128, 1));
  EXPECT_FALSE(fits_integer_item(128, 1));
  EXPECT_FALSE(fits_integer_item(-129, 1));
  EXPECT_TRUE(fits_integer_item(32767, 2));
  EXPECT_TRUE(fits_integer_item(-32768, 2));
  EXPECT_FALSE(fits_integer_item(32768, 2));
  EXPECT_TRUE(fits_integer_item(INT32_MIN, 4));
}

// The expected value is the 8-byte result. Write -0.0 where a minus sign must survive on a zero,
// because the comparison tells it from 0.0.
struct RealCase {
  const char* field;
  int32_t d;
  int32_t k;
  FieldBlanks blanks;
  int error;
  double value;
};

// The characters read come from the field and length parameters; c.field serves only as the label
// in failure messages. This lets long generated fields carry a short description in the table row.
void expect_real_case(const RealCase& c, const char* field, int length) {
  DoubleConversion wide = read_double_field(field, length, c.d, c.k, c.blanks);
  EXPECT_EQ(wide.error, c.error) << '"' << c.field << "\" d=" << c.d << " k=" << c.k;
  if (c.error == 0) {
    // Comparing bits rather than using == catches a lost sign on zero and a last-bit rounding
    // error alike.
    EXPECT_EQ(std::bit_cast<uint64_t>(wide.value), std::bit_cast<uint64_t>(c.value))
        << '"' << c.field << "\" d=" << c.d << " k=" << c.k << ": " << wide.value;
  }
}

// Under BZ a blank in the exponent is a digit too: "1.5E2 " has exponent 20, "1.5E 2" has 02, and
// "1.5E " has 0, whereas a bare "1.5E" has no exponent digit and gives 6103. Too small a value
// becomes zero without error, as with d of 2147483647; too large a one gives 6102. A k of
// INT32_MIN scales by 10^2147483648, an exponent that does not fit 32 bits, so negating k needs a
// wider type.
TEST(RealField, implied_fraction_point_blanks_and_exponents) {
  const RealCase cases[] = {
      // Without a point the last d digits are the fraction; a point overrides d.
      {"12345", 2, 0, BN, 0, 123.45},
      {"123.45", 1, 0, BN, 0, 123.45},
      {"  1.5", 3, 0, BN, 0, 1.5},
      {"-12", 1, 0, BN, 0, -1.2},
      {"5", 3, 0, BN, 0, 0.005},
      // Blanks after the first character: dropped under BN, zeros under BZ, also as
      // digits of the implied fraction.
      {"1 5", 0, 0, BN, 0, 15.0},
      {"1 5", 0, 0, BZ, 0, 105.0},
      {"15  ", 1, 0, BN, 0, 1.5},
      {"15  ", 1, 0, BZ, 0, 150.0},
      // Exponents: a letter E, D or Q in either case, or a sign alone.
      {"1.5E2", 0, 0, BN, 0, 150.0},
      {"1.5e2", 0, 0, BN, 0, 150.0},
      {"1.5D2", 0, 0, BN, 0, 150.0},
      {"1.5d+2", 0, 0, BN, 0, 150.0},
      {"1.5Q2", 0, 0, BN, 0, 150.0},
      {"1.5q-2", 0, 0, BN, 0, 0.015},
      {"1.5+2", 0, 0, BN, 0, 150.0},
      {"1.5-2", 0, 0, BN, 0, 0.015},
      {"15E1", 1, 0, BN, 0, 15.0},  // the implied fraction applies to the mantissa
      {"1.5E 2", 0, 0, BN, 0, 150.0},
      {"1.5E 2", 0, 0, BZ, 0, 150.0},
      {"1.5E2 ", 0, 0, BN, 0, 150.0},
      {"1.5E2 ", 0, 0, BZ, 0, 1.5e20},
      {"1.5E ", 0, 0, BZ, 0, 1.5},
      {"1.5E-  ", 0, 0, BZ, 0, 1.5},
      // Nothing but blanks, or a sign alone, is zero.
      {"", 2, 0, BN, 0, 0.0},
      {"     ", 2, 0, BZ, 0, 0.0},
      {" -  ", 2, 0, BN, 0, -0.0},
      {" -  ", 2, 0, BZ, 0, -0.0},
      {"-0.0", 2, 0, BN, 0, -0.0},
      // Not the form of a real.
      {".", 0, 0, BN, 6103, 0},
      {"-.", 0, 0, BN, 6103, 0},
      {"E5", 0, 0, BN, 6103, 0},
      {"1.5E", 0, 0, BN, 6103, 0},
      {"1.5E+", 0, 0, BN, 6103, 0},
      {"1.5-", 0, 0, BN, 6103, 0},
      {"1.2.3", 0, 0, BN, 6103, 0},
      {"1,5", 0, 0, BN, 6103, 0},
      {"1E2.5", 0, 0, BN, 6103, 0},
      {"1E2E3", 0, 0, BN, 6103, 0},
      {"1.5X", 0, 0, BN, 6103, 0},
      {"+-1", 0, 0, BN, 6103, 0},
      // Ranges, and exponents far beyond them.
      {"1E400", 0, 0, BN, 6102, 0},
      {"1E99999999999999999", 0, 0, BN, 6102, 0},
      {"1E-99999999999999999", 0, 0, BN, 0, 0.0},
      {"12345", 2147483647, 0, BN, 0, 0.0},
      {"1", 0, INT32_MIN, BN, 6102, 0},
  };
  for (const RealCase& c : cases)
    expect_real_case(c, c.field, static_cast<int>(std::strlen(c.field)));
}

TEST(RealField, scale_factor_divides_only_a_value_without_exponent) {
  const RealCase cases[] = {
      {"12345", 2, 2, BN, 0, 1.2345}, {"12345", 2, -2, BN, 0, 12345.0},
      {"1.5", 0, 1, BN, 0, 0.15},     {"1.5", 0, -1, BN, 0, 15.0},
      {"1.5E2", 0, 3, BN, 0, 150.0},  {"1.5-2", 0, 3, BN, 0, 0.015},
  };
  for (const RealCase& c : cases)
    expect_real_case(c, c.field, static_cast<int>(std::strlen(c.field)));
}

// In the 30-digit field the first 24 digits end in 1234 and the 25th is 5, so the kept digits end
// in 1235.
TEST(RealField, significant_digits_round_half_up_by_the_25th) {
  // 24 digits kept, the 25th a 5: the 24th goes up.
  const RealCase thirty = {"123456789012345678901234567890", 0, 0, BN, 0,
                           1.23456789012345678901235e29};
  expect_real_case(thirty, thirty.field, 30);
  // Leading zeros are not significant, however many; digits after the 25th only scale.
  std::string zeros_then_one = std::string(1000, '0') + "1";
  const RealCase leading = {"1000 zeros, 1", 0, 0, BN, 0, 1.0};
  expect_real_case(leading, zeros_then_one.data(), static_cast<int>(zeros_then_one.size()));
  std::string one_then_zeros = "1" + std::string(1000, '0');
  // The digits alone denote 10^1000, beyond the 8-byte range, and d of 1000 brings them back to 1.
  // The range may therefore be judged only after the implied fraction is applied.
  const RealCase trailing = {"1, 1000 zeros", 1000, 0, BN, 0, 1.0};
  expect_real_case(trailing, one_then_zeros.data(), static_cast<int>(one_then_zeros.size()));
  // Under BZ the trailing blanks count as mantissa digits, so they must be scaled exactly like the
  // 1000 zeros above.
  const RealCase trailing_blanks = {"1, 1000 blanks", 1000, 0, BZ, 0, 1.0};
  std::string one_then_blanks = "1" + std::string(1000, ' ');
  expect_real_case(trailing_blanks, one_then_blanks.data(),
                   static_cast<int>(one_then_blanks.size()));
}

// The range check comes before narrowing: 3.4028235E+38 would round to the largest 4-byte value if
// simply cast, yet it gives 6104. Values past the 8-byte range keep their own number, 6102. At the
// low end the smallest 4-byte value is about 1.4E-45, so 1E-45 rounds up to it and 7E-46, just
// under half of it, goes to zero; -1E-50 keeps its sign.
TEST(RealField, four_byte_values_round_from_the_eight_byte_value) {
  struct Case {
    const char* field;
    int32_t d;
    int error;
    uint32_t bits;
  };
  const Case cases[] = {
      {"0.1", 0, 0, 0x3DCCCCCD},
      {"16777217", 0, 0, 0x4B800000},  // the tie goes to the even value
      {"16777219", 0, 0, 0x4B800002},
      {"1E-45", 0, 0, 0x00000001},
      {"7E-46", 0, 0, 0x00000000},
      {"-1E-50", 0, 0, 0x80000000},
      {"3.4028234663852886E+38", 0, 0, 0x7F7FFFFF},
      {"3.4028235E+38", 0, 6104, 0},  // its 8-byte value passes the bound
      {"1E39", 0, 6104, 0},
      {"1E400", 0, 6102, 0},
  };
  for (const Case& c : cases) {
    const std::string field = c.field;
    RealConversion got = read_real_field(field.data(), static_cast<int>(field.size()), c.d, 0, BN);
    EXPECT_EQ(got.error, c.error) << field;
    if (c.error == 0) {
      EXPECT_EQ(std::bit_cast<uint32_t>(got.value), c.bits) << field;
    }
  }
}

// Characters after the T or F are not examined, so "TX" is true. Blanks are skipped only before
// the point, which makes ". T" an error, and a blank field is an error here, not a default value.
TEST(LogicalField, optional_point_then_t_or_f) {
  struct Case {
    const char* field;
    int error;
    bool value;
  };
  const Case cases[] = {
      {"T", 0, true},       {"  .TRUE.", 0, true}, {"true", 0, true},     {" .t", 0, true},
      {"TX", 0, true},      {"f", 0, false},       {".false.", 0, false}, {"   F", 0, false},
      {"", 6513, false},    {"   ", 6513, false},  {"X", 6513, false},    {"..T", 6513, false},
      {". T", 6513, false}, {"1", 6513, false},
  };
  for (const Case& c : cases) {
    LogicalConversion got = read_logical_field(c.field, static_cast<int>(std::strlen(c.field)));
    EXPECT_EQ(got.error, c.error) << '"' << c.field << '"';
    if (c.error == 0) {
      EXPECT_EQ(got.value, c.value) << '"' << c.field << '"';
    }
  }
}

// The field is first taken as padded to its width, then its rightmost characters are kept:
// "ABCDEF" with width 8 is "ABCDEF  ", whose last 4 characters are "EF  ". A target longer than
// the width gets further blanks on the right.
TEST(CharacterField, rightmost_characters_or_padded_with_blanks) {
  struct Case {
    const char* field;
    int32_t width;  // the field's characters, then blanks of a short record
    int32_t target_length;
    const char* stored;
  };
  const Case cases[] = {
      {"ABC", 3, 5, "ABC  "},   {"ABCDEFG", 7, 5, "CDEFG"}, {"ABCDE", 5, 5, "ABCDE"},
      {"", 0, 3, "   "},        {"AB", 4, 3, "B  "},        {"AB", 4, 6, "AB    "},
      {"ABCDEF", 8, 4, "EF  "}, {"", 9, 2, "  "},
  };
  for (const Case& c : cases) {
    // The array must stay longer than the largest target_length in the table, now 6, because the
    // character just past the target is checked afterwards.
    char target[8];
    std::memset(target, '#', sizeof target);
    read_character_field(c.field, static_cast<int>(std::strlen(c.field)), c.width, target,
                         c.target_length);
    // The target has no terminating NUL, so the string is built from an explicit length.
    EXPECT_EQ(std::string(target, static_cast<size_t>(c.target_length)), c.stored)
        << c.field << ' ' << c.width;
    EXPECT_EQ(target[c.target_length], '#') << "written past the target for " << c.field;
  }
}

// Overflow depends on the significant bits, not the digit count: "0000000001" fits one byte, while
// octal 400 is 256 and gives 6515. The long octal row is a 1 and 21 sevens, 1 + 63 = 64 bits,
// exactly filling 8 bytes.
TEST(BitsField, digits_of_the_base_into_the_item_bytes) {
  struct Case {
    const char* field;
    BitDigits base;
    FieldBlanks blanks;
    int32_t size;
    int error;
    uint64_t value;  // the bytes as a little-endian number
  };
  constexpr BitDigits Z = BitDigits::hexadecimal;
  constexpr BitDigits O = BitDigits::octal;
  constexpr BitDigits B = BitDigits::binary;
  const Case cases[] = {
      {"1F", Z, BN, 4, 0, 0x1F},
      {"  ff", Z, BN, 1, 0, 0xFF},
      {"12345678", Z, BN, 4, 0, 0x12345678},
      {"FFFFFFFF", Z, BN, 4, 0, 0xFFFFFFFF},
      {"0000000001", Z, BN, 1, 0, 1},
      {"", Z, BN, 4, 0, 0},
      {"1 F", Z, BZ, 2, 0, 0x10F},
      {"100", Z, BN, 1, 6515, 0},
      {"1FFFFFFFF", Z, BN, 4, 6515, 0},
      {"G", Z, BN, 4, 6514, 0},
      {"-1", Z, BN, 4, 6514, 0},
      {"377", O, BN, 1, 0, 0xFF},
      {"400", O, BN, 1, 6515, 0},
      {"1777777777777777777777", O, BN, 8, 0, 0xFFFFFFFFFFFFFFFF},
      {"8", O, BN, 4, 6514, 0},
      {"1 1", B, BN, 1, 0, 3},
      {"1 1", B, BZ, 1, 0, 5},
      {"2", B, BN, 1, 6514, 0},
      {"100000000", B, BN, 1, 6515, 0},
  };
  for (const Case& c : cases) {
    // Eight bytes for the largest item plus one guard byte; a larger size in the table needs a
    // larger array.
    unsigned char bytes[9];
    std::memset(bytes, 0xAA, sizeof bytes);
    int error = read_bits_field(c.field, static_cast<int>(std::strlen(c.field)), c.base, c.blanks,
                                bytes, c.size);
    EXPECT_EQ(error, c.error) << c.field;
    uint64_t value = 0;
    // Starting at the highest index makes the last byte the most significant on any host: bytes 78
    // 56 34 12 give 0x12345678.
    for (int i = c.size - 1; i >= 0; --i) value = value << 8 | bytes[i];
    if (c.error == 0) {
      EXPECT_EQ(value, c.value) << c.field;
    } else {
      // A faulty field must leave the item as it was, so the reader may not store bytes before the
      // whole field has proved valid and in range.
      for (int i = 0; i < c.size; ++i)
        EXPECT_EQ(bytes[i], 0xAA) << "changed by a faulty field " << c.field;
    }
    EXPECT_EQ(bytes[c.size], 0xAA) << "written past the item for " << c.field;
  }
}

}  // namespace
}  // namespace recio
