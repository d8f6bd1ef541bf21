// cramer3 written with the typed statements: the dialogue of programs/cramer3 over the
// program's own solving, passing its end-to-end cases and terminal sessions byte for byte.

#include "cramer3/cramer3_solution.h"
#include "recio/statements.h"

namespace {

using namespace recio;
using namespace cramer3;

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

}  // namespace

int program_main() {
  for (equation = 1; equation <= 3; ++equation) {
    write_prompt(equation);
    read_equation(equation, coefficients, constants);
  }
  solve(coefficients, constants, unknowns, solvable);
  if (solvable == 0) write_no_solution();
  if (solvable == 1) write_solution(unknowns);
  return 0;
}
