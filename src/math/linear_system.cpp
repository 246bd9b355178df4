/*
 * Solves a square system stored row by row in one array, by elimination with the largest pivot of
 * each column, which pivot_row finds for both solvers or reports as missing. solve_in_place runs
 * Gauss and Jordan, carrying an identity through the same swaps, scalings and subtractions, so it
 * ends as the inverse. solve_small eliminates below the diagonal only, then substitutes back.
 * Either returns false at a singular column with both arrays partly reduced.
 */
#include "math/linear_system.hpp"

#include <cmath>
#include <utility>

namespace eb_com::math {
namespace {

// The row, from column down, with the largest entry in the column: the
// pivot that keeps the elimination's rounding least. n where every entry
// is zero (or NaN), the system singular.
std::size_t pivot_row(const double* matrix, std::size_t n, std::size_t column) {
  std::size_t pivot = column;
  for (std::size_t row = column + 1; row < n; ++row) {
    if (std::fabs(matrix[row * n + column]) > std::fabs(matrix[pivot * n + column])) pivot = row;
  }
  // A NaN fails the comparison, so a column holding only zeros and NaNs gives n.
  return std::fabs(matrix[pivot * n + column]) > 0 ? pivot : n;
}

}  // namespace

bool solve_in_place(std::vector<double>& matrix, std::vector<double>& right, std::size_t n) {
  std::vector<double> inverse(n * n, 0);
  for (std::size_t i = 0; i < n; ++i) inverse[i * n + i] = 1;
  for (std::size_t column = 0; column < n; ++column) {
    const std::size_t pivot = pivot_row(matrix.data(), n, column);
    if (pivot == n) return false;
    // For [[0, 1], [2, 0]] column 0 pivots on row 1, the rows swap and right's with them.
    if (pivot != column) {
      for (std::size_t k = 0; k < n; ++k) {
        std::swap(matrix[pivot * n + k], matrix[column * n + k]);
        std::swap(inverse[pivot * n + k], inverse[column * n + k]);
      }
      std::swap(right[pivot], right[column]);
    }
    const double scale = 1 / matrix[column * n + column];
    for (std::size_t k = 0; k < n; ++k) matrix[column * n + k] *= scale, inverse[column * n + k] *= scale;
    right[column] *= scale;
    for (std::size_t row = 0; row < n; ++row) {
      if (row == column) continue;
      const double factor = matrix[row * n + column];
      // A zero factor would subtract nothing, so the row's pass is skipped.
      if (factor == 0) continue;
      for (std::size_t k = 0; k < n; ++k) {
        matrix[row * n + k] -= factor * matrix[column * n + k];
        inverse[row * n + k] -= factor * inverse[column * n + k];
      }
      right[row] -= factor * right[column];
    }
  }
  matrix = std::move(inverse);
  return true;
}

bool solve_small(double* matrix, double* right, std::size_t n) {
  // Gauss's elimination with the largest pivot of each column, then back
  // substitution.
  for (std::size_t column = 0; column < n; ++column) {
    const std::size_t pivot = pivot_row(matrix, n, column);
    if (pivot == n) return false;
    if (pivot != column) {
      for (std::size_t k = 0; k < n; ++k) std::swap(matrix[pivot * n + k], matrix[column * n + k]);
      std::swap(right[pivot], right[column]);
    }
    for (std::size_t row = column + 1; row < n; ++row) {
      const double factor = matrix[row * n + column] / matrix[column * n + column];
      // Entries left of column are not updated: the back substitution reads only the upper
      // triangle.
      for (std::size_t k = column; k < n; ++k) matrix[row * n + k] -= factor * matrix[column * n + k];
      right[row] -= factor * right[column];
    }
  }
  // Bottom up, so right[k] for every k above row already holds its solution.
  for (std::size_t row = n; row-- > 0;) {
    double sum = right[row];
    for (std::size_t k = row + 1; k < n; ++k) sum -= matrix[row * n + k] * right[k];
    right[row] = sum / matrix[row * n + row];
  }
  return true;
}

}  // namespace eb_com::math
