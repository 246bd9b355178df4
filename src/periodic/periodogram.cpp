#include "periodic/periodogram.hpp"

#include <algorithm>
#include <cassert>

#include "math/elementary_functions.hpp"

namespace eb_com {
namespace {

// The series made ready for the sums: weights that add up to 1, values less
// their weighted mean (the floating mean's share taken out once), times
// less their weighted mean (a time's phase is then no larger than the span
// makes it), and the weighted variance of the values.
struct Prepared {
  std::vector<double> times, weights, weighted_values;
  double variance = 0;
};

Prepared prepared(std::span<const double> times, std::span<const double> values, std::span<const double> weights) {
  Prepared p;
  const std::size_t n = times.size();
  double total = 0, mean_value = 0, mean_time = 0;
  for (std::size_t i = 0; i < n; ++i) total += weights[i];
  p.weights.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    p.weights[i] = weights[i] / total;
    mean_value += p.weights[i] * values[i];
    mean_time += p.weights[i] * times[i];
  }
  p.times.resize(n);
  p.weighted_values.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double centred = values[i] - mean_value;
    p.times[i] = times[i] - mean_time;
    p.weighted_values[i] = p.weights[i] * centred;
    p.variance += p.weighted_values[i] * centred;
  }
  return p;
}

// The weighted sums of one frequency: of the cosines and sines, of the
// cosines' squares and their products with the sines, and of the centred
// values times each.
struct Sums {
  double c = 0, s = 0, cc = 0, cs = 0, yc = 0, ys = 0;

  void add(double w, double wy, double cosine, double sine) noexcept {
    const double wc = w * cosine, ws = w * sine;
    c += wc, s += ws;
    cc += wc * cosine, cs += wc * sine;
    yc += wy * cosine, ys += wy * sine;
  }

  // Zechmeister and Kuerster's equations (5) to (14), the values centred.
  double power(double variance) const noexcept {
    const double cc_centred = cc - c * c;
    const double ss_centred = (1 - cc) - s * s;
    const double cs_centred = cs - c * s;
    const double d = cc_centred * ss_centred - cs_centred * cs_centred;
    if (!(d > 0 && variance > 0)) return 0;
    return (ss_centred * yc * yc + cc_centred * ys * ys - 2 * cs_centred * yc * ys) / (variance * d);
  }
};

// The phases are taken afresh every this many frequencies: a rotation's
// rounding moves a phase by some 1e-16 of a turn, so between two takings
// they move by less than 1e-13 and the power by less than that.
constexpr std::size_t fresh_every = 256;

}  // namespace

std::vector<double> generalised_lomb_scargle(std::span<const double> times, std::span<const double> values,
                                             std::span<const double> weights, const FrequencyGrid& grid) {
  assert(times.size() >= 2 && times.size() == values.size() && times.size() == weights.size());
  const Prepared p = prepared(times, values, weights);
  const std::size_t n = p.times.size();
  // Each point's phase, and the rotation that carries it to the next
  // frequency of the grid.
  std::vector<double> cosine(n), sine(n), turn_cosine(n), turn_sine(n);
  for (std::size_t i = 0; i < n; ++i) {
    const math::SineCosine turn = math::sine_cosine_of_turns(grid.step * p.times[i]);
    turn_cosine[i] = turn.cosine;
    turn_sine[i] = turn.sine;
  }
  std::vector<double> powers(grid.count);
  for (std::size_t k = 0; k < grid.count; ++k) {
    if (k % fresh_every == 0) {
      const double frequency = grid.frequency(k);
      for (std::size_t i = 0; i < n; ++i) {
        const math::SineCosine phase = math::sine_cosine_of_turns(frequency * p.times[i]);
        cosine[i] = phase.cosine;
        sine[i] = phase.sine;
      }
    }
    Sums sums;
    for (std::size_t i = 0; i < n; ++i) {
      const double c = cosine[i], s = sine[i];
      sums.add(p.weights[i], p.weighted_values[i], c, s);
      cosine[i] = c * turn_cosine[i] - s * turn_sine[i];
      sine[i] = s * turn_cosine[i] + c * turn_sine[i];
    }
    powers[k] = sums.power(p.variance);
  }
  return powers;
}

double generalised_lomb_scargle_at(std::span<const double> times, std::span<const double> values,
                                   std::span<const double> weights, double frequency) {
  const Prepared p = prepared(times, values, weights);
  Sums sums;
  for (std::size_t i = 0; i < p.times.size(); ++i) {
    const math::SineCosine phase = math::sine_cosine_of_turns(frequency * p.times[i]);
    sums.add(p.weights[i], p.weighted_values[i], phase.cosine, phase.sine);
  }
  return sums.power(p.variance);
}

std::vector<std::size_t> highest_peaks(std::span<const double> powers, std::size_t count) {
  std::vector<std::size_t> peaks;
  for (std::size_t k = 0; k < powers.size(); ++k) {
    const bool above_left = k == 0 || powers[k] > powers[k - 1];
    const bool not_below_right = k + 1 == powers.size() || powers[k] >= powers[k + 1];
    if (above_left && not_below_right) peaks.push_back(k);
  }
  std::stable_sort(peaks.begin(), peaks.end(), [&](std::size_t a, std::size_t b) { return powers[a] > powers[b]; });
  if (peaks.size() > count) peaks.resize(count);
  return peaks;
}

}  // namespace eb_com
