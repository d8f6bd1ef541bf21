#pragma once
// The computing of trimat: a value that combines the three parts of a square matrix, the
// largest element above the main diagonal, the sum of the diagonal and the product of the
// elements below it.
//
// Each update is formed in double and rounded to a 4-byte real where it is stored.

#include "recio/recio.h"

namespace trimat {

constexpr int32_t capacity = 30;
using SquareMatrix = recio::Matrix<float, capacity, capacity>;

// Whether a matrix of the order fits the 30 by 30 storage.
bool order_fits(int32_t& order);

// combined = upper maximum * diagonal sum + lower product over rows and columns 1..order.
void combine(SquareMatrix& m, int32_t& order, float& combined);

// value / 2, rounded to a 4-byte real.
float half_of(float& value);

}  // namespace trimat
