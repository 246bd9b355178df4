// The mass ratio and the systemic velocity that the observations give: on
// Wilson's diagram, v1 = (1 + q) gamma - q v2 is a straight line of v1
// against v2, fitted with the errors of both velocities.
#pragma once

#include <cmath>
#include <span>
#include <vector>

#include "eb-com-q/velocity_points.hpp"
#include "line_fit/york_line_fit.hpp"

namespace eb_com {

// Lines further off the line than this many standard deviations are
// named: for a Gaussian scatter, one point in 370.
inline constexpr int outlier_limit = 3;
// The limit as the texts say it.
inline constexpr char outlier_limit_text[] = {'0' + outlier_limit, '\0'};
static_assert(outlier_limit > 0 && outlier_limit < 10);
inline bool is_outlying(double deviation) noexcept { return std::fabs(deviation) > outlier_limit; }

// A data set's systemic velocity: where its line meets v1 = v2. Sets share
// q but each has a zero point of its own; the first set is the reference.
struct SetGamma {
  double gamma = 0;
  double gamma_error = 0;
  double offset = 0;  // from the first set's gamma
  double offset_error = 0;
  std::size_t count = 0;
};

struct MassRatioFit {
  double mass_ratio = 0;  // q = M2 / M1, minus the slope
  double mass_ratio_error = 0;
  double gamma = 0;  // the first set's, or the only one's
  double gamma_error = 0;
  std::vector<SetGamma> sets;
  double reduced_chi_square = 0;
  std::size_t count = 0;
  // Each point's distance from the line, judged against the other points
  // (a deleted, studentized residual): in units of its own errors where the
  // file gives them, its residual's spread counted (as much as the point
  // pulls the line towards itself); without errors, against the scatter of
  // the other points, which a line far off cannot inflate, said in the
  // normal's standard deviations that are as rare as Student's t on their
  // degrees of freedom. So one line far off in a file of a few is named.
  // Signed as v1 lies above or below the line, in the order of the points.
  std::vector<double> residuals;
  // The lines of the points more than outlier_limit standard deviations off
  // the line.
  std::vector<long long> outlying_lines;
  // The line itself, and whether the points' errors were given.
  LineFit line;
  bool errors_given = false;
};

// How far a reading of v1 and v2 lies from a line it was not fitted to (a
// point fitted without it, or a point read otherwise), in the normal's
// standard deviations, its prediction's spread counted: against the
// errors where they are given, else against the line's scatter.
double deviation_from(const MassRatioFit& fit, const VelocityPoint& reading);

LinePoint line_point(const VelocityPoint& point);

// Whether the scatter about the line is what the errors promise, as the
// reduced chi-square tells within three of its own standard deviations,
// sqrt(2 / degrees of freedom), the points less the slope and each set's
// zero point. Only where the file gives errors: without, the scatter is
// their measure.
enum class ScatterVerdict { as_promised, more_than_promised, less_than_promised };
ScatterVerdict scatter_against_errors(const MassRatioFit& fit);

enum class MassRatioFailure {
  none,
  too_few_points,
  v2_constant,
  upright,  // the line fits best upright: v2 varies too little for its errors
  out_of_range,
  not_positive,  // the points rise: no mass ratio gives such a line
};

struct MassRatioResult {
  MassRatioFit fit;
  MassRatioFailure failure = MassRatioFailure::none;
};

// With errors given, the points weigh as their errors say and the standard
// errors are York's; without (every error 1), the points weigh the same and
// the standard errors are scaled by the scatter, the square root of the
// reduced chi-square, as for equal errors of unknown size. Each point's set
// is below set_count, and every set has a point.
MassRatioResult fit_mass_ratio(std::span<const VelocityPoint> points, bool errors_given, std::size_t set_count = 1);

}  // namespace eb_com
