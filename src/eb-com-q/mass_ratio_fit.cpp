#include "eb-com-q/mass_ratio_fit.hpp"

#include <cmath>

#include "line_fit/york_line_fit.hpp"

namespace eb_com {
namespace {

LinePoint line_point(const VelocityPoint& p) { return {p.velocity2, p.velocity1, p.error2, p.error1}; }

MassRatioFailure failure_of(LineFitFailure failure) {
  switch (failure) {
    case LineFitFailure::none:
      return MassRatioFailure::none;
    case LineFitFailure::too_few_points:
      return MassRatioFailure::too_few_points;
    case LineFitFailure::x_constant:
      return MassRatioFailure::v2_constant;
    case LineFitFailure::no_convergence:
      return MassRatioFailure::no_convergence;
    case LineFitFailure::out_of_range:
      break;
  }
  return MassRatioFailure::out_of_range;
}

}  // namespace

MassRatioResult fit_mass_ratio(std::span<const VelocityPoint> points, bool errors_given) {
  std::vector<LinePoint> line_points;
  line_points.reserve(points.size());
  for (const VelocityPoint& p : points) line_points.push_back(line_point(p));
  const LineFitResult line = fit_line(line_points);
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
  MassRatioFit& q = result.fit;
  q.count = fit.count;
  q.reduced_chi_square = fit.reduced_chi_square();
  q.mass_ratio = -fit.slope;
  q.mass_ratio_error = fit.slope_error * deviation_scale;
  // gamma = intercept / (1 - slope); its variance from those of intercept
  // and slope and their covariance, to first order.
  const double weight_sum = 1 - fit.slope;
  q.gamma = fit.intercept / weight_sum;
  const double by_intercept = 1 / weight_sum;
  const double by_slope = fit.intercept / (weight_sum * weight_sum);
  const double gamma_variance = by_intercept * by_intercept * fit.intercept_error * fit.intercept_error +
                                by_slope * by_slope * fit.slope_error * fit.slope_error +
                                2 * by_intercept * by_slope * fit.covariance;
  q.gamma_error = std::sqrt(std::fmax(gamma_variance, 0) * variance_scale);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double off = std::fabs(fit.normalized_residual(line_points[i])) / deviation_scale;
    if (off > MassRatioFit::outlier_limit) q.outlying_lines.push_back(points[i].line);
  }
  return result;
}

}  // namespace eb_com
