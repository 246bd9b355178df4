// The best straight line through points with errors in both coordinates,
// by York, Evensen, Martinez and De Basabe Delgado, "Unified equations for
// the slope, intercept, and standard errors of the best straight line",
// Am. J. Phys. 72, 367 (2004), the errors of x and y uncorrelated. An
// ordinary least-squares fit of y on x would be biased by the errors of x.
//
// The points may fall into groups that share the slope but each have an
// intercept of their own (measurements of one relation by instruments whose
// zero points differ): the same least squares, each group's sums taken
// about its own weighted centre. One group is York's line.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace eb_com {

struct LinePoint {
  double x;
  double y;
  double error_x;  // standard deviations, > 0 (one of the two may be 0)
  double error_y;
  std::size_t group = 0;  // from 0 to the number of groups less one
};

// One group's line: the common slope, and an intercept of its own.
struct GroupLine {
  double intercept = 0;
  double intercept_error = 0;
  double covariance = 0;  // of the intercept and the slope
  // The weighted centre of the group's adjusted x, and the line's height
  // there: unlike the intercept, the height is uncorrelated with the slope,
  // so errors of what the line gives far from x = 0 are best taken from it.
  double centre_x = 0;
  double centre_height = 0;
  double centre_height_error = 0;
  std::size_t count = 0;
};

struct LineFit {
  double slope = 0;
  // York's standard error, as the errors of the points promise it.
  double slope_error = 0;
  std::vector<GroupLine> groups;
  // The weighted sum of the squared residuals the fit makes least.
  double chi_square = 0;
  std::size_t count = 0;

  // Per degree of freedom: the points less the slope and the intercepts.
  double reduced_chi_square() const noexcept { return chi_square / static_cast<double>(count - 1 - groups.size()); }
  // A point's distance from its group's line in standard deviations of its
  // own errors, signed as y lies above or below.
  double normalized_residual(const LinePoint& point) const noexcept;
};

enum class LineFitFailure {
  none,
  too_few_points,  // not one degree of freedom left, or a group without a point
  x_constant,      // every x of every group the same: the lines would stand upright
  no_convergence,  // the slope did not settle
  out_of_range,    // the sums overflowed or vanished
};

struct LineFitResult {
  LineFit fit;
  LineFitFailure failure = LineFitFailure::none;
};

LineFitResult fit_line(std::span<const LinePoint> points, std::size_t group_count = 1);

}  // namespace eb_com
