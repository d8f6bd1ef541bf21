#include "recio/edit/field_readers.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "recio/edit/integer_digits.h"

namespace recio {
namespace {

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_field_exponent_letter(char c) {
  switch (c) {
    case 'E':
    case 'e':
    case 'D':
    case 'd':
    case 'Q':
    case 'q': return true;
    default: return false;
  }
}

int first_non_blank(const char* field, int length) {
  int pos = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight characters at a time: the lowest byte that differs from a blank is the first.
    constexpr uint64_t blanks = 0x2020202020202020;
    while (length - pos >= 8) {
      uint64_t word;
      std::memcpy(&word, field + pos, sizeof word);
      const uint64_t differs = word ^ blanks;
      if (differs != 0) return pos + std::countr_zero(differs) / 8;
      pos += 8;
    }
  }
  while (pos < length && field[pos] == ' ') ++pos;
  return pos;
}

// ---------------------------------------------------------------------------
// Integers

constexpr int64_t most_negative_magnitude = 2147483648;

IntegerConversion integer_error(int error) { return IntegerConversion{error, 0}; }

// ---------------------------------------------------------------------------
// Reals: the field rewritten as a list-directed real text "[-]digits e exponent"

// The conversion looks at 24 significant digits and rounds by the 25th; digits after
// these only scale the value, so the text keeps 25 and counts the rest in the exponent.
constexpr int kept_digits = 25;
// Exponent digits stop counting here, as in the list-directed conversion: every value with
// a larger exponent is beyond the 8-byte range or nearer to zero than any subnormal.
constexpr int64_t exponent_saturation = 10000000000;
// Sign, digits, 'e', exponent sign and up to 20 exponent digits.
constexpr int real_text_size = 1 + kept_digits + 2 + 20;

struct RealText {
  char chars[real_text_size];
  int length = 0;
};

struct Mantissa {
  bool minus = false;
  bool seen_digit = false;
  bool seen_point = false;
  int count = 0;  // significant digits kept
  char digits[kept_digits];
  int64_t scale = 0;  // value = digits (as an integer) * 10^scale
};

void take_mantissa_digit(Mantissa& m, char c) {
  m.seen_digit = true;
  if (m.seen_point) --m.scale;
  if (m.count == 0 && c == '0') return;
  if (m.count == kept_digits) {
    ++m.scale;
    return;
  }
  m.digits[m.count++] = c;
}

// The exponent after its letter or as a sign and digits, from field[pos] on. Blanks never
// change its value except as zeros under BZ, where a blank also stands for a digit. False
// when it has no digit or holds another character.
bool read_field_exponent(const char* field, int length, int pos, FieldBlanks blanks,
                         int64_t& exponent) {
  bool seen_digit = false;
  const auto blank = [&] { seen_digit = seen_digit || blanks == FieldBlanks::zeros; };
  for (; pos < length && field[pos] == ' '; ++pos) blank();
  bool minus = false;
  if (pos < length && is_sign(field[pos])) {
    minus = field[pos] == '-';
    ++pos;
  }
  int64_t value = 0;
  for (; pos < length; ++pos) {
    const char c = field[pos];
    if (c == ' ') {
      blank();
      if (blanks == FieldBlanks::zeros && value < exponent_saturation) value *= 10;
      continue;
    }
    if (!is_decimal_digit(c)) return false;
    seen_digit = true;
    if (value < exponent_saturation) value = value * 10 + (c - '0');
  }
  exponent = minus ? -value : value;
  return seen_digit;
}

void append_decimal(RealText& text, int64_t value) {
  if (value < 0) text.chars[text.length++] = '-';
  const uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  text.length += write_integer_digits(magnitude, text.chars + text.length);
}

// False when the field does not have the form of a real.
bool rewrite_real_field(const char* field, int length, int32_t d, int32_t k, FieldBlanks blanks,
                        RealText& text) {
  Mantissa m;
  int pos = first_non_blank(field, length);
  if (pos < length && is_sign(field[pos])) {
    m.minus = field[pos] == '-';
    ++pos;
  }
  for (; pos < length; ++pos) {
    const char c = field[pos];
    if (is_decimal_digit(c)) {
      take_mantissa_digit(m, c);
    } else if (c == ' ') {
      if (blanks == FieldBlanks::zeros) take_mantissa_digit(m, '0');
    } else if (c == '.' && !m.seen_point) {
      m.seen_point = true;
    } else {
      break;
    }
  }
  bool has_exponent = false;
  int64_t exponent = 0;
  if (pos < length) {
    if (!m.seen_digit) return false;
    if (is_field_exponent_letter(field[pos])) {
      ++pos;
    } else if (!is_sign(field[pos])) {
      return false;
    }
    if (!read_field_exponent(field, length, pos, blanks, exponent)) return false;
    has_exponent = true;
  }
  // Nothing but blanks and a sign is zero; a point alone is not a number.
  if (!m.seen_digit && m.seen_point) return false;
  if (!m.seen_point && d > 0) m.scale -= d;
  m.scale += has_exponent ? exponent : -int64_t{k};

  if (m.minus) text.chars[text.length++] = '-';
  if (m.count == 0) {
    text.chars[text.length++] = '0';
    return true;
  }
  std::memcpy(text.chars + text.length, m.digits, static_cast<size_t>(m.count));
  text.length += m.count;
  text.chars[text.length++] = 'e';
  append_decimal(text, m.scale);
  return true;
}

// ---------------------------------------------------------------------------
// Z, O and B

bool is_bit_digit(char c, BitDigits base, unsigned& value) {
  unsigned v;
  if (c >= '0' && c <= '9')
    v = static_cast<unsigned>(c - '0');
  else if (c >= 'A' && c <= 'F')
    v = static_cast<unsigned>(c - 'A' + 10);
  else if (c >= 'a' && c <= 'f')
    v = static_cast<unsigned>(c - 'a' + 10);
  else
    return false;
  value = v;
  return v < (1u << static_cast<unsigned>(base));
}

int bit_length(unsigned value) {
  int n = 0;
  for (; value != 0; value >>= 1) ++n;
  return n;
}

bool has_exponent_mark(const char* field, int start, int length) {
  if (start < length && is_sign(field[start])) ++start;
  for (int pos = start; pos < length; ++pos) {
    const char c = field[pos];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || is_sign(c)) return true;
  }
  return false;
}

// The common field, a right-justified number whose point or exponent leaves d and k nothing
// to do, is a list-directed real text from its first non-blank character on. Blanks inside
// it, a Q exponent and a lone sign are refused by that conversion and then take the rewriting.
bool may_be_list_real_text(const char* field, int start, int length, int32_t d, int32_t k) {
  const size_t n = static_cast<size_t>(length - start);
  if (d > 0 && std::memchr(field + start, '.', n) == nullptr) return false;
  return k == 0 || has_exponent_mark(field, start, length);
}

}  // namespace

IntegerConversion read_integer_field(const char* field, int length, FieldBlanks blanks) {
  int pos = first_non_blank(field, length);
  bool minus = false;
  if (pos < length && is_sign(field[pos])) {
    minus = field[pos] == '-';
    ++pos;
  }
  // The whole field must be an integer (6101) before its size counts (6100).
  int64_t magnitude = 0;
  bool too_large = false;
  for (; pos < length; ++pos) {
    char c = field[pos];
    if (c == ' ') {
      if (blanks == FieldBlanks::ignored) continue;
      c = '0';
    }
    if (!is_decimal_digit(c)) return integer_error(error_integer_invalid);
    if (too_large) continue;
    magnitude = magnitude * 10 + (c - '0');
    too_large = magnitude > most_negative_magnitude;
  }
  if (too_large || (!minus && magnitude == most_negative_magnitude))
    return integer_error(error_integer_too_large);
  return IntegerConversion{0, static_cast<int32_t>(minus ? -magnitude : magnitude)};
}

bool fits_integer_item(int32_t value, int bytes) {
  switch (bytes) {
    case 1: return value >= INT8_MIN && value <= INT8_MAX;
    case 2: return value >= INT16_MIN && value <= INT16_MAX;
    default: return true;
  }
}

DoubleConversion read_double_field(const char* field, int length, int32_t d, int32_t k,
                                   FieldBlanks blanks) {
  const int start = first_non_blank(field, length);
  if (may_be_list_real_text(field, start, length, d, k)) {
    const DoubleConversion direct = convert_double(field + start, length - start);
    if (direct.error != error_real_invalid) return direct;
  }
  RealText text;
  if (!rewrite_real_field(field, length, d, k, blanks, text))
    return DoubleConversion{error_real_invalid, 0.0};
  return convert_double(text.chars, text.length);
}

RealConversion read_real_field(const char* field, int length, int32_t d, int32_t k,
                               FieldBlanks blanks) {
  const int start = first_non_blank(field, length);
  if (may_be_list_real_text(field, start, length, d, k)) {
    const RealConversion direct = convert_real(field + start, length - start);
    if (direct.error != error_real_invalid) return direct;
  }
  RealText text;
  if (!rewrite_real_field(field, length, d, k, blanks, text))
    return RealConversion{error_real_invalid, 0.0f};
  return convert_real(text.chars, text.length);
}

LogicalConversion read_logical_field(const char* field, int length) {
  int pos = first_non_blank(field, length);
  if (pos < length && field[pos] == '.') ++pos;
  if (pos < length) {
    switch (field[pos]) {
      case 'T':
      case 't': return LogicalConversion{0, true};
      case 'F':
      case 'f': return LogicalConversion{0, false};
      default: break;
    }
  }
  return LogicalConversion{error_invalid_logical, false};
}

void read_character_field(const char* field, int length, int32_t width, char* target,
                          int32_t target_length) {
  if (target_length <= 0) return;
  length = std::max(length, 0);
  const int64_t field_width = std::max<int64_t>(width, length);
  // The field's characters from `from` on go to the target, then blanks fill it.
  const int64_t from = std::max<int64_t>(field_width - target_length, 0);
  const int64_t copied = std::clamp<int64_t>(length - from, 0, target_length);
  if (copied > 0) std::memcpy(target, field + from, static_cast<size_t>(copied));
  std::memset(target + copied, ' ', static_cast<size_t>(target_length - copied));
}

int read_bits_field(const char* field, int length, BitDigits base, FieldBlanks blanks,
                    unsigned char* bytes, int32_t size) {
  const int start = first_non_blank(field, length);
  const int bits_per_digit = static_cast<int>(base);
  // First the form and the number of bits the value needs.
  int64_t significant_bits = 0;
  for (int pos = start; pos < length; ++pos) {
    char c = field[pos];
    if (c == ' ') {
      if (blanks == FieldBlanks::ignored) continue;
      c = '0';
    }
    unsigned value;
    if (!is_bit_digit(c, base, value)) return error_invalid_bit_digit;
    if (significant_bits == 0) {
      significant_bits = bit_length(value);
    } else {
      significant_bits += bits_per_digit;
    }
  }
  const int64_t item_bits = size > 0 ? int64_t{size} * 8 : 0;
  if (significant_bits > item_bits) return error_bits_too_large;
  if (size <= 0) return 0;
  // Then the digits from the lowest-order one up into the bytes.
  std::memset(bytes, 0, static_cast<size_t>(size));
  int64_t bit = 0;
  for (int pos = length - 1; pos >= start && bit < item_bits; --pos) {
    char c = field[pos];
    if (c == ' ') {
      if (blanks == FieldBlanks::ignored) continue;
      c = '0';
    }
    unsigned value = 0;
    is_bit_digit(c, base, value);
    for (int b = 0; b < bits_per_digit && bit < item_bits; ++b, ++bit) {
      if ((value >> b & 1u) != 0)
        bytes[bit / 8] = static_cast<unsigned char>(bytes[bit / 8] | 1u << (bit % 8));
    }
  }
  return 0;
}

}  // namespace recio
