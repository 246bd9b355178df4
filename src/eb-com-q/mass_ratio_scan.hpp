// vcm over a range of mass ratios: for each, the points' vcm computed as
// eb-com computes it for that ratio, and what its summary would show (V max
// and V min) with the mean and spread of vcm. The ratio that makes vcm
// flattest is the one the observations favour.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "eb-com-q/velocity_points.hpp"

namespace eb_com {

// FROM:TO:STEP in decimals, each held in units of the finest one's last
// digit, so that every ratio of the range is exactly its decimal text.
struct RatioRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::int64_t step = 1;
  int decimals = 0;

  std::int64_t count() const noexcept { return last < first ? 0 : (last - first) / step + 1; }
  // The index-th ratio as a decimal text with the range's decimals ("0.850").
  std::string text(std::int64_t index) const;
};

inline constexpr std::int64_t max_scan_count = 1000000;

// Reads FROM:TO:STEP; an empty text where it is a range of 1 to
// max_scan_count ratios greater than 0, or what is wrong with it.
std::string read_ratio_range(std::string_view text, RatioRange& range);

// Around a fitted ratio, some forty values or more, wide enough for the
// least spread of vcm to show between its ends.
RatioRange default_ratio_range(double ratio, double error);

// The double nearest to a decimal text, as the build takes its ratio.
double ratio_of_text(std::string_view decimal);

struct ScanRow {
  double v_max;  // as eb-com's summary: the largest vcm, -100 before any
  double v_min;
  double mean;
  double deviation;  // the standard deviation of vcm, n - 1 in the divisor
};

// set_offsets: each data set's zero point from the first's, taken off its
// points' vcm as the table takes it off; none for one set or no fit.
ScanRow scan_ratio(double ratio, std::span<const VelocityPoint> points, std::span<const double> set_offsets = {});

}  // namespace eb_com
