#include "eb-com-q/mass_ratio_answer.hpp"

#include <cmath>
#include <iterator>

#include "numbers/fixed_point.hpp"
#include "shared/centre_of_mass.hpp"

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

// How the file was read, and so how the points weigh.
std::string heading(const MassRatioAnswer& answer, bool errors_given) {
  return "Mass ratio from " + answer.input + ": " + whole(static_cast<long long>(answer.fit.count)) + " of " +
         whole(answer.observations->line_count) + " lines" +
         (errors_given ? ", each abscissa v1 error1 v2 error2\n(the points weigh as their errors say)\n"
                       : ", each abscissa v1 v2\n(no errors given: the points weigh the same, and their scatter "
                         "about the\nline gives the errors)\n");
}

std::string fit_lines(const MassRatioFit& fit, bool errors_given) {
  std::string text = "\n  q = M2/M1            " + with_error(fit.mass_ratio, fit.mass_ratio_error) +
                     "\n  gamma                " + with_error(fit.gamma, fit.gamma_error) +
                     "\n  reduced chi-square   " +
                     fixed(fit.reduced_chi_square, std::min(decimals_for_error(fit.reduced_chi_square) + 1, 6));
  if (!errors_given) {
    text += " (the scatter's variance)";
  } else if (const ScatterVerdict verdict = scatter_against_errors(fit); verdict != ScatterVerdict::as_promised) {
    text += verdict == ScatterVerdict::more_than_promised
                ? " (more scatter than the errors promise: are they too small, or some lines off?)"
                : " (less scatter than the errors promise: are they too large?)";
  }
  text += std::string("\n  lines more than ") + outlier_limit_text + " standard deviations off the line: ";
  if (fit.outlying_lines.empty()) text += "none";
  constexpr std::size_t max_listed = 20;
  for (std::size_t i = 0; i < fit.outlying_lines.size() && i < max_listed; ++i) {
    if (i != 0) text += ", ";
    text += whole(fit.outlying_lines[i]);
  }
  if (fit.outlying_lines.size() > max_listed) {
    text += " and " + whole(static_cast<long long>(fit.outlying_lines.size() - max_listed)) + " more";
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

std::string build_command(const std::string& build_ratio) {
  const std::string build = "build/q" + build_ratio;
  return "\neb-com for the fitted q, in eb-com's source folder:\n  cmake -S . -B " + build +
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

std::string answer_for_a_person(const MassRatioAnswer& answer) {
  const bool errors_given = answer.observations->layout == PointLayout::velocities_with_errors;
  const std::string build_ratio = ratio_to_build(answer.fit);
  return heading(answer, errors_given) + fit_lines(answer.fit, errors_given) +
         spread_lines(answer.observations->points, build_ratio) + build_command(build_ratio);
}

std::string answer_for_a_script(const MassRatioAnswer& answer) {
  const MassRatioFit& fit = answer.fit;
  std::string outlying;
  for (const long long line : fit.outlying_lines) {
    if (!outlying.empty()) outlying += ',';
    outlying += whole(line);
  }
  return "n\tq\tq_error\tgamma\tgamma_error\treduced_chi2\toutlying_lines\tq_as_shown\tgamma_as_shown\n" +
         whole(static_cast<long long>(fit.count)) + "\t" + lf(fit.mass_ratio) + "\t" + lf(fit.mass_ratio_error) + "\t" +
         lf(fit.gamma) + "\t" + lf(fit.gamma_error) + "\t" + lf(fit.reduced_chi_square) + "\t" + outlying + "\t" +
         with_error(fit.mass_ratio, fit.mass_ratio_error) + "\t" + with_error(fit.gamma, fit.gamma_error) + "\n";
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

std::string points_table(const VelocityPoints& observations, const MassRatioFit* fit) {
  const bool errors_given = observations.layout == PointLayout::velocities_with_errors;
  std::string table = "# line\tabscissa\tv1\tv2\terror1\terror2\tvcm\tresidual\toutlying\n";
  for (std::size_t i = 0; i < observations.points.size(); ++i) {
    const VelocityPoint& p = observations.points[i];
    table += whole(p.line) + "\t" + lf(p.abscissa) + "\t" + lf(p.velocity1) + "\t" + lf(p.velocity2) + "\t";
    table += errors_given ? lf(p.error1) + "\t" + lf(p.error2) + "\t" : std::string("\t\t");
    table += lf(centre_of_mass_velocity(p.velocity1, p.velocity2)) + "\t";
    if (fit != nullptr) {
      const double residual = fit->residuals[i];
      table += lf(residual) + (is_outlying(residual) ? "\t1" : "\t0");
    } else {
      table += "\t";
    }
    table += "\n";
  }
  return table;
}

}  // namespace eb_com
