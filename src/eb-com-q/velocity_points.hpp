// The points the mass ratio is fitted to: the lines of an observation file
// that hold an abscissa and both velocities, with or without the errors of
// the velocities and the data set they belong to. Every other line is left
// out and said to be, never filled in from the line before: a fit must not
// invent points.
//
// Columns are separated by white space, or by commas (a CSV file); '#'
// begins a comment that runs to the end of the line.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eb_com {

// What a column of the file holds, by its name in --columns.
enum class Column { abscissa, velocity1, velocity2, error1, error2, set, ignored };

// "t,v1,v2,e1,e2,set,-" into columns: an empty text where it names each of
// t, v1 and v2 once, e1 and e2 both or neither, set once at most; else what
// is wrong with it.
std::string read_column_list(std::string_view text, std::vector<Column>& columns);

// The names of columns, as --columns takes them.
std::string column_list_text(std::span<const Column> columns);

// Lines first to last, both counted from 1.
struct LineRange {
  long long first;
  long long last;
};

// "3,7,10-12" into ranges: an empty text where it is such a list of line
// numbers, else what is wrong with it.
std::string read_line_ranges(std::string_view text, std::vector<LineRange>& ranges);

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
  // As chosen, or as the first line of three or five numbers decided:
  // t,v1,v2 or t,v1,e1,v2,e2. Empty while undecided.
  std::vector<Column> columns;
  bool errors_given = false;
  std::vector<VelocityPoint> points;
  // The lines left out by --exclude that would give points, for the fit of
  // every line as given.
  std::vector<VelocityPoint> excluded_points;
  // The data sets' names in the order they first appear; none without a
  // set column.
  std::vector<std::string> set_names;
  long long line_count = 0;
  // Every line left out, in order; the first with why, the rest only
  // counted. A line of a comment alone is the file's own note, not one.
  std::vector<long long> left_out_lines;
  std::vector<LeftOutLine> first_left_out;
  static constexpr std::size_t max_reasons = 10;
  // What eb-com, which reads white space alone, would read otherwise.
  bool commas = false;
  bool comments = false;
  bool byte_order_mark = false;
  std::size_t longest_line = 0;  // its characters, the newline not counted

  void leave_out(long long line, std::string reason);
  long long left_out_count() const noexcept { return static_cast<long long>(left_out_lines.size()); }
};

// Every line of text, a newline ending each; a last line without one counts.
// With columns empty, a line of three numbers is t,v1,v2 and one of five
// t,v1,e1,v2,e2, the first of either deciding the file's. The lines of
// excluded are left out as the user asked. A UTF-8 byte-order mark before
// the first line is named and the line read without it.
VelocityPoints read_velocity_points(std::string_view text, std::span<const Column> columns = {},
                                    std::span<const LineRange> excluded = {});

}  // namespace eb_com
