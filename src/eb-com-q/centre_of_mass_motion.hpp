// Whether the centre of mass moves: for a binary with no companion its
// velocity, vcm, scatters about gamma within its errors; a third body makes
// gamma follow the outer orbit, a long one shows as a trend. The motion is
// fitted jointly with q on Wilson's diagram, v1 + q v2 = (1 + q) gamma(t),
// the line's height following gamma(t): constant, a trend in time (linear
// or quadratic), a circular or an eccentric outer orbit, each data set with
// a zero point of its own; the generalised Lomb-Scargle periodogram of vcm
// about each set's gamma finds the outer period; the Bayesian information
// criterion chooses among the models.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "eb-com-q/mass_ratio_fit.hpp"
#include "line_fit/york_line_fit.hpp"
#include "periodic/periodogram.hpp"

namespace eb_com {

enum class MotionModel { constant, linear, quadratic, circular, keplerian };
inline constexpr std::size_t motion_model_count = 5;
std::string_view motion_model_name(MotionModel model);
// The model named as --motion takes it; false where none is.
bool read_motion_model(std::string_view name, MotionModel& model);

// The abscissa's unit, for the outer orbit's light-travel time and the
// third body's mass function: its length in seconds, and its name.
struct TimeUnit {
  std::string_view name;
  double seconds;
};
// The unit named as --time-unit takes it; false where none is.
bool read_time_unit(std::string_view name, TimeUnit& unit);
inline constexpr TimeUnit days{"days", 86400};

// A model needs a lower BIC than the simpler ones by this much to be
// preferred.
inline constexpr double bic_margin = 10;
// An orbit searched for in the periodogram is fitted only where its
// highest peak is this unlikely to be noise: the BIC counts an orbit's
// parameters but not the periods tried, and in a few points without errors
// some period fits the noise well.
inline constexpr double orbit_false_alarm_limit = 0.01;

// Periodograms of more point-frequencies than this are refused where a grid
// is given, and made coarser where the grid is the default.
inline constexpr double max_point_frequencies = 1e8;

struct MotionOptions {
  bool analysed = true;               // false for --motion=none: no section, no periodogram
  std::optional<MotionModel> forced;  // --motion=MODEL; none for auto
  std::optional<FrequencyGrid> grid;  // --frequencies; none for the default
  double outer_period = 0;            // --outer-period; 0 for the periodogram's peaks
  TimeUnit unit = days;               // --time-unit
};

// Reads --frequencies' FMIN:FMAX:STEP: an empty text where it is a grid,
// else what is wrong with it.
std::string read_frequency_grid(std::string_view text, FrequencyGrid& grid);

struct ModelFit {
  MotionModel model = MotionModel::constant;
  std::string problem;  // why it was not fitted; empty where it was
  double chi_square = 0;
  double bic = 0;
  std::size_t parameters = 0;
  double mass_ratio = 0, mass_ratio_error = 0;
  // Linear and quadratic: gamma's change per unit of the abscissa, and half
  // its second derivative.
  double trend = 0, trend_error = 0, curvature = 0, curvature_error = 0;
  // Circular and Keplerian: the outer orbit. The periastron (the time of
  // gamma's highest value for a circular orbit) is in the abscissa's units;
  // omega in degrees.
  double period = 0, period_error = 0;
  double amplitude = 0, amplitude_error = 0;
  double eccentricity = 0, eccentricity_error = 0;
  double omega = 0, periastron = 0, periastron_error = 0;
  // For each point: vcm at the model's q and gamma(t), each less the
  // model's gamma of the point's data set (its constant part).
  std::vector<double> vcm_less_gamma, motion;

  bool fitted() const noexcept { return problem.empty(); }
};

struct Motion {
  bool errors_given = false;
  // The constant gamma's chi-square (the fit's own), its degrees of
  // freedom and p-value (NaN without errors).
  double chi_square = 0, degrees_of_freedom = 0, p_constant = 0;
  // The periodogram of vcm less each set's gamma: none where it cannot be
  // had (too few points, no span), with why.
  std::string periodogram_problem;
  FrequencyGrid grid;
  bool grid_coarsened = false;
  std::vector<double> powers;
  std::size_t best = 0;
  double fap = 1;
  std::vector<double> times, weights;  // the periodogram's, for its false-alarm levels
  std::vector<ModelFit> models;        // one for each model, in the order of MotionModel
  MotionModel chosen = MotionModel::constant;

  const ModelFit& chosen_fit() const noexcept { return models[static_cast<std::size_t>(chosen)]; }
  bool has_periodogram() const noexcept { return periodogram_problem.empty(); }
};

// The motion of the points' centre of mass, from the fit of q with gamma
// constant.
Motion analyse_motion(std::span<const VelocityPoint> points, std::size_t set_count, const MassRatioFit& fit,
                      const MotionOptions& options);

// The answer's section, and the q of the chosen model as it shows it.
std::string motion_for_a_person(const Motion& motion, const MotionOptions& options);
std::string motion_ratio_as_shown(const Motion& motion);

// The tab-separated answer's columns of the motion, and their values (empty
// where a model does not apply).
std::span<const std::string_view> motion_columns();
std::vector<std::string> motion_values(const Motion* motion, const MotionOptions* options);

// A header line that starts with '#', the powers whose false-alarm
// probabilities are 1% and 0.1% in a second, then for each frequency of the
// grid its frequency, period and power, tab-separated.
std::string periodogram_table(const Motion& motion);

}  // namespace eb_com
