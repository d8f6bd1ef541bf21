// seriesstat: builds at most 50 values of a cubic expression in n over a typed range and
// prints the series, the element counter, the mean, the sum of squared deviations from the
// mean and the ratio of the sum of the first ten elements to the sum of the last ten. This is
// its dialogue; the computing is in series_statistics.cpp.
//
// Every variable is statically allocated and starts at zero.

#include <cstring>

#include "recio/recio.h"
#include "series_statistics.h"

namespace {

using namespace recio;
using namespace seriesstat;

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

}  // namespace

int program_main() {
  a = 10.0f;
  b = 100.0f;
  write_range_prompt();
  read_range(first, last, step);
  build_series(a, b, first, last, step, series, i);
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
