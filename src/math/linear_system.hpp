// A small symmetric system solved, and its matrix inverted: the normal
// equations of a least-squares fit of a few parameters.
#pragma once

#include <cstddef>
#include <vector>

namespace eb_com::math {

// Solves matrix * solution = right in place, matrix of size n by n row by
// row, by Gauss and Jordan with the largest pivot of each column; matrix
// becomes its inverse and right the solution. False where it is singular.
bool solve_in_place(std::vector<double>& matrix, std::vector<double>& right, std::size_t n);

// The same solution without the inverse, for n up to max_small_system:
// nothing allocated, for a system solved anew at every step of a search.
inline constexpr std::size_t max_small_system = 8;
bool solve_small(double* matrix, double* right, std::size_t n);

}  // namespace eb_com::math
