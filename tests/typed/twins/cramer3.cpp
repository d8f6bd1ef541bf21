// cramer3 written with the typed statements: the same program as programs/cramer3, whose
// end-to-end cases and terminal sessions it passes byte for byte.

#include "recio/statements.h"

namespace {

using namespace recio;

using Matrix3 = Matrix<float, 3, 3>;
using Vector3 = Array<float, 3>;

// coefficients(i, j) is the coefficient of unknown j in equation i.
Matrix3 coefficients;
Vector3 constants;
Vector3 unknowns;
int32_t solvable;
int32_t equation;

void write_prompt(int32_t& i) { Write(default_unit) << "Unesi koeficijente i konstantu za jednacinu" << i; }

void read_equation(int32_t& i, Matrix3& m, Vector3& c) {
  Read(default_unit) >> m(i, 1) >> m(i, 2) >> m(i, 3) >> c(i);
}

void write_no_solution() { Write(default_unit) << "sistem nema jedinstveno resenje"; }

void write_solution(Vector3& x) { Write(default_unit) << "Resenje sistema je" << x; }

// The six terms in this fixed order, each product formed left to right, in double.
double determinant_of(Matrix3& m) {
  double t = static_cast<double>(m(1, 1)) * m(2, 2) * m(3, 3);
  t = t + static_cast<double>(m(1, 2)) * m(3, 1) * m(2, 3);
  t = t + static_cast<double>(m(2, 1)) * m(1, 3) * m(3, 2);
  t = t - static_cast<double>(m(3, 1)) * m(2, 2) * m(1, 3);
  t = t - static_cast<double>(m(2, 1)) * m(1, 2) * m(3, 3);
  t = t - static_cast<double>(m(1, 1)) * m(3, 2) * m(2, 3);
  return t;
}

// The determinant is stored as a 4-byte real; only an exact 0.0 means no unique solution.
void solve(Matrix3& m, Vector3& c, Vector3& x, int32_t& flag) {
  static float determinant;
  static Matrix3 replaced[3];

  determinant = static_cast<float>(determinant_of(m));
  flag = 1;
  if (determinant == 0.0f) {
    write_no_solution();
    flag = 0;
    return;
  }
  for (auto& r : replaced) r = m;
  for (int32_t i = 1; i <= 3; ++i) {
    replaced[0](i, 1) = c(i);
    replaced[1](i, 2) = c(i);
    replaced[2](i, 3) = c(i);
  }
  for (int32_t k = 1; k <= 3; ++k) {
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
