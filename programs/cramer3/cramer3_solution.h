#pragma once
// The solving of cramer3: three linear equations in three unknowns by determinants.
//
// Expressions are evaluated in double and rounded to a 4-byte real only where a value is
// stored.

#include "recio/recio.h"

namespace cramer3 {

using Matrix3 = recio::Matrix<float, 3, 3>;
using Vector3 = recio::Array<float, 3>;

// The determinant in double, unrounded.
double determinant_of(Matrix3& m);

// Cramer's rule over the coefficients m (m(i, j) the coefficient of unknown j in equation
// i) and the constants c. flag is 1 when the system has a unique solution, which is then in
// x; 0 when the determinant stored as a 4-byte real is exactly 0.0, and x is left as it was.
void solve(Matrix3& m, Vector3& c, Vector3& x, int32_t& flag);

}  // namespace cramer3
