#include "periodic/kepler.hpp"

#include <cmath>

#include "math/elementary_functions.hpp"

namespace eb_com {

double eccentric_anomaly(double mean_anomaly, double eccentricity) noexcept {
  // Newton's method from Danby's start, M + 0.85 e towards the side sin M
  // is on, from which it converges for every e < 1, quadratically once
  // close.
  const double e = eccentricity;
  double anomaly = mean_anomaly + 0.85 * e * (math::sine_cosine(mean_anomaly).sine < 0 ? -1 : 1);
  for (int step = 0; step < 60; ++step) {
    const math::SineCosine at = math::sine_cosine(anomaly);
    const double move = (anomaly - e * at.sine - mean_anomaly) / (1 - e * at.cosine);
    anomaly -= move;
    if (std::fabs(move) <= 1e-15 * (1 + std::fabs(anomaly))) break;
  }
  return anomaly;
}

KeplerFunctions kepler_functions(double time, double period, double periastron, double eccentricity) noexcept {
  // The mean anomaly within a half turn of 0, its turns reduced exactly.
  const double turns = (time - periastron) / period;
  const double mean_anomaly = 2 * math::pi * (turns - std::nearbyint(turns));
  const math::SineCosine e_at = math::sine_cosine(eccentric_anomaly(mean_anomaly, eccentricity));
  const double e = eccentricity, denominator = 1 - e * e_at.cosine;
  const double cosine = (e_at.cosine - e) / denominator;
  const double sine = std::sqrt(1 - e * e) * e_at.sine / denominator;
  return {cosine + e, -sine};
}

}  // namespace eb_com
