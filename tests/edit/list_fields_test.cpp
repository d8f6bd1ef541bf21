#include "recio/edit/fast_routes/normal_real4_list_field.h"
#include "recio/edit/list_fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace recio {
namespace {

template <typename Value>
std::string text_of(int (*edit)(Value, char*), Value value) {
  char out[list_field_capacity];
  const int length = edit(value, out);
  return std::string(out, length);
}

std::string real4_text(float value) {
  return text_of<float>(static_cast<int (*)(float, char*)>(list_real_text), value);
}
std::string real8_text(double value) {
  return text_of<double>(static_cast<int (*)(double, char*)>(list_real_text), value);
}
std::string integer_text(int32_t value) { return text_of<int32_t>(list_integer_text, value); }
std::string logical_text(int32_t value) { return text_of<int32_t>(list_logical_text, value); }

TEST(ListIntegerText, DigitsWithMinusOnlyWhenNegative) {
  const struct {
    int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"},           {7, "7"},
      {42, "42"},         {-1, "-1"},
      {1000000000, "1000000000"},
      {2147483647, "2147483647"},
      {-2147483647 - 1, "-2147483648"},  // 11 characters, fills the field
  };
  for (const auto& c : cases) EXPECT_EQ(integer_text(c.value), c.text) << c.value;
}

TEST(ListLogicalText, DecidedByTheLowestOrderByte) {
  EXPECT_EQ(logical_text(0), "F");
  EXPECT_EQ(logical_text(1), "T");
  EXPECT_EQ(logical_text(-1), "T");
  EXPECT_EQ(logical_text(0x80), "T");
  EXPECT_EQ(logical_text(0x100), "F");  // non-zero, but its lowest byte is zero
  EXPECT_EQ(logical_text(0x7FFFFF00), "F");
}

struct Real4Case {
  float value;
  const char* text;
};

// The text, and the one-step field where it takes the value: the text right-justified in
// 16 columns.
template <size_t N>
void expect_real4_cases(const Real4Case (&cases)[N]) {
  for (const Real4Case& c : cases) {
    EXPECT_EQ(real4_text(c.value), c.text) << c.text;
    char field[four_byte_list_field_width];
    const int length = four_byte_list_field(c.value, field);
    if (length == 0) continue;
    const std::string text = c.text;
    EXPECT_EQ(std::string(field, sizeof field), std::string(sizeof field - text.size(), ' ') + text) << c.text;
    EXPECT_EQ(length, static_cast<int>(text.size())) << c.text;
  }
}

TEST(ListRealField, LeavesZeroSubnormalsMarkersAndFullCarriesToTheGeneralRoute) {
  const uint32_t left[] = {
      0x00000000, 0x80000000,  // zero
      0x00000001, 0x807FFFFF,  // subnormals
      0x7F800000, 0x7FC00000,  // markers
      0x38D1B717,              // 0.0001 held as 9.99999974...E-5: every kept digit 9
  };
  char field[four_byte_list_field_width];
  for (uint32_t bits : left) EXPECT_EQ(four_byte_list_field(std::bit_cast<float>(bits), field), 0) << bits;
  EXPECT_EQ(four_byte_list_field(std::bit_cast<float>(0x00800000u), field), 12);  // the smallest normal
}

TEST(ListRealText, FourByteWorkedTexts) {
  const Real4Case cases[] = {
      // Exponent form for zero and for magnitudes below 1.
      {0.0f, "0.000000E+00"},
      {-0.0f, "0.000000E+00"},
      {0.125f, "1.250000E-01"},
      {0.1f, "1.000000E-01"},
      {0.5f, "5.000000E-01"},
      {2.0f / 3.0f, "6.666667E-01"},
      {-0.001f, "-1.000000E-03"},
      {1.0E-5f, "1.000000E-05"},  // held as 9.99999974...E-6: the carry raises the exponent
      // Fixed form from 1 up to 10^7.
      {1.0f, "1.000000"},
      {-2.5f, "-2.500000"},
      {3.5f, "3.500000"},
      {12.5f, "12.500000"},
      {100.0f, "100.000000"},
      {1.0078125f, "1.007813"},     // eighth digit 5, nothing after it
      {4096.0625f, "4096.063000"},  // digits beyond the seventh are written as 0
      {99.99999f, "99.999990"},     // held as 99.9999923706...
      {123456.7f, "123456.700000"},
      {1234567.0f, "1234567.000000"},
      {-1234567.0f, "-1234567.000000"},
      {9999999.0f, "9999999.000000"},
      // Exponent form from 10^7 up, and the extremes.
      {1.0E7f, "1.000000E+07"},
      {std::bit_cast<float>(0x7F7FFFFFu), "3.402823E+38"},
      {std::bit_cast<float>(0x00000001u), "1.401298E-45"},
      {std::bit_cast<float>(0x00800000u), "1.175494E-38"},  // the smallest normal
      {-1.5e-5f, "-1.500000E-05"},
      {-3.0e20f, "-3.000000E+20"},
  };
  expect_real4_cases(cases);
}

TEST(ListRealText, FourByteCarries) {
  const Real4Case cases[] = {
      {1.3f, "1.300000"},                 // held as 1.29999995...: carry through nines
      {0.3f, "3.000000E-01"},             // held as 0.30000001...
      {9.99999905f, "9.999999"},          // largest below 10 has 0 as its eighth digit
      {99.995f, "99.995000"},             // seven digits keep it whole
      {9999999.5f, "1.000000E+07"},       // not a 4-byte real: stored as 10^7
      {999999.9375f, "999999.900000"},    // largest below 10^6: eighth digit 3
      {std::bit_cast<float>(0x3F7FFFFFu), "9.999999E-01"},  // 0.99999994...
      // 0.0001 held as 9.99999974...E-5: all seven kept digits were 9.
      {0.0001f, "1.000000E-04"},
  };
  expect_real4_cases(cases);
}

TEST(ListRealText, EightByteTexts) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.000000000000000E+000"},
      {-0.0, "0.000000000000000E+000"},
      {1.0, "1.000000000000000"},
      {-2.5, "-2.500000000000000"},
      {9999999.0, "9999999.000000000000000"},
      {1.0E7, "1.000000000000000E+007"},
      {0.1, "1.000000000000000E-001"},   // 0.10000000000000001 cut to 16 digits
      {1.0 / 3.0, "3.333333333333333E-001"},
      {2.0 / 3.0, "6.666666666666666E-001"},  // 66666666666666663 cut to 16
      {0.7, "7.000000000000000E-001"},   // 69999999999999996: carry through nines
      {1.0E300, "1.000000000000000E+300"},
      {1.0E23, "9.999999999999999E+022"},  // held as 99999999999999991611392
      {std::bit_cast<double>(uint64_t{0x7FEFFFFFFFFFFFFF}), "1.797693134862316E+308"},
      {std::bit_cast<double>(uint64_t{1}), "4.940656458412465E-324"},
  };
  for (const auto& c : cases) EXPECT_EQ(real8_text(c.value), c.text) << c.text;
}

TEST(ListRealText, MarkersArePaddedWithPointsAndNeverSigned) {
  const struct {
    uint32_t bits;
    const char* text;
  } four_byte[] = {
      {0x7F800000, "1#INF........"},
      {0xFF800000, "1#INF........"},
      {0xFFC00000, "1#IND........"},
      {0x7FC00000, "1#QNAN......."},
      {0x7F800001, "1#SNAN......."},
  };
  for (const auto& c : four_byte) EXPECT_EQ(real4_text(std::bit_cast<float>(c.bits)), c.text);
  const struct {
    uint64_t bits;
    const char* text;
  } eight_byte[] = {
      {0xFFF0000000000000, "1#INF................."},
      {0xFFF8000000000000, "1#IND................."},
      {0x7FF8000000000000, "1#QNAN................"},
      {0x7FF0000000000001, "1#SNAN................"},
  };
  for (const auto& c : eight_byte) EXPECT_EQ(real8_text(std::bit_cast<double>(c.bits)), c.text);
}

}  // namespace
}  // namespace recio
