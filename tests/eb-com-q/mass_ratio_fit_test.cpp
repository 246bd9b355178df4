#include "eb-com-q/mass_ratio_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "eb-com-q/refits.hpp"

namespace {

using eb_com::fit_mass_ratio;
using eb_com::MassRatioFailure;
using eb_com::VelocityPoint;

// A circular orbit seen edge-on: v1 = gamma + K1 sin(phase), v2 = gamma -
// K2 sin(phase), K1 = q K2, each velocity off by Gaussian noise of its
// error; errors of their own for each point where the file gives them, one
// for all otherwise (what the fit without errors assumes).
struct Orbit {
  double ratio;
  std::vector<double> gammas;  // one for each data set
  std::vector<VelocityPoint> points;
};

// Data sets, where there are several, each with a zero point of its own, up
// to 6 km/s apart, as instruments' are; far gammas, beside orbits of a few
// km/s, put the line's height far from v2 = 0.
struct Layout {
  bool errors_given;
  std::size_t sets = 1;
  double gamma_scale = 60;
  double least_k2 = 40;
};

Orbit synthetic_orbit(std::mt19937_64& random, const Layout& layout) {
  std::uniform_real_distribution<double> uniform(0, 1);
  std::normal_distribution<double> gauss;
  Orbit orbit{0.3 + 0.7 * uniform(random), {}, {}};
  const double gamma = layout.gamma_scale * (2 * uniform(random) - 1);
  for (std::size_t set = 0; set < layout.sets; ++set)
    orbit.gammas.push_back(gamma + 6 * (set == 0 ? 0 : uniform(random)));
  const double k2 = layout.least_k2 + 100 * uniform(random), k1 = orbit.ratio * k2;
  const double common_error = 0.5 + 2 * uniform(random);
  const int count = 20 + static_cast<int>(30 * uniform(random));
  for (int i = 0; i < count; ++i) {
    const std::size_t set = static_cast<std::size_t>(i) % layout.sets;
    const double phase = 2 * M_PI * uniform(random);
    const double error1 = layout.errors_given ? 0.3 + 3 * uniform(random) : common_error;
    const double error2 = layout.errors_given ? 0.3 + 3 * uniform(random) : common_error;
    orbit.points.push_back({i + 1, phase, orbit.gammas[set] + k1 * std::sin(phase) + error1 * gauss(random),
                            orbit.gammas[set] - k2 * std::sin(phase) + error2 * gauss(random),
                            layout.errors_given ? error1 : 1, layout.errors_given ? error2 : 1, set});
  }
  return orbit;
}

// An error bar must hold the truth as often as it claims: within one
// standard error about 68% of the time, within three nearly always; and
// the lines named as off the line as rare as the limit says. Of
// 2000 orbits, the share within one has a spread of 1%. So for q, for each
// set's gamma and for the sets' offsets, with errors given and from the
// scatter, and for gammas far beside the orbits.
TEST(MassRatioFit, StandardErrorsHoldTheTrueRatioAndGammaAsOftenAsTheyClaim) {
  const Layout layouts[] = {{true}, {false}, {true, 3}, {false, 2}, {true, 1, 5000, 20}, {false, 1, 5000, 20}};
  unsigned seed = 20261213;
  for (const Layout& layout : layouts) {
    std::mt19937_64 random(seed++);
    constexpr int orbits = 2000;
    int ratio_within_one = 0, ratio_within_three = 0, gamma_within_one = 0, gamma_within_three = 0;
    int offset_within_one = 0, offsets = 0;
    std::size_t points = 0, named = 0;
    for (int i = 0; i < orbits; ++i) {
      const Orbit orbit = synthetic_orbit(random, layout);
      const auto result = fit_mass_ratio(orbit.points, layout.errors_given, layout.sets);
      ASSERT_EQ(result.failure, MassRatioFailure::none);
      const double ratio_off = std::fabs(result.fit.mass_ratio - orbit.ratio) / result.fit.mass_ratio_error;
      ratio_within_one += ratio_off <= 1, ratio_within_three += ratio_off <= 3;
      points += orbit.points.size();
      named += eb_com::fit_as_asked(orbit.points, layout.errors_given, layout.sets, false, false)
                   .result.fit.outlying_lines.size();
      // One set's gamma each time, in turn.
      const std::size_t set = static_cast<std::size_t>(i) % layout.sets;
      const auto& fitted = result.fit.sets[set];
      const double gamma_off = std::fabs(fitted.gamma - orbit.gammas[set]) / fitted.gamma_error;
      gamma_within_one += gamma_off <= 1, gamma_within_three += gamma_off <= 3;
      if (set != 0) {
        const double offset = orbit.gammas[set] - orbit.gammas[0];
        offset_within_one += std::fabs(fitted.offset - offset) <= fitted.offset_error;
        ++offsets;
      }
    }
    SCOPED_TRACE(::testing::Message() << (layout.errors_given ? "errors given" : "errors from the scatter") << ", "
                                      << layout.sets << " sets, gammas to " << layout.gamma_scale);
    EXPECT_NEAR(ratio_within_one / double(orbits), 0.683, 0.035);
    EXPECT_NEAR(gamma_within_one / double(orbits), 0.683, 0.035);
    EXPECT_GE(ratio_within_three / double(orbits), 0.985);
    EXPECT_GE(gamma_within_three / double(orbits), 0.985);
    // A clean orbit's lines are named as off the line no more often than a
    // normal deviate lies beyond 3: 0.27%, of some 70,000 lines.
    EXPECT_NEAR(static_cast<double>(named) / static_cast<double>(points), 0.0027, 0.0008);
    if (offsets > 0) {
      EXPECT_NEAR(offset_within_one / double(offsets), 0.683, 0.045);
    }
  }
}

TEST(MassRatioFit, ReducedChiSquareIsOneWhereTheErrorsAreTrue) {
  std::mt19937_64 random(7);
  double sum = 0;
  constexpr int orbits = 400;
  for (int i = 0; i < orbits; ++i) {
    const Orbit orbit = synthetic_orbit(random, {true});
    sum += fit_mass_ratio(orbit.points, true).fit.reduced_chi_square;
  }
  EXPECT_NEAR(sum / orbits, 1, 0.03);
}

// Moving every velocity by the same amount moves gamma by it and changes
// no error: so far from v2 = 0 that an error taken from the intercept there
// would cancel to nothing.
TEST(MassRatioFit, GammasErrorDoesNotChangeWithTheVelocitiesZeroPoint) {
  std::mt19937_64 random(11);
  for (const bool errors_given : {true, false}) {
    const Orbit orbit = synthetic_orbit(random, {errors_given});
    std::vector<VelocityPoint> moved = orbit.points;
    for (VelocityPoint& p : moved) p.velocity1 += 1e9, p.velocity2 += 1e9;
    const auto near = fit_mass_ratio(orbit.points, errors_given), far = fit_mass_ratio(moved, errors_given);
    ASSERT_EQ(far.failure, MassRatioFailure::none);
    EXPECT_NEAR(far.fit.gamma - 1e9, near.fit.gamma, 1e-5);
    EXPECT_NEAR(far.fit.gamma_error, near.fit.gamma_error, 1e-3 * near.fit.gamma_error);
    EXPECT_NEAR(far.fit.mass_ratio_error, near.fit.mass_ratio_error, 1e-3 * near.fit.mass_ratio_error);
  }
}
}  // namespace
