#include "eb-com-q/centre_of_mass_motion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

using namespace eb_com;

// An eclipsing binary whose gamma follows a function of time: v1 = gamma(t)
// + K1 sin(phase), v2 = gamma(t) - K1 / q sin(phase), each velocity off by
// Gaussian noise of its own error (or of one error for all, not given).
struct System {
  double ratio;
  std::vector<VelocityPoint> points;
};

System binary(std::mt19937_64& random, int count, double span, bool errors_given,
              const std::function<double(double)>& gamma) {
  std::uniform_real_distribution<double> uniform(0, 1);
  std::normal_distribution<double> gauss;
  System system{0.5 + 0.5 * uniform(random), {}};
  const double k1 = 40 + 60 * uniform(random), period = 1 + 9 * uniform(random);
  const double common_error = 0.5 + uniform(random);
  for (int i = 0; i < count; ++i) {
    const double t = 2458000 + span * uniform(random), phase = 2 * M_PI * t / period;
    const double e1 = errors_given ? 0.6 + 0.9 * uniform(random) : common_error;
    const double e2 = errors_given ? 0.6 + 0.9 * uniform(random) : common_error;
    system.points.push_back({i + 1, t, gamma(t) + k1 * std::sin(phase) + e1 * gauss(random),
                             gamma(t) - k1 / system.ratio * std::sin(phase) + e2 * gauss(random), errors_given ? e1 : 1,
                             errors_given ? e2 : 1, 0});
  }
  return system;
}

// The true anomaly at a mean anomaly, by Newton's steps on Kepler's
// equation with the C library's functions.
double true_anomaly(double mean, double e) {
  double anomaly = mean;
  for (int i = 0; i < 50; ++i) anomaly -= (anomaly - e * std::sin(anomaly) - mean) / (1 - e * std::cos(anomaly));
  return 2 * std::atan2(std::sqrt(1 + e) * std::sin(anomaly / 2), std::sqrt(1 - e) * std::cos(anomaly / 2));
}

Motion motion_of(const System& system, bool errors_given, const MotionOptions& options = {}) {
  const MassRatioResult result = fit_mass_ratio(system.points, errors_given, 1);
  EXPECT_EQ(result.failure, MassRatioFailure::none);
  return analyse_motion(system.points, 1, result.fit, options);
}

// The share of n trials with a chance p is within 4 of its standard
// deviations of p.
void expect_share(int hits, int n, double p, const char* what) {
  const double share = static_cast<double>(hits) / n, spread = std::sqrt(p * (1 - p) / n);
  EXPECT_NEAR(share, p, 4 * spread) << what;
}

// A centre of mass that stands still: the constant's p-value is uniform,
// the periodogram's false-alarm probability below 1% about 1% of the time
// (Baluev's bound is close at these sizes, and never below), and the
// choice falls on a motion a few times in a hundred at most, with errors
// given and without, in files of a few epochs as in files of many.
TEST(CentreOfMassMotion, AConstantGammaIsCalledConstant) {
  const int counts[] = {8, 10, 12, 15, 35};
  for (const bool errors_given : {true, false}) {
    std::mt19937_64 random(errors_given ? 4501 : 4502);
    constexpr int systems = 1500;
    int below[3] = {}, false_alarms = 0, moving = 0;
    const double levels[3] = {0.01, 0.1, 0.5};
    for (int i = 0; i < systems; ++i) {
      const System system = binary(random, counts[i % 5], 3000, errors_given, [](double) { return -11.4; });
      const Motion motion = motion_of(system, errors_given);
      for (int k = 0; k < 3; ++k) below[k] += motion.p_constant < levels[k];
      false_alarms += motion.fap < 0.01;
      moving += motion.chosen != MotionModel::constant;
    }
    if (errors_given) {
      for (int k = 0; k < 3; ++k) expect_share(below[k], systems, levels[k], "p-value");
    } else {
      EXPECT_EQ(below[2], 0) << "no p-value without errors";
    }
    EXPECT_LE(false_alarms, systems * 0.015) << errors_given;
    EXPECT_GE(false_alarms, systems * 0.003) << errors_given;
    EXPECT_LE(moving, systems * 0.03) << errors_given;
  }
}

// The share of fits whose standard error holds the truth, for each
// parameter named.
struct Coverage {
  int within[4] = {}, fits = 0;
  void add(const double (&off)[4]) {
    ++fits;
    for (int k = 0; k < 4; ++k) within[k] += std::fabs(off[k]) <= 1;
  }
};

// Outer orbits put into gamma are found, and fitted with q: of circular
// orbits of 3 km/s, nearly every one is chosen as an orbit, and P3, K3 and
// q lie within their standard errors about 68% of the time; so for P3, K3,
// e3 and q of eccentric ones fitted as such.
TEST(CentreOfMassMotion, OuterOrbitsAreFoundWithErrorsThatHoldThem) {
  std::mt19937_64 random(4503);
  std::uniform_real_distribution<double> uniform(0, 1);
  constexpr int systems = 300;
  Coverage circles, orbits;
  int found = 0;
  for (int i = 0; i < systems; ++i) {
    const double period = 800 + 1200 * uniform(random), start = period * uniform(random);
    const System circle =
        binary(random, 60, 3000, true, [&](double t) { return -11.4 + 3 * std::cos(2 * M_PI * (t - start) / period); });
    const Motion motion = motion_of(circle, true);
    found += motion.chosen == MotionModel::circular || motion.chosen == MotionModel::keplerian;
    const ModelFit& c = motion.models[3];
    ASSERT_TRUE(c.fitted()) << c.problem;
    circles.add({(c.period - period) / c.period_error, (c.amplitude - 3) / c.amplitude_error,
                 (c.mass_ratio - circle.ratio) / c.mass_ratio_error, 0});

    const double e = 0.2 + 0.4 * uniform(random), omega = 2 * M_PI * uniform(random);
    const System eccentric = binary(random, 60, 3000, true, [&](double t) {
      const double nu = true_anomaly(2 * M_PI * (t - start) / period, e);
      return -11.4 + 4 * (std::cos(nu + omega) + e * std::cos(omega));
    });
    MotionOptions keplerian;
    keplerian.forced = MotionModel::keplerian;
    const Motion fitted = motion_of(eccentric, true, keplerian);
    const ModelFit& k = fitted.chosen_fit();
    ASSERT_EQ(k.model, MotionModel::keplerian) << k.problem;
    orbits.add({(k.period - period) / k.period_error, (k.amplitude - 4) / k.amplitude_error,
                (k.mass_ratio - eccentric.ratio) / k.mass_ratio_error, (k.eccentricity - e) / k.eccentricity_error});
  }
  EXPECT_GE(found, systems * 0.97);
  const char* names[] = {"P3", "K3", "q", "e3"};
  for (int k = 0; k < 4; ++k) {
    if (k < 3) expect_share(circles.within[k], circles.fits, 0.683, names[k]);
    expect_share(orbits.within[k], orbits.fits, 0.683, names[k]);
  }
}

// A trend is a trend: gamma drifting by 4 km/s over the span is chosen as
// linear (or more), its rate within a few of its errors.
TEST(CentreOfMassMotion, ATrendIsFoundWithItsRate) {
  std::mt19937_64 random(4504);
  for (int i = 0; i < 20; ++i) {
    const System system = binary(random, 40, 2000, true, [](double t) { return 5 + 0.002 * (t - 2459000); });
    const Motion motion = motion_of(system, true);
    EXPECT_TRUE(motion.chosen == MotionModel::linear || motion.chosen == MotionModel::quadratic) << i;
    const ModelFit& linear = motion.models[1];
    EXPECT_NEAR(linear.trend, 0.002, 4 * linear.trend_error);
  }
}

// What a model cannot be fitted to is said, the rest given: no span, no
// periodogram of four points, no orbit without a period.
TEST(CentreOfMassMotion, TooFewPointsOrNoSpanAreSaid) {
  std::mt19937_64 random(4505);
  System four = binary(random, 4, 100, true, [](double) { return 0; });
  Motion motion = motion_of(four, true);
  EXPECT_EQ(motion.periodogram_problem, "too few points for a periodogram");
  EXPECT_TRUE(motion.models[1].fitted());
  EXPECT_EQ(motion.models[3].problem, "no period to start from (too few points for a periodogram)");
  System instant = binary(random, 12, 100, true, [](double) { return 0; });
  for (VelocityPoint& p : instant.points) p.abscissa = 2459000;
  motion = motion_of(instant, true);
  EXPECT_EQ(motion.periodogram_problem, "the abscissa spans no time");
  EXPECT_EQ(motion.models[1].problem, "the abscissa spans no time");
  EXPECT_EQ(motion.chosen, MotionModel::constant);
}

}  // namespace
