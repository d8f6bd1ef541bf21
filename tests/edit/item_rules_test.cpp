// Which item each data edit descriptor takes, through the statement calls: every item kind
// under every descriptor, on output and on input, against the rules worked out by hand; and
// the error reference, which names the descriptors each item class takes, against the table.

#include "recio/edit/item_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "recio/recio.h"
#include "recio/rt/run_time_error.h"

namespace recio {
namespace {

constexpr int32_t taken = 0;

// What a descriptor does with an item of each class: taken, or the error it fails with.
struct DescriptorCase {
  const char* descriptor;  // a field of 4 columns
  int32_t output[item_class_count];  // integer, logical, character, real
  int32_t input[item_class_count];
};

// An integer takes I, a logical L, a real F, E, D, EN and ES; G takes every item as the
// descriptor of its class; A, Z, O and B take every item; Q only an integer, on input only.
// Any other pairing is the error of the item's class: 6207 integer, 6208 logical, 6205
// character, 6206 real.
constexpr DescriptorCase descriptor_cases[] = {
    {"I4", {taken, 6208, 6205, 6206}, {taken, 6208, 6205, 6206}},
    {"F4.1", {6207, 6208, 6205, taken}, {6207, 6208, 6205, taken}},
    {"E4.1", {6207, 6208, 6205, taken}, {6207, 6208, 6205, taken}},
    {"D4.1", {6207, 6208, 6205, taken}, {6207, 6208, 6205, taken}},
    {"G4.1", {taken, taken, taken, taken}, {taken, taken, taken, taken}},
    {"EN4.1", {6207, 6208, 6205, taken}, {6207, 6208, 6205, taken}},
    {"ES4.1", {6207, 6208, 6205, taken}, {6207, 6208, 6205, taken}},
    {"L4", {6207, taken, 6205, 6206}, {6207, taken, 6205, 6206}},
    {"A4", {taken, taken, taken, taken}, {taken, taken, taken, taken}},
    {"Z4", {taken, taken, taken, taken}, {taken, taken, taken, taken}},
    {"O4", {taken, taken, taken, taken}, {taken, taken, taken, taken}},
    {"B4", {taken, taken, taken, taken}, {taken, taken, taken, taken}},
    {"Q", {6207, 6208, 6205, 6206}, {taken, 6208, 6205, 6206}},
};

struct OutputKind {
  const char* name;
  ItemClass item;
  int32_t (*put)();
};
// Every kind an output statement puts (1- and 2-byte logicals are put as 4-byte ones).
const OutputKind output_kinds[] = {
    {"integer1", ItemClass::integer, [] { return put_integer1(1); }},
    {"integer2", ItemClass::integer, [] { return put_integer2(1); }},
    {"integer4", ItemClass::integer, [] { return put_integer(1); }},
    {"logical4", ItemClass::logical, [] { return put_logical(1); }},
    {"character", ItemClass::character, [] { return put_text("ab", 2); }},
    {"real4", ItemClass::real, [] { return put_real(1.0f); }},
    {"real8", ItemClass::real, [] { return put_double(1.0); }},
    {"complex8", ItemClass::real, [] { return put_complex(1.0f, 2.0f); }},
    {"complex16", ItemClass::real, [] { return put_double_complex(1.0, 2.0); }},
};

struct InputKind {
  const char* name;
  ItemClass item;
  int32_t (*get)();
};
const InputKind input_kinds[] = {
    {"integer1", ItemClass::integer, [] { int8_t v; return get_integer1(&v); }},
    {"integer2", ItemClass::integer, [] { int16_t v; return get_integer2(&v); }},
    {"integer4", ItemClass::integer, [] { int32_t v; return get_integer(&v); }},
    {"logical1", ItemClass::logical, [] { int8_t v; return get_logical(&v); }},
    {"logical2", ItemClass::logical, [] { int16_t v; return get_logical(&v); }},
    {"logical4", ItemClass::logical, [] { int32_t v; return get_logical(&v); }},
    {"character", ItemClass::character, [] { char v[4]; return get_text(v, 4); }},
    {"real4", ItemClass::real, [] { float v; return get_real(&v); }},
    {"real8", ItemClass::real, [] { double v; return get_double(&v); }},
    {"complex8", ItemClass::real, [] { float v[2]; return get_complex(v); }},
    {"complex16", ItemClass::real, [] { double v[2]; return get_double_complex(v); }},
};

// The descriptor alone (one descriptor a record, the interpreter's lone-descriptor road), twice
// in a row (the general road), and with a repeat count (the repeat road of input); Q takes no
// repeat count.
std::vector<std::string> formats_of(const std::string& descriptor) {
  std::vector<std::string> formats{"(" + descriptor + ")", "(" + descriptor + "," + descriptor + ")"};
  if (descriptor != "Q") formats.push_back("(2" + descriptor + ")");
  return formats;
}

int32_t write_one(const std::string& format, const OutputKind& kind) {
  char records[16];
  const int32_t begun = begin_write_internal(records, 8, 2, format.c_str(), -1, write_error_return);
  if (begun != 0) return begun;
  kind.put();
  return end_statement();
}

// Two records of two fields each, enough for both parts of a complex item under every
// format: a field every descriptor that takes the item reads without fault.
int32_t read_one(const std::string& format, const std::string& field, const InputKind& kind) {
  const std::string records = field + field + field + field;
  const int32_t begun = begin_read_internal(records.data(), 8, 2, format.c_str(), -1, read_error_return);
  if (begun != 0) return begun;
  const int32_t got = kind.get();
  const int32_t ended = end_statement();
  return got != 0 ? got : ended;
}

TEST(ItemRules, every_item_kind_under_every_descriptor_on_output) {
  for (const DescriptorCase& c : descriptor_cases) {
    for (const std::string& format : formats_of(c.descriptor)) {
      for (const OutputKind& kind : output_kinds) {
        EXPECT_EQ(write_one(format, kind), c.output[static_cast<size_t>(kind.item)]) << kind.name << " " << format;
      }
    }
  }
}

TEST(ItemRules, every_item_kind_under_every_descriptor_on_input) {
  for (const DescriptorCase& c : descriptor_cases) {
    const std::string descriptor = c.descriptor;
    for (const std::string& format : formats_of(descriptor)) {
      for (const InputKind& kind : input_kinds) {
        const bool reads_a_logical = descriptor == "L4" || (descriptor == "G4.1" && kind.item == ItemClass::logical);
        EXPECT_EQ(read_one(format, reads_a_logical ? "   T" : "   1", kind), c.input[static_cast<size_t>(kind.item)])
            << kind.name << " " << format;
      }
    }
  }
}

// The descriptors that the "raised when" text of a class's error names as those the item
// takes: "... other than I, G, A, Z, O or B (or Q on input), or no data descriptor at all".
struct NamedDescriptors {
  std::set<std::string> output;
  std::set<std::string> input;
};

std::set<std::string> letters_in(std::string_view list) {
  std::set<std::string> letters;
  while (!list.empty()) {
    const size_t comma = list.find(", ");
    const size_t or_word = list.find(" or ");
    const size_t stop = std::min(comma, or_word);
    letters.emplace(list.substr(0, stop));
    if (stop == std::string_view::npos) break;
    list.remove_prefix(stop + (stop == comma ? 2 : 4));
  }
  return letters;
}

NamedDescriptors named_in(std::string_view when) {
  const size_t begin = when.find("other than ");
  const size_t end = when.find(", or no data descriptor");
  if (begin == std::string_view::npos || end == std::string_view::npos) return {};
  std::string_view list = when.substr(begin + 11, end - begin - 11);
  std::string_view input_only;
  if (const size_t extra = list.find(" (or "); extra != std::string_view::npos) {
    input_only = list.substr(extra + 5);
    input_only = input_only.substr(0, input_only.find(" on input)"));
    list = list.substr(0, extra);
  }
  NamedDescriptors named{letters_in(list), letters_in(list)};
  if (!input_only.empty()) named.input.merge(letters_in(input_only));
  return named;
}

std::string_view when_raised(int32_t number) {
  for (const ErrorDescription& error : error_table(false))
    if (error.number == number) return error.when;
  return {};
}

TEST(ItemRules, each_item_error_names_the_descriptors_the_table_gives_its_class) {
  for (const ItemClassRule& rule : item_class_rules) {
    NamedDescriptors from_table;
    for (const DescriptorRule& descriptor : descriptor_rules) {
      if ((descriptor.output & class_bit(rule.item)) != 0) from_table.output.emplace(descriptor.letters);
      if ((descriptor.input & class_bit(rule.item)) != 0) from_table.input.emplace(descriptor.letters);
    }
    const NamedDescriptors named = named_in(when_raised(rule.error));
    EXPECT_EQ(named.output, from_table.output) << rule.error;
    EXPECT_EQ(named.input, from_table.input) << rule.error;
  }
}

}  // namespace
}  // namespace recio
