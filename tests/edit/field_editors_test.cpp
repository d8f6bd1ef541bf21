/*
 * Pins the exact characters that the numeric, logical, character and bit editors put into an
 * output field. Each case runs an editor into a FieldText and turns that into a string. For I, F,
 * E, D, G, EN, ES and L, place_field then applies the width; A, Z, O and B take the width in the
 * editor and bring their blanks along. Rows of 4-byte reals are also run through the whole-field
 * route of scaled_fixed_field.h wherever it accepts them, so both routes must agree. The remaining
 * cases push widths, digit counts and scale factors to the ends of the 32-bit range, where a text
 * must stay within 520 characters and report an overflow instead.
 */
#include "recio/edit/fast_routes/scaled_fixed_field.h"
#include "recio/edit/field_editors.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace recio {
namespace {

constexpr int32_t int_max = std::numeric_limits<int32_t>::max();
constexpr int32_t int_min = std::numeric_limits<int32_t>::min();

// Rows name values by bit pattern where the decimal spelling would hide which neighbour is stored,
// and where no literal exists, as for a particular NaN.
float float_bits(uint32_t bits) { return std::bit_cast<float>(bits); }
double double_bits(uint64_t bits) { return std::bit_cast<double>(bits); }

// The field as it lands in the record: owed blanks, then the characters.
std::string placed(const FieldText& text, int32_t w) {
  // edit_integer and edit_logical are not told the width, so a text too wide for w can become
  // asterisks no earlier than here.
  const PlacedField field = place_field(text, w);
  return std::string(static_cast<size_t>(field.blanks), ' ') + std::string(field.chars, static_cast<size_t>(field.length));
}

// A, Z, O and B fields carry their own blanks.
std::string self_placed(const FieldText& text) {
  // No width is passed: the editor has already worked out the blanks, including the default width
  // when the format gave none.
  return std::string(static_cast<size_t>(text.leading_blanks), ' ') + std::string(text.chars, static_cast<size_t>(text.length));
}

std::string blanks_then_asterisks(int blanks, int asterisks) {
  return std::string(static_cast<size_t>(blanks), ' ') + std::string(static_cast<size_t>(asterisks), '*');
}

// These builders fill RealEditing by position: kind, w, d, e, k, plus sign, exponent letter. A
// change in the order of its fields would shift the numbers in every row below.
RealEditing F(int32_t w, int32_t d, int32_t k = 0) { return {RealDescriptor::fixed, w, d, 2, k, false, 'E'}; }
RealEditing E(int32_t w, int32_t d, int32_t e = 2, int32_t k = 0) {
  return {RealDescriptor::exponent, w, d, e, k, false, 'E'};
}
RealEditing D(int32_t w, int32_t d) { return {RealDescriptor::double_exponent, w, d, 2, 0, false, 'D'}; }
RealEditing G(int32_t w, int32_t d, int32_t e = 2, int32_t k = 0) {
  return {RealDescriptor::general, w, d, e, k, false, 'E'};
}
RealEditing EN(int32_t w, int32_t d, int32_t e = 2) { return {RealDescriptor::engineering, w, d, e, 0, false, 'E'}; }
RealEditing ES(int32_t w, int32_t d, int32_t e = 2, int32_t k = 0) {
  return {RealDescriptor::scientific, w, d, e, k, false, 'E'};
}
// Works on its own copy, so it can wrap any builder call, as in with_plus(F(6, 2)).
RealEditing with_plus(RealEditing how) {
  how.plus_sign = true;
  return how;
}
RealEditing with_letter(RealEditing how, char letter) {
  how.exponent_letter = letter;
  return how;
}

// The type of the argument decides how many significant digits may show: 7 for float, 16 for
// double. A row must therefore pass 1.0e10f or 1.0e10 on purpose.
template <typename Real>
std::string real_field(Real value, const RealEditing& how) {
  FieldText text;
  edit_real(value, how, text);
  return placed(text, how.w);
}

// ---------------------------------------------------------------------------------------
// I

struct IntegerRow {
  int32_t value;
  int32_t w;
  // Fewest digits to show, filled up with zeros on the left. With 0 the value zero shows no digit
  // at all, and so no sign either.
  int32_t m;
  bool plus_sign;
  const char* field;
};

TEST(IntegerEditing, FieldsRightJustifiedOrAsterisks) {
  const IntegerRow rows[] = {
      // I3 shows exactly -99 to 999
      {0, 3, 1, false, "  0"},
      {5, 3, 1, false, "  5"},
      {-5, 3, 1, false, " -5"},
      {42, 3, 1, false, " 42"},
      {999, 3, 1, false, "999"},
      {-99, 3, 1, false, "-99"},
      {1000, 3, 1, false, "***"},
      {-100, 3, 1, false, "***"},
      // minimum digits
      {5, 4, 2, false, "  05"},
      {-5, 4, 2, false, " -05"},
      {0, 3, 0, false, "   "},
      {0, 0, 0, false, ""},
      {7, 3, 0, false, "  7"},
      {0, 3, -4, false, "   "},  // a negative m counts as 0
      // the plus sign stands only before a digit
      {5, 3, 1, true, " +5"},
      {0, 3, 1, true, " +0"},
      {0, 3, 0, true, "   "},
      {-5, 3, 1, true, " -5"},
      {99, 2, 1, true, "**"},
      // extremes of a 32-bit integer
      {int_min, 11, 1, false, "-2147483648"},
      {int_max, 10, 1, false, "2147483647"},
      {int_max, 12, 1, true, " +2147483647"},
      {int_min, 10, 1, false, "**********"},
      // a negative width holds nothing
      {5, -3, 1, false, ""},
  };
  for (const IntegerRow& row : rows) {
    SCOPED_TRACE(row.field);
    FieldText text;
    // The text is made without knowledge of row.w. 1000 is edited as four characters and turns
    // into *** only when it is placed in 3 columns.
    edit_integer(row.value, row.m, row.plus_sign, text);
    EXPECT_EQ(placed(text, row.w), row.field);
  }
}

TEST(IntegerEditing, MinimumDigitsAtTheBufferLimit) {
  FieldText text;
  // One minus sign and 519 digits make 520 characters. One more digit would not fit, which is what
  // the loop below asks for.
  edit_integer(-1, 519, false, text);  // sign and 519 digits fill the buffer exactly
  ASSERT_EQ(text.overflow, FieldOverflow::none);
  EXPECT_EQ(std::string(text.chars, text.length), "-" + std::string(518, '0') + "1");

  // With the plus sign, m = 520 needs 521 characters, the smallest overflow. int_max checks that
  // adding the sign to the digit count does not wrap around.
  for (int32_t m : {520, 521, int_max}) {
    SCOPED_TRACE(m);
    edit_integer(1, m, true, text);
    EXPECT_EQ(text.overflow, FieldOverflow::too_long_for_buffer);
    // A text that overflowed the buffer is placed as 520 asterisks even when the width is only 3.
    // Wider fields get blanks for the rest: 600 - 520 = 80.
    EXPECT_EQ(placed(text, 3), blanks_then_asterisks(0, 520));
    EXPECT_EQ(placed(text, 600), blanks_then_asterisks(80, 520));
    // The counts are compared directly, since building this field as a string would take 2^31 - 1
    // characters.
    const PlacedField widest = place_field(text, int_max);
    EXPECT_EQ(widest.blanks, int_max - 520);
    EXPECT_EQ(widest.length, 520);
  }
}

// ---------------------------------------------------------------------------------------
// F

struct FloatRow {
  float value;
  // Its w serves twice: as the width for place_field and as the number of characters compared on
  // the whole-field route.
  RealEditing how;
  const char* field;
};

// Every row is checked by edit_real and place_field, and by the whole-field route where
// that takes the value.
void expect_float_rows(const std::vector<FloatRow>& rows) {
  for (const FloatRow& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.value << " -> '" << row.field << "'");
    EXPECT_EQ(real_field(row.value, row.how), row.field);
    char whole[fixed_field_word_room];
    FixedFieldWord prepared;
    // The value is edited only after the descriptor was accepted, as prepared has no use
    // otherwise. A refusal by either step is no failure here; which rows must be taken is pinned
    // by FieldWordTakesShortFieldsAndLeavesTheRest.
    if (prepare_fixed_field_word(row.how, prepared) && edit_fixed_field_word(row.value, prepared, whole)) {
      // This route delivers blanks and asterisks itself, so exactly w characters are compared and
      // place_field plays no part.
      EXPECT_EQ(std::string(whole, static_cast<size_t>(row.how.w)), row.field) << "whole field";
    }
  }
}

TEST(FixedEditing, FieldWordTakesShortFieldsAndLeavesTheRest) {
  struct Row {
    float value;
    RealEditing how;
    bool taken;
  };
  const float infinity = std::numeric_limits<float>::infinity();
  // The size limit is applied before rounding. 9.999996 under F7.5 scales to about 999999.6, which
  // is below 10^6, so it is taken although it rounds to 1000000 and ends as asterisks. 10.0 under
  // F8.5 scales to exactly 10^6 and is left.
  const Row rows[] = {
      {1.5f, F(7, 5), true},
      {-0.0f, F(7, 5), true},
      {float_bits(0x00000001), F(7, 5), true},  // the smallest subnormal: zero
      {float_bits(0x411ffffc), F(7, 5), true},  // comes out as 10.00000: asterisks
      {2.5f, F(1, 0), true},
      {infinity, F(7, 5), false},
      {std::numeric_limits<float>::quiet_NaN(), F(7, 5), false},
      {1.5f, F(8, 3, 1), false},    // scale factor
      {1.5f, F(9, 3), false},       // wider than one word
      {1.5f, F(3, 3), false},       // d >= w: never fits
      {10.0f, F(8, 5), false},      // 10^6 or more after scaling
      {16777216.0f, F(8, 0), false},
      {1.5f, E(8, 3), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.value << " under w " << row.how.w << " d " << row.how.d);
    char whole[fixed_field_word_room];
    FixedFieldWord prepared;
    // Either step may refuse. Infinity and NaN come with F(7, 5), a descriptor that is accepted
    // for 1.5, so for them it is the value step that must say no.
    EXPECT_EQ(prepare_fixed_field_word(row.how, prepared) && edit_fixed_field_word(row.value, prepared, whole),
              row.taken);
  }
}

// Rounding starts from the stored value, not from the decimal one meant. 9.99999427 scales to
// 999999.427 and shows as 9.99999, while 9.99999523 scales to 999999.523, rounds to 10.00000 and
// needs 8 columns. No zero is written before the point, which is why -.50000 just fits in 7
// columns and -1.00000 does not.
TEST(FixedEditing, F7_5OfFourByteReals) {
  expect_float_rows({
      {float_bits(0x3dfcd6e9), F(7, 5), " .12346"},  // 0.12345678
      {1.5f, F(7, 5), "1.50000"},
      {float_bits(0x411ffffa), F(7, 5), "9.99999"},  // 9.999994, stored 9.99999427...
      {float_bits(0x411ffffc), F(7, 5), "*******"},  // 9.999996 comes out as 10.00000
      {float_bits(0x411ffffb), F(7, 5), "*******"},  // 9.999995, stored 9.99999523...
      {10.0f, F(7, 5), "*******"},
      {-0.5f, F(7, 5), "-.50000"},
      {float_bits(0xbf7fffac), F(7, 5), "-.99999"},  // -0.999995, stored -0.99999499...
      {-1.0f, F(7, 5), "*******"},
      {0.0f, F(7, 5), " .00000"},
      {-0.0f, F(7, 5), " .00000"},
      {float_bits(0x368637bd), F(7, 5), " .00000"},  // 0.000004
      {float_bits(0xb68637bd), F(7, 5), " .00000"},  // -0.000004 loses its minus
      {float_bits(0x3727c5ac), F(7, 5), " .00001"},  // 0.00001, stored 0.0000099999997...
  });
}

TEST(FixedEditing, F5_2OfFourByteReals) {
  expect_float_rows({
      {1.0f, F(5, 2), " 1.00"},
      {-1.0f, F(5, 2), "-1.00"},
      {float_bits(0x4145851f), F(5, 2), "12.35"},  // 12.345, stored 12.34500026...
      {0.125f, F(5, 2), "  .13"},                  // exact halfway: up
      {0.5f, F(5, 2), "  .50"},
      {-0.5f, F(5, 2), " -.50"},
      {float_bits(0x3ba3d70a), F(5, 2), "  .00"},  // 0.005, stored just below
      {float_bits(0xbba71de7), F(5, 2), " -.01"},  // -0.0051
      {float_bits(0xbb83126f), F(5, 2), "  .00"},  // -0.004 loses its minus
      {float_bits(0x42c7fcee), F(5, 2), "99.99"},  // 99.994
      {float_bits(0x42c7fd71), F(5, 2), "*****"},  // 99.995 comes out as 100.00
      {100.0f, F(5, 2), "*****"},
      {float_bits(0xc11feb85), F(5, 2), "-9.99"},  // -9.995, stored -9.99499988...
      {float_bits(0xc11fef9e), F(5, 2), "*****"},  // -9.996 comes out as -10.00
      {-10.0f, F(5, 2), "*****"},
  });
}

// With d = 0 a value below one shows the digit 0 before the point, which would otherwise stand
// alone. Places beyond the seventh significant digit are filled with zeros: 1234.5678 keeps
// 1234.568 and gets three zeros to reach d = 6.
TEST(FixedEditing, NoFractionDigitsAndSevenSignificantDigits) {
  expect_float_rows({
      {float_bits(0x3e99999a), F(5, 0), "   0."},  // 0.3
      {float_bits(0x3f333333), F(5, 0), "   1."},  // 0.7
      {2.5f, F(5, 0), "   3."},
      {-2.5f, F(5, 0), "  -3."},                    // ties away from zero
      {float_bits(0xbe99999a), F(5, 0), "   0."},  // -0.3 loses its minus
      {0.0f, F(2, 0), "0."},
      {float_bits(0x449a522b), F(15, 6), "    1234.568000"},  // 1234.5678: 7 digits, then zeros
      {float_bits(0x3dcccccd), F(12, 10), " .1000000000"},    // 0.1f is 0.10000000149...
      {16777216.0f, F(10, 0), " 16777220."},                  // 2^24: the eighth digit is not shown
  });
}

// Under F the scale factor multiplies the shown value by 10^k, so 1.5 shows as 15.000 with k = 1
// and as .150 with k = -1. When a plus sign is asked for, a negative value that rounds to zero
// gets the plus, just as zero does.
TEST(FixedEditing, ScaleFactorAndPlusSign) {
  expect_float_rows({
      {1.5f, F(8, 3, 1), "  15.000"},
      {1.5f, F(8, 3, -1), "    .150"},
      {1.5f, F(8, 3, int_min), "    .000"},  // scaled below the last place: zero
      {1.0f, with_plus(F(6, 2)), " +1.00"},
      {0.0f, with_plus(F(6, 2)), "  +.00"},
      {float_bits(0xbb83126f), with_plus(F(6, 2)), "  +.00"},  // -0.004 shows as +.00
      {1.0f, with_plus(F(4, 2)), "****"},
  });
}

// These go through real_field because FloatRow holds a float, which would round 0.1 to 4 bytes
// before it is edited. With 17 places asked for, the last one is a filled-in 0 and not the
// seventeenth digit, 1.
TEST(FixedEditing, EightByteRealsKeepSixteenDigits) {
  // 0.1 has the digits 10000000000000001 (p = 0); the seventeenth is never shown.
  EXPECT_EQ(real_field(0.1, F(20, 17)), "  .10000000000000000");
  EXPECT_EQ(real_field(0.1, F(20, 15)), "    .100000000000000");
  EXPECT_EQ(real_field(0.125, F(5, 2)), "  .13");
  EXPECT_EQ(real_field(-0.0, F(5, 2)), "  .00");
}

// The marker takes the whole width: points fill it up and a narrow field cuts it short, so
// asterisks never appear. Both infinities read alike, and a requested plus sign changes nothing. E
// and G fields follow the same rule as F.
TEST(FixedEditing, NonFiniteMarkersFillOrCutTheWidth) {
  const float infinity = std::numeric_limits<float>::infinity();
  expect_float_rows({
      {infinity, F(7, 5), "1#INF.."},
      {-infinity, F(7, 5), "1#INF.."},
      {infinity, F(3, 1), "1#I"},
      {infinity, with_plus(F(5, 1)), "1#INF"},
      {float_bits(0x7fc00000), F(8, 2), "1#QNAN.."},
      {float_bits(0xffc00000), F(7, 5), "1#IND.."},  // the NaN of an invalid operation
      {infinity, E(9, 2), "1#INF...."},
      {infinity, G(6, 2), "1#INF."},
      {infinity, F(0, 2), ""},
  });
  // The highest fraction bit is clear in this pattern, which marks a signalling NaN; the pattern
  // of the next line has it set, along with the sign bit.
  EXPECT_EQ(real_field(double_bits(0x7ff0000000000001), F(7, 2)), "1#SNAN.");
  EXPECT_EQ(real_field(double_bits(0xfff8000000000000), F(4, 2)), "1#IN");
}

TEST(FixedEditing, FieldsBeyondTheBufferAreReportedNotWritten) {
  // Each row but one needs more than 520 characters. 0.5 with a plus sign and d = 519 takes 1 + 1
  // + 519 = 521, the closest miss. Infinity overflows because its marker is filled up to w = 600.
  // Rows with int_max in two places also check that d, e and k can be combined without leaving the
  // 32-bit range.
  const struct {
    float value;
    RealEditing how;
  } rows[] = {
      {1.0f, F(600, 530)},       // 531 digit positions
      {0.5f, with_plus(F(600, 519))},  // sign, point and 519 digits
      {1.0e-30f, F(600, 1000)},  // point, 29 zeros and 971 digits
      {0.0f, F(600, int_max)},
      {1.0f, F(600, 2, int_max)},
      {1.0f, F(600, 2, int_min + 1)},  // shown as zero: point and 2 zeros, fits
      {std::numeric_limits<float>::infinity(), F(600, 1)},
      {1.5f, E(600, 2, int_max)},
      {1.5f, E(600, 2, 2, int_max)},
      {1.5f, E(600, 2, 2, int_min)},
      {1.5f, E(600, int_max, 2, int_max)},
      {1.5f, G(600, 3, int_max)},
      {1.5f, EN(600, int_max)},
      {1.5f, ES(600, 519)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << "d " << row.how.d << " e " << row.how.e << " k " << row.how.k);
    FieldText text;
    edit_real(row.value, row.how, text);
    // The exception: scaling by 10^(int_min + 1) leaves zero, whose .00 takes 3 of the 600
    // columns. Hence the 597 blanks and no overflow.
    if (row.how.k == int_min + 1) {
      EXPECT_EQ(placed(text, row.how.w), std::string(597, ' ') + ".00");
      continue;
    }
    EXPECT_EQ(text.overflow, FieldOverflow::too_long_for_buffer);
    EXPECT_EQ(placed(text, row.how.w), blanks_then_asterisks(80, 520));
  }

  FieldText text;
  // One point and 519 zeros make 520, as no zero stands before the point.
  edit_real(0.0f, F(600, 519), text);  // point and 519 zeros fill the buffer exactly
  EXPECT_EQ(text.overflow, FieldOverflow::none);
  EXPECT_EQ(placed(text, 600), std::string(80, ' ') + "." + std::string(519, '0'));
}

// ---------------------------------------------------------------------------------------
// E, D, G, EN, ES

TEST(ExponentEditing, DigitsAfterThePointAndTheScaleFactor) {
  // The scale factor moves the point and lowers the exponent by k, so the value stays the same:
  // .1500E+01 becomes 15.000E-01 with k = 2 and .0150E+02 with k = -1. A positive k shows d + 1
  // significant digits, a negative one d + k of them after the leading zeros. Zero shows the
  // exponent 0 whatever k is.
  expect_float_rows({
      {1.5f, E(12, 4), "   .1500E+01"},
      {-1.5f, E(12, 4), "  -.1500E+01"},
      {0.0009765625f, E(12, 4), "   .9766E-03"},
      {0.0f, E(12, 4), "   .0000E+00"},
      {float_bits(0x4479f99a), E(10, 3), "  .100E+04"},  // 999.9: the carry moves the exponent
      {1.5f, with_plus(E(12, 4)), "  +.1500E+01"},
      {1.5f, E(8, 4), "********"},
      // kP: i = k digits before the point
      {1.5f, E(12, 4, 2, 1), "  1.5000E+00"},
      {1.5f, E(12, 4, 2, 2), "  15.000E-01"},
      {1.5f, E(12, 4, 2, -1), "   .0150E+02"},
      {0.0f, E(12, 4, 2, 1), "  0.0000E+00"},
  });
  EXPECT_EQ(real_field(0.0f, E(6, 0)), "0.E+00");  // i and s both 0: the digit 0 is written
}

// e is the exact number of exponent digits, filled up with zeros. With e = 2 a three-digit
// exponent takes the place of the letter, as in +101. With e = 1 the exponent 11 gets no such help
// and the field becomes asterisks, as it does for e of 0 or less.
TEST(ExponentEditing, ExponentWidthAndTheDroppedLetter) {
  expect_float_rows({
      {1.5f, E(12, 4, 3), "  .1500E+001"},
      {1.5f, E(10, 3, 1), "   .150E+1"},
      {1.0e10f, E(10, 3, 1), "**********"},  // exponent 11 needs 2 digits
      {1.5f, E(10, 3, 0), "**********"},
      {1.5f, E(10, 3, -2), "**********"},
      {1.5f, with_letter(E(12, 4), 'D'), "   .1500D+01"},
      {1.5f, D(12, 4), "   .1500D+01"},
  });
  // Exponents of three digits need 8-byte reals, as a float ends near 3.4E+38. With the form 0.1 *
  // 10^x, 1.0e-100 has the exponent -99 and still keeps its letter; 1.0e-101 is the first power of
  // ten below it to lose it.
  EXPECT_EQ(real_field(1.0e100, E(12, 4)), "   .1000+101");
  EXPECT_EQ(real_field(1.0e-100, E(12, 4)), "   .1000E-99");
  EXPECT_EQ(real_field(1.0e-101, E(12, 4)), "   .1000-100");
  EXPECT_EQ(real_field(1.0e-101, E(12, 4, 3)), "  .1000E-100");

  FieldText text;
  // The width of 600 has ample room, so the overflow here tells of the exponent alone. It is
  // placed the same way as a text too long for the buffer.
  edit_real(1.0e10f, E(600, 3, 1), text);
  EXPECT_EQ(text.overflow, FieldOverflow::exponent_does_not_fit);
  EXPECT_EQ(placed(text, 600), blanks_then_asterisks(80, 520));
}

// With p digits before the point, the fixed form applies for p from 0 to d; it shows d - p places
// and then e + 2 blanks. 1.5 under G12.4 has p = 1, hence three places and four blanks. 9999.6 has
// p = 4 and stays in the fixed form although it rounds to 10000; a test after the carry would see
// p = 5 and choose the exponent form. The blanks count toward the width, so 1.000 needs 9 columns
// and fails in 8.
TEST(GeneralEditing, FixedFormWithTrailingBlanksElseExponentForm) {
  expect_float_rows({
      {1.5f, G(12, 4), "   1.500    "},
      {-1.5f, G(12, 4), "  -1.500    "},
      {0.5f, G(12, 4), "   .5000    "},
      {0.0f, G(12, 4), "   .0000    "},
      {1.5f, G(12, 4, 3), "  1.500     "},
      {1.0f, G(8, 4), "********"},
      {float_bits(0x3d4ccccd), G(12, 4), "   .5000E-01"},  // 0.05: p below 0
      {12345.0f, G(12, 4), "   .1235E+05"},                // p above d
      {float_bits(0x461c3e66), G(12, 4), "  10000.    "},  // 9999.6: p tested before the carry
      // the scale factor acts in the exponent form only
      {1.5f, G(12, 4, 2, 2), "   1.500    "},
      {float_bits(0x3d4ccccd), G(12, 4, 2, 1), "  5.0000E-02"},
      {float_bits(0x3d4ccccd), with_letter(G(12, 4), 'D'), "   .5000D-01"},
  });
}

// One to three digits stand before the point, and d counts only those after it. A carry can
// therefore add a fourth digit: 999.96 with d = 1 rounds to 1000.0 and has to be rewritten as
// 1.0E+03.
TEST(EngineeringEditing, ExponentAMultipleOfThree) {
  expect_float_rows({
      {1.5f, EN(12, 3), "   1.500E+00"},
      {-1.5f, EN(12, 3), "  -1.500E+00"},
      {12345.0f, EN(12, 3), "  12.345E+03"},
      {123456.0f, EN(12, 2), "  123.46E+03"},
      {0.0009765625f, EN(12, 3), " 976.563E-06"},
      {float_bits(0x4479fd71), EN(9, 1), "  1.0E+03"},  // 999.96 carries into the next power of 1000
      {0.0f, EN(12, 3), "   0.000E+00"},
      {1.5f, EN(11, 3, 3), " 1.500E+000"},
  });
  EXPECT_EQ(real_field(1.0e100, EN(12, 3)), "  10.000E+99");
  EXPECT_EQ(real_field(1.0e102, EN(12, 3)), "   1.000+102");  // 9.99...e101 carries
}

// The exponent is one less than in the E form without a scale factor: 12345 is .1235E+05 there and
// 1.235E+04 here. 9.9996 rounds to 10.000, and the carry goes into the exponent so that one digit
// remains before the point.
TEST(ScientificEditing, OneNonZeroDigitBeforeThePoint) {
  expect_float_rows({
      {1.5f, ES(12, 3), "   1.500E+00"},
      {-1.5f, ES(12, 3), "  -1.500E+00"},
      {12345.0f, ES(12, 3), "   1.235E+04"},
      {0.0009765625f, ES(12, 3), "   9.766E-04"},
      {float_bits(0x411ffe5d), ES(12, 3), "   1.000E+01"},  // 9.9996 carries
      {0.0f, ES(12, 3), "   0.000E+00"},
      {1.5f, ES(12, 3, 2, 2), "   1.500E+00"},  // the scale factor has no effect
      {1.5f, with_plus(ES(12, 3)), "  +1.500E+00"},
  });
  // The three-digit exponent displaces the letter here as well.
  EXPECT_EQ(real_field(1.0e102, ES(12, 3)), "   1.000+102");
}

// Whatever numbers a format holds, no field text runs past the buffer or the width.
TEST(RealEditing, ExtremeDescriptorNumbersStayInsideTheBuffer) {
  // The values crowd around the points where arithmetic or the buffer could give way: both ends of
  // int32_t, zero, the digit limits 7 and 17, and 518 to 521 around the buffer size. Every triple
  // of d, e and k is tried, 3375 for each kind and value.
  const int32_t numbers[] = {int_min, int_min + 1, -520, -1, 0, 1, 2, 3, 7, 17, 518, 519, 520, 521, int_max};
  const RealDescriptor kinds[] = {RealDescriptor::fixed,   RealDescriptor::exponent,    RealDescriptor::double_exponent,
                                  RealDescriptor::general, RealDescriptor::engineering, RealDescriptor::scientific};
  const float values[] = {0.0f, -1.5f, 3.0e38f, float_bits(0x00000001), std::numeric_limits<float>::infinity()};
  FieldText text;
  for (RealDescriptor kind : kinds)
    for (int32_t d : numbers)
      for (int32_t e : numbers)
        for (int32_t k : numbers)
          for (float value : values) {
            // The plus sign is always on, since it costs one more character and so gives the
            // tightest fit.
            const RealEditing how{kind, 7, d, e, k, true, 'E'};
            edit_real(value, how, text);
            ASSERT_GE(text.length, 0);
            ASSERT_LE(text.length, edit_buffer_size);
            for (int32_t w : {int_min, 0, 7, 600, int_max}) {
              const PlacedField field = place_field(text, w);
              ASSERT_GE(field.blanks, 0);
              ASSERT_GE(field.length, 0);
              ASSERT_LE(field.length, edit_buffer_size);
              // The bound is not w alone, because an overflowed text is placed as 520 characters
              // in any narrower width. The sum is taken in 64 bits so that a wrong, huge count of
              // blanks cannot wrap around and pass.
              ASSERT_LE(static_cast<int64_t>(field.blanks) + field.length, std::max<int64_t>(w, 520));
            }
            // The factor lifts the values into the range of three-digit exponents: -1.5 becomes
            // -1.5E+300, and 3.0E+38 goes past the largest double to infinity. Zero stays zero.
            edit_real(static_cast<double>(value) * 1.0e300, how, text);
            ASSERT_LE(text.length, edit_buffer_size);
          }
}

// ---------------------------------------------------------------------------------------
// L, A

TEST(LogicalEditing, LowestOrderByteDecides) {
  // 256 is not zero, yet its lowest byte is, so it shows F; the higher bytes have no say. In 0x1ff
  // that byte is 0xff, which gives T.
  const struct {
    int32_t value;
    int32_t w;
    const char* field;
  } rows[] = {
      {1, 3, "  T"}, {0, 3, "  F"}, {-1, 1, "T"}, {256, 2, " F"}, {0x1ff, 1, "T"}, {1, 0, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    FieldText text;
    edit_logical(row.value, text);
    EXPECT_EQ(placed(text, row.w), row.field);
  }
}

// A field that is too narrow keeps the leftmost characters, so abc in 2 columns is ab. has_w tells
// a missing width from a given one, though a given width of 0 or less ends up with the same
// result.
TEST(CharacterEditing, JustifiedOrCutNeverAsterisks) {
  const struct {
    int32_t w;
    bool has_w;
    const char* field;
  } rows[] = {
      {0, false, "abc"}, {5, true, "  abc"}, {3, true, "abc"}, {2, true, "ab"},
      // a width of 0 or less is no width: A0 is A
      {0, true, "abc"}, {-4, true, "abc"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.field);
    FieldText text;
    edit_character("abc", 3, row.w, row.has_w, text);
    EXPECT_EQ(text.overflow, FieldOverflow::none);
    EXPECT_EQ(self_placed(text), row.field);
  }
}

TEST(CharacterEditing, ItemsLongerThanTheBufferKeepTheirFirst520Characters) {
  std::string item(600, 'x');
  // Marks the 520th character, the last one that fits, so a text cut one place early or late
  // differs from the expected one.
  item[519] = 'y';
  FieldText text;
  // The blanks follow from the full item length, 700 - 600 = 100, and not from the 520 characters
  // kept.
  edit_character(item.data(), 600, 700, true, text);
  EXPECT_EQ(text.overflow, FieldOverflow::too_long_for_buffer);
  EXPECT_EQ(text.leading_blanks, 100);
  EXPECT_EQ(std::string(text.chars, text.length), item.substr(0, 520));

  edit_character(item.data(), 600, 0, false, text);
  EXPECT_EQ(text.overflow, FieldOverflow::too_long_for_buffer);
  EXPECT_EQ(text.length, 520);

  // Cutting to a given width is ordinary A editing and no overflow: with w = 520 the same
  // characters come out as above, but none is reported lost.
  edit_character(item.data(), 600, 520, true, text);  // cut to exactly the buffer
  EXPECT_EQ(text.overflow, FieldOverflow::none);
  EXPECT_EQ(std::string(text.chars, text.length), item.substr(0, 520));
}

// ---------------------------------------------------------------------------------------
// Z, O, B

struct BitsRow {
  // The item as it lies in memory, lowest-order byte first.
  std::vector<unsigned char> bytes;
  BitBase base;
  // Counts only when has_w is true and the value is above 0; otherwise the default width for the
  // item's size and base is used.
  int32_t w;
  bool has_w;
  // Fewest digits to show. It can make a number too wide by itself: FF with m = 4 does not fit in
  // 3 columns.
  int32_t m;
  std::string field;
};

TEST(BitEditing, DigitsWithoutLeadingZerosInTheWidth) {
  const std::vector<unsigned char> int255 = {0xff, 0, 0, 0};
  const std::vector<unsigned char> int5 = {5, 0, 0, 0};
  const std::vector<unsigned char> zero = {0, 0, 0, 0};
  const std::vector<unsigned char> minus1 = {0xff, 0xff, 0xff, 0xff};
  // A default octal width is rounded up because 32 bits do not divide into threes: 11 digits, the
  // first of which holds just two bits, so all bits set gives 37777777777. The default also
  // applies when m is given, so Z0 with m = 4 shows 00FF in 8 columns. Zero with m = 0 leaves the
  // whole field blank.
  const BitsRow rows[] = {
      // default widths: 2 digits a byte for Z, ceil(32 / 3) for O, 8 for B
      {int255, BitBase::hexadecimal, 0, false, 1, "      FF"},
      {int255, BitBase::octal, 0, false, 1, "        377"},
      {int5, BitBase::binary, 0, false, 1, std::string(29, ' ') + "101"},
      {minus1, BitBase::hexadecimal, 0, false, 1, "FFFFFFFF"},
      {minus1, BitBase::octal, 0, false, 1, "37777777777"},
      {minus1, BitBase::binary, 0, false, 1, std::string(32, '1')},
      {{0x34, 0x12}, BitBase::hexadecimal, 0, false, 1, "1234"},  // lowest-order byte first in memory
      {{0xab}, BitBase::hexadecimal, 0, false, 1, "AB"},
      // given widths and minimum digits
      {int255, BitBase::hexadecimal, 4, true, 1, "  FF"},
      {int255, BitBase::hexadecimal, 4, true, 3, " 0FF"},
      {int5, BitBase::binary, 8, true, 6, "  000101"},
      {int255, BitBase::hexadecimal, 1, true, 1, "*"},
      {int255, BitBase::hexadecimal, 3, true, 4, "***"},
      // a width of 0 or less is no width: Z0 is Z
      {int255, BitBase::hexadecimal, 0, true, 1, "      FF"},
      {int255, BitBase::hexadecimal, -3, true, 1, "      FF"},
      {int255, BitBase::hexadecimal, 0, true, 4, "    00FF"},
      {int255, BitBase::octal, 4, true, -2, " 377"},
      // zero has no digits of its own
      {zero, BitBase::hexadecimal, 0, false, 1, "       0"},
      {zero, BitBase::hexadecimal, 4, true, 0, "    "},
      {zero, BitBase::binary, 0, true, 0, std::string(32, ' ')},
  };
  for (const BitsRow& row : rows) {
    SCOPED_TRACE(row.field);
    FieldText text;
    edit_bits(row.bytes.data(), static_cast<int32_t>(row.bytes.size()), row.base, row.w, row.has_w, row.m, text);
    EXPECT_EQ(self_placed(text), row.field);
  }
}

TEST(BitEditing, EightByteRealAsItsBitPattern) {
  const double one = 1.0;
  unsigned char bytes[sizeof one];
  // Copies the bytes in machine order, which is what edit_bits expects where the lowest-order byte
  // comes first in memory.
  std::memcpy(bytes, &one, sizeof one);
  FieldText text;
  edit_bits(bytes, sizeof one, BitBase::hexadecimal, 0, false, 1, text);
  EXPECT_EQ(self_placed(text), "3FF0000000000000");
  edit_bits(bytes, sizeof one, BitBase::octal, 0, false, 1, text);
  // The first of the 22 digits holds only the top bit, the sign, which is 0 for 1.0. It is a
  // leading zero and so comes out as the blank.
  EXPECT_EQ(self_placed(text), " 377600000000000000000");  // 22 digits for 64 bits
}

TEST(BitEditing, FieldsBeyondTheBufferStayInsideIt) {
  const unsigned char int255[] = {0xff, 0, 0, 0};
  FieldText text;
  // Leading blanks are only counted, not stored, so a field wider than the buffer is no overflow
  // as long as its digits fit.
  edit_bits(int255, 4, BitBase::hexadecimal, 600, true, 1, text);  // wide but only 2 digits
  EXPECT_EQ(text.overflow, FieldOverflow::none);
  EXPECT_EQ(self_placed(text), std::string(598, ' ') + "FF");

  edit_bits(int255, 4, BitBase::hexadecimal, 700, true, 600, text);
  EXPECT_EQ(text.overflow, FieldOverflow::too_long_for_buffer);
  EXPECT_EQ(self_placed(text), blanks_then_asterisks(180, 520));

  // edit_bits knows the width, so digits that cannot fit in 10 columns give just 10 asterisks,
  // where an overflowed integer text fills 520.
  edit_bits(int255, 4, BitBase::hexadecimal, 10, true, int_max, text);
  EXPECT_EQ(self_placed(text), "**********");

  edit_bits(int255, 4, BitBase::hexadecimal, int_max, true, int_max, text);
  EXPECT_EQ(text.overflow, FieldOverflow::too_long_for_buffer);  // 2^31 - 1 digits cannot be held
  EXPECT_EQ(text.leading_blanks, int_max - 520);
  EXPECT_EQ(text.length, 520);

  // The default width of 800 is beyond the buffer, but the value 1 needs a single digit and the
  // other 799 columns are counted blanks.
  std::vector<unsigned char> wide(100, 0);  // 800 binary digits by default
  wide[0] = 1;
  edit_bits(wide.data(), 100, BitBase::binary, 0, false, 1, text);
  EXPECT_EQ(self_placed(text), std::string(799, ' ') + "1");
  // Byte 99 is the highest-order one, so this sets the top bit and all 800 digits become
  // significant. They no longer fit, and 800 - 520 = 280 blanks stand before the asterisks.
  wide[99] = 0x80;
  edit_bits(wide.data(), 100, BitBase::binary, 0, false, 1, text);
  EXPECT_EQ(text.overflow, FieldOverflow::too_long_for_buffer);
  EXPECT_EQ(self_placed(text), blanks_then_asterisks(280, 520));
}

}  // namespace
}  // namespace recio
