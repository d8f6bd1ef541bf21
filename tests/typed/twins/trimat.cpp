// trimat written with the typed statements: the same program as programs/trimat, whose
// end-to-end cases and terminal sessions it passes byte for byte.

#include "recio/statements.h"

namespace {

using namespace recio;

constexpr int32_t capacity = 30;
using SquareMatrix = Matrix<float, capacity, capacity>;

// A literal of 39 equals signs: the console shows 38, the first being carriage control.
constexpr std::string_view banner_format = "('=======================================')";

int32_t n;
SquareMatrix matrix;
float result;
float diagonal_sum;
float lower_product;
float upper_maximum;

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

void combine(SquareMatrix& m, int32_t order, float& combined) {
  diagonal_sum = 0.0f;
  lower_product = 1.0f;
  upper_maximum = m(1, 2);  // element of the 30 by 30 storage: 0.0 when the order is 1
  for (int32_t i = 1; i <= order; ++i) {
    for (int32_t j = 1; j <= order; ++j) {
      if (i == j) {
        diagonal_sum = static_cast<float>(double{m(i, j)} + double{diagonal_sum});
      } else if (i > j) {
        lower_product = static_cast<float>(double{m(i, j)} * double{lower_product});
      } else if (m(i, j) > upper_maximum) {
        upper_maximum = m(i, j);
      }
    }
  }
  combined = static_cast<float>(double{upper_maximum} * double{diagonal_sum} + double{lower_product});
}

}  // namespace

int program_main() {
  Write(default_unit) << "uneti dimenziju kvadratne matrice";
  Read(default_unit) >> n;
  if (n < 1 || n > capacity) {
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
  Write(default_unit) << "polovina rezultata funkcije je " << static_cast<float>(double{result} / 2.0);
  return 0;
}
