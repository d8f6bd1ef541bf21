#include "recio/edit/list_fields.h"

#include <algorithm>
#include <cstring>

#include "recio/edit/decimal_digits.h"
#include "recio/edit/fast_routes/normal_real4_list_field.h"
#include "recio/edit/integer_digits.h"

namespace recio {
namespace {

// Real-editing parameters of the list-directed form.
struct ListRealForm {
  int w;                    // field width
  int d;                    // digits after the point
  int e;                    // exponent digits
  int significant_digits;   // digits kept at most
};

constexpr ListRealForm four_byte_form{15, 6, 2, 7};
constexpr ListRealForm eight_byte_form{24, 15, 3, 16};

// Digits [from, from + n) of the string, '0' past its end; returns the end of what it wrote.
// Every text of the list-directed form fits list_field_capacity, so no write checks a bound.
char* put_digits(char* out, const DecimalDigits& digits, int from, int n) {
  const int held = std::clamp(digits.count - from, 0, n);
  if (held > 0) std::memcpy(out, digits.digits + from, static_cast<size_t>(held));
  std::memset(out + held, '0', static_cast<size_t>(n - held));
  return out + n;
}

int marker_text(const char* marker, const ListRealForm& form, char* out) {
  int length = 0;
  while (marker[length] != '\0') {
    out[length] = marker[length];
    ++length;
  }
  while (length < form.w - 2) out[length++] = '.';
  return length;
}

bool is_fixed_form(int p, const ListRealForm& form) { return p > 0 && p < form.w - form.d - 1; }

int digits_kept(int p, bool fixed, const ListRealForm& form) {
  const int wanted = fixed ? p + form.d : form.d + 1;
  return wanted < form.significant_digits ? wanted : form.significant_digits;
}

int fixed_text(const DecimalDigits& digits, const ListRealForm& form, char* out) {
  char* next = out;
  if (digits.minus) *next++ = '-';
  next = put_digits(next, digits, 0, digits.p);
  *next++ = '.';
  next = put_digits(next, digits, digits.p, form.d);
  return static_cast<int>(next - out);
}

int exponent_text(const DecimalDigits& digits, bool zero, const ListRealForm& form, char* out) {
  char* next = out;
  if (digits.minus) *next++ = '-';
  next = put_digits(next, digits, 0, 1);
  *next++ = '.';
  next = put_digits(next, digits, 1, form.d);
  const int exponent = zero ? 0 : digits.p - 1;
  *next++ = 'E';
  *next++ = exponent < 0 ? '-' : '+';
  // Every finite exponent of the kind fits in e digits (at most 45 and 324 in magnitude).
  write_digits(static_cast<uint64_t>(exponent < 0 ? -exponent : exponent), form.e, next);
  return static_cast<int>(next - out) + form.e;
}

int real_text(DecimalDigits digits, const ListRealForm& form, char* out) {
  if (!digits.finite) return marker_text(digits.marker, form, out);
  const bool zero = digits.digits[0] == '0';
  // The form is chosen on the unshortened digits and kept when a carry raises p.
  const bool fixed = is_fixed_form(digits.p, form);
  shorten_digits(digits, digits_kept(digits.p, fixed, form));
  return fixed ? fixed_text(digits, form, out) : exponent_text(digits, zero, form, out);
}

// A finite non-zero 4-byte real from its one-step field; the general route when that
// cannot decide (and for zero and markers).
int four_byte_real_text(float value, char* out) {
  char field[2 * four_byte_list_field_width];  // the second half only makes the copy whole
  const int length = four_byte_list_field(value, field);
  if (length == 0) return real_text(to_decimal_digits(value), four_byte_form, out);
  static_assert(four_byte_list_field_width <= list_field_capacity, "the whole copy stays in the text buffer");
  std::memcpy(out, field + four_byte_list_field_width - length, four_byte_list_field_width);
  return length;
}

}  // namespace

int list_integer_text(int32_t value, char* out) {
  int length = 0;
  if (value < 0) out[length++] = '-';
  return length + write_integer_digits(integer_magnitude(value), out + length);
}

int list_real_text(float value, char* out) {
  return four_byte_real_text(value, out);
}

int list_real_text_by_decimal_digits(float value, char* out) {
  return real_text(to_decimal_digits(value), four_byte_form, out);
}

int list_real_text(double value, char* out) {
  return real_text(to_decimal_digits(value), eight_byte_form, out);
}

int list_logical_text(int32_t value, char* out) {
  out[0] = (value & 0xFF) != 0 ? 'T' : 'F';
  return 1;
}

}  // namespace recio
