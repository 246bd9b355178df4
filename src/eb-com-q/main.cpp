// eb-com-q: the mass ratio that the observations give, with its error, and
// vcm over a range of ratios, computed as eb-com computes it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "eb-com-q/mass_ratio_answer.hpp"
#include "eb-com-q/mass_ratio_options.hpp"
#include "shared/error_lines.hpp"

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

// Beside the file first, then in its place: a failure leaves any old one
// as it was. Returns the errno of what failed, or 0.
int write_whole(const std::string& name, const std::string& text) {
  std::string temporary = name + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return errno;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  int error = done == text.size() ? 0 : errno != 0 ? errno : EIO;
  // mkstemp makes it for its owner alone; a table is for anyone to read.
  if (error == 0 && fchmod(fd, 0644) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), name.c_str()) != 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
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
    case MassRatioFailure::no_convergence:
      return ": the fit did not settle on a slope";
    case MassRatioFailure::out_of_range:
      return ": the velocities are too large or too small for the fit's arithmetic";
    case MassRatioFailure::not_positive:
      return ": v1 does not fall as v2 rises, so no mass ratio greater than 0 fits (are v1 and v2 the second and "
             "third numbers of a line, or the second and fourth?)";
  }
  return "";
}

void tell_left_out(const VelocityPoints& read) {
  for (const LeftOutLine& line : read.first_left_out) {
    write_error_line(stderr, {"line ", std::to_string(line.line), ": ", line.reason, ", left out"});
  }
  const long long rest = read.left_out_count - static_cast<long long>(read.first_left_out.size());
  if (rest > 0) write_error_line(stderr, {std::to_string(rest), " more lines left out"});
}

bool write_standard_output(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  name_error_lines("eb-com-q: ");
  MassRatioOptions options;
  if (const int status = read_mass_ratio_options(argc, argv, options); status >= 0) return status;

  std::string text;
  struct stat input_status {};
  const std::string input_name = options.input == "-" ? "standard input" : options.input;
  if (const int error = read_whole(options.input, text, input_status); error != 0) {
    report_system_error(input_name, error);
    return 1;
  }
  struct stat table_status {};
  if (!options.scan_table.empty() && stat(options.scan_table.c_str(), &table_status) == 0 &&
      table_status.st_dev == input_status.st_dev && table_status.st_ino == input_status.st_ino) {
    write_error_line(stderr, {"the scan table ", options.scan_table, " is the input: not written over"});
    return 1;
  }

  const VelocityPoints read = read_velocity_points(text);
  tell_left_out(read);
  const MassRatioResult result = fit_mass_ratio(read.points, read.layout == PointLayout::velocities_with_errors);
  if (result.failure != MassRatioFailure::none) {
    const std::string count =
        result.failure == MassRatioFailure::too_few_points
            ? ": " + std::to_string(read.points.size()) + (read.points.size() == 1 ? " point" : " points")
            : "";
    write_error_line(stderr, {input_name, count, failure_text(result.failure)});
    return 1;
  }

  MassRatioAnswer answer{
      input_name,
      &read,
      result.fit,
      options.scan_given ? options.scan : default_ratio_range(result.fit.mass_ratio, result.fit.mass_ratio_error),
      {}};
  // The scan costs a formula for every point and ratio: only where it is
  // shown, in the answer for a person or in the scan's table.
  std::vector<ScanRow> rows;
  if (!options.tab_separated || !options.scan_table.empty()) {
    rows.reserve(static_cast<std::size_t>(answer.scan.count()));
    for (std::int64_t i = 0; i < answer.scan.count(); ++i) {
      rows.push_back(scan_ratio(ratio_of_text(answer.scan.text(i)), read.points));
    }
  }
  answer.scan_rows = rows;
  if (!options.scan_table.empty()) {
    if (const int error = write_whole(options.scan_table, scan_table(answer.scan, rows)); error != 0) {
      report_system_error(options.scan_table, error);
      return 1;
    }
  }
  if (!write_standard_output(options.tab_separated ? answer_for_a_script(answer) : answer_for_a_person(answer))) {
    report_system_error("standard output", errno != 0 ? errno : EIO);
    return 1;
  }
  return 0;
}
