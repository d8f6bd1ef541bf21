#include "recio/edit/number_conversion.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace recio {
namespace {

// ---------------------------------------------------------------------------
// Characters

constexpr char end_of_number_mark = 26;  // ends a decimal integer like the end of the text
constexpr unsigned char not_a_digit = 255;

// Digit values in any base up to 36: 0-9, then A-Z and a-z as 10-35.
struct DigitTable {
  unsigned char value[256];
  constexpr DigitTable() : value() {
    for (int c = 0; c < 256; ++c) value[c] = not_a_digit;
    for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<unsigned char>(c - '0');
    for (int c = 'A'; c <= 'Z'; ++c) value[c] = static_cast<unsigned char>(c - 'A' + 10);
    for (int c = 'a'; c <= 'z'; ++c) value[c] = static_cast<unsigned char>(c - 'a' + 10);
  }
};
constexpr DigitTable digit_table;

unsigned digit_value(char c) { return digit_table.value[static_cast<unsigned char>(c)]; }
bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// ---------------------------------------------------------------------------
// Integers

constexpr int64_t largest_integer = 2147483647;
constexpr int64_t largest_before_decimal_digit = 214748364;  // one more digit could pass the range
constexpr uint64_t largest_based_value = 4294967295u;        // 32 bits, taken as signed afterwards
constexpr int smallest_base = 2;
constexpr int largest_base = 36;
constexpr int base_when_none_given = 16;
constexpr char most_negative_text[] = "-2147483648";
constexpr int most_negative_length = sizeof most_negative_text - 1;

IntegerConversion integer_error(int error) { return IntegerConversion{error, 0}; }

// The low 32 bits as a two's-complement integer, negated (modulo 2^32) after a minus sign.
IntegerConversion integer_result(uint64_t magnitude, bool minus) {
  uint32_t bits = static_cast<uint32_t>(magnitude);
  if (minus) bits = 0u - bits;
  return IntegerConversion{0, static_cast<int32_t>(bits)};
}

// The digits after '#'; `base_text_value` is the decimal value read before it.
IntegerConversion based_integer(const char* digits, int length, int64_t base_text_value, bool minus) {
  int64_t base = base_text_value == 0 ? base_when_none_given : base_text_value;
  if (base < smallest_base || base > largest_base) return integer_error(error_base_out_of_range);
  uint64_t limit = base == 10 ? static_cast<uint64_t>(largest_integer) : largest_based_value;
  uint64_t value = 0;
  for (int i = 0; i < length; ++i) {
    if (digits[i] == '#') return integer_error(error_second_number_sign);
    unsigned digit = digit_value(digits[i]);
    if (digit >= base) return integer_error(error_integer_invalid);
    value = value * static_cast<uint64_t>(base) + digit;  // value <= 2^32 - 1 before: no wrap
    if (value > limit) return integer_error(error_integer_too_large);
  }
  return integer_result(value, minus);
}

// ---------------------------------------------------------------------------
// Reals: the text as significant digits and a power of ten

constexpr int max_significant_digits = 24;
constexpr int held_digits = max_significant_digits + 1;  // the 25th decides the rounding
constexpr int max_uint64_digits = 19;                    // 10^19 - 1 < 2^64
// Exponent digits stop counting here: the text's own digits shift the power of ten by
// less than 2^31, so a saturated exponent still lies beyond every representable value,
// and the sum stays far inside 64 bits.
constexpr int64_t exponent_saturation = 10000000000;

struct DecimalText {
  bool minus = false;
  int count = 0;               // significant digits held (leading zeros are not held)
  char digits[held_digits];    // ASCII digits, the first one not '0'
  uint64_t leading_value = 0;  // the held digits as an integer while count <= 19
  int64_t exponent = 0;        // value = digits (as an integer) * 10^exponent
};

void take_mantissa_digit(DecimalText& text, char c, bool after_point) {
  if (after_point) --text.exponent;
  if (text.count == 0 && c == '0') return;
  if (text.count == held_digits) {
    ++text.exponent;  // a digit after the 25th only scales the value
    return;
  }
  text.digits[text.count++] = c;
  if (text.count <= max_uint64_digits)
    text.leading_value = text.leading_value * 10 + static_cast<unsigned>(c - '0');
}

// Reads "[sign]mantissa[exponent]"; false when the text does not have that form.
bool read_real_text(const char* chars, int length, DecimalText& text) {
  int pos = 0;
  if (pos < length && is_sign(chars[pos])) {
    text.minus = chars[pos] == '-';
    ++pos;
  }
  bool seen_digit = false;
  bool seen_point = false;
  for (; pos < length; ++pos) {
    char c = chars[pos];
    if (is_decimal_digit(c)) {
      seen_digit = true;
      take_mantissa_digit(text, c, seen_point);
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  if (!seen_digit) return false;
  if (pos == length) return true;

  // The exponent: a letter and an optional sign, or a sign alone; then digits.
  if (is_exponent_letter(chars[pos])) ++pos;
  else if (!is_sign(chars[pos])) return false;
  bool exponent_minus = false;
  if (pos < length && is_sign(chars[pos])) {
    exponent_minus = chars[pos] == '-';
    ++pos;
  }
  if (pos == length) return false;
  int64_t exponent = 0;
  for (; pos < length; ++pos) {
    if (!is_decimal_digit(chars[pos])) return false;
    if (exponent < exponent_saturation) exponent = exponent * 10 + (chars[pos] - '0');
  }
  text.exponent += exponent_minus ? -exponent : exponent;
  return true;
}

// Keeps 24 significant digits, half up by the 25th.
void round_to_significant_digits(DecimalText& text) {
  if (text.count <= max_significant_digits) return;
  bool round_up = text.digits[max_significant_digits] >= '5';
  text.count = max_significant_digits;
  ++text.exponent;
  if (!round_up) return;
  for (int i = max_significant_digits - 1; i >= 0; --i) {
    if (text.digits[i] != '9') {
      ++text.digits[i];
      return;
    }
    text.digits[i] = '0';
  }
  // Every digit was 9: the value is 10^24 times the scale.
  text.digits[0] = '1';
  text.count = 1;
  text.leading_value = 1;
  text.exponent += max_significant_digits;
}

// ---------------------------------------------------------------------------
// Reals: the nearest 8-byte real

// A value of at least 10^310 is beyond every 8-byte real; one below 10^-330 is nearer
// to zero than to the smallest subnormal. Between these the library decides.
constexpr int64_t beyond_range_magnitude = 310;
constexpr int64_t zero_magnitude = -330;

constexpr uint64_t largest_exact_integer = uint64_t{1} << 53;
constexpr int largest_exact_power = 22;  // 10^22 is the largest power of ten held exactly
constexpr double exact_powers_of_ten[largest_exact_power + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int max_shifted_power = 15;  // 10^15 < 2^53
constexpr uint64_t integer_powers_of_ten[max_shifted_power + 1] = {
    1ull,           10ull,           100ull,           1000ull,
    10000ull,       100000ull,       1000000ull,       10000000ull,
    100000000ull,   1000000000ull,   10000000000ull,   100000000000ull,
    1000000000000ull, 10000000000000ull, 100000000000000ull, 1000000000000000ull};

// When both the digits and the power of ten are exact doubles, one multiply or divide
// rounds once, correctly. Returns false when that does not hold.
bool exact_scaled_value(const DecimalText& text, double& value) {
  if (text.count > max_uint64_digits || text.leading_value > largest_exact_integer) return false;
  uint64_t digits = text.leading_value;
  int64_t exponent = text.exponent;
  if (exponent > largest_exact_power && exponent - largest_exact_power <= max_shifted_power) {
    // Move the surplus power into the integer while it stays exact.
    uint64_t power = integer_powers_of_ten[exponent - largest_exact_power];
    if (digits > largest_exact_integer / power) return false;
    digits *= power;
    exponent = largest_exact_power;
  }
  if (exponent < -largest_exact_power || exponent > largest_exact_power) return false;
  double d = static_cast<double>(digits);
  value = exponent >= 0 ? d * exact_powers_of_ten[exponent] : d / exact_powers_of_ten[-exponent];
  return true;
}

// Digits, 'e', a sign and at most four exponent digits, and the terminating NUL.
constexpr int normalised_text_size = max_significant_digits + 8;

// Writes "<digits>e<exponent>"; the exponent lies within the magnitude limits above.
void write_normalised_text(const DecimalText& text, char (&buffer)[normalised_text_size]) {
  std::memcpy(buffer, text.digits, static_cast<size_t>(text.count));
  int pos = text.count;
  buffer[pos++] = 'e';
  int64_t exponent = text.exponent;
  if (exponent < 0) {
    buffer[pos++] = '-';
    exponent = -exponent;
  }
  char reversed[8];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + exponent % 10);
    exponent /= 10;
  } while (exponent != 0);
  while (n > 0) buffer[pos++] = reversed[--n];
  buffer[pos] = '\0';
}

// The correctly rounded value from the C library, which may overflow internally:
// the traps are held off around it and the caller's flags and errno come back unchanged.
double library_rounded_value(const DecimalText& text) {
  char buffer[normalised_text_size];
  write_normalised_text(text, buffer);
  int saved_errno = errno;
  std::fenv_t saved_environment;
  std::feholdexcept(&saved_environment);
  double value = std::strtod(buffer, nullptr);
  std::fesetenv(&saved_environment);
  errno = saved_errno;
  return value;
}

DoubleConversion nearest_double(const DecimalText& text) {
  double zero = text.minus ? -0.0 : 0.0;
  if (text.count == 0) return DoubleConversion{0, zero};
  int64_t magnitude = text.exponent + text.count;  // value < 10^magnitude
  if (magnitude > beyond_range_magnitude) return DoubleConversion{error_real_beyond_8_byte_range, 0.0};
  if (magnitude < zero_magnitude) return DoubleConversion{0, zero};
  double value;
  if (!exact_scaled_value(text, value)) value = library_rounded_value(text);
  if (std::isinf(value)) return DoubleConversion{error_real_beyond_8_byte_range, 0.0};
  return DoubleConversion{0, text.minus ? -value : value};
}

// The largest 4-byte real plus one unit in the last place of the 8-byte real; every
// 8-byte value up to it rounds to a finite 4-byte real.
constexpr double largest_to_4_byte = 0x1.fffffe0000001p+127;

}  // namespace

IntegerConversion convert_integer(const char* text, int length) {
  if (length == most_negative_length && std::memcmp(text, most_negative_text, most_negative_length) == 0)
    return IntegerConversion{0, INT32_MIN};
  int pos = 0;
  bool minus = false;
  if (length > 0 && is_sign(text[0])) {
    minus = text[0] == '-';
    pos = 1;
  }
  int64_t value = 0;
  for (; pos < length; ++pos) {
    char c = text[pos];
    if (is_decimal_digit(c)) {
      if (value > largest_before_decimal_digit) return integer_error(error_integer_too_large);
      value = value * 10 + (c - '0');
      if (value > largest_integer) return integer_error(error_integer_too_large);
    } else if (c == end_of_number_mark) {
      break;
    } else if (c == '#') {
      return based_integer(text + pos + 1, length - pos - 1, value, minus);
    } else {
      return integer_error(error_integer_invalid);
    }
  }
  return integer_result(static_cast<uint64_t>(value), minus);
}

DoubleConversion convert_double(const char* text, int length) {
  DecimalText decimal;
  if (!read_real_text(text, length, decimal)) return DoubleConversion{error_real_invalid, 0.0};
  round_to_significant_digits(decimal);
  return nearest_double(decimal);
}

RealConversion convert_real(const char* text, int length) {
  DoubleConversion wide = convert_double(text, length);
  if (wide.error != 0) return RealConversion{wide.error, 0.0f};
  if (std::fabs(wide.value) > largest_to_4_byte) return RealConversion{error_real_beyond_4_byte_range, 0.0f};
  // Cannot overflow below the bound; an underflow gives a subnormal or a signed zero.
  return RealConversion{0, static_cast<float>(wide.value)};
}

}  // namespace recio
