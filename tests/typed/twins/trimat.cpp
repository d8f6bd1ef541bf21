// trimat written with the typed statements: the dialogue of programs/trimat over the
// program's own computing, passing its end-to-end cases and terminal sessions byte for byte.

#include "recio/statements.h"
#include "trimat/matrix_combination.h"

namespace {

using namespace recio;
using namespace trimat;

// A literal of 39 equals signs: the console shows 38, the first being carriage control.
constexpr std::string_view banner_format = "('=======================================')";

int32_t n;
SquareMatrix matrix;
float result;

// Row i, elements 1..order, in one statement: they may run over several lines.
void read_row(SquareMatrix& m, int32_t order, int32_t i) {
  Write(default_unit) << i << ". red";
  Read row(default_unit);
  for (int32_t j = 1; j <= order; ++j) row >> m(i, j);
}

// One row per record: the repeat count is the order, and reversion starts the next row.
void write_matrix(SquareMatrix& m, int32_t order) {
  Write out(default_unit, "(^(1X,F5.2,3X))");
  for (int32_t i = 1; i <= order; ++i)
    for (int32_t j = 1; j <= order; ++j) out.repeat(order) << m(i, j);
}

}  // namespace

int program_main() {
  Write(default_unit) << "uneti dimenziju kvadratne matrice";
  Read(default_unit) >> n;
  if (!order_fits(n)) {
    Write(default_unit) << "dimenzija matrice mora biti od 1 do 30";
    return 0;
  }
  Write(default_unit) << "uneti elemente matrice red po red";
  for (int32_t i = 1; i <= n; ++i) read_row(matrix, n, i);
  Write(default_unit, banner_format).end();
  Write(default_unit) << "matrica je";
  write_matrix(matrix, n);
  Write(default_unit, banner_format).end();
  combine(matrix, n, result);
  Write(default_unit) << "polovina rezultata funkcije je " << half_of(result);
  return 0;
}
