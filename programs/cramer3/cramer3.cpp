// cramer3: solves three linear equations in three unknowns by determinants, or reports that
// the system has no unique solution.
//
// Every variable is statically allocated and starts at zero. Expressions are evaluated in
// double and rounded to a 4-byte real only where a value is stored.

#include <cstring>

#include "recio/recio.h"

namespace {

using namespace recio;

using Matrix3 = Matrix<float, 3, 3>;
using Vector3 = Array<float, 3>;

constexpr const char prompt_text[] = "Unesi koeficijente i konstantu za jednacinu";
constexpr const char no_solution_text[] = "sistem nema jedinstveno resenje";
constexpr const char solution_text[] = "Resenje sistema je";

// coefficients(i, j) is the coefficient of unknown j in equation i.
Matrix3 coefficients;
Vector3 constants;
Vector3 unknowns;
int32_t solvable;
int32_t equation;

int32_t length_of(const char* text) { return static_cast<int32_t>(std::strlen(text)); }

// Statement 1: the prompt for one equation.
void write_prompt(int32_t& i) {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_text(prompt_text, length_of(prompt_text));
  put_integer(i);
  end_statement();
}

// Statement 2: the three coefficients and the constant of equation i, in that order.
void read_equation(int32_t& i, Matrix3& m, Vector3& c) {
  begin_read(default_input_unit, nullptr, 0, nullptr, 0, nullptr, 0);
  get_real(&m(i, 1));
  get_real(&m(i, 2));
  get_real(&m(i, 3));
  get_real(&c(i));
  end_statement();
}

// Statement 3.
void write_no_solution() {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_text(no_solution_text, length_of(no_solution_text));
  end_statement();
}

// Statement 4.
void write_solution(Vector3& x) {
  begin_write(default_output_unit, nullptr, 0, nullptr, 0, 0);
  put_text(solution_text, length_of(solution_text));
  put_real(x(1));
  put_real(x(2));
  put_real(x(3));
  end_statement();
}

// The determinant in double, unrounded. The six terms are added in this fixed order and each
// product is formed left to right: the order decides the last bits of a nearly singular
// system.
double determinant_of(Matrix3& m) {
  double t = static_cast<double>(m(1, 1)) * m(2, 2) * m(3, 3);
  t = t + static_cast<double>(m(1, 2)) * m(3, 1) * m(2, 3);
  t = t + static_cast<double>(m(2, 1)) * m(1, 3) * m(3, 2);
  t = t - static_cast<double>(m(3, 1)) * m(2, 2) * m(1, 3);
  t = t - static_cast<double>(m(2, 1)) * m(1, 2) * m(3, 3);
  t = t - static_cast<double>(m(1, 1)) * m(3, 2) * m(2, 3);
  return t;
}

// Cramer's rule. The determinant is stored as a 4-byte real (an overflow traps there) and
// only an exact 0.0 means no unique solution; each quotient overflows, if at all, where it
// is stored into its unknown.
void solve(Matrix3& m, Vector3& c, Vector3& x, int32_t& flag) {
  static float determinant;
  static Matrix3 replaced[3];
  static int32_t i;
  static int32_t k;

  determinant = static_cast<float>(determinant_of(m));
  flag = 1;
  if (determinant == 0.0f) {
    write_no_solution();
    flag = 0;
    return;
  }
  for (k = 0; k < 3; ++k) replaced[k] = m;
  for (i = 1; i <= 3; ++i) {
    replaced[0](i, 1) = c(i);
    replaced[1](i, 2) = c(i);
    replaced[2](i, 3) = c(i);
  }
  for (k = 1; k <= 3; ++k) {
    x(k) = static_cast<float>(determinant_of(replaced[k - 1]) / static_cast<double>(determinant));
  }
}

}  // namespace

int program_main() {
  for (equation = 1; equation <= 3; ++equation) {
    write_prompt(equation);
    read_equation(equation, coefficients, constants);
  }
  solve(coefficients, constants, unknowns, solvable);
  if (solvable == 1) write_solution(unknowns);
  return 0;
}
