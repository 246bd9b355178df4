#include "periodic/false_alarm.hpp"

#include <cmath>

#include "math/elementary_functions.hpp"

namespace eb_com {
namespace {

// The single frequency's tail and the Davies bound's expected number of
// upcrossings, as Baluev gives them for the normalised power z in [0, 1]:
// with N points, a floating mean (one parameter for the null hypothesis,
// three for the sine), W = f_max sqrt(4 pi var_w(t)) the frequencies'
// effective number,
//   single(z) = (1 - z)^((N - 3) / 2),
//   tau(z)    = gamma(N - 1) W (1 - z)^((N - 4) / 2) sqrt((N - 1) z / 2),
//   gamma(n)  = sqrt(2 / n) Gamma(n / 2) / Gamma((n - 1) / 2),
// and FAP = 1 - (1 - single) e^-tau.
struct Baluev {
  double points = 0;
  double bandwidth = 0;  // W
  double gamma = 0;

  Baluev(double highest_frequency, std::span<const double> times, std::span<const double> weights) {
    points = static_cast<double>(times.size());
    double total = 0, mean = 0;
    for (std::size_t i = 0; i < times.size(); ++i) total += weights[i], mean += weights[i] * times[i];
    mean /= total;
    double variance = 0;
    for (std::size_t i = 0; i < times.size(); ++i) variance += weights[i] * (times[i] - mean) * (times[i] - mean);
    variance /= total;
    bandwidth = highest_frequency * std::sqrt(4 * math::pi * variance);
    const double null = points - 1;
    gamma = std::sqrt(2 / null) * math::exponential(math::log_gamma(null / 2) - math::log_gamma((null - 1) / 2));
  }

  double probability(double z) const noexcept {
    if (!(z > 0)) return 1;
    if (!(z < 1)) return 0;
    const double log_rest = math::logarithm(1 - z);
    const double single = math::exponential((points - 3) / 2 * log_rest);
    const double tau =
        gamma * bandwidth * math::exponential((points - 4) / 2 * log_rest) * std::sqrt((points - 1) * z / 2);
    // 1 - (1 - single) e^-tau, without losing a small probability.
    return math::one_less_exponential(tau) + single * math::exponential(-tau);
  }
};

}  // namespace

double false_alarm_probability(double power, double highest_frequency, std::span<const double> times,
                               std::span<const double> weights) {
  if (times.size() < 5) return 1;
  return Baluev(highest_frequency, times, weights).probability(power);
}

double power_at_false_alarm(double probability, double highest_frequency, std::span<const double> times,
                            std::span<const double> weights) {
  if (times.size() < 5) return 1;
  const Baluev bound(highest_frequency, times, weights);
  // The probability falls as the power rises: halving, to the last bits.
  double low = 0, high = 1;
  for (int step = 0; step < 60 && high - low > 1e-15; ++step) {
    const double middle = (low + high) / 2;
    (bound.probability(middle) > probability ? low : high) = middle;
  }
  return high;
}

}  // namespace eb_com
