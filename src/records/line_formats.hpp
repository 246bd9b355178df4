// The formats of the two lines every record gives, the echo on eb-com's
// transcript and the row of the table, as C's printf would be given them.
// The figures of them that the formatter works with are named beside them.
#pragma once

namespace eb_com {

inline constexpr char echo_line_format[] = "%lf %lf %lf \n";
inline constexpr char row_format[] = "%7.6lf %4.3lf \n";
inline constexpr int lf_decimals = 6;     // of "%lf", and of "%7.6lf"
inline constexpr int abscissa_width = 7;  // "%7.6lf"
inline constexpr int vcm_width = 4;       // "%4.3lf"
inline constexpr int vcm_decimals = 3;

namespace line_formats_detail {
// Whether format starts with "%<width>.<decimals>lf", single digits each.
constexpr bool starts_with_conversion(const char* format, int width, int decimals) {
  return format[0] == '%' && format[1] == '0' + width && format[2] == '.' && format[3] == '0' + decimals &&
         format[4] == 'l' && format[5] == 'f';
}
}  // namespace line_formats_detail
static_assert(line_formats_detail::starts_with_conversion(row_format, abscissa_width, lf_decimals));
static_assert(line_formats_detail::starts_with_conversion(row_format + 7, vcm_width, vcm_decimals));

// A row of eb-com-q's table for a file with errors: eb-com's row, then the
// error of vcm in vcm's own format.
inline constexpr char row_with_error_format[] = "%7.6lf %4.3lf %4.3lf \n";
static_assert(line_formats_detail::starts_with_conversion(row_with_error_format, abscissa_width, lf_decimals));
static_assert(line_formats_detail::starts_with_conversion(row_with_error_format + 7, vcm_width, vcm_decimals));
static_assert(line_formats_detail::starts_with_conversion(row_with_error_format + 14, vcm_width, vcm_decimals));

}  // namespace eb_com
