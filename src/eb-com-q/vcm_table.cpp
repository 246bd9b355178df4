/*
 * Supports eb-com-q's answer and its --table output. why_eb_com_reads_otherwise lists, as one
 * comma-separated text, the ways eb-com's own reading of the file would differ from the fit.
 * vcm_table writes a row per point at a chosen ratio, through the row writers eb-com's output
 * uses, adding the error of vcm and the data set's name where they apply. read_mass_ratio checks a
 * --q text's form and sign before converting it.
 */
#include "eb-com-q/vcm_table.hpp"

#include <cmath>

#include "centre_of_mass/formula.hpp"
#include "numbers/fixed_point.hpp"
#include "numbers/number_scan.hpp"
#include "records/line_formats.hpp"
#include "records/output_lines.hpp"
#include "records/record_reader.hpp"

namespace eb_com {

// An empty text means no difference was found. For example, a file with commas and one line left
// out gives "1 line left out, commas", in the order the checks run.
std::string why_eb_com_reads_otherwise(const VelocityPoints& observations, const Refit& refit) {
  std::string why;
  const auto add = [&](const std::string& reason) { why += (why.empty() ? "" : ", ") + reason; };
  const std::vector<Column>& columns = observations.columns;
  // Only exactly t,v1,v2 counts as eb-com's own columns; any other list, even a default one with
  // errors, is named.
  if (!(columns.size() == 3 && columns[0] == Column::abscissa && columns[1] == Column::velocity1 &&
        columns[2] == Column::velocity2)) {
    add("the columns " + column_list_text(columns));
  }
  if (const long long count = observations.left_out_count(); count > 0) {
    add(std::string(IntegerText(count).view()) + (count == 1 ? " line left out" : " lines left out"));
  }
  if (observations.commas) add("commas");
  if (observations.comments) add("comments");
  if (observations.byte_order_mark) add("a byte-order mark");
  // A line of max_record_length characters and its newline is two records.
  if (observations.longest_line >= max_record_length) add("lines longer than eb-com's records");
  if (!refit.unswapped.empty()) add("lines exchanged (--unswap)");
  if (!refit.clipped.empty()) add("lines clipped (--clip)");
  return why;
}

std::string vcm_table(const VelocityPoints& observations, std::span<const VelocityPoint> points, double ratio,
                      const MassRatioFit* fit) {
  const CentreOfMassFormula formula(ratio);
  // Zero points of the data sets are taken off only when there is more than one set; fit must then
  // be non-null, since it is dereferenced.
  const bool sets = observations.set_names.size() > 1;
  std::string table;
  table.reserve(points.size() * 24);
  char row[3 * max_fixed_length + 8];
  for (const VelocityPoint& p : points) {
    double vcm = formula(p.velocity1, p.velocity2);
    if (sets) vcm -= fit->sets[p.set].offset;
    char* out = begin_output_row(row, p.abscissa);
    if (observations.errors_given) {
      out = write_vcm_field(out, vcm);
      // The error of vcm is sqrt(e1² + q² e2²) / (1 + q); with q = 1 and e1 = e2 = 2 it is
      // sqrt(8)/2 ≈ 1.41.
      out = end_output_row(out, std::sqrt(p.error1 * p.error1 + ratio * ratio * p.error2 * p.error2) / (1 + ratio));
    } else {
      out = end_output_row(out, vcm);
    }
    if (sets) {
      // The name before the row's last space and newline.
      out -= 1;
      // White space in a set's name becomes '_' so the name stays one field when the table is read
      // back.
      for (const char c : observations.set_names[p.set]) *out++ = is_scanf_space(c) ? '_' : c;
      table.append(row, out);
      table += " \n";
    } else {
      table.append(row, out);
    }
  }
  return table;
}

// Converts only after the form and sign checks, so a text scan_number would read partly never
// becomes a ratio.
std::string read_mass_ratio(std::string_view text, double& ratio) {
  // Digits with one point at most, a digit among them, then an exponent; a
  // minus sign before them says only that it is no ratio.
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  std::size_t i = 0, digits = 0, nonzero = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      ++digits;
      nonzero += c != '0';
    } else {
      break;
    }
  }
  // An exponent counts only with a digit after it: in "1e" or "1e+", i stays at the 'e' and the
  // text is refused.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponent_digits = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j > exponent_digits) i = j;
  }
  if (digits == 0 || i != text.size()) return "is not a decimal number";
  // "0.000" has digits but none nonzero, so it is refused before conversion; a minus sign is
  // refused here too, even on a well-formed number.
  if (nonzero == 0 || negative) return "is not greater than 0";
  scan_number(text.data(), text.data() + text.size(), ratio);
  // Catches texts whose nonzero digits still convert outside this range, such as "1e-400" or
  // "1e400".
  if (!(ratio >= 1e-300 && ratio < 1e300)) return "is out of range (1e-300 to 1e300)";
  return {};
}

}  // namespace eb_com
