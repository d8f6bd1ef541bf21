#pragma once
// The reference text of the differential tests of real conversions: a decimal value rounded to
// 24 significant digits half up by the 25th, as the C text "0.DIGITSe<scale>" that strtod
// converts correctly rounded.

#include <string>

namespace recio::testing {

// digits: the mantissa's digits, leading and trailing zeros included; the value is
// 0.digits * 10^scale; sign is 0, '+' or '-'.
inline std::string rounded_decimal_text(char sign, const std::string& digits, long scale) {
  constexpr size_t kept_digits = 24;
  const size_t first = digits.find_first_not_of('0');
  std::string significant;
  if (first != std::string::npos) {
    scale -= static_cast<long>(first);
    significant = digits.substr(first);
  }
  if (significant.size() > kept_digits) {
    const bool up = significant[kept_digits] >= '5';
    significant.resize(kept_digits);
    if (up) {
      long i = static_cast<long>(kept_digits) - 1;
      while (i >= 0 && significant[static_cast<size_t>(i)] == '9') significant[static_cast<size_t>(i--)] = '0';
      if (i >= 0) {
        ++significant[static_cast<size_t>(i)];
      } else {
        significant = "1";
        ++scale;
      }
    }
  }
  if (significant.empty()) significant = "0";
  return (sign == '-' ? "-0." : "0.") + significant + "e" + std::to_string(scale);
}

}  // namespace recio::testing
