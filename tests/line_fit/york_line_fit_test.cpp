#include "line_fit/york_line_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using eb_com::fit_line;
using eb_com::LineFitFailure;
using eb_com::LinePoint;

// Pearson's data (1901) with York's weights (1966), the worked example of
// every straight-line fit with errors in both coordinates (Lybanon, Am. J.
// Phys. 52, 22 (1984): slope -0.480533, intercept 5.47991); the weights are
// 1 / error^2. York et al.'s solution for it, as the R package bfsl
// (Sturm, 2021, CRAN) documents it: intercept 5.47991 +/- 0.29497, slope
// -0.48053 +/- 0.05799, chi-square 11.87 on 8 degrees of freedom.
std::vector<LinePoint> pearson_york_points() {
  const double x[] = {0.0, 0.9, 1.8, 2.6, 3.3, 4.4, 5.2, 6.1, 6.5, 7.4};
  const double y[] = {5.9, 5.4, 4.4, 4.6, 3.5, 3.7, 2.8, 2.8, 2.4, 1.5};
  const double weight_x[] = {1000, 1000, 500, 800, 200, 80, 60, 20, 1.8, 1};
  const double weight_y[] = {1, 1.8, 4, 8, 20, 20, 70, 70, 100, 500};
  std::vector<LinePoint> points;
  for (int i = 0; i < 10; ++i) points.push_back({x[i], y[i], 1 / std::sqrt(weight_x[i]), 1 / std::sqrt(weight_y[i])});
  return points;
}

TEST(YorkLineFit, GivesThePublishedSolutionForPearsonsDataWithYorksWeights) {
  const auto result = fit_line(pearson_york_points());
  ASSERT_EQ(result.failure, LineFitFailure::none);
  EXPECT_NEAR(result.fit.slope, -0.480533, 5e-7);
  EXPECT_NEAR(result.fit.intercept, 5.47991, 5e-6);
  EXPECT_NEAR(result.fit.slope_error, 0.05799, 5e-6);
  EXPECT_NEAR(result.fit.intercept_error, 0.29497, 5e-6);
  EXPECT_NEAR(result.fit.chi_square, 11.87, 5e-3);
}
}  // namespace
