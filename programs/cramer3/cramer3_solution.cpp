#include "cramer3_solution.h"

namespace cramer3 {

// The six terms are added in this fixed order and each product is formed left to right: the
// order decides the last bits of a nearly singular system.
double determinant_of(Matrix3& m) {
  double t = static_cast<double>(m(1, 1)) * m(2, 2) * m(3, 3);
  t = t + static_cast<double>(m(1, 2)) * m(3, 1) * m(2, 3);
  t = t + static_cast<double>(m(2, 1)) * m(1, 3) * m(3, 2);
  t = t - static_cast<double>(m(3, 1)) * m(2, 2) * m(1, 3);
  t = t - static_cast<double>(m(2, 1)) * m(1, 2) * m(3, 3);
  t = t - static_cast<double>(m(1, 1)) * m(3, 2) * m(2, 3);
  return t;
}

// The determinant is stored as a 4-byte real (an overflow traps there) and only an exact
// 0.0 means no unique solution; each quotient overflows, if at all, where it is stored into
// its unknown. Every variable is statically allocated and starts at zero.
void solve(Matrix3& m, Vector3& c, Vector3& x, int32_t& flag) {
  static float determinant;
  static Matrix3 replaced[3];
  static int32_t i;
  static int32_t k;

  determinant = static_cast<float>(determinant_of(m));
  flag = 1;
  if (determinant == 0.0f) {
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

}  // namespace cramer3
