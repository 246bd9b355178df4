#include "periodic/periodic_fit.hpp"

#include <algorithm>
#include <cmath>

#include "math/elementary_functions.hpp"
#include "math/linear_system.hpp"
#include "periodic/kepler.hpp"

namespace eb_com {
namespace {

constexpr std::size_t function_count = 2;

bool valid(std::span<const double> parameters, PeriodicShape shape) {
  if (!(parameters[0] > 0 && std::isfinite(parameters[0]))) return false;
  if (shape == PeriodicShape::keplerian) {
    return std::isfinite(parameters[1]) && parameters[2] >= 0 && parameters[2] <= max_eccentricity;
  }
  return true;
}

// A fit's residuals (in standard deviations) at a slope and parameters:
// the vector Levenberg and Marquardt's steps make least. The functions of
// time are kept with them: a step of the slope alone needs them again.
struct Evaluation {
  std::vector<double> residuals;
  std::vector<double> functions;
  double chi_square = INFINITY;
};

Evaluation evaluate_with(SlopeProfiler& profiler, std::vector<double> functions, double slope) {
  const SlopeProfile& profile = profiler.at(functions, slope);
  if (!std::isfinite(profile.chi_square)) return {};
  return {profile.residuals, std::move(functions), profile.chi_square};
}

Evaluation evaluate(SlopeProfiler& profiler, std::span<const double> times, PeriodicShape shape,
                    std::span<const double> slope_and_parameters) {
  const std::span<const double> parameters = slope_and_parameters.subspan(1);
  if (!valid(parameters, shape)) return {};
  return evaluate_with(profiler, periodic_functions(times, shape, parameters), slope_and_parameters[0]);
}

// The size of a parameter, for its step and its differences: the slope's
// and the eccentricity's about 1, the times' the period.
double scale_of(std::size_t index, std::span<const double> p) { return index == 1 || index == 2 ? p[1] : 1; }

// Levenberg and Marquardt's damped Gauss-Newton steps over the slope and
// the parameters, the Jacobian by forward differences.
std::vector<double> least_squares(std::span<const LinePoint> points, std::size_t group_count,
                                  std::span<const double> times, PeriodicShape shape, std::vector<double> p) {
  const std::size_t size = p.size(), n = points.size();
  SlopeProfiler profiler(points, group_count, function_count);
  Evaluation at = evaluate(profiler, times, shape, p);
  if (!std::isfinite(at.chi_square)) return p;
  double damping = 1e-3;
  for (int iteration = 0; iteration < 50; ++iteration) {
    std::vector<double> jacobian(n * size);
    for (std::size_t j = 0; j < size; ++j) {
      std::vector<double> moved = p;
      const double step = 1e-7 * (std::fabs(p[j]) + scale_of(j, p));
      moved[j] += step;
      const auto there_at = [&] {
        return j == 0 ? evaluate_with(profiler, at.functions, moved[0]) : evaluate(profiler, times, shape, moved);
      };
      Evaluation there = there_at();
      if (!std::isfinite(there.chi_square)) {
        moved[j] = p[j] - step;
        there = there_at();
        if (!std::isfinite(there.chi_square)) return p;
      }
      const double difference = moved[j] - p[j];
      for (std::size_t i = 0; i < n; ++i) jacobian[i * size + j] = (there.residuals[i] - at.residuals[i]) / difference;
    }
    std::vector<double> normal(size * size, 0), gradient(size, 0);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t a = 0; a < size; ++a) {
        gradient[a] -= jacobian[i * size + a] * at.residuals[i];
        for (std::size_t b = 0; b < size; ++b) normal[a * size + b] += jacobian[i * size + a] * jacobian[i * size + b];
      }
    }
    bool improved = false;
    double gain = 0, largest_move = 0;
    while (!improved && damping < 1e12) {
      std::vector<double> damped = normal, step = gradient;
      for (std::size_t a = 0; a < size; ++a) damped[a * size + a] *= 1 + damping;
      if (!math::solve_in_place(damped, step, size)) {
        damping *= 4;
        continue;
      }
      std::vector<double> next = p;
      largest_move = 0;
      for (std::size_t a = 0; a < size; ++a) {
        next[a] += step[a];
        largest_move = std::max(largest_move, std::fabs(step[a]) / (std::fabs(p[a]) + scale_of(a, p)));
      }
      if (shape == PeriodicShape::keplerian) {
        next[3] = std::clamp(next[3], 0.0, max_eccentricity);
        // The orbit is the same a period later: the periastron kept within
        // half a period of the times' zero, where a nearly circular orbit
        // leaves it free to wander off and take the times' digits with it.
        next[2] -= next[1] * std::nearbyint(next[2] / next[1]);
      }
      Evaluation there = evaluate(profiler, times, shape, next);
      if (there.chi_square < at.chi_square) {
        gain = (at.chi_square - there.chi_square) / std::max(at.chi_square, 1e-300);
        p = std::move(next);
        at = std::move(there);
        damping = std::max(damping / 3, 1e-12);
        improved = true;
      } else {
        damping *= 4;
      }
    }
    if (!improved || gain < 1e-11 || largest_move < 1e-11) break;
  }
  return p;
}

}  // namespace

std::size_t parameter_count(PeriodicShape shape) noexcept { return shape == PeriodicShape::sinusoid ? 1 : 3; }

std::vector<double> periodic_functions(std::span<const double> times, PeriodicShape shape,
                                       std::span<const double> parameters) {
  std::vector<double> functions(times.size() * function_count);
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (shape == PeriodicShape::sinusoid) {
      const math::SineCosine phase = math::sine_cosine_of_turns(times[i] / parameters[0]);
      functions[2 * i] = phase.cosine;
      functions[2 * i + 1] = phase.sine;
    } else {
      const KeplerFunctions at = kepler_functions(times[i], parameters[0], parameters[1], parameters[2]);
      functions[2 * i] = at.cosine_part;
      functions[2 * i + 1] = at.sine_part;
    }
  }
  return functions;
}

PeriodicFitResult fit_periodic_height(std::span<const LinePoint> points, std::size_t group_count,
                                      std::span<const double> times, PeriodicShape shape, std::span<const double> start,
                                      double start_slope) {
  PeriodicFitResult result;
  const std::size_t m = parameter_count(shape);
  std::vector<double> p{start_slope};
  p.insert(p.end(), start.begin(), start.begin() + static_cast<std::ptrdiff_t>(m));
  p = least_squares(points, group_count, times, shape, std::move(p));
  const std::vector<double> parameters(p.begin() + 1, p.end());
  // The slope to its last bits at the parameters found, the heights and
  // the coefficients with it.
  const std::vector<double> functions = periodic_functions(times, shape, parameters);
  LineFitResult line = fit_line_with_functions(points, group_count, functions, function_count, p[0]);
  if (line.failure != LineFitFailure::none) {
    result.failure = line.failure;
    return result;
  }
  PeriodicFit& fit = result.fit;
  fit.line = std::move(line.fit);
  fit.parameters = parameters;
  fit.chi_square = fit.line.chi_square;
  // The covariance of every parameter together: each point's columns of
  // the fit's design (its adjusted x for the slope, the functions for A and
  // B, their combination's change with each parameter), each about its
  // group's weighted centre, as the heights take the rest.
  const std::size_t size = 3 + m;
  const double a = fit.line.coefficients[0], b = fit.line.coefficients[1], slope = fit.line.slope;
  std::vector<double> columns(points.size() * size), weights(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const LinePoint& point = points[i];
    const double variance_x = point.error_x * point.error_x;
    const double w = weights[i] = 1 / (point.error_y * point.error_y + slope * slope * variance_x);
    const std::span<const double> f(functions.data() + 2 * i, 2);
    const double residual = fit.line.normalized_residual(point, f) / std::sqrt(w);
    double* column = &columns[i * size];
    column[0] = point.x + slope * variance_x * w * residual;
    column[1] = f[0];
    column[2] = f[1];
    for (std::size_t j = 0; j < m; ++j) {
      std::vector<double> up = parameters, down = parameters;
      const double step = 1e-6 * (std::fabs(parameters[j]) + (j == 1 ? parameters[0] : j == 2 ? 0.1 : 0));
      up[j] += step;
      down[j] -= step;
      if (shape == PeriodicShape::keplerian && j == 2) down[j] = std::max(down[j], 0.0);
      const std::vector<double> fu = periodic_functions(times.subspan(i, 1), shape, up);
      const std::vector<double> fd = periodic_functions(times.subspan(i, 1), shape, down);
      column[3 + j] = (a * (fu[0] - fd[0]) + b * (fu[1] - fd[1])) / (up[j] - down[j]);
    }
  }
  std::vector<double> centres(group_count * size, 0), totals(group_count, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    totals[points[i].group] += weights[i];
    for (std::size_t k = 0; k < size; ++k) centres[points[i].group * size + k] += weights[i] * columns[i * size + k];
  }
  std::vector<double> information(size * size, 0), unused(size, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::size_t g = points[i].group;
    for (std::size_t k = 0; k < size; ++k) columns[i * size + k] -= centres[g * size + k] / totals[g];
    for (std::size_t r = 0; r < size; ++r) {
      for (std::size_t c = 0; c < size; ++c) {
        information[r * size + c] += weights[i] * columns[i * size + r] * columns[i * size + c];
      }
    }
  }
  if (!math::solve_in_place(information, unused, size)) information.assign(size * size, INFINITY);
  fit.covariance = std::move(information);
  return result;
}

}  // namespace eb_com
