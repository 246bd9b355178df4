#include "line_fit/york_line_fit.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace eb_com {
namespace {

// The weight of a point for a slope: 1 / the variance of y - slope * x.
double weight_of(const LinePoint& p, double slope) noexcept {
  return 1 / (p.error_y * p.error_y + slope * slope * p.error_x * p.error_x);
}

// A group's weighted centre for a slope, through which its line passes.
struct Centre {
  double weight_sum = 0;
  double x = 0;
  double y = 0;
};

std::vector<Centre> centres_of(std::span<const LinePoint> points, std::size_t group_count, double slope) {
  std::vector<Centre> centres(group_count);
  for (const LinePoint& p : points) {
    const double w = weight_of(p, slope);
    Centre& c = centres[p.group];
    c.weight_sum += w;
    c.x += w * p.x;
    c.y += w * p.y;
  }
  for (Centre& c : centres) {
    c.x /= c.weight_sum;
    c.y /= c.weight_sum;
  }
  return centres;
}

// York's beta: how far the point's adjusted x lies from its observed one,
// seen from its group's centre.
double beta_of(const LinePoint& p, double slope, const Centre& c) noexcept {
  return weight_of(p, slope) * ((p.x - c.x) * p.error_y * p.error_y + slope * (p.y - c.y) * p.error_x * p.error_x);
}

// York's step: the slope that the weights and betas of the last one give.
double next_slope(std::span<const LinePoint> points, std::size_t group_count, double slope) {
  const std::vector<Centre> centres = centres_of(points, group_count, slope);
  double numerator = 0, denominator = 0;
  for (const LinePoint& p : points) {
    const Centre& c = centres[p.group];
    const double wb = weight_of(p, slope) * beta_of(p, slope, c);
    numerator += wb * (p.y - c.y);
    denominator += wb * (p.x - c.x);
  }
  return numerator / denominator;
}

// What the fit makes least: the weighted squares of the points' distances
// from their groups' lines of this slope.
double chi_square_of(std::span<const LinePoint> points, std::size_t group_count, double slope) {
  const std::vector<Centre> centres = centres_of(points, group_count, slope);
  double sum = 0;
  for (const LinePoint& p : points) {
    const Centre& c = centres[p.group];
    const double r = p.y - c.y - slope * (p.x - c.x);
    sum += weight_of(p, slope) * r * r;
  }
  return sum;
}

// The least-squares slope of y on x within the groups, where the iteration
// starts; NaN where every group's x are all the same.
double ordinary_slope(std::span<const LinePoint> points, std::size_t group_count) {
  std::vector<Centre> means(group_count);
  for (const LinePoint& p : points) {
    Centre& m = means[p.group];
    m.weight_sum += 1, m.x += p.x, m.y += p.y;
  }
  for (Centre& m : means) m.x /= m.weight_sum, m.y /= m.weight_sum;
  double sxx = 0, sxy = 0;
  for (const LinePoint& p : points) {
    const Centre& m = means[p.group];
    sxx += (p.x - m.x) * (p.x - m.x);
    sxy += (p.x - m.x) * (p.y - m.y);
  }
  return sxx > 0 ? sxy / sxx : NAN;
}

constexpr int max_iterations = 100;

// York's iteration from start until a step moves the slope by less than
// 1e-14 of it, some fifty units in its last place whatever its size; NaN
// where it does not settle, infinity where the sums overflow.
double iterated_slope(std::span<const LinePoint> points, std::size_t group_count, double start) {
  double slope = start;
  for (int iteration = 0; iteration < max_iterations; ++iteration) {
    const double next = next_slope(points, group_count, slope);
    if (!std::isfinite(next)) return INFINITY;
    const bool settled = std::fabs(next - slope) <= 1e-14 * (1 + std::fabs(next));
    slope = next;
    if (settled) return slope;
  }
  return NAN;
}

// Where the iteration does not settle (with x and y weakly correlated it
// can circle the solution rather than close in), the least chi-square is
// sought directly, over the slope's angle, which spans every slope in a
// bounded interval: the least of a grid, then golden sections of the cells
// beside it down to the angle's last bits.
double least_chi_square_slope(std::span<const LinePoint> points, std::size_t group_count) {
  constexpr double pi = std::numbers::pi;
  constexpr int cells = 720;
  const auto chi_square_at = [&](double angle) { return chi_square_of(points, group_count, std::tan(angle)); };
  double best_angle = 0, best = INFINITY;
  for (int i = 0; i < cells; ++i) {
    const double angle = -pi / 2 + pi * (i + 0.5) / cells;
    if (const double value = chi_square_at(angle); value < best) best = value, best_angle = angle;
  }
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double low = best_angle - pi / cells, high = best_angle + pi / cells;
  double left = high - ratio * (high - low), right = low + ratio * (high - low);
  double at_left = chi_square_at(left), at_right = chi_square_at(right);
  for (int step = 0; step < 200 && high - low > 1e-15 * (1 + std::fabs(low)); ++step) {
    if (at_left <= at_right) {
      high = right, right = left, at_right = at_left;
      left = high - ratio * (high - low), at_left = chi_square_at(left);
    } else {
      low = left, left = right, at_left = at_right;
      right = low + ratio * (high - low), at_right = chi_square_at(right);
    }
  }
  return std::tan((low + high) / 2);
}

LineFit finish_fit(std::span<const LinePoint> points, std::size_t group_count, double slope) {
  LineFit fit;
  fit.slope = slope;
  fit.count = points.size();
  const std::vector<Centre> centres = centres_of(points, group_count, slope);
  // The adjusted points' weighted centres and spread give the errors.
  std::vector<double> adjusted_centre(group_count, 0);
  for (const LinePoint& p : points) {
    const Centre& c = centres[p.group];
    adjusted_centre[p.group] += weight_of(p, slope) * (c.x + beta_of(p, slope, c));
  }
  for (std::size_t g = 0; g < group_count; ++g) adjusted_centre[g] /= centres[g].weight_sum;
  double spread = 0;
  for (const LinePoint& p : points) {
    const Centre& c = centres[p.group];
    const double u = c.x + beta_of(p, slope, c) - adjusted_centre[p.group];
    spread += weight_of(p, slope) * u * u;
  }
  const double slope_variance = 1 / spread;
  fit.slope_error = std::sqrt(slope_variance);
  fit.groups.resize(group_count);
  for (std::size_t g = 0; g < group_count; ++g) {
    GroupLine& line = fit.groups[g];
    const double centre = adjusted_centre[g];
    line.intercept = centres[g].y - slope * centres[g].x;
    line.intercept_error = std::sqrt(1 / centres[g].weight_sum + centre * centre * slope_variance);
    line.covariance = -centre * slope_variance;
    line.centre_x = centre;
    line.centre_height = line.intercept + slope * centre;
    line.centre_height_error = std::sqrt(1 / centres[g].weight_sum);
  }
  for (const LinePoint& p : points) {
    ++fit.groups[p.group].count;
    const double r = p.y - fit.groups[p.group].intercept - slope * p.x;
    fit.chi_square += weight_of(p, slope) * r * r;
  }
  return fit;
}

}  // namespace

double LineFit::normalized_residual(const LinePoint& point) const noexcept {
  return (point.y - groups[point.group].intercept - slope * point.x) * std::sqrt(weight_of(point, slope));
}

LineFitResult fit_line(std::span<const LinePoint> input, std::size_t group_count) {
  LineFitResult result;
  std::vector<std::size_t> counts(group_count, 0);
  for (const LinePoint& p : input) ++counts[p.group];
  if (input.size() < group_count + 2 || std::count(counts.begin(), counts.end(), 0) != 0) {
    result.failure = LineFitFailure::too_few_points;
    return result;
  }
  // The coordinates and the errors each scaled by a power of two, so
  // exactly, towards 1: the squares of velocities near the largest doubles
  // would overflow, those of the least vanish, and errors of 1 beside
  // velocities of 1e300 would weigh past the largest double. The slope and
  // intercepts do not change with either scale; the errors and chi-square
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
         std::ldexp(p.error_x, -error_exponent), std::ldexp(p.error_y, -error_exponent), p.group};
  }

  const double start = ordinary_slope(points, group_count);
  if (std::isnan(start)) {
    result.failure = LineFitFailure::x_constant;
    return result;
  }
  double slope = iterated_slope(points, group_count, start);
  if (std::isnan(slope)) {
    // Closer in, the iteration may settle after all; where it still
    // circles, the least chi-square stands.
    const double least = least_chi_square_slope(points, group_count);
    const double polished = iterated_slope(points, group_count, least);
    slope = std::isnan(polished) ? least : polished;
  }
  if (!std::isfinite(slope)) {
    result.failure = LineFitFailure::out_of_range;
    return result;
  }
  LineFit fit = finish_fit(points, group_count, slope);
  // The scaled errors are 2^(coordinate - error exponent) times the true
  // ones in the scaled coordinates: the slope's error grows with them, the
  // heights' errors with the errors alone, the chi-square falls as their
  // square.
  const int relative = coordinate_exponent - error_exponent;
  fit.slope_error = std::ldexp(fit.slope_error, -relative);
  fit.chi_square = std::ldexp(fit.chi_square, 2 * relative);
  bool finite = std::isfinite(fit.slope_error) && std::isfinite(fit.chi_square);
  for (GroupLine& line : fit.groups) {
    line.intercept = std::ldexp(line.intercept, coordinate_exponent);
    line.intercept_error = std::ldexp(line.intercept_error, error_exponent);
    line.covariance = std::ldexp(line.covariance, error_exponent - relative);
    line.centre_x = std::ldexp(line.centre_x, coordinate_exponent);
    line.centre_height = std::ldexp(line.centre_height, coordinate_exponent);
    line.centre_height_error = std::ldexp(line.centre_height_error, error_exponent);
    finite = finite && std::isfinite(line.intercept) && std::isfinite(line.intercept_error) &&
             std::isfinite(line.centre_height);
  }
  if (!finite) {
    result.failure = LineFitFailure::out_of_range;
    return result;
  }
  result.fit = std::move(fit);
  return result;
}

}  // namespace eb_com
