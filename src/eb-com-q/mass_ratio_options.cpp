#include "eb-com-q/mass_ratio_options.hpp"

#include <cstdio>
#include <string_view>

#include "eb-com-q/mass_ratio_fit.hpp"
#include "numbers/fixed_point.hpp"
#include "shared/centre_of_mass.hpp"
#include "shared/data_file_names.hpp"
#include "shared/error_lines.hpp"
#include "shared/standard_output.hpp"

namespace eb_com {
namespace {

constexpr std::string_view help_pieces[] = {
    "Usage: eb-com-q [OPTION]... [FILE]\n"
    "\n"
    "Fits the mass ratio q = M2/M1 and the systemic velocity gamma to the\n"
    "observations in FILE (",
    input_file_name,
    " in the current folder if none\n"
    "is named, - for standard input): on the diagram of v1 against v2 they lie on\n"
    "the line v1 = (1 + q) gamma - q v2, fitted with the errors of both velocities\n"
    "(York et al. 2004). A line holds three numbers (abscissa v1 v2) or five\n"
    "(abscissa v1 error1 v2 error2); other lines are left out and named on\n"
    "standard error.\n"
    "\n"
    "It prints q and gamma with their standard errors, the reduced chi-square,\n"
    "the lines more than ",
    outlier_limit_text,
    " standard deviations off the line, V max - V min at\n"
    "eb-com's mass ratio (",
    mass_ratio_text,
    ") and at the fitted one, and the command that builds\n"
    "eb-com for the fitted q.\n"
    "\n"
    "  --format=tsv         a header line and one line of tab-separated values:\n"
    "                       n, q, q_error, gamma, gamma_error, reduced_chi2,\n"
    "                       outlying_lines, q_as_shown, gamma_as_shown\n"
    "  --scan=FROM:TO:STEP  the mass ratios to compute vcm for (decimals; by\n"
    "                       default some forty around the fitted q)\n"
    "  --scan-table=FILE    write the scan to FILE: for each q, V max, V min,\n"
    "                       their difference, the mean and the standard\n"
    "                       deviation of vcm\n"
    "  --points=FILE        write the points read to FILE: for each, its line,\n"
    "                       abscissa, v1, v2, their errors, vcm at eb-com's\n"
    "                       mass ratio, the residual in standard deviations and\n"
    "                       whether it is outlying (written even where no line\n"
    "                       can be fitted)\n"
    "  --help               print this and exit\n"
    "  --version            print the version and eb-com's mass ratio, and exit\n"
    "\n"
    "Exit status: 0 when q was fitted, 1 when it could not be (a file that\n"
    "cannot be read, fewer than three points, no line to fit), 2 for a wrong\n"
    "argument. man eb-com-q has the rest.\n"};

constexpr std::string_view version_pieces[] = {
    "eb-com-q " EB_COM_VERSION " (eb-com's mass ratio q = M2/M1 = ", mass_ratio_text, ")\n"};

int refuse(std::initializer_list<std::string_view> pieces) {
  std::string line;
  for (const std::string_view piece : pieces) line += piece;
  write_error_line(stderr, {line, " (see eb-com-q --help)"});
  return 2;
}

}  // namespace

int read_mass_ratio_options(int argc, const char* const* argv, MassRatioOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") return (write_standard_output(help_pieces) ? 0 : 1);
    if (argument == "--version") return (write_standard_output(version_pieces) ? 0 : 1);
    if (argument.starts_with("--format=")) {
      const std::string_view format = argument.substr(9);
      if (format != "tsv" && format != "text") return refuse({"--format takes tsv or text, not '", format, "'"});
      options.tab_separated = format == "tsv";
    } else if (argument.starts_with("--scan=")) {
      const std::string problem = read_ratio_range(argument.substr(7), options.scan);
      if (!problem.empty()) return refuse({"--scan=", argument.substr(7), ": the range ", problem});
      options.scan_given = true;
    } else if (argument.starts_with("--scan-table=")) {
      if (argument.size() == 13) return refuse({"--scan-table= needs a file name"});
      options.scan_table = argument.substr(13);
    } else if (argument.starts_with("--columns=")) {
      const std::string problem = read_column_list(argument.substr(10), options.columns);
      if (!problem.empty()) return refuse({"--columns=", argument.substr(10), ": the list ", problem});
    } else if (argument.starts_with("--exclude=")) {
      const std::string problem = read_line_ranges(argument.substr(10), options.excluded);
      if (!problem.empty()) return refuse({"--exclude=", argument.substr(10), ": ", problem});
    } else if (argument.starts_with("--points=")) {
      if (argument.size() == 9) return refuse({"--points= needs a file name"});
      options.points_table = argument.substr(9);
    } else if (argument == "--unswap") {
      options.unswap = true;
    } else if (argument == "--clip") {
      options.clip = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return refuse({"unknown option '", argument, "'"});
    } else {
      options.inputs.emplace_back(argument);
    }
  }
  if (options.inputs.empty()) options.inputs.emplace_back(input_file_name);
  // A table written for one file would be written over by the next.
  if (options.inputs.size() > 1 && (!options.scan_table.empty() || !options.points_table.empty())) {
    return refuse({"--scan-table and --points take one file, not ", IntegerText(options.inputs.size())});
  }
  return -1;
}

}  // namespace eb_com
