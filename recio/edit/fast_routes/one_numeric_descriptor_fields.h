#pragma once
// Reading under a format of one repeated numeric descriptor, field by field where the fields
// lie in their record.
//
// Precondition: an advancing statement whose format is one data edit descriptor and its end,
// such as (4F16.6), (E15.7) or (3I5): F, E, D, G, EN or ES over 4- and 8-byte reals, I over
// 4-byte integers, repeat count and width written as numbers. Each item then takes the next w
// characters of its record, and the end of format ends the record when the descriptor's uses
// are spent and goes on with the next record, so no entry of the format is read for an item.
//
// What it must equal: read_formatted_item over the same format, the general route (reading an
// element under the descriptor that next_data_descriptor reaches). The field is converted
// where it lies: a usual numeric text (leading blanks, a sign, at most 19 digits with or
// without a point, an exponent of a letter E or D or a sign and at most 3 digits, then blanks
// under BN) converts here; a value that is not an exact integer times an exact power of ten,
// or any other field, goes to the field readers of every formatted statement, on the same
// characters. Where the descriptor is not yet reached, the record ended, or the field not
// whole in the record, nothing is taken and the caller takes the general route.
//
// Proof: tests/io/one_descriptor_fields_test.cpp (seeded random fields, records and statements
// against a format of the same meaning that the route does not take, through the statement
// calls with the traps armed) and recio-exhaustive-format-reading (the F16.6, E15.7 and I11
// fields of every 4-byte pattern, and D25.17 fields of 8-byte reals, read by formatted READ
// statements with the traps armed, against the field readers of the general route).

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "recio/edit/digit_words.h"
#include "recio/edit/exact_powers_of_ten.h"
#include "recio/edit/field_readers.h"
#include "recio/edit/format_compile.h"
#include "recio/edit/format_interpreter.h"
#include "recio/edit/item_rules.h"

namespace recio {

// The descriptor of a format of one numeric descriptor that the route reads, or nullptr.
inline const FormatEntry* one_numeric_descriptor(const CompiledFormat& format) {
  if (format.entries.size() != 2) return nullptr;
  const FormatEntry& only = format.entries[0];
  const FormatEntry& end = format.entries[1];
  constexpr uint8_t marker_flags = entry_flag::repeat_is_marker | entry_flag::w_is_marker;
  const bool numeric = only.kind == FormatEntryKind::integer || is_real_descriptor(only.kind);
  if (!numeric || (only.flags & marker_flags) != 0 || !only.has(entry_flag::has_w) || only.w <= 0) return nullptr;
  if (end.kind != FormatEntryKind::end_of_format || reversion_point(end) != 0) return nullptr;
  return &only;
}

namespace one_descriptor_detail {

constexpr uint64_t blank_word = 0x2020202020202020;
constexpr uint64_t high_bits = 0x8080808080808080;
constexpr int held_digits = 19;  // 10^19 - 1 < 2^64
constexpr uint64_t digit_scales[word_digits + 1] = {
    integer_power_of_ten(0), integer_power_of_ten(1), integer_power_of_ten(2),
    integer_power_of_ten(3), integer_power_of_ten(4), integer_power_of_ten(5),
    integer_power_of_ten(6), integer_power_of_ten(7), integer_power_of_ten(8)};

// Marks on the bytes of a word at p that lie at or past the field's end.
inline uint64_t past_field(const char* p, const char* field_end) {
  const ptrdiff_t inside = field_end - p;
  return inside >= word_digits ? 0 : high_bits << (8 * inside);
}

// The digits at p before the field's end, a word at a time, into the significand and the
// count; false when more come than the significand holds.
inline bool take_digits(const char*& p, const char* field_end, uint64_t& significand, int& count) {
  for (;;) {
    const uint64_t word = word_at(p);
    const uint64_t marks = non_digit_bytes(word) | past_field(p, field_end);
    const int taken = marks != 0 ? std::countr_zero(marks) / 8 : word_digits;
    if (count + taken > held_digits) return false;
    if (taken > 0) significand = significand * digit_scales[taken] + leading_digits_value(word, taken);
    count += taken;
    p += taken;
    if (taken < word_digits) return true;
  }
}

// The bytes of a word at p that lie before the field's end, all ones.
inline uint64_t inside_field(const char* p, const char* field_end) {
  const ptrdiff_t inside = field_end - p;
  return inside >= word_digits ? ~uint64_t{0} : (uint64_t{1} << (8 * inside)) - 1;
}

// Whether [p, field_end) is blanks only.
inline bool only_blanks(const char* p, const char* field_end) {
  for (; p < field_end; p += word_digits) {
    if (((word_at(p) ^ blank_word) & inside_field(p, field_end)) != 0) return false;
  }
  return true;
}

// The first character of the field that is not a blank, or field_end.
inline const char* first_non_blank(const char* p, const char* field_end) {
  for (; p < field_end; p += word_digits) {
    const uint64_t other = word_at(p) ^ blank_word;
    if (other != 0) return p + std::countr_zero(other) / 8 < field_end ? p + std::countr_zero(other) / 8 : field_end;
  }
  return field_end;
}

constexpr bool is_digit(char c) { return static_cast<unsigned>(c) - '0' <= 9; }

// The decimal number of a usual real field: its value is significand * 10^exponent.
struct FieldNumber {
  uint64_t significand = 0;
  int exponent = 0;
  bool minus = false;
};

// The usual real field at field, w characters, with d its implied fraction: false for any
// other (the field readers decide it). Reads whole words up to 7 characters past the field.
inline bool read_usual_real_field(const char* field, const char* field_end, int32_t d, bool blanks_are_zeros,
                                  FieldNumber& number) {
  number = FieldNumber{};
  const char* p = first_non_blank(field, field_end);
  if (p == field_end) return false;
  number.minus = *p == '-';
  p += (*p == '-') | (*p == '+');
  int count = 0;
  if (!take_digits(p, field_end, number.significand, count)) return false;
  const bool point = p < field_end && *p == '.';
  int fraction = 0;
  if (point) {
    ++p;
    const int before = count;
    if (!take_digits(p, field_end, number.significand, count)) return false;
    fraction = count - before;
  }
  if (count == 0) return false;
  int exponent = 0;
  if (p < field_end && *p != ' ') {
    const char lower = static_cast<char>(*p | 0x20);
    if (lower == 'e' || lower == 'd') ++p;
    else if (*p != '-' && *p != '+') return false;
    const bool exponent_minus = p < field_end && *p == '-';
    p += p < field_end && (*p == '-' || *p == '+');
    int digits = 0;
    for (; p < field_end && is_digit(*p) && digits < 3; ++p, ++digits) exponent = exponent * 10 + (*p - '0');
    if (digits == 0) return false;
    if (exponent_minus) exponent = -exponent;
  }
  if (!point) {
    // Without a point the last d digits are the fraction, with an exponent too.
    if (d > largest_exact_power) return false;
    fraction = d;
  }
  // Blanks after the number are nothing under BN; under BZ they are zeros.
  if (p < field_end && (blanks_are_zeros || !only_blanks(p, field_end))) return false;
  number.exponent = exponent - fraction;
  return true;
}

// The usual field's short shape, as list-directed and formatted output write it: blanks, a
// sign, at most 14 digits with a point among the first 8 characters (or at most 7 digits
// without a point), then nothing or a letter, a sign and two digits, up to the field's end
// (or blanks under BN). Reads whole words up to 15 characters past the field; false for any
// other field.
inline bool read_short_real_field(const char* field, const char* field_end, int32_t d, bool blanks_are_zeros,
                                  FieldNumber& number) {
  const uint64_t other = word_at(field) ^ blank_word;
  const char* p = field + (other != 0 ? std::countr_zero(other) / 8 : word_digits);
  if (other == 0 && p < field_end) {
    const uint64_t more = word_at(p) ^ blank_word;
    if (more == 0) return false;
    p += std::countr_zero(more) / 8;
  }
  if (p >= field_end) return false;
  number.minus = *p == '-';
  p += (*p == '-') | (*p == '+');
  const uint64_t word = word_at(p);
  const char* stop;
  int fraction;
  // "d.dddddd": the point left out, the seven digits in the low bytes and the top one zero.
  const uint64_t first_and_fraction = word ^ ((word ^ (word >> 8)) & ~uint64_t{0xFF});
  if (p[1] == '.' && non_digit_bytes(first_and_fraction) == uint64_t{0x80} << 56) {
    number.significand = leading_digits_value(first_and_fraction, 7);
    fraction = 6;
    stop = p + 8;
  } else {
    const uint64_t marks = non_digit_bytes(word);
    if (marks == 0) return false;
    const int before = std::countr_zero(marks) / 8;
    if (p[before] == '.') {
      // The digits before the point, then those after it: seven of the word's bytes, the top
      // one zero, and up to seven more after them.
      const uint64_t below = (uint64_t{1} << (8 * before)) - 1;
      const uint64_t joined = (word & below) | ((word >> 8) & ~below);
      int digits = std::countr_zero(non_digit_bytes(joined)) / 8;
      if (digits == 0) return false;
      number.significand = leading_digits_value(joined, digits);
      if (digits == 7) {
        const uint64_t more_word = word_at(p + word_digits);
        const uint64_t more_marks = non_digit_bytes(more_word);
        if (more_marks == 0) return false;
        const int more = std::countr_zero(more_marks) / 8;
        if (more > 0) {
          number.significand = number.significand * digit_scales[more] + leading_digits_value(more_word, more);
          digits += more;
        }
      }
      fraction = digits - before;
      stop = p + digits + 1;
    } else {
      if (before == 0) return false;
      number.significand = leading_digits_value(word, before);
      // Without a point the last d digits are the fraction, with an exponent too.
      if (d > largest_exact_power) return false;
      fraction = d;
      stop = p + before;
    }
  }
  int exponent = 0;
  if (stop < field_end && *stop != ' ') {
    // A letter E, e, D or d, a sign and two digits.
    uint32_t four;
    std::memcpy(&four, stop, sizeof four);
    const uint32_t letter_and_sign = four & 0xFFDE;  // bits 0 and 5 of the letter dropped
    const bool minus = letter_and_sign == ('-' << 8 | 'D');
    if (!minus && letter_and_sign != ('+' << 8 | 'D')) return false;
    const uint32_t pair = four >> 16;
    const uint32_t pair_digits = pair - 0x3030;
    if ((((pair + 0x4646) | pair_digits) & 0x8080) != 0) return false;
    const int written = static_cast<int>(((pair_digits * (10 * 256 + 1)) >> 8) & 0xFF);
    exponent = minus ? -written : written;
    stop += 4;
  }
  if (stop > field_end) return false;
  // Blanks after the number are nothing under BN; under BZ they are zeros.
  if (stop < field_end && (blanks_are_zeros || !only_blanks(stop, field_end))) return false;
  number.exponent = exponent - fraction;
  return true;
}

// significand * 10^exponent as the nearest 8-byte real: exact operands and one operation.
// False when the operands would not be exact.
inline bool exactly_scaled(const FieldNumber& number, double& magnitude) {
  if (number.significand > largest_exact_integer || number.exponent < -largest_exact_power ||
      number.exponent > largest_exact_power)
    return false;
  const double exact = static_cast<double>(static_cast<int64_t>(number.significand));
  magnitude = number.exponent < 0 ? exact / exact_powers_of_ten[-number.exponent]
                                  : exact * exact_powers_of_ten[number.exponent];
  return true;
}

inline FieldBlanks blanks_of(const FormatState& state) {
  return state.blanks_are_zeros ? FieldBlanks::zeros : FieldBlanks::ignored;
}

// The field readers of the general route on the field, into value: 0 or their error number.
inline int general_field(const char* field, int32_t w, const FormatState& state, float& value) {
  const RealConversion got = read_real_field(field, w, state.descriptor->d, state.scale_factor, blanks_of(state));
  if (got.error == 0) value = got.value;
  return got.error;
}
inline int general_field(const char* field, int32_t w, const FormatState& state, double& value) {
  const DoubleConversion got = read_double_field(field, w, state.descriptor->d, state.scale_factor, blanks_of(state));
  if (got.error == 0) value = got.value;
  return got.error;
}
inline int general_field(const char* field, int32_t w, const FormatState& state, int32_t& value) {
  const IntegerConversion got = read_integer_field(field, w, blanks_of(state));
  if (got.error == 0) value = got.value;
  return got.error;
}

// The real field as the item's value: 0, or the field readers' error number. A 4-byte value
// is the 8-byte one rounded again: at most 2^53 * 10^22 and at least 10^-22 (or zero), inside
// its range.
template <typename Real>
inline int read_field(const char* field, int32_t w, const FormatState& state, Real& value) {
  FieldNumber number;
  double magnitude;
  if ((read_short_real_field(field, field + w, state.descriptor->d, state.blanks_are_zeros, number) ||
       read_usual_real_field(field, field + w, state.descriptor->d, state.blanks_are_zeros, number)) &&
      exactly_scaled(number, magnitude)) {
    value = static_cast<Real>(number.minus ? -magnitude : magnitude);
    return 0;
  }
  return general_field(field, w, state, value);
}

inline int read_field(const char* field, int32_t w, const FormatState& state, int32_t& value) {
  const char* const field_end = field + w;
  const char* p = first_non_blank(field, field_end);
  const bool minus = p < field_end && *p == '-';
  p += p < field_end && (*p == '-' || *p == '+');
  int32_t magnitude = 0;
  int digits = 0;
  for (; p < field_end && is_digit(*p) && digits < 9; ++p, ++digits) magnitude = magnitude * 10 + (*p - '0');
  if (digits > 0 && (p == field_end || (!state.blanks_are_zeros && only_blanks(p, field_end)))) {
    value = minus ? -magnitude : magnitude;
    return 0;
  }
  return general_field(field, w, state, value);
}

template <typename Value>
constexpr bool takes_item(FormatEntryKind kind) {
  if constexpr (std::is_same_v<Value, int32_t>) {
    return kind == FormatEntryKind::integer;
  } else {
    return is_real_descriptor(kind);
  }
}

}  // namespace one_descriptor_detail

// How an item call under such a format went.
enum class OneDescriptorStep : uint8_t {
  item_call,     // nothing was taken: the general item call reads the item
  record_call,   // the end of format ends the record and the next one is not whole at hand:
                 // the record is ended the general way, then the call made again with
                 // next_record_taken
  element_call,  // the descriptor is reached for the item, the field is not whole in its
                 // record: read_current_element reads it
  read,          // the item holds its value
  failed,        // the field was taken and holds the error given back
};

// Reads the next item of a statement under its format where the route's precondition holds
// for it; every word of a field is read inside the record's readable characters. The record
// passes to the next one only where that lies whole at hand.
template <typename Record, typename Value>
[[gnu::always_inline]] inline OneDescriptorStep read_one_descriptor_field(FormatState& state, Record& record,
                                                                         Value* target, int& error,
                                                                         bool next_record_taken = false) {
  using namespace one_descriptor_detail;
  const FormatEntry* const only = record.one_descriptor;
  if (only == nullptr || !takes_item<Value>(only->kind)) return OneDescriptorStep::item_call;
  const int32_t w = only->w;
  if (state.remaining > 1) {
    // The descriptor serves again.
    --state.remaining;
  } else {
    // The descriptor's first use in the statement, or after the end of format ended the
    // record: the interpreter's steps over the two entries.
    if (state.descriptor != nullptr && !next_record_taken && !record.next_record_in_block())
      return OneDescriptorStep::record_call;
    state.position = 1;
    state.depth = 0;
    state.descriptor = only;
    state.descriptor_w = w;
    state.remaining = only->repeat;
  }
  const char* const field = record.whole_field(w);
  if (field == nullptr) return OneDescriptorStep::element_call;
  Value value;
  // Near the end of the characters fields are not read a word at a time.
  error = record.words_readable(field + w) ? read_field(field, w, state, value) : general_field(field, w, state, value);
  if (error != 0) return OneDescriptorStep::failed;
  *target = value;
  return OneDescriptorStep::read;
}

}  // namespace recio
