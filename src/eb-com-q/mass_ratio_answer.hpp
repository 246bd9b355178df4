// What eb-com-q tells: the fit for a person, or one line of tab-separated
// values for a script, and the scan as a table for plotting.
#pragma once

#include <span>
#include <string>

#include "eb-com-q/mass_ratio_fit.hpp"
#include "eb-com-q/mass_ratio_scan.hpp"

namespace eb_com {

struct MassRatioAnswer {
  std::string input;  // as the user named it
  const VelocityPoints* read;
  MassRatioFit fit;
  RatioRange scan;
  std::span<const ScanRow> scan_rows;  // one for each ratio of scan
};

std::string answer_for_a_person(const MassRatioAnswer& answer);

// "n q q_error gamma gamma_error reduced_chi2 outlying_lines",
// tab-separated, then the values, six decimals each, and the outlying lines
// by number, separated by commas (empty where there are none).
std::string answer_for_a_script(const MassRatioAnswer& answer);

// A header line that starts with '#', then for each ratio of the scan: q as
// its decimal, then V max, V min, their difference, the mean and the
// standard deviation of vcm, as eb-com's summary prints (six decimals).
std::string scan_table(const RatioRange& scan, std::span<const ScanRow> rows);

// How many decimals show a value whose standard error is error to the
// error's first significant digit: 0.0034 gives 3. At most 6.
int decimals_for_error(double error);

}  // namespace eb_com
