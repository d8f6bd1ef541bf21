/*
 * Compares the stored powers of ten with freshly computed ones, then two entries with values
 * worked out by hand. An entry stands for the 128-bit number high:low times 2^binary_exponent.
 * Index 0 holds the power smallest_power_of_ten, so 10^k is found at k - smallest_power_of_ten.
 */
#include <gtest/gtest.h>

#include "recio/edit/powers_of_ten_table.h"
#include "recio/edit/tools/powers_of_ten_generator.h"

namespace recio {
namespace {

TEST(PowersOfTenTable, MatchesItsGenerator) {
  const auto recomputed = tools::computed_powers_of_ten_table();
  // Must stop the test on a mismatch, because the loop indexes both tables by the recomputed size.
  ASSERT_EQ(std::size(powers_of_ten_table), recomputed.size());
  for (size_t i = 0; i < recomputed.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(i) + smallest_power_of_ten);
    EXPECT_EQ(powers_of_ten_table[i].high, recomputed[i].high);
    EXPECT_EQ(powers_of_ten_table[i].low, recomputed[i].low);
    EXPECT_EQ(powers_of_ten_table[i].binary_exponent, recomputed[i].binary_exponent);
  }
}

// Entries a reader can check by hand: 10^0 = 2^127 * 2^-127, 10^-1 = 0xCCCC...C * 2^-131.
TEST(PowersOfTenTable, HandCheckedEntries) {
  const PowerOfTen one = powers_of_ten_table[0 - smallest_power_of_ten];
  EXPECT_EQ(one.high, 0x8000000000000000u);
  EXPECT_EQ(one.low, 0u);
  EXPECT_EQ(one.binary_exponent, -127);
  const PowerOfTen tenth = powers_of_ten_table[-1 - smallest_power_of_ten];
  EXPECT_EQ(tenth.high, 0xCCCCCCCCCCCCCCCCu);
  // The endless run of Cs is cut, not rounded to nearest, which would end in D.
  EXPECT_EQ(tenth.low, 0xCCCCCCCCCCCCCCCCu);
  EXPECT_EQ(tenth.binary_exponent, -131);
}

}  // namespace
}  // namespace recio
