#include "eb-com-q/refits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using eb_com::exchange_velocities;
using eb_com::fit_as_asked;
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
  const auto given = fit_as_asked(points, true, 1, false, false);
  EXPECT_EQ(given.exchanged, std::vector<long long>{12});
  EXPECT_EQ(given.result.fit.outlying_lines, std::vector<long long>{12});
  // Exchanged back, the line is no longer off, and q is as the orbit's.
  const auto mended = fit_as_asked(points, true, 1, true, false);
  EXPECT_EQ(mended.unswapped, std::vector<long long>{12});
  EXPECT_TRUE(mended.result.fit.outlying_lines.empty());
  EXPECT_NEAR(mended.result.fit.mass_ratio, 0.8, 3 * mended.result.fit.mass_ratio_error);
}

// One line of a few far off the line, exchanged or not, with errors given
// or not: judged against the line of the others, it is named, and it
// alone, for a line it pulls towards itself no longer puts the others off
// it; the exchanged one is found as such, and clipping leaves it out.
// Without errors, its residual counted in a scatter of its own share could
// not reach three deviations in eleven lines or fewer.
TEST(Refits, OneLineFarOffAmongAFewIsNamedAndItAlone) {
  for (const bool errors_given : {true, false}) {
    for (int count = 6; count <= 11; ++count) {
      for (const bool exchange : {true, false}) {
        std::vector<VelocityPoint> points = orbit(count);
        // Line 3, at sin(1.4) = 0.99, far from conjunction: 130 or 60 km/s off.
        if (exchange) {
          exchange_velocities(points[2]);
        } else {
          points[2].velocity1 += 60;
        }
        SCOPED_TRACE(::testing::Message() << count << " lines, errors " << errors_given << ", exchanged " << exchange);
        const auto given = fit_as_asked(points, errors_given, 1, false, false);
        ASSERT_EQ(given.result.failure, MassRatioFailure::none);
        EXPECT_EQ(given.result.fit.outlying_lines, std::vector<long long>{3});
        EXPECT_EQ(given.exchanged, exchange ? std::vector<long long>{3} : std::vector<long long>{});
        const auto clipped = fit_as_asked(points, errors_given, 1, false, true);
        EXPECT_EQ(clipped.clipped, std::vector<long long>{3});
        EXPECT_EQ(clipped.points.size(), static_cast<std::size_t>(count - 1));
        EXPECT_TRUE(clipped.result.fit.outlying_lines.empty());
      }
    }
  }
}

TEST(Refits, ClippingLeavesOutTheOutlyingLinesAndAQuarterAtMost) {
  std::vector<VelocityPoint> points = orbit(40);
  points[5].velocity1 += 15;
  points[20].velocity2 -= 15;
  const auto clipped = fit_as_asked(points, true, 1, false, true);
  EXPECT_EQ(clipped.clipped, (std::vector<long long>{6, 21}));
  EXPECT_FALSE(clipped.clip_stopped);
  EXPECT_EQ(clipped.points.size(), 38u);
  EXPECT_TRUE(clipped.result.fit.outlying_lines.empty());
  EXPECT_NEAR(clipped.result.fit.mass_ratio, 0.8, 3 * clipped.result.fit.mass_ratio_error);

  // Eleven lines off of forty: a quarter at most go.
  for (int i = 0; i < 11; ++i) points[static_cast<std::size_t>(3 * i)].velocity1 += 20 + i;
  const auto stopped = fit_as_asked(points, true, 1, false, true);
  EXPECT_TRUE(stopped.clip_stopped);
  EXPECT_LE(stopped.clipped.size(), 10u);
  EXPECT_EQ(stopped.points.size(), 40 - stopped.clipped.size());
}

}  // namespace
