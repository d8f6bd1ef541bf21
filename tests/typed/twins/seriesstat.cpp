// seriesstat written with the typed statements: the dialogue of programs/seriesstat over the
// program's own computing, passing its end-to-end cases and terminal sessions byte for byte.

#include "recio/statements.h"
#include "seriesstat/series_statistics.h"

namespace {

using namespace recio;
using namespace seriesstat;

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

}  // namespace

int program_main() {
  a = 10.0f;
  b = 100.0f;
  Write(default_unit) << "za promenljivu n uneti minimalnu i maksimalnu vrednost, i porast";
  Read(default_unit) >> first >> last >> step;
  build_series(a, b, first, last, step, series, i);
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
