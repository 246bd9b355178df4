// The tails of the distributions a fit's statistics follow, and the normal
// deviate of a probability: for p-values, and for saying a deviation in
// standard deviations whatever distribution it has. Relative accuracy near
// 1e-13, down to probabilities of 1e-300.
#pragma once

namespace eb_com::math {

// P(X >= chi_square) for a chi-square variable of the degrees of freedom.
double chi_square_tail(double chi_square, double degrees_of_freedom) noexcept;

// P(|T| >= |t|) for Student's t of the degrees of freedom.
double student_t_two_sided_tail(double t, double degrees_of_freedom) noexcept;

// P(Z >= z) for a standard normal Z.
double normal_upper_tail(double z) noexcept;
// The z with P(Z >= z) = p, for p from 1e-300 to 1 - 1e-16.
double normal_upper_quantile(double p) noexcept;

// The normal deviate as rare, two-sided, as t is for Student's t of the
// degrees of freedom, with t's sign: a deviation judged against a scatter
// estimated from few points, said in standard deviations.
double normal_equivalent_of_t(double t, double degrees_of_freedom) noexcept;

// P and Q, the regularized lower and upper incomplete gamma functions.
double regularized_gamma_p(double a, double x) noexcept;
double regularized_gamma_q(double a, double x) noexcept;

}  // namespace eb_com::math
