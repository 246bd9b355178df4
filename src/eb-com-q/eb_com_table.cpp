/*
 * Writes eb-com's table for any mass ratio in one of two ways. eb_com_table runs eb-com's own
 * record reader, observation scan and row writer over an in-memory copy of the input: it reads
 * through an fmemopen stream, writes into an open_memstream buffer, and turns either stream's
 * failure into an errno and an empty result. table_of_points formats points that were already
 * read, with an optional vcm error column. read_mass_ratio checks a ratio's text before it is
 * scanned.
 */
#include "eb-com-q/eb_com_table.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "centre_of_mass/formula.hpp"
#include "files/error_lines.hpp"
#include "numbers/fixed_point.hpp"
#include "numbers/number_scan.hpp"
#include "records/buffered_output.hpp"
#include "records/line_formats.hpp"
#include "records/observation_scan.hpp"
#include "records/output_lines.hpp"
#include "records/record_reader.hpp"

namespace eb_com {
namespace {

// eb-com's row: the abscissa's "%7.6lf", a space, vcm's "%4.3lf", and what
// follows, written by the formatter as printf would.
char* begin_row(char* out, double abscissa) {
  char* const start = out;
  return right_align(start, format_fixed<lf_decimals>(start, abscissa), abscissa_width);
}

char* with_vcm(char* out, double vcm) {
  *out++ = ' ';
  return right_align(out, format_fixed<vcm_decimals>(out, vcm), vcm_width);
}

}  // namespace

std::string eb_com_table(std::string& input, double ratio, int& error) {
  error = 0;
  if (input.empty()) return {};
  std::FILE* in = fmemopen(input.data(), input.size(), "r");
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  // Where either stream fails to open, the one that did open is closed and the memstream buffer
  // freed, so nothing leaks and the caller gets the errno.
  if (in == nullptr || out == nullptr) {
    error = failure_errno();
    if (in != nullptr) std::fclose(in);
    if (out != nullptr) std::fclose(out);
    std::free(data);
    return {};
  }
  // The reader and the table's buffer hold their blocks within them: too
  // large for the stack.
  const auto reader = std::make_unique<RecordReader>(in);
  const auto table = std::make_unique<BufferedOutput>(out);
  const CentreOfMassFormula formula(ratio);
  Observation observation;
  RecordShapes shapes;
  std::string_view record;
  // The observation outlives each record, which is what keeps a field a record does not reach from
  // the record before, so every record gives a row and the records' order matters.
  while (reader->read_record(record)) {
    parse_observation(record, observation, shapes);
    const double vcm = formula(observation.velocity1.value(), observation.velocity2.value());
    // Each row is written straight into space reserved in the buffer, and commit takes the pointer
    // just past its last byte.
    char* const row = begin_output_row(table->reserve(max_output_row_length), observation.abscissa);
    table->commit(end_output_row(row, vcm));
  }
  // The flush comes before fclose so that a buffered write error is caught; that error takes
  // precedence over the close's errno, which is kept only where nothing failed before.
  table->flush();
  if (table->failed()) error = table->error();
  std::fclose(in);
  if (std::fclose(out) != 0 && error == 0) error = failure_errno();
  // Any error discards the partial text, so the caller sees the whole table or nothing.
  std::string text = error == 0 ? std::string(data, size) : std::string();
  std::free(data);
  return text;
}

std::string table_of_points(std::span<const VelocityPoint> points, double ratio, bool with_errors) {
  const CentreOfMassFormula formula(ratio);
  std::string table;
  // Room for three fixed numbers (abscissa, vcm, its error), the two spaces before the last two,
  // the trailing space and the newline.
  char row[3 * max_fixed_length + 4];
  for (const VelocityPoint& p : points) {
    char* out = with_vcm(begin_row(row, p.abscissa), formula(p.velocity1, p.velocity2));
    if (with_errors) {
      // For error1 = 0.3, error2 = 0.4, q = 0.5: sqrt(0.09 + 0.04) / 1.5 is about 0.240.
      out = with_vcm(out, std::sqrt(p.error1 * p.error1 + ratio * ratio * p.error2 * p.error2) / (1 + ratio));
    }
    *out++ = ' ';
    *out++ = '\n';
    table.append(row, out);
  }
  return table;
}

std::string read_mass_ratio(std::string_view text, double& ratio) {
  // Digits with one point at most, a digit among them, then an exponent.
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
  // An exponent is taken only if a digit follows its optional sign; "1e+" leaves i at the 'e', and
  // the text is refused.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponent_digits = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j > exponent_digits) i = j;
  }
  // A leading sign stops the scan at once, so a negative ratio is reported as not a decimal
  // number.
  if (digits == 0 || i != text.size()) return "is not a decimal number";
  if (nonzero == 0) return "is not greater than 0";
  scan_number(text.data(), text.data() + text.size(), ratio);
  // The range is tested on the scanned double: "1e-400" passes the digit checks but scans below
  // 1e-300.
  if (!(ratio >= 1e-300 && ratio < 1e300)) return "is out of range (1e-300 to 1e300)";
  return {};
}

}  // namespace eb_com
