// The numeric environment: the degree cosine, the real power, real to integer, and the
// allocation of integer arrays.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "recio/recio.h"

namespace recio {
namespace {

TEST(DegreeCosine, right_angles_after_the_remainder_are_exact) {
  const struct {
    float degrees;
    double cosine;
  } cases[] = {{0.0f, 1.0}, {90.0f, 0.0}, {180.0f, -1.0}, {270.0f, 0.0}, {360.0f, 1.0}, {450.0f, 0.0}};
  for (const auto& c : cases) EXPECT_EQ(degree_cosine(c.degrees), c.cosine) << c.degrees;
}

TEST(DegreeCosine, other_angles_go_through_the_radian_cosine) {
  EXPECT_NEAR(degree_cosine(60.0f), 0.5, 1e-15);
  // A negative remainder is not mapped to the exact values: -90 gives a tiny non-zero value.
  const double minus_ninety = degree_cosine(-90.0f);
  EXPECT_NE(minus_ninety, 0.0);
  EXPECT_LT(std::fabs(minus_ninety), 1e-15);
}

TEST(RealPower, square_of_a_negative_base_is_positive) {
  EXPECT_EQ(real_power(-3.0, 2.0), 9.0);
}

TEST(RealPower, domain_error_is_reported_under_its_display_name) {
  EXPECT_EXIT(real_power(-8.0, 1.0 / 3.0), ::testing::ExitedWithCode(1),
              "\r\nrun-time error M6201: MATH\r\n- \\*\\*: DOMAIN error\r\n");
}

TEST(RealToInteger, truncates_toward_zero_and_keeps_the_low_32_bits) {
  EXPECT_EQ(real_to_integer(3.9), 3);
  EXPECT_EQ(real_to_integer(-3.9), -3);
  EXPECT_EQ(real_to_integer(4294967296.0 + 7.0), 7);      // beyond 32 bits: wraps
  EXPECT_EQ(real_to_integer(2147483648.0), -2147483647 - 1);
}

TEST(RealToInteger, not_a_number_is_an_invalid_operation) {
  EXPECT_EXIT(real_to_integer(std::numeric_limits<double>::quiet_NaN()), ::testing::ExitedWithCode(1),
              "run-time error M6101: MATH\r\n- floating-point error: invalid\r\n");
  EXPECT_EXIT(real_to_integer(1e19), ::testing::ExitedWithCode(1), "M6101");
}

// Programs never free their arrays; a test gives the storage back so leak checks stay quiet.
struct AllocatedArray {
  IntegerArray array;
  ~AllocatedArray() { std::free(array.storage); }
};

TEST(IntegerArrayAllocation, counts_of_zero_and_below_give_empty_arrays) {
  for (int32_t n : {0, -5}) {
    AllocatedArray allocated;
    IntegerArray& array = allocated.array;
    allocate_integer_array(array, n);
    EXPECT_TRUE(array.allocated);
    EXPECT_EQ(array.extent, 0);
    EXPECT_EQ(array.lower_bound, 1);
  }
}

TEST(IntegerArrayAllocation, bounds_run_from_one_to_n) {
  AllocatedArray allocated;
  IntegerArray& array = allocated.array;
  allocate_integer_array(array, 3);
  array(1) = 10;
  array(3) = 30;
  EXPECT_EQ(array.extent, 3);
  EXPECT_EQ(array.storage[2], 30);
  EXPECT_EXIT(array(4) = 0, ::testing::ExitedWithCode(1), "F6600");
}

TEST(IntegerArrayAllocation, second_allocation_is_refused) {
  AllocatedArray allocated;
  IntegerArray& array = allocated.array;
  allocate_integer_array(array, 2);
  EXPECT_EXIT(allocate_integer_array(array, 2), ::testing::ExitedWithCode(1),
              "\r\nrun-time error F6316\r\n- array is already allocated\r\n");
}

}  // namespace
}  // namespace recio
