// Reading under a format of one repeated numeric descriptor, (4F16.6) and the like, reads each
// field where it lies in its record. Seeded random fields, records and statements read with
// such a format and with a format of the same meaning that is read the general way, (4(F16.6)),
// through the statement calls with the floating-point traps armed: every call's code and every
// item's bytes agree. The fields are numbers as output writes them, numbers cut or justified
// to the left, and characters at random; records are short, long, empty, cut by a CR, ended
// by LF or CR LF or not at all, and cross the unit's blocks.

#include <gtest/gtest.h>

#include "traps_in_temporary_directory.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "recio/recio.h"

namespace recio {
namespace {

enum class Item : uint8_t { real4, real8, integer4 };

struct Shape {
  const char* format;       // read by the route
  const char* same_meaning;  // read the general way
  int uses;
  int w;
  Item item;
};

// Widths above and below a word, an implied fraction, every real descriptor and I.
const Shape shapes[] = {
    {"(4F16.6)", "(4(F16.6))", 4, 16, Item::real4},
    {"(E15.7)", "((E15.7))", 1, 15, Item::real4},
    {"(3F5.2)", "(3(F5.2))", 3, 5, Item::real4},
    {"(2G12.4)", "(2(G12.4))", 2, 12, Item::real4},
    {"(ES14.6,)", "((ES14.6))", 1, 14, Item::real4},
    {"(3D25.17)", "(3(D25.17))", 3, 25, Item::real8},
    {"(2F9.0)", "(2(F9.0))", 2, 9, Item::real8},
    {"(5I7)", "(5(I7))", 5, 7, Item::integer4},
    {"(I3)", "((I3))", 1, 3, Item::integer4},
};

// The outcome of reading: every call's code, then every item's bytes.
struct Outcome {
  std::vector<int32_t> codes;
  std::vector<uint64_t> values;
  bool operator==(const Outcome&) const = default;
};

class Texts {
 public:
  explicit Texts(uint32_t seed) : random_(seed) {}

  int below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

  // A number as output writes it, or a near miss.
  std::string number(const Shape& shape) {
    char text[64];
    const int kind = below(6);
    const double value = std::ldexp(static_cast<double>(random_()) / 4294967296.0 - 0.5, below(80) - 40);
    if (kind == 0) {
      std::snprintf(text, sizeof text, "%.*E", below(9), value);
    } else if (kind == 1) {
      std::snprintf(text, sizeof text, "%.*f", below(8), value);
    } else if (kind == 2) {
      std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(random_()) >> below(32));
    } else if (kind == 3) {
      std::snprintf(text, sizeof text, "%.*e", below(17), value);
      if (below(2) == 0) *std::strchr(text, 'e') = "DdQE"[below(4)];
    } else if (kind == 4) {
      std::snprintf(text, sizeof text, "%.*g", 1 + below(17), value);
    } else {
      // An exponent written as a sign alone, or of three digits.
      std::snprintf(text, sizeof text, "%.*f%c%d", below(5), value, "+-"[below(2)], below(120));
    }
    std::string s = text;
    if (shape.item == Item::real8 && below(3) == 0) {
      std::snprintf(text, sizeof text, "%.17E", value);
      s = text;
    }
    return s;
  }

  std::string soup() {
    static const char alphabet[] = "0123456789   ..++--EeDdQ\t,#x";
    std::string s;
    for (int n = below(9); n > 0; --n) s += alphabet[below(sizeof alphabet - 1)];
    return s;
  }

  std::string field(const Shape& shape) {
    std::string text = below(5) == 0 ? soup() : number(shape);
    if (below(8) == 0 && !text.empty()) text.insert(static_cast<size_t>(below(static_cast<int>(text.size()))), " ");
    const int w = shape.w;
    if (static_cast<int>(text.size()) > w) return text.substr(0, static_cast<size_t>(w));
    const std::string blanks(static_cast<size_t>(w) - text.size(), ' ');
    return below(6) == 0 ? text + blanks : blanks + text;
  }

  // Records of fields with their line ends (or none after the last).
  std::string file_text(const Shape& shape, int records) {
    std::string text;
    for (int r = 0; r < records; ++r) {
      std::string record;
      for (int u = 0; u < shape.uses; ++u) record += field(shape);
      const int change = below(40);
      if (change == 0) record.clear();
      if (change == 1) record.resize(static_cast<size_t>(below(static_cast<int>(record.size()) + 1)));
      if (change == 2) record += soup();
      if (change == 3 && !record.empty()) record[static_cast<size_t>(below(static_cast<int>(record.size())))] = '\r';
      text += record;
      if (r + 1 < records || below(2) == 0) text += below(3) == 0 ? "\n" : "\r\n";
    }
    return text;
  }

 private:
  std::mt19937 random_;
};

constexpr int32_t data_unit = 10;
constexpr int32_t returns = read_error_return | read_end_return;

// One item call of the shape's kind into its 8 bytes.
int32_t get_item(Item item, uint64_t& bytes) {
  switch (item) {
    case Item::real4: return get_real(reinterpret_cast<float*>(&bytes));
    case Item::real8: return get_double(reinterpret_cast<double*>(&bytes));
    case Item::integer4: return get_integer(reinterpret_cast<int32_t*>(&bytes));
  }
  return 0;
}

// Statements of the given sizes until one meets the end of the file (or all are made).
template <typename Begin>
Outcome read_statements(const Shape& shape, const std::vector<int>& sizes, Begin begin) {
  Outcome outcome;
  for (const int size : sizes) {
    outcome.codes.push_back(begin());
    for (int i = 0; i < size; ++i) {
      uint64_t bytes = 0x5A5A5A5A5A5A5A5A;
      outcome.codes.push_back(get_item(shape.item, bytes));
      outcome.values.push_back(bytes);
    }
    const int32_t code = end_statement();
    outcome.codes.push_back(code);
    if (code == -1) break;
  }
  return outcome;
}

struct UnitSettings {
  const char* blank;
  const char* pad;
  int32_t blocksize;
};

// BLANK='ZERO', PAD='NO', and blocks of 512 bytes that records cross often.
const UnitSettings unit_settings[] = {{"NULL", "YES", 1024}, {"ZERO", "YES", 512}, {"NULL", "NO", 512}};

OpenText text_of(const char* text) { return {text, static_cast<int32_t>(std::strlen(text))}; }

Outcome read_file(const Shape& shape, const char* format, const UnitSettings& settings, const std::vector<int>& sizes) {
  const OpenText none;
  const char name[] = "fields.dat";
  EXPECT_EQ(open_unit(data_unit, text_of(name), text_of("OLD"), none, none, nullptr, text_of(settings.blank), none,
                      text_of("READ"), none, text_of(settings.pad), &settings.blocksize, none, nullptr, none, none,
                      none, 0),
            0);
  Outcome outcome = read_statements(shape, sizes, [&] { return begin_read(data_unit, format, -1, nullptr, 0, nullptr, returns); });
  EXPECT_EQ(close_unit(data_unit, none, 0), 0);
  return outcome;
}

Outcome read_internal(const Shape& shape, const char* format, const std::string& records, int32_t length,
                      const std::vector<int>& sizes) {
  const int32_t count = static_cast<int32_t>(records.size()) / length;
  return read_statements(shape, sizes,
                         [&] { return begin_read_internal(records.data(), length, count, format, -1, returns); });
}

class OneDescriptorFields : public testing::TrapsInTemporaryDirectory {};

std::vector<int> statement_sizes(Texts& texts, int statements) {
  std::vector<int> sizes;
  for (int i = 0; i < statements; ++i) sizes.push_back(texts.below(3) == 0 ? texts.below(3) : 1 + texts.below(60));
  return sizes;
}

TEST_F(OneDescriptorFields, file_records_read_as_the_general_route_reads_them) {
  Texts texts(20261221);
  for (int round = 0; round < 24; ++round) {
    for (const Shape& shape : shapes) {
      const std::string text = texts.file_text(shape, 40 + texts.below(200));
      testing::make_file("fields.dat", text);
      const std::vector<int> sizes = statement_sizes(texts, 40);
      for (const UnitSettings& settings : unit_settings) {
        testing::trap_context() = std::string(shape.format) + " on a file, round " + std::to_string(round);
        const Outcome route = read_file(shape, shape.format, settings, sizes);
        const Outcome general = read_file(shape, shape.same_meaning, settings, sizes);
        ASSERT_EQ(route.codes, general.codes) << shape.format << " BLANK=" << settings.blank << " PAD=" << settings.pad
                                              << " round " << round << "\n" << text;
        ASSERT_EQ(route.values, general.values) << shape.format << " BLANK=" << settings.blank << " round " << round
                                                << "\n" << text;
      }
    }
  }
}

TEST_F(OneDescriptorFields, internal_records_read_as_the_general_route_reads_them) {
  Texts texts(7);
  for (int round = 0; round < 24; ++round) {
    for (const Shape& shape : shapes) {
      // Records of the fields' width, or a few characters more or fewer.
      const int32_t length = std::max(1, shape.uses * shape.w + texts.below(7) - 3);
      std::string records;
      const int count = 20 + texts.below(100);
      for (int r = 0; r < count; ++r) {
        std::string record;
        while (static_cast<int32_t>(record.size()) < length) record += texts.field(shape);
        if (texts.below(30) == 0) record[static_cast<size_t>(texts.below(length))] = "\r\n"[texts.below(2)];
        records += record.substr(0, static_cast<size_t>(length));
      }
      const std::vector<int> sizes = statement_sizes(texts, 30);
      testing::trap_context() = std::string(shape.format) + " on an internal file, round " + std::to_string(round);
      const Outcome route = read_internal(shape, shape.format, records, length, sizes);
      const Outcome general = read_internal(shape, shape.same_meaning, records, length, sizes);
      ASSERT_EQ(route.codes, general.codes) << shape.format << " round " << round;
      ASSERT_EQ(route.values, general.values) << shape.format << " round " << round;
    }
  }
}

// Hand-worked rows: the implied fraction, BN and BZ, a short record under PAD='YES' and 'NO',
// an error in the middle of a record and the record after it.
TEST_F(OneDescriptorFields, fields_of_a_record_by_the_rules) {
  testing::make_file("rules.dat",
                     "    12-1.5+1   1 5\r\n"
                     "  2.5\r\n"
                     " 1.0   x 7.0\n"
                     "   3.0\r\n");
  const OpenText none;
  for (const char* blank : {"NULL", "ZERO"}) {
    ASSERT_EQ(open_unit(data_unit, text_of("rules.dat"), text_of("OLD"), none, none, nullptr, text_of(blank), none,
                        none, none, none, nullptr, none, nullptr, none, none, none, 0),
              0);
    float values[3] = {9, 9, 9};
    ASSERT_EQ(begin_read(data_unit, "(3F6.2)", -1, nullptr, 0, nullptr, returns), 0);
    for (float& value : values) ASSERT_EQ(get_real(&value), 0);
    // 12 without a point is 0.12; -1.5+1 is -15; "1 5" is 15 hundredths under BN and 105
    // under BZ.
    EXPECT_EQ(values[0], 0.12f);
    EXPECT_EQ(values[1], -15.0f);
    EXPECT_EQ(values[2], std::strcmp(blank, "ZERO") == 0 ? 1.05f : 0.15f);
    // A short record: the rest of the field and those after it are blanks, zero.
    float short_values[2] = {9, 9};
    for (float& value : short_values) ASSERT_EQ(get_real(&value), 0);
    EXPECT_EQ(short_values[0], 2.5f);
    EXPECT_EQ(short_values[1], 0.0f);
    ASSERT_EQ(end_statement(), 0);
    ASSERT_EQ(begin_read(data_unit, "(3F6.2)", -1, nullptr, 0, nullptr, returns), 0);
    float third[2] = {9, 9};
    EXPECT_EQ(get_real(&third[0]), 0);
    EXPECT_EQ(get_real(&third[1]), 6103);
    EXPECT_EQ(third[0], 1.0f);
    EXPECT_EQ(third[1], 9.0f);
    EXPECT_EQ(end_statement(), 6103);
    ASSERT_EQ(begin_read(data_unit, "(3F6.2)", -1, nullptr, 0, nullptr, returns), 0);
    EXPECT_EQ(get_real(&third[0]), 0);
    EXPECT_EQ(third[0], 3.0f);
    ASSERT_EQ(end_statement(), 0);
    ASSERT_EQ(close_unit(data_unit, none, 0), 0);
  }
}

}  // namespace
}  // namespace recio

namespace recio {
namespace {

// A statement begun between the items of a READ on the same unit reads on past the block the
// outer statement's record lies in; the outer statement then goes on with its own record.
TEST_F(OneDescriptorFields, a_statement_between_the_items_leaves_the_record_to_the_outer_one) {
  std::string text = "    1.25    2.50\r\n";
  for (int r = 0; r < 200; ++r) text += "    9.00    9.00\r\n";
  testing::make_file("nested.dat", text);
  for (const char* format : {"(2F8.2)", "(2(F8.2))"}) {
    ASSERT_EQ(open_unit(data_unit, "nested.dat", 10), 0);
    float first = 0;
    float second = 0;
    ASSERT_EQ(begin_read(data_unit, format, -1, nullptr, 0, nullptr, 0), 0);
    ASSERT_EQ(get_real(&first), 0);
    // 150 records of 18 bytes: the unit's 1024-byte block is read anew twice.
    ASSERT_EQ(begin_read(data_unit, "(F8.2)", -1, nullptr, 0, nullptr, 0), 0);
    for (int r = 0; r < 150; ++r) {
      float nine = 0;
      ASSERT_EQ(get_real(&nine), 0);
      ASSERT_EQ(nine, 9.0f);
    }
    ASSERT_EQ(end_statement(), 0);
    ASSERT_EQ(get_real(&second), 0);
    ASSERT_EQ(end_statement(), 0);
    EXPECT_EQ(first, 1.25f) << format;
    EXPECT_EQ(second, 2.5f) << format;
    ASSERT_EQ(close_unit(data_unit, OpenText{}, 0), 0);
  }
}

}  // namespace
}  // namespace recio
