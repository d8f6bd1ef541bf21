#include "recio/edit/field_editors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "recio/edit/decimal_digits.h"
#include "recio/edit/fast_routes/scaled_fixed_field.h"
#include "recio/edit/fast_routes/seven_digit_rounding.h"
#include "recio/edit/integer_digits.h"

namespace recio {
namespace {

constexpr int significant_digits_float = 7;
constexpr int significant_digits_double = 16;
// An exponent of width 2 that needs 3 digits takes the letter's place.
constexpr int letter_dropping_exponent_width = 2;
constexpr int dropped_letter_exponent_digits = 3;

constexpr std::array<char, edit_buffer_size> make_asterisk_run() {
  std::array<char, edit_buffer_size> run{};
  run.fill('*');
  return run;
}
constexpr std::array<char, edit_buffer_size> asterisk_run = make_asterisk_run();

int32_t at_least_zero(int32_t n) { return n < 0 ? 0 : n; }

void clear_field(FieldText& out) {
  out.leading_blanks = 0;
  out.length = 0;
  out.overflow = FieldOverflow::none;
}

void report_too_long(FieldText& out) {
  clear_field(out);
  out.overflow = FieldOverflow::too_long_for_buffer;
}

// Appends to the edit buffer. Callers measure the text first; the bound here only keeps a
// mistake in that measure from reaching memory past the buffer.
void append_char(FieldText& out, char c) {
  if (out.length < edit_buffer_size) out.chars[out.length++] = c;
}

void append_repeated(FieldText& out, char c, int64_t n) {
  for (int64_t j = 0; j < n && out.length < edit_buffer_size; ++j) out.chars[out.length++] = c;
}

// ---------------------------------------------------------------------------------------
// Reals

// How a real's digits stand in its text, settled before any character is written.
struct RealLayout {
  bool minus = false;         // a minus sign is written
  int64_t i = 0;              // integer positions: digits before the point (> 0) or zeros after it (< 0)
  int64_t s = 0;              // digit positions from the first shown digit on, the i integer digits included
  bool has_exponent = false;  // E, D, G in exponent form, EN, ES
  int64_t exponent = 0;
  int64_t trailing_blanks = 0;  // G in fixed form: e + 2
};

struct ExponentLayout {
  bool fits = true;
  bool letter = true;
  int64_t digits = 0;  // digits written after the exponent's sign
};

bool is_zero(const DecimalDigits& digits) { return digits.count == 1 && digits.digits[0] == '0'; }

int64_t floor_div3(int64_t x) { return x >= 0 ? x / 3 : -((-x + 2) / 3); }

// The digits to keep for s digit positions: never more than the real's precision, never fewer than 0.
int kept_digit_count(int64_t s, int precision) {
  return static_cast<int>(std::clamp<int64_t>(s, 0, precision));
}

RealLayout fixed_layout(DecimalDigits& digits, int64_t d, int64_t k, int precision) {
  RealLayout layout;
  const int64_t p = static_cast<int64_t>(digits.p) + k;
  if (is_zero(digits)) {
    layout.i = 0;
    layout.s = d;
  } else {
    layout.i = p;
    layout.s = p + d;
  }
  if (layout.i < -d) {  // below one unit of the (d+1)-th decimal place: shown as zero
    layout.i = -d;
    layout.s = 0;
    return layout;
  }
  if (shorten_digits(digits, kept_digit_count(layout.s, precision))) {
    ++layout.i;
    ++layout.s;
  }
  layout.minus = digits.minus;
  return layout;
}

RealLayout exponent_layout(DecimalDigits& digits, int64_t d, int64_t k, int precision) {
  RealLayout layout;
  const bool zero = is_zero(digits);
  layout.i = k;
  layout.s = k > 0 ? d + 1 : d + k;
  shorten_digits(digits, kept_digit_count(layout.s, precision));  // a carry moves p only
  layout.minus = digits.minus;
  layout.has_exponent = true;
  layout.exponent = zero ? 0 : static_cast<int64_t>(digits.p) - k;
  return layout;
}

RealLayout general_layout(DecimalDigits& digits, int64_t d, int64_t e, int64_t k, int precision) {
  const int64_t p = digits.p;
  if (p < 0 || p > d) return exponent_layout(digits, d, k, precision);
  RealLayout layout;
  layout.i = p;  // 0 for the value zero
  layout.s = d;  // fixed form with d - p digits after the point
  if (shorten_digits(digits, kept_digit_count(layout.s, precision))) ++layout.i;
  layout.minus = digits.minus;
  layout.trailing_blanks = std::max<int64_t>(e + 2, 0);
  return layout;
}

// Integer positions of an engineering field: 1 to 3, so that the exponent is a multiple of 3.
void set_engineering_positions(RealLayout& layout, int64_t p, int64_t d) {
  const int64_t scientific = p - 1;  // value = d1.d2d3... * 10^scientific
  layout.exponent = floor_div3(scientific) * 3;
  layout.i = scientific - layout.exponent + 1;
  layout.s = layout.i + d;
}

RealLayout engineering_layout(DecimalDigits& digits, int64_t d, int precision) {
  RealLayout layout;
  layout.has_exponent = true;
  if (is_zero(digits)) {
    layout.i = 1;
    layout.s = d + 1;
    return layout;
  }
  set_engineering_positions(layout, digits.p, d);
  if (shorten_digits(digits, kept_digit_count(layout.s, precision))) {
    set_engineering_positions(layout, digits.p, d);  // 999.96 becomes 1.0E+03
  }
  layout.minus = digits.minus;
  return layout;
}

RealLayout scientific_layout(DecimalDigits& digits, int64_t d, int precision) {
  RealLayout layout;
  layout.has_exponent = true;
  layout.i = 1;
  layout.s = d + 1;
  if (is_zero(digits)) return layout;
  shorten_digits(digits, kept_digit_count(layout.s, precision));
  layout.minus = digits.minus;
  layout.exponent = static_cast<int64_t>(digits.p) - 1;
  return layout;
}

ExponentLayout exponent_field(int64_t exponent, int64_t e) {
  ExponentLayout field;
  const int needed = decimal_digit_count(static_cast<uint64_t>(exponent < 0 ? -exponent : exponent));
  if (needed <= e) {
    field.digits = e;
  } else if (e == letter_dropping_exponent_width && needed == dropped_letter_exponent_digits) {
    field.letter = false;
    field.digits = dropped_letter_exponent_digits;
  } else {
    field.fits = false;
  }
  return field;
}

bool writes_leading_zero(const RealLayout& layout) { return layout.i == 0 && layout.s == 0; }

// Digit positions after the point that continue the digit string.
int64_t fraction_digit_count(const RealLayout& layout) {
  return std::max<int64_t>(layout.i > 0 ? layout.s - layout.i : layout.s, 0);
}

int64_t real_text_length(const RealLayout& layout, bool plus_sign, const ExponentLayout& exponent) {
  int64_t length = (layout.minus || plus_sign) ? 1 : 0;
  length += writes_leading_zero(layout) ? 1 : 0;
  length += std::max<int64_t>(layout.i, 0) + 1 + std::max<int64_t>(-layout.i, 0);
  length += fraction_digit_count(layout);
  if (layout.has_exponent) length += (exponent.letter ? 1 : 0) + 1 + exponent.digits;
  return length + layout.trailing_blanks;
}

// Digits [from, from + n) of the string, '0' past its end. The callers have measured the
// whole text against the buffer first, so the writes here need no bound of their own.
char* put_digits(char* out, const DecimalDigits& digits, int64_t from, int64_t n) {
  const int64_t held = std::clamp<int64_t>(digits.count - from, 0, n);
  if (held > 0) std::memcpy(out, digits.digits + from, static_cast<size_t>(held));
  if (n > held) std::memset(out + held, '0', static_cast<size_t>(n - held));
  return out + n;
}

char* put_exponent(char* out, int64_t exponent, const ExponentLayout& field, char letter) {
  if (field.letter) *out++ = letter;
  *out++ = exponent < 0 ? '-' : '+';
  // field.digits is at least the digits the magnitude needs.
  write_digits(static_cast<uint64_t>(exponent < 0 ? -exponent : exponent), static_cast<int>(field.digits), out);
  return out + field.digits;
}

// The text that real_text_length measured; the caller has checked that it fits the buffer.
void write_real_text(FieldText& out, const DecimalDigits& digits, const RealLayout& layout, bool plus_sign,
                     const ExponentLayout& exponent, char letter) {
  char* next = out.chars;
  if (layout.minus) {
    *next++ = '-';
  } else if (plus_sign) {
    *next++ = '+';
  }
  if (writes_leading_zero(layout)) *next++ = '0';
  const int64_t integer_digits = std::max<int64_t>(layout.i, 0);
  next = put_digits(next, digits, 0, integer_digits);
  *next++ = '.';
  if (layout.i < 0) {
    std::memset(next, '0', static_cast<size_t>(-layout.i));
    next += -layout.i;
  }
  next = put_digits(next, digits, integer_digits, fraction_digit_count(layout));
  if (layout.has_exponent) next = put_exponent(next, layout.exponent, exponent, letter);
  if (layout.trailing_blanks > 0) {
    std::memset(next, ' ', static_cast<size_t>(layout.trailing_blanks));
    next += layout.trailing_blanks;
  }
  out.length = static_cast<int>(next - out.chars);
}

void edit_not_finite(const char* marker, int32_t w, FieldText& out) {
  const int32_t width = at_least_zero(w);
  if (width > edit_buffer_size) {
    report_too_long(out);
    return;
  }
  const int marker_length = static_cast<int>(std::strlen(marker));
  const int copied = std::min(marker_length, static_cast<int>(width));
  std::memcpy(out.chars, marker, static_cast<size_t>(copied));
  out.length = copied;
  append_repeated(out, '.', width - copied);
}

char exponent_letter_of(const RealEditing& how) {
  if (how.kind == RealDescriptor::double_exponent) return 'D';
  return how.exponent_letter == 'D' ? 'D' : 'E';
}

RealLayout layout_for(DecimalDigits& digits, const RealEditing& how, int precision) {
  const int64_t d = at_least_zero(how.d);
  const int64_t e = at_least_zero(how.e);
  switch (how.kind) {
    case RealDescriptor::fixed:
      return fixed_layout(digits, d, how.k, precision);
    case RealDescriptor::exponent:
    case RealDescriptor::double_exponent:
      return exponent_layout(digits, d, how.k, precision);
    case RealDescriptor::general:
      return general_layout(digits, d, e, how.k, precision);
    case RealDescriptor::engineering:
      return engineering_layout(digits, d, precision);
    case RealDescriptor::scientific:
      return scientific_layout(digits, d, precision);
  }
  return fixed_layout(digits, d, how.k, precision);
}

// Places the text of a laid-out finite real in the buffer, or reports why it cannot stand.
void write_real_field(const DecimalDigits& digits, const RealLayout& layout, const RealEditing& how,
                      FieldText& out) {
  clear_field(out);
  if (layout.s >= edit_buffer_size) {
    report_too_long(out);
    return;
  }
  const ExponentLayout exponent =
      layout.has_exponent ? exponent_field(layout.exponent, at_least_zero(how.e)) : ExponentLayout{};
  if (real_text_length(layout, how.plus_sign, exponent) > edit_buffer_size) {
    report_too_long(out);
    return;
  }
  if (!exponent.fits) {
    out.overflow = FieldOverflow::exponent_does_not_fit;
    return;
  }
  write_real_text(out, digits, layout, how.plus_sign, exponent, exponent_letter_of(how));
}

void edit_decimal_digits(DecimalDigits digits, const RealEditing& how, int precision, FieldText& out) {
  if (!digits.finite) {
    clear_field(out);
    edit_not_finite(digits.marker, how.w, out);
    return;
  }
  write_real_field(digits, layout_for(digits, how, precision), how, out);
}

// F fields of few digits, written with copies of fixed size: at most this many zeros after
// the point and before the digits, and this many digit positions after the point.
constexpr int short_fixed_zero_run = 16;
constexpr int short_fixed_fraction = 16;
constexpr int short_fixed_integer_digits = max_directly_rounded_digits + 1;
constexpr int short_fixed_source = short_fixed_integer_digits + short_fixed_fraction;
// The fixed-size copies reach at most this far into the buffer.
constexpr int short_fixed_reach = 2 + short_fixed_integer_digits + 1 + short_fixed_zero_run + short_fixed_fraction;
static_assert(short_fixed_reach <= edit_buffer_size);

bool is_short_fixed_text(const RealLayout& layout) {
  return layout.i >= -short_fixed_zero_run && layout.i <= short_fixed_integer_digits &&
         fraction_digit_count(layout) <= short_fixed_fraction;
}

// The text of fixed_layout for digits whose first max_directly_rounded_digits + 1 characters are written
// ('0' past the count), as write_real_text would write it.
void write_short_fixed_text(FieldText& out, const DecimalDigits& digits, const RealLayout& layout, bool plus_sign) {
  char source[short_fixed_source];
  std::memcpy(source, digits.digits, short_fixed_integer_digits);
  std::memset(source + short_fixed_integer_digits, '0', short_fixed_fraction);
  char* next = out.chars;
  *next = layout.minus ? '-' : '+';
  next += (layout.minus || plus_sign) ? 1 : 0;
  *next = '0';
  next += writes_leading_zero(layout) ? 1 : 0;
  const int64_t integer_digits = std::max<int64_t>(layout.i, 0);
  std::memcpy(next, source, short_fixed_integer_digits);
  next += integer_digits;
  *next++ = '.';
  std::memset(next, '0', short_fixed_zero_run);
  next += std::max<int64_t>(-layout.i, 0);
  std::memcpy(next, source + integer_digits, short_fixed_fraction);
  next += fraction_digit_count(layout);
  out.length = static_cast<int>(next - out.chars);
}

// Fw.d of a finite non-zero 4-byte real with its few digits rounded straight from the
// binary value: the same layout as fixed_layout, for the same digits. False when the
// direct rounding cannot decide and the general route must edit the value.
bool edit_fixed_directly(float value, const RealEditing& how, FieldText& out) {
  Real4Parts real;
  if (how.kind != RealDescriptor::fixed || !real4_parts_of(value, real)) return false;
  const int64_t d = at_least_zero(how.d);
  RealLayout layout;
  layout.i = static_cast<int64_t>(real.p) + how.k;
  layout.s = layout.i + d;
  DecimalDigits digits;
  if (layout.i < -d) {  // below one unit of the (d+1)-th decimal place: shown as zero
    layout.i = -d;
    layout.s = 0;
  } else {
    bool carry = false;
    if (!round_to_seven_digits_at_most(real, kept_digit_count(layout.s, significant_digits_float), digits, carry)) {
      return false;
    }
    if (carry) {
      ++layout.i;
      ++layout.s;
    }
    layout.minus = digits.minus;
  }
  if (is_short_fixed_text(layout)) {
    clear_field(out);
    write_short_fixed_text(out, digits, layout, how.plus_sign);
  } else {
    write_real_field(digits, layout, how, out);
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Bits

int bit_at(const unsigned char* bytes, int64_t size, int64_t index) {
  const int64_t byte = index / 8;
  if (byte >= size) return 0;
  return (bytes[byte] >> (index % 8)) & 1;
}

// Digits the value needs without leading zeros: 0 for the value zero.
int64_t significant_bit_digits(const unsigned char* bytes, int64_t size, int bits_per_digit) {
  for (int64_t byte = size - 1; byte >= 0; --byte) {
    if (bytes[byte] == 0) continue;
    int high = 7;
    while (((bytes[byte] >> high) & 1) == 0) --high;
    return (byte * 8 + high) / bits_per_digit + 1;
  }
  return 0;
}

char bit_digit(const unsigned char* bytes, int64_t size, int bits_per_digit, int64_t position) {
  static constexpr char digit_chars[] = "0123456789ABCDEF";
  int value = 0;
  for (int b = 0; b < bits_per_digit; ++b) value |= bit_at(bytes, size, position * bits_per_digit + b) << b;
  return digit_chars[value];
}

// A field of asterisks `width` wide; past the buffer its first positions are blanks.
void fill_asterisks(FieldText& out, int64_t width) {
  if (width > edit_buffer_size) {
    out.overflow = FieldOverflow::too_long_for_buffer;
    out.leading_blanks = static_cast<int>(width - edit_buffer_size);
    width = edit_buffer_size;
  }
  std::memcpy(out.chars, asterisk_run.data(), static_cast<size_t>(width));
  out.length = static_cast<int>(width);
}

}  // namespace

// ---------------------------------------------------------------------------------------

void edit_integer(int32_t value, int32_t m, bool plus_sign, FieldText& out) {
  clear_field(out);
  const int32_t minimum = at_least_zero(m);
  // Zero has no digits of its own: only the m required ones show (none for m = 0).
  const uint32_t magnitude = integer_magnitude(value);
  const int digit_count = magnitude == 0 ? 0 : decimal_digit_count(magnitude);
  const int32_t shown = std::max(minimum, static_cast<int32_t>(digit_count));
  if (shown >= edit_buffer_size) {
    report_too_long(out);
    return;
  }
  if (value < 0) {
    append_char(out, '-');
  } else if (plus_sign && (minimum > 0 || value != 0)) {
    append_char(out, '+');
  }
  append_repeated(out, '0', shown - digit_count);
  write_digits(magnitude, digit_count, out.chars + out.length);
  out.length += digit_count;
}

namespace {

// The digits of a scaled field: eight of the value, zeros before them for the decimals.
constexpr int scaled_digit_places = 16;
static_assert(1 + 8 + 1 + 16 <= edit_buffer_size, "the whole copies of a scaled field stay in the buffer");

// Fw.d without scale factor of a 4-byte real rounded by scaling (scaled_fixed_rounding): at
// most 6 digits before rounding, so at most 7 even after a carry.
bool edit_fixed_by_scaling(float value, const RealEditing& how, FieldText& out) {
  if (how.kind != RealDescriptor::fixed || how.k != 0 || how.d < 0 ||
      how.d > fixed_field_detail::scaled_fraction_digits) {
    return false;
  }
  const int d = how.d;
  uint64_t rounded = 0;
  if (!scaled_fixed_rounding(value, fixed_field_detail::scaled_powers_of_ten[d], rounded)) return false;
  const bool minus = std::signbit(value);
  // The digits of `rounded` at the end of 16 places: the last d are the decimals, the ones
  // before them the integer digits.
  char digits[scaled_digit_places + 16];
  std::memcpy(digits, "00000000000000000000000000000000", sizeof digits);
  write_eight_digits(rounded, digits + scaled_digit_places - 8);
  const int integer_digits = rounded == 0 ? 0 : std::max(decimal_digit_count(rounded) - d, 0);

  clear_field(out);
  char* next = out.chars;
  // A negative value that comes out as zero loses its minus sign.
  if (minus && rounded != 0) {
    *next++ = '-';
  } else if (how.plus_sign) {
    *next++ = '+';
  }
  // Whole 8- and 16-byte copies: the edit buffer has room past the field.
  std::memcpy(next, digits + scaled_digit_places - d - integer_digits, 8);
  next += integer_digits;
  if (integer_digits == 0 && d == 0) *next++ = '0';  // Fw.0 of a value that comes out as zero
  *next++ = '.';
  std::memcpy(next, digits + scaled_digit_places - d, 16);
  next += d;
  out.length = static_cast<int>(next - out.chars);
  return true;
}

}  // namespace

void edit_real(float value, const RealEditing& how, FieldText& out) {
  if (edit_fixed_by_scaling(value, how, out)) return;
  if (edit_fixed_directly(value, how, out)) return;
  edit_decimal_digits(to_decimal_digits(value), how, significant_digits_float, out);
}

void edit_real_by_decimal_digits(float value, const RealEditing& how, FieldText& out) {
  edit_decimal_digits(to_decimal_digits(value), how, significant_digits_float, out);
}

void edit_real_from_decimal_digits(const DecimalDigits& digits, const RealEditing& how, FieldText& out) {
  edit_decimal_digits(digits, how, significant_digits_float, out);
}

void edit_real(double value, const RealEditing& how, FieldText& out) {
  edit_decimal_digits(to_decimal_digits(value), how, significant_digits_double, out);
}

void edit_logical(int32_t value, FieldText& out) {
  clear_field(out);
  append_char(out, (value & 0xFF) != 0 ? 'T' : 'F');
}

void edit_character(const char* chars, int32_t n, int32_t w, bool has_w, FieldText& out) {
  clear_field(out);
  const int32_t count = at_least_zero(n);
  int32_t shown = count;
  if (has_w && w > 0) {
    const int32_t width = w;
    if (width >= count) {
      out.leading_blanks = width - count;
    } else {
      shown = width;
    }
  }
  if (shown > edit_buffer_size) {
    out.overflow = FieldOverflow::too_long_for_buffer;
    shown = edit_buffer_size;
  }
  if (shown > 0) std::memcpy(out.chars, chars, static_cast<size_t>(shown));
  out.length = shown;
}

void edit_bits(const unsigned char* bytes, int32_t size, BitBase base, int32_t w, bool has_w, int32_t m,
               FieldText& out) {
  clear_field(out);
  const int64_t byte_count = at_least_zero(size);
  const int bits_per_digit = static_cast<int>(base);
  const int64_t shown = std::max<int64_t>(at_least_zero(m), significant_bit_digits(bytes, byte_count, bits_per_digit));
  // A long character item needs more digits than any record holds: its width is capped where
  // a field's width ends anyway, and the record refuses it.
  int64_t width = std::min<int64_t>((byte_count * 8 + bits_per_digit - 1) / bits_per_digit, INT32_MAX);
  if (has_w && w > 0) width = w;
  if (shown > width || shown > edit_buffer_size) {  // the second only when width > buffer
    fill_asterisks(out, width);
    return;
  }
  out.leading_blanks = static_cast<int>(width - shown);
  for (int64_t position = shown - 1; position >= 0; --position) {
    append_char(out, bit_digit(bytes, byte_count, bits_per_digit, position));
  }
}

PlacedField place_field(const FieldText& text, int32_t w) {
  const int32_t width = at_least_zero(w);
  if (text.overflow == FieldOverflow::too_long_for_buffer) {
    return {std::max(0, width - edit_buffer_size), asterisk_run.data(), edit_buffer_size};
  }
  if (text.overflow == FieldOverflow::exponent_does_not_fit || text.length > width) {
    if (width > edit_buffer_size) return {width - edit_buffer_size, asterisk_run.data(), edit_buffer_size};
    return {0, asterisk_run.data(), static_cast<int>(width)};
  }
  return {width - text.length, text.chars, text.length};
}

}  // namespace recio
