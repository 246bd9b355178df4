#include "line_fit/york_line_fit.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eb_com {
namespace {

// The weight of a point for a slope: 1 / the variance of y - slope * x.
double weight_of(const LinePoint& p, double slope) noexcept {
  return 1 / (p.error_y * p.error_y + slope * slope * p.error_x * p.error_x);
}

struct WeightedMeans {
  double weight_sum = 0;
  double x = 0;
  double y = 0;
};

WeightedMeans weighted_means(std::span<const LinePoint> points, double slope) noexcept {
  WeightedMeans means;
  for (const LinePoint& p : points) {
    const double w = weight_of(p, slope);
    means.weight_sum += w;
    means.x += w * p.x;
    means.y += w * p.y;
  }
  means.x /= means.weight_sum;
  means.y /= means.weight_sum;
  return means;
}

// York's beta: how far the point's adjusted x lies from its observed one,
// seen from the weighted mean.
double beta_of(const LinePoint& p, double slope, const WeightedMeans& means) noexcept {
  return weight_of(p, slope) *
         ((p.x - means.x) * p.error_y * p.error_y + slope * (p.y - means.y) * p.error_x * p.error_x);
}

// York's step: the slope that the weights and betas of the last one give.
double next_slope(std::span<const LinePoint> points, double slope) noexcept {
  const WeightedMeans means = weighted_means(points, slope);
  double numerator = 0, denominator = 0;
  for (const LinePoint& p : points) {
    const double wb = weight_of(p, slope) * beta_of(p, slope, means);
    numerator += wb * (p.y - means.y);
    denominator += wb * (p.x - means.x);
  }
  return numerator / denominator;
}

// The least-squares slope of y on x, where the iteration starts; NaN where
// every x is the same.
double ordinary_slope(std::span<const LinePoint> points) noexcept {
  double mean_x = 0, mean_y = 0;
  for (const LinePoint& p : points) mean_x += p.x, mean_y += p.y;
  mean_x /= static_cast<double>(points.size());
  mean_y /= static_cast<double>(points.size());
  double sxx = 0, sxy = 0;
  for (const LinePoint& p : points) {
    sxx += (p.x - mean_x) * (p.x - mean_x);
    sxy += (p.x - mean_x) * (p.y - mean_y);
  }
  return sxx > 0 ? sxy / sxx : NAN;
}

LineFit finish_fit(std::span<const LinePoint> points, double slope) noexcept {
  LineFit fit;
  fit.slope = slope;
  fit.count = points.size();
  const WeightedMeans means = weighted_means(points, slope);
  fit.intercept = means.y - slope * means.x;
  // The adjusted points' weighted mean x and spread give the errors.
  double adjusted_mean = 0;
  for (const LinePoint& p : points) adjusted_mean += weight_of(p, slope) * (means.x + beta_of(p, slope, means));
  adjusted_mean /= means.weight_sum;
  double spread = 0;
  for (const LinePoint& p : points) {
    const double u = means.x + beta_of(p, slope, means) - adjusted_mean;
    spread += weight_of(p, slope) * u * u;
  }
  const double slope_variance = 1 / spread;
  fit.slope_error = std::sqrt(slope_variance);
  fit.intercept_error = std::sqrt(1 / means.weight_sum + adjusted_mean * adjusted_mean * slope_variance);
  fit.covariance = -adjusted_mean * slope_variance;
  for (const LinePoint& p : points) {
    const double r = p.y - fit.intercept - slope * p.x;
    fit.chi_square += weight_of(p, slope) * r * r;
  }
  return fit;
}

constexpr int max_iterations = 200;

}  // namespace

double LineFit::normalized_residual(const LinePoint& point) const noexcept {
  return (point.y - intercept - slope * point.x) * std::sqrt(weight_of(point, slope));
}

LineFitResult fit_line(std::span<const LinePoint> input) {
  LineFitResult result;
  if (input.size() < 3) {
    result.failure = LineFitFailure::too_few_points;
    return result;
  }
  // The coordinates and the errors each scaled by a power of two, so
  // exactly, towards 1: the squares of velocities near the largest doubles
  // would overflow, those of the least vanish, and errors of 1 beside
  // velocities of 1e300 would weigh past the largest double. The slope and
  // intercept do not change with either scale; the errors and chi-square
  // are scaled back below.
  double largest_coordinate = 0, largest_error = 0;
  for (const LinePoint& p : input) {
    largest_coordinate = std::max({largest_coordinate, std::fabs(p.x), std::fabs(p.y)});
    largest_error = std::max({largest_error, p.error_x, p.error_y});
  }
  int coordinate_exponent = 0, error_exponent = 0;
  std::frexp(largest_coordinate, &coordinate_exponent);
  std::frexp(largest_error, &error_exponent);
  std::vector<LinePoint> points(input.begin(), input.end());
  for (LinePoint& p : points) {
    p = {std::ldexp(p.x, -coordinate_exponent), std::ldexp(p.y, -coordinate_exponent),
         std::ldexp(p.error_x, -error_exponent), std::ldexp(p.error_y, -error_exponent)};
  }

  double slope = ordinary_slope(points);
  if (std::isnan(slope)) {
    result.failure = LineFitFailure::x_constant;
    return result;
  }
  // Each step moves the slope by less as it nears the solution: settled when
  // a step is below 1e-14 of the slope, some fifty units in its last place,
  // whatever the slope's size.
  int iteration = 0;
  for (;; ++iteration) {
    const double next = next_slope(points, slope);
    if (!std::isfinite(next) || iteration == max_iterations) {
      result.failure = std::isfinite(next) ? LineFitFailure::no_convergence : LineFitFailure::out_of_range;
      return result;
    }
    const bool settled = std::fabs(next - slope) <= 1e-14 * (1 + std::fabs(next));
    slope = next;
    if (settled) break;
  }
  LineFit fit = finish_fit(points, slope);
  // The scaled errors are 2^(coordinate - error exponent) times the true
  // ones in the scaled coordinates: the slope's error grows with them, the
  // intercept's with the errors alone, the chi-square falls as their square.
  const int relative = coordinate_exponent - error_exponent;
  fit.intercept = std::ldexp(fit.intercept, coordinate_exponent);
  fit.slope_error = std::ldexp(fit.slope_error, -relative);
  fit.intercept_error = std::ldexp(fit.intercept_error, error_exponent);
  fit.covariance = std::ldexp(fit.covariance, error_exponent - relative);
  fit.chi_square = std::ldexp(fit.chi_square, 2 * relative);
  if (!std::isfinite(fit.intercept) || !std::isfinite(fit.intercept_error) || !std::isfinite(fit.slope_error) ||
      !std::isfinite(fit.chi_square)) {
    result.failure = LineFitFailure::out_of_range;
    return result;
  }
  result.fit = fit;
  return result;
}

}  // namespace eb_com
