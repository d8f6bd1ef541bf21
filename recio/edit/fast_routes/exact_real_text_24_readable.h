#pragma once
// The usual real text of list-directed input, read where at least short_real_readable characters
// are at hand from its first one: whole words are read with no check of where the characters
// end, and the two shapes list-directed output writes ("-6.527590E-08" and "-783484.700000")
// take the fewest steps. Anything else is left to read_short_real and the general reader.

#include <bit>
#include <cstdint>
#include <cstring>

#include "recio/edit/digit_words.h"
#include "recio/edit/fast_routes/exact_real_text.h"

namespace recio {

// The characters the reader may look at from the first one of the text, and the two after
// the place where it stops that a separator may take.
constexpr int short_real_readable = 24;

namespace short_real_readable_detail {

inline uint32_t four_bytes_at(const char* p) {
  uint32_t four;
  std::memcpy(&four, p, sizeof four);
  return four;
}

// An exponent letter (E e D d) and its sign, the first two of four bytes, bits 0 and 5 of
// the letter dropped.
constexpr uint32_t letter_and_sign_bits = 0xFFDE;
constexpr uint32_t letter_and_minus = '-' << 8 | 'D';
constexpr uint32_t letter_and_plus = '+' << 8 | 'D';

// The marks of non_digit_bytes for seven digits and a zero byte.
constexpr uint64_t zero_top_byte_mark = uint64_t{0x80} << 56;

}  // namespace short_real_readable_detail

// The real text at text, with short_real_readable characters readable from text on: returns
// where it stops and sets value as read_short_real does, whenever the character at the stop
// is a blank, a comma, a tab or a line end. It does not look at that character: a caller
// takes the text only with one of those there (a third exponent digit, an exponent sign
// without its letter, a digit past the ones read stop it too). nullptr, value untouched, for
// texts of other shapes: no digits, more than 7 digits before the point or 14 in all, an
// exponent letter without a sign and two digits, or a power of ten outside 10^-22..10^22.
[[gnu::always_inline]] inline const char* read_short_real_24_readable(const char* text, float& value) {
  using namespace short_real_readable_detail;
  const char* p = text;
  const bool minus = *p == '-';
  p += (*p == '-') | (*p == '+');
  const uint64_t word = word_at(p);
  uint64_t significand;
  int fraction_count;
  const char* stop;
  // "d.dddddd": the point left out, the seven digits in the low bytes and the top one zero.
  const uint64_t first_and_fraction = word ^ ((word ^ (word >> 8)) & ~uint64_t{0xFF});
  if (p[1] == '.' && non_digit_bytes(first_and_fraction) == zero_top_byte_mark) {
    significand = leading_digits_value(first_and_fraction, 7);
    fraction_count = 6;
    stop = p + 8;
  } else {
    const uint64_t marks = non_digit_bytes(word);
    if (marks == 0) return nullptr;
    const int before = std::countr_zero(marks) / 8;
    if (p[before] != '.') {
      if (before == 0) return nullptr;
      significand = leading_digits_value(word, before);
      fraction_count = 0;
      stop = p + before;
    } else {
      // The digits before the point, then those after it: seven of the word's bytes, the top
      // one zero.
      const uint64_t below = (uint64_t{1} << (8 * before)) - 1;
      const uint64_t joined = (word & below) | ((word >> 8) & ~below);
      int digits = std::countr_zero(non_digit_bytes(joined)) / 8;
      if (digits == 0) return nullptr;
      significand = leading_digits_value(joined, digits);
      if (digits == 7) {
        // More digits may follow from p + 8 on.
        const uint64_t more_word = word_at(p + word_digits);
        const uint64_t more_marks = non_digit_bytes(more_word);
        if (more_marks == 0) return nullptr;
        const int more = std::countr_zero(more_marks) / 8;
        if (more > 0) {
          significand = significand * short_real_detail::digit_scales[more] + leading_digits_value(more_word, more);
          digits += more;
        }
      }
      fraction_count = digits - before;
      stop = p + digits + 1;
    }
  }
  // At most 14 digits: below 2^53.
  int exponent = -fraction_count;
  const uint32_t four = four_bytes_at(stop);
  const uint32_t letter_and_sign = four & letter_and_sign_bits;
  if (letter_and_sign == letter_and_minus || letter_and_sign == letter_and_plus) {
    const uint32_t pair = four >> 16;
    const uint32_t pair_digits = pair - 0x3030;
    if ((((pair + 0x4646) | pair_digits) & 0x8080) != 0) return nullptr;  // two digits
    // The tens in the low byte: ten of them and the units in the high byte, then shifted down.
    const int written = static_cast<int>(((pair_digits * (10 * 256 + 1)) >> 8) & 0xFF);
    exponent += letter_and_sign == letter_and_minus ? -written : written;
    stop += 4;
  }
  return short_real_detail::exactly_scaled_real(significand, exponent, minus, value) ? stop : nullptr;
}

}  // namespace recio
