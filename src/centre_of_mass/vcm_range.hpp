// V max and V min, as eb-com's summary reports them and eb-com-q's scan
// computes them for other mass ratios: one rule for both.
#pragma once

#include <cmath>

namespace eb_com {

// What the summary shows as the largest and smallest vcm until a record
// gives one that is a number.
inline constexpr double v_max_start = -100;
inline constexpr double v_min_start = 100;

// The first vcm that is a number sets both.
struct VcmRange {
  double v_max = v_max_start;
  double v_min = v_min_start;
  bool seen = false;

  void note(double vcm) noexcept {
    if (!std::isnan(vcm)) {
      if (!seen || vcm > v_max) v_max = vcm;
      if (!seen || vcm < v_min) v_min = vcm;
      seen = true;
    }
  }
};

}  // namespace eb_com
