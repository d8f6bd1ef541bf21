// seriesstat written with the typed statements: the same program as programs/seriesstat,
// whose end-to-end cases and terminal sessions it passes byte for byte.

#include "recio/statements.h"

namespace {

using namespace recio;

constexpr int32_t series_length = 50;
using Series = Array<float, series_length>;

float a;
float b;
float first;
float last;
float step;
float n;
Series series;
int32_t i;
float mean;
Series deviation;
float squares_sum;
float head_sum;
float tail_sum;
float ratio;

// The iteration count is fixed once before the loop; a step of 0.0 traps here.
void build_series(float& lo, float& hi, float& increment, Series& values, int32_t& counter) {
  static int32_t count;
  counter = 1;
  count = real_to_integer((static_cast<double>(hi) - lo + increment) / increment);
  n = lo;
  while (count > 0) {
    values(counter) = static_cast<float>(((2.0 * n + a) * real_power(n, 2.0)) * b * 2.0);
    counter = counter + 1;
    if (counter > series_length) break;
    count = count - 1;
    n = static_cast<float>(static_cast<double>(n) + increment);
  }
}

void compute_mean(Series& values, float& result) {
  static float s;
  s = 0.0f;
  for (int32_t k = 1; k <= series_length; ++k) s = static_cast<float>(static_cast<double>(values(k)) + s);
  result = static_cast<float>(static_cast<double>(s) / 50.0);
}

void compute_squares_sum(Series& values, float& centre, Series& deviations, float& result) {
  for (int32_t k = 1; k <= series_length; ++k) {
    deviations(k) = static_cast<float>(static_cast<double>(centre) - values(k));
  }
  for (int32_t k = 1; k <= series_length; ++k)
    deviations(k) = static_cast<float>(real_power(deviations(k), 2.0));
  result = 0.0f;
  for (int32_t k = 1; k <= series_length; ++k)
    result = static_cast<float>(static_cast<double>(result) + deviations(k));
}

void sum_range(Series& values, int32_t from, int32_t to, float& result) {
  result = 0.0f;
  for (int32_t k = from; k <= to; ++k) result = static_cast<float>(static_cast<double>(result) + values(k));
}

// A tail sum of 0.0 traps here.
void compute_ratio(Series& values, float& head, float& tail, float& result) {
  sum_range(values, 1, 10, head);
  sum_range(values, 41, 50, tail);
  result = static_cast<float>(static_cast<double>(head) / tail);
}

}  // namespace

int program_main() {
  a = 10.0f;
  b = 100.0f;
  Write(default_unit) << "za promenljivu n uneti minimalnu i maksimalnu vrednost, i porast";
  Read(default_unit) >> first >> last >> step;
  build_series(first, last, step, series, i);
  Write(default_unit) << series;  // all 50 elements, built or not
  Write(default_unit) << i;
  compute_mean(series, mean);
  Write(default_unit) << "srednja vrednost elemenata niza je " << mean;
  compute_squares_sum(series, mean, deviation, squares_sum);
  Write(default_unit) << "suma kvadrata odstupanja od srednje vrednosti je " << squares_sum;
  compute_ratio(series, head_sum, tail_sum, ratio);
  Write(default_unit) << "odnos sume prvih i poslednjih 10 clanova je " << ratio;
  return 0;
}
