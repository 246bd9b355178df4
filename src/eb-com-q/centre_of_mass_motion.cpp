/*
 * Fits models of how a binary's centre-of-mass velocity moves, and reports them as text and as
 * table columns. series_of turns the points into line points with times measured from their
 * weighted middle. describe_line turns each line fit (slope -q, one intercept per set,
 * coefficients of time functions) into q, gamma's motion and each point's vcm. analyse_motion
 * needs a fixed order: the constant and trend models first, then the periodogram, then
 * orbit_models, which reads both the periodogram's peaks and the constant model's BIC. It then
 * drops models whose errors are not finite and picks one, forced or by BIC; the remaining
 * functions only read the finished Motion.
 */
#include "eb-com-q/centre_of_mass_motion.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "centre_of_mass/formula.hpp"
#include "eb-com-q/figures.hpp"
#include "math/distributions.hpp"
#include "math/elementary_functions.hpp"
#include "numbers/number_scan.hpp"
#include "periodic/false_alarm.hpp"
#include "periodic/periodic_fit.hpp"

namespace eb_com {
namespace {

// The order must match MotionModel's values: motion_model_name indexes this array by the enum, and
// read_motion_model casts the found index back to it.
constexpr std::string_view model_names[] = {"constant", "linear", "quadratic", "circular", "keplerian"};
static_assert(std::size(model_names) == motion_model_count);

// Seconds per unit; a year is 365.25 days. Every name ends in "s", which motion_for_a_person
// strips to get the singular.
constexpr TimeUnit time_units[] = {
    {"days", 86400}, {"hours", 3600}, {"minutes", 60}, {"seconds", 1}, {"years", 365.25 * 86400}};

// In km/s like the velocities, so K3 (km/s) times P3 (s) over it gives seconds in
// light_travel_seconds.
constexpr double speed_of_light = 299792.458;  // km/s
// The Sun's mass times the constant of gravitation, m^3 s^-2: IAU 2015's
// nominal value, known far better than either alone.
constexpr double solar_mass_parameter = 1.3271244e20;

// How many of the orbit's starting periods are tried: the periodogram's
// highest peaks.
constexpr std::size_t peaks_tried = 3;

double square(double x) { return x * x; }

// The standard error of a function of the fitted parameters, by its
// gradient and their covariance (a square of size by size).
double propagated(std::span<const double> gradient, std::span<const double> covariance, std::size_t size) {
  // Computes gradient^T C gradient with C row-major; only the first gradient.size() rows and
  // columns are read, so a gradient shorter than size uses the leading block. A slightly negative
  // sum from rounding becomes 0 before the root.
  double variance = 0;
  for (std::size_t a = 0; a < gradient.size(); ++a) {
    for (std::size_t b = 0; b < gradient.size(); ++b) variance += gradient[a] * covariance[a * size + b] * gradient[b];
  }
  return std::sqrt(std::fmax(variance, 0));
}

// The points as the models take them, and their times from the middle.
struct Series {
  // One line point per velocity point, in the same order as times and velocities, so index i means
  // the same point in all three.
  std::vector<LinePoint> points;
  std::vector<double> times;
  std::span<const VelocityPoint> velocities;
  // The number of data sets, each with its own intercept (gamma) in the fits.
  std::size_t sets = 1;
  bool errors_given = false;
  double middle = 0;  // the weighted mean abscissa
  // Last minus first abscissa; with no points it is -INFINITY - INFINITY, so every "spans no time"
  // check rejects it.
  double span = 0;
};

// The middle is weighted as the constant fit weighs the points: w = 1 / (e1^2 + (slope e2)^2).
// With e1 = 1, e2 = 2 and slope -0.5, w = 1 / (1 + 1) = 0.5. Measuring times from it keeps t and
// t^2 less correlated with the intercepts.
Series series_of(std::span<const VelocityPoint> points, std::size_t sets, const MassRatioFit& fit) {
  Series series;
  series.velocities = points;
  series.sets = sets;
  series.errors_given = fit.errors_given;
  double total = 0, first = INFINITY, last = -INFINITY;
  for (const VelocityPoint& p : points) {
    series.points.push_back(line_point(p));
    const double w = 1 / (square(p.error1) + square(fit.line.slope * p.error2));
    total += w;
    series.middle += w * p.abscissa;
    first = std::fmin(first, p.abscissa);
    last = std::fmax(last, p.abscissa);
  }
  series.middle /= total;
  series.span = last - first;
  // A second pass, because the middle is only known once every weight has been summed.
  for (const VelocityPoint& p : points) series.times.push_back(p.abscissa - series.middle);
  return series;
}

// With errors BIC = chi^2 + k ln n; e.g. n = 20, chi^2 = 40, k = 3 gives 40 + 3 ln 20 = 48.99.
// Without errors it is n ln(chi^2 / n) + k ln n.
double bic_of(double chi_square, std::size_t parameters, std::size_t n, bool errors_given) {
  const double count = static_cast<double>(n), k = static_cast<double>(parameters);
  // Without errors the scatter's scale is fitted too: the likelihood's.
  return (errors_given ? chi_square : count * math::logarithm(chi_square / count)) + k * math::logarithm(count);
}

// The scale of a model's errors: 1 where the file gives errors, the
// scatter's where not.
double error_scale(const Series& series, double chi_square, std::size_t parameters) {
  // Example without errors: 12 points, 5 parameters, chi^2 = 28 gives sqrt(28 / 7) = 2. With no
  // freedom left (or NaN) the scale stays 1.
  const double freedom = static_cast<double>(series.points.size()) - static_cast<double>(parameters);
  return series.errors_given || !(freedom > 0) ? 1 : std::sqrt(chi_square / freedom);
}

// What every model reports of its line: q, the chi-square and BIC, and
// each point's vcm at that q and gamma's motion, less its set's gamma.
void describe_line(ModelFit& model, const Series& series, const LineFit& line, std::span<const double> functions,
                   std::size_t function_count, double scale) {
  // Parameters are the slope, one intercept per set, the time coefficients, plus the orbit's
  // non-linear ones: the period for a circle; period, periastron and eccentricity for an orbit.
  // This relies on circular and keplerian being the last enumerators.
  model.chi_square = line.chi_square;
  model.parameters = 1 + line.groups.size() + line.coefficients.size() +
                     (model.model >= MotionModel::circular ? model.model == MotionModel::circular ? 1 : 3 : 0);
  model.bic = bic_of(model.chi_square, model.parameters, series.points.size(), series.errors_given);
  model.mass_ratio = -line.slope;
  model.mass_ratio_error = line.slope_error * scale;
  // The line is v1 = intercept + moving - q v2, so v1 + q v2 = (1 + q)(gamma + motion); dividing
  // by 1 - slope turns heights into velocities.
  const double one_plus_q = 1 - line.slope;
  // Built per model at that model's q. For q = 0.5, v1 = 10 and v2 = -20 it gives (10 - 10) / 1.5
  // = 0.
  const CentreOfMassFormula formula(model.mass_ratio);
  for (std::size_t i = 0; i < series.velocities.size(); ++i) {
    const VelocityPoint& p = series.velocities[i];
    double moving = 0;
    // functions is row-major, function_count values per point; the constant model passes none, so
    // moving stays 0.
    for (std::size_t k = 0; k < function_count; ++k) moving += line.coefficients[k] * functions[i * function_count + k];
    const double gamma = line.groups[p.set].intercept / one_plus_q;
    model.vcm_less_gamma.push_back(formula(p.velocity1, p.velocity2) - gamma);
    model.motion.push_back(moving / one_plus_q);
  }
}

ModelFit constant_model(const Series& series, const MassRatioFit& fit) {
  ModelFit model;
  model.model = MotionModel::constant;
  // A scale of 1 here, because the next line replaces the q error with the constant fit's own.
  describe_line(model, series, fit.line, {}, 0, 1);
  model.mass_ratio_error = fit.mass_ratio_error;  // scaled by the scatter where there are no errors
  return model;
}

ModelFit trend_model(const Series& series, MotionModel kind, double start_slope) {
  ModelFit model;
  model.model = kind;
  // The linear model fits t; the quadratic fits t and t^2, so curvature is t^2's coefficient, not
  // half a second derivative.
  const std::size_t count = kind == MotionModel::linear ? 1 : 2;
  std::vector<double> functions;
  for (const double t : series.times) {
    functions.push_back(t);
    if (count == 2) functions.push_back(t * t);
  }
  // All times are then 0 and t, t^2 could not be told from the intercepts.
  if (!(series.span > 0)) {
    model.problem = "the abscissa spans no time";
    return model;
  }
  const LineFitResult result = fit_line_with_functions(series.points, series.sets, functions, count, start_slope);
  // A fit that succeeds but has a slope of 0 or above (q not positive) is also rejected, as "no
  // line fits it".
  if (result.failure != LineFitFailure::none || !(result.fit.slope < 0)) {
    model.problem = result.failure == LineFitFailure::too_few_points ? "too few points" : "no line fits it";
    return model;
  }
  const LineFit& line = result.fit;
  // The parameter count matches describe_line's for a trend model: slope, one intercept per set,
  // count coefficients.
  const double scale = error_scale(series, line.chi_square, 1 + series.sets + count);
  describe_line(model, series, line, functions, count, scale);
  // gamma's coefficients are the heights' over 1 + q = 1 - slope.
  const double one_plus_q = 1 - line.slope;
  // The covariance is read as a square of size 1 + count, with the slope first and coefficient k
  // at 1 + k; it leaves out the intercepts.
  const std::size_t size = 1 + count;
  std::vector<double> covariance = line.covariance;
  for (double& entry : covariance) entry *= scale * scale;
  // Value c / (1 - s): its derivative is value / (1 + q) along s and 1 / (1 + q) along c. For c =
  // 3, s = -0.5: value 2, gradient {1.333, 0.667}.
  const auto coefficient = [&](std::size_t k, double& value, double& error) {
    value = line.coefficients[k] / one_plus_q;
    std::vector<double> gradient(size, 0);
    gradient[0] = value / one_plus_q;
    gradient[1 + k] = 1 / one_plus_q;
    error = propagated(gradient, covariance, size);
  };
  coefficient(0, model.trend, model.trend_error);
  if (count == 2) coefficient(1, model.curvature, model.curvature_error);
  return model;
}

// The outer orbit's figures from a periodic fit: the amplitude of gamma
// (the heights' over 1 + q), the period, and for the orbit its
// eccentricity, omega and periastron; for a circle the time of gamma's
// highest value instead.
ModelFit orbit_model(const Series& series, MotionModel kind, const PeriodicFit& fit) {
  ModelFit model;
  model.model = kind;
  // The covariance square is ordered slope, A, B, then the m non-linear parameters, so the period
  // is at 3, periastron at 4 and eccentricity at 5.
  const std::size_t m = fit.parameters.size(), size = 3 + m;
  // Parameters: slope, one intercept per set, A and B, and the m non-linear ones.
  const double scale = error_scale(series, fit.chi_square, 1 + series.sets + 2 + m);
  const PeriodicShape shape = kind == MotionModel::circular ? PeriodicShape::sinusoid : PeriodicShape::keplerian;
  const std::vector<double> functions = periodic_functions(series.times, shape, fit.parameters);
  describe_line(model, series, fit.line, functions, 2, scale);
  model.mass_ratio_error = std::sqrt(fit.covariance[0]) * scale;
  std::vector<double> covariance = fit.covariance;
  for (double& entry : covariance) entry *= scale * scale;
  const double one_plus_q = 1 - fit.line.slope;
  // K3 is the radius of the sine and cosine coefficients (A, B), turned from height into velocity
  // by dividing by 1 + q.
  const double a = fit.line.coefficients[0], b = fit.line.coefficients[1], radius = std::sqrt(a * a + b * b);
  model.amplitude = radius / one_plus_q;
  // Gradient of R / (1 - s) along (s, A, B). For A = 3, B = 4, s = -1: R = 5, K3 = 2.5, gradient
  // {1.25, 0.3, 0.4}.
  const std::vector<double> by_amplitude = {model.amplitude / one_plus_q, a / (radius * one_plus_q),
                                            b / (radius * one_plus_q)};
  model.amplitude_error = propagated(by_amplitude, covariance, size);
  model.period = fit.parameters[0];
  model.period_error = std::sqrt(covariance[3 * size + 3]);
  const double angle = math::arc_tangent(b, a);
  if (kind == MotionModel::keplerian) {
    model.eccentricity = fit.parameters[2];
    model.eccentricity_error = std::sqrt(covariance[5 * size + 5]);
    // Degrees wrapped into [0, 360): an angle of -pi/2 gives -90, then 270.
    model.omega = angle * 180 / math::pi;
    if (model.omega < 0) model.omega += 360;
    model.periastron = fit.parameters[1];
    model.periastron_error = std::sqrt(covariance[4 * size + 4]);
  } else {
    // gamma is highest where 2 pi t / P is the angle of (A, B).
    model.periastron = model.period * angle / (2 * math::pi);
    // Gradient of P theta / 2pi along (s, A, B, P): the angle does not depend on the slope;
    // dtheta/dA = -B/R^2 and dtheta/dB = A/R^2, scaled by P / 2pi; along P it is theta / 2pi.
    const double radius2 = radius * radius;
    const std::vector<double> by_time = {0, -b / radius2 * model.period / (2 * math::pi),
                                         a / radius2 * model.period / (2 * math::pi), angle / (2 * math::pi)};
    model.periastron_error = propagated(by_time, covariance, size);
  }
  // The periastron nearest the middle of the observations.
  model.periastron -= model.period * std::nearbyint(model.periastron / model.period);
  // The fit's times run from the middle, so adding it back gives an abscissa. Example: P = 10 and
  // T = 17 from the middle: nearbyint(1.7) = 2 gives -3, then the middle is added.
  model.periastron += series.middle;
  return model;
}

// The periodogram of vcm less each set's gamma, weighted as the fit weighs
// the points.
void periodogram_of(Motion& motion, const Series& series, const MassRatioFit& fit, const MotionOptions& options) {
  const std::size_t n = series.points.size();
  // Fewer than 5 points leaves the periodogram, and every orbit started from it, unfitted.
  if (n < 5) {
    motion.periodogram_problem = "too few points for a periodogram";
    return;
  }
  if (!(series.span > 0)) {
    motion.periodogram_problem = "the abscissa spans no time";
    return;
  }
  FrequencyGrid grid;
  if (options.grid) {
    grid = *options.grid;
    // Checked in doubles so that a huge count cannot overflow the product.
    if (static_cast<double>(n) * static_cast<double>(grid.count) > max_point_frequencies) {
      motion.periodogram_problem =
          "the grid asked for would take more than 10^8 point-frequencies (a coarser "
          "--frequencies takes fewer)";
      return;
    }
  } else {
    // From a tenth of a cycle over the span, in steps of it, to the mean
    // Nyquist frequency, N / (2 T); coarser where that would be more than
    // the point-frequencies allowed.
    grid.step = grid.first = 1 / (10 * series.span);
    // Since (N/(2T) - 1/(10T)) / (1/(10T)) = 5N - 1, the grid holds about 5N frequencies: 20
    // points give 100, or one fewer if the division rounds low.
    const double highest = static_cast<double>(n) / (2 * series.span);
    grid.count = static_cast<std::size_t>(std::floor((highest - grid.first) / grid.step)) + 1;
    // The step is widened by a whole factor. With the 10^8 the messages name and 10000 points:
    // about 50000 frequencies against at most 10000, so the step grows 5 times and about 10000
    // remain.
    const double most = max_point_frequencies / static_cast<double>(n);
    if (static_cast<double>(grid.count) > most) {
      const double widen = std::ceil(static_cast<double>(grid.count) / most);
      grid.step *= widen;
      grid.count = static_cast<std::size_t>(std::floor((highest - grid.first) / grid.step)) + 1;
      motion.grid_coarsened = true;
    }
  }
  std::vector<double> values, weights;
  const CentreOfMassFormula formula(fit.mass_ratio);
  for (std::size_t i = 0; i < n; ++i) {
    const VelocityPoint& p = series.velocities[i];
    // Values at the constant fit's q, less their own set's gamma, so the sets' offsets do not show
    // as a signal.
    values.push_back(formula(p.velocity1, p.velocity2) - fit.sets[p.set].gamma);
    weights.push_back(1 / (square(p.error1) + square(fit.mass_ratio * p.error2)));
  }
  motion.grid = grid;
  motion.powers = generalised_lomb_scargle(series.times, values, weights, grid);
  motion.best = highest_peaks(motion.powers, 1).at(0);
  // The false-alarm probability is taken over the grid up to its highest frequency; times and
  // weights are kept so periodogram_table can compute its levels the same way.
  motion.fap = false_alarm_probability(motion.powers[motion.best], grid.last(), series.times, weights);
  motion.times = series.times;
  motion.weights = std::move(weights);
}

// The best of the periodic fits from each start.
std::optional<PeriodicFit> best_periodic(const Series& series, PeriodicShape shape,
                                         const std::vector<std::vector<double>>& starts, double start_slope) {
  // Failed fits and those with a slope of 0 or above are skipped. The result is empty if none is
  // left; otherwise it holds the lowest chi-square.
  std::optional<PeriodicFit> best;
  for (const std::vector<double>& start : starts) {
    PeriodicFitResult result = fit_periodic_height(series.points, series.sets, series.times, shape, start, start_slope);
    if (result.failure != LineFitFailure::none || !(result.fit.line.slope < 0)) continue;
    if (!best || result.fit.chi_square < best->chi_square) best = std::move(result.fit);
  }
  return best;
}

void orbit_models(Motion& motion, const Series& series, const MassRatioFit& fit, const MotionOptions& options) {
  ModelFit& circular = motion.models[3];
  ModelFit& keplerian = motion.models[4];
  // The kinds are set first, so that both rows are named even when only a problem is recorded.
  circular.model = MotionModel::circular;
  keplerian.model = MotionModel::keplerian;
  std::vector<std::vector<double>> starts;
  // A period given by the user is the only start; otherwise the periods of the periodogram's
  // highest peaks, at most peaks_tried of them.
  if (options.outer_period > 0) {
    starts.push_back({options.outer_period});
  } else if (motion.has_periodogram()) {
    for (const std::size_t k : highest_peaks(motion.powers, peaks_tried))
      starts.push_back({1 / motion.grid.frequency(k)});
  }
  const std::size_t n = series.points.size();
  // A circle has sets + 4 parameters (slope, intercepts, A, B, period), so sets + 5 points leave
  // at least one degree of freedom.
  if (starts.empty() || n < series.sets + 5) {
    circular.problem = keplerian.problem =
        starts.empty() ? "no period to start from (" + motion.periodogram_problem + ")" : "too few points";
    return;
  }
  // At the constant's q the periodogram's power is the share of the
  // chi-square a sine wave takes away; letting q move too takes little
  // more. Where even twice that falls short of what an orbit's parameters
  // must earn, it is not fitted unless asked for.
  const bool orbit_asked = options.outer_period > 0 || (options.forced && *options.forced >= MotionModel::circular);
  if (!orbit_asked) {
    const double power = motion.powers[motion.best], count = static_cast<double>(n);
    // With errors the power times the constant's chi-square is the chi-square a sine removes;
    // without, -n ln(1 - power) is the gain in likelihood. The 3 ln n is the BIC cost of A, B and
    // the period.
    const double gain = series.errors_given ? power * motion.chi_square : -count * math::logarithm(1 - power);
    if (2 * gain < bic_margin + 3 * math::logarithm(count)) {
      circular.problem = keplerian.problem = "the periodogram's highest peak is too low to be worth an orbit";
      return;
    }
    // Written with ! so that a NaN false-alarm probability is rejected too.
    if (!(motion.fap < orbit_false_alarm_limit)) {
      circular.problem = keplerian.problem =
          "the periodogram's highest peak may be noise: false-alarm probability " + significant(motion.fap, 2);
      return;
    }
  }
  // The highest peak first; the next ones where an orbit there is worth its
  // parameters, to find the best of the aliases.
  std::optional<PeriodicFit> circle = best_periodic(series, PeriodicShape::sinusoid, {starts[0]}, fit.line.slope);
  const auto worth = [&](const PeriodicFit& orbit) {
    // The circle's BIC against the constant model's, with the same count of parameters as
    // describe_line gives a circle.
    return bic_of(orbit.chi_square, 1 + series.sets + 3, n, series.errors_given) <= motion.models[0].bic - bic_margin;
  };
  // The other peaks are only tried once the highest one's circle already beats the constant, and
  // they replace it only with a lower chi-square.
  if (circle && worth(*circle) && starts.size() > 1) {
    const std::vector<std::vector<double>> others(starts.begin() + 1, starts.end());
    const std::optional<PeriodicFit> other = best_periodic(series, PeriodicShape::sinusoid, others, fit.line.slope);
    if (other && other->chi_square < circle->chi_square) circle = other;
  }
  if (!circle) {
    circular.problem = keplerian.problem = "no orbit fits";
    return;
  }
  circular = orbit_model(series, MotionModel::circular, *circle);
  // The eccentric orbit from the circle, where the circle is worth its
  // parameters or is asked for by name: an eccentricity of little or much.
  const bool wanted = circular.bic <= motion.models[0].bic - bic_margin || options.forced == MotionModel::keplerian;
  // An eccentric orbit has sets + 6 parameters, so it needs sets + 7 points.
  if (!wanted || n < series.sets + 7) {
    keplerian.problem = n < series.sets + 7 ? "too few points" : "the circular orbit is not worth its parameters";
    return;
  }
  const double period = circle->parameters[0];
  const std::optional<PeriodicFit> orbit = best_periodic(
      series, PeriodicShape::keplerian, {{period, 0, 0.1}, {period, period / 2, 0.5}}, circle->line.slope);
  if (!orbit) {
    keplerian.problem = "no eccentric orbit fits";
    return;
  }
  keplerian = orbit_model(series, MotionModel::keplerian, *orbit);
}

// The third body's figures from the outer orbit: the semi-amplitude of the
// eclipses' light-travel time, K3 P3 sqrt(1 - e3^2) / (2 pi c), in seconds,
// and its mass function, P3 K3^3 (1 - e3^2)^(3/2) / (2 pi G), in the Sun's
// masses.
double light_travel_seconds(const ModelFit& orbit, const TimeUnit& unit) {
  const double e = orbit.eccentricity;
  // amplitude (km/s) times period (s) over c (km/s) gives seconds. K3 = 10 km/s, P3 = 100 days, e
  // = 0: 10 x 8.64e6 / (2 pi x 299792.458) is about 45.9 s.
  return orbit.amplitude * orbit.period * unit.seconds * std::sqrt(1 - e * e) / (2 * math::pi * speed_of_light);
}

double mass_function(const ModelFit& orbit, const TimeUnit& unit) {
  // K3 in m/s to match the gravitational parameter's metres. K3 = 10 km/s, P3 = 100 days, e = 0:
  // 8.64e6 x 1e12 / (2 pi x 1.3271244e20) is about 0.0104 solar masses.
  const double e = orbit.eccentricity, k = orbit.amplitude * 1000, rest = 1 - e * e;
  return orbit.period * unit.seconds * k * k * k * rest * std::sqrt(rest) / (2 * math::pi * solar_mass_parameter);
}

}  // namespace

std::string_view motion_model_name(MotionModel model) { return model_names[static_cast<std::size_t>(model)]; }

// The name must match exactly; an unknown name returns false and leaves model unchanged.
bool read_motion_model(std::string_view name, MotionModel& model) {
  const auto known = std::find(std::begin(model_names), std::end(model_names), name);
  if (known == std::end(model_names)) return false;
  model = static_cast<MotionModel>(known - std::begin(model_names));
  return true;
}

bool read_time_unit(std::string_view name, TimeUnit& unit) {
  const auto known =
      std::find_if(std::begin(time_units), std::end(time_units), [&](const TimeUnit& u) { return u.name == name; });
  if (known == std::end(time_units)) return false;
  unit = *known;
  return true;
}

// Returns an empty string on success and a phrase saying what is wrong otherwise; grid is only
// written on success. It stores FMIN, STEP and a count, not FMAX.
std::string read_frequency_grid(std::string_view text, FrequencyGrid& grid) {
  double parts[3];
  for (double& part : parts) {
    const std::size_t colon = text.find(':');
    const bool last = &part == &parts[2];
    const std::string_view piece = text.substr(0, colon);
    const char* end = piece.empty() ? nullptr : scan_number(piece.data(), piece.data() + piece.size(), part);
    // The first two pieces must end at a colon and the third must not, so "1:2" and "1:2:3:4" both
    // fail. An empty piece, text after a number, or a number that is not finite also fails.
    if ((colon == std::string_view::npos) != last || end != piece.data() + piece.size() || !std::isfinite(part)) {
      return "is not FMIN:FMAX:STEP, three numbers such as 0.0001:0.01:0.00001";
    }
    // The last piece takes the rest of the text, so text is empty after the loop.
    text.remove_prefix(last ? text.size() : colon + 1);
  }
  if (!(parts[0] > 0)) return "starts at no frequency above 0";
  if (!(parts[2] > 0)) return "has a step that is not above 0";
  if (parts[1] < parts[0]) return "holds no frequency: FMAX is less than FMIN";
  // The factor 1 + 1e-12 stops rounding from losing FMAX itself: 0.0001:0.01:0.00001 gives 990
  // intervals, so 991 frequencies, even if the division comes out just under 990.
  const double count = std::floor((parts[1] - parts[0]) / parts[2] * (1 + 1e-12)) + 1;
  if (count > max_point_frequencies) return "holds more than 10^8 frequencies";
  grid = {parts[0], parts[2], static_cast<std::size_t>(count)};
  return {};
}

Motion analyse_motion(std::span<const VelocityPoint> points, std::size_t set_count, const MassRatioFit& fit,
                      const MotionOptions& options) {
  const Series series = series_of(points, set_count, fit);
  Motion motion;
  motion.errors_given = fit.errors_given;
  motion.chi_square = fit.line.chi_square;
  motion.degrees_of_freedom = fit.line.degrees_of_freedom();
  // Without errors the chi-square has no known scale, so there is no p.
  motion.p_constant = fit.errors_given ? math::chi_square_tail(motion.chi_square, motion.degrees_of_freedom) : NAN;
  // One slot per model, in enum order, so models[k] is the k-th enumerator's fit.
  motion.models.resize(motion_model_count);
  motion.models[0] = constant_model(series, fit);
  motion.models[1] = trend_model(series, MotionModel::linear, fit.line.slope);
  motion.models[2] = trend_model(series, MotionModel::quadratic, fit.line.slope);
  periodogram_of(motion, series, fit, options);
  orbit_models(motion, series, fit, options);
  // A model fitted exactly, or along a direction the points do not fix,
  // has errors that say nothing: it is not offered.
  for (ModelFit& model : motion.models) {
    const double errors[] = {model.mass_ratio_error, model.trend_error,     model.curvature_error,
                             model.period_error,     model.amplitude_error, model.eccentricity_error,
                             model.periastron_error};
    // Only fitted models are checked, because one with a problem keeps its errors unset.
    if (model.fitted() &&
        !std::all_of(std::begin(errors), std::end(errors), [](double e) { return std::isfinite(e); })) {
      model.problem = "the points do not determine its parameters";
    }
  }
  if (options.forced) {
    // A forced model that could not be fitted falls back to the constant, and motion_for_a_person
    // then says why.
    motion.chosen =
        motion.models[static_cast<std::size_t>(*options.forced)].fitted() ? *options.forced : MotionModel::constant;
  } else {
    // Each model in turn, simplest first, where it lowers the BIC of the
    // one chosen so far by the margin.
    for (const ModelFit& model : motion.models) {
      // Each model must beat the one chosen so far, not only the constant. Taking a margin of 10:
      // constant 100, linear 88 is chosen; quadratic 80 is not at most 78 and is passed over;
      // circular 70 is chosen.
      if (model.fitted() && model.bic <= motion.chosen_fit().bic - bic_margin) motion.chosen = model.model;
    }
  }
  return motion;
}

std::string motion_ratio_as_shown(const Motion& motion) {
  const ModelFit& chosen = motion.chosen_fit();
  std::string shown = with_error(chosen.mass_ratio, chosen.mass_ratio_error);
  // The text before the first space of with_error's output: q rounded as it is shown beside its
  // error.
  return shown.substr(0, shown.find(' '));
}

std::string motion_for_a_person(const Motion& motion, const MotionOptions& options) {
  const std::string unit(options.unit.name);
  // "days" gives "day"; this relies on every unit name ending in "s".
  const std::string singular = unit.substr(0, unit.size() - 1);
  const ModelFit& chosen = motion.chosen_fit();
  std::string text = "\nDoes the centre of mass move? (the abscissa in " + unit + ", the velocities in km/s)\n";
  if (motion.errors_given) {
    text += "  vcm about gamma      chi-square " + fixed(motion.chi_square, 1) + " on " +
            whole(static_cast<long long>(motion.degrees_of_freedom)) +
            " degrees of freedom: p = " + significant(motion.p_constant, 2) + "\n";
  }
  const ModelFit& linear = motion.models[1];
  if (linear.fitted()) {
    text += "  a trend              " + with_error(linear.trend, linear.trend_error) + " km/s per " + singular + "\n";
  }
  if (motion.has_periodogram()) {
    text += "  periodogram          highest at " + significant(1 / motion.grid.frequency(motion.best), 5) + " " + unit +
            ", power " + fixed(motion.powers[motion.best], 3) + ", false-alarm probability " +
            significant(motion.fap, 2) + "\n";
    if (motion.grid_coarsened) text += "                       (its step widened to keep to 10^8 point-frequencies)\n";
  } else {
    text += "  periodogram          none: " + motion.periodogram_problem + "\n";
  }
  text += "  BIC                 ";
  for (const ModelFit& model : motion.models) {
    text += " " + std::string(motion_model_name(model.model)) + " " + (model.fitted() ? fixed(model.bic, 1) : "-");
  }
  text += "\n";
  // A model forced on the points is fitted, not found.
  const std::string moves = options.forced ? "is fitted with " : "moves: ";
  std::string said;
  switch (chosen.model) {
    case MotionModel::constant:
      if (options.forced == MotionModel::constant) {
        said = "is taken as constant";
        if (motion.errors_given) said += ": p = " + significant(motion.p_constant, 2);
      } else if (!motion.errors_given) {
        said = "is constant within its scatter: no motion lowers the BIC by 10";
      } else if (motion.p_constant >= 0.01) {
        said = "is constant within the errors: p = " + significant(motion.p_constant, 2);
      } else {
        said = "scatters beyond its errors (p = " + significant(motion.p_constant, 2) +
               "), but no motion lowers the BIC by 10";
      }
      break;
    case MotionModel::linear:
      said = moves + "a trend of " + with_error(chosen.trend, chosen.trend_error) + " km/s per " + singular;
      break;
    case MotionModel::quadratic:
      said = moves + "a trend of " + with_error(chosen.trend, chosen.trend_error) + " km/s per " + singular +
             ", curving by " + with_error(chosen.curvature, chosen.curvature_error) + " km/s per " + singular +
             " squared";
      break;
    case MotionModel::circular:
    case MotionModel::keplerian:
      said = moves + "an outer orbit of " + with_error(chosen.period, chosen.period_error) + " " + unit +
             ", K3 = " + with_error(chosen.amplitude, chosen.amplitude_error) + " km/s" +
             (motion.has_periodogram() ? "; false-alarm probability " + significant(motion.fap, 2) : "");
      break;
  }
  const std::string forced = options.forced ? std::string(motion_model_name(*options.forced)) : "";
  text += "  the centre of mass " + said + (options.forced ? " (--motion=" + forced + ")" : "") + "\n";
  // The forced model differs from the chosen one only when it fell back to the constant because
  // the forced one was not fitted.
  if (options.forced && *options.forced != chosen.model) {
    text += "  (" + forced +
            " could not be fitted: " + motion.models[static_cast<std::size_t>(*options.forced)].problem + ")\n";
  }
  if (chosen.model >= MotionModel::circular) {
    const bool eccentric = chosen.model == MotionModel::keplerian;
    text += "  outer orbit          P3 = " + with_error(chosen.period, chosen.period_error) + " " + unit +
            ", K3 = " + with_error(chosen.amplitude, chosen.amplitude_error) + " km/s" +
            (eccentric ? ", e3 = " + with_error(chosen.eccentricity, chosen.eccentricity_error) +
                             ", omega3 = " + fixed(chosen.omega, 1) + " deg"
                       : ", circular") +
            "\n  " + (eccentric ? "periastron T3        " : "gamma highest at     ") +
            with_error(chosen.periastron, chosen.periastron_error) + "\n";
    text += "  light-travel time    " + significant(light_travel_seconds(chosen, options.unit), 3) +
            " s, the semi-amplitude of the eclipses' timing\n";
    text += "  mass function        " + significant(mass_function(chosen, options.unit), 3) +
            " solar masses, the third body's\n";
  }
  if (chosen.model != MotionModel::constant) {
    text += "  q with this motion   " + with_error(chosen.mass_ratio, chosen.mass_ratio_error) +
            " (with gamma constant " + with_error(motion.models[0].mass_ratio, motion.models[0].mass_ratio_error) +
            ")\n";
  }
  return text;
}

// The names' order fixes the indices motion_values writes.
std::span<const std::string_view> motion_columns() {
  static constexpr std::string_view columns[] = {
      "motion",   "p_constant",     "trend",        "trend_error",        "period", "power",    "fap",
      "q_motion", "q_motion_error", "outer_period", "outer_period_error", "k3",     "k3_error", "e3",
      "e3_error", "omega3",         "t3",           "mass_function3"};
  return columns;
}

std::vector<std::string> motion_values(const Motion* motion, const MotionOptions* options) {
  // Every row has all the columns; a null motion leaves them all empty, and a null options counts
  // time in days.
  std::vector<std::string> values(motion_columns().size());
  if (motion == nullptr) return values;
  const TimeUnit unit = options != nullptr ? options->unit : days;
  const ModelFit& chosen = motion->chosen_fit();
  const ModelFit& linear = motion->models[1];
  values[0] = std::string(motion_model_name(chosen.model));
  if (motion->errors_given) values[1] = round_trip(motion->p_constant);
  if (linear.fitted()) values[2] = round_trip(linear.trend), values[3] = round_trip(linear.trend_error);
  if (motion->has_periodogram()) {
    values[4] = round_trip(1 / motion->grid.frequency(motion->best));
    values[5] = round_trip(motion->powers[motion->best]);
    values[6] = round_trip(motion->fap);
  }
  values[7] = round_trip(chosen.mass_ratio);
  values[8] = round_trip(chosen.mass_ratio_error);
  // e3 is written for a circle too; its error and omega only for an eccentric orbit, which fits
  // them. t3 is the periastron or, for a circle, gamma's highest time.
  if (chosen.model >= MotionModel::circular) {
    const double e = chosen.eccentricity;
    values[9] = round_trip(chosen.period);
    values[10] = round_trip(chosen.period_error);
    values[11] = round_trip(chosen.amplitude);
    values[12] = round_trip(chosen.amplitude_error);
    values[13] = round_trip(e);
    if (chosen.model == MotionModel::keplerian) {
      values[14] = round_trip(chosen.eccentricity_error);
      values[15] = round_trip(chosen.omega);
    }
    values[16] = round_trip(chosen.periastron);
    values[17] = round_trip(mass_function(chosen, unit));
  }
  return values;
}

std::string periodogram_table(const Motion& motion) {
  const double highest = motion.grid.last();
  // Two header lines give the powers for false-alarm probabilities of 0.01 and 0.001, computed
  // over the same highest frequency, times and weights as the periodogram's own figure.
  std::string table = "# frequency\tperiod\tpower\n# false-alarm probability 0.01 at power " +
                      round_trip(power_at_false_alarm(0.01, highest, motion.times, motion.weights)) +
                      ", 0.001 at power " +
                      round_trip(power_at_false_alarm(0.001, highest, motion.times, motion.weights)) + "\n";
  // One row per grid frequency: the frequency, its period and its power.
  for (std::size_t k = 0; k < motion.powers.size(); ++k) {
    const double frequency = motion.grid.frequency(k);
    table += round_trip(frequency) + "\t" + round_trip(1 / frequency) + "\t" + round_trip(motion.powers[k]) + "\n";
  }
  return table;
}

}  // namespace eb_com
