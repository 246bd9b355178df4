/*
 * Turns doubles and integers into text through the number layer's formatters, each into a stack
 * buffer sized for its longest output. A value with its error takes its decimal count from the
 * error's size.
 */
#include "eb-com-q/figures.hpp"

#include <algorithm>
#include <iterator>

#include "numbers/fixed_point.hpp"
#include "numbers/round_trip_decimal.hpp"

namespace eb_com {

std::string fixed(double value, int decimals) {
  using Formatter = char* (*)(char*, double) noexcept;
  // One instantiation per decimal count lets a count known only at run time pick a formatter;
  // decimals must lie from 0 to max_fixed_precision.
  static constexpr Formatter formatters[] = {format_fixed<0>, format_fixed<1>, format_fixed<2>, format_fixed<3>,
                                             format_fixed<4>, format_fixed<5>, format_fixed<6>};
  static_assert(std::size(formatters) == max_fixed_precision + 1);
  char text[max_fixed_length];
  return {text, formatters[decimals](text, value)};
}

std::string significant(double value, int digits) {
  char text[max_round_trip_length];
  return {text, format_general(text, value, digits)};
}

std::string round_trip(double value) {
  char text[max_round_trip_length];
  return {text, format_round_trip(text, value)};
}

std::string whole(long long n) { return std::string(IntegerText(n).view()); }

int decimals_for_error(double error) {
  int decimals = 0;
  double scaled = error;
  // 0.0034 scales to 3.4 after 3 steps, giving 3; a zero error never reaches 1 and stops at 6.
  while (decimals < 6 && !(scaled >= 1)) {
    scaled *= 10;
    ++decimals;
  }
  return decimals;
}

std::string with_error(double value, double error) {
  // One decimal past the error's first significant digit: 0.00012 gives 4 + 1 = 5.
  const int decimals = std::min(decimals_for_error(error) + 1, 6);
  return fixed(value, decimals) + " +/- " + fixed(error, decimals);
}

}  // namespace eb_com
