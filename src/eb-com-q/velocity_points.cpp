/*
 * Reads an observation file's text into points, line by line: each line is cut into fields, its
 * leading numeric fields are counted, and it is matched against the column layout. That layout is
 * either chosen through --columns or decided by the first line that is wholly three or five
 * numbers. A line that does not fit, or holds a non-finite value or an error not above 0, is left
 * out through leave_out with a reason. Every other line becomes a point, or an excluded point when
 * --exclude names it. Data sets get numbers as their names first appear, and drop_lone_sets then
 * removes the sets left with a single point. read_column_list and read_line_ranges turn option
 * texts into columns and ranges, returning an empty string on success and a message otherwise.
 */
#include "eb-com-q/velocity_points.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "numbers/fixed_point.hpp"
#include "numbers/number_scan.hpp"

namespace eb_com {
namespace {

// Searched both ways: by name in read_column_list, and by column in column_list_text, whose lookup
// relies on every Column having an entry here.
struct ColumnName {
  std::string_view name;
  Column column;
};
constexpr ColumnName column_names[] = {{"t", Column::abscissa}, {"v1", Column::velocity1}, {"v2", Column::velocity2},
                                       {"e1", Column::error1},  {"e2", Column::error2},    {"set", Column::set},
                                       {"-", Column::ignored}};

// The two layouts a file may take without --columns; in the five-number one each error follows its
// own velocity, not the enum's order.
constexpr Column three_numbers[] = {Column::abscissa, Column::velocity1, Column::velocity2};
constexpr Column five_numbers[] = {Column::abscissa, Column::velocity1, Column::error1, Column::velocity2,
                                   Column::error2};

// Columns for which this is true are parsed as numbers and stored through field_of; set and
// ignored columns hold text.
bool is_number_column(Column column) { return column != Column::set && column != Column::ignored; }

// Where a number column's value goes in the point: the number columns come
// first, in the point's order.
static_assert(static_cast<int>(Column::error2) == 4 && static_cast<int>(Column::set) == 5);
// Indexes by the enum's value, so it may only be given a number column (0 to 4);
// read_velocity_points checks is_number_column before calling it.
double VelocityPoint::*field_of(Column column) {
  constexpr double VelocityPoint::*fields[] = {&VelocityPoint::abscissa, &VelocityPoint::velocity1,
                                               &VelocityPoint::velocity2, &VelocityPoint::error1,
                                               &VelocityPoint::error2};
  return fields[static_cast<int>(column)];
}

// Drops scanf white space at both ends; a field of only white space comes back empty and then
// fails number_of.
std::string_view trimmed(std::string_view field) {
  const char* first = skip_scanf_space(field.data(), field.data() + field.size());
  const char* last = field.data() + field.size();
  while (last != first && is_scanf_space(last[-1])) --last;
  return {first, static_cast<std::size_t>(last - first)};
}

// The line's fields: its text before any '#', cut at commas where it has
// one, else at runs of white space.
void split_fields(std::string_view line, std::vector<std::string_view>& fields, bool& commented) {
  fields.clear();
  // With no '#', substr(0, npos) keeps the whole line.
  const std::size_t hash = line.find('#');
  commented = hash != std::string_view::npos;
  line = line.substr(0, hash);
  // In a CSV line every comma separates fields, so "1,,2" gives three fields and the empty middle
  // one is no number.
  if (line.find(',') != std::string_view::npos) {
    for (std::size_t start = 0;;) {
      const std::size_t comma = line.find(',', start);
      // On the last field comma is npos, and substr clamps the huge length to the line's end.
      fields.push_back(trimmed(line.substr(start, comma - start)));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    if (fields.size() == 1 && fields[0].empty()) fields.clear();
    return;
  }
  // Runs of white space make one separator, so this path never yields an empty field, and a line
  // of white space yields none.
  const char* p = line.data();
  const char* const end = p + line.size();
  while ((p = skip_scanf_space(p, end)) != end) {
    const char* word_end = p;
    while (word_end != end && !is_scanf_space(*word_end)) ++word_end;
    fields.emplace_back(p, static_cast<std::size_t>(word_end - p));
    p = word_end;
  }
}

// The field's value where the whole field is one number.
bool number_of(std::string_view field, double& value) {
  const char* const end = field.data() + field.size();
  // The number must use the whole field: "1.5x" fails because the scan stops before the end, and
  // an empty field fails at once.
  return !field.empty() && scan_number(field.data(), end, value) == end;
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
  // For example counted(1, "field", "fields") gives "1 field" and counted(3, ...) gives "3
  // fields".
  return std::string(IntegerText(count).view()) + " " + std::string(count == 1 ? one : many);
}

// Why a line whose fields do not fit the columns gives no point, and what
// would read it.
std::string mismatch(std::span<const std::string_view> fields, std::size_t numbers, std::span<const Column> columns,
                     bool chosen) {
  // A line with no leading number at all, such as "t v1 v2", is most likely a heading.
  if (numbers == 0) return "no number (a heading?)";
  const std::string list = column_list_text(columns);
  // With --columns given, only the field count is reported, since the user already chose the
  // layout.
  if (chosen) {
    return counted(fields.size(), "field", "fields") + " where --columns names " +
           std::string(IntegerText(columns.size()).view()) + " (" + list + ")";
  }
  if (numbers < fields.size()) {
    // Numbers, then words: most often an instrument's or a data set's name.
    if (columns.empty() || numbers == columns.size()) {
      // The suggested layout follows the count: five leading numbers suggest t,v1,e1,v2,e2, and
      // any other count suggests t,v1,v2.
      const std::string numbered = column_list_text(numbers == 5 ? std::span<const Column>(five_numbers)
                                                                 : std::span<const Column>(three_numbers));
      // For example "1.0 20 -30 HD1" before any layout is known gives "3 numbers and a word
      // (--columns=t,v1,v2,set reads it ...)".
      if ((numbers == 3 || numbers == 5) && fields.size() == numbers + 1) {
        return counted(numbers, "number", "numbers") + " and a word (--columns=" + numbered +
               ",set reads it as the data set, --columns=" + numbered + ",- ignores it)";
      }
    }
    return counted(numbers, "number", "numbers") + " and text after them (--columns names what each column holds)";
  }
  // No layout has been decided yet and the line is all numbers, but neither 3 nor 5 of them, e.g.
  // 4.
  if (columns.empty()) {
    return counted(numbers, "number", "numbers") +
           " where a line holds 3 (t,v1,v2) or 5 (t,v1,e1,v2,e2) (--columns names other layouts)";
  }
  // A layout is already fixed, e.g. t,v1,v2 from an earlier line, and this line has another count,
  // such as 5 numbers.
  return counted(numbers, "number", "numbers") + " where the file's lines hold " +
         std::string(IntegerText(columns.size()).view()) + " (" + list + "; --columns names other layouts)";
}

// Both ends of a range are inclusive; every range is tried for each line.
bool excluded_line(long long line, std::span<const LineRange> excluded) {
  return std::any_of(excluded.begin(), excluded.end(),
                     [&](const LineRange& range) { return line >= range.first && line <= range.last; });
}

// A data set of one point has a zero point of its own and nothing else to
// tell: its line is left out, and the sets after it move up, as they do
// past a set whose lines were all excluded.
void drop_lone_sets(VelocityPoints& observations) {
  // Counts only kept points, so a set whose lines were all excluded has a count of 0 and is
  // dropped like a lone set.
  if (observations.set_names.empty()) return;
  std::vector<std::size_t> counts(observations.set_names.size(), 0);
  for (const VelocityPoint& point : observations.points) ++counts[point.set];
  if (std::find_if(counts.begin(), counts.end(), [](std::size_t count) { return count < 2; }) == counts.end()) return;
  // Example: counts {3,1,2} give renumbered {0,1,1}, and kept holds the names of sets 0 and 2, so
  // set 2 becomes set 1; set 1's entry goes unused because its point is dropped.
  std::vector<std::size_t> renumbered(counts.size());
  std::vector<std::string> kept;
  for (std::size_t set = 0; set < counts.size(); ++set) {
    renumbered[set] = kept.size();
    if (counts[set] > 1) kept.push_back(observations.set_names[set]);
  }
  std::vector<VelocityPoint> points, excluded;
  for (VelocityPoint point : observations.points) {
    if (counts[point.set] == 1) {
      observations.leave_out(point.line, "the only line of data set '" + observations.set_names[point.set] +
                                             "', which needs two to tell its zero point");
      continue;
    }
    point.set = renumbered[point.set];
    points.push_back(point);
  }
  // Excluded points of a dropped set are discarded too, since their set's name is no longer in
  // set_names.
  for (VelocityPoint point : observations.excluded_points) {
    if (counts[point.set] < 2) continue;
    point.set = renumbered[point.set];
    excluded.push_back(point);
  }
  // In line order, as the lines were read; the reasons the first of them.
  std::stable_sort(observations.first_left_out.begin(), observations.first_left_out.end(),
                   [](const LeftOutLine& a, const LeftOutLine& b) { return a.line < b.line; });
  std::sort(observations.left_out_lines.begin(), observations.left_out_lines.end());
  observations.points = std::move(points);
  observations.excluded_points = std::move(excluded);
  observations.set_names = std::move(kept);
}

}  // namespace

// Names must match exactly, with no white space trimmed; "-" may repeat, but any other name only
// once. On failure columns keeps the names read so far.
std::string read_column_list(std::string_view text, std::vector<Column>& columns) {
  columns.clear();
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view name = text.substr(start, comma - start);
    const auto known = std::find_if(std::begin(column_names), std::end(column_names),
                                    [&](const ColumnName& c) { return c.name == name; });
    if (known == std::end(column_names)) {
      return "'" + std::string(name) + "' is no column's name (t, v1, v2, e1, e2, set or -)";
    }
    if (known->column != Column::ignored && std::count(columns.begin(), columns.end(), known->column) != 0) {
      return "names " + std::string(name) + " twice";
    }
    columns.push_back(known->column);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  const auto has = [&](Column c) { return std::count(columns.begin(), columns.end(), c) != 0; };
  // An empty text fails earlier, as the name "" matches no column.
  if (!has(Column::abscissa) || !has(Column::velocity1) || !has(Column::velocity2)) {
    return "does not name t, v1 and v2";
  }
  if (has(Column::error1) != has(Column::error2)) return "names one error without the other (e1 and e2)";
  return {};
}

// For example {abscissa, velocity1, velocity2} gives "t,v1,v2".
std::string column_list_text(std::span<const Column> columns) {
  std::string text;
  for (const Column column : columns) {
    if (!text.empty()) text += ',';
    text += std::find_if(std::begin(column_names), std::end(column_names), [&](const ColumnName& c) {
              return c.column == column;
            })->name;
  }
  return text;
}

std::string read_line_ranges(std::string_view text, std::vector<LineRange>& ranges) {
  ranges.clear();
  const auto line_number = [](std::string_view digits, long long& line) {
    // At most 15 digits keeps 10 * line + digit inside long long; 0 and any non-digit are refused.
    if (digits.empty() || digits.size() > 15) return false;
    line = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      line = 10 * line + (c - '0');
    }
    return line > 0;
  };
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(start, comma - start);
    // "10-12" gives 10 to 12; "7" has no dash, so both ends are read from the whole item, giving 7
    // to 7; "12-10", "3-" and "1-2-3" are refused.
    const std::size_t dash = item.find('-');
    LineRange range{};
    if (!line_number(item.substr(0, dash), range.first) ||
        !line_number(dash == std::string_view::npos ? item : item.substr(dash + 1), range.last) ||
        range.last < range.first) {
      return "'" + std::string(item) + "' is no line number or range of them, such as 3 or 10-12";
    }
    ranges.push_back(range);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return {};
}

// Only the first max_reasons calls keep their reason, but every line is counted in left_out_lines.
void VelocityPoints::leave_out(long long line, std::string reason) {
  if (first_left_out.size() < max_reasons) first_left_out.push_back({line, std::move(reason)});
  left_out_lines.push_back(line);
}

VelocityPoints read_velocity_points(std::string_view text, std::span<const Column> chosen,
                                    std::span<const LineRange> excluded) {
  VelocityPoints observations;
  // An empty choice leaves columns empty until a line of three or five numbers decides them.
  observations.columns.assign(chosen.begin(), chosen.end());
  const auto has = [&](Column c) {
    return std::count(observations.columns.begin(), observations.columns.end(), c) != 0;
  };
  observations.errors_given = has(Column::error1);
  std::vector<std::string_view> fields;
  std::vector<double> values;
  // The sets by name, each looked up at once however many there are.
  std::unordered_map<std::string_view, std::size_t> set_numbers;
  constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
  observations.byte_order_mark = text.starts_with(byte_order_mark);
  const char* p = text.data() + (observations.byte_order_mark ? byte_order_mark.size() : 0);
  const char* const end = text.data() + text.size();
  while (p != end) {
    const char* line_end = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (line_end == nullptr) line_end = end;
    // Every line is counted, blank or comment lines too, so numbers match the file's own lines.
    const long long line = ++observations.line_count;
    bool commented = false;
    const std::string_view whole(p, static_cast<std::size_t>(line_end - p));
    observations.longest_line = std::max(observations.longest_line, whole.size());
    // Tested on the whole line, comment included, since eb-com would still read that comma.
    observations.commas = observations.commas || whole.find(',') != std::string_view::npos;
    split_fields(whole, fields, commented);
    observations.comments = observations.comments || commented;
    // A final newline leaves p at end, so it adds no empty last line.
    p = line_end == end ? end : line_end + 1;
    // Covers blank lines, lines of white space and lines holding only a comment.
    if (fields.empty()) {
      // A comment alone is the file's own note, not a line gone wrong.
      if (!commented) observations.leave_out(line, "a blank line");
      continue;
    }
    values.assign(fields.size(), 0);
    std::size_t numbers = 0;  // how many fields, from the first, are numbers
    while (numbers < fields.size() && number_of(fields[numbers], values[numbers])) ++numbers;
    // Only the first wholly numeric line of 3 or 5 fields fixes the layout; earlier lines, such as
    // headings, are left out as mismatches.
    if (observations.columns.empty() && numbers == fields.size() && (numbers == 3 || numbers == 5)) {
      const std::span<const Column> layout = numbers == 3 ? std::span<const Column>(three_numbers) : five_numbers;
      observations.columns.assign(layout.begin(), layout.end());
      observations.errors_given = numbers == 5;
    }
    const std::vector<Column>& columns = observations.columns;
    if (fields.size() != columns.size()) {
      observations.leave_out(line, mismatch(fields, numbers, columns, !chosen.empty()));
      continue;
    }
    // The errors start at 1 so that a file without e1 and e2 weighs every point alike.
    VelocityPoint point{line, 0, 0, 0, 1, 1, 0};
    std::string problem;
    std::string_view set_name;
    for (std::size_t i = 0; i < columns.size() && problem.empty(); ++i) {
      if (columns[i] == Column::set) set_name = fields[i];
      if (!is_number_column(columns[i])) continue;
      double value = 0;
      if (!number_of(fields[i], value)) {
        // A long field is quoted only up to 32 characters.
        problem = numbers == 0 ? "no number (a heading?)"
                               : "'" + std::string(fields[i].substr(0, 32)) + "' in column " +
                                     column_list_text(std::span(&columns[i], 1)) + " is no number";
        break;
      }
      point.*field_of(columns[i]) = value;
    }
    if (problem.empty() && !std::isfinite(point.abscissa)) problem = "an abscissa that is not a finite number";
    if (problem.empty() && !(std::isfinite(point.velocity1) && std::isfinite(point.velocity2) &&
                             std::isfinite(point.error1) && std::isfinite(point.error2))) {
      problem = "a velocity or an error that is not a finite number";
    }
    // Also refuses negative errors; a NaN error has already been caught by the check above.
    if (problem.empty() && !(point.error1 > 0 && point.error2 > 0)) problem = "an error that is not greater than 0";
    if (!problem.empty()) {
      observations.leave_out(line, std::move(problem));
      continue;
    }
    if (has(Column::set)) {
      // A new name gets the current map size as its number, so sets are numbered 0, 1, 2 in the
      // order they first appear.
      const auto [known, added] = set_numbers.try_emplace(set_name, set_numbers.size());
      point.set = known->second;
      if (added) observations.set_names.emplace_back(set_name);
    }
    // Checked only once the line would give a point, so an excluded line that is malformed is left
    // out with its own reason and kept out of excluded_points.
    if (excluded_line(line, excluded)) {
      observations.leave_out(line, "excluded (--exclude)");
      observations.excluded_points.push_back(point);
      continue;
    }
    observations.points.push_back(point);
  }
  // Runs after the whole file is read, because a set's count is known only then.
  drop_lone_sets(observations);
  return observations;
}

}  // namespace eb_com
