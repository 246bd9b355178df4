// The points the mass ratio is fitted to: the lines of an observation file
// that hold an abscissa and both velocities, with or without the errors of
// the velocities. Every other line is left out and said to be, never filled
// in from the line before: a fit must not invent points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eb_com {

// A file's lines hold three numbers (abscissa v1 v2) or five (abscissa v1
// error1 v2 error2); the first line of either kind decides the file's.
enum class PointLayout { undecided, velocities, velocities_with_errors };

struct VelocityPoint {
  long long line;  // counted from 1
  double abscissa;
  double velocity1;
  double velocity2;
  double error1;  // 1 where the file gives no errors
  double error2;
  std::size_t set = 0;  // the data set's number, from 0 in the order they first appear
};

struct LeftOutLine {
  long long line;
  std::string reason;
};

struct VelocityPoints {
  PointLayout layout = PointLayout::undecided;
  std::vector<VelocityPoint> points;
  long long line_count = 0;
  long long left_out_count = 0;
  // The first lines left out, with why; the rest are only counted.
  std::vector<LeftOutLine> first_left_out;
  static constexpr std::size_t max_reasons = 10;
};

// Every line of text, a newline ending each; a last line without one counts.
VelocityPoints read_velocity_points(std::string_view text);

}  // namespace eb_com
