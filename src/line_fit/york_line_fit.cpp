#include "line_fit/york_line_fit.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "math/linear_system.hpp"

namespace eb_com {
namespace {

// The weight of a point for a slope: 1 / the variance of y - slope * x.
double weight_of(double variance_x, double variance_y, double slope) noexcept {
  return 1 / (variance_y + slope * slope * variance_x);
}

// The points as the slope's search takes them: each group's together, its
// coordinates less the group's plain mean (so that the sums below do not
// cancel where the line lies far from the origin), the errors squared, the
// functions' values less their means.
struct Gathered {
  std::size_t function_count = 0;
  std::vector<double> x, y, variance_x, variance_y, functions;
  std::vector<std::size_t> group_begin;  // and the end, last
  std::vector<double> mean_x, mean_y;
};

Gathered gather(std::span<const LinePoint> points, std::size_t group_count, std::span<const double> functions,
                std::size_t function_count) {
  Gathered gathered;
  gathered.function_count = function_count;
  std::vector<std::size_t> counts(group_count + 1, 0);
  for (const LinePoint& p : points) ++counts[p.group + 1];
  for (std::size_t g = 1; g <= group_count; ++g) counts[g] += counts[g - 1];
  gathered.group_begin = counts;
  const std::size_t n = points.size();
  for (auto* column : {&gathered.x, &gathered.y, &gathered.variance_x, &gathered.variance_y}) column->resize(n);
  gathered.functions.resize(n * function_count);
  gathered.mean_x.assign(group_count, 0);
  gathered.mean_y.assign(group_count, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const LinePoint& p = points[i];
    const std::size_t at = counts[p.group]++;
    gathered.x[at] = p.x;
    gathered.y[at] = p.y;
    gathered.variance_x[at] = p.error_x * p.error_x;
    gathered.variance_y[at] = p.error_y * p.error_y;
    std::copy_n(functions.begin() + static_cast<std::ptrdiff_t>(i * function_count), function_count,
                gathered.functions.begin() + static_cast<std::ptrdiff_t>(at * function_count));
  }
  for (std::size_t g = 0; g < group_count; ++g) {
    const std::size_t begin = gathered.group_begin[g], end = gathered.group_begin[g + 1];
    double sum_x = 0, sum_y = 0;
    for (std::size_t i = begin; i < end; ++i) sum_x += gathered.x[i], sum_y += gathered.y[i];
    const double count = static_cast<double>(end - begin);
    gathered.mean_x[g] = sum_x / count;
    gathered.mean_y[g] = sum_y / count;
    for (std::size_t i = begin; i < end; ++i) gathered.x[i] -= gathered.mean_x[g], gathered.y[i] -= gathered.mean_y[g];
  }
  return gathered;
}

std::size_t group_count_of(const Gathered& gathered) { return gathered.group_begin.size() - 1; }

// Everything at one slope: the weights, each group's weighted centre, the
// functions' coefficients that fit best, the residuals and the chi-square.
struct Profile {
  double slope = 0;
  std::vector<double> weights, residuals;
  std::vector<double> weight_sums, centre_x, centre_y, centre_functions;
  std::vector<double> coefficients;
  double chi_square = 0;
  bool solved = true;
};

// Into p, whose room is kept from one slope to the next.
void profile_into(const Gathered& g, double slope, Profile& p) {
  const std::size_t n = g.x.size(), groups = group_count_of(g), k = g.function_count;
  p.slope = slope;
  p.chi_square = 0;
  p.weights.resize(n);
  p.residuals.resize(n);
  p.weight_sums.assign(groups, 0);
  p.centre_x.assign(groups, 0);
  p.centre_y.assign(groups, 0);
  p.centre_functions.assign(groups * k, 0);
  for (std::size_t group = 0; group < groups; ++group) {
    for (std::size_t i = g.group_begin[group]; i < g.group_begin[group + 1]; ++i) {
      const double w = p.weights[i] = weight_of(g.variance_x[i], g.variance_y[i], slope);
      p.weight_sums[group] += w;
      p.centre_x[group] += w * g.x[i];
      p.centre_y[group] += w * g.y[i];
      for (std::size_t j = 0; j < k; ++j) p.centre_functions[group * k + j] += w * g.functions[i * k + j];
    }
    const double sum = p.weight_sums[group];
    p.centre_x[group] /= sum;
    p.centre_y[group] /= sum;
    for (std::size_t j = 0; j < k; ++j) p.centre_functions[group * k + j] /= sum;
  }
  // Each point's distance from its group's line through the centre, then,
  // where there are functions, what their best combination leaves of it.
  for (std::size_t group = 0; group < groups; ++group) {
    for (std::size_t i = g.group_begin[group]; i < g.group_begin[group + 1]; ++i) {
      p.residuals[i] = (g.y[i] - p.centre_y[group]) - slope * (g.x[i] - p.centre_x[group]);
    }
  }
  if (k > 0) {
    // The coefficients' normal equations, small enough to need no room of
    // their own.
    double normal[math::max_small_system * math::max_small_system] = {}, right[math::max_small_system] = {};
    double centred[math::max_small_system];
    p.coefficients.clear();
    for (std::size_t group = 0; group < groups; ++group) {
      for (std::size_t i = g.group_begin[group]; i < g.group_begin[group + 1]; ++i) {
        for (std::size_t a = 0; a < k; ++a) centred[a] = g.functions[i * k + a] - p.centre_functions[group * k + a];
        for (std::size_t a = 0; a < k; ++a) {
          right[a] += p.weights[i] * centred[a] * p.residuals[i];
          for (std::size_t b = 0; b < k; ++b) normal[a * k + b] += p.weights[i] * centred[a] * centred[b];
        }
      }
    }
    p.solved = k <= math::max_small_system && math::solve_small(normal, right, k);
    p.coefficients.assign(right, right + k);
    for (std::size_t group = 0; group < groups; ++group) {
      for (std::size_t i = g.group_begin[group]; i < g.group_begin[group + 1]; ++i) {
        for (std::size_t a = 0; a < k; ++a) {
          p.residuals[i] -= right[a] * (g.functions[i * k + a] - p.centre_functions[group * k + a]);
        }
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) p.chi_square += p.weights[i] * p.residuals[i] * p.residuals[i];
}

Profile profile_at(const Gathered& g, double slope) {
  Profile p;
  profile_into(g, slope, p);
  return p;
}

// The chi-square's slope at a slope, less a factor of -2: the sum of each
// point's weighted residual times its adjusted x. With the heights at
// their best, the rest of the derivative vanishes. It is York's own
// condition for the slope, zero at the fit.
double gradient_of(const Gathered& g, const Profile& p) {
  double sum = 0;
  for (std::size_t i = 0; i < g.x.size(); ++i) {
    const double weighted = p.weights[i] * p.residuals[i];
    sum += weighted * (g.x[i] + p.slope * g.variance_x[i] * weighted);
  }
  return sum;
}

// A group's weighted sums at a slope, for a line without functions: one
// pass over its points, nothing kept of them.
struct Sums {
  double w = 0, wx = 0, wy = 0, wxx = 0, wxy = 0, wyy = 0;
};
Sums group_sums(const Gathered& g, std::size_t group, double slope) {
  Sums s;
  for (std::size_t i = g.group_begin[group]; i < g.group_begin[group + 1]; ++i) {
    const double weight = weight_of(g.variance_x[i], g.variance_y[i], slope);
    const double x = g.x[i], y = g.y[i];
    s.w += weight, s.wx += weight * x, s.wy += weight * y;
    s.wxx += weight * x * x, s.wxy += weight * x * y, s.wyy += weight * y * y;
  }
  return s;
}

double line_chi_square(const Gathered& g, double slope) {
  double total = 0;
  for (std::size_t group = 0; group < group_count_of(g); ++group) {
    const Sums s = group_sums(g, group, slope);
    total += (s.wyy - s.wy * s.wy / s.w) - 2 * slope * (s.wxy - s.wx * s.wy / s.w) +
             slope * slope * (s.wxx - s.wx * s.wx / s.w);
  }
  return total;
}

// The chi-square's derivative, less a factor of 2, for a line without
// functions: the centres first, then gradient_of's sum.
double line_rise(const Gathered& g, double slope) {
  double sum = 0;
  for (std::size_t group = 0; group < group_count_of(g); ++group) {
    const Sums s = group_sums(g, group, slope);
    const double centre_x = s.wx / s.w, centre_y = s.wy / s.w;
    for (std::size_t i = g.group_begin[group]; i < g.group_begin[group + 1]; ++i) {
      const double weight = weight_of(g.variance_x[i], g.variance_y[i], slope);
      const double weighted = weight * ((g.y[i] - centre_y) - slope * (g.x[i] - centre_x));
      sum += weighted * (g.x[i] + slope * g.variance_x[i] * weighted);
    }
  }
  return -sum;
}

// The searches' profiles, one at a time: their room kept from one slope to
// the next.
Profile& scratch_profile() {
  static Profile scratch;
  return scratch;
}

double rise_of(const Gathered& g, double slope) {
  if (g.function_count == 0) return line_rise(g, slope);
  profile_into(g, slope, scratch_profile());
  return -gradient_of(g, scratch_profile());
}

double chi_square_of(const Gathered& g, double slope) {
  if (g.function_count == 0) return line_chi_square(g, slope);
  profile_into(g, slope, scratch_profile());
  return scratch_profile().chi_square;
}

// The slope in [low, high] where the chi-square's derivative, below 0 at
// low and above at high, changes sign: the secant with the Illinois
// method's halving of the side that stays, and a bisection every third
// step so that no data makes it slow, down to adjacent doubles.
double root_between(const Gathered& g, double low, double high) {
  double rise_low = rise_of(g, low), rise_high = rise_of(g, high);
  if (!(rise_low < 0 && rise_high > 0)) return chi_square_of(g, low) <= chi_square_of(g, high) ? low : high;
  int kept = 0;  // which end stayed at the last step
  for (int step = 0; step < 300; ++step) {
    double middle = (low * rise_high - high * rise_low) / (rise_high - rise_low);
    if (step % 3 == 2 || !(middle > low && middle < high)) middle = low + (high - low) / 2;
    if (!(middle > low && middle < high)) break;
    const double rise = rise_of(g, middle);
    if (rise == 0) return middle;
    if (rise < 0) {
      low = middle, rise_low = rise;
      if (kept == 1) rise_high /= 2;
      kept = 1;
    } else {
      high = middle, rise_high = rise;
      if (kept == -1) rise_low /= 2;
      kept = -1;
    }
  }
  return chi_square_of(g, low) <= chi_square_of(g, high) ? low : high;
}

// Where every point's errors are the same, the chi-square is a quotient of
// two quadratics in the slope, (A - 2Bb + Cb^2) / (vy + b^2 vx), whose
// stationary points are the roots of B vx b^2 + (C vy - A vx) b - B vy = 0:
// the least is found without a search. NaN where the errors differ.
double equal_errors_slope(const Gathered& g) {
  const double vx = g.variance_x[0], vy = g.variance_y[0];
  for (std::size_t i = 0; i < g.x.size(); ++i) {
    if (g.variance_x[i] != vx || g.variance_y[i] != vy) return NAN;
  }
  // Equal weights: the centres are the plain means the points are about.
  double a = 0, b = 0, c = 0;
  for (std::size_t i = 0; i < g.x.size(); ++i) a += g.y[i] * g.y[i], b += g.x[i] * g.y[i], c += g.x[i] * g.x[i];
  if (vx == 0 || b == 0) return b / c;
  const double linear = c * vy - a * vx, root = std::sqrt(linear * linear + 4 * b * b * vx * vy);
  // The two roots without cancellation: their product is -vy / vx.
  const double first = (-linear + std::copysign(root, -linear)) / (2 * b * vx);
  const double second = -vy / (vx * first);
  const auto chi_square = [&](double slope) {
    return (a - 2 * b * slope + c * slope * slope) / (vy + slope * slope * vx);
  };
  return chi_square(first) <= chi_square(second) ? first : second;
}

// Every slope is tan(angle) for an angle within a half turn; the search
// spans them as u = tan(angle / 2) from -1 to 1, slope = 2u / (1 - u^2),
// without a trigonometric function: a grid of cells, every cell whose
// chi-square is below both its neighbours' refined to the root of the
// derivative between them, and the least of those roots kept. On the
// tests' 3000 weak and orbit-like random sets, 64 cells were the fewest
// for which brute force over 5000 slopes found no lower chi-square than
// the fit's (32 missed one): four times as many.
constexpr int cells = 256;

double slope_of(double u) { return 2 * u / ((1 - u) * (1 + u)); }

// Beyond these the line is as good as upright: 2^40, where the slope
// could be no more than a guess.
const double steepest = slope_of(1 - 0x1p-41);

// The least chi-square's slope; infinite where it is at the upright line.
double least_chi_square_slope(const Gathered& g) {
  if (const double slope = equal_errors_slope(g); !std::isnan(slope)) return slope;
  std::vector<double> chi_squares(cells);
  const auto u_at = [](int i) { return -1 + (2.0 * i + 1) / cells; };
  for (int i = 0; i < cells; ++i) chi_squares[static_cast<std::size_t>(i)] = line_chi_square(g, slope_of(u_at(i)));
  const auto at = [&](int j) { return chi_squares[static_cast<std::size_t>((j + cells) % cells)]; };
  double best_slope = INFINITY, best = INFINITY;
  const auto consider = [&](double low, double high) {
    const double slope = root_between(g, low, high);
    const double chi_square = line_chi_square(g, slope);
    if (chi_square < best) best = chi_square, best_slope = slope;
  };
  for (int i = 0; i < cells; ++i) {
    if (!(at(i) <= at(i - 1) && at(i) <= at(i + 1))) continue;
    if (i > 0 && i + 1 < cells) {
      consider(slope_of(u_at(i - 1)), slope_of(u_at(i + 1)));
    } else {
      // The first and last cells meet at the upright line: the least may be
      // on either side of it, or at it.
      consider(-steepest, slope_of(u_at(1)));
      consider(slope_of(u_at(cells - 2)), steepest);
    }
  }
  return std::fabs(best_slope) >= steepest ? INFINITY : best_slope;
}

// From a start, the root of the derivative: a bracket widened about it
// until the derivative changes sign, then closed on.
double nearby_least_slope(const Gathered& g, double start) {
  const double at_start = rise_of(g, start);
  if (at_start == 0 || !std::isfinite(at_start)) return start;
  double step = 1e-4 * (1 + std::fabs(start));
  for (int widening = 0; widening < 60; ++widening, step *= 2) {
    const double other = at_start < 0 ? start + step : start - step;
    const double at_other = rise_of(g, other);
    if (!std::isfinite(at_other)) break;
    if ((at_other > 0) == (at_start < 0)) {
      return at_start < 0 ? root_between(g, start, other) : root_between(g, other, start);
    }
  }
  return start;
}

// The fit at a slope, in the gathered points' units.
LineFit finish_fit(const Gathered& g, double slope) {
  const Profile p = profile_at(g, slope);
  const std::size_t groups = group_count_of(g), k = g.function_count, size = 1 + k;
  LineFit fit;
  fit.slope = slope;
  fit.count = g.x.size();
  fit.chi_square = p.chi_square;
  fit.coefficients = p.coefficients;
  // The adjusted points, where the line says the true ones lie: the
  // slope's column of the fit's design is their x, about their weighted
  // centre; the functions' columns are about theirs.
  std::vector<double> adjusted_centre(groups, 0);
  std::vector<double> adjusted(g.x.size());
  for (std::size_t group = 0; group < groups; ++group) {
    for (std::size_t i = g.group_begin[group]; i < g.group_begin[group + 1]; ++i) {
      adjusted[i] = g.x[i] + slope * g.variance_x[i] * p.weights[i] * p.residuals[i];
      adjusted_centre[group] += p.weights[i] * adjusted[i];
    }
    adjusted_centre[group] /= p.weight_sums[group];
  }
  std::vector<double> information(size * size, 0), column(size), unused(size, 0);
  for (std::size_t group = 0; group < groups; ++group) {
    for (std::size_t i = g.group_begin[group]; i < g.group_begin[group + 1]; ++i) {
      column[0] = adjusted[i] - adjusted_centre[group];
      for (std::size_t a = 0; a < k; ++a) column[1 + a] = g.functions[i * k + a] - p.centre_functions[group * k + a];
      for (std::size_t a = 0; a < size; ++a) {
        for (std::size_t b = 0; b < size; ++b) information[a * size + b] += p.weights[i] * column[a] * column[b];
      }
    }
  }
  if (!math::solve_in_place(information, unused, size)) information.assign(size * size, INFINITY);
  fit.covariance = information;
  fit.slope_error = std::sqrt(information[0]);
  fit.groups.resize(groups);
  for (std::size_t group = 0; group < groups; ++group) {
    GroupLine& line = fit.groups[group];
    line.count = g.group_begin[group + 1] - g.group_begin[group];
    // In the points' own coordinates, the group's mean put back.
    line.centre_x = adjusted_centre[group] + g.mean_x[group];
    line.centre_functions.assign(p.centre_functions.begin() + static_cast<std::ptrdiff_t>(group * k),
                                 p.centre_functions.begin() + static_cast<std::ptrdiff_t>(group * k + k));
    line.centre_height = p.centre_y[group] + slope * (adjusted_centre[group] - p.centre_x[group]) + g.mean_y[group];
    line.centre_height_error = std::sqrt(1 / p.weight_sums[group]);
    // The intercept where x and every function are 0: the centre's height
    // moved along the slope and the functions.
    double intercept = line.centre_height - slope * line.centre_x, variance = 1 / p.weight_sums[group];
    std::vector<double> along(size);
    along[0] = -line.centre_x;
    for (std::size_t a = 0; a < k; ++a) {
      intercept -= p.coefficients[a] * line.centre_functions[a];
      along[1 + a] = -line.centre_functions[a];
    }
    double with_slope = 0;
    for (std::size_t a = 0; a < size; ++a) {
      with_slope += information[a] * along[a];
      for (std::size_t b = 0; b < size; ++b) variance += along[a] * information[a * size + b] * along[b];
    }
    line.intercept = intercept;
    line.intercept_error = std::sqrt(variance);
    line.covariance = with_slope;
  }
  return fit;
}

}  // namespace

double LineFit::normalized_residual(const LinePoint& point, std::span<const double> functions) const noexcept {
  double height = groups[point.group].intercept + slope * point.x;
  for (std::size_t a = 0; a < coefficients.size(); ++a) height += coefficients[a] * functions[a];
  const double weight = weight_of(point.error_x * point.error_x, point.error_y * point.error_y, slope);
  return (point.y - height) * std::sqrt(weight);
}

double LineFit::leverage(const LinePoint& point, std::span<const double> functions) const noexcept {
  const GroupLine& group = groups[point.group];
  const double variance_x = point.error_x * point.error_x;
  const double weight = weight_of(variance_x, point.error_y * point.error_y, slope);
  double height = group.intercept + slope * point.x;
  for (std::size_t a = 0; a < coefficients.size(); ++a) height += coefficients[a] * functions[a];
  const double adjusted = point.x + slope * variance_x * weight * (point.y - height);
  // The point's column of the fit's design, about the group's centre: its
  // adjusted x, then its functions.
  const std::size_t size = 1 + coefficients.size();
  const auto column = [&](std::size_t a) {
    return a == 0 ? adjusted - group.centre_x : functions[a - 1] - group.centre_functions[a - 1];
  };
  double spread = group.centre_height_error * group.centre_height_error;
  for (std::size_t a = 0; a < size; ++a) {
    for (std::size_t b = 0; b < size; ++b) spread += column(a) * covariance[a * size + b] * column(b);
  }
  return weight * spread;
}

namespace {

// The coordinates and the errors each scaled by a power of two, so
// exactly, towards 1: the squares of velocities near the largest doubles
// would overflow, those of the least vanish, and errors of 1 beside
// velocities of 1e300 would weigh past the largest double. The slope and
// coefficients' place do not change with either scale; the errors and
// chi-square are scaled back after.
struct Scales {
  int coordinate = 0;
  int error = 0;
};

LineFitResult fit_scaled(std::span<const LinePoint> input, std::size_t group_count, std::span<const double> functions,
                         std::size_t function_count, const double* start_slope) {
  LineFitResult result;
  std::vector<std::size_t> counts(group_count, 0);
  for (const LinePoint& p : input) ++counts[p.group];
  if (input.size() < group_count + function_count + 2 || std::count(counts.begin(), counts.end(), 0) != 0) {
    result.failure = LineFitFailure::too_few_points;
    return result;
  }
  double largest_coordinate = 0, largest_error = 0;
  for (const LinePoint& p : input) {
    largest_coordinate = std::max({largest_coordinate, std::fabs(p.x), std::fabs(p.y)});
    largest_error = std::max({largest_error, p.error_x, p.error_y});
  }
  Scales scales;
  std::frexp(largest_coordinate, &scales.coordinate);
  std::frexp(largest_error, &scales.error);
  std::vector<LinePoint> points(input.begin(), input.end());
  for (LinePoint& p : points) {
    p = {std::ldexp(p.x, -scales.coordinate), std::ldexp(p.y, -scales.coordinate), std::ldexp(p.error_x, -scales.error),
         std::ldexp(p.error_y, -scales.error), p.group};
  }
  const Gathered gathered = gather(points, group_count, functions, function_count);
  bool x_varies = false;
  for (const double x : gathered.x) x_varies = x_varies || x != 0;
  if (!x_varies) {
    result.failure = LineFitFailure::x_constant;
    return result;
  }
  const double slope =
      start_slope == nullptr ? least_chi_square_slope(gathered) : nearby_least_slope(gathered, *start_slope);
  if (std::isinf(slope)) {
    result.failure = LineFitFailure::upright;
    return result;
  }
  if (!std::isfinite(slope)) {
    result.failure = LineFitFailure::out_of_range;
    return result;
  }
  LineFit fit = finish_fit(gathered, slope);
  // The scaled errors are 2^(coordinate - error exponent) times the true
  // ones in the scaled coordinates: the slope's error grows with them, the
  // heights' errors with the errors alone, the chi-square falls as their
  // square; what the functions multiply is in the coordinates' units.
  const int relative = scales.coordinate - scales.error;
  const std::size_t size = 1 + function_count;
  fit.slope_error = std::ldexp(fit.slope_error, -relative);
  fit.chi_square = std::ldexp(fit.chi_square, 2 * relative);
  bool finite = std::isfinite(fit.slope_error) && std::isfinite(fit.chi_square);
  for (double& coefficient : fit.coefficients) coefficient = std::ldexp(coefficient, scales.coordinate);
  for (std::size_t a = 0; a < size; ++a) {
    for (std::size_t b = 0; b < size; ++b) {
      // The slope is without units; each coefficient in the coordinates'.
      const int units = (a == 0 ? 0 : 1) + (b == 0 ? 0 : 1);
      double& entry = fit.covariance[a * size + b];
      entry = std::ldexp(entry, -2 * relative + units * scales.coordinate);
      finite = finite && std::isfinite(entry);
    }
  }
  for (GroupLine& line : fit.groups) {
    line.intercept = std::ldexp(line.intercept, scales.coordinate);
    line.intercept_error = std::ldexp(line.intercept_error, scales.error);
    line.covariance = std::ldexp(line.covariance, scales.error - relative);
    line.centre_x = std::ldexp(line.centre_x, scales.coordinate);
    line.centre_height = std::ldexp(line.centre_height, scales.coordinate);
    line.centre_height_error = std::ldexp(line.centre_height_error, scales.error);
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

}  // namespace

struct SlopeProfiler::State {
  Gathered gathered;
  std::vector<std::size_t> place;  // each point's among the gathered ones, which go group by group
  Profile profile;
  SlopeProfile result;
};

SlopeProfiler::SlopeProfiler(std::span<const LinePoint> points, std::size_t group_count, std::size_t function_count)
    : state_(std::make_unique<State>()) {
  std::vector<std::size_t> next(group_count + 1, 0);
  for (const LinePoint& p : points) ++next[p.group + 1];
  for (std::size_t g = 1; g <= group_count; ++g) next[g] += next[g - 1];
  state_->place.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) state_->place[i] = next[points[i].group]++;
  const std::vector<double> no_values(points.size() * function_count, 0);
  state_->gathered = gather(points, group_count, no_values, function_count);
  state_->result.residuals.resize(points.size());
}

SlopeProfiler::~SlopeProfiler() = default;

const SlopeProfile& SlopeProfiler::at(std::span<const double> functions, double slope) {
  State& s = *state_;
  const std::size_t k = s.gathered.function_count;
  for (std::size_t i = 0; i < s.place.size(); ++i) {
    std::copy_n(functions.begin() + static_cast<std::ptrdiff_t>(i * k), k,
                s.gathered.functions.begin() + static_cast<std::ptrdiff_t>(s.place[i] * k));
  }
  profile_into(s.gathered, slope, s.profile);
  s.result.chi_square = s.profile.chi_square;
  s.result.coefficients = s.profile.coefficients;
  for (std::size_t i = 0; i < s.place.size(); ++i) {
    s.result.residuals[i] = s.profile.residuals[s.place[i]] * std::sqrt(s.profile.weights[s.place[i]]);
  }
  return s.result;
}

LineFitResult fit_line(std::span<const LinePoint> points, std::size_t group_count) {
  return fit_scaled(points, group_count, {}, 0, nullptr);
}

LineFitResult fit_line_with_functions(std::span<const LinePoint> points, std::size_t group_count,
                                      std::span<const double> functions, std::size_t function_count,
                                      double start_slope) {
  return fit_scaled(points, group_count, functions, function_count, &start_slope);
}

}  // namespace eb_com
