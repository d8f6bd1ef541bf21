#include "recio/edit/fast_routes/seven_digit_rounding.h"

#include <bit>
#include <cstring>

#include "recio/edit/integer_digits.h"

namespace recio {
namespace {

using namespace seven_digit_rounding_detail;

// Writes the n digits of value (10^(n-1) <= value < 10^n, n <= 8) and returns how many
// remain without trailing zeros. Eight characters are written; those past the digits are '0'.
int write_digits_without_trailing_zeros(uint32_t value, int n, char* out) {
  const uint64_t lanes = eight_digit_values(uint64_t{value} * small_powers_of_ten[eight_digits - n]);
  const uint64_t text = __builtin_bswap64(lanes + 0x3030303030303030);
  std::memcpy(out, &text, sizeof text);
  return eight_digits - std::countr_zero(lanes) / 8;  // the last digit sits in the lowest byte
}

}  // namespace

bool round_to_seven_digits_at_most(const Real4Parts& real, int n, DecimalDigits& digits, bool& carry) {
  uint32_t rounded = 0;
  if (!rounded_seven_digits_at_most(real, n, rounded)) return false;
  const uint32_t limit = small_powers_of_ten[n];

  digits.finite = true;
  digits.marker = nullptr;
  digits.minus = real.minus;
  digits.p = real.p;
  carry = rounded == limit;
  if (carry) {  // every kept digit was 9, or n = 0 and the first digit 5 to 9
    std::memcpy(digits.digits, "10000000", eight_digits);
    digits.count = 1;
    if (n > 0) ++digits.p;
  } else if (rounded == 0) {  // n = 0 and the first digit 0 to 4
    std::memcpy(digits.digits, "00000000", eight_digits);
    digits.count = 0;
    digits.minus = false;
  } else {
    digits.count = write_digits_without_trailing_zeros(rounded, n, digits.digits);
  }
  return true;
}

}  // namespace recio
