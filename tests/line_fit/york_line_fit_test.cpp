#include "line_fit/york_line_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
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
  EXPECT_NEAR(result.fit.groups[0].intercept, 5.47991, 5e-6);
  EXPECT_NEAR(result.fit.slope_error, 0.05799, 5e-6);
  EXPECT_NEAR(result.fit.groups[0].intercept_error, 0.29497, 5e-6);
  EXPECT_NEAR(result.fit.chi_square, 11.87, 5e-3);
}

// The weighted squares the fit makes least, each group's line of the slope
// through its weighted centre: York's solution is where they are least.
double chi_square_at(const std::vector<LinePoint>& points, std::size_t groups, double slope) {
  std::vector<double> w_sum(groups), x_sum(groups), y_sum(groups);
  const auto weight = [&](const LinePoint& p) {
    return 1 / (p.error_y * p.error_y + slope * slope * p.error_x * p.error_x);
  };
  for (const LinePoint& p : points) {
    w_sum[p.group] += weight(p), x_sum[p.group] += weight(p) * p.x, y_sum[p.group] += weight(p) * p.y;
  }
  double sum = 0;
  for (const LinePoint& p : points) {
    const double r = p.y - y_sum[p.group] / w_sum[p.group] - slope * (p.x - x_sum[p.group] / w_sum[p.group]);
    sum += weight(p) * r * r;
  }
  return sum;
}

// Weakly correlated sets of few points are where York's iteration may
// settle on a least that is not the least, or circle: the fit's chi-square
// is the least a brute-force search over 5000 slopes finds, and
// the fit stands at a least. So for the four points with which the
// iteration settled at a slope of -0.04 (chi-square 5.41), where the least
// is 4.87 at -0.726.
TEST(YorkLineFit, FindsTheLeastChiSquareOverEverySlope) {
  const std::vector<LinePoint> four = {
      {9.48, 18.15, 5.8, 5.0}, {17.82, 14.74, 12.3, 5.0}, {-11.52, 8.56, 13.3, 4.0}, {27.37, 2.97, 3.2, 5.1}};
  const auto worked = fit_line(four);
  EXPECT_NEAR(worked.fit.slope, -0.726, 5e-4);
  EXPECT_NEAR(worked.fit.chi_square, 4.87, 5e-3);
  std::mt19937_64 random(20261213);
  std::uniform_real_distribution<double> uniform(0, 1);
  int upright = 0;
  for (int set = 0; set < 3000; ++set) {
    std::vector<LinePoint> points;
    const int count = 3 + static_cast<int>(10 * uniform(random));
    for (int i = 0; i < count; ++i) {
      if (set % 3 != 2) {
        points.push_back(
            {uniform(random), 0.2 * uniform(random) + uniform(random), 0.05 + uniform(random), 0.05 + uniform(random)});
      } else {
        // Like an orbit's velocities, errors from 0.1 to 10 km/s, now and
        // then a line far off.
        const double v2 = 200 * uniform(random) - 100, error1 = std::pow(10, 3 * uniform(random) - 2);
        const double error2 = std::pow(10, 3 * uniform(random) - 2), off = uniform(random) < 0.3 ? 80 : 0;
        points.push_back({v2 + error2 * (2 * uniform(random) - 1),
                          10 - 0.7 * v2 + off + error1 * (2 * uniform(random) - 1), error2, error1});
      }
    }
    const auto result = fit_line(points);
    double brute_force = INFINITY, brute_force_slope = 0;
    for (int i = 0; i < 5000; ++i) {
      const double slope = std::tan(M_PI * ((i + 0.5) / 5000 - 0.5)), chi_square = chi_square_at(points, 1, slope);
      if (chi_square < brute_force) brute_force = chi_square, brute_force_slope = slope;
    }
    // Where the least is at the upright line, there is no slope to give.
    if (result.failure == LineFitFailure::upright) {
      EXPECT_GT(std::fabs(brute_force_slope), 100) << "set " << set;
      ++upright;
      continue;
    }
    ASSERT_EQ(result.failure, LineFitFailure::none) << "set " << set;
    const double slope = result.fit.slope, step = 1e-6 * (1 + std::fabs(slope));
    const double least = chi_square_at(points, 1, slope);
    ASSERT_LE(least, brute_force * (1 + 1e-12)) << "set " << set;
    EXPECT_LE(least, chi_square_at(points, 1, slope - step) * (1 + 1e-12)) << "set " << set;
    EXPECT_LE(least, chi_square_at(points, 1, slope + step) * (1 + 1e-12)) << "set " << set;
    EXPECT_NEAR(least, result.fit.chi_square, 1e-9 * (1 + least));
  }
  EXPECT_LT(upright, 100);
}

// Groups share the slope, each with its own intercept: the same line as
// one group where the offsets are taken out, and the groups' intercepts
// the offsets apart.
TEST(YorkLineFit, GroupsShareTheSlopeEachWithAnInterceptOfItsOwn) {
  std::vector<LinePoint> shifted, plain = pearson_york_points();
  for (std::size_t i = 0; i < plain.size(); ++i) {
    LinePoint p = plain[i];
    p.group = i % 3;
    p.y += 2.5 * static_cast<double>(p.group);
    shifted.push_back(p);
  }
  const auto one = fit_line(plain), three = fit_line(shifted, 3);
  ASSERT_EQ(three.failure, LineFitFailure::none);
  // The offsets let each group's line through its own points: the slope
  // moves, the chi-square falls, the degrees of freedom are two fewer.
  EXPECT_LT(three.fit.chi_square, one.fit.chi_square);
  EXPECT_NEAR(three.fit.reduced_chi_square(), three.fit.chi_square / 6, 1e-12);
  for (std::size_t g = 0; g < 3; ++g) {
    const auto& line = three.fit.groups[g];
    EXPECT_EQ(line.count, g == 0 ? 4u : 3u);
    // The height at the centre is the intercept moved along the line.
    EXPECT_NEAR(line.centre_height, line.intercept + three.fit.slope * line.centre_x, 1e-12);
    const double slope = three.fit.slope, step = 1e-6;
    EXPECT_LE(three.fit.chi_square, chi_square_at(shifted, 3, slope + step));
    EXPECT_LE(three.fit.chi_square, chi_square_at(shifted, 3, slope - step));
  }
  // A group without a point, or no degree of freedom, is no fit.
  EXPECT_EQ(fit_line(shifted, 4).failure, LineFitFailure::too_few_points);
  EXPECT_EQ(fit_line(std::vector<LinePoint>(shifted.begin(), shifted.begin() + 4), 3).failure,
            LineFitFailure::too_few_points);
}
}  // namespace
