#include "matrix_combination.h"

namespace trimat {
namespace {

// Kept by the combining routine, statically allocated and zero at start.
float diagonal_sum;
float lower_product;
float upper_maximum;

}  // namespace

bool order_fits(int32_t& order) { return order >= 1 && order <= capacity; }

void combine(SquareMatrix& m, int32_t& order, float& combined) {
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
  combined = static_cast<float>(double{upper_maximum} * double{diagonal_sum} +
                                double{lower_product});
}

float half_of(float& value) { return static_cast<float>(double{value} / 2.0); }

}  // namespace trimat
