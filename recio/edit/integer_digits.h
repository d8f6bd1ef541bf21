#pragma once
// Decimal digits of unsigned integers: the one writer behind every integer in a text
// (list and field output, exponents, error reports, prompts).

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace recio {

static_assert(std::endian::native == std::endian::little, "digit bytes are stored in order");

// value < 10^8 as eight digit values, one per byte, the first digit in the highest byte:
// each step splits every lane in two by a multiplication that stands for a division
// (by 10^4, 10^2, 10), exact for all values below 10^8.
inline uint64_t eight_digit_values(uint64_t value) {
  const uint64_t halves = value + (0x100000000 - 10000) * ((value * 0x68DB8BB) >> 40);
  const uint64_t quarters = halves + (0x10000 - 100) * (((halves * 0x147B) >> 19) & 0x7F0000007F);
  return quarters + (0x100 - 10) * (((quarters * 0x67) >> 10) & 0xF000F000F000F);
}

// value < 10^8, written as eight characters with leading zeros.
inline void write_eight_digits(uint64_t value, char* out) {
  const uint64_t text = __builtin_bswap64(eight_digit_values(value) + 0x3030303030303030);
  std::memcpy(out, &text, sizeof text);
}

// The number of decimal digits of value; 1 for 0.
inline int decimal_digit_count(uint64_t value) {
  static constexpr auto powers = [] {
    std::array<uint64_t, 20> table{};
    uint64_t power = 1;
    for (uint64_t& entry : table) {
      entry = power;
      power *= 10;  // wraps once past 10^19, after the last entry is taken
    }
    return table;
  }();
  // With L bits, floor(L * log10 2) + 1 digits, or one fewer below the power of ten there;
  // value | 1 has the digits of value (a power of ten is even) and at least one bit.
  const uint64_t odd = value | 1;
  const int estimate = (64 - std::countl_zero(odd)) * 1233 >> 12;
  return estimate + 1 - (odd < powers[static_cast<size_t>(estimate)] ? 1 : 0);
}

// Copies n bytes, 0 <= n <= 8, without a call: two overlapping stores cover every count.
inline void copy_up_to_eight(char* out, const char* from, int n) {
  if (n >= 4) {
    std::memcpy(out, from, 4);
    std::memcpy(out + n - 4, from + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(out, from, 2);
    std::memcpy(out + n - 2, from + n - 2, 2);
  } else if (n == 1) {
    out[0] = from[0];
  }
}

// value < 100 as two characters, a leading zero included.
inline void write_two_digits(uint64_t value, char* out) {
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::memcpy(out, pairs + 2 * value, 2);
}

// Writes the n lowest decimal digits of value into out[0, n), leading zeros first when
// value has fewer; writes nothing for n <= 0.
inline void write_digits(uint64_t value, int n, char* out) {
  constexpr int word = 8;
  if (n == 2 && value < 100) {  // the exponents of most real fields
    write_two_digits(value, out);
    return;
  }
  if (n <= word) {
    char text[word];
    write_eight_digits(value % 100000000, text);
    if (n > 0) copy_up_to_eight(out, text + word - n, n);
    return;
  }
  // Eight at a time from the right, then the leading zeros.
  int i = n;
  for (; i >= word && value != 0; i -= word, value /= 100000000) write_eight_digits(value % 100000000, out + i - word);
  if (value != 0) {
    char text[word];
    write_eight_digits(value % 100000000, text);
    copy_up_to_eight(out, text + word - i, i);
    return;
  }
  if (i > 0) std::memset(out, '0', static_cast<size_t>(i));
}

// Writes the decimal digits of value, most significant first; returns their count (1 to 20).
inline int write_integer_digits(uint64_t value, char* out) {
  const int count = decimal_digit_count(value);
  write_digits(value, count, out);
  return count;
}

// The longest text of a 32-bit integer: a minus sign and ten digits.
constexpr int integer_text_capacity = 11;

// The magnitude of a 32-bit integer, 2^31 for the most negative.
inline uint32_t integer_magnitude(int32_t value) {
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

}  // namespace recio
