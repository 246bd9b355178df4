// The generalised Lomb-Scargle periodogram (Zechmeister and Kuerster,
// A&A 496, 577, 2009): at each frequency, how much of the weighted variance
// of a series about its mean a sine wave of that frequency with a mean of
// its own (floating) takes away, from 0 to 1. Exact at every frequency: the
// sums of its formula over the points, the phases of a grid's frequencies
// carried from one to the next by rotation and taken afresh now and then,
// so that no error gathers.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace eb_com {

// Frequencies first, first + step, ... count of them, in cycles per unit of
// the times.
struct FrequencyGrid {
  double first = 0;
  double step = 0;
  std::size_t count = 0;

  double frequency(std::size_t index) const noexcept { return first + step * static_cast<double>(index); }
  double last() const noexcept { return frequency(count - 1); }
};

// The power at each frequency of the grid, for values at times with weights
// (1 / their variance). At least 2 points; every weight above 0.
std::vector<double> generalised_lomb_scargle(std::span<const double> times, std::span<const double> values,
                                             std::span<const double> weights, const FrequencyGrid& grid);

// The power at one frequency, evaluated directly: what the grid's is held to.
double generalised_lomb_scargle_at(std::span<const double> times, std::span<const double> values,
                                   std::span<const double> weights, double frequency);

// The grid's local peaks, highest first, at most count of them.
std::vector<std::size_t> highest_peaks(std::span<const double> powers, std::size_t count);

}  // namespace eb_com
