#include "eb-com-q/mass_ratio_fit.hpp"

#include <cmath>

#include "math/distributions.hpp"

namespace eb_com {
namespace {

MassRatioFailure failure_of(LineFitFailure failure) {
  switch (failure) {
    case LineFitFailure::none:
      return MassRatioFailure::none;
    case LineFitFailure::too_few_points:
      return MassRatioFailure::too_few_points;
    case LineFitFailure::x_constant:
      return MassRatioFailure::v2_constant;
    case LineFitFailure::upright:
      return MassRatioFailure::upright;
    case LineFitFailure::out_of_range:
      break;
  }
  return MassRatioFailure::out_of_range;
}

// A point's residual (in units of its own errors), judged against the
// others: where the errors are given, the residual of a line fitted
// without the point has 1 / (1 - leverage) times its variance, so that the
// residual over the root of 1 - leverage is a standard normal; without
// errors the scale is also the other points' scatter, by the identity that
// takes the point's share out of the chi-square, and the quotient is
// Student's t on one degree of freedom fewer.
double judged_residual(double residual, double leverage, const LineFit& line, bool errors_given) {
  const double spread = 1 - leverage;
  if (residual == 0 || !(spread > 0)) return 0;
  const double deleted = residual / std::sqrt(spread);
  if (errors_given) return deleted;
  const double others = line.degrees_of_freedom() - 1;
  // With one degree of freedom the others leave no scatter to judge by:
  // the deviation against the whole's, where there is any.
  if (others < 1) return line.chi_square > 0 ? deleted / std::sqrt(line.reduced_chi_square()) : 0;
  const double rest = line.chi_square - deleted * deleted;
  return math::normal_equivalent_of_t(rest > 0 ? deleted / std::sqrt(rest / others) : deleted * 1e300, others);
}

}  // namespace

LinePoint line_point(const VelocityPoint& p) { return {p.velocity2, p.velocity1, p.error2, p.error1, p.set}; }

double deviation_from(const MassRatioFit& fit, const VelocityPoint& reading) {
  const LinePoint point = line_point(reading);
  const double residual = fit.line.normalized_residual(point);
  if (residual == 0) return 0;
  // A new point's residual has 1 + its leverage times its own variance.
  const double deleted = residual / std::sqrt(1 + fit.line.leverage(point));
  if (fit.errors_given) return deleted;
  return math::normal_equivalent_of_t(deleted / std::sqrt(fit.line.reduced_chi_square()),
                                      fit.line.degrees_of_freedom());
}

ScatterVerdict scatter_against_errors(const MassRatioFit& fit) {
  const double spread = 3 * std::sqrt(2 / fit.line.degrees_of_freedom());
  if (fit.reduced_chi_square > 1 + spread) return ScatterVerdict::more_than_promised;
  if (fit.reduced_chi_square < 1 - spread) return ScatterVerdict::less_than_promised;
  return ScatterVerdict::as_promised;
}

MassRatioResult fit_mass_ratio(std::span<const VelocityPoint> points, bool errors_given, std::size_t set_count) {
  std::vector<LinePoint> line_points;
  line_points.reserve(points.size());
  for (const VelocityPoint& p : points) line_points.push_back(line_point(p));
  const LineFitResult line = fit_line(line_points, set_count);
  MassRatioResult result;
  result.failure = failure_of(line.failure);
  if (result.failure != MassRatioFailure::none) return result;
  const LineFit& fit = line.fit;
  if (!(fit.slope < 0)) {
    result.failure = MassRatioFailure::not_positive;
    return result;
  }
  // Without errors the scatter about the line is their measure.
  const double variance_scale = errors_given ? 1 : fit.reduced_chi_square();
  const double deviation_scale = std::sqrt(variance_scale);
  MassRatioFit& fitted = result.fit;
  fitted.count = fit.count;
  fitted.reduced_chi_square = fit.reduced_chi_square();
  fitted.mass_ratio = -fit.slope;
  fitted.mass_ratio_error = fit.slope_error * deviation_scale;
  // gamma = c + (h - c) / (1 + q) from the line's height h at its centre c,
  // which is uncorrelated with the slope: from the intercept at v2 = 0 the
  // terms of its error would cancel where gamma is large beside the
  // velocities' spread.
  const double one_plus_q = 1 - fit.slope;
  const double slope_variance = fit.slope_error * fit.slope_error;
  const GroupLine& first = fit.groups[0];
  for (const GroupLine& set : fit.groups) {
    const double lift = set.centre_height - set.centre_x;
    SetGamma& gamma = fitted.sets.emplace_back();
    gamma.count = set.count;
    gamma.gamma = set.centre_x + lift / one_plus_q;
    const double by_slope = lift / (one_plus_q * one_plus_q);
    gamma.gamma_error = std::sqrt((set.centre_height_error * set.centre_height_error / (one_plus_q * one_plus_q) +
                                   by_slope * by_slope * slope_variance) *
                                  variance_scale);
    // The offset's error: both heights and the slope they share.
    const double first_lift = first.centre_height - first.centre_x;
    const double offset_by_slope = (lift - first_lift) / (one_plus_q * one_plus_q);
    gamma.offset = gamma.gamma - (first.centre_x + first_lift / one_plus_q);
    gamma.offset_error = &set == &first ? 0
                                        : std::sqrt(((set.centre_height_error * set.centre_height_error +
                                                      first.centre_height_error * first.centre_height_error) /
                                                         (one_plus_q * one_plus_q) +
                                                     offset_by_slope * offset_by_slope * slope_variance) *
                                                    variance_scale);
  }
  fitted.gamma = fitted.sets[0].gamma;
  fitted.gamma_error = fitted.sets[0].gamma_error;
  fitted.line = fit;
  fitted.errors_given = errors_given;
  fitted.residuals.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const LinePoint point = line_point(points[i]);
    const double residual = judged_residual(fit.normalized_residual(point), fit.leverage(point), fit, errors_given);
    fitted.residuals.push_back(residual);
    if (is_outlying(residual)) fitted.outlying_lines.push_back(points[i].line);
  }
  return result;
}

}  // namespace eb_com
