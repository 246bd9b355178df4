// What eb-com-q tells: the fit for a person, or a line of tab-separated
// values for a script; the scan as a table for plotting; and the points it
// read, for whatever draws them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "eb-com-q/centre_of_mass_motion.hpp"
#include "eb-com-q/figures.hpp"
#include "eb-com-q/mass_ratio_fit.hpp"
#include "eb-com-q/mass_ratio_scan.hpp"
#include "eb-com-q/refits.hpp"

namespace eb_com {

// The table the answer offers or wrote: which, and the command that writes it.
struct TableOffer {
  std::string command;          // the next step: eb-com-q --table=... with every option that changed the points
  std::string why_not_eb_coms;  // empty where eb-com reads the file as it was fitted
  std::string written_to;       // where --table wrote it, if it did
  std::string ratio;            // its mass ratio as a decimal
};

struct MassRatioAnswer {
  std::string input;               // as the user named it
  const Motion* motion = nullptr;  // of the centre of mass, where q was fitted
  const MotionOptions* motion_options = nullptr;
  std::string motion_table_command;  // the table at the motion's q, where it moves
  bool motion_is_the_lines_off = false;  // without the lines named off the line, it would not
  const VelocityPoints* observations = nullptr;
  const Refit* refit = nullptr;  // the fit, the points fitted, what was exchanged or left out
  // Where lines were left out (--exclude, --clip) or exchanged: the fit of
  // every line as given.
  std::optional<MassRatioFit> before;
  TableOffer table;
};

// The fitted ratio as the answer shows it, to its error's second
// significant digit (the error scaled by the scatter where that is larger
// than the errors promise): the digits every table and build takes.
std::string ratio_as_shown(const MassRatioFit& fit);

// Whether q's error leaves it a value: at most half of it, the error scaled
// where the scatter is more than the errors promise.
bool is_determined(const MassRatioFit& fit);

// Where the scatter is more than the errors promise, the square root of the
// reduced chi-square that their errors are scaled by; else 1.
double error_scale(const MassRatioFit& fit);

std::string answer_for_a_person(const MassRatioAnswer& answer);

// The names of the tab-separated answer's columns, then a line for a file:
// fitted, or with its problem.
std::string answer_header();
std::string answer_for_a_script(const MassRatioAnswer& answer);
std::string problem_for_a_script(const std::string& input, std::size_t point_count, const std::string& problem,
                                 const std::string& columns = {}, const std::string& why_not_eb_coms = {});

// A header line that starts with '#', then for each ratio of the scan: q as
// its decimal, then V max, V min, their difference, the mean and the
// standard deviation of vcm, as eb-com's summary prints (six decimals).
std::string scan_table(const RatioRange& scan, std::span<const ScanRow> rows);

// A header line that starts with '#', then for each point: its line, the
// abscissa, v1, v2, their errors (empty where the file gives none), vcm at
// ratio, and, where there is a fit, the residual in standard deviations and
// whether it is outlying (1 or 0), then its data set (empty without), then
// where the motion of the centre of mass was fitted, vcm at the chosen
// model's q and gamma(t) of the model, each less the model's gamma of the
// point's set (vcm_motion, gamma_motion). Six decimals each.
std::string points_table(const VelocityPoints& observations, std::span<const VelocityPoint> points,
                         const MassRatioFit* fit, double ratio, const ModelFit* motion = nullptr);

// Line numbers as --exclude takes them: "3,7,10-12".
std::string line_ranges(std::span<const long long> lines);

}  // namespace eb_com
