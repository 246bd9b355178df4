// eb-com-q: the mass ratio that the observations give, with its error, and
// from the points it fitted, and those alone, every table it writes: vcm
// for any ratio, the points, vcm over a range of ratios.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "centre_of_mass/formula.hpp"
#include "eb-com-q/mass_ratio_answer.hpp"
#include "eb-com-q/mass_ratio_options.hpp"
#include "eb-com-q/refits.hpp"
#include "eb-com-q/vcm_table.hpp"
#include "files/data_file_names.hpp"
#include "files/error_lines.hpp"
#include "files/output_file.hpp"
#include "files/standard_output.hpp"
#include "numbers/fixed_point.hpp"

namespace {

using namespace eb_com;

// The whole file, or the errno of what failed.
int read_whole(const std::string& name, std::string& text, struct stat& status) {
  const int fd = name == "-" ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = fstat(fd, &status) != 0 ? errno : 0;
  if (error == 0 && S_ISDIR(status.st_mode)) error = EISDIR;
  char block[1 << 16];
  while (error == 0) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    text.append(block, static_cast<std::size_t>(got));
  }
  if (fd != STDIN_FILENO) close(fd);
  return error;
}

std::string failure_text(MassRatioFailure failure, std::size_t point_count) {
  switch (failure) {
    case MassRatioFailure::none:
      break;
    case MassRatioFailure::too_few_points:
      return std::string(IntegerText(point_count).view()) + (point_count == 1 ? " point" : " points") +
             " to fit, and a line with its errors needs 3 at least";
    case MassRatioFailure::v2_constant:
      return "every v2 is the same, so v1 against v2 has no slope to fit";
    case MassRatioFailure::upright:
      return "v1 against v2 fits best as an upright line, so no slope and no mass ratio: v2 varies too little "
             "beside its errors";
    case MassRatioFailure::out_of_range:
      return "the velocities are too large or too small for the fit's arithmetic";
    case MassRatioFailure::not_positive:
      return "the line of least chi-square rises, v1 with v2, so no mass ratio greater than 0 fits (are v1 and v2 "
             "the second and third numbers of a line, or the second and fourth?)";
  }
  return "";
}

// Where several files are read, each line names its file first.
void tell_reading(const VelocityPoints& observations, const MassRatioOptions& options, std::string_view file) {
  if (observations.byte_order_mark) {
    write_error_line(stderr, {file, "line 1: begins with a UTF-8 byte-order mark, read without it"});
  }
  for (const LeftOutLine& line : observations.first_left_out) {
    write_error_line(stderr, {file, "line ", IntegerText(line.line), ": ", line.reason, ", left out"});
  }
  const long long rest = observations.left_out_count() - static_cast<long long>(observations.first_left_out.size());
  if (rest > 0)
    write_error_line(stderr, {file, IntegerText(rest), rest == 1 ? " more line left out" : " more lines left out"});
  for (const LineRange& range : options.excluded) {
    if (range.last > observations.line_count) {
      write_error_line(stderr, {file, "--exclude=", options.excluded_text, ": the file has ",
                                IntegerText(observations.line_count), " lines, so line ",
                                IntegerText(std::max(range.first, observations.line_count + 1)), " is none of them"});
      break;
    }
  }
}

// A word of a command as a shell reads it back.
std::string shell_word(const std::string& word) {
  if (!word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                              "_./:=,+@%-") == std::string::npos) {
    return word;
  }
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The command that writes the table of the points as fitted for a ratio:
// every option that changed them, so that it fits them so again.
std::string table_command(const MassRatioOptions& options, const std::string& input, const std::string& ratio) {
  std::string command = "eb-com-q --table=" + std::string(output_file_name);
  if (!options.columns_text.empty()) command += " " + shell_word("--columns=" + options.columns_text);
  if (!options.excluded_text.empty()) command += " --exclude=" + options.excluded_text;
  if (options.unswap) command += " --unswap";
  if (options.clip) command += " --clip";
  command += " --q=" + ratio;
  if (options.inputs_named) command += " " + shell_word(input);
  return command;
}

// A file asked for, written from text once it is known; never the input.
struct Product {
  const char* what;
  const std::string& name;
};

bool is_the_input(const Product& product, const struct stat& input_status) {
  struct stat status {};
  return !product.name.empty() && product.name != "-" && stat(product.name.c_str(), &status) == 0 &&
         status.st_dev == input_status.st_dev && status.st_ino == input_status.st_ino;
}

bool write_product(const Product& product, const std::string& text, const struct stat& input_status) {
  if (const int error = write_output_file(product.name, text, &input_status); error != 0) {
    if (error < 0) {
      write_error_line(stderr, {product.what, " ", product.name, " is the input: not written over"});
    } else {
      report_system_error(product.name, error);
    }
    return false;
  }
  return true;
}

// With data sets, each set's vcm at its zero point, as the table has it:
// their offsets would otherwise widen V max - V min at every ratio.
std::vector<ScanRow> scan_rows(const RatioRange& scan, std::span<const VelocityPoint> points, const MassRatioFit* fit) {
  std::vector<double> offsets;
  if (fit != nullptr && fit->sets.size() > 1) {
    for (const SetGamma& set : fit->sets) offsets.push_back(set.offset);
  }
  std::vector<ScanRow> rows;
  rows.reserve(static_cast<std::size_t>(scan.count()));
  for (std::int64_t i = 0; i < scan.count(); ++i) {
    rows.push_back(scan_ratio(ratio_of_text(scan.text(i)), points, offsets));
  }
  return rows;
}

// What one file's run writes on standard output (or where the answer goes):
// for a script, a line for every file.
struct Said {
  std::string text;
  int status = 0;
};

void fail(Said& said, const MassRatioOptions& options, const std::string& input_name,
          const VelocityPoints& observations, const Refit& refit, const std::string& problem) {
  write_error_line(stderr, {input_name, ": ", problem});
  if (options.tab_separated) {
    said.text += problem_for_a_script(input_name, refit.points.size(), problem, column_list_text(observations.columns),
                                      why_eb_com_reads_otherwise(observations, refit));
  }
  said.status = 1;
}

// Lines are judged off the line against a constant gamma, and the motion is
// fitted to the lines as read: one exchanged line can be all the motion
// there is. Whether the centre of mass is constant without the lines named.
bool moves_only_with(const Refit& refit, std::size_t sets, bool errors_given, const MotionOptions& options) {
  std::vector<long long> named = refit.result.fit.outlying_lines;
  named.insert(named.end(), refit.exchanged.begin(), refit.exchanged.end());
  if (named.empty()) return false;
  std::vector<VelocityPoint> others;
  for (const VelocityPoint& point : refit.points) {
    if (std::find(named.begin(), named.end(), point.line) == named.end()) others.push_back(point);
  }
  const MassRatioResult without = fit_mass_ratio(others, errors_given, sets);
  return without.failure == MassRatioFailure::none &&
         analyse_motion(others, sets, without.fit, options).chosen == MotionModel::constant;
}

// One file's answer, appended to said.
void answer_file(const MassRatioOptions& options, const std::string& input, bool several, Said& said) {
  std::string text;
  struct stat input_status {};
  const std::string input_name = input == "-" ? "standard input" : input;
  if (const int error = read_whole(input, text, input_status); error != 0) {
    report_system_error(input_name, error);
    if (options.tab_separated) said.text += problem_for_a_script(input_name, 0, std::strerror(error));
    said.status = 1;
    return;
  }
  const Product scan_product{"the scan table", options.scan_table};
  const Product points_product{"the points table", options.points_table};
  const Product table_product{"the table", options.table};
  const Product periodogram_product{"the periodogram", options.periodogram};
  for (const Product& product : {scan_product, points_product, table_product, periodogram_product}) {
    if (is_the_input(product, input_status)) {
      write_error_line(stderr, {product.what, " ", product.name, " is the input: not written over"});
      said.status = 1;
      return;
    }
  }

  const VelocityPoints observations = read_velocity_points(text, options.columns, options.excluded);
  tell_reading(observations, options, several ? input_name + ": " : "");
  const std::size_t sets = std::max<std::size_t>(observations.set_names.size(), 1);
  const Refit refit = fit_as_asked(observations.points, observations.errors_given, sets, options.unswap, options.clip);
  const std::vector<VelocityPoint>& points = refit.points;
  const bool fitted = refit.result.failure == MassRatioFailure::none;
  const MassRatioFit* fit = fitted ? &refit.result.fit : nullptr;
  // The ratio of the table: the one given, or the fitted one as the answer
  // shows it, where its error leaves it a value.
  std::string table_ratio = options.table_ratio;
  if (table_ratio.empty() && fitted && is_determined(*fit)) table_ratio = ratio_as_shown(*fit);
  double ratio = mass_ratio;
  if (!table_ratio.empty()) read_mass_ratio(table_ratio, ratio);

  // Whether the centre of mass moves, where q was fitted.
  std::optional<Motion> motion;
  if (fitted && options.motion.analysed) {
    motion = analyse_motion(points, sets, *fit, options.motion);
  }
  // The points, and a scan the user chose, need no fit: they are written
  // whether or not there is one; vcm of the points at the table's ratio
  // where one is given, as the table has it, else at eb-com's.
  if (!options.points_table.empty() &&
      !write_product(points_product,
                     points_table(observations, points, fit, options.table_ratio.empty() ? mass_ratio : ratio,
                                  motion ? &motion->chosen_fit() : nullptr),
                     input_status)) {
    said.status = 1;
    return;
  }
  if (!options.periodogram.empty()) {
    if (!motion || !motion->has_periodogram()) {
      write_error_line(stderr, {"no periodogram written: ", motion   ? motion->periodogram_problem
                                                            : fitted ? std::string("--motion=none searches no period")
                                                                     : std::string("no mass ratio was fitted")});
      said.status = 1;
    } else if (!write_product(periodogram_product, periodogram_table(*motion), input_status)) {
      said.status = 1;
      return;
    }
  }
  if (!options.scan_table.empty() && (options.scan_given || fitted)) {
    const RatioRange scan =
        options.scan_given ? options.scan : default_ratio_range(fit->mass_ratio, fit->mass_ratio_error);
    // The scan costs a formula for every point and ratio: only where asked.
    if (!write_product(scan_product, scan_table(scan, scan_rows(scan, points, fit)), input_status)) {
      said.status = 1;
      return;
    }
  }
  MassRatioAnswer answer;
  answer.input = input_name;
  answer.observations = &observations;
  answer.refit = &refit;
  answer.table.why_not_eb_coms = why_eb_com_reads_otherwise(observations, refit);
  if (!options.table.empty()) {
    std::string refusal;
    if (table_ratio.empty()) {
      refusal = fitted ? "q is not determined (--q=VALUE gives the table's mass ratio)" : "no mass ratio was fitted";
    } else if (points.empty()) {
      refusal = "no point to make it of";
    } else if (observations.set_names.size() > 1 && !fitted) {
      refusal = "the data sets' zero points need the fit";
    }
    if (!refusal.empty()) {
      write_error_line(stderr, {"no table written: ", refusal});
      said.status = 1;
    } else if (!write_product(table_product, vcm_table(observations, points, ratio, fit), input_status)) {
      said.status = 1;
      return;
    } else {
      answer.table.written_to = options.table == "-" ? "standard output" : options.table;
    }
  }
  if (!fitted) {
    fail(said, options, input_name, observations, refit, failure_text(refit.result.failure, points.size()));
    return;
  }
  answer.table.ratio = table_ratio.empty() ? ratio_as_shown(*fit) : table_ratio;
  answer.table.command = table_command(options, input, ratio_as_shown(*fit));
  answer.motion = motion ? &*motion : nullptr;
  answer.motion_options = &options.motion;
  if (motion && motion->chosen != MotionModel::constant) {
    answer.motion_table_command = table_command(options, input, motion_ratio_as_shown(*motion));
    answer.motion_is_the_lines_off = !options.motion.forced && moves_only_with(refit, sets, observations.errors_given,
                                                                                 options.motion);
  }
  // What leaving lines out or exchanging them did: the fit of every line.
  if (!options.excluded.empty() || !refit.unswapped.empty() || !refit.clipped.empty()) {
    std::vector<VelocityPoint> every_line = observations.points;
    every_line.insert(every_line.end(), observations.excluded_points.begin(), observations.excluded_points.end());
    const MassRatioResult before = fit_mass_ratio(every_line, observations.errors_given, sets);
    if (before.failure == MassRatioFailure::none) answer.before = before.fit;
  }
  if (options.tab_separated) {
    said.text += answer_for_a_script(answer);
  } else {
    said.text += (said.text.empty() ? "" : "\n") + answer_for_a_person(answer);
  }
}

}  // namespace

int main(int argc, char** argv) {
  name_error_lines("eb-com-q: ");
  MassRatioOptions options;
  if (const int status = read_mass_ratio_options(argc, argv, options); status >= 0) return status;
  // Each file's answer in turn; a file that cannot be fitted is named, and
  // the rest answered.
  Said said;
  if (options.tab_separated) said.text = answer_header();
  for (const std::string& input : options.inputs) {
    const int status = said.status;
    answer_file(options, input, options.inputs.size() > 1, said);
    said.status = std::max(status, said.status);
  }
  // A table on standard output keeps it to itself: the answer goes beside
  // it, on standard error.
  const std::string* const products[] = {&options.table, &options.points_table, &options.scan_table,
                                         &options.periodogram};
  const bool table_on_output = std::any_of(std::begin(products), std::end(products), [](const std::string* name) {
    return !name->empty() && names_standard_output(*name);
  });
  std::FILE* const stream = table_on_output ? stderr : stdout;
  if (!said.text.empty() && !write_standard_output(stream, {said.text})) {
    report_system_error(table_on_output ? "standard error" : "standard output", failure_errno());
    return 1;
  }
  return said.status;
}
