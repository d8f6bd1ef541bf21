#include "series_statistics.h"

namespace seriesstat {
namespace {

// Elements from..to added in index order into a sum that starts at 0.0.
void sum_range(Series& values, const int32_t& from, const int32_t& to, float& result) {
  static int32_t k;
  result = 0.0f;
  for (k = from; k <= to; ++k) result = static_cast<float>(static_cast<double>(result) + values(k));
}

}  // namespace

// The iteration count is fixed once before the loop: (last - first + step) / step in double,
// truncated. A step of 0.0 traps here (division by zero, or 0/0 when first equals last).
// The loop is cut after the 50th element whatever the count. Every variable is statically
// allocated and starts at zero.
void build_series(float& a, float& b, float& lo, float& hi, float& increment, Series& values,
                  int32_t& counter) {
  static int32_t count;
  static float n;
  counter = 1;
  count = recio::real_to_integer((static_cast<double>(hi) - lo + increment) / increment);
  n = lo;
  while (count > 0) {
    values(counter) = static_cast<float>(((2.0 * n + a) * recio::real_power(n, 2.0)) * b * 2.0);
    counter = counter + 1;
    if (counter > series_length) break;
    count = count - 1;
    n = static_cast<float>(static_cast<double>(n) + increment);
  }
}

// The sum s = values(k) + s over all elements, then divided by 50.
void compute_mean(Series& values, float& result) {
  static float s;
  static int32_t k;
  s = 0.0f;
  for (k = 1; k <= series_length; ++k) s = static_cast<float>(static_cast<double>(values(k)) + s);
  result = static_cast<float>(static_cast<double>(s) / 50.0);
}

// Every square is stored (rounded) before the squares are added in index order.
void compute_squares_sum(Series& values, float& centre, Series& deviations, float& result) {
  static int32_t k;
  for (k = 1; k <= series_length; ++k) {
    deviations(k) = static_cast<float>(static_cast<double>(centre) - values(k));
  }
  for (k = 1; k <= series_length; ++k)
    deviations(k) = static_cast<float>(recio::real_power(deviations(k), 2.0));
  result = 0.0f;
  for (k = 1; k <= series_length; ++k)
    result = static_cast<float>(static_cast<double>(result) + deviations(k));
}

// A tail sum of 0.0 traps here: division by zero, or 0/0 when the head sum is 0.0 too.
void compute_ratio(Series& values, float& head, float& tail, float& result) {
  sum_range(values, 1, 10, head);
  sum_range(values, 41, 50, tail);
  result = static_cast<float>(static_cast<double>(head) / tail);
}

}  // namespace seriesstat
