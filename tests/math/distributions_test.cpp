#include "math/distributions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "math/elementary_functions.hpp"

namespace {

using namespace eb_com::math;

// Closed forms that special cases of the tails have, from the middle of the
// distributions to far in their tails.
TEST(Distributions, TailsAsTheirClosedFormsGiveThem) {
  std::mt19937_64 random(8);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 20000; ++i) {
    const double x = 600 * unit(random) * unit(random);
    // Two degrees of freedom: e^(-x/2).
    EXPECT_NEAR(chi_square_tail(x, 2), std::exp(-x / 2), 1e-13 * std::exp(-x / 2)) << x;
    // One: erfc(sqrt(x/2)); the normal tail is half of it.
    const double z = std::sqrt(x);
    EXPECT_NEAR(chi_square_tail(x, 1), std::erfc(z / std::sqrt(2)), 1e-12 * std::erfc(z / std::sqrt(2))) << x;
    EXPECT_NEAR(normal_upper_tail(z / 8), std::erfc(z / 8 / std::sqrt(2)) / 2, 1e-14) << z;
    // Student's t of one degree (Cauchy) and of two.
    const double t = std::tan(1.5 * unit(random));
    EXPECT_NEAR(student_t_two_sided_tail(t, 1), 1 - 2 / M_PI * std::atan(t), 1e-13) << t;
    EXPECT_NEAR(student_t_two_sided_tail(-t, 2), 1 - t / std::sqrt(2 + t * t), 1e-13) << t;
    // The quantile undoes the tail.
    const double p = std::pow(10.0, -290 * unit(random));
    EXPECT_NEAR(normal_upper_tail(normal_upper_quantile(p)), p, 1e-12 * p) << p;
  }
  // Published figures: the chi-square's 95% point of one degree, the
  // normal tail beyond 3, and t of ten degrees near its 97.5% point (as
  // SciPy 1.10's betainc gives it).
  EXPECT_NEAR(chi_square_tail(3.841458820694124, 1), 0.05, 1e-15);
  EXPECT_NEAR(normal_upper_tail(3), 0.0013498980316300946, 1e-18);
  EXPECT_NEAR(student_t_two_sided_tail(2.2281388519649385, 10), 0.05000000000180867, 1e-15);
  EXPECT_NEAR(normal_upper_quantile(0.025), 1.959963984540054, 1e-14);
  // A t as rare as 3 normal deviations is 3 whatever its degrees.
  const double t_of_8 = 4.0;
  const double z = normal_equivalent_of_t(t_of_8, 8);
  EXPECT_NEAR(2 * normal_upper_tail(z), student_t_two_sided_tail(t_of_8, 8), 1e-15);
  EXPECT_LT(z, t_of_8);
  EXPECT_NEAR(normal_equivalent_of_t(-3, 1e9), -3, 1e-6);
  // Past a thousand degrees Peizer and Pratt's transformation stands in: as
  // the exact deviate, within 1e-3 out to 40.
  for (double t = 0; t <= 40; t += 0.25) {
    const double exact = normal_upper_quantile(student_t_two_sided_tail(t, 1001) / 2);
    EXPECT_NEAR(normal_equivalent_of_t(t, 1001), exact, 1e-3) << t;
  }
}

}  // namespace
