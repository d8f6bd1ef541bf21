#include <gtest/gtest.h>

#include <algorithm>

#include "recio/edit/powers_of_five_table.h"
#include "recio/edit/powers_of_ten_table.h"
#include "recio/edit/tools/powers_of_five_generator.h"

namespace recio {
namespace {

const PowerOfFive& entry(int q) { return powers_of_five_table[q - smallest_power_of_five]; }

TEST(PowersOfFiveTable, MatchesItsGenerator) {
  const auto recomputed = tools::computed_powers_of_five_table();
  ASSERT_EQ(std::size(powers_of_five_table), recomputed.size());
  for (size_t i = 0; i < recomputed.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(i) + smallest_power_of_five);
    EXPECT_EQ(powers_of_five_table[i].high, recomputed[i].high);
    EXPECT_EQ(powers_of_five_table[i].low, recomputed[i].low);
  }
}

// 5^0 = 2^127 * 2^-127; 5^1 = 0xA000...0 * 2^-125; 5^-1 = 0xCCCC...C rounded up to ...CD.
TEST(PowersOfFiveTable, HandCheckedEntries) {
  EXPECT_EQ(entry(0).high, 0x8000000000000000u);
  EXPECT_EQ(entry(0).low, 0u);
  EXPECT_EQ(entry(1).high, 0xA000000000000000u);
  EXPECT_EQ(entry(1).low, 0u);
  EXPECT_EQ(entry(-1).high, 0xCCCCCCCCCCCCCCCCu);
  EXPECT_EQ(entry(-1).low, 0xCCCCCCCCCCCCCCCDu);
}

// 10^q = 5^q * 2^q: both tables hold the same 128 leading bits wherever they overlap, one
// unit more in the powers of five that are rounded up. The power-of-ten generator divides
// by ten, this one by five, so each checks the other.
TEST(PowersOfFiveTable, SameLeadingBitsAsThePowersOfTen) {
  for (int q = std::max(smallest_power_of_five, smallest_power_of_ten);
       q <= std::min(largest_power_of_five, largest_power_of_ten); ++q) {
    SCOPED_TRACE(q);
    const PowerOfTen& ten = powers_of_ten_table[q - smallest_power_of_ten];
    const bool rounded_up = q >= smallest_rounded_up_power_of_five && q <= largest_rounded_up_power_of_five;
    const unsigned __int128 ten_bits = (static_cast<unsigned __int128>(ten.high) << 64) | ten.low;
    const unsigned __int128 five_bits = (static_cast<unsigned __int128>(entry(q).high) << 64) | entry(q).low;
    EXPECT_TRUE(five_bits == ten_bits + (rounded_up ? 1 : 0));
  }
}

}  // namespace
}  // namespace recio
