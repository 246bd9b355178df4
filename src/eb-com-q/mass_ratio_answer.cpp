/*
 * Turns a finished mass-ratio fit into what eb-com-q prints: a readable report for a person, one
 * tab-separated line per file for a script, and plain tables of the ratio scan and of the points.
 * answer_for_a_person chains heading, fit_lines, spread_lines and next_steps, then appends the
 * motion's own text. answer_for_a_script and problem_for_a_script fill the columns that
 * answer_header names: script_columns first, then motion_columns, then two last columns, so the
 * three must stay in step. error_scale, is_determined and ratio_as_shown share one rule for
 * scaling q's error by the scatter, so the report, the script line and the offered table agree on
 * q's digits. The answer's observations and refit pointers are dereferenced unchecked and must be
 * set.
 */
#include "eb-com-q/mass_ratio_answer.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "centre_of_mass/formula.hpp"
#include "eb-com-q/figures.hpp"
#include "numbers/fixed_point.hpp"

namespace eb_com {
namespace {

// Fixed-point text at max_fixed_precision decimals, for the scan and spread figures that a user
// holds against eb-com's summary.
std::string lf(double value) { return fixed(value, max_fixed_precision); }

// A figure for a script: the fewest digits that read back as the same double.
std::string figure(double value) { return round_trip(value); }

// The columns with v1 and v2 exchanged, and their errors.
std::string exchanged_column_list(std::span<const Column> columns) {
  // A copy, so the caller's columns stay as read; each velocity and each error swaps with its
  // partner and every other column keeps its place. For example, "velocity1, velocity2, error1,
  // error2" becomes "velocity2, velocity1, error2, error1".
  std::vector<Column> exchanged(columns.begin(), columns.end());
  for (Column& column : exchanged) {
    if (column == Column::velocity1 || column == Column::velocity2) {
      column = column == Column::velocity1 ? Column::velocity2 : Column::velocity1;
    } else if (column == Column::error1 || column == Column::error2) {
      column = column == Column::error1 ? Column::error2 : Column::error1;
    }
  }
  return column_list_text(exchanged);
}

// How the file was read, and so how the points weigh.
std::string heading(const MassRatioAnswer& answer) {
  // The refit's points can be fewer than the lines read, once lines are left out, so the heading
  // gives both counts.
  const VelocityPoints& observations = *answer.observations;
  return "Mass ratio from " + answer.input + ": " + whole(static_cast<long long>(answer.refit->points.size())) +
         " of " + whole(observations.line_count) + " lines, columns " + column_list_text(observations.columns) +
         (observations.errors_given ? "\n(the points weigh as their errors say)\n"
                                    : "\n(no errors given: the points weigh the same, and their scatter about the\n"
                                      "line gives the errors)\n");
}

// A count, then the lines it counts: "none", "1 (line 15)", "3 (lines 3, 7
// and 15)", twenty at most named.
std::string counted_lines(std::span<const long long> lines, std::string_view after = {}) {
  // With 25 lines, the first 20 are joined by commas, with no " and " between the last two,
  // because " and 5 more" follows; the after text goes just before the closing parenthesis.
  if (lines.empty()) return "none";
  constexpr std::size_t max_listed = 20;
  std::string text = whole(static_cast<long long>(lines.size())) + (lines.size() == 1 ? " (line " : " (lines ");
  const std::size_t listed = std::min(lines.size(), max_listed);
  for (std::size_t i = 0; i < listed; ++i) {
    text += (i == 0 ? "" : i + 1 == listed && lines.size() <= max_listed ? " and " : ", ") + whole(lines[i]);
  }
  if (lines.size() > max_listed) text += " and " + whole(static_cast<long long>(lines.size() - max_listed)) + " more";
  return text + std::string(after) + ")";
}

// Each data set's gamma, and its offset from the first's.
std::string set_lines(const MassRatioFit& fit, std::span<const std::string> names) {
  // A single set, or none, gets no breakdown, because its gamma is the one already shown. The loop
  // indexes fit.sets by the position of each name, so the sets must be at least as many as the
  // names.
  if (names.size() < 2) return "";
  std::string text = "\n  gamma of each data set, and its offset from '" + names[0] + "':";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const SetGamma& set = fit.sets[i];
    text += "\n    " + names[i] + ": " + with_error(set.gamma, set.gamma_error);
    // The first set is the reference, so its offset is zero by construction and is left out.
    if (i != 0) text += ", offset " + with_error(set.offset, set.offset_error);
    text += " (" + whole(static_cast<long long>(set.count)) + " points)";
  }
  return text;
}

std::string fit_lines(const MassRatioAnswer& answer) {
  const MassRatioFit& fit = answer.refit->result.fit;
  const Refit& refit = *answer.refit;
  const bool errors_given = answer.observations->errors_given;
  std::string text = "\n  q = M2/M1            " + with_error(fit.mass_ratio, fit.mass_ratio_error) +
                     "\n  gamma                " + with_error(fit.gamma, fit.gamma_error) +
                     set_lines(fit, answer.observations->set_names) + "\n  reduced chi-square   " +
                     fixed(fit.reduced_chi_square, std::min(decimals_for_error(fit.reduced_chi_square) + 1, 6));
  // Without errors every point's error counts as 1, so the reduced chi-square is the scatter's
  // variance and nothing can be judged against errors; the verdict is asked only when errors were
  // given.
  if (!errors_given) {
    text += " (the scatter's variance, in the velocities' unit squared)";
  } else if (const ScatterVerdict verdict = scatter_against_errors(fit);
             verdict == ScatterVerdict::less_than_promised) {
    text += " (less scatter than the errors promise: are they too large?)";
  } else if (verdict == ScatterVerdict::more_than_promised) {
    // The errors understate the scatter: what the scatter itself says.
    const double scale = error_scale(fit);
    text +=
        " (more scatter than the errors promise: are they too small, or some lines off?)\n"
        "  with the errors scaled by the square root of the reduced chi-square:\n"
        "  q = M2/M1            " +
        with_error(fit.mass_ratio, fit.mass_ratio_error * scale) + "\n  gamma                " +
        with_error(fit.gamma, fit.gamma_error * scale);
  }
  // Always printed, so it reads "none" when no point is outlying.
  text += std::string("\n  lines more than ") + outlier_limit_text +
          " standard deviations off the line: " + counted_lines(fit.outlying_lines);
  if (!refit.exchanged.empty()) {
    text +=
        "\n  lines where v1 and v2 look exchanged: " + counted_lines(refit.exchanged, "; --unswap fits them exchanged");
  }
  // Lines are judged against a constant gamma: where gamma moves, its
  // motion puts them off, not their readings.
  const bool moving = answer.motion != nullptr && answer.motion->chosen != MotionModel::constant;
  // The caveat appears only when gamma moves and some line was named, as outlying or as exchanged.
  if (moving && (!fit.outlying_lines.empty() || !refit.exchanged.empty())) {
    text += "\n  (judged with gamma constant: its motion, below, may put them off)";
  }
  if (!refit.unswapped.empty()) {
    text += "\n  fitted with v1 and v2 exchanged (--unswap): " + counted_lines(refit.unswapped);
  }
  // clip_stopped can hold with nothing clipped, which prints "none; stopped at a quarter of the
  // points".
  if (!refit.clipped.empty() || refit.clip_stopped) {
    text += "\n  left out as outlying (--clip): " + counted_lines(refit.clipped);
    if (refit.clip_stopped) text += "; stopped at a quarter of the points";
  }
  if (answer.before) {
    // The decimals come from the current fit's errors, so the old value and its shift are printed
    // to the same digits as the fit.
    const int decimals = std::min(decimals_for_error(fit.mass_ratio_error) + 1, 6);
    const int gamma_decimals = std::min(decimals_for_error(fit.gamma_error) + 1, 6);
    text += "\n  with every line as given, q was " + fixed(answer.before->mass_ratio, decimals) + " and gamma " +
            fixed(answer.before->gamma, gamma_decimals) + ": they moved by " +
            fixed(fit.mass_ratio - answer.before->mass_ratio, decimals) + " and " +
            fixed(fit.gamma - answer.before->gamma, gamma_decimals);
  }
  // A slope steeper than -1 makes component 2 the heavier one, which often means the columns are
  // the wrong way round; the exact --columns text that exchanges them is given.
  if (fit.mass_ratio > 1) {
    text +=
        "\n  q is above 1: component 2 is then the more massive (if v1 is meant to be the primary's,\n"
        "  exchange the columns: --columns=" +
        exchanged_column_list(answer.observations->columns) + ")";
  }
  if (!is_determined(fit)) {
    text +=
        "\n  q is not determined: its error is more than half of it (are the columns what they seem?\n"
        "  --columns names them)";
  }
  return text + "\n";
}

// V max - V min as eb-com's summary would show it, at eb-com's ratio and at
// the fitted one: the figures a user holds against eb-com's own.
std::string spread_lines(std::span<const VelocityPoint> points, const std::string& fitted_ratio) {
  // Runs eb-com's scan at a single ratio and keeps only the spread of vcm.
  const auto spread_at = [&](double ratio) {
    const ScanRow row = scan_ratio(ratio, points);
    return lf(row.v_max - row.v_min);
  };
  // mass_ratio is eb-com's own ratio. The fitted one is read back from its shown text, so the
  // spread is at the digits a table would use, not at the unrounded fit.
  return "\n  V max - V min        " + spread_at(mass_ratio) + " at q = " + std::string(mass_ratio_text) +
         ", eb-com's\n                       " + spread_at(ratio_of_text(fitted_ratio)) + " at q = " + fitted_ratio +
         ", the fitted q's\n";
}

// The table for the fitted q: written, or how to write it; and where eb-com
// reads the file as it was fitted, how to build eb-com for it.
std::string next_steps(const MassRatioAnswer& answer) {
  const TableOffer& table = answer.table;
  // An empty reason means eb-com reads the file just as it was fitted, so eb-com's own table
  // applies. Otherwise only the fitted points can be tabled, and the reason is quoted.
  const bool eb_coms = table.why_not_eb_coms.empty();
  const std::string which =
      eb_coms ? "eb-com's table"
              : "a table of the " + whole(static_cast<long long>(answer.refit->points.size())) + " points fitted";
  const std::string why = eb_coms ? "" : " (eb-com would read the file otherwise: " + table.why_not_eb_coms + ")";
  // Either the command that writes the table, or where --table already wrote it.
  std::string text = table.written_to.empty()
                         ? "\n" + which + " for the fitted q" + why + ":\n  " + table.command + "\n"
                         : "\n" + which + " for q = " + table.ratio + " written to " + table.written_to + why + "\n";
  // A rebuild of eb-com only helps when eb-com reads the file as it was fitted.
  if (!eb_coms) return text;
  // The build folder carries the shown ratio, such as "build/q0.452" for q shown as 0.452, so
  // builds for different ratios do not collide.
  const std::string ratio = ratio_as_shown(answer.refit->result.fit), build = "build/q" + ratio;
  return text + (table.written_to.empty() ? "or " : "") +
         "eb-com built for the fitted q, in eb-com's source folder:\n  cmake -S . -B " + build +
         " -DEB_COM_MASS_RATIO=" + ratio + " -DEB_COM_TESTS=OFF && cmake --build " + build + "\n";
}

// A file's name in a field of tab-separated values: tab, newline and
// backslash escaped, so that a script can split the line and read it back.
std::string escaped(std::string_view name) {
  std::string text;
  for (const char c : name) {
    if (c == '\t') {
      text += "\\t";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\\') {
      // The backslash is doubled as well, so an escaped "\t" cannot be confused with a literal
      // backslash followed by a t.
      text += "\\\\";
    } else {
      text += c;
    }
  }
  return text;
}

// Each data set's figure, separated by commas; none without a set column.
template <typename Value>
std::string joined(const MassRatioAnswer& answer, Value value) {
  std::string text;
  // Without a set column the field stays empty, even though the fit still has its one set.
  if (answer.observations->set_names.empty()) return text;
  for (const SetGamma& set : answer.refit->result.fit.sets) {
    if (!text.empty()) text += ',';
    text += figure(value(set));
  }
  return text;
}

// The order is the order of the values in answer_for_a_script, and problem_for_a_script writes by
// index into it (0 is n, 7 is file, 8 is problem).
constexpr std::string_view script_columns[] = {"n",
                                               "q",
                                               "q_error",
                                               "gamma",
                                               "gamma_error",
                                               "reduced_chi2",
                                               "outlying_lines",
                                               "file",
                                               "problem",
                                               "weighted",
                                               "q_error_scaled",
                                               "gamma_error_scaled",
                                               "exchanged_lines",
                                               "left_out_lines",
                                               "sets",
                                               "set_gammas",
                                               "set_gamma_errors",
                                               "set_offsets",
                                               "set_offset_errors",
                                               "q_as_shown",
                                               "gamma_as_shown",
                                               "q_for_table"};

// Joins the values as they are: any escaping has to be done by the caller.
std::string tab_separated(std::span<const std::string> values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += '\t';
    line += values[i];
  }
  line += '\n';
  return line;
}

}  // namespace

double error_scale(const MassRatioFit& fit) {
  // Without errors, fit_mass_ratio already scaled the errors by the scatter, so scaling them again
  // here would count the scatter twice; hence 1 in that case.
  return fit.errors_given && scatter_against_errors(fit) == ScatterVerdict::more_than_promised
             ? std::sqrt(fit.reduced_chi_square)
             : 1;
}

std::string ratio_as_shown(const MassRatioFit& fit) {
  // The error is rounded to two significant figures and q is shown to the same decimals, at most
  // six.
  return fixed(fit.mass_ratio, std::min(decimals_for_error(fit.mass_ratio_error * error_scale(fit)) + 1, 6));
}

// With q = 0.3 and an error of 0.2 at a scale of 1, the error is over 0.15, so q is not
// determined.
bool is_determined(const MassRatioFit& fit) { return fit.mass_ratio_error * error_scale(fit) <= fit.mass_ratio / 2; }

// The lines must be sorted for runs to fold: 3, 7, 10, 11, 12 gives "3,7,10-12", and an empty list
// gives an empty string.
std::string line_ranges(std::span<const long long> lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t last = i;
    while (last + 1 < lines.size() && lines[last + 1] == lines[last] + 1) ++last;
    if (!text.empty()) text += ',';
    text += whole(lines[i]);
    if (last > i) text.append("-").append(whole(lines[last]));
    // Starts the next run just past the end of this one.
    i = last + 1;
  }
  return text;
}

std::string answer_for_a_person(const MassRatioAnswer& answer) {
  const MassRatioFit& fit = answer.refit->result.fit;
  // A q that its error leaves open is not one to make a table for.
  std::string text = heading(answer) + fit_lines(answer) + spread_lines(answer.refit->points, ratio_as_shown(fit)) +
                     (is_determined(fit) || !answer.table.written_to.empty() ? next_steps(answer) : "");
  if (answer.motion != nullptr) {
    text += motion_for_a_person(*answer.motion, *answer.motion_options);
    // Added only when the motion disappears once the off lines are dropped.
    if (answer.motion_is_the_lines_off) {
      text += "  (without the lines named above as off the line, it is constant: they may be all that\n"
              "  moves; see --unswap and --clip)\n";
    }
    if (!answer.motion_table_command.empty()) {
      text += "the table at that q, gamma's motion and all in vcm:\n  " + answer.motion_table_command + "\n";
    }
  }
  return text;
}

std::string answer_header() {
  std::vector<std::string> names(std::begin(script_columns), std::end(script_columns));
  for (const std::string_view name : motion_columns()) names.emplace_back(name);
  // These last two names match the two values that both script writers append after the motion's.
  names.emplace_back("columns");
  names.emplace_back("eb_com_reads_otherwise");
  return tab_separated(names);
}

std::string answer_for_a_script(const MassRatioAnswer& answer) {
  const MassRatioFit& fit = answer.refit->result.fit;
  const Refit& refit = *answer.refit;
  // One column holds both the lines that look exchanged and those fitted exchanged, and one holds
  // lines excluded on reading and those clipped; each is sorted so that line_ranges can fold runs.
  std::vector<long long> exchanged = refit.exchanged;
  exchanged.insert(exchanged.end(), refit.unswapped.begin(), refit.unswapped.end());
  std::sort(exchanged.begin(), exchanged.end());
  std::vector<long long> left_out = answer.observations->left_out_lines;
  left_out.insert(left_out.end(), refit.clipped.begin(), refit.clipped.end());
  std::sort(left_out.begin(), left_out.end());
  std::string set_names;
  for (const std::string& name : answer.observations->set_names) set_names += (set_names.empty() ? "" : ",") + name;
  const double scale = error_scale(fit);
  // The "problem" field stays empty for a fitted file, and q_for_table is empty when q is not
  // determined, so a script can tell a usable q at a glance.
  const std::vector<std::string> values = {whole(static_cast<long long>(fit.count)),
                                           figure(fit.mass_ratio),
                                           figure(fit.mass_ratio_error),
                                           figure(fit.gamma),
                                           figure(fit.gamma_error),
                                           figure(fit.reduced_chi_square),
                                           line_ranges(fit.outlying_lines),
                                           escaped(answer.input),
                                           "",
                                           fit.errors_given ? "1" : "0",
                                           figure(fit.mass_ratio_error * scale),
                                           figure(fit.gamma_error * scale),
                                           line_ranges(exchanged),
                                           line_ranges(left_out),
                                           escaped(set_names),
                                           joined(answer, [](const SetGamma& set) { return set.gamma; }),
                                           joined(answer, [](const SetGamma& set) { return set.gamma_error; }),
                                           joined(answer, [](const SetGamma& set) { return set.offset; }),
                                           joined(answer, [](const SetGamma& set) { return set.offset_error; }),
                                           with_error(fit.mass_ratio, fit.mass_ratio_error),
                                           with_error(fit.gamma, fit.gamma_error),
                                           is_determined(fit) ? ratio_as_shown(fit) : ""};
  // Guards that the values above still match script_columns one for one.
  static_assert(std::size(script_columns) == 22);
  std::vector<std::string> all(values.begin(), values.end());
  for (std::string& value : motion_values(answer.motion, answer.motion_options)) all.push_back(std::move(value));
  // The columns as read, not exchanged.
  all.push_back(column_list_text(answer.observations->columns));
  all.push_back(escaped(answer.table.why_not_eb_coms));
  return tab_separated(all);
}

std::string problem_for_a_script(const std::string& input, std::size_t point_count, const std::string& problem,
                                 const std::string& columns, const std::string& why_not_eb_coms) {
  // Sized from the same three parts that answer_header joins, so a problem line has exactly as
  // many fields as an answer line; all fields are empty except the count, the file, the problem
  // and the last two.
  std::vector<std::string> values(std::size(script_columns) + motion_columns().size() + 2);
  values[0] = whole(static_cast<long long>(point_count));
  values[7] = escaped(input);
  values[8] = escaped(problem);
  values[values.size() - 2] = columns;
  values.back() = escaped(why_not_eb_coms);
  return tab_separated(values);
}

std::string scan_table(const RatioRange& scan, std::span<const ScanRow> rows) {
  std::string table = "# q\tV_max\tV_min\tV_max-V_min\tmean_vcm\tsd_vcm\n";
  // rows must hold at least scan.count() rows, in the scan's order.
  for (std::int64_t i = 0; i < scan.count(); ++i) {
    const ScanRow& row = rows[static_cast<std::size_t>(i)];
    table += scan.text(i) + "\t" + lf(row.v_max) + "\t" + lf(row.v_min) + "\t" + lf(row.v_max - row.v_min) + "\t" +
             lf(row.mean) + "\t" + lf(row.deviation) + "\n";
  }
  return table;
}

std::string points_table(const VelocityPoints& observations, std::span<const VelocityPoint> points,
                         const MassRatioFit* fit, double ratio, const ModelFit* motion) {
  const CentreOfMassFormula formula(ratio);
  const bool errors_given = observations.errors_given;
  // Offsets are subtracted only with a fit and more than one set, so vcm is then on the first
  // set's zero point.
  const bool offsets = fit != nullptr && observations.set_names.size() > 1;
  std::string table =
      "# line\tabscissa\tv1\tv2\terror1\terror2\tvcm\tresidual\toutlying\tset\tvcm_motion\t"
      "gamma_motion\n";
  // Each row in a buffer of its own, then onto the table: a million rows
  // are written without a string for every figure.
  char row[7 * (max_fixed_length + 1) + 32];
  for (std::size_t i = 0; i < points.size(); ++i) {
    const VelocityPoint& p = points[i];
    char* out = row;
    const auto field = [&](double value) {
      out = format_fixed<max_fixed_precision>(out, value);
      *out++ = '\t';
    };
    const IntegerText line(p.line);
    out = std::copy(line.view().begin(), line.view().end(), out);
    *out++ = '\t';
    field(p.abscissa);
    field(p.velocity1);
    field(p.velocity2);
    // Two empty fields keep the later columns in place when the file gives no errors.
    if (errors_given) {
      field(p.error1);
      field(p.error2);
    } else {
      *out++ = '\t';
      *out++ = '\t';
    }
    // With data sets, vcm at the first set's zero point, as the table has it.
    field(formula(p.velocity1, p.velocity2) - (offsets ? fit->sets[p.set].offset : 0));
    // With a fit, the residual and a 1 or 0 flag; without one, a single tab leaves the residual
    // empty, and the tab below then closes the empty flag field.
    if (fit != nullptr) {
      field(fit->residuals[i]);
      *out++ = is_outlying(fit->residuals[i]) ? '1' : '0';
    } else {
      *out++ = '\t';
    }
    *out++ = '\t';
    // The row is flushed before the set name, whose length is unknown and may not fit the fixed
    // buffer; the buffer is then reused for the rest of the row.
    table.append(row, out);
    if (!observations.set_names.empty()) table += escaped(observations.set_names[p.set]);
    out = row;
    *out++ = '\t';
    if (motion != nullptr) {
      // The motion's arrays are indexed by the point's position, so they must be in the same order
      // as points.
      out = format_fixed<max_fixed_precision>(out, motion->vcm_less_gamma[i]);
      *out++ = '\t';
      out = format_fixed<max_fixed_precision>(out, motion->motion[i]);
    } else {
      *out++ = '\t';
    }
    *out++ = '\n';
    table.append(row, out);
  }
  return table;
}

}  // namespace eb_com
