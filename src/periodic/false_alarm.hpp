// How often noise alone would give a periodogram's highest peak: Baluev's
// analytic bound (MNRAS 385, 1279, 2008) for the generalised Lomb-Scargle
// power of a series with a floating mean, weights and unknown noise scale,
// over the frequencies up to the grid's highest. An upper bound, close
// where the probability is small.
#pragma once

#include <span>

namespace eb_com {

// The probability that noise gives a power of at least power anywhere up to
// highest_frequency, for a series at times with weights (1 / variance).
double false_alarm_probability(double power, double highest_frequency, std::span<const double> times,
                               std::span<const double> weights);

// The power whose false-alarm probability is probability: the levels a
// periodogram's picture marks.
double power_at_false_alarm(double probability, double highest_frequency, std::span<const double> times,
                            std::span<const double> weights);

}  // namespace eb_com
