#pragma once
// Decimal digit characters read eight at a time from one 8-byte word: which bytes are
// digits, and the value of a run of them. The first character is the lowest byte.

#include <bit>
#include <cstdint>
#include <cstring>

namespace recio {

static_assert(std::endian::native == std::endian::little, "the first character is the lowest byte");

constexpr int word_digits = 8;
constexpr uint64_t ascii_zeros = 0x3030303030303030;

inline uint64_t word_at(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The high bit of every byte of `word` that is not an ASCII digit. A digit byte passes no
// carry or borrow on to the next byte, so the lowest marked byte is the first non-digit.
inline uint64_t non_digit_bytes(uint64_t word) {
  return ((word + 0x4646464646464646) | (word - ascii_zeros)) & 0x8080808080808080;
}

// Eight digit values, the most significant in the lowest byte, as one number.
inline uint64_t eight_digit_value(uint64_t digits) {
  digits = (digits * (10 * 256 + 1)) >> 8;                             // pairs in the even bytes
  digits = ((digits & 0x00FF00FF00FF00FF) * (100 * 65536 + 1)) >> 16;  // fours in the even 16-bit lanes
  return ((digits & 0x0000FFFF0000FFFF) * (10000 * (uint64_t{1} << 32) + 1)) >> 32;
}

// The value of the first `count` characters of `word`, all digits (1 <= count <= 8): they
// move to the top bytes, and the bytes below them read as leading zeros.
inline uint64_t leading_digits_value(uint64_t word, int count) {
  return eight_digit_value((word - ascii_zeros) << (8 * (word_digits - count)));
}

}  // namespace recio
