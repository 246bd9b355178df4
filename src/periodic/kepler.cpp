#include "periodic/kepler.hpp"

#include <cmath>

#include "math/elementary_functions.hpp"

namespace eb_com {
namespace {

// The eccentric anomaly with its sine and cosine.
struct Anomaly {
  double angle;
  math::SineCosine at;
};

// Halley's method from Danby's start, M + 0.85 e towards the side sin M is
// on, from which it converges for every e < 1, cubically once close; the
// sine and cosine of each step's anomaly serve the next step's function and
// both its derivatives. The last step is below 1e-15 of the anomaly, so the
// sine and cosine of the anomaly it gives are those of the one before
// turned by it to first order: the second-order term, a square of at most
// 1e-30 and a half, is below a double's rounding.
Anomaly solve(double mean_anomaly, double e) noexcept {
  double anomaly = mean_anomaly + 0.85 * e * (math::sine_cosine(mean_anomaly).sine < 0 ? -1 : 1);
  math::SineCosine at = math::sine_cosine(anomaly);
  for (int step = 0; step < 60; ++step) {
    const double f = anomaly - e * at.sine - mean_anomaly, slope = 1 - e * at.cosine, bend = e * at.sine;
    const double move = f / (slope - f * bend / (2 * slope));
    anomaly -= move;
    if (std::fabs(move) <= 1e-15 * (1 + std::fabs(anomaly))) {
      return {anomaly, {at.sine - move * at.cosine, at.cosine + move * at.sine}};
    }
    at = math::sine_cosine(anomaly);
  }
  return {anomaly, at};
}

}  // namespace

double eccentric_anomaly(double mean_anomaly, double eccentricity) noexcept {
  return solve(mean_anomaly, eccentricity).angle;
}

KeplerFunctions kepler_functions(double time, double period, double periastron, double eccentricity) noexcept {
  // The mean anomaly within a half turn of 0, its turns reduced exactly.
  const double turns = (time - periastron) / period;
  const double mean_anomaly = 2 * math::pi * (turns - std::nearbyint(turns));
  const math::SineCosine e_at = solve(mean_anomaly, eccentricity).at;
  const double e = eccentricity, denominator = 1 - e * e_at.cosine;
  const double cosine = (e_at.cosine - e) / denominator;
  const double sine = std::sqrt(1 - e * e) * e_at.sine / denominator;
  return {cosine + e, -sine};
}

}  // namespace eb_com
