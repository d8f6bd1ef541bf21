// A seeded sample of 4-byte real bit patterns (NaNs, infinities and subnormals among them, as
// they come) written by WRITE statements on each route with a 4-byte fast path, with the
// floating-point traps armed as a program has them, against the records of the general
// route. The opt-in exhaustive check runs every pattern the same way.

#include <gtest/gtest.h>

#include "armed_traps.h"
#include "temporary_directory.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "recio/edit/field_editors.h"
#include "recio/edit/list_fields.h"
#include "recio/recio.h"

namespace recio {
namespace {

using testing::contents_of;

constexpr int sampled_patterns = 1 << 16;
constexpr int statement_values = 4096;

using testing::trap_context;

// Each test runs with the traps a program has, over the same sample.
class FastRouteStatements : public testing::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    std::mt19937 random(20240611);
    patterns_.resize(sampled_patterns);
    for (uint32_t& pattern : patterns_) pattern = static_cast<uint32_t>(random());
    traps_.emplace();
  }
  void TearDown() override {
    traps_.reset();
    InTemporaryDirectory::TearDown();
  }

  std::vector<uint32_t> patterns_;

 private:
  std::optional<testing::ArmedTraps> traps_;
};

float real4(uint32_t bits) { return std::bit_cast<float>(bits); }

// The field of the general route in w columns.
std::string general_field(float value, const RealEditing& how) {
  FieldText text;
  edit_real_by_decimal_digits(value, how, text);
  const PlacedField placed = place_field(text, how.w);
  return std::string(static_cast<size_t>(placed.blanks), ' ') + std::string(placed.chars, static_cast<size_t>(placed.length));
}

struct FixedRoute {
  const char* format;
  RealEditing how;
};

// The whole field (w <= 8), the rounding by scaling (d <= 9), SP, and the direct rounding of
// few digits (a scale factor, more decimals).
const FixedRoute fixed_routes[] = {
    {"(F1.0)", {RealDescriptor::fixed, 1, 0, 2, 0, false, 'E'}},
    {"(F7.5)", {RealDescriptor::fixed, 7, 5, 2, 0, false, 'E'}},
    {"(F8.3)", {RealDescriptor::fixed, 8, 3, 2, 0, false, 'E'}},
    {"(F12.9)", {RealDescriptor::fixed, 12, 9, 2, 0, false, 'E'}},
    {"(SP,F7.5)", {RealDescriptor::fixed, 7, 5, 2, 0, true, 'E'}},
    {"(1PF12.5)", {RealDescriptor::fixed, 12, 5, 2, 1, false, 'E'}},
    {"(F20.10)", {RealDescriptor::fixed, 20, 10, 2, 0, false, 'E'}},
};

TEST_F(FastRouteStatements, f_fields_of_an_internal_file) {
  for (const FixedRoute& route : fixed_routes) {
    trap_context() = route.format;
    const int32_t w = route.how.w;
    for (size_t first = 0; first < patterns_.size(); first += statement_values) {
      std::string records(static_cast<size_t>(statement_values * w), '#');
      ASSERT_EQ(begin_write_internal(records.data(), w, statement_values, route.format, -1, 0), 0);
      for (int i = 0; i < statement_values; ++i) put_real(real4(patterns_[first + static_cast<size_t>(i)]));
      ASSERT_EQ(end_statement(), 0);
      for (int i = 0; i < statement_values; ++i) {
        const uint32_t pattern = patterns_[first + static_cast<size_t>(i)];
        ASSERT_EQ(records.substr(static_cast<size_t>(i * w), static_cast<size_t>(w)), general_field(real4(pattern), route.how))
            << route.format << " of " << std::hex << pattern;
      }
    }
  }
}

TEST_F(FastRouteStatements, complex_parts_under_two_f_fields) {
  trap_context() = "(2F10.2)";
  const RealEditing how{RealDescriptor::fixed, 10, 2, 2, 0, false, 'E'};
  std::string records(static_cast<size_t>(sampled_patterns / 2 * 20), '#');
  ASSERT_EQ(begin_write_internal(records.data(), 20, sampled_patterns / 2, "(2F10.2)", -1, 0), 0);
  for (size_t i = 0; i < patterns_.size(); i += 2) put_complex(real4(patterns_[i]), real4(patterns_[i + 1]));
  ASSERT_EQ(end_statement(), 0);
  for (size_t i = 0; i < patterns_.size(); ++i) {
    ASSERT_EQ(records.substr(i * 10, 10), general_field(real4(patterns_[i]), how)) << std::hex << patterns_[i];
  }
}

// sila.dat's road: the fields go straight to the unit's block.
TEST_F(FastRouteStatements, f7_5_records_of_a_file) {
  trap_context() = "(F7.5) to a file";
  const RealEditing how{RealDescriptor::fixed, 7, 5, 2, 0, false, 'E'};
  ASSERT_EQ(open_unit(10, "sila.dat", 8), 0);
  ASSERT_EQ(begin_write(10, "(F7.5)", -1, nullptr, 0, 0), 0);
  for (uint32_t pattern : patterns_) put_real(real4(pattern));
  ASSERT_EQ(end_statement(), 0);
  ASSERT_EQ(close_unit(10, {}, 0), 0);
  const std::string file = contents_of("sila.dat");
  ASSERT_EQ(file.size(), patterns_.size() * 9);
  for (size_t i = 0; i < patterns_.size(); ++i) {
    ASSERT_EQ(file.substr(i * 9, 9), general_field(real4(patterns_[i]), how) + "\r\n") << std::hex << patterns_[i];
  }
}

TEST_F(FastRouteStatements, list_directed_fields) {
  trap_context() = "list-directed";
  constexpr int columns = 16;  // the separating blank and 15 columns
  constexpr int per_record = 4;
  for (size_t first = 0; first < patterns_.size(); first += statement_values) {
    std::string records(static_cast<size_t>(statement_values * columns), '#');
    ASSERT_EQ(begin_write_internal(records.data(), per_record * columns, statement_values / per_record, nullptr, 0, 0), 0);
    for (int i = 0; i < statement_values; ++i) put_real(real4(patterns_[first + static_cast<size_t>(i)]));
    ASSERT_EQ(end_statement(), 0);
    for (int i = 0; i < statement_values; ++i) {
      const uint32_t pattern = patterns_[first + static_cast<size_t>(i)];
      char text[list_field_capacity];
      const int length = list_real_text_by_decimal_digits(real4(pattern), text);
      const std::string field = std::string(static_cast<size_t>(columns - length), ' ') + std::string(text, static_cast<size_t>(length));
      ASSERT_EQ(records.substr(static_cast<size_t>(i * columns), columns), field) << std::hex << pattern;
    }
  }
}

// The records of a file unit, built in its block: four fields of 16 columns to a record, the
// statement's last record among them, and records that cross the end of the block.
TEST_F(FastRouteStatements, list_directed_records_of_a_file) {
  trap_context() = "list-directed to a file";
  constexpr size_t columns = 16;
  constexpr size_t per_record = 4;
  ASSERT_EQ(open_unit(10, "list.dat", 8), 0);
  for (size_t first = 0; first < patterns_.size(); first += statement_values) {
    ASSERT_EQ(begin_write(10, nullptr, 0, nullptr, 0, 0), 0);
    for (int i = 0; i < statement_values; ++i) put_real(real4(patterns_[first + static_cast<size_t>(i)]));
    ASSERT_EQ(end_statement(), 0);
  }
  ASSERT_EQ(close_unit(10, {}, 0), 0);
  const std::string file = contents_of("list.dat");
  constexpr size_t record_bytes = per_record * columns + 2;
  ASSERT_EQ(file.size(), patterns_.size() / per_record * record_bytes);
  for (size_t i = 0; i < patterns_.size(); ++i) {
    char text[list_field_capacity];
    const int length = list_real_text_by_decimal_digits(real4(patterns_[i]), text);
    const std::string field = std::string(columns - static_cast<size_t>(length), ' ') + std::string(text, static_cast<size_t>(length));
    const size_t at = i / per_record * record_bytes + i % per_record * columns;
    ASSERT_EQ(file.substr(at, columns), field) << std::hex << patterns_[i];
    if (i % per_record == per_record - 1) {
      ASSERT_EQ(file.substr(at + columns, 2), "\r\n");
    }
  }
}

}  // namespace
}  // namespace recio
