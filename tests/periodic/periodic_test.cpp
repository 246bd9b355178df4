#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "periodic/false_alarm.hpp"
#include "periodic/kepler.hpp"
#include "periodic/periodic_fit.hpp"
#include "periodic/periodogram.hpp"

namespace {

using namespace eb_com;

// Zechmeister and Kuerster's power, evaluated directly in double precision
// with the C library's sine and cosine: the grid's is held to it.
double direct_power(const std::vector<double>& t, const std::vector<double>& y, const std::vector<double>& e,
                    double f) {
  double total = 0;
  for (const double error : e) total += 1 / (error * error);
  double Y = 0, C = 0, S = 0, YY = 0, YC = 0, YS = 0, CC = 0, SS = 0, CS = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double w = 1 / (e[i] * e[i]) / total, c = std::cos(2 * M_PI * f * t[i]), s = std::sin(2 * M_PI * f * t[i]);
    Y += w * y[i], C += w * c, S += w * s, YY += w * y[i] * y[i], YC += w * y[i] * c, YS += w * y[i] * s;
    CC += w * c * c, SS += w * s * s, CS += w * c * s;
  }
  YY -= Y * Y, YC -= Y * C, YS -= Y * S, CC -= C * C, SS -= S * S, CS -= C * S;
  return (SS * YC * YC + CC * YS * YS - 2 * CS * YC * YS) / (YY * (CC * SS - CS * CS));
}

TEST(Periodogram, EveryFrequencyAsTheFormulaEvaluatedDirectly) {
  std::mt19937_64 random(45);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int series = 0; series < 20; ++series) {
    const int n = 5 + static_cast<int>(60 * unit(random));
    std::vector<double> t(n), y(n), e(n), w(n);
    for (int i = 0; i < n; ++i) {
      t[i] = 2460000 + 3000 * unit(random);
      e[i] = 0.2 + 3 * unit(random);
      y[i] = 2 * std::sin(2 * M_PI * t[i] / (50 + 500 * unit(random))) + e[i] * (unit(random) - 0.5);
      w[i] = 1 / (e[i] * e[i]);
    }
    const FrequencyGrid grid{1e-4, 1.7e-4, 3000};
    const std::vector<double> powers = generalised_lomb_scargle(t, y, w, grid);
    for (std::size_t k = 0; k < grid.count; k += 7) {
      ASSERT_NEAR(powers[k], direct_power(t, y, e, grid.frequency(k)), 1e-9) << "series " << series << ", " << k;
    }
  }
}

// The method's published example (Zechmeister and Kuerster 2009): GJ 1046's
// 14 radial velocities (Kuerster et al. 2008), whose highest peak lies near
// 172 to 174 days, with a power above 0.92.
TEST(Periodogram, TheWorkedExampleOfGj1046) {
  const std::vector<double> t = {53281.83304, 53320.62631, 53578.91097, 53608.7735,  53624.71807,
                                 53632.722,   53660.68277, 53750.60256, 53993.84856, 54006.77107,
                                 54013.8003,  54014.61077, 54041.65276, 54047.65399};
  const std::vector<double> rv = {-1132.03, 411.517, -1670.58, -1524.58, -928.693, -615.173, 492.327,
                                  -1787.66, 326.437, 823.397,  1085.84,  1108.05,  1737.45,  1673.72};
  const std::vector<double> e = {3.21, 3.5, 4.84, 3.71, 4.3, 3.52, 3.45, 3.5, 3.3, 3.89, 3.58, 3.7, 3.07, 3.25};
  std::vector<double> w;
  for (const double error : e) w.push_back(1 / (error * error));
  const FrequencyGrid grid{1.0 / 2000, 1e-6, 9000};
  const std::vector<double> powers = generalised_lomb_scargle(t, rv, w, grid);
  const std::size_t best = highest_peaks(powers, 1).at(0);
  EXPECT_GT(1 / grid.frequency(best), 172);
  EXPECT_LT(1 / grid.frequency(best), 174);
  EXPECT_GT(powers[best], 0.92);
}

// Baluev's bound as its formula gives it, evaluated here with the C
// library's own functions: 1 - (1 - (1-z)^((N-3)/2)) exp(-tau), tau =
// gamma W (1-z)^((N-4)/2) sqrt((N-1) z / 2), W = f_max sqrt(4 pi var(t)),
// in the form that keeps a small probability.
TEST(FalseAlarm, BaluevsBoundAsItsFormulaGivesIt) {
  std::mt19937_64 random(46);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int series = 0; series < 50; ++series) {
    const int n = 8 + static_cast<int>(100 * unit(random));
    std::vector<double> t(n), w(n);
    double total = 0, mean = 0;
    for (int i = 0; i < n; ++i)
      t[i] = 1000 * unit(random), w[i] = 0.1 + unit(random), total += w[i], mean += w[i] * t[i];
    mean /= total;
    double variance = 0;
    for (int i = 0; i < n; ++i) variance += w[i] * (t[i] - mean) * (t[i] - mean) / total;
    const double f_max = 0.05 + unit(random), z = 0.05 + 0.7 * unit(random), N = n;
    const double gamma = std::sqrt(2 / (N - 1)) * std::exp(std::lgamma((N - 1) / 2) - std::lgamma((N - 2) / 2));
    const double tau =
        gamma * f_max * std::sqrt(4 * M_PI * variance) * std::pow(1 - z, (N - 4) / 2) * std::sqrt((N - 1) * z / 2);
    const double expected = -std::expm1(-tau) + std::pow(1 - z, (N - 3) / 2) * std::exp(-tau);
    EXPECT_NEAR(false_alarm_probability(z, f_max, t, w), expected, 1e-12 * expected + 1e-300) << series;
    // The level of a probability is the power that has it.
    EXPECT_NEAR(false_alarm_probability(power_at_false_alarm(0.01, f_max, t, w), f_max, t, w), 0.01, 1e-10);
  }
}

TEST(Kepler, TheEquationHoldsAndTheAnomaliesAgree) {
  std::mt19937_64 random(47);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 20000; ++i) {
    const double e = max_eccentricity * unit(random), mean = 2 * M_PI * (unit(random) - 0.5);
    const double anomaly = eccentric_anomaly(mean, e);
    ASSERT_NEAR(anomaly - e * std::sin(anomaly), mean, 1e-13) << e << " " << mean;
    // The true anomaly from the eccentric one, by its half-angle form.
    const double nu =
        2 * std::atan2(std::sqrt(1 + e) * std::sin(anomaly / 2), std::sqrt(1 - e) * std::cos(anomaly / 2));
    const KeplerFunctions f = kepler_functions(mean / (2 * M_PI) * 100, 100, 0, e);
    ASSERT_NEAR(f.cosine_part, std::cos(nu) + e, 1e-12);
    ASSERT_NEAR(f.sine_part, -std::sin(nu), 1e-12);
  }
}

// A line whose height follows an orbit's curve: its slope, the curve's
// period, eccentricity and amplitude found again, each within what its
// error says, in most of 200 noisy draws.
TEST(PeriodicFit, TheSlopeAndTheOrbitFoundTogetherWithinTheirErrors) {
  std::mt19937_64 random(48);
  std::normal_distribution<double> gauss;
  std::uniform_real_distribution<double> unit(0, 1);
  int slope_within = 0, period_within = 0, eccentricity_within = 0, draws = 200;
  for (int draw = 0; draw < draws; ++draw) {
    const double slope = -0.9, period = 1700, e = 0.3, periastron = 400, amplitude = 5;
    std::vector<LinePoint> points;
    std::vector<double> times;
    for (int i = 0; i < 60; ++i) {
      const double t = 3000 * unit(random) - 1500, x = 100 * std::sin(2 * M_PI * unit(random));
      const KeplerFunctions f = kepler_functions(t, period, periastron, e);
      const double height = 10 + amplitude * (0.6 * f.cosine_part + 0.8 * f.sine_part);
      points.push_back({x + gauss(random), slope * x + height + gauss(random), 1, 1});
      times.push_back(t);
    }
    const std::vector<double> start = {1650, 300, 0.1};
    const auto result = fit_periodic_height(points, 1, times, PeriodicShape::keplerian, start, -0.88);
    ASSERT_EQ(result.failure, LineFitFailure::none);
    const PeriodicFit& fit = result.fit;
    const auto within = [&](double value, double truth, std::size_t index) {
      return std::fabs(value - truth) <= std::sqrt(fit.covariance[index * 6 + index]);
    };
    slope_within += within(fit.line.slope, slope, 0);
    period_within += within(fit.parameters[0], period, 3);
    eccentricity_within += within(fit.parameters[2], e, 5);
  }
  EXPECT_NEAR(slope_within / double(draws), 0.683, 0.08);
  EXPECT_NEAR(period_within / double(draws), 0.683, 0.08);
  EXPECT_NEAR(eccentricity_within / double(draws), 0.683, 0.08);
}

}  // namespace
