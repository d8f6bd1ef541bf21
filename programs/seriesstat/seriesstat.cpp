// seriesstat: builds at most 50 values of a cubic expression in n over a typed range and
// prints the series, the element counter, the mean, the sum of squared deviations from the
// mean and the ratio of the sum of the first ten elements to the sum of the last ten.
//
// Every variable is statically allocated and starts at zero. Expressions are evaluated in
// double and rounded to a 4-byte real wherever a value is stored, so every partial sum of a
// running sum is a 4-byte real.

#include <cstring>

#include "recio/recio.h"

namespace {

using namespace recio;

constexpr int32_t series_length = 50;
using Series = Array<float, series_length>;

constexpr const char range_prompt[] =
    "za promenljivu n uneti minimalnu i maksimalnu vrednost, i porast";
constexpr const char mean_text[] = "srednja vrednost elemenata niza je ";
constexpr const char squares_text[] = "suma kvadrata odstupanja od srednje vrednosti je ";
constexpr const char ratio_text[] = "odnos sume prvih i poslednjih 10 clanova je ";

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

int32_t length_of(const char* text) { return static_cast<int32_t>(std::strlen(text)); }

// Statement 1.
void write_range_prompt() {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_text(range_prompt, length_of(range_prompt));
  end_statement();
}

// Statement 2.
void read_range(float& lo, float& hi, float& increment) {
  begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  get_real(&lo);
  get_real(&hi);
  get_real(&increment);
  end_statement();
}

// Statement 3: all 50 elements in one statement, built or not.
void write_series(Series& values) {
  static int32_t k;
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  for (k = 1; k <= series_length; ++k) put_real(values(k));
  end_statement();
}

// Statement 4.
void write_counter(int32_t& counter) {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_integer(counter);
  end_statement();
}

// Statements 5 to 7: a text and a real.
void write_text_and_real(const char* text, float& value) {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_text(text, length_of(text));
  put_real(value);
  end_statement();
}

// The iteration count is fixed once before the loop: (last - first + step) / step in double,
// truncated. A step of 0.0 traps here (division by zero, or 0/0 when first equals last).
// The loop is cut after the 50th element whatever the count.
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
    deviations(k) = static_cast<float>(real_power(deviations(k), 2.0));
  result = 0.0f;
  for (k = 1; k <= series_length; ++k)
    result = static_cast<float>(static_cast<double>(result) + deviations(k));
}

// Elements from..to added in index order into a sum that starts at 0.0.
void sum_range(Series& values, const int32_t& from, const int32_t& to, float& result) {
  static int32_t k;
  result = 0.0f;
  for (k = from; k <= to; ++k) result = static_cast<float>(static_cast<double>(result) + values(k));
}

// A tail sum of 0.0 traps here: division by zero, or 0/0 when the head sum is 0.0 too.
void compute_ratio(Series& values, float& head, float& tail, float& result) {
  sum_range(values, 1, 10, head);
  sum_range(values, 41, 50, tail);
  result = static_cast<float>(static_cast<double>(head) / tail);
}

}  // namespace

int program_main() {
  a = 10.0f;
  b = 100.0f;
  write_range_prompt();
  read_range(first, last, step);
  build_series(first, last, step, series, i);
  write_series(series);
  write_counter(i);
  compute_mean(series, mean);
  write_text_and_real(mean_text, mean);
  compute_squares_sum(series, mean, deviation, squares_sum);
  write_text_and_real(squares_text, squares_sum);
  compute_ratio(series, head_sum, tail_sum, ratio);
  write_text_and_real(ratio_text, ratio);
  return 0;
}
