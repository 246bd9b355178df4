// Sine, cosine, arc tangent, exponential and logarithm made of the four
// operations and the square root alone, which IEEE 754 rounds the same on
// every machine: the C library's own differ in their last bits between
// glibc, musl (WebAssembly's) and others, and a figure printed with every
// digit that reads back would show it. Accurate to within a few units in
// the last place.
#pragma once

namespace eb_com::math {

inline constexpr double pi = 3.141592653589793;

struct SineCosine {
  double sine;
  double cosine;
};

// sin and cos of 2 pi turns: an angle given in whole turns is reduced
// exactly, so that the phase of a large time is as good as that of a small
// one (|turns| below 2^52).
SineCosine sine_cosine_of_turns(double turns) noexcept;
// sin and cos of an angle in radians, |angle| below 2^40.
SineCosine sine_cosine(double angle) noexcept;

// The angle of (x, y) in radians, from -pi to pi, as atan2(y, x).
double arc_tangent(double y, double x) noexcept;

double exponential(double x) noexcept;
// 1 - e^-x, without losing a small x to the subtraction.
double one_less_exponential(double x) noexcept;
// The natural logarithm of x > 0; -infinity at 0, NaN below.
double logarithm(double x) noexcept;

// log Gamma(x) for x > 0.
double log_gamma(double x) noexcept;

}  // namespace eb_com::math
