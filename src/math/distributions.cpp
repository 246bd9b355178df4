#include "math/distributions.hpp"

#include <cmath>
#include <limits>

#include "math/elementary_functions.hpp"

namespace eb_com::math {
namespace {

constexpr double epsilon = 1e-16;
constexpr double tiny = 1e-300;
constexpr int max_terms = 1000;

// x^a e^-x / Gamma(a): the factor both incomplete gammas share.
double gamma_factor(double a, double x) noexcept { return exponential(a * logarithm(x) - x - log_gamma(a)); }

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
  if (!(p > 0 && p < 1))
    return p <= 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
  if (p > 0.5) return -normal_upper_quantile(1 - p);
  // Abramowitz and Stegun 26.2.23 (within 4.5e-4), then Newton's steps on
  // the tail, whose slope is the density.
  const double t = std::sqrt(-2 * logarithm(p));
  double z = t - (2.515517 + t * (0.802853 + t * 0.010328)) / (1 + t * (1.432788 + t * (0.189269 + t * 0.001308)));
  constexpr double inverse_root_two_pi = 0.3989422804014327;
  for (int step = 0; step < 50; ++step) {
    const double density = inverse_root_two_pi * exponential(-z * z / 2);
    if (!(density > 0)) break;
    const double move = (normal_upper_tail(z) - p) / density;
    z += move;
    if (std::fabs(move) <= 1e-15 * std::fabs(z)) break;
  }
  return z;
}

double normal_equivalent_of_t(double t, double degrees_of_freedom) noexcept {
  const double tail = student_t_two_sided_tail(t, degrees_of_freedom) / 2;
  // Past the least probability said, the deviation is at least that far.
  const double z = normal_upper_quantile(std::fmax(tail, 1e-300));
  return std::signbit(t) ? -z : z;
}

}  // namespace eb_com::math
