// The best straight line through points with errors in both coordinates,
// by York, Evensen, Martinez and De Basabe Delgado, "Unified equations for
// the slope, intercept, and standard errors of the best straight line",
// Am. J. Phys. 72, 367 (2004), the errors of x and y uncorrelated. An
// ordinary least-squares fit of y on x would be biased by the errors of x.
#pragma once

#include <cstddef>
#include <span>

namespace eb_com {

struct LinePoint {
  double x;
  double y;
  double error_x;  // standard deviations, > 0 (one of the two may be 0)
  double error_y;
};

struct LineFit {
  double slope = 0;
  double intercept = 0;
  // York's standard errors and the covariance of intercept and slope, as
  // the errors of the points promise them.
  double slope_error = 0;
  double intercept_error = 0;
  double covariance = 0;
  // The weighted sum of the squared residuals the fit makes least.
  double chi_square = 0;
  std::size_t count = 0;

  double reduced_chi_square() const noexcept { return chi_square / static_cast<double>(count - 2); }
  // A point's distance from the line in standard deviations of its own
  // errors, signed as y lies above or below.
  double normalized_residual(const LinePoint& point) const noexcept;
};

enum class LineFitFailure {
  none,
  too_few_points,  // fewer than three: no error could be told
  x_constant,      // every x the same: the line would stand upright
  no_convergence,  // the slope's iteration did not settle
  out_of_range,    // the sums overflowed or vanished
};

struct LineFitResult {
  LineFit fit;
  LineFitFailure failure = LineFitFailure::none;
};

LineFitResult fit_line(std::span<const LinePoint> points);

}  // namespace eb_com
