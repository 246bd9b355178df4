/*
 * Writes each record's echo line and table row straight into the output buffer, without printf.
 * Fields' stored "%lf" texts are copied as they are, other numbers are formatted in fixed point,
 * and right_align pads them to the formats' widths.
 */
#include "records/output_lines.hpp"

#include "records/line_formats.hpp"

namespace eb_com {

// The tool's formats within what the formatter is made for.
static_assert(vcm_decimals <= max_fixed_precision);
// These bounds let write_echo_line reserve a whole line at once, as reserve asserts.
static_assert(max_echo_line_length <= BufferedOutput::min_block_size &&
              max_output_row_length <= BufferedOutput::min_block_size);

// "%7.6lf" only pads the abscissa's "%lf" text.
char* begin_output_row(char* out, const Field<false>& abscissa) noexcept {
  out = right_align(out, abscissa.copy_text(out), abscissa_width);
  *out++ = ' ';
  return out;
}

char* write_vcm_field(char* out, double vcm) noexcept {
  out = right_align(out, format_fixed<vcm_decimals>(out, vcm), vcm_width);
  *out++ = ' ';
  return out;
}

char* end_output_row(char* out, double vcm) noexcept {
  out = write_vcm_field(out, vcm);
  *out++ = '\n';
  return out;
}

char* begin_output_row(char* out, double abscissa) noexcept {
  out = right_align(out, format_fixed<lf_decimals>(out, abscissa), abscissa_width);
  *out++ = ' ';
  return out;
}

void write_echo_line(BufferedOutput& transcript, const Observation& observation) noexcept {
  // A short text's copy writes 32 bytes, and the later writes overwrite those past its end.
  char* out = observation.abscissa.copy_text(transcript.reserve(max_echo_line_length));
  *out++ = ' ';
  out = observation.velocity1.copy_text(out);
  *out++ = ' ';
  out = observation.velocity2.copy_text(out);
  *out++ = ' ';
  *out++ = '\n';
  transcript.commit(out);
}

}  // namespace eb_com
