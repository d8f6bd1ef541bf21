#include "recio/edit/decimal_digits.h"

#include <bit>
#include <cstring>

#include "recio/edit/integer_digits.h"
#include "recio/edit/powers_of_ten_table.h"
#include "recio/edit/uint128.h"

namespace recio {
namespace {

// The digit generator works on the first 18 significant digits held as one integer in
// [10^17, 10^18); the 18th digit only decides the rounding of the 17th.
constexpr int generated_digits = max_decimal_digits + 1;
constexpr uint64_t ten_to_16 = 10000000000000000ull;
constexpr uint64_t ten_to_17 = 100000000000000000ull;

constexpr uint64_t double_fraction_mask = (uint64_t{1} << 52) - 1;
constexpr uint64_t double_hidden_bit = uint64_t{1} << 52;
constexpr uint64_t double_quiet_bit = uint64_t{1} << 51;
constexpr uint64_t double_sign_bit = uint64_t{1} << 63;
constexpr int double_exponent_all_ones = 0x7FF;
constexpr int double_exponent_bias = 1075;  // bias 1023 plus the 52 fraction bits
// The NaN an invalid operation produces: negative, only the quiet bit in the fraction.
constexpr uint64_t default_nan_bits = 0xFFF8000000000000ull;

// value = mantissa * 2^exponent, mantissa > 0.
struct BinaryReal {
  uint64_t mantissa;
  int exponent;
};

// The first 18 significant digits of a positive value (truncated) and its exponent p:
// value = 0.d1d2...d18... * 10^p.
struct LeadingDigits {
  uint64_t digits;  // in [10^17, 10^18)
  int p;
};

// ---- Exact path: big integers in fixed arrays of 32-bit limbs, least significant first.

// m * 2^e for the largest 8-byte real is below 2^1024; the fraction of the smallest has
// 1074 bits after the point.
constexpr int integer_limb_capacity = 1024 / 32 + 2;
constexpr int fraction_limb_capacity = (1074 + 31) / 32 + 1;
// Decimal digits of an integer below 2^1024 (309) plus one chunk of nine.
constexpr int integer_digit_capacity = 309 + 9;
constexpr uint32_t chunk_divisor = 1000000000;  // 10^9, nine digits per division
constexpr int chunk_digits = 9;

// Takes the digits of `text` (most significant first, `length` of them) as the leading
// digits, padding with zeros past the end.
uint64_t leading_digits_of_text(const char* text, int length) {
  uint64_t result = 0;
  for (int i = 0; i < generated_digits; ++i) {
    result = result * 10 + (i < length ? static_cast<uint64_t>(text[i] - '0') : 0);
  }
  return result;
}

// An integer value m * 2^e (e >= 0): all its decimal digits by repeated division by 10^9.
LeadingDigits exact_integer_leading_digits(uint64_t mantissa, int exponent) {
  uint32_t limbs[integer_limb_capacity] = {};
  int limb_count = exponent / 32 + 3;
  const int bit_shift = exponent % 32;
  const int limb_shift = exponent / 32;
  // Place the 64-bit mantissa shifted left by bit_shift into three limbs.
  const uint128 shifted = static_cast<uint128>(mantissa) << bit_shift;
  limbs[limb_shift] = static_cast<uint32_t>(shifted);
  limbs[limb_shift + 1] = static_cast<uint32_t>(shifted >> 32);
  limbs[limb_shift + 2] = static_cast<uint32_t>(shifted >> 64);

  char reversed[integer_digit_capacity];
  int digit_count = 0;
  while (limb_count > 0) {
    uint64_t remainder = 0;
    for (int i = limb_count - 1; i >= 0; --i) {
      const uint64_t current = (remainder << 32) | limbs[i];
      limbs[i] = static_cast<uint32_t>(current / chunk_divisor);
      remainder = current % chunk_divisor;
    }
    while (limb_count > 0 && limbs[limb_count - 1] == 0) --limb_count;
    for (int i = 0; i < chunk_digits; ++i) {
      reversed[digit_count++] = static_cast<char>('0' + remainder % 10);
      remainder /= 10;
    }
  }
  while (digit_count > 1 && reversed[digit_count - 1] == '0') --digit_count;

  char text[generated_digits];
  const int kept = digit_count < generated_digits ? digit_count : generated_digits;
  for (int i = 0; i < kept; ++i) text[i] = reversed[digit_count - 1 - i];
  return {leading_digits_of_text(text, kept), digit_count};
}

// Multiplies the fraction by 10 in place and returns the digit carried out of its top.
uint32_t next_fraction_digit(uint32_t* limbs, int limb_count) {
  uint64_t carry = 0;
  for (int i = 0; i < limb_count; ++i) {
    const uint64_t product = uint64_t{limbs[i]} * 10 + carry;
    limbs[i] = static_cast<uint32_t>(product);
    carry = product >> 32;
  }
  return static_cast<uint32_t>(carry);
}

bool is_zero(const uint32_t* limbs, int limb_count) {
  for (int i = 0; i < limb_count; ++i) {
    if (limbs[i] != 0) return false;
  }
  return true;
}

// m * 2^-fraction_bits: the integer part (below 2^53) gives its digits directly, the
// fraction, held left-aligned in whole limbs, gives one digit per multiplication by 10.
LeadingDigits exact_fraction_leading_digits(uint64_t mantissa, int fraction_bits) {
  const uint64_t integer_part = fraction_bits < 64 ? mantissa >> fraction_bits : 0;
  const uint64_t fraction_part =
      fraction_bits < 64 ? mantissa & ((uint64_t{1} << fraction_bits) - 1) : mantissa;

  const int limb_count = (fraction_bits + 31) / 32;
  uint32_t limbs[fraction_limb_capacity] = {};
  // The fraction's bits start at this position of the left-aligned number.
  const int position = limb_count * 32 - fraction_bits;
  const uint128 shifted = static_cast<uint128>(fraction_part)
                                    << (position % 32);
  for (int i = 0; i < 3 && position / 32 + i < limb_count; ++i) {
    limbs[position / 32 + i] = static_cast<uint32_t>(shifted >> (32 * i));
  }

  uint64_t digits = 0;
  int count = 0;
  int p = 0;
  if (integer_part != 0) {
    p = decimal_digit_count(integer_part);
    digits = integer_part;
    count = p;
  }
  while (count < generated_digits && !is_zero(limbs, limb_count)) {
    const uint32_t digit = next_fraction_digit(limbs, limb_count);
    if (count == 0 && digit == 0) {
      --p;  // a leading zero after the point
      continue;
    }
    digits = digits * 10 + digit;
    ++count;
  }
  for (; count < generated_digits; ++count) digits *= 10;
  return {digits, p};
}

LeadingDigits exact_leading_digits(BinaryReal real) {
  // Trailing zero bits only widen the numbers the exact path works on.
  const int zeros = std::countr_zero(real.mantissa);
  real.mantissa >>= zeros;
  real.exponent += zeros;
  if (real.exponent >= 0) return exact_integer_leading_digits(real.mantissa, real.exponent);
  return exact_fraction_leading_digits(real.mantissa, -real.exponent);
}

// ---- Fast path: one multiplication by a 128-bit power of ten.
//
// With d = floor(log10 v) and k = 17 - d, x = v * 10^k lies in [10^17, 2 * 10^18) and its
// integer part holds the 18 leading digits (19 when x >= 10^18). The table holds 10^k
// rounded down to 128 bits, so the product m * T falls short of the exact one by less
// than m units; when that shortfall could cross an integer the exact path decides.

constexpr uint64_t two_times_ten_to_18 = 2000000000000000000ull;

const PowerOfTen& power_of_ten_entry(int k) { return powers_of_ten_table[k - smallest_power_of_ten]; }


// The 192-bit product m * (high * 2^64 + low), as three 64-bit words, most significant first.
struct Product192 {
  uint64_t top;
  uint64_t middle;
  uint64_t bottom;
};

Product192 multiply(uint64_t m, const PowerOfTen& power) {
  const uint128 low_product = static_cast<uint128>(m) * power.low;
  const uint128 high_product = static_cast<uint128>(m) * power.high;
  const uint128 middle = (low_product >> 64) + static_cast<uint64_t>(high_product);
  return {static_cast<uint64_t>((high_product >> 64) + (middle >> 64)),
          static_cast<uint64_t>(middle), static_cast<uint64_t>(low_product)};
}

// 5^22 is the largest power of five below 2^53: a mantissa can hold no higher one.
constexpr int largest_power_of_five_in_mantissa = 22;

constexpr auto powers_of_five = [] {
  struct {
    uint64_t values[largest_power_of_five_in_mantissa + 1];
  } table{};
  table.values[0] = 1;
  for (int i = 1; i <= largest_power_of_five_in_mantissa; ++i) {
    table.values[i] = table.values[i - 1] * 5;
  }
  return table;
}();

// floor(x) for a value that is a whole multiple of 10^-k (k < 0), by exact shifts; such an
// x is an integer that the rounded-down power would put just below itself. Returns false
// when the value is no such multiple.
bool floor_of_exact_multiple(BinaryReal real, int k, uint64_t& x) {
  const int j = -k;
  if (j > largest_power_of_five_in_mantissa) return false;
  const uint64_t power_of_five = powers_of_five.values[j];
  if (real.mantissa % power_of_five != 0) return false;
  const uint64_t quotient = real.mantissa / power_of_five;
  const int shift = real.exponent - j;  // x = quotient * 2^shift
  if (shift >= 0) {
    if (shift >= std::countl_zero(quotient)) return false;  // cannot happen for x < 2^61
    x = quotient << shift;
  } else {
    x = -shift < 64 ? quotient >> -shift : 0;
  }
  return true;
}

// floor(x) from the product with the table's power; false when the rounding of the power
// leaves it undecided.
bool floor_by_product(BinaryReal real, int k, uint64_t& x) {
  const PowerOfTen& power = power_of_ten_entry(k);
  // x = m * T * 2^-shift; shift lies in [66, 125] for every finite real.
  const int shift = -(real.exponent + power.binary_exponent);
  if (shift < 66 || shift > 125) return false;
  const Product192 product = multiply(real.mantissa, power);
  const uint128 upper = (static_cast<uint128>(product.top) << 64) | product.middle;
  const int upper_shift = shift - 64;
  const uint128 upper_fraction = upper & ((static_cast<uint128>(1) << upper_shift) - 1);
  const uint128 fraction = (upper_fraction << 64) | product.bottom;
  const uint128 integer_part = upper >> upper_shift;
  const bool exact_power = k >= 0 && k <= largest_exact_power_of_ten;
  if (!exact_power && fraction + real.mantissa > (static_cast<uint128>(1) << shift)) return false;
  if (integer_part >= two_times_ten_to_18) return false;
  x = static_cast<uint64_t>(integer_part);
  return true;
}

// Returns false when the fast path cannot decide the digits.
bool fast_leading_digits(BinaryReal real, LeadingDigits& leading) {
  const int b = real.exponent + 63 - std::countl_zero(real.mantissa);
  const int d = floor_log10_of_power_of_two(b);
  const int k = 17 - d;
  uint64_t x = 0;
  if (!(k < 0 && floor_of_exact_multiple(real, k, x)) && !floor_by_product(real, k, x)) {
    return false;
  }
  if (x < ten_to_17 || x >= two_times_ten_to_18) return false;
  if (x >= ten_to_17 * 10) {
    leading = {x / 10, d + 2};
  } else {
    leading = {x, d + 1};
  }
  return true;
}

LeadingDigits leading_digits(BinaryReal real) {
  LeadingDigits leading;
  if (fast_leading_digits(real, leading)) return leading;
  return exact_leading_digits(real);
}

// ---- Shared: from the 18 leading digits to the kept 17.

void drop_trailing_zeros(DecimalDigits& digits) {
  while (digits.count > 0 && digits.digits[digits.count - 1] == '0') --digits.count;
}

DecimalDigits digits_from_leading(bool minus, LeadingDigits leading) {
  uint64_t kept = leading.digits / 10;
  int p = leading.p;
  if (leading.digits % 10 >= 5) ++kept;
  if (kept == ten_to_17) {  // the carry ran out of the first digit
    kept = ten_to_16;
    ++p;
  }
  DecimalDigits result;
  result.minus = minus;
  result.p = p;
  result.count = max_decimal_digits;
  // 17 digits: one, then two groups of eight.
  constexpr uint64_t ten_to_8 = 100000000;
  const uint64_t rest = kept % ten_to_16;
  result.digits[0] = static_cast<char>('0' + kept / ten_to_16);
  write_eight_digits(rest / ten_to_8, result.digits + 1);
  write_eight_digits(rest % ten_to_8, result.digits + 9);
  drop_trailing_zeros(result);
  return result;
}

DecimalDigits zero_digits() {
  DecimalDigits result;
  result.count = 1;
  result.digits[0] = '0';
  return result;
}

const char* non_finite_marker(uint64_t bits) {
  if ((bits & double_fraction_mask) == 0) return "1#INF";
  if (bits == default_nan_bits) return "1#IND";
  if ((bits & double_quiet_bit) != 0) return "1#QNAN";
  return "1#SNAN";
}

DecimalDigits non_finite_digits(uint64_t bits) {
  DecimalDigits result;
  result.minus = (bits & double_sign_bit) != 0;
  result.finite = false;
  result.marker = non_finite_marker(bits);
  return result;
}

enum class RealClass { zero, finite, not_finite };

RealClass real_class(uint64_t bits) {
  const int biased_exponent = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased_exponent == double_exponent_all_ones) return RealClass::not_finite;
  if ((bits & ~double_sign_bit) == 0) return RealClass::zero;
  return RealClass::finite;
}

// Only for finite non-zero bit patterns.
BinaryReal binary_real(uint64_t bits) {
  const int biased_exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & double_fraction_mask;
  if (biased_exponent == 0) return {fraction, 1 - double_exponent_bias};
  return {fraction | double_hidden_bit, biased_exponent - double_exponent_bias};
}

template <typename LeadingDigitsOf>
DecimalDigits decimal_digits_of_bits(uint64_t bits, LeadingDigitsOf leading_digits_of) {
  switch (real_class(bits)) {
    case RealClass::zero:
      return zero_digits();
    case RealClass::not_finite:
      return non_finite_digits(bits);
    case RealClass::finite:
      break;
  }
  return digits_from_leading((bits & double_sign_bit) != 0, leading_digits_of(binary_real(bits)));
}

}  // namespace

double widen_exactly(float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint64_t sign = uint64_t{bits >> 31} << 63;
  const uint32_t biased_exponent = (bits >> 23) & 0xFF;
  uint64_t fraction = bits & 0x7FFFFF;
  uint64_t exponent;
  if (biased_exponent == 0xFF) {
    exponent = double_exponent_all_ones;
  } else if (biased_exponent != 0) {
    exponent = biased_exponent - 127 + 1023;
  } else if (fraction == 0) {
    exponent = 0;
  } else {
    // A 4-byte subnormal is a normal 8-byte real: shift its leading one into the hidden bit.
    const int shift = std::countl_zero(fraction) - (64 - 24);
    fraction = (fraction << shift) & 0x7FFFFF;
    exponent = static_cast<uint64_t>(1 - 127 + 1023 - shift);
  }
  return std::bit_cast<double>(sign | (exponent << 52) | (fraction << 29));
}

DecimalDigits to_decimal_digits_exact(double value) {
  return decimal_digits_of_bits(std::bit_cast<uint64_t>(value), exact_leading_digits);
}

DecimalDigits to_decimal_digits(double value) {
  return decimal_digits_of_bits(std::bit_cast<uint64_t>(value), leading_digits);
}

DecimalDigits to_decimal_digits(float value) { return to_decimal_digits(widen_exactly(value)); }

bool shorten_digits(DecimalDigits& digits, int n) {
  if (digits.count <= n) return false;
  const bool round_up = digits.digits[n] >= '5';
  digits.count = n;
  bool carry = false;
  if (round_up) {
    int i = n - 1;
    while (i >= 0 && digits.digits[i] == '9') digits.digits[i--] = '0';
    if (i >= 0) {
      ++digits.digits[i];
    } else {
      // Every kept digit was 9 (or none was kept): the string becomes 1.
      digits.digits[0] = '1';
      digits.count = 1;
      if (n > 0) ++digits.p;
      carry = true;
    }
  }
  drop_trailing_zeros(digits);
  if (digits.count == 0) digits.minus = false;
  return carry;
}

}  // namespace recio
