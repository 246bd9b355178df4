// A straight line with errors in both coordinates whose height follows a
// periodic signal of time: y = slope x + intercept of the point's group +
// A f1(t) + B f2(t), a sine wave (f1 = cos 2 pi t / P, f2 = sin 2 pi t / P)
// or an eccentric orbit's curve (f1 = cos nu + e, f2 = -sin nu, nu the true
// anomaly at t for a period P, a time of periastron T and an eccentricity
// e). The slope, the heights and the signal's own parameters fitted
// together, by the least chi-square: the heights solved for at each slope
// and set of parameters, those found by Levenberg and Marquardt's damped
// steps.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "line_fit/york_line_fit.hpp"

namespace eb_com {

enum class PeriodicShape { sinusoid, keplerian };

// The signal's own parameters: the period, then for the orbit the time of
// periastron and the eccentricity (kept within [0, max_eccentricity]).
inline constexpr double max_eccentricity = 0.95;
std::size_t parameter_count(PeriodicShape shape) noexcept;

struct PeriodicFit {
  LineFit line;                    // its coefficients are A and B
  std::vector<double> parameters;  // P[, T, e]
  // The covariance of the slope, A, B and the parameters, in that order:
  // a square of 3 + parameters, row by row.
  std::vector<double> covariance;
  double chi_square = 0;
};

struct PeriodicFitResult {
  PeriodicFit fit;
  LineFitFailure failure = LineFitFailure::none;
};

// From a start: the slope (a line's), and the parameters. times holds each
// point's time, best measured from near the points' middle.
PeriodicFitResult fit_periodic_height(std::span<const LinePoint> points, std::size_t group_count,
                                      std::span<const double> times, PeriodicShape shape, std::span<const double> start,
                                      double start_slope);

// The functions f1 and f2 of the shape at each time, two to a row.
std::vector<double> periodic_functions(std::span<const double> times, PeriodicShape shape,
                                       std::span<const double> parameters);

}  // namespace eb_com
