// Writes every 4-byte real pattern through the statement calls of a program, with its
// floating-point traps armed, on every route that has a 4-byte fast path: F of every w.d the
// whole-field route takes (w <= 8), F of every d the rounding by scaling takes (d <= 9), F
// with a scale factor or more decimals (the direct rounding of few digits), SP, complex
// parts, the straight records of a sequential file, and list-directed (to an internal file,
// and reals and integers to the records of a sequential file). Each statement of
// 4096 values goes to an internal file (or the file), and its records are compared with the
// ones the general route gives: all 17 digits (made by exact arithmetic, so that the fast
// digit generator is checked as well), then shortened, laid out and placed; the list-directed
// text is the general route's own.
// Usage: recio-exhaustive-writing [processes] [first_pattern_hex] [last_pattern_hex] [route ...]

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "recio/edit/decimal_digits.h"
#include "recio/edit/field_editors.h"
#include "recio/edit/list_fields.h"
#include "tests/exhaustive/statement_shards.h"

namespace {

using recio::exhaustive::shard_check;

constexpr int chunk = 4096;  // values of one statement

enum class Items : uint8_t {
  reals,          // one real a record under the format
  complex_parts,  // one complex a record, both parts the value
  file_records,   // one real a record of a sequential file, which ends it with CR LF
  list,           // list-directed: four fields of 16 columns a record
  file_list,      // list-directed to a sequential file: four fields of 16 columns and CR LF
  file_integers,  // the patterns as 4-byte integers, list-directed to the file: six fields of 12
};

struct WriteRoute {
  std::string name;
  std::string format;
  recio::RealEditing how;  // of each field
  Items items;
  int32_t record_length;
};

recio::RealEditing fixed(int32_t w, int32_t d, int32_t k = 0, bool plus_sign = false) {
  return {recio::RealDescriptor::fixed, w, d, 2, k, plus_sign, 'E'};
}

constexpr int list_field_columns = 16;  // the separating blank and 15 columns
constexpr int list_fields_per_record = 4;
constexpr int integer_field_columns = 12;  // the separating blank and 11 columns
constexpr int integer_fields_per_record = 6;

bool is_file_route(Items items) {
  return items == Items::file_records || items == Items::file_list || items == Items::file_integers;
}

std::vector<WriteRoute> make_routes() {
  std::vector<WriteRoute> routes;
  const auto add = [&](const std::string& name, const std::string& format, const recio::RealEditing& how,
                       Items items) {
    const int32_t length = items == Items::complex_parts ? 2 * how.w
                           : items == Items::file_records ? how.w + 2
                           : items == Items::list         ? list_field_columns * list_fields_per_record
                           : items == Items::file_list    ? list_field_columns * list_fields_per_record + 2
                           : items == Items::file_integers ? integer_field_columns * integer_fields_per_record + 2
                                                          : how.w;
    routes.push_back({name, format, how, items, length});
  };
  // The whole field: every Fw.d with w <= 8 and d < w.
  for (int w = 1; w <= 8; ++w) {
    for (int d = 0; d < w; ++d) {
      const std::string descriptor = "F" + std::to_string(w) + "." + std::to_string(d);
      add(descriptor, "(" + descriptor + ")", fixed(w, d), Items::reals);
    }
  }
  // The rounding by scaling beyond the whole field: every d <= 9, six integer digits and a
  // sign of room.
  for (int d = 0; d <= 9; ++d) {
    const std::string descriptor = "F" + std::to_string(d + 9) + "." + std::to_string(d);
    add(descriptor, "(" + descriptor + ")", fixed(d + 9, d), Items::reals);
  }
  // A sign mode and a scale factor take the general loop of the format.
  add("SP,F7.5", "(SP,F7.5)", fixed(7, 5, 0, true), Items::reals);
  add("SP,F12.4", "(SP,F12.4)", fixed(12, 4, 0, true), Items::reals);
  // The direct rounding of few digits: more decimals than the scaling takes, scale factors.
  add("F20.10", "(F20.10)", fixed(20, 10), Items::reals);
  add("F30.16", "(F30.16)", fixed(30, 16), Items::reals);
  add("1PF12.5", "(1PF12.5)", fixed(12, 5, 1), Items::reals);
  add("-1PF9.5", "(-1PF9.5)", fixed(9, 5, -1), Items::reals);
  add("3PF14.2", "(3PF14.2)", fixed(14, 2, 3), Items::reals);
  add("-2PF16.12", "(-2PF16.12)", fixed(16, 12, -2), Items::reals);
  // Both parts of complex items.
  add("complex:2F10.2", "(2F10.2)", fixed(10, 2), Items::complex_parts);
  add("complex:2F7.5", "(2F7.5)", fixed(7, 5), Items::complex_parts);
  // The straight records of a sequential file: the whole field, and the edited one.
  add("file:F7.5", "(F7.5)", fixed(7, 5), Items::file_records);
  add("file:F5.2", "(F5.2)", fixed(5, 2), Items::file_records);
  add("file:F10.3", "(F10.3)", fixed(10, 3), Items::file_records);
  // No fast route of their own, but the digits of every 4-byte real field, here against the
  // exact ones.
  add("E15.8", "(E15.8)", {recio::RealDescriptor::exponent, 15, 8, 2, 0, false, 'E'}, Items::reals);
  add("G15.7", "(G15.7)", {recio::RealDescriptor::general, 15, 7, 2, 0, false, 'E'}, Items::reals);
  add("list", "", fixed(15, 6), Items::list);
  // The records of a sequential file built whole in its block, reals and integers.
  add("file:list", "", fixed(15, 6), Items::file_list);
  add("file:list-integers", "", fixed(11, 0), Items::file_integers);
  return routes;
}

const std::vector<WriteRoute> routes = make_routes();

std::vector<std::string> route_names() {
  std::vector<std::string> names;
  for (const WriteRoute& route : routes) names.push_back(route.name);
  return names;
}

// The file of the file routes, connected at the first of them.
constexpr int32_t file_unit = 20;
std::string file_path;
int file_reader = -1;

void connect_file() {
  if (!file_path.empty()) return;
  file_path = "/tmp/recio-exhaustive-writing-" + std::to_string(::getpid()) + ".dat";
  recio::open_unit(file_unit, file_path.data(), static_cast<int32_t>(file_path.size()));
  // Made by the unit's first statement.
  recio::begin_write(file_unit, "(A)", -1, nullptr, 0, 0);
  recio::end_statement();
  recio::rewind_unit(file_unit, 0);
  file_reader = ::open(file_path.c_str(), O_RDONLY | O_CLOEXEC);
}

void disconnect_file() {
  if (file_path.empty()) return;
  ::close(file_reader);
  const recio::OpenText deleted{"DELETE", 6};
  recio::close_unit(file_unit, deleted, 0);
}

// The general route's texts of a statement's values under one editing, kept for the routes
// after it that differ only in w: the F text of a finite value does not depend on w, which
// only its placing decides. A marker's text is made to the width: it is made for each route.
struct ReferenceTexts {
  recio::RealEditing how{};
  bool made = false;
  std::vector<recio::FieldText> texts = std::vector<recio::FieldText>(chunk);
};

bool same_text_editing(const recio::RealEditing& a, const recio::RealEditing& b) {
  return a.kind == b.kind && a.d == b.d && a.e == b.e && a.k == b.k && a.plus_sign == b.plus_sign &&
         a.exponent_letter == b.exponent_letter && (a.kind == recio::RealDescriptor::fixed || a.w == b.w);
}

std::vector<ReferenceTexts> reference_texts;

void forget_reference_texts() {
  for (ReferenceTexts& kept : reference_texts) kept.made = false;
}

const std::vector<recio::FieldText>& texts_of(const recio::RealEditing& how, const recio::DecimalDigits* digits,
                                              int count) {
  if (reference_texts.empty()) reference_texts.resize(routes.size());
  for (ReferenceTexts& kept : reference_texts) {
    if (kept.made && same_text_editing(kept.how, how)) return kept.texts;
  }
  for (ReferenceTexts& kept : reference_texts) {
    if (kept.made) continue;
    for (int i = 0; i < count; ++i) recio::edit_real_from_decimal_digits(digits[i], how, kept.texts[static_cast<size_t>(i)]);
    kept.how = how;
    kept.made = true;
    return kept.texts;
  }
  std::abort();  // one slot a route
}

// A field of the general route, placed in w columns.
void place_reference(const recio::FieldText& text, int32_t w, char* out) {
  const recio::PlacedField placed = recio::place_field(text, w);
  std::memset(out, ' ', static_cast<size_t>(placed.blanks));
  std::memcpy(out + placed.blanks, placed.chars, static_cast<size_t>(placed.length));
}

// The records the general route gives for the values of a statement.
void reference_records(const WriteRoute& route, const float* values, const recio::DecimalDigits* digits, int count,
                       char* out, size_t size) {
  const int32_t w = route.how.w;
  if (route.items == Items::file_list || route.items == Items::file_integers) {
    // Records one after the other, each with its line end, the statement's last one too.
    const bool reals = route.items == Items::file_list;
    const int columns = reals ? list_field_columns : integer_field_columns;
    const int per_record = reals ? list_fields_per_record : integer_fields_per_record;
    char* next = out;
    for (int i = 0; i < count; ++i) {
      char text[recio::list_field_capacity];
      const int length = reals ? recio::list_real_text_by_decimal_digits(values[i], text)
                               : recio::list_integer_text(std::bit_cast<int32_t>(values[i]), text);
      std::memset(next, ' ', static_cast<size_t>(columns - length));
      std::memcpy(next + columns - length, text, static_cast<size_t>(length));
      next += columns;
      if (i % per_record == per_record - 1 || i == count - 1) {
        std::memcpy(next, "\r\n", 2);
        next += 2;
      }
    }
    std::memset(next, '#', static_cast<size_t>(out + size - next));
    return;
  }
  if (route.items == Items::list) {
    for (int i = 0; i < count; ++i) {
      char text[recio::list_field_capacity];
      const int length = recio::list_real_text_by_decimal_digits(values[i], text);
      char* field = out + static_cast<size_t>(i) * list_field_columns;
      std::memset(field, ' ', static_cast<size_t>(list_field_columns - length));
      std::memcpy(field + list_field_columns - length, text, static_cast<size_t>(length));
    }
    return;
  }
  const std::vector<recio::FieldText>& texts = texts_of(route.how, digits, count);
  recio::FieldText marker;
  for (int i = 0; i < count; ++i) {
    char* record = out + static_cast<size_t>(i) * static_cast<size_t>(route.record_length);
    if (digits[i].finite) {
      place_reference(texts[static_cast<size_t>(i)], w, record);
    } else {
      recio::edit_real_from_decimal_digits(digits[i], route.how, marker);
      place_reference(marker, w, record);
    }
    if (route.items == Items::complex_parts) std::memcpy(record + w, record, static_cast<size_t>(w));
    if (route.items == Items::file_records) std::memcpy(record + w, "\r\n", 2);
  }
}

// The records of the route's statement over the values, made through the statement calls.
void statement_records(const WriteRoute& route, const float* values, int count, char* out, size_t size) {
  const char* format = route.format.empty() ? nullptr : route.format.c_str();
  if (is_file_route(route.items)) {
    connect_file();
    recio::begin_write(file_unit, format, -1, nullptr, 0, 0);
  } else {
    const int32_t records = route.items == Items::list ? (count + list_fields_per_record - 1) / list_fields_per_record
                                                       : count;
    recio::begin_write_internal(out, route.record_length, records, format, -1, 0);
  }
  for (int i = 0; i < count; ++i) {
    if (route.items == Items::complex_parts) {
      recio::put_complex(values[i], values[i]);
    } else if (route.items == Items::file_integers) {
      recio::put_integer(std::bit_cast<int32_t>(values[i]));
    } else {
      recio::put_real(values[i]);
    }
  }
  recio::end_statement();
  if (!is_file_route(route.items)) return;
  recio::rewind_unit(file_unit, 0);  // writes the unit's block out
  size_t read = 0;
  while (read < size) {
    const ssize_t n = ::pread(file_reader, out + read, size - read, static_cast<off_t>(read));
    if (n <= 0) break;
    read += static_cast<size_t>(n);
  }
  std::memset(out + read, '#', size - read);
}

// The values one record of the route holds.
size_t values_per_record(const WriteRoute& route) {
  if (route.items == Items::list || route.items == Items::file_list) return list_fields_per_record;
  return route.items == Items::file_integers ? integer_fields_per_record : 1;
}

void check_block(uint64_t begin, uint64_t end) {
  static std::vector<char> made;
  static std::vector<char> expected;
  float values[chunk];
  recio::DecimalDigits digits[chunk];
  for (uint64_t first = begin; first < end; first += chunk) {
    const int count = static_cast<int>(std::min<uint64_t>(chunk, end - first));
    for (int i = 0; i < count; ++i) {
      values[i] = std::bit_cast<float>(static_cast<uint32_t>(first + static_cast<uint64_t>(i)));
      digits[i] = recio::to_decimal_digits_exact(recio::widen_exactly(values[i]));
    }
    forget_reference_texts();
    for (size_t r = 0; r < routes.size(); ++r) {
      if (!shard_check.chosen[r]) continue;
      const WriteRoute& route = routes[r];
      const size_t per_record = values_per_record(route);
      const size_t size = (static_cast<size_t>(count) + per_record - 1) / per_record * static_cast<size_t>(route.record_length);
      made.assign(size, '#');
      expected.assign(size, ' ');
      shard_check.in_progress = {route.name.c_str(), first, first + static_cast<uint64_t>(count) - 1};
      statement_records(route, values, count, made.data(), size);
      reference_records(route, values, digits, count, expected.data(), size);
      ++shard_check.counts->taken;
      if (std::memcmp(made.data(), expected.data(), size) == 0) continue;
      for (size_t at = 0; at < size; at += static_cast<size_t>(route.record_length)) {
        const size_t length = static_cast<size_t>(route.record_length);
        if (std::memcmp(made.data() + at, expected.data() + at, length) == 0) continue;
        const uint64_t pattern = first + at / length * per_record;
        shard_check.mismatch(pattern, route.name.c_str(), made.data() + at, length, expected.data() + at, length);
      }
    }
  }
}

}  // namespace

int program_main() {
  recio::exhaustive::check_handed_blocks(check_block);
  disconnect_file();
  return 0;
}

int main(int argc, char** argv) {
  return recio::exhaustive::run_shard_check(argc, argv, route_names(), "statements made");
}
