// trimat: reads a square matrix row by row, prints it as a table between two banners, and
// prints half of the largest element above the diagonal times the diagonal sum, plus the
// product of the elements below the diagonal. This is its dialogue; the computing is in
// matrix_combination.cpp.

#include <cstring>

#include "matrix_combination.h"
#include "recio/recio.h"

namespace {

using namespace recio;
using namespace trimat;

// A literal of 39 equals signs: the console shows 38, the first being carriage control.
constexpr const char* banner_format = "('=======================================')";
// One row per record: the repeat count is the order, and reversion starts the next row.
constexpr const char* row_format = "(^(1X,F5.2,3X))";

// The program's variables, statically allocated and zero at start.
int32_t n;
SquareMatrix matrix;
float result;

void write_text(const char* text) {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_text(text, static_cast<int32_t>(std::strlen(text)));
  end_statement();
}

void write_banner() {
  begin_write(default_output_unit, banner_format, -1, nullptr, 0, 0);
  end_statement();
}

void read_integer(int32_t& value) {
  begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  get_integer(&value);
  end_statement();
}

// Row i, elements 1..order, in one statement: they may run over several lines.
void read_row(SquareMatrix& m, int32_t& order, int32_t& i) {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_integer(i);
  put_text(". red", 5);
  end_statement();
  begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  for (int32_t j = 1; j <= order; ++j) get_real(&m(i, j));
  end_statement();
}

void write_matrix(SquareMatrix& m, int32_t& order) {
  begin_write(default_output_unit, row_format, -1, nullptr, 0, 0);
  for (int32_t i = 1; i <= order; ++i) {
    for (int32_t j = 1; j <= order; ++j) {
      set_repeat_values(order);
      put_real(m(i, j));
    }
  }
  end_statement();
}

}  // namespace

int program_main() {
  write_text("uneti dimenziju kvadratne matrice");
  read_integer(n);
  if (!order_fits(n)) {
    write_text("dimenzija matrice mora biti od 1 do 30");
    return 0;
  }
  write_text("uneti elemente matrice red po red");
  for (int32_t i = 1; i <= n; ++i) read_row(matrix, n, i);
  write_banner();
  write_text("matrica je");
  write_matrix(matrix, n);
  write_banner();
  combine(matrix, n, result);
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_text("polovina rezultata funkcije je ", 31);
  put_real(half_of(result));
  end_statement();
  return 0;
}
