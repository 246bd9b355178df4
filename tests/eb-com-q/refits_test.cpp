#include "eb-com-q/refits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using eb_com::clip_outlying;
using eb_com::exchange_velocities;
using eb_com::exchanged_points;
using eb_com::fit_mass_ratio;
using eb_com::MassRatioFailure;
using eb_com::VelocityPoint;

// q = 0.8, gamma = 10, errors of 1 given; point i at phase 0.7 i.
std::vector<VelocityPoint> orbit(int count) {
  std::mt19937_64 random(5);
  std::normal_distribution<double> gauss;
  std::vector<VelocityPoint> points;
  for (int i = 0; i < count; ++i) {
    const double s = std::sin(0.7 * i);
    points.push_back({i + 1, double(i), 10 + 64 * s + gauss(random), 10 - 80 * s + gauss(random), 1, 1, 0});
  }
  return points;
}

TEST(Refits, ExchangedLinesAreFoundFarFromConjunctionAndNeverNearIt) {
  std::vector<VelocityPoint> points = orbit(40);
  // Line 12 far from conjunction (sin(7.7) = 0.99); line 10 near it
  // (sin(6.3) = 0.02), where both readings lie near the line.
  exchange_velocities(points[11]);
  exchange_velocities(points[9]);
  const auto result = fit_mass_ratio(points, true);
  ASSERT_EQ(result.failure, MassRatioFailure::none);
  const auto exchanged = exchanged_points(result.fit, points);
  ASSERT_EQ(exchanged.size(), 1u);
  EXPECT_EQ(points[exchanged[0]].line, 12);
  // Exchanged back, the line is no longer off, and q is as the orbit's.
  exchange_velocities(points[exchanged[0]]);
  const auto mended = fit_mass_ratio(points, true);
  EXPECT_TRUE(mended.fit.outlying_lines.empty());
  EXPECT_NEAR(mended.fit.mass_ratio, 0.8, 3 * mended.fit.mass_ratio_error);
}

TEST(Refits, ClippingLeavesOutTheOutlyingLinesAndAQuarterAtMost) {
  std::vector<VelocityPoint> points = orbit(40);
  points[5].velocity1 += 15;
  points[20].velocity2 -= 15;
  auto clipped = points;
  const auto clipping = clip_outlying(clipped, true, 1, fit_mass_ratio(clipped, true));
  EXPECT_EQ(clipping.lines, (std::vector<long long>{6, 21}));
  EXPECT_FALSE(clipping.stopped_at_a_quarter);
  EXPECT_EQ(clipped.size(), 38u);
  EXPECT_TRUE(clipping.result.fit.outlying_lines.empty());
  EXPECT_NEAR(clipping.result.fit.mass_ratio, 0.8, 3 * clipping.result.fit.mass_ratio_error);

  // Eleven lines off of forty: more than a quarter would go, so none does.
  for (int i = 0; i < 11; ++i) points[static_cast<std::size_t>(3 * i)].velocity1 += 20 + i;
  auto many = points;
  const auto stopped = clip_outlying(many, true, 1, fit_mass_ratio(many, true));
  EXPECT_TRUE(stopped.stopped_at_a_quarter);
  EXPECT_LE(stopped.lines.size(), 10u);
  EXPECT_EQ(many.size(), 40 - stopped.lines.size());
}

}  // namespace
