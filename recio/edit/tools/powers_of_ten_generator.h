#pragma once
// Computes the table of powers of ten used by the fast digit generator, with plain big
// integers. Shared by the program that writes recio/edit/powers_of_ten_table.h and by the
// test that recomputes the table.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "recio/edit/powers_of_ten.h"

namespace recio::tools {

namespace detail {

// Little-endian 32-bit limbs.
using BigInteger = std::vector<uint32_t>;

inline void multiply_small(BigInteger& n, uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t& limb : n) {
    const uint64_t product = uint64_t{limb} * factor + carry;
    limb = static_cast<uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) n.push_back(static_cast<uint32_t>(carry));
}

inline void divide_small(BigInteger& n, uint32_t divisor) {
  uint64_t remainder = 0;
  for (size_t i = n.size(); i-- > 0;) {
    const uint64_t current = (remainder << 32) | n[i];
    n[i] = static_cast<uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  while (!n.empty() && n.back() == 0) n.pop_back();
}

inline int bit_length(const BigInteger& n) {
  if (n.empty()) return 0;
  int top = 32;
  while ((n.back() >> (top - 1)) == 0) --top;
  return static_cast<int>(n.size() - 1) * 32 + top;
}

inline bool bit_at(const BigInteger& n, int position) {
  const size_t limb = static_cast<size_t>(position / 32);
  return limb < n.size() && ((n[limb] >> (position % 32)) & 1) != 0;
}

// The 128 bits of n starting at bit `lowest` (which may be negative: zeros shift in).
inline PowerOfTen top_bits(const BigInteger& n, int lowest, int binary_exponent) {
  PowerOfTen result{0, 0, binary_exponent};
  for (int i = 127; i >= 0; --i) {
    const bool bit = lowest + i >= 0 && bit_at(n, lowest + i);
    if (i >= 64) {
      result.high = (result.high << 1) | (bit ? 1 : 0);
    } else {
      result.low = (result.low << 1) | (bit ? 1 : 0);
    }
  }
  return result;
}

inline BigInteger power_of_two(int exponent) {
  BigInteger n(static_cast<size_t>(exponent / 32 + 1), 0);
  n.back() = uint32_t{1} << (exponent % 32);
  return n;
}

}  // namespace detail

inline PowerOfTen power_of_ten(int k) {
  using namespace detail;
  if (k >= 0) {
    BigInteger n{1};
    for (int i = 0; i < k; ++i) multiply_small(n, 10);
    const int lowest = bit_length(n) - 128;
    return top_bits(n, lowest, lowest);
  }
  // floor(2^q / 10^-k) with q chosen to land in [2^127, 2^128); repeated floor division
  // by 10 gives the floor of the whole quotient.
  BigInteger divisor{1};
  for (int i = 0; i < -k; ++i) multiply_small(divisor, 10);
  const int q = 127 + bit_length(divisor);
  BigInteger n = power_of_two(q);
  for (int i = 0; i < -k; ++i) divide_small(n, 10);
  return top_bits(n, 0, -q);
}

inline std::vector<PowerOfTen> computed_powers_of_ten_table() {
  std::vector<PowerOfTen> table;
  for (int k = smallest_power_of_ten; k <= largest_power_of_ten; ++k) {
    table.push_back(power_of_ten(k));
  }
  return table;
}

}  // namespace recio::tools
