/*
 * Checks the library's sine and cosine of turns, exponential, logarithm and two-argument arc
 * tangent against long double results over random arguments, keeping the worst error of each and
 * bounding it, then pins exact values at quadrant edges and limits; a second test holds log_gamma
 * to the long double lgamma.
 */
#include "math/elementary_functions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace eb_com::math;

// Units in the last place of the truth, as the x87's long double gives it
// (or the C library where long double is no wider).
double ulps(double value, long double truth) {
  // The error is counted in gaps between the double nearest the truth and the next one up: for a
  // truth of exactly 1 the gap is 2^-52, so a value of 1 + 2^-52 scores 1.
  const double nearest = static_cast<double>(truth);
  const double unit = std::fabs(std::nextafter(nearest, INFINITY) - nearest);
  return static_cast<double>(std::fabs(static_cast<long double>(value) - truth) / unit);
}

TEST(ElementaryFunctions, WithinAFewUnitsInTheLastPlaceOfTheTruth) {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> unit(-1, 1);
  double worst_sine = 0, worst_exponential = 0, worst_logarithm = 0, worst_angle = 0;
  for (int i = 0; i < 200000; ++i) {
    // Angles of a turn, and of a time a million days long.
    const double turns = i % 2 == 0 ? unit(random) : 1e6 * unit(random);
    // Subtracting the nearest whole number is exact for a double and leaves a fraction in [-0.5,
    // 0.5], so the long double sine and cosine see an angle within pi of zero even for a million
    // turns.
    const long double fraction = turns - std::nearbyint(turns);
    const long double angle = 2 * 3.14159265358979323846264338327950288L * fraction;
    const SineCosine ours = sine_cosine_of_turns(turns);
    // Relative error in multiples of 1.1e-16, about the double's rounding unit; the floor of 1e-3
    // on the divisor keeps results near zero, such as a sine near half a turn, from being judged
    // relatively.
    worst_sine = std::fmax(worst_sine, std::fabs(static_cast<double>(std::sin(angle)) - ours.sine) /
                                           std::fmax(std::fabs(ours.sine), 1e-3) / 1.1e-16);
    worst_sine = std::fmax(worst_sine, std::fabs(static_cast<double>(std::cos(angle)) - ours.cosine) /
                                           std::fmax(std::fabs(ours.cosine), 1e-3) / 1.1e-16);
    // Kept within 700 either way so that the exponential neither overflows nor leaves the normal
    // range.
    const double x = 700 * unit(random);
    worst_exponential = std::fmax(worst_exponential, ulps(exponential(x), std::exp(static_cast<long double>(x))));
    const double positive = std::ldexp(1 + unit(random) * 0.999, static_cast<int>(random() % 2000) - 1000);
    worst_logarithm =
        std::fmax(worst_logarithm, ulps(logarithm(positive), std::log(static_cast<long double>(positive))));
    const double y = unit(random) * 100, z = unit(random) * 100;
    worst_angle = std::fmax(worst_angle, ulps(arc_tangent(y, z), std::atan2(static_cast<long double>(y), z)));
  }
  EXPECT_LT(worst_sine, 4);
  EXPECT_LT(worst_exponential, 2);
  EXPECT_LT(worst_logarithm, 2);
  EXPECT_LT(worst_angle, 8);
  // The quadrants' signs and the edges.
  EXPECT_EQ(arc_tangent(0.0, -1.0), pi);
  // The sign of a zero y picks which side of the cut along the negative x axis the angle falls on.
  EXPECT_EQ(arc_tangent(-0.0, -1.0), -pi);
  EXPECT_EQ(arc_tangent(1.0, 0.0), pi / 2);
  EXPECT_EQ(sine_cosine_of_turns(0.25).sine, 1);
  EXPECT_EQ(sine_cosine_of_turns(-0.5).cosine, -1);
  EXPECT_EQ(exponential(-800), 0);
  EXPECT_EQ(logarithm(1), 0);
  EXPECT_TRUE(std::isnan(logarithm(-1)));
}

TEST(ElementaryFunctions, LogGammaAsTheCLibrarysToWithinItsRoundings) {
  std::mt19937_64 random(6);
  for (int i = 0; i < 20000; ++i) {
    // A 53-bit fraction over 2^-20 to 2^19, so x runs from about 1e-6 to about 1e6, through the
    // zeros at 1 and 2.
    const double x =
        std::ldexp(1 + static_cast<double>(random() >> 11) * 0x1p-53, static_cast<int>(random() % 40) - 20);
    const long double truth = std::lgamma(static_cast<long double>(x));
    // Near its zeros at 1 and 2 the log is small beside its terms.
    EXPECT_NEAR(log_gamma(x), static_cast<double>(truth), 5e-14 * std::fmax(1, std::fabs(static_cast<double>(truth))))
        << x;
  }
}

}  // namespace
