#pragma once
// The usual real text of list-directed input, read and converted where it lies: a sign, at
// most 19 digits with or without a point, and an exponent of a letter, a sign and two digits,
// such as "-6.527590E-08" or "-783484.700000". It gives what convert_real_prefix gives for
// the same characters; anything else it leaves to convert_real_prefix.

#include <bit>
#include <cstdint>

#include "recio/edit/digit_words.h"
#include "recio/edit/exact_powers_of_ten.h"

namespace recio {
namespace short_real_detail {

constexpr int held_digits = 19;  // 10^19 - 1 < 2^64

constexpr uint64_t digit_scales[word_digits + 1] = {
    integer_power_of_ten(0), integer_power_of_ten(1), integer_power_of_ten(2),
    integer_power_of_ten(3), integer_power_of_ten(4), integer_power_of_ten(5),
    integer_power_of_ten(6), integer_power_of_ten(7), integer_power_of_ten(8)};

// The digits at p, a word at a time, into the significand and the count; nullptr when a
// word is not at hand or more digits come than the significand holds.
[[gnu::always_inline]] inline const char* take_digit_words(const char* p, const char* end, uint64_t& significand,
                                                           int& count) {
  for (;;) {
    if (end - p < word_digits) return nullptr;
    const uint64_t word = word_at(p);
    const uint64_t marks = non_digit_bytes(word);
    const int taken = marks != 0 ? std::countr_zero(marks) / 8 : word_digits;
    if (count + taken > held_digits) return nullptr;
    if (marks != 0) {
      if (taken > 0) significand = significand * digit_scales[taken] + leading_digits_value(word, taken);
      count += taken;
      return p + taken;
    }
    significand = significand * digit_scales[word_digits] + eight_digit_value(word - ascii_zeros);
    count += word_digits;
    p += word_digits;
  }
}

// The characters a mantissa of at most 7 digits before its point and 7 after it lies in.
constexpr int short_mantissa_window = 2 * word_digits;

// Such a mantissa at p, with short_mantissa_window characters at hand: its digits into the
// significand, their count and the count of those after the point; returns where it stops.
// nullptr when the mantissa is longer, or has no digits (the word loop reads it then).
[[gnu::always_inline]] inline const char* take_short_mantissa(const char* p, uint64_t& significand, int& count,
                                                              int& fraction_count) {
  const uint64_t word = word_at(p);
  const uint64_t marks = non_digit_bytes(word);
  if (marks == 0) return nullptr;
  const int before = std::countr_zero(marks) / 8;
  if (p[before] != '.') {
    if (before == 0) return nullptr;
    significand = leading_digits_value(word, before);
    count = before;
    fraction_count = 0;
    return p + before;
  }
  const uint64_t fraction = word_at(p + before + 1);
  const uint64_t fraction_marks = non_digit_bytes(fraction);
  if (fraction_marks == 0) return nullptr;
  const int after = std::countr_zero(fraction_marks) / 8;
  const int digits = before + after;
  if (digits == 0) return nullptr;
  if (digits <= word_digits) {
    // The digits before the point and then those after it, in one word.
    const uint64_t joined = (word & ((uint64_t{1} << (8 * before)) - 1)) | (fraction << (8 * before));
    significand = leading_digits_value(joined, digits);
  } else {
    significand = leading_digits_value(word, before) * digit_scales[after] + leading_digits_value(fraction, after);
  }
  count = digits;
  fraction_count = after;
  return p + before + 1 + after;
}

constexpr bool is_exponent_letter(char c) {
  const char lower = static_cast<char>(c | 0x20);  // 'E' and 'e', 'D' and 'd' alike
  return lower == 'e' || lower == 'd';
}

constexpr unsigned digit_of(char c) { return static_cast<unsigned>(c) - '0'; }

// significand * 10^exponent with a significand of at most 2^53, and its sign, as a 4-byte
// real: one division or multiplication of exact 8-byte reals, then the cast, which is the
// text rounded to the nearest 8-byte real and then to the nearest 4-byte real. False, value
// untouched, for a power of ten outside 10^-22..10^22.
[[gnu::always_inline]] inline bool exactly_scaled_real(uint64_t significand, int exponent, bool minus, float& value) {
  if (exponent < -largest_exact_power || exponent > largest_exact_power) return false;
  // Below 2^53, so the signed conversion is exact (and the cheaper one).
  const double exact = static_cast<double>(static_cast<int64_t>(significand));
  const double magnitude = exponent < 0 ? exact / exact_powers_of_ten[-exponent] : exact * exact_powers_of_ten[exponent];
  // At most 2^53 * 10^22 and at least 10^-22 (or zero): inside the 4-byte range.
  value = static_cast<float>(minus ? -magnitude : magnitude);
  return true;
}

}  // namespace short_real_detail

// The real text at the start of [text, end) when it has the usual form and its value is an
// integer of at most 2^53 times 10^-22 to 10^22: returns where the text stops (before a
// character that cannot continue it, always before end) and sets value to the text rounded
// to the nearest 8-byte real and then to the nearest 4-byte real, which one division or
// multiplication of exact 8-byte reals gives. nullptr, value untouched, for anything else.
[[gnu::always_inline]] inline const char* read_short_real(const char* text, const char* end, float& value) {
  using namespace short_real_detail;
  if (text == end) return nullptr;
  const char* p = text;
  const bool minus = *p == '-';
  p += (*p == '-') | (*p == '+');
  uint64_t significand = 0;
  int count = 0;
  int fraction_count = 0;
  const char* const short_stop =
      end - p >= short_mantissa_window ? take_short_mantissa(p, significand, count, fraction_count) : nullptr;
  if (short_stop != nullptr) {
    p = short_stop;  // at most 14 digits: below 2^53
  } else {
    p = take_digit_words(p, end, significand, count);
    if (p == nullptr) return nullptr;
    if (*p == '.') {  // p < end: a word was at hand
      const int before_point = count;
      p = take_digit_words(p + 1, end, significand, count);
      if (p == nullptr) return nullptr;
      fraction_count = count - before_point;
    }
    if (count == 0 || significand > largest_exact_integer) return nullptr;
  }
  int exponent = -fraction_count;
  if (is_exponent_letter(*p)) {
    // The letter, a sign, two digits and the character after them.
    if (end - p < 5) return nullptr;
    ++p;
    const bool exponent_minus = *p == '-';
    p += (*p == '-') | (*p == '+');
    const unsigned tens = digit_of(p[0]);
    const unsigned units = digit_of(p[1]);
    if (tens > 9 || units > 9 || digit_of(p[2]) <= 9) return nullptr;
    const int written = static_cast<int>(tens * 10 + units);
    exponent += exponent_minus ? -written : written;
    p += 2;
  } else if (*p == '-' || *p == '+') {
    return nullptr;  // an exponent without its letter
  }
  return exactly_scaled_real(significand, exponent, minus, value) ? p : nullptr;
}

}  // namespace recio
