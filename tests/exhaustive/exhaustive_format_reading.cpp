// Reads fields of every 4-byte pattern through formatted READ statements of a program, with its
// floating-point traps armed, on the route of one numeric descriptor, against the field
// readers of the general route on the same characters. The fields of each pattern:
// - F16.6: its F16.6 field as a 4-byte real (patterns whose field is asterisks are left out);
// - F16.6-no-point: that field with its point taken out, right-justified (the implied fraction);
// - E15.7: its E15.7 field;
// - I11: the pattern as a 4-byte integer, right-justified in 11 columns;
// - D25.17-8-byte: an 8-byte real made from the pattern (a seeded mix of its bits), its D25.17
//   field read into an 8-byte item (run on at least 10^8 patterns).
// Each is read four fields to a record, in two layouts: records ended by CR LF in a sequential
// file (read where they lie in the unit's block, the records that cross a block copied), and
// records of an internal file.
// Usage: recio-exhaustive-format-reading [processes] [first_pattern_hex] [last_pattern_hex] [route ...]

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "recio/edit/field_editors.h"
#include "recio/edit/field_readers.h"
#include "tests/exhaustive/rewritten_file.h"
#include "tests/exhaustive/statement_shards.h"

namespace {

using recio::exhaustive::shard_check;

constexpr int chunk = 4096;  // fields of one statement
constexpr int fields_per_record = 4;

enum class Kind : uint8_t { f16_6, f16_6_no_point, e15_7, i11, d25_17 };
constexpr int kind_count = 5;
constexpr const char* kind_names[kind_count] = {"F16.6", "F16.6-no-point", "E15.7", "I11", "D25.17-8-byte"};
constexpr const char* formats[kind_count] = {"(4F16.6)", "(4F16.6)", "(4E15.7)", "(4I11)", "(4D25.17)"};
constexpr int widths[kind_count] = {16, 16, 15, 11, 25};
enum class Layout : uint8_t { file_lines, internal_records };
constexpr int layout_count = 2;
constexpr const char* layout_names[layout_count] = {"file-lines", "internal-records"};

std::vector<std::string> route_names() {
  std::vector<std::string> names;
  for (const char* layout : layout_names) {
    for (const char* kind : kind_names) names.push_back(std::string(kind) + ":" + layout);
  }
  return names;
}

const std::vector<std::string> routes = route_names();

const recio::RealEditing f16_6{recio::RealDescriptor::fixed, 16, 6, 2, 0, false, 'E'};
const recio::RealEditing e15_7{recio::RealDescriptor::exponent, 15, 7, 2, 0, false, 'E'};
const recio::RealEditing d25_17{recio::RealDescriptor::double_exponent, 25, 17, 2, 0, false, 'D'};

uint64_t mixed_bits(uint64_t x) {
  x += 0x9E3779B97F4A7C15;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EB;
  return x ^ (x >> 31);
}

// The field of the pattern, w characters; false where it has none (not finite, asterisks).
bool make_field(Kind kind, uint32_t pattern, char* field) {
  const int w = widths[static_cast<int>(kind)];
  recio::FieldText text;
  if (kind == Kind::i11) {
    recio::edit_integer(static_cast<int32_t>(pattern), 1, false, text);
  } else if (kind == Kind::d25_17) {
    const uint64_t bits = mixed_bits(pattern);
    if ((bits & 0x7FF0000000000000) == 0x7FF0000000000000) return false;
    recio::edit_real(std::bit_cast<double>(bits), d25_17, text);
  } else {
    if ((pattern & 0x7F800000) == 0x7F800000) return false;
    recio::edit_real(std::bit_cast<float>(pattern), kind == Kind::e15_7 ? e15_7 : f16_6, text);
  }
  const recio::PlacedField placed = recio::place_field(text, w);
  if (placed.chars == nullptr || placed.chars[0] == '*') return false;
  std::string chars(placed.chars, static_cast<size_t>(placed.length));
  if (kind == Kind::f16_6_no_point) chars.erase(chars.find('.'), 1);
  std::memset(field, ' ', static_cast<size_t>(w));
  std::memcpy(field + w - static_cast<int>(chars.size()), chars.data(), chars.size());
  return true;
}

// What the general route's field readers make of the field, as 8 bytes.
uint64_t general_value(Kind kind, const char* field, int& error) {
  const int w = widths[static_cast<int>(kind)];
  uint64_t bytes = 0;
  if (kind == Kind::i11) {
    const recio::IntegerConversion got = recio::read_integer_field(field, w, recio::FieldBlanks::ignored);
    error = got.error;
    std::memcpy(&bytes, &got.value, sizeof got.value);
  } else if (kind == Kind::d25_17) {
    const recio::DoubleConversion got = recio::read_double_field(field, w, 17, 0, recio::FieldBlanks::ignored);
    error = got.error;
    std::memcpy(&bytes, &got.value, sizeof got.value);
  } else {
    const int d = kind == Kind::e15_7 ? 7 : 6;
    const recio::RealConversion got = recio::read_real_field(field, w, d, 0, recio::FieldBlanks::ignored);
    error = got.error;
    std::memcpy(&bytes, &got.value, sizeof got.value);
  }
  return bytes;
}

int32_t get_item(Kind kind, uint64_t& bytes) {
  if (kind == Kind::i11) return recio::get_integer(reinterpret_cast<int32_t*>(&bytes));
  if (kind == Kind::d25_17) return recio::get_double(reinterpret_cast<double*>(&bytes));
  return recio::get_real(reinterpret_cast<float*>(&bytes));
}

// The file of the file layout.
constexpr int32_t file_unit = 20;
recio::exhaustive::RewrittenFile file(file_unit, "recio-exhaustive-format-reading");

void check_block(uint64_t begin, uint64_t end) {
  static std::string text;
  static std::vector<uint32_t> taken(chunk);
  static std::vector<uint64_t> expected(chunk);
  static std::vector<uint64_t> read(chunk);
  for (uint64_t first = begin; first < end; first += chunk) {
    const uint64_t last = std::min<uint64_t>(first + chunk, end);
    for (int route = 0; route < layout_count * kind_count; ++route) {
      if (!shard_check.chosen[static_cast<size_t>(route)]) continue;
      const Kind kind = static_cast<Kind>(route % kind_count);
      const Layout layout = static_cast<Layout>(route / kind_count);
      const int w = widths[static_cast<int>(kind)];
      const char* const name = routes[static_cast<size_t>(route)].c_str();
      text.clear();
      int fields = 0;
      char field[32];
      for (uint64_t pattern = first; pattern < last; ++pattern) {
        if (!make_field(kind, static_cast<uint32_t>(pattern), field)) continue;
        int error = 0;
        expected[static_cast<size_t>(fields)] = general_value(kind, field, error);
        if (error != 0) shard_check.mismatch(pattern, name, field, static_cast<size_t>(w), "(the general route fails)", 25);
        taken[static_cast<size_t>(fields)] = static_cast<uint32_t>(pattern);
        text.append(field, static_cast<size_t>(w));
        ++fields;
        if (layout == Layout::file_lines && fields % fields_per_record == 0) text += "\r\n";
      }
      if (fields == 0) continue;
      shard_check.in_progress = {name, first, last - 1};
      if (layout == Layout::file_lines) {
        if (fields % fields_per_record != 0) text += "\r\n";
        file.refill(text);
        recio::begin_read(file_unit, formats[static_cast<int>(kind)], -1, nullptr, 0, nullptr, 0);
      } else {
        // The last record padded with blanks to the length of the others.
        const int32_t length = fields_per_record * w;
        text.resize((text.size() + static_cast<size_t>(length) - 1) / static_cast<size_t>(length) * static_cast<size_t>(length), ' ');
        recio::begin_read_internal(text.data(), length, static_cast<int32_t>(text.size() / static_cast<size_t>(length)),
                                   formats[static_cast<int>(kind)], -1, 0);
      }
      for (int f = 0; f < fields; ++f) {
        read[static_cast<size_t>(f)] = 0;
        get_item(kind, read[static_cast<size_t>(f)]);
      }
      recio::end_statement();
      ++shard_check.counts->taken;
      for (int f = 0; f < fields; ++f) {
        if (read[static_cast<size_t>(f)] == expected[static_cast<size_t>(f)]) continue;
        make_field(kind, taken[static_cast<size_t>(f)], field);
        const std::string got = "bytes " + std::to_string(read[static_cast<size_t>(f)]) + " of \"" +
                                std::string(field, static_cast<size_t>(w)) + "\"";
        const std::string reference = "bytes " + std::to_string(expected[static_cast<size_t>(f)]);
        shard_check.mismatch(taken[static_cast<size_t>(f)], name, got.data(), got.size(), reference.data(),
                             reference.size());
      }
    }
  }
}

}  // namespace

int program_main() {
  recio::exhaustive::check_handed_blocks(check_block);
  file.disconnect();
  return 0;
}

int main(int argc, char** argv) {
  return recio::exhaustive::run_shard_check(argc, argv, routes, "statements made");
}
