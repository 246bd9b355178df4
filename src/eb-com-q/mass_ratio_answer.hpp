// What eb-com-q tells: the fit for a person, or one line of tab-separated
// values for a script; the scan as a table for plotting; and the points it
// read, for whatever draws them.
#pragma once

#include <span>
#include <string>

#include "eb-com-q/mass_ratio_fit.hpp"
#include "eb-com-q/mass_ratio_scan.hpp"

namespace eb_com {

struct MassRatioAnswer {
  std::string input;  // as the user named it
  const VelocityPoints* observations;
  MassRatioFit fit;
};

std::string answer_for_a_person(const MassRatioAnswer& answer);

// "n q q_error gamma gamma_error reduced_chi2 outlying_lines q_as_shown
// gamma_as_shown", tab-separated, then the values: six decimals each, the
// outlying lines by number separated by commas (empty where there are
// none), and q and gamma with their errors as the answer for a person
// shows them.
std::string answer_for_a_script(const MassRatioAnswer& answer);

// A header line that starts with '#', then for each ratio of the scan: q as
// its decimal, then V max, V min, their difference, the mean and the
// standard deviation of vcm, as eb-com's summary prints (six decimals).
std::string scan_table(const RatioRange& scan, std::span<const ScanRow> rows);

// A header line that starts with '#', then for each point: its line, the
// abscissa, v1, v2, their errors (empty where the file gives none), vcm at
// eb-com's mass ratio, and, where there is a fit, the residual in standard
// deviations and whether it is outlying (1 or 0). Six decimals each.
std::string points_table(const VelocityPoints& observations, const MassRatioFit* fit);

// A value and its error, each to the error's second significant digit:
// "0.91014 +/- 0.00012".
std::string with_error(double value, double error);

// The fitted ratio to as many decimals as its error justifies, two at
// least: the one to build eb-com for.
std::string ratio_to_build(const MassRatioFit& fit);

// How many decimals show a value whose standard error is error to the
// error's first significant digit: 0.0034 gives 3. At most 6.
int decimals_for_error(double error);

}  // namespace eb_com
