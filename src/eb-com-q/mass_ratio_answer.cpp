#include "eb-com-q/mass_ratio_answer.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "centre_of_mass/formula.hpp"
#include "files/data_file_names.hpp"
#include "numbers/fixed_point.hpp"

namespace eb_com {
namespace {

// "%.<decimals>f", decimals from 0 to max_fixed_precision.
std::string fixed(double value, int decimals) {
  using Formatter = char* (*)(char*, double) noexcept;
  static constexpr Formatter formatters[] = {format_fixed<0>, format_fixed<1>, format_fixed<2>, format_fixed<3>,
                                             format_fixed<4>, format_fixed<5>, format_fixed<6>};
  static_assert(std::size(formatters) == max_fixed_precision + 1);
  char text[max_fixed_length];
  return {text, formatters[decimals](text, value)};
}

std::string lf(double value) { return fixed(value, max_fixed_precision); }

std::string whole(long long n) { return std::string(IntegerText(n).view()); }

// The columns with v1 and v2 exchanged, and their errors.
std::string exchanged_column_list(std::span<const Column> columns) {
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
  const VelocityPoints& observations = *answer.observations;
  return "Mass ratio from " + answer.input + ": " + whole(static_cast<long long>(answer.fit.count)) + " of " +
         whole(observations.line_count) + " lines, columns " + column_list_text(observations.columns) +
         (observations.errors_given ? "\n(the points weigh as their errors say)\n"
                                    : "\n(no errors given: the points weigh the same, and their scatter about the\n"
                                      "line gives the errors)\n");
}

std::string line_list(std::span<const long long> lines) {
  std::string text;
  constexpr std::size_t max_listed = 20;
  for (std::size_t i = 0; i < lines.size() && i < max_listed; ++i) text += (i == 0 ? "" : ", ") + whole(lines[i]);
  if (lines.size() > max_listed) text += " and " + whole(static_cast<long long>(lines.size() - max_listed)) + " more";
  return lines.empty() ? "none" : text;
}

// Each data set's gamma, and its offset from the first's.
std::string set_lines(const MassRatioFit& fit, std::span<const std::string> names) {
  if (names.size() < 2) return "";
  std::string text = "\n  gamma of each data set, and its offset from '" + names[0] + "':";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const SetGamma& set = fit.sets[i];
    text += "\n    " + names[i] + ": " + with_error(set.gamma, set.gamma_error);
    if (i != 0) text += ", offset " + with_error(set.offset, set.offset_error);
    text += " (" + whole(static_cast<long long>(set.count)) + " points)";
  }
  return text;
}

std::string fit_lines(const MassRatioAnswer& answer) {
  const MassRatioFit& fit = answer.fit;
  const bool errors_given = answer.observations->errors_given;
  std::string text = "\n  q = M2/M1            " + with_error(fit.mass_ratio, fit.mass_ratio_error) +
                     "\n  gamma                " + with_error(fit.gamma, fit.gamma_error) +
                     set_lines(fit, answer.observations->set_names) + "\n  reduced chi-square   " +
                     fixed(fit.reduced_chi_square, std::min(decimals_for_error(fit.reduced_chi_square) + 1, 6));
  if (!errors_given) {
    text += " (the scatter's variance, in the velocities' unit squared)";
  } else if (const ScatterVerdict verdict = scatter_against_errors(fit);
             verdict == ScatterVerdict::less_than_promised) {
    text += " (less scatter than the errors promise: are they too large?)";
  } else if (verdict == ScatterVerdict::more_than_promised) {
    // The errors understate the scatter: what the scatter itself says.
    const double scale = std::sqrt(fit.reduced_chi_square);
    text +=
        " (more scatter than the errors promise: are they too small, or some lines off?)\n"
        "  with the errors scaled by the square root of the reduced chi-square:\n"
        "  q = M2/M1            " +
        with_error(fit.mass_ratio, fit.mass_ratio_error * scale) + "\n  gamma                " +
        with_error(fit.gamma, fit.gamma_error * scale);
  }
  text += std::string("\n  lines more than ") + outlier_limit_text +
          " standard deviations off the line: " + line_list(fit.outlying_lines);
  if (!answer.exchanged.empty()) {
    text +=
        "\n  lines where v1 and v2 look exchanged: " + line_list(answer.exchanged) + " (--unswap fits them exchanged)";
  }
  if (!answer.unswapped.empty())
    text += "\n  fitted with v1 and v2 exchanged (--unswap): " + line_list(answer.unswapped);
  if (!answer.clipped.empty() || answer.clip_stopped) {
    text += "\n  left out as outlying (--clip): " + line_list(answer.clipped);
    if (answer.clip_stopped) text += "; stopped, as the next round would leave out more than a quarter of the points";
  }
  if (answer.before) {
    const int decimals = std::min(decimals_for_error(fit.mass_ratio_error) + 1, 6);
    const int gamma_decimals = std::min(decimals_for_error(fit.gamma_error) + 1, 6);
    text += "\n  with every line as given, q was " + fixed(answer.before->mass_ratio, decimals) + " and gamma " +
            fixed(answer.before->gamma, gamma_decimals) + ": they moved by " +
            fixed(fit.mass_ratio - answer.before->mass_ratio, decimals) + " and " +
            fixed(fit.gamma - answer.before->gamma, gamma_decimals);
  }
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
std::string spread_lines(std::span<const VelocityPoint> points, const std::string& build_ratio) {
  const auto spread_at = [&](double ratio) {
    const ScanRow row = scan_ratio(ratio, points);
    return lf(row.v_max - row.v_min);
  };
  return "\n  V max - V min        " + spread_at(mass_ratio) + " at q = " + std::string(mass_ratio_text) +
         ", eb-com's\n                       " + spread_at(ratio_of_text(build_ratio)) + " at q = " + build_ratio +
         ", the fitted q's\n";
}

// The table for the fitted q: written, or how to write it; then how to
// build eb-com for it.
std::string next_steps(const MassRatioAnswer& answer, const std::string& build_ratio) {
  std::string text =
      answer.table_written.empty()
          ? "\neb-com's table for the fitted q:\n  eb-com-q --table=" + std::string(output_file_name) +
                (answer.input_named ? " " + answer.input : "") + "\n"
          : "\neb-com's table for q = " + answer.table_ratio + " written to " + answer.table_written + "\n";
  const std::string build = "build/q" + build_ratio;
  return text + (answer.table_written.empty() ? "or " : "") +
         "eb-com built for the fitted q, in eb-com's source folder:\n  cmake -S . -B " + build +
         " -DEB_COM_MASS_RATIO=" + build_ratio + " -DEB_COM_TESTS=OFF && cmake --build " + build + "\n";
}

}  // namespace

int decimals_for_error(double error) {
  int decimals = 0;
  double scaled = error;
  while (decimals < 6 && !(scaled >= 1)) {
    scaled *= 10;
    ++decimals;
  }
  return decimals;
}

std::string with_error(double value, double error) {
  const int decimals = std::min(decimals_for_error(error) + 1, 6);
  return fixed(value, decimals) + " +/- " + fixed(error, decimals);
}

std::string ratio_to_build(const MassRatioFit& fit) {
  return fixed(fit.mass_ratio, std::max(decimals_for_error(fit.mass_ratio_error), 2));
}

bool is_determined(const MassRatioFit& fit) { return fit.mass_ratio_error <= fit.mass_ratio / 2; }

std::string answer_for_a_person(const MassRatioAnswer& answer) {
  const std::string build_ratio = ratio_to_build(answer.fit);
  // A q that its error leaves open is not one to build eb-com for.
  return heading(answer) + fit_lines(answer) + spread_lines(answer.points, build_ratio) +
         (is_determined(answer.fit) ? next_steps(answer, build_ratio) : "");
}

std::string answer_for_a_script(const MassRatioAnswer& answer, bool header) {
  const MassRatioFit& fit = answer.fit;
  std::string outlying;
  for (const long long line : fit.outlying_lines) {
    if (!outlying.empty()) outlying += ',';
    outlying += whole(line);
  }
  return std::string(header ? "n\tq\tq_error\tgamma\tgamma_error\treduced_chi2\toutlying_lines\tq_as_shown\t"
                              "gamma_as_shown\tq_for_table\tfile\n"
                            : "") +
         whole(static_cast<long long>(fit.count)) + "\t" + lf(fit.mass_ratio) + "\t" + lf(fit.mass_ratio_error) + "\t" +
         lf(fit.gamma) + "\t" + lf(fit.gamma_error) + "\t" + lf(fit.reduced_chi_square) + "\t" + outlying + "\t" +
         with_error(fit.mass_ratio, fit.mass_ratio_error) + "\t" + with_error(fit.gamma, fit.gamma_error) + "\t" +
         (is_determined(fit) ? ratio_to_build(fit) : "") + "\t" + answer.input + "\n";
}

std::string scan_table(const RatioRange& scan, std::span<const ScanRow> rows) {
  std::string table = "# q\tV_max\tV_min\tV_max-V_min\tmean_vcm\tsd_vcm\n";
  for (std::int64_t i = 0; i < scan.count(); ++i) {
    const ScanRow& row = rows[static_cast<std::size_t>(i)];
    table += scan.text(i) + "\t" + lf(row.v_max) + "\t" + lf(row.v_min) + "\t" + lf(row.v_max - row.v_min) + "\t" +
             lf(row.mean) + "\t" + lf(row.deviation) + "\n";
  }
  return table;
}

std::string points_table(const VelocityPoints& observations, std::span<const VelocityPoint> points,
                         const MassRatioFit* fit, double ratio) {
  const CentreOfMassFormula formula(ratio);
  const bool errors_given = observations.errors_given;
  std::string table = "# line\tabscissa\tv1\tv2\terror1\terror2\tvcm\tresidual\toutlying\tset\n";
  // Each row in a buffer of its own, then onto the table: a million rows
  // are written without a string for every figure.
  char row[7 * (max_fixed_length + 1) + 32];
  for (std::size_t i = 0; i < points.size(); ++i) {
    const VelocityPoint& p = points[i];
    char* out = row;
    const auto figure = [&](double value) {
      out = format_fixed<max_fixed_precision>(out, value);
      *out++ = '\t';
    };
    const IntegerText line(p.line);
    out = std::copy(line.view().begin(), line.view().end(), out);
    *out++ = '\t';
    figure(p.abscissa);
    figure(p.velocity1);
    figure(p.velocity2);
    if (errors_given) {
      figure(p.error1);
      figure(p.error2);
    } else {
      *out++ = '\t';
      *out++ = '\t';
    }
    figure(formula(p.velocity1, p.velocity2));
    if (fit != nullptr) {
      figure(fit->residuals[i]);
      *out++ = is_outlying(fit->residuals[i]) ? '1' : '0';
    } else {
      *out++ = '\t';
    }
    *out++ = '\t';
    table.append(row, out);
    if (!observations.set_names.empty()) table += observations.set_names[p.set];
    table += '\n';
  }
  return table;
}

}  // namespace eb_com
