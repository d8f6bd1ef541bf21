// cramer3: solves three linear equations in three unknowns by determinants, or reports that
// the system has no unique solution. This is its dialogue; the solving is in
// cramer3_solution.cpp.
//
// Every variable is statically allocated and starts at zero.

#include <cstring>

#include "cramer3_solution.h"
#include "recio/recio.h"

namespace {

using namespace recio;
using namespace cramer3;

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

// Statement 3: only when the determinant is 0.0.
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
