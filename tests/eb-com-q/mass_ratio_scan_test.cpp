#include "eb-com-q/mass_ratio_scan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

using eb_com::ratio_of_text;
using eb_com::RatioRange;
using eb_com::read_ratio_range;

// Each ratio is its decimal, not the sum of steps in binary: 0.80 + 5 x
// 0.01 is not the double nearest 0.85, which eb-com built for 0.85 uses.
TEST(MassRatioScan, EachRatioIsTheDoubleNearestItsDecimal) {
  RatioRange range;
  ASSERT_EQ(read_ratio_range("0.8:0.9:0.01", range), "");
  ASSERT_EQ(range.count(), 11);
  EXPECT_EQ(range.text(0), "0.80");
  EXPECT_EQ(range.text(5), "0.85");
  EXPECT_EQ(range.text(10), "0.90");
  double sum = 0.80;
  for (int i = 0; i < 5; ++i) sum += 0.01;
  EXPECT_NE(sum, 0.85);
  EXPECT_EQ(ratio_of_text(range.text(5)), 0.85);

  ASSERT_EQ(read_ratio_range("1:3:0.5", range), "");
  EXPECT_EQ(range.text(0) + " " + range.text(4), "1.0 3.0");
  ASSERT_EQ(read_ratio_range(".005:.02:.005", range), "");
  EXPECT_EQ(range.text(3), "0.020");
  // The last value is the last step that does not pass TO.
  ASSERT_EQ(read_ratio_range("0.1:0.35:0.1", range), "");
  EXPECT_EQ(range.count(), 3);
  EXPECT_NE(read_ratio_range("0.1:0.2", range), "");
  EXPECT_NE(read_ratio_range("0.1:0.2:0.1:", range), "");
  EXPECT_NE(read_ratio_range("1e-1:0.2:0.1", range), "");
  EXPECT_NE(read_ratio_range("0.1:0.2:.", range), "");
  EXPECT_NE(read_ratio_range("0.000000000000000001:1:1", range), "");
}

TEST(MassRatioScan, DefaultRangeHoldsTheFitWithFortyValuesOrMore) {
  // The last two are q's that their errors leave open, as a fit of a few
  // nearly upright points gives: the range steps coarser, not past memory.
  const std::pair<double, double> fits[] = {{0.91, 0.0001}, {0.3, 0.05}, {0.01, 0.2}, {5, 1e-9}, {1e14, 1e13}, {3, 40}};
  for (const auto& [ratio, error] : fits) {
    const RatioRange range = eb_com::default_ratio_range(ratio, error);
    EXPECT_GE(range.count(), 40);
    EXPECT_LE(range.count(), 2500);
    EXPECT_GT(ratio_of_text(range.text(0)), 0);
    EXPECT_LE(ratio_of_text(range.text(0)), std::max(ratio - error, 0.9 * ratio));
    EXPECT_GE(ratio_of_text(range.text(range.count() - 1)), ratio + error);
  }
  // No decimal of a range holds a ratio as large as this: no range.
  EXPECT_EQ(eb_com::default_ratio_range(1e300, 1e299).count(), 0);
}

}  // namespace
