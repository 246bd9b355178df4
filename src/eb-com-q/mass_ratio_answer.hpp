// What eb-com-q tells: the fit for a person, or one line of tab-separated
// values for a script; the scan as a table for plotting; and the points it
// read, for whatever draws them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "eb-com-q/mass_ratio_fit.hpp"
#include "eb-com-q/mass_ratio_scan.hpp"

namespace eb_com {

struct MassRatioAnswer {
  std::string input;        // as the user named it
  bool input_named = true;  // false where it is eb-com's input, read by default
  const VelocityPoints* observations;
  std::span<const VelocityPoint> points;  // those fitted, after any exchanged or left out
  MassRatioFit fit;
  std::vector<long long> exchanged;  // lines that look exchanged, fitted as given
  std::vector<long long> unswapped;  // lines fitted with v1 and v2 exchanged (--unswap)
  std::vector<long long> clipped;    // lines left out as outlying (--clip)
  bool clip_stopped = false;         // a round of --clip would have left out more than a quarter
  // Where lines were left out (--exclude, --clip) or exchanged: the fit of
  // every line as given.
  std::optional<MassRatioFit> before;
  std::string table_written;  // eb-com's table, where written (--table)
  std::string table_ratio;    // its mass ratio as given
};

std::string answer_for_a_person(const MassRatioAnswer& answer);

// "n q q_error gamma gamma_error reduced_chi2 outlying_lines q_as_shown
// gamma_as_shown q_for_table file", tab-separated (the header where asked:
// before the first file's), then the values: six decimals each, the
// outlying lines by number separated by commas (empty where there are
// none), q and gamma with their errors as the answer for a person shows
// them, the q that --table takes without --q (empty where q is not
// determined), and the file's name.
std::string answer_for_a_script(const MassRatioAnswer& answer, bool header = true);

// A header line that starts with '#', then for each ratio of the scan: q as
// its decimal, then V max, V min, their difference, the mean and the
// standard deviation of vcm, as eb-com's summary prints (six decimals).
std::string scan_table(const RatioRange& scan, std::span<const ScanRow> rows);

// A header line that starts with '#', then for each point: its line, the
// abscissa, v1, v2, their errors (empty where the file gives none), vcm at
// ratio, and, where there is a fit, the residual in standard deviations and
// whether it is outlying (1 or 0), then its data set (empty without). Six
// decimals each.
std::string points_table(const VelocityPoints& observations, std::span<const VelocityPoint> points,
                         const MassRatioFit* fit, double ratio);

// A value and its error, each to the error's second significant digit:
// "0.91014 +/- 0.00012".
std::string with_error(double value, double error);

// Whether q's error leaves it a value: at most half of it.
bool is_determined(const MassRatioFit& fit);

// The fitted ratio to as many decimals as its error justifies, two at
// least: the one to build eb-com for.
std::string ratio_to_build(const MassRatioFit& fit);

// How many decimals show a value whose standard error is error to the
// error's first significant digit: 0.0034 gives 3. At most 6.
int decimals_for_error(double error);

}  // namespace eb_com
