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

std::string lf(double value) { return fixed(value, 6); }

std::string whole(long long n) {
  char text[20];
  return {text, format_integer(text, static_cast<std::uint64_t>(n))};
}

// A value and its error, each to the error's second significant digit.
std::string with_error(double value, double error) {
  const int decimals = std::min(decimals_for_error(error) + 1, 6);
  return fixed(value, decimals) + " +/- " + fixed(error, decimals);
}

std::string spread_at(double ratio, std::span<const VelocityPoint> points) {
  const ScanRow row = scan_ratio(ratio, points);
  return lf(row.v_max - row.v_min);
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

std::string answer_for_a_person(const MassRatioAnswer& answer) {
  const VelocityPoints& read = *answer.read;
  const MassRatioFit& fit = answer.fit;
  const bool errors_given = read.layout == PointLayout::velocities_with_errors;
  std::string text = "Mass ratio from " + answer.input + ": " + whole(static_cast<long long>(fit.count)) + " of " +
                     whole(read.line_count) + " lines";
  text += errors_given ? ", each abscissa v1 error1 v2 error2\n(the points weigh as their errors say)\n"
                       : ", each abscissa v1 v2\n(no errors given: the points weigh the same, and their scatter "
                         "about the\nline gives the errors)\n";
  text += "\n  q = M2/M1            " + with_error(fit.mass_ratio, fit.mass_ratio_error);
  text += "\n  gamma                " + with_error(fit.gamma, fit.gamma_error);
  text += "\n  reduced chi-square   " +
          fixed(fit.reduced_chi_square, std::min(decimals_for_error(fit.reduced_chi_square) + 1, 6));
  if (!errors_given) {
    text += " (the scatter's variance)";
  } else {
    // Beyond three of its own standard deviations, sqrt(2 / (n - 2)), the
    // scatter is not what the errors promise.
    const double spread = 3 * std::sqrt(2 / static_cast<double>(fit.count - 2));
    if (fit.reduced_chi_square > 1 + spread) {
      text += " (more scatter than the errors promise: are they too small, or some lines off?)";
    } else if (fit.reduced_chi_square < 1 - spread) {
      text += " (less scatter than the errors promise: are they too large?)";
    }
  }
  text += "\n  lines more than 3 standard deviations off the line: ";
  if (fit.outlying_lines.empty()) text += "none";
  constexpr std::size_t max_listed = 20;
  for (std::size_t i = 0; i < fit.outlying_lines.size() && i < max_listed; ++i) {
    if (i != 0) text += ", ";
    text += whole(fit.outlying_lines[i]);
  }
  if (fit.outlying_lines.size() > max_listed) {
    text += " and " + whole(static_cast<long long>(fit.outlying_lines.size() - max_listed)) + " more";
  }

  // The fitted ratio to as many decimals as its error justifies: the one
  // to build eb-com for.
  const int build_decimals = std::max(decimals_for_error(fit.mass_ratio_error), 2);
  const std::string build_ratio = fixed(fit.mass_ratio, build_decimals);
  const std::span<const VelocityPoint> points = read.points;
  text += "\n\n  V max - V min        " + spread_at(mass_ratio, points) + " at q = " + std::string(mass_ratio_text) +
          ", eb-com's\n                       " + spread_at(ratio_of_text(build_ratio), points) +
          " at q = " + build_ratio + ", the fitted q's\n";
  const RatioRange& scan = answer.scan;
  std::int64_t least = 0;
  double least_spread = INFINITY;
  for (std::int64_t i = 0; i < scan.count(); ++i) {
    const ScanRow& row = answer.scan_rows[static_cast<std::size_t>(i)];
    if (row.v_max - row.v_min < least_spread) least_spread = row.v_max - row.v_min, least = i;
  }
  text += "                       " + lf(least_spread) + " at q = " + scan.text(least) + ", the least from " +
          scan.text(0) + " to " + scan.text(scan.count() - 1) + "\n";
  const std::string build = "build/q" + build_ratio;
  text += "\neb-com for the fitted q, in eb-com's source folder:\n  cmake -S . -B " + build +
          " -DEB_COM_MASS_RATIO=" + build_ratio + " -DEB_COM_TESTS=OFF && cmake --build " + build + "\n";
  return text;
}

std::string answer_for_a_script(const MassRatioAnswer& answer) {
  const MassRatioFit& fit = answer.fit;
  std::string outlying;
  for (const long long line : fit.outlying_lines) {
    if (!outlying.empty()) outlying += ',';
    outlying += whole(line);
  }
  return "n\tq\tq_error\tgamma\tgamma_error\treduced_chi2\toutlying_lines\n" +
         whole(static_cast<long long>(fit.count)) + "\t" + lf(fit.mass_ratio) + "\t" + lf(fit.mass_ratio_error) + "\t" +
         lf(fit.gamma) + "\t" + lf(fit.gamma_error) + "\t" + lf(fit.reduced_chi_square) + "\t" + outlying + "\n";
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

}  // namespace eb_com
