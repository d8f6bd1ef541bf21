#include "recio/edit/number_conversion.h"

#include <bit>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "recio/edit/digit_words.h"
#include "recio/edit/exact_powers_of_ten.h"
#include "recio/edit/fast_routes/exact_real_text.h"
#include "recio/edit/integer_digits.h"
#include "recio/edit/powers_of_five_table.h"
#include "recio/edit/uint128.h"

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
// Exponent digits stop counting here: the text's own digits shift the power of ten by
// less than 2^31, so a saturated exponent still lies beyond every representable value,
// and the sum stays far inside 64 bits.
constexpr int64_t exponent_saturation = 10000000000;

struct DecimalText {
  bool minus = false;
  int count = 0;               // significant digits held (leading zeros are not held)
  char digits[held_digits];    // ASCII digits, the first one not '0'
  int64_t exponent = 0;        // value = digits (as an integer) * 10^exponent
};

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
  text.exponent += max_significant_digits;
}

// ---------------------------------------------------------------------------
// Reals: the nearest 8-byte real

// A value of at least 10^310 is beyond every 8-byte real; one below 10^-330 is nearer
// to zero than to the smallest subnormal. Between these the library decides.
constexpr int64_t beyond_range_magnitude = 310;
constexpr int64_t zero_magnitude = -330;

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
  pos += write_integer_digits(static_cast<uint64_t>(exponent), buffer + pos);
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

DoubleConversion library_nearest_double(const DecimalText& text) {
  double zero = text.minus ? -0.0 : 0.0;
  if (text.count == 0) return DoubleConversion{0, zero};
  int64_t magnitude = text.exponent + text.count;  // value < 10^magnitude
  if (magnitude > beyond_range_magnitude) return DoubleConversion{error_real_beyond_8_byte_range, 0.0};
  if (magnitude < zero_magnitude) return DoubleConversion{0, zero};
  double value = library_rounded_value(text);
  if (std::isinf(value)) return DoubleConversion{error_real_beyond_8_byte_range, 0.0};
  return DoubleConversion{0, text.minus ? -value : value};
}

// ---------------------------------------------------------------------------
// Reals: the fast road. One pass over the text checks the form and gathers the first 19
// significant digits in a 64-bit integer; then one multiplication of exact doubles, or a
// 64x128-bit product with a power of five, gives the nearest 8-byte real. Only texts that
// neither can decide go the library road above.

constexpr int held_significant_digits = 19;  // 10^19 - 1 < 2^64

constexpr uint64_t digit_scales[word_digits + 1] = {
    integer_power_of_ten(0), integer_power_of_ten(1), integer_power_of_ten(2),
    integer_power_of_ten(3), integer_power_of_ten(4), integer_power_of_ten(5),
    integer_power_of_ten(6), integer_power_of_ten(7), integer_power_of_ten(8)};

// A real text read by scan_real_text, the one reader of its form: the 19 leading digits
// for the fast road, and where the digits stand for the library road.
struct ScannedReal {
  bool minus = false;
  uint64_t significand = 0;  // at most 19 significant digits
  int64_t exponent = 0;      // value = significand * 10^exponent
  // Nonzero digits after the 19 held ones were dropped: the value then lies between
  // significand * 10^exponent and (significand + 1) * 10^exponent.
  bool truncated = false;
  // The digits, with the point among them, and the power of ten that scales all of them
  // read as one integer (the written exponent less the digits after the point).
  const char* mantissa = nullptr;
  const char* mantissa_end = nullptr;
  int64_t mantissa_exponent = 0;
};

// Takes the decimal digits at p into the significand, which wraps past 19 digits (the
// caller counts them); returns the position after the last digit.
// Inlined into its two callers, as is product_nearest: as calls they cost a third of the
// conversion of a typical text.
[[gnu::always_inline]] inline const char* take_digits(const char* p, const char* end, uint64_t& significand) {
  while (end - p >= word_digits) {
    uint64_t word = word_at(p);
    uint64_t marks = non_digit_bytes(word);
    if (marks == 0) {
      significand = significand * digit_scales[word_digits] + eight_digit_value(word - ascii_zeros);
      p += word_digits;
      continue;
    }
    int count = std::countr_zero(marks) / 8;
    if (count > 0) significand = significand * digit_scales[count] + leading_digits_value(word, count);
    return p + count;
  }
  for (; p < end && is_decimal_digit(*p); ++p) significand = significand * 10 + static_cast<unsigned>(*p - '0');
  return p;
}

// More than 19 digits in [mantissa, mantissa_end): keeps the first 19 significant ones.
void keep_leading_digits(const char* mantissa, const char* mantissa_end, ScannedReal& real) {
  const char* p = mantissa;
  while (p < mantissa_end && (*p == '0' || *p == '.')) ++p;
  int64_t significant = 0;
  for (const char* q = p; q < mantissa_end; ++q) significant += *q != '.';
  if (significant <= held_significant_digits) return;  // the wrapped sum held them all
  uint64_t held = 0;
  for (int taken = 0; taken < held_significant_digits; ++p) {
    if (*p == '.') continue;
    held = held * 10 + static_cast<unsigned>(*p - '0');
    ++taken;
  }
  real.significand = held;
  real.exponent += significant - held_significant_digits;
  for (; p < mantissa_end; ++p) {
    if (*p != '.' && *p != '0') {
      real.truncated = true;
      return;
    }
  }
}

// Reads "[sign]mantissa[exponent]" in one pass from the start of [text, end); returns where
// the real text stops (the first character that cannot continue it), or nullptr when no
// real text of that form begins there (an exponent letter or sign must have digits).
[[gnu::always_inline]] inline const char* scan_real_prefix(const char* text, const char* end, ScannedReal& real) {
  const char* p = text;
  if (p < end && is_sign(*p)) {
    real.minus = *p == '-';
    ++p;
  }
  const char* const mantissa = p;
  uint64_t significand = 0;
  p = take_digits(p, end, significand);
  int64_t digit_count = p - mantissa;
  int64_t exponent = 0;
  if (p < end && *p == '.') {
    const char* const fraction = ++p;
    p = take_digits(p, end, significand);
    exponent = -(p - fraction);
    digit_count += p - fraction;
  }
  if (digit_count == 0) return nullptr;
  const char* const mantissa_end = p;

  if (p < end && (is_exponent_letter(*p) || is_sign(*p))) {
    // The exponent: a letter and an optional sign, or a sign alone; then digits.
    if (is_exponent_letter(*p)) ++p;
    bool exponent_minus = false;
    if (p < end && is_sign(*p)) {
      exponent_minus = *p == '-';
      ++p;
    }
    if (p == end || !is_decimal_digit(*p)) return nullptr;
    int64_t written = 0;
    if (end - p >= 2 && is_decimal_digit(p[1])) {  // the usual two digits taken together
      written = (p[0] - '0') * 10 + (p[1] - '0');
      p += 2;
    }
    for (; p < end && is_decimal_digit(*p); ++p) {
      if (written < exponent_saturation) written = written * 10 + (*p - '0');
    }
    exponent += exponent_minus ? -written : written;
  }
  real.significand = significand;
  real.exponent = exponent;
  real.mantissa = mantissa;
  real.mantissa_end = mantissa_end;
  real.mantissa_exponent = exponent;
  if (digit_count > held_significant_digits) keep_leading_digits(mantissa, mantissa_end, real);
  return p;
}

// The whole text must be one real text.
bool scan_real_text(const char* text, int length, ScannedReal& real) {
  return scan_real_prefix(text, text + length, real) == text + length;
}

// -- Exact doubles

constexpr int max_shifted_power = 15;  // 10^15 < 2^53

// When the significand and the power of ten are both exact doubles, one multiplication or
// division rounds once, correctly; false when that does not hold. (Measured on typical
// texts, the division is cheaper than the product route below: its latency hides behind
// the scanning of the next value, while the product route spends its time in branches.)
bool exact_quotient_or_product(uint64_t significand, int64_t exponent, double& value) {
  if (significand > largest_exact_integer || exponent < -largest_exact_power ||
      exponent > largest_exact_power + max_shifted_power)
    return false;
  if (exponent < 0) {
    value = static_cast<double>(significand) / exact_powers_of_ten[-exponent];
    return true;
  }
  if (exponent > largest_exact_power) {
    // Move the surplus power into the integer while it stays exact.
    uint64_t power = integer_power_of_ten(static_cast<int>(exponent - largest_exact_power));
    if (significand > largest_exact_integer / power) return false;
    significand *= power;
    exponent = largest_exact_power;
  }
  value = static_cast<double>(significand) * exact_powers_of_ten[exponent];
  return true;
}

// -- The 128-bit powers of five

using Product = uint128;

// -- The product route

constexpr int mantissa_bits = 52;
constexpr int64_t exponent_bias = 1023;
constexpr int64_t infinite_exponent = 0x7FF;
constexpr uint64_t infinity_bits = 0x7FF0000000000000;
// Below the 53 bits and the rounding bit the product keeps 9 or 10 bits of the high word.
constexpr int below_rounding_bit = 64 - mantissa_bits - 3;
constexpr uint64_t below_rounding_mask = (uint64_t{1} << below_rounding_bit) - 1;
// Only from 10^-4 to 10^23 can a significand of 19 digits lie exactly halfway between two
// 8-byte reals.
constexpr int64_t smallest_halfway_power = -4;
constexpr int64_t largest_halfway_power = 23;

// floor(q * log2(10)) + 63, exact over the table's powers.
constexpr int64_t binary_exponent_of_power(int64_t q) { return ((152170 + 65536) * q >> 16) + 63; }

// The nearest 8-byte real to significand * 10^exponent (significand not 0) by one or two
// 64x64-bit products with the table; infinity when it overflows. False when the product
// lies too near a rounding boundary to decide.
[[gnu::always_inline]] inline bool product_nearest(uint64_t significand, int64_t exponent, double& value) {
  if (exponent < smallest_power_of_five) {
    value = 0.0;
    return true;
  }
  if (exponent > largest_power_of_five) {
    value = std::bit_cast<double>(infinity_bits);
    return true;
  }
  int leading_zeros = std::countl_zero(significand);
  uint64_t w = significand << leading_zeros;
  const PowerOfFive& power = powers_of_five_table[exponent - smallest_power_of_five];
  Product first = static_cast<Product>(w) * power.high;
  uint64_t high = static_cast<uint64_t>(first >> 64);
  uint64_t low = static_cast<uint64_t>(first);
  if ((high & below_rounding_mask) == below_rounding_mask) {
    // The low word of the power may carry into the bits that decide.
    uint64_t carry = static_cast<uint64_t>(static_cast<Product>(w) * power.low >> 64);
    low += carry;
    if (low < carry) ++high;
    if ((high & below_rounding_mask) == below_rounding_mask && low >= ~uint64_t{0} - 1) return false;
  }
  int upper_bit = static_cast<int>(high >> 63);
  int shift = upper_bit + below_rounding_bit;
  uint64_t mantissa = high >> shift;  // 53 bits and the rounding bit
  int64_t biased = binary_exponent_of_power(exponent) + upper_bit - leading_zeros + exponent_bias;

  if (biased <= 0) {
    // Subnormal: shift down to the fixed exponent. No halfway case reaches here.
    if (-biased + 1 >= 64) {
      value = 0.0;
      return true;
    }
    mantissa >>= -biased + 1;
    mantissa += mantissa & 1;
    mantissa >>= 1;
    // A mantissa that rounded up to 2^52 is the smallest normal: the same bits.
    value = std::bit_cast<double>(mantissa);
    return true;
  }
  if (low <= 1 && exponent >= smallest_halfway_power && exponent <= largest_halfway_power &&
      (mantissa & 3) == 1 && (mantissa << shift) == high) {
    mantissa &= ~uint64_t{1};  // exactly halfway, the even neighbour below: do not round up
  }
  mantissa += mantissa & 1;
  mantissa >>= 1;
  if (mantissa >= uint64_t{2} << mantissa_bits) {
    mantissa = uint64_t{1} << mantissa_bits;
    ++biased;
  }
  mantissa &= ~(uint64_t{1} << mantissa_bits);
  if (biased >= infinite_exponent) {
    value = std::bit_cast<double>(infinity_bits);
    return true;
  }
  value = std::bit_cast<double>(static_cast<uint64_t>(biased) << mantissa_bits | mantissa);
  return true;
}

// The magnitude of the scanned real (infinity beyond the 8-byte range); false when the
// fast routes cannot decide it.
bool fast_magnitude(const ScannedReal& real, double& magnitude) {
  if (real.significand == 0) {
    magnitude = 0.0;
    return true;
  }
  if (!real.truncated) {
    return exact_quotient_or_product(real.significand, real.exponent, magnitude) ||
           product_nearest(real.significand, real.exponent, magnitude);
  }
  // Both ends of the interval the dropped digits leave round to the same real: so does
  // every value between them.
  double upper;
  return product_nearest(real.significand, real.exponent, magnitude) &&
         product_nearest(real.significand + 1, real.exponent, upper) &&
         std::bit_cast<uint64_t>(magnitude) == std::bit_cast<uint64_t>(upper);
}

// The digits of the scanned text as the library road holds them: leading zeros dropped,
// 25 significant digits kept, each one after them only scaling the value.
DecimalText decimal_text(const ScannedReal& real) {
  DecimalText text;
  text.minus = real.minus;
  text.exponent = real.mantissa_exponent;
  for (const char* p = real.mantissa; p < real.mantissa_end; ++p) {
    const char c = *p;
    if (c == '.' || (text.count == 0 && c == '0')) continue;
    if (text.count == held_digits) {
      ++text.exponent;
      continue;
    }
    text.digits[text.count++] = c;
  }
  return text;
}

DoubleConversion library_conversion(const ScannedReal& real) {
  DecimalText decimal = decimal_text(real);
  round_to_significant_digits(decimal);
  return library_nearest_double(decimal);
}

// The longest text convert_real reads by the short reader, and the blanks after it in its
// copy: more than one word and an exponent's letter, sign, two digits and one more.
constexpr int short_text_length = 24;
constexpr int short_text_room = 16;

// The largest 4-byte real plus one unit in the last place of the 8-byte real; every
// 8-byte value up to it rounds to a finite 4-byte real.
constexpr double largest_to_4_byte = 0x1.fffffe0000001p+127;

DoubleConversion double_of(const ScannedReal& real) {
  double magnitude;
  if (!fast_magnitude(real, magnitude)) return library_conversion(real);
  if (std::isinf(magnitude)) return DoubleConversion{error_real_beyond_8_byte_range, 0.0};
  return DoubleConversion{0, real.minus ? -magnitude : magnitude};
}

// -- The 4-byte route

constexpr uint64_t largest_exact_float_integer = uint64_t{1} << 24;
constexpr int largest_exact_float_power = 10;  // 5^10 < 2^24: 10^10 is held exactly
constexpr float exact_float_powers_of_ten[largest_exact_float_power + 1] = {
    1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// When the significand and the power of ten are both exact 4-byte reals, one division or
// multiplication of 4-byte reals gives what rounding to the nearest 8-byte real and then to
// the nearest 4-byte real gives: with 53 bits, more than twice 24 and two more, the second
// rounding of a quotient or a product of 4-byte reals never moves the first. False when
// that does not hold.
bool exact_float_quotient_or_product(const ScannedReal& real, float& magnitude) {
  if (real.truncated || real.significand > largest_exact_float_integer ||
      real.exponent < -largest_exact_float_power || real.exponent > largest_exact_float_power)
    return false;
  const float significand = static_cast<float>(real.significand);
  magnitude = real.exponent < 0 ? significand / exact_float_powers_of_ten[-real.exponent]
                                : significand * exact_float_powers_of_ten[real.exponent];
  return true;
}

RealConversion real_of(const ScannedReal& real) {
  float narrow;
  if (exact_float_quotient_or_product(real, narrow)) return RealConversion{0, real.minus ? -narrow : narrow};
  DoubleConversion wide = double_of(real);
  if (wide.error != 0) return RealConversion{wide.error, 0.0f};
  if (std::fabs(wide.value) > largest_to_4_byte) return RealConversion{error_real_beyond_4_byte_range, 0.0f};
  // Cannot overflow below the bound; an underflow gives a subnormal or a signed zero.
  return RealConversion{0, static_cast<float>(wide.value)};
}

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
  ScannedReal real;
  if (!scan_real_text(text, length, real)) return DoubleConversion{error_real_invalid, 0.0};
  return double_of(real);
}

RealConversion convert_real(const char* text, int length) {
  // A short text of the usual form is read from a copy with blanks after it, where the
  // short reader finds the words it reads at hand.
  if (length > 0 && length <= short_text_length) {
    char window[short_text_length + short_text_room];
    std::memset(window, ' ', sizeof window);
    std::memcpy(window, text, static_cast<size_t>(length));
    float value;
    if (read_short_real(window, window + sizeof window, value) == window + length) return RealConversion{0, value};
  }
  ScannedReal real;
  if (!scan_real_text(text, length, real)) return RealConversion{error_real_invalid, 0.0f};
  return real_of(real);
}

const char* convert_real_prefix(const char* text, const char* end, RealConversion& result) {
  ScannedReal real;
  const char* stop = scan_real_prefix(text, end, real);
  if (stop != nullptr) result = real_of(real);
  return stop;
}

}  // namespace recio
