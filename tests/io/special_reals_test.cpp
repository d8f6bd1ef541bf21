// Every class of special real (NaNs quiet and signalling of both signs, both infinities, both
// zeros, the smallest and largest subnormals, the largest finite value) written by WRITE
// statements under every real descriptor, with and without a scale factor, and
// list-directed, as 4- and 8-byte reals and as complex parts, with the floating-point traps
// armed as a program has them: no value may stop the program, and each field is the one the
// editing rules give.

#include <gtest/gtest.h>

#include "traps_in_temporary_directory.h"
#include "temporary_directory.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "recio/recio.h"

namespace recio {
namespace {

using testing::contents_of;

using testing::trap_context;

// Each test runs with the traps a program has.
class SpecialReals : public testing::TrapsInTemporaryDirectory {};

// The records of one WRITE to an internal file of `count` records of `length` characters
// each, or the error it returned.
template <typename Put>
std::string written(const std::string& format, int32_t length, int32_t count, Put put) {
  trap_context() = format;
  std::vector<char> buffer(static_cast<size_t>(length * count), '#');
  const char* text = format.empty() ? nullptr : format.c_str();
  int32_t status = begin_write_internal(buffer.data(), length, count, text, -1, write_error_return);
  if (status == 0) status = put();
  const int32_t end = end_statement();
  if (status == 0) status = end;
  if (status != 0) return "error " + std::to_string(status);
  return std::string(buffer.data(), buffer.size());
}

float real4(uint32_t bits) { return std::bit_cast<float>(bits); }
double real8(uint64_t bits) { return std::bit_cast<double>(bits); }

// ---------------------------------------------------------------------------------------
// Infinities and NaNs: the marker, filled with points to the width or cut to it, never a
// sign, whatever the descriptor, scale factor or sign mode.

struct Marked4 {
  uint32_t bits;
  const char* marker;
};
struct Marked8 {
  uint64_t bits;
  const char* marker;
};

constexpr Marked4 marked_reals4[] = {
    {0x7FC00000, "1#QNAN"},  // quiet
    {0x7FFFFFFF, "1#QNAN"},  // quiet, every fraction bit
    {0xFFC00001, "1#QNAN"},  // quiet, negative, with a payload
    {0xFFC00000, "1#IND"},   // the default NaN of an invalid operation
    {0x7F800001, "1#SNAN"},  // signalling
    {0x7FBFFFFF, "1#SNAN"},  // signalling, every fraction bit but the quiet one
    {0xFF800001, "1#SNAN"},  // signalling, negative
    {0x7F800000, "1#INF"},
    {0xFF800000, "1#INF"},
};
constexpr Marked8 marked_reals8[] = {
    {0x7FF8000000000000, "1#QNAN"},
    {0xFFF8000000000001, "1#QNAN"},
    {0xFFF8000000000000, "1#IND"},
    {0x7FF0000000000001, "1#SNAN"},
    {0xFFF0000000000001, "1#SNAN"},
    {0x7FF0000000000000, "1#INF"},
    {0xFFF0000000000000, "1#INF"},
};

struct Descriptor {
  const char* text;  // inside the format's parentheses
  int32_t w;
};

// F of the fast routes (w <= 8, d <= 9 without a scale factor) and beyond them, then the
// other real descriptors.
constexpr Descriptor real_descriptors[] = {
    {"F1.0", 1},      {"F3.1", 3},      {"F7.5", 7},       {"F8.7", 8},       {"F12.9", 12},
    {"F11.10", 11},   {"F20.3", 20},    {"SP,F7.5", 7},    {"1PF7.5", 7},     {"-1PF9.5", 9},
    {"E12.4", 12},    {"1PE12.4", 12},  {"-1PE12.4", 12},  {"E14.5E4", 14},   {"D12.4", 12},
    {"2PD12.4", 12},  {"G12.4", 12},    {"G3.1", 3},       {"1PG12.4", 12},   {"EN12.3", 12},
    {"2PEN12.3", 12}, {"ES12.3", 12},   {"-1PES12.3", 12}, {"SP,ES12.3", 12},
};

// The marker rule: as many points after the marker as make w characters, or its first w.
std::string marker_field(const char* marker, int32_t w) {
  std::string field(marker);
  field.resize(static_cast<size_t>(w), '.');
  return field;
}

TEST_F(SpecialReals, infinity_under_f7_5_and_f3_1) {
  const float infinity = real4(0x7F800000);
  EXPECT_EQ(written("(F7.5)", 7, 1, [&] { return put_real(infinity); }), "1#INF..");
  EXPECT_EQ(written("(F3.1)", 3, 1, [&] { return put_real(-infinity); }), "1#I");
}

TEST_F(SpecialReals, markers_under_every_real_descriptor) {
  for (const Descriptor& descriptor : real_descriptors) {
    const std::string format = std::string("(") + descriptor.text + ")";
    for (const Marked4& real : marked_reals4) {
      const std::string field = marker_field(real.marker, descriptor.w);
      EXPECT_EQ(written(format, descriptor.w, 1, [&] { return put_real(real4(real.bits)); }), field)
          << format << " of " << std::hex << real.bits;
      // A complex item: each part a field, the second in the record after the reversion.
      EXPECT_EQ(written(format, descriptor.w, 2, [&] { return put_complex(real4(real.bits), real4(real.bits)); }),
                field + field)
          << format << " of complex parts " << std::hex << real.bits;
    }
    for (const Marked8& real : marked_reals8) {
      const std::string field = marker_field(real.marker, descriptor.w);
      EXPECT_EQ(written(format, descriptor.w, 1, [&] { return put_double(real8(real.bits)); }), field)
          << format << " of " << std::hex << real.bits;
      EXPECT_EQ(written(format, descriptor.w, 2,
                        [&] { return put_double_complex(real8(real.bits), real8(real.bits)); }),
                field + field)
          << format << " of complex parts " << std::hex << real.bits;
    }
  }
}

// Many values of one statement under a lone F descriptor, the road of a table of results,
// each field its own record.
TEST_F(SpecialReals, markers_among_many_values_of_one_statement) {
  const std::string records = written("(F7.5)", 7, 6, [] {
    for (uint32_t bits : {0x3F000000u, 0x7FC00000u, 0x3FC00000u, 0xFF800001u, 0xFF800000u, 0xFFC00000u}) {
      if (int32_t status = put_real(real4(bits))) return status;
    }
    return 0;
  });
  EXPECT_EQ(records, " .500001#QNAN.1.500001#SNAN.1#INF..1#IND..");
}

TEST_F(SpecialReals, either_part_of_a_complex_under_two_f_fields) {
  EXPECT_EQ(written("(2F10.2)", 20, 1, [] { return put_complex(real4(0x7FC00000), 1.5f); }),
            "1#QNAN....      1.50");
  EXPECT_EQ(written("(2F10.2)", 20, 1, [] { return put_complex(1.5f, real4(0xFFC00000)); }),
            "      1.501#IND.....");
  EXPECT_EQ(written("(2F10.2)", 20, 1, [] { return put_complex(real4(0x7F800001), real4(0xFF800000)); }),
            "1#SNAN....1#INF.....");
  EXPECT_EQ(written("(2F10.2)", 20, 1, [] { return put_double_complex(real8(0x7FF8000000000000), -2.25); }),
            "1#QNAN....     -2.25");
}

// The records of a file unit, whose fields go straight to the unit's block: sila.dat's
// format with NaNs and an infinity among 0.5, 1.5 and 9.999994.
TEST_F(SpecialReals, markers_in_the_straight_records_of_a_file) {
  ASSERT_EQ(open_unit(10, "sila.dat", 8), 0);
  trap_context() = "(F7.5) to sila.dat";
  ASSERT_EQ(begin_write(10, "(F7.5)", -1, nullptr, 0, write_error_return), 0);
  for (uint32_t bits : {0x3F000000u, 0x7FC00000u, 0x3FC00000u, 0x7F800001u, 0xFF800000u, 0x411FFFFAu, 0xFFC00000u,
                        0x7FFFFFFFu}) {
    ASSERT_EQ(put_real(real4(bits)), 0);
  }
  ASSERT_EQ(end_statement(), 0);
  ASSERT_EQ(close_unit(10, {}, 0), 0);
  EXPECT_EQ(contents_of("sila.dat"),
            " .50000\r\n1#QNAN.\r\n1.50000\r\n1#SNAN.\r\n1#INF..\r\n9.99999\r\n1#IND..\r\n1#QNAN.\r\n");
}

// ---------------------------------------------------------------------------------------
// Zeros, subnormals and the largest finite value: their fields worked from the rules.

// In this order: +0, -0, the smallest subnormal and its negative, the largest subnormal, the
// largest finite value and its negative.
constexpr uint32_t finite_reals4[] = {0x00000000, 0x80000000, 0x00000001, 0x80000001,
                                      0x007FFFFF, 0x7F7FFFFF, 0xFF7FFFFF};
constexpr uint64_t finite_reals8[] = {0x0000000000000000, 0x8000000000000000, 0x0000000000000001,
                                      0x8000000000000001, 0x000FFFFFFFFFFFFF, 0x7FEFFFFFFFFFFFFF,
                                      0xFFEFFFFFFFFFFFFF};
constexpr size_t finite_count = std::size(finite_reals4);

struct FiniteRow {
  const char* descriptor;
  const char* fields[finite_count];
};

// 1.401298E-45 (p = -44), 1.1754942E-38 (p = -37) and 3.4028235E+38 (p = 39). Values below
// one unit of the last decimal place show as zero without a minus sign; the largest value
// never fits an F field of these widths.
const FiniteRow rows4[] = {
    {"F1.0", {"*", "*", "*", "*", "*", "*", "*"}},
    {"F3.1", {" .0", " .0", " .0", " .0", " .0", "***", "***"}},
    {"F7.5", {" .00000", " .00000", " .00000", " .00000", " .00000", "*******", "*******"}},
    {"F8.7", {".0000000", ".0000000", ".0000000", ".0000000", ".0000000", "********", "********"}},
    {"F12.9", {"  .000000000", "  .000000000", "  .000000000", "  .000000000", "  .000000000", "************",
               "************"}},
    {"F11.10", {".0000000000", ".0000000000", ".0000000000", ".0000000000", ".0000000000", "***********",
                "***********"}},
    {"SP,F7.5", {"+.00000", "+.00000", "+.00000", "+.00000", "+.00000", "*******", "*******"}},
    {"1PF7.5", {" .00000", " .00000", " .00000", " .00000", " .00000", "*******", "*******"}},
    {"-1PF9.5", {"   .00000", "   .00000", "   .00000", "   .00000", "   .00000", "*********", "*********"}},
    {"E12.4", {"   .0000E+00", "   .0000E+00", "   .1401E-44", "  -.1401E-44", "   .1175E-37", "   .3403E+39",
               "  -.3403E+39"}},
    {"1PE12.4", {"  0.0000E+00", "  0.0000E+00", "  1.4013E-45", " -1.4013E-45", "  1.1755E-38", "  3.4028E+38",
                 " -3.4028E+38"}},
    {"-1PE12.4", {"   .0000E+00", "   .0000E+00", "   .0140E-43", "  -.0140E-43", "   .0118E-36", "   .0340E+40",
                  "  -.0340E+40"}},
    {"D12.4", {"   .0000D+00", "   .0000D+00", "   .1401D-44", "  -.1401D-44", "   .1175D-37", "   .3403D+39",
               "  -.3403D+39"}},
    {"G12.4", {"   .0000    ", "   .0000    ", "   .1401E-44", "  -.1401E-44", "   .1175E-37", "   .3403E+39",
               "  -.3403E+39"}},
    {"ES12.3", {"   0.000E+00", "   0.000E+00", "   1.401E-45", "  -1.401E-45", "   1.175E-38", "   3.403E+38",
                "  -3.403E+38"}},
    {"EN12.3", {"   0.000E+00", "   0.000E+00", "   1.401E-45", "  -1.401E-45", "  11.755E-39", " 340.282E+36",
                "-340.282E+36"}},
};

// 4.940656E-324 (p = -323), 2.225074E-308 (p = -307) and 1.797693E+308 (p = 309): exponents
// of three digits under e = 2 drop their letter.
const FiniteRow rows8[] = {
    {"F7.5", {" .00000", " .00000", " .00000", " .00000", " .00000", "*******", "*******"}},
    {"F12.9", {"  .000000000", "  .000000000", "  .000000000", "  .000000000", "  .000000000", "************",
               "************"}},
    {"E12.4", {"   .0000E+00", "   .0000E+00", "   .4941-323", "  -.4941-323", "   .2225-307", "   .1798+309",
               "  -.1798+309"}},
    {"1PE12.4", {"  0.0000E+00", "  0.0000E+00", "  4.9407-324", " -4.9407-324", "  2.2251-308", "  1.7977+308",
                 " -1.7977+308"}},
    {"-1PE12.4", {"   .0000E+00", "   .0000E+00", "   .0494-322", "  -.0494-322", "   .0223-306", "   .0180+310",
                  "  -.0180+310"}},
    {"D12.4", {"   .0000D+00", "   .0000D+00", "   .4941-323", "  -.4941-323", "   .2225-307", "   .1798+309",
               "  -.1798+309"}},
    {"G12.4", {"   .0000    ", "   .0000    ", "   .4941-323", "  -.4941-323", "   .2225-307", "   .1798+309",
               "  -.1798+309"}},
    {"ES12.3", {"   0.000E+00", "   0.000E+00", "   4.941-324", "  -4.941-324", "   2.225-308", "   1.798+308",
                "  -1.798+308"}},
    {"EN12.3", {"   0.000E+00", "   0.000E+00", "   4.941-324", "  -4.941-324", "  22.251-309", " 179.769+306",
                "-179.769+306"}},
};

// Each row's fields for the values in order, as a real item and as both parts of a complex
// item (the second part in the record after the reversion).
template <typename Real, typename Bits, typename PutReal, typename PutComplex>
void expect_rows(const FiniteRow* rows, size_t row_count, const Bits* values, PutReal put_one, PutComplex put_two) {
  for (size_t r = 0; r < row_count; ++r) {
    const std::string format = std::string("(") + rows[r].descriptor + ")";
    for (size_t i = 0; i < finite_count; ++i) {
      const std::string field = rows[r].fields[i];
      const Real value = std::bit_cast<Real>(values[i]);
      const int32_t w = static_cast<int32_t>(field.size());
      EXPECT_EQ(written(format, w, 1, [&] { return put_one(value); }), field) << format << " of " << std::hex << values[i];
      EXPECT_EQ(written(format, w, 2, [&] { return put_two(value, value); }), field + field)
          << format << " of complex parts " << std::hex << values[i];
    }
  }
}

TEST_F(SpecialReals, zeros_subnormals_and_the_largest_value_of_4_bytes) {
  expect_rows<float>(rows4, std::size(rows4), finite_reals4, put_real, put_complex);
}

TEST_F(SpecialReals, zeros_subnormals_and_the_largest_value_of_8_bytes) {
  expect_rows<double>(rows8, std::size(rows8), finite_reals8, put_double, put_double_complex);
}

// ---------------------------------------------------------------------------------------
// List-directed: the opening blank, then each text right-justified in 15 (4 bytes), 24
// (8 bytes) or 33 and 51 (complex) columns; a marker is filled with points to 13 or 22.

TEST_F(SpecialReals, list_directed_every_class) {
  const char* const texts4[finite_count] = {"0.000000E+00", "0.000000E+00", "1.401298E-45", "-1.401298E-45",
                                            "1.175494E-38", "3.402823E+38", "-3.402823E+38"};
  const char* const texts8[finite_count] = {"0.000000000000000E+000",  "0.000000000000000E+000",
                                            "4.940656458412465E-324",  "-4.940656458412465E-324",
                                            "2.225073858507201E-308",  "1.797693134862316E+308",
                                            "-1.797693134862316E+308"};
  const auto in_field = [](const std::string& text, size_t columns) {
    return " " + std::string(columns - text.size(), ' ') + text;
  };
  for (size_t i = 0; i < finite_count; ++i) {
    EXPECT_EQ(written("", 16, 1, [&] { return put_real(real4(finite_reals4[i])); }), in_field(texts4[i], 15))
        << std::hex << finite_reals4[i];
    EXPECT_EQ(written("", 25, 1, [&] { return put_double(real8(finite_reals8[i])); }), in_field(texts8[i], 24))
        << std::hex << finite_reals8[i];
  }
  for (const Marked4& real : marked_reals4) {
    EXPECT_EQ(written("", 16, 1, [&] { return put_real(real4(real.bits)); }),
              in_field(marker_field(real.marker, 13), 15))
        << std::hex << real.bits;
  }
  for (const Marked8& real : marked_reals8) {
    EXPECT_EQ(written("", 25, 1, [&] { return put_double(real8(real.bits)); }),
              in_field(marker_field(real.marker, 22), 24))
        << std::hex << real.bits;
  }
  // A statement of many reals, four fields to a record of 64 columns.
  EXPECT_EQ(written("", 64, 2, [] {
              for (uint32_t bits : {0x7FC00000u, 0x3F800000u, 0xFF800001u, 0x80000000u, 0xFFC00000u}) {
                if (int32_t status = put_real(real4(bits))) return status;
              }
              return 0;
            }),
            "   1#QNAN.......        1.000000   1#SNAN.......    0.000000E+00"
            "   1#IND........                                                ");
  EXPECT_EQ(written("", 34, 1, [] { return put_complex(real4(0x7FC00000), real4(0xFF800000)); }),
            "     (1#QNAN.......,1#INF........)");
  EXPECT_EQ(written("", 34, 1, [] { return put_complex(real4(0x80000000), real4(0x7F7FFFFF)); }),
            "       (0.000000E+00,3.402823E+38)");
  EXPECT_EQ(written("", 52, 1, [] { return put_double_complex(real8(0x7FF0000000000001), real8(1)); }),
            "     (1#SNAN................,4.940656458412465E-324)");
}

}  // namespace
}  // namespace recio
