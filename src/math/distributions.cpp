#include "math/distributions.hpp"

#include <cmath>
#include <limits>

#include "math/elementary_functions.hpp"

namespace eb_com::math {
namespace {

constexpr double epsilon = 1e-16;
constexpr double tiny = 1e-300;
constexpr int max_terms = 1000;

// log Gamma(1/2) = log(sqrt(pi)): the normal's tails ask for it at every call.
constexpr double log_gamma_of_half = 0.5723649429247001;

// x^a e^-x / Gamma(a): the factor both incomplete gammas share.
double gamma_factor(double a, double x) noexcept {
  return exponential(a * logarithm(x) - x - (a == 0.5 ? log_gamma_of_half : log_gamma(a)));
}

// P by its series, where x < a + 1.
double gamma_series(double a, double x) noexcept {
  double term = 1 / a, sum = term;
  for (int n = 1; n < max_terms && std::fabs(term) > std::fabs(sum) * epsilon; ++n) {
    term *= x / (a + n);
    sum += term;
  }
  return sum * gamma_factor(a, x);
}

// Q by its continued fraction (Lentz's method), where x >= a + 1.
double gamma_fraction(double a, double x) noexcept {
  double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
  for (int i = 1; i < max_terms; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < epsilon) break;
  }
  return h * gamma_factor(a, x);
}

// The continued fraction of the incomplete beta function (Lentz's method).
double beta_fraction(double a, double b, double x) noexcept {
  const double sum = a + b, up = a + 1, down = a - 1;
  double c = 1, d = 1 - sum * x / up;
  if (std::fabs(d) < tiny) d = tiny;
  d = 1 / d;
  double h = d;
  for (int m = 1; m < max_terms; ++m) {
    const int m2 = 2 * m;
    double an = m * (b - m) * x / ((down + m2) * (a + m2));
    d = 1 + an * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = 1 + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    h *= d * c;
    an = -(a + m) * (sum + m) * x / ((a + m2) * (up + m2));
    d = 1 + an * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = 1 + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < epsilon) break;
  }
  return h;
}

// I_x(a, b), the regularized incomplete beta function, with 1 - x given
// apart so that x near 1 loses nothing.
double regularized_beta(double a, double b, double x, double one_less_x) noexcept {
  if (x <= 0) return 0;
  if (one_less_x <= 0) return 1;
  const double front =
      exponential(log_gamma(a + b) - log_gamma(a) - log_gamma(b) + a * logarithm(x) + b * logarithm(one_less_x));
  if (x < (a + 1) / (a + b + 2)) return front * beta_fraction(a, b, x) / a;
  return 1 - front * beta_fraction(b, a, one_less_x) / b;
}

}  // namespace

double regularized_gamma_p(double a, double x) noexcept {
  if (x <= 0) return 0;
  return x < a + 1 ? gamma_series(a, x) : 1 - gamma_fraction(a, x);
}

double regularized_gamma_q(double a, double x) noexcept {
  if (x <= 0) return 1;
  return x < a + 1 ? 1 - gamma_series(a, x) : gamma_fraction(a, x);
}

double chi_square_tail(double chi_square, double degrees_of_freedom) noexcept {
  return regularized_gamma_q(degrees_of_freedom / 2, chi_square / 2);
}

double student_t_two_sided_tail(double t, double degrees_of_freedom) noexcept {
  const double t2 = t * t;
  const double whole = degrees_of_freedom + t2;
  return regularized_beta(degrees_of_freedom / 2, 0.5, degrees_of_freedom / whole, t2 / whole);
}

double normal_upper_tail(double z) noexcept {
  const double half_square = z * z / 2;
  return z >= 0 ? regularized_gamma_q(0.5, half_square) / 2 : 1 - regularized_gamma_q(0.5, half_square) / 2;
}

double normal_upper_quantile(double p) noexcept {
  if (!(p > 0 && p < 1)) {
    return p <= 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
  }
  if (p > 0.5) return -normal_upper_quantile(1 - p);
  // Acklam's rational approximation (within 1.2e-9 relative), then one step
  // of Halley's method on the tail, whose slope is the density: the error
  // is cubed.
  double z;
  if (p < 0.02425) {
    const double q = std::sqrt(-2 * logarithm(p));
    z = -(((((-7.784894002430293e-03 * q - 3.223964580411365e-01) * q - 2.400758277161838e+00) * q -
            2.549732539343734e+00) *
               q +
           4.374664141464968e+00) *
              q +
          2.938163982698783e+00) /
        ((((7.784695709041462e-03 * q + 3.224671290700398e-01) * q + 2.445134137142996e+00) * q +
          3.754408661907416e+00) *
             q +
         1);
  } else {
    const double q = p - 0.5, r = q * q;
    z = -(((((-3.969683028665376e+01 * r + 2.209460984245205e+02) * r - 2.759285104469687e+02) * r +
            1.383577518672690e+02) *
               r -
           3.066479806614716e+01) *
              r +
          2.506628277459239e+00) *
        q /
        (((((-5.447609879822406e+01 * r + 1.615858368580409e+02) * r - 1.556989798598866e+02) * r +
           6.680131188771972e+01) *
              r -
          1.328068155288572e+01) *
             r +
         1);
  }
  constexpr double inverse_root_two_pi = 0.3989422804014327;
  const double density = inverse_root_two_pi * exponential(-z * z / 2);
  if (density > 0) {
    const double move = (normal_upper_tail(z) - p) / density;
    z += move / (1 - z * move / 2);
  }
  return z;
}

double normal_equivalent_of_t(double t, double degrees_of_freedom) noexcept {
  const double nu = degrees_of_freedom;
  if (nu > 1000) {
    // Peizer and Pratt's transformation (1968): past a thousand degrees it
    // is within 1e-3 of the exact deviate out to t = 40 (the tests check),
    // where the incomplete beta's fraction would take some sqrt(nu) terms.
    const double z = (nu - 2.0 / 3 + 1 / (10 * nu)) * std::sqrt(logarithm(1 + t * t / nu) / (nu - 5.0 / 6));
    return std::signbit(t) ? -z : z;
  }
  const double tail = student_t_two_sided_tail(t, nu) / 2;
  // Past the least probability said, the deviation is at least that far.
  const double z = normal_upper_quantile(std::fmax(tail, 1e-300));
  return std::signbit(t) ? -z : z;
}

}  // namespace eb_com::math
