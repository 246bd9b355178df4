#include "eb-com-q/mass_ratio_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using eb_com::fit_mass_ratio;
using eb_com::MassRatioFailure;
using eb_com::VelocityPoint;

// A circular orbit seen edge-on: v1 = gamma + K1 sin(phase), v2 = gamma -
// K2 sin(phase), K1 = q K2, each velocity off by Gaussian noise of its
// error; errors of their own for each point where the file gives them, one
// for all otherwise (what the fit without errors assumes).
struct Orbit {
  double ratio, gamma;
  std::vector<VelocityPoint> points;
};

Orbit synthetic_orbit(std::mt19937_64& random, bool errors_given) {
  std::uniform_real_distribution<double> uniform(0, 1);
  std::normal_distribution<double> gauss;
  Orbit orbit{0.3 + 0.7 * uniform(random), -60 + 120 * uniform(random), {}};
  const double k2 = 40 + 100 * uniform(random), k1 = orbit.ratio * k2;
  const double common_error = 0.5 + 2 * uniform(random);
  const int count = 20 + static_cast<int>(30 * uniform(random));
  for (int i = 0; i < count; ++i) {
    const double phase = 2 * M_PI * uniform(random);
    const double error1 = errors_given ? 0.3 + 3 * uniform(random) : common_error;
    const double error2 = errors_given ? 0.3 + 3 * uniform(random) : common_error;
    orbit.points.push_back({i + 1, phase, orbit.gamma + k1 * std::sin(phase) + error1 * gauss(random),
                            orbit.gamma - k2 * std::sin(phase) + error2 * gauss(random), errors_given ? error1 : 1,
                            errors_given ? error2 : 1});
  }
  return orbit;
}

// An error bar must hold the truth as often as it claims: within one
// standard error about 68% of the time, within three nearly always. Of
// 2000 orbits, the share within one has a spread of 1%.
TEST(MassRatioFit, StandardErrorsHoldTheTrueRatioAndGammaAsOftenAsTheyClaim) {
  for (const bool errors_given : {true, false}) {
    std::mt19937_64 random(errors_given ? 20261213 : 20261214);
    constexpr int orbits = 2000;
    int ratio_within_one = 0, ratio_within_three = 0, gamma_within_one = 0, gamma_within_three = 0;
    for (int i = 0; i < orbits; ++i) {
      const Orbit orbit = synthetic_orbit(random, errors_given);
      const auto result = fit_mass_ratio(orbit.points, errors_given);
      ASSERT_EQ(result.failure, MassRatioFailure::none);
      const double ratio_off = std::fabs(result.fit.mass_ratio - orbit.ratio) / result.fit.mass_ratio_error;
      const double gamma_off = std::fabs(result.fit.gamma - orbit.gamma) / result.fit.gamma_error;
      ratio_within_one += ratio_off <= 1, ratio_within_three += ratio_off <= 3;
      gamma_within_one += gamma_off <= 1, gamma_within_three += gamma_off <= 3;
    }
    SCOPED_TRACE(errors_given ? "errors given" : "errors from the scatter");
    EXPECT_NEAR(ratio_within_one / double(orbits), 0.683, 0.035);
    EXPECT_NEAR(gamma_within_one / double(orbits), 0.683, 0.035);
    EXPECT_GE(ratio_within_three / double(orbits), 0.985);
    EXPECT_GE(gamma_within_three / double(orbits), 0.985);
  }
}

TEST(MassRatioFit, ReducedChiSquareIsOneWhereTheErrorsAreTrue) {
  std::mt19937_64 random(7);
  double sum = 0;
  constexpr int orbits = 400;
  for (int i = 0; i < orbits; ++i) {
    const Orbit orbit = synthetic_orbit(random, true);
    sum += fit_mass_ratio(orbit.points, true).fit.reduced_chi_square;
  }
  EXPECT_NEAR(sum / orbits, 1, 0.03);
}
}  // namespace
