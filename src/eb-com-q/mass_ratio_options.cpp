/*
 * Reads eb-com-q's command line into MassRatioOptions one argument at a time, and answers --help
 * and --version itself. Each --name=VALUE option passes its value to a reader that returns an
 * empty text or says what is wrong. Any problem ends the reading with one line on standard error
 * and status 2. After the loop, the input list gets its default and the options are checked
 * against each other: output files with several inputs, --q without --table, and more than one
 * output going to standard output. A return of -1 tells the caller to go on to the fit with the
 * filled options.
 */
#include "eb-com-q/mass_ratio_options.hpp"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "centre_of_mass/formula.hpp"
#include "eb-com-q/mass_ratio_fit.hpp"
#include "eb-com-q/vcm_table.hpp"
#include "files/data_file_names.hpp"
#include "files/error_lines.hpp"
#include "files/standard_output.hpp"
#include "numbers/fixed_point.hpp"
#include "numbers/number_scan.hpp"

namespace eb_com {
namespace {

// The usage text is held as pieces so that shared constants such as input_file_name appear between
// the literals without building a string; write_standard_output takes the whole array.
constexpr std::string_view help_pieces[] = {
    "Usage: eb-com-q [OPTION]... [FILE]...\n"
    "\n"
    "Fits the mass ratio q = M2/M1 and the systemic velocity gamma to the\n"
    "observations in each FILE (",
    input_file_name,
    " in the current folder if none\n"
    "is named, - for standard input): on the diagram of v1 against v2 they lie on\n"
    "the line v1 = (1 + q) gamma - q v2, fitted with the errors of both velocities\n"
    "(York et al. 2004). Columns are separated by white space or commas; # begins\n"
    "a comment. Lines that give no point are left out and named on standard error.\n"
    "\n"
    "It prints q and gamma with their standard errors (gamma for each data set),\n"
    "the reduced chi-square, the lines more than ",
    outlier_limit_text,
    " standard deviations off the\n"
    "line (each judged against the others), V max - V min at eb-com's mass ratio\n"
    "(",
    mass_ratio_text,
    ") and at the fitted one, and the command that writes the table for the\n"
    "fitted q.\n"
    "\n"
    "Then it asks whether the centre of mass moves: the chi-square of vcm about\n"
    "gamma and its p-value (where errors are given), a trend, the periodogram of\n"
    "vcm (generalised Lomb-Scargle) with its false-alarm probability (Baluev\n"
    "2008), and an outer orbit, circular or eccentric, each fitted with q; the\n"
    "Bayesian information criterion chooses among them (by 10 at least), and\n"
    "the answer gives the chosen model's q and the command for its table.\n"
    "\n"
    "  --format=tsv         a header line, then a line of tab-separated values for\n"
    "                       each file, fitted or not, each figure with the digits\n"
    "                       that read back: n, q, q_error, gamma, gamma_error,\n"
    "                       reduced_chi2, outlying_lines, file, problem, weighted,\n"
    "                       q_error_scaled, gamma_error_scaled, exchanged_lines,\n"
    "                       left_out_lines, sets, set_gammas, set_gamma_errors,\n"
    "                       set_offsets, set_offset_errors, q_as_shown,\n"
    "                       gamma_as_shown, q_for_table, motion, p_constant,\n"
    "                       trend, trend_error, period, power, fap, q_motion,\n"
    "                       q_motion_error, outer_period, outer_period_error,\n"
    "                       k3, k3_error, e3, e3_error, omega3, t3,\n"
    "                       mass_function3, columns, eb_com_reads_otherwise\n"
    "  --scan=FROM:TO:STEP  the mass ratios to compute vcm for (decimals; by\n"
    "                       default forty or more around the fitted q)\n"
    "  --scan-table=FILE    write the scan to FILE: for each q, V max, V min,\n"
    "                       their difference, the mean and the standard\n"
    "                       deviation of vcm\n"
    "  --table=FILE         write the table of vcm for the fitted q to FILE: a row\n"
    "                       for each point fitted, as eb-com writes its rows\n"
    "                       (byte for byte eb-com's table where eb-com reads the\n"
    "                       file as it was fitted), with the error of vcm where\n"
    "                       errors are given, each data set moved to the first's\n"
    "                       zero point and named\n"
    "  --q=VALUE            the mass ratio of --table's table instead\n"
    "  --columns=LIST       what each column holds: t, v1, v2, e1, e2, set (the\n"
    "                       data set, any word) or - (ignored); by default\n"
    "                       t,v1,v2 or t,v1,e1,v2,e2\n"
    "  --exclude=LIST       leave out these lines, such as 3,7,10-12\n"
    "  --unswap             fit the lines that look exchanged exchanged\n"
    "  --clip               leave out the lines far off the line and fit again,\n"
    "                       a quarter of them at most\n"
    "  --points=FILE        write the points read to FILE: for each, its line,\n"
    "                       abscissa, v1, v2, their errors, vcm at eb-com's\n"
    "                       mass ratio (at --q's where given), the residual in\n"
    "                       standard deviations, whether it is outlying, its\n"
    "                       data set (written even where no line can be fitted),\n"
    "                       and vcm and gamma(t) of the chosen motion, each less\n"
    "                       its set's gamma\n"
    "  --motion=MODEL       auto (the default: chosen by the BIC), constant,\n"
    "                       linear, quadratic, circular, keplerian, or none (no\n"
    "                       question of motion asked)\n"
    "  --frequencies=FMIN:FMAX:STEP  the periodogram's frequencies, in cycles per\n"
    "                       unit of the abscissa (by default from 1/(10 T) in\n"
    "                       steps of it to N/(2 T), T the span, N the points)\n"
    "  --outer-period=P     start the outer orbit at P (from eclipse timings)\n"
    "                       rather than at the periodogram's peaks\n"
    "  --time-unit=UNIT     the abscissa's unit: days (the default), hours,\n"
    "                       minutes, seconds or years (velocities are km/s)\n"
    "  --periodogram=FILE   write the periodogram to FILE: a header, the powers\n"
    "                       of false-alarm probabilities 1% and 0.1%, then\n"
    "                       frequency, period and power for each frequency\n"
    "  --help               print this and exit\n"
    "  --version            print the version and eb-com's mass ratio, and exit\n"
    "\n"
    "A FILE of --table, --points, --scan-table or --periodogram may be - for\n"
    "standard output (the answer then goes to standard error); a regular file\n"
    "is replaced whole only when written whole.\n"
    "\n"
    "Exit status: 0 when q was fitted for every file, 1 when it could not be (a\n"
    "file that cannot be read, fewer than three points, no line to fit), 2 for a\n"
    "wrong argument. man eb-com-q has the rest.\n"};

// EB_COM_VERSION must be a string literal, since it is joined to its neighbours at compile time.
constexpr std::string_view version_pieces[] = {
    "eb-com-q " EB_COM_VERSION " (eb-com's mass ratio q = M2/M1 = ", mass_ratio_text, ")\n"};

// Joins the pieces into one message, adds the pointer to --help, and writes it as one line on
// standard error. It returns 2, the status for a wrong argument, so each caller can simply return
// what it gives.
int refuse(std::initializer_list<std::string_view> pieces) {
  std::string line;
  for (const std::string_view piece : pieces) line += piece;
  write_error_line(stderr, {line, " (see eb-com-q --help)"});
  return 2;
}

}  // namespace

// Arguments are read left to right. A later --format, --table, --points, --scan-table,
// --periodogram, --q, --outer-period or --time-unit replaces the earlier value, while files
// accumulate in order.
int read_mass_ratio_options(int argc, const char* const* argv, MassRatioOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // --help and --version end the reading at once and later arguments are not looked at, but a
    // wrong argument before them has already been refused with 2. Status 1 means standard output
    // could not be written.
    if (argument == "--help") return (write_standard_output(help_pieces) ? 0 : 1);
    if (argument == "--version") return (write_standard_output(version_pieces) ? 0 : 1);
    if (argument.starts_with("--format=")) {
      // Each substr skips exactly the prefix's length (9 for "--format="), leaving the value after
      // the equals sign.
      const std::string_view format = argument.substr(9);
      if (format != "tsv" && format != "text") return refuse({"--format takes tsv or text, not '", format, "'"});
      // text is accepted so that a later --format=text undoes an earlier --format=tsv.
      options.tab_separated = format == "tsv";
    } else if (argument.starts_with("--scan=")) {
      // For example, "0.80:1.00:0.01" gives first 80, last 100, step 1 and decimals 2. scan_given
      // tells the caller not to build the default range around the fitted q.
      const std::string problem = read_ratio_range(argument.substr(7), options.scan);
      if (!problem.empty()) return refuse({"--scan=", argument.substr(7), ": the range ", problem});
      options.scan_given = true;
    } else if (argument.starts_with("--scan-table=")) {
      // A size of 13 is the prefix alone; an empty name is refused because empty already means
      // that no scan table is written.
      if (argument.size() == 13) return refuse({"--scan-table= needs a file name"});
      options.scan_table = argument.substr(13);
    } else if (argument.starts_with("--columns=")) {
      const std::string problem = read_column_list(argument.substr(10), options.columns);
      if (!problem.empty()) return refuse({"--columns=", argument.substr(10), ": the list ", problem});
      // The text is kept only after it has parsed, for the command line the answer suggests.
      options.columns_text = argument.substr(10);
    } else if (argument.starts_with("--exclude=")) {
      const std::string problem = read_line_ranges(argument.substr(10), options.excluded);
      if (!problem.empty()) return refuse({"--exclude=", argument.substr(10), ": ", problem});
      options.excluded_text = argument.substr(10);
    } else if (argument.starts_with("--points=")) {
      if (argument.size() == 9) return refuse({"--points= needs a file name"});
      options.points_table = argument.substr(9);
    } else if (argument.starts_with("--table=")) {
      if (argument.size() == 8) return refuse({"--table= needs a file name"});
      options.table = argument.substr(8);
    } else if (argument.starts_with("--q=")) {
      double ratio = 0;
      // Accepts forms such as "0.91" or "9.1e-1" and refuses "0", "-0.5" or "abc". The double
      // serves only the check.
      const std::string problem = read_mass_ratio(argument.substr(4), ratio);
      if (!problem.empty()) {
        return refuse({"--q=", argument.substr(4), ": the mass ratio ", problem,
                       "; it must be a finite decimal number greater than 0, such as 0.91"});
      }
      // The text as typed is stored rather than the double, so the table is made from the ratio
      // exactly as given.
      options.table_ratio = argument.substr(4);
    } else if (argument.starts_with("--motion=")) {
      MotionModel model{};
      const std::string_view name = argument.substr(9);
      // read_motion_model is called only for names other than auto and none, thanks to
      // short-circuiting; model is left untouched otherwise.
      if (name != "auto" && name != "none" && !read_motion_model(name, model)) {
        return refuse(
            {"--motion takes auto, none, constant, linear, quadratic, circular or keplerian, not '", name, "'"});
      }
      // Each --motion clears what an earlier one forced, so --motion=linear --motion=auto leaves
      // the choice to the BIC again. none turns the analysis off and every other name turns it on.
      options.motion.forced.reset();
      options.motion.analysed = name != "none";
      if (name != "auto" && name != "none") options.motion.forced = model;
    } else if (argument.starts_with("--frequencies=")) {
      FrequencyGrid grid;
      const std::string problem = read_frequency_grid(argument.substr(14), grid);
      if (!problem.empty()) return refuse({"--frequencies=", argument.substr(14), ": the grid ", problem});
      options.motion.grid = grid;
    } else if (argument.starts_with("--outer-period=")) {
      const std::string_view text = argument.substr(15);
      double period = 0;
      // An empty value gives a null end, which never equals the text's end, so it is refused. The
      // number must also fill the whole value: "12.5d" stops short and is refused.
      const char* end = text.empty() ? nullptr : scan_number(text.data(), text.data() + text.size(), period);
      // !(period > 0) refuses a NaN as well, since every comparison with NaN is false; isfinite
      // refuses infinity.
      if (end != text.data() + text.size() || !(period > 0) || !std::isfinite(period)) {
        return refuse({"--outer-period=", text, ": the period is not a number greater than 0"});
      }
      options.motion.outer_period = period;
    } else if (argument.starts_with("--time-unit=")) {
      // read_time_unit writes the unit straight into the options when it succeeds.
      if (!read_time_unit(argument.substr(12), options.motion.unit)) {
        return refuse({"--time-unit takes days, hours, minutes, seconds or years, not '", argument.substr(12), "'"});
      }
    } else if (argument.starts_with("--periodogram=")) {
      if (argument.size() == 14) return refuse({"--periodogram= needs a file name"});
      options.periodogram = argument.substr(14);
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
  // Recorded before the default is added, so later code can tell a named file from eb-com's
  // default input.
  options.inputs_named = !options.inputs.empty();
  if (options.inputs.empty()) options.inputs.emplace_back(input_file_name);
  // A table written for one file would be written over by the next.
  if (options.inputs.size() > 1 && (!options.scan_table.empty() || !options.points_table.empty() ||
                                    !options.table.empty() || !options.periodogram.empty())) {
    return refuse(
        {"--table, --scan-table, --points and --periodogram take one file, not ", IntegerText(options.inputs.size())});
  }
  // --q only sets the ratio of --table's table, so on its own it is refused.
  if (!options.table_ratio.empty() && options.table.empty()) return refuse({"--q is the mass ratio of --table"});
  // Each comparison adds 0 or 1, so the sum counts how many of the four outputs are "-"; two or
  // more are refused.
  if ((options.table == "-") + (options.points_table == "-") + (options.scan_table == "-") +
          (options.periodogram == "-") >
      1) {
    return refuse({"one of --table, --points, --scan-table and --periodogram at most goes to standard output (-)"});
  }
  // -1, because 0, 1 and 2 are all exit statuses.
  return -1;
}

}  // namespace eb_com
