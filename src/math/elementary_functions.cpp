#include "math/elementary_functions.hpp"

#include <cmath>
#include <limits>

namespace eb_com::math {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// ln 2 in two parts, the first with its low 21 bits zero, so that k times
// it is exact for every |k| below 2^21 (Cody and Waite, as fdlibm has them).
constexpr double ln2_high = 6.93147180369123816490e-01;
constexpr double ln2_low = 1.90821492927058770002e-10;

// 1/n! for n from 0 to count - 1: the Taylor coefficients of exp, sin and
// cos, each the quotient of exact doubles rounded once.
template <int count>
constexpr auto inverse_factorials = [] {
  struct Table {
    double value[count];
  } table{};
  double factorial = 1;
  for (int n = 0; n < count; ++n) {
    if (n > 0) factorial *= n;
    table.value[n] = 1 / factorial;
  }
  return table;
}();

// sin and cos of |x| <= pi/4 by their Taylor series to the 17th and 18th
// powers: the first term left out is below 2^-64 of the sum.
SineCosine small_sine_cosine(double x) noexcept {
  constexpr auto& c = inverse_factorials<20>.value;
  const double x2 = x * x;
  double sine = 0, cosine = 0;
  for (int n = 17; n >= 3; n -= 2) sine = (sine - (n % 4 == 3 ? c[n] : -c[n])) * x2;
  for (int n = 18; n >= 2; n -= 2) cosine = (cosine - (n % 4 == 2 ? c[n] : -c[n])) * x2;
  return {x + x * sine, 1 + cosine};
}

// atan(z) for 0 <= z <= tan(pi/16): the odd series to z^25.
double small_arc_tangent(double z) noexcept {
  const double z2 = z * z;
  double sum = 0;
  for (int n = 25; n >= 3; n -= 2) sum = (sum + (n % 4 == 1 ? 1.0 : -1.0) / n) * z2;
  return z + z * sum;
}

}  // namespace

SineCosine sine_cosine_of_turns(double turns) noexcept {
  if (!std::isfinite(turns)) return {not_a_number, not_a_number};
  // Each step is exact: the fraction of a turn, then quarter turns (by
  // Sterbenz's lemma, fraction and quarter are within a factor of two
  // where the quarter is not zero).
  const double fraction = turns - std::nearbyint(turns);
  const double quarters = std::nearbyint(4 * fraction);
  const double rest = fraction - 0.25 * quarters;  // at most an eighth of a turn
  const SineCosine small = small_sine_cosine(rest * (2 * pi));
  switch ((static_cast<int>(quarters) + 4) % 4) {
    case 1:
      return {small.cosine, -small.sine};
    case 2:
      return {-small.sine, -small.cosine};
    case 3:
      return {-small.cosine, small.sine};
    default:
      return small;
  }
}

SineCosine sine_cosine(double angle) noexcept { return sine_cosine_of_turns(angle / (2 * pi)); }

double arc_tangent(double y, double x) noexcept {
  if (std::isnan(x) || std::isnan(y)) return not_a_number;
  const double ax = std::fabs(x), ay = std::fabs(y);
  double angle;
  if (ax == 0 && ay == 0) {
    angle = 0;
  } else if (std::isinf(ax) || std::isinf(ay)) {
    angle = std::isinf(ax) && std::isinf(ay) ? pi / 4 : std::isinf(ax) ? 0 : pi / 2;
  } else {
    // The smaller over the larger, then halved twice in angle:
    // atan(z) = 2 atan(z / (1 + sqrt(1 + z^2))).
    const bool steep = ay > ax;
    double z = steep ? ax / ay : ay / ax;
    for (int i = 0; i < 2; ++i) z = z / (1 + std::sqrt(1 + z * z));
    angle = 4 * small_arc_tangent(z);
    if (steep) angle = pi / 2 - angle;
  }
  if (std::signbit(x)) angle = pi - angle;
  return std::signbit(y) ? -angle : angle;
}

double exponential(double x) noexcept {
  if (std::isnan(x)) return x;
  if (x > 709.782712893384) return infinity;
  if (x < -745.1332191019412) return 0;
  const double k = std::nearbyint(x * 1.4426950408889634);
  const double r = (x - k * ln2_high) - k * ln2_low;  // |r| <= 0.35
  constexpr auto& c = inverse_factorials<15>.value;
  double sum = c[14];
  for (int n = 13; n >= 0; --n) sum = sum * r + c[n];
  // Times 2^k, in two steps where 2^k alone is not a double.
  const int power = static_cast<int>(k);
  if (power < -1000) return std::ldexp(std::ldexp(sum, power + 1000), -1000);
  return std::ldexp(sum, power);
}

double one_less_exponential(double x) noexcept {
  if (!(std::fabs(x) < 0.5)) return 1 - exponential(-x);
  // x - x^2/2! + x^3/3! - ... to the 18th power, below 2^-64 of the sum.
  constexpr auto& c = inverse_factorials<20>.value;
  double sum = 0;
  for (int n = 18; n >= 2; --n) sum = (sum + (n % 2 == 0 ? -c[n] : c[n])) * x;
  return x + x * sum;
}

double logarithm(double x) noexcept {
  if (std::isnan(x) || x < 0) return not_a_number;
  if (x == 0) return -infinity;
  if (std::isinf(x)) return x;
  int k = 0;
  double m = std::frexp(x, &k);  // x = m 2^k, m in [1/2, 1)
  if (m < 0.7071067811865476) {
    m *= 2;
    --k;
  }
  // log m = 2 atanh(s), s = (m - 1) / (m + 1) within 0.172: the series to
  // s^29, whose next term is below 2^-64 of the sum.
  constexpr auto inverse_odd = [] {
    struct Table {
      double value[30];
    } table{};
    for (int n = 1; n < 30; n += 2) table.value[n] = 1.0 / n;
    return table;
  }();
  const double s = (m - 1) / (m + 1);
  const double s2 = s * s;
  double sum = 0;
  for (int n = 29; n >= 3; n -= 2) sum = (sum + inverse_odd.value[n]) * s2;
  const double log_m = 2 * (s + s * sum);
  return k * ln2_high + (k * ln2_low + log_m);
}

double log_gamma(double x) noexcept {
  if (std::isnan(x) || x <= 0) return not_a_number;
  // Up to 15 by Gamma(x + 1) = x Gamma(x), then Stirling's series, whose
  // first term left out is below 10^-17 there.
  double product = 1;
  while (x < 15) product *= x++;
  const double inverse = 1 / x, inverse2 = inverse * inverse;
  constexpr double terms[] = {1.0 / 12, -1.0 / 360, 1.0 / 1260, -1.0 / 1680, 1.0 / 1188, -691.0 / 360360, 1.0 / 156};
  double series = 0;
  for (int n = 6; n >= 0; --n) series = series * inverse2 + terms[n];
  constexpr double half_log_two_pi = 0.9189385332046728;
  return (x - 0.5) * logarithm(x) - x + half_log_two_pi + series * inverse - logarithm(product);
}

}  // namespace eb_com::math
