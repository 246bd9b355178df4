// The best straight line through points with errors in both coordinates,
// by York, Evensen, Martinez and De Basabe Delgado, "Unified equations for
// the slope, intercept, and standard errors of the best straight line",
// Am. J. Phys. 72, 367 (2004), the errors of x and y uncorrelated. An
// ordinary least-squares fit of y on x would be biased by the errors of x.
//
// The points may fall into groups that share the slope but each have an
// intercept of their own (measurements of one relation by instruments whose
// zero points differ), and the line's height may also follow functions the
// caller gives for each point, such as a drift in time: y = slope x +
// intercept of the point's group + the sum of coefficient k times function
// k. One group and no function is York's line.
//
// The fit is the least chi-square, the weighted squares of the points'
// distances from the line: at each slope the heights that fit best are
// solved for, and the slope is where the chi-square so found is least
// over every slope there is, not merely a local least (York's iteration can
// settle on one, or circle without settling).
#pragma once

#include <cstddef>
#include <memory>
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
  double intercept = 0;  // where x and every function are 0
  double intercept_error = 0;
  double covariance = 0;  // of the intercept and the slope
  // The weighted centre of the group's adjusted x (and of its functions),
  // and the line's height there: unlike the intercept, the height is
  // uncorrelated with the slope and the coefficients, so errors of what the
  // line gives far from x = 0 are best taken from it.
  double centre_x = 0;
  std::vector<double> centre_functions;
  double centre_height = 0;
  double centre_height_error = 0;
  std::size_t count = 0;
};

struct LineFit {
  double slope = 0;
  // York's standard error, as the errors of the points promise it.
  double slope_error = 0;
  std::vector<GroupLine> groups;
  std::vector<double> coefficients;  // of the functions, in their order
  // The covariance of the slope and the coefficients, in that order: a
  // square of 1 + functions, row by row.
  std::vector<double> covariance;
  // The weighted sum of the squared residuals the fit makes least.
  double chi_square = 0;
  std::size_t count = 0;

  double degrees_of_freedom() const noexcept {
    return static_cast<double>(count - 1 - groups.size() - coefficients.size());
  }
  double reduced_chi_square() const noexcept { return chi_square / degrees_of_freedom(); }
  // A point's distance from its group's line in standard deviations of its
  // own errors, signed as y lies above or below; functions holds its values
  // of the fit's functions.
  double normalized_residual(const LinePoint& point, std::span<const double> functions = {}) const noexcept;
  // How much a point pulls the line towards itself (its leverage, 0 to 1):
  // its residual's variance is 1 less this, in units of its own.
  double leverage(const LinePoint& point, std::span<const double> functions = {}) const noexcept;
};

enum class LineFitFailure {
  none,
  too_few_points,  // not one degree of freedom left, or a group without a point
  x_constant,      // every x of every group the same: the lines would stand upright
  upright,         // the least chi-square is where the lines stand upright: there is no slope
  out_of_range,    // the sums overflowed or vanished
};

struct LineFitResult {
  LineFit fit;
  LineFitFailure failure = LineFitFailure::none;
};

// The line whose chi-square is least over every slope.
LineFitResult fit_line(std::span<const LinePoint> points, std::size_t group_count = 1);

// The line whose height also follows the functions: functions holds each
// point's values of them in a row, function_count to a row. The least
// chi-square is sought from start_slope (a line's, fitted without them).
LineFitResult fit_line_with_functions(std::span<const LinePoint> points, std::size_t group_count,
                                      std::span<const double> functions, std::size_t function_count,
                                      double start_slope);

// At a slope given, the heights (each group's, and the functions'
// coefficients) that fit best, and what they leave: for fits of further
// parameters of the functions beside the slope. Each point's residual in
// standard deviations of its own errors, in the points' order.
struct SlopeProfile {
  std::vector<double> residuals;
  std::vector<double> coefficients;
  double chi_square = 0;
};

// The profiles of one set of points at many slopes and values of the
// functions, the points gathered by group once.
class SlopeProfiler {
 public:
  SlopeProfiler(std::span<const LinePoint> points, std::size_t group_count, std::size_t function_count);
  ~SlopeProfiler();
  SlopeProfiler(const SlopeProfiler&) = delete;
  SlopeProfiler& operator=(const SlopeProfiler&) = delete;

  // functions: each point's values, function_count to a row, in the
  // points' order. Valid until the next call.
  const SlopeProfile& at(std::span<const double> functions, double slope);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace eb_com
