#include "eb-com-q/velocity_points.hpp"

#include <cmath>

#include "numbers/fixed_point.hpp"
#include "numbers/number_scan.hpp"

namespace eb_com {
namespace {

constexpr int most_numbers = 5;

struct LineNumbers {
  int count = 0;  // as many as stand first on the line, white space between
  double values[most_numbers] = {};
  char stopped_at = 0;  // the first character that is neither, or 0 at the line's end
};

LineNumbers scan_line(const char* p, const char* last) {
  LineNumbers numbers;
  p = skip_scanf_space(p, last);
  while (p != last) {
    double value = 0;
    const char* end = scan_number(p, last, value);
    // A number must end where white space or the line does: "1,2" is no
    // two numbers, and a NUL is no white space.
    const char* stop = end == nullptr ? p : end;
    if (end == nullptr || (end != last && !is_scanf_space(*end))) {
      numbers.stopped_at = *stop == '\0' ? '\1' : *stop;  // a NUL is text here, not the line's end
      break;
    }
    if (numbers.count < most_numbers) numbers.values[numbers.count] = value;
    ++numbers.count;
    p = skip_scanf_space(end, last);
  }
  return numbers;
}

// Why a line gives no point, or an empty text where it gives one.
std::string problem_of(const LineNumbers& numbers, PointLayout layout) {
  if (numbers.stopped_at == ',') return "a comma, which is no separator";
  if (numbers.stopped_at != 0) {
    return numbers.count == 0 ? "no number (a heading or a comment?)" : "text after the numbers";
  }
  if (numbers.count == 0) return "a blank line";
  const int expected = layout == PointLayout::velocities ? 3 : layout == PointLayout::velocities_with_errors ? 5 : 0;
  if (numbers.count != expected) {
    const std::string counted =
        std::string(IntegerText(numbers.count).view()) + (numbers.count == 1 ? " number" : " numbers");
    if (expected == 3) return counted + " where the file's lines hold 3 (abscissa v1 v2)";
    if (expected == 5) return counted + " where the file's lines hold 5 (abscissa v1 error1 v2 error2)";
    return counted + " where a line holds 3 (abscissa v1 v2) or 5 (abscissa v1 error1 v2 error2)";
  }
  for (int i = 1; i < numbers.count; ++i) {
    if (!std::isfinite(numbers.values[i])) return "a velocity or an error that is not a finite number";
  }
  if (expected == 5 && !(numbers.values[2] > 0 && numbers.values[4] > 0)) return "an error that is not greater than 0";
  return {};
}

}  // namespace

VelocityPoints read_velocity_points(std::string_view text) {
  VelocityPoints observations;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end) {
    const char* line_end = p;
    while (line_end != end && *line_end != '\n') ++line_end;
    const long long line = ++observations.line_count;
    const LineNumbers numbers = scan_line(p, line_end);
    p = line_end == end ? end : line_end + 1;
    if (observations.layout == PointLayout::undecided && numbers.stopped_at == 0) {
      if (numbers.count == 3) observations.layout = PointLayout::velocities;
      if (numbers.count == 5) observations.layout = PointLayout::velocities_with_errors;
    }
    std::string problem = problem_of(numbers, observations.layout);
    if (!problem.empty()) {
      ++observations.left_out_count;
      if (observations.first_left_out.size() < VelocityPoints::max_reasons) {
        observations.first_left_out.push_back({line, std::move(problem)});
      }
      continue;
    }
    const double* v = numbers.values;
    if (observations.layout == PointLayout::velocities) {
      observations.points.push_back({line, v[0], v[1], v[2], 1, 1, 0});
    } else {
      observations.points.push_back({line, v[0], v[1], v[3], v[2], v[4], 0});
    }
  }
  return observations;
}

}  // namespace eb_com
