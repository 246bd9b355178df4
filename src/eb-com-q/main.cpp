// eb-com-q: the mass ratio that the observations give, with its error, and
// vcm over a range of ratios, computed as eb-com computes it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "centre_of_mass/formula.hpp"
#include "eb-com-q/eb_com_table.hpp"
#include "eb-com-q/mass_ratio_answer.hpp"
#include "eb-com-q/mass_ratio_options.hpp"
#include "eb-com-q/refits.hpp"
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

const char* failure_text(MassRatioFailure failure) {
  switch (failure) {
    case MassRatioFailure::none:
      break;
    case MassRatioFailure::too_few_points:
      return " to fit, and a line with its errors needs 3 at least";
    case MassRatioFailure::v2_constant:
      return ": every v2 is the same, so v1 against v2 has no slope to fit";
    case MassRatioFailure::upright:
      return ": v1 against v2 fits best as an upright line, so no slope and no mass ratio: v2 varies too little "
             "beside its errors";
    case MassRatioFailure::out_of_range:
      return ": the velocities are too large or too small for the fit's arithmetic";
    case MassRatioFailure::not_positive:
      return ": the line of least chi-square rises, v1 with v2, so no mass ratio greater than 0 fits (are v1 and v2 "
             "the second and third numbers of a line, or the second and fourth?)";
  }
  return "";
}

// Where several files are read, each line names its file first.
void tell_left_out(const VelocityPoints& observations, std::string_view file) {
  for (const LeftOutLine& line : observations.first_left_out) {
    write_error_line(stderr, {file, "line ", IntegerText(line.line), ": ", line.reason, ", left out"});
  }
  const long long rest = observations.left_out_count - static_cast<long long>(observations.first_left_out.size());
  if (rest > 0) write_error_line(stderr, {file, IntegerText(rest), " more lines left out"});
}

void tell_failure(const std::string& input_name, MassRatioFailure failure, std::size_t point_count) {
  if (failure == MassRatioFailure::too_few_points) {
    write_error_line(stderr, {input_name, ": ", IntegerText(point_count), point_count == 1 ? " point" : " points",
                              failure_text(failure)});
  } else {
    write_error_line(stderr, {input_name, failure_text(failure)});
  }
}

// A table asked for, written once its text is known; never the input.
struct OutputTable {
  const char* what;
  const std::string& name;
};

bool is_the_input(const OutputTable& table, const struct stat& input_status) {
  struct stat status {};
  return !table.name.empty() && stat(table.name.c_str(), &status) == 0 && status.st_dev == input_status.st_dev &&
         status.st_ino == input_status.st_ino;
}

bool write_table(const OutputTable& table, const std::string& text) {
  if (table.name.empty()) return true;
  if (const int error = write_output_file(table.name, text); error != 0) {
    report_system_error(table.name, error);
    return false;
  }
  return true;
}

std::vector<ScanRow> scan_rows(const RatioRange& scan, std::span<const VelocityPoint> points) {
  std::vector<ScanRow> rows;
  rows.reserve(static_cast<std::size_t>(scan.count()));
  for (std::int64_t i = 0; i < scan.count(); ++i) rows.push_back(scan_ratio(ratio_of_text(scan.text(i)), points));
  return rows;
}

// eb-com's table by eb-com's rules where the file is read as eb-com reads
// it, t, v1 and v2 first; for a file with errors, a row for each point
// fitted with the error of vcm; for any other columns, eb-com's row for
// each point.
std::string table_for(const VelocityPoints& observations, std::span<const VelocityPoint> points, std::string& text,
                      double ratio, int& error) {
  error = 0;
  if (observations.errors_given) return table_of_points(points, ratio, true);
  const std::vector<Column>& columns = observations.columns;
  if (columns.size() >= 3 && columns[0] == Column::abscissa && columns[1] == Column::velocity1 &&
      columns[2] == Column::velocity2) {
    return eb_com_table(text, ratio, error);
  }
  return table_of_points(points, ratio, false);
}

// One file's answer, appended to out; 0 where q was fitted, 1 where not.
int answer_file(const MassRatioOptions& options, const std::string& input, bool several, std::string& out) {
  std::string text;
  struct stat input_status {};
  const std::string input_name = input == "-" ? "standard input" : input;
  if (const int error = read_whole(input, text, input_status); error != 0) {
    report_system_error(input_name, error);
    return 1;
  }
  const OutputTable scan_table_file{"the scan table", options.scan_table};
  const OutputTable points_table_file{"the points table", options.points_table};
  const OutputTable eb_com_table_file{"the table", options.table};
  for (const OutputTable& table : {scan_table_file, points_table_file, eb_com_table_file}) {
    if (is_the_input(table, input_status)) {
      write_error_line(stderr, {table.what, " ", table.name, " is the input: not written over"});
      return 1;
    }
  }

  const VelocityPoints observations = read_velocity_points(text, options.columns, options.excluded);
  tell_left_out(observations, several ? input_name + ": " : "");
  MassRatioAnswer answer;
  answer.input = input_name;
  answer.input_named = options.inputs_named;
  answer.observations = &observations;
  Refit refit = fit_as_asked(observations.points, observations.errors_given,
                             std::max<std::size_t>(observations.set_names.size(), 1), options.unswap, options.clip);
  const MassRatioResult& result = refit.result;
  const std::vector<VelocityPoint>& points = refit.points;
  answer.exchanged = refit.exchanged;
  answer.unswapped = refit.unswapped;
  answer.clipped = refit.clipped;
  answer.clip_stopped = refit.clip_stopped;
  const bool fitted = result.failure == MassRatioFailure::none;
  // The points and a scan the user chose need no fit: they are written
  // whether or not there is one.
  // vcm of the points at the table's ratio where one is given, as the
  // table has it; else at eb-com's.
  double points_ratio = mass_ratio;
  if (!options.table_ratio.empty()) read_mass_ratio(options.table_ratio, points_ratio);
  if (!write_table(points_table_file,
                   points_table(observations, points, fitted ? &result.fit : nullptr, points_ratio))) {
    return 1;
  }
  if (options.scan_given || fitted) {
    const RatioRange scan =
        options.scan_given ? options.scan : default_ratio_range(result.fit.mass_ratio, result.fit.mass_ratio_error);
    // The scan costs a formula for every point and ratio: only where asked.
    if (!options.scan_table.empty() && !write_table(scan_table_file, scan_table(scan, scan_rows(scan, points)))) {
      return 1;
    }
  }
  if (!options.table.empty()) {
    // For the ratio given, whatever the fit says; else for the fitted q, to
    // the digits the answer shows, where its error leaves it a value.
    answer.table_ratio = options.table_ratio;
    if (answer.table_ratio.empty() && fitted && is_determined(result.fit))
      answer.table_ratio = ratio_to_build(result.fit);
    if (!answer.table_ratio.empty()) {
      double ratio = 0;
      read_mass_ratio(answer.table_ratio, ratio);
      int error = 0;
      const std::string table = table_for(observations, points, text, ratio, error);
      if (error != 0) {
        report_system_error(options.table, error);
        return 1;
      }
      if (!write_table(eb_com_table_file, table)) return 1;
      answer.table_written = options.table;
    } else if (fitted) {
      write_error_line(stderr, {"no table written: q is not determined (--q=VALUE gives the table's mass ratio)"});
      return 1;
    }
  }
  if (!fitted) {
    tell_failure(input_name, result.failure, points.size());
    return 1;
  }
  answer.points = points;
  answer.fit = result.fit;
  // What leaving lines out or exchanging them did: the fit of every line.
  if (!options.excluded.empty() || !answer.unswapped.empty() || !answer.clipped.empty()) {
    const VelocityPoints every_line = read_velocity_points(text, options.columns);
    const MassRatioResult before = fit_mass_ratio(every_line.points, every_line.errors_given,
                                                  std::max<std::size_t>(every_line.set_names.size(), 1));
    if (before.failure == MassRatioFailure::none) answer.before = before.fit;
  }
  if (options.tab_separated) {
    out += answer_for_a_script(answer, out.empty());
  } else {
    out += (out.empty() ? "" : "\n") + answer_for_a_person(answer);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  name_error_lines("eb-com-q: ");
  MassRatioOptions options;
  if (const int status = read_mass_ratio_options(argc, argv, options); status >= 0) return status;
  // Each file's answer in turn; a file that cannot be fitted is named, and
  // the rest answered.
  std::string out;
  int status = 0;
  for (const std::string& input : options.inputs) {
    if (answer_file(options, input, options.inputs.size() > 1, out) != 0) status = 1;
  }
  if (!out.empty() && !write_standard_output({out})) {
    report_system_error("standard output", failure_errno());
    return 1;
  }
  return status;
}
