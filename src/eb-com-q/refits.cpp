#include "eb-com-q/refits.hpp"

#include <cmath>
#include <utility>

namespace eb_com {

std::vector<std::size_t> exchanged_points(const MassRatioFit& fit, std::span<const VelocityPoint> points) {
  std::vector<std::size_t> exchanged;
  for (std::size_t i = 0; i < points.size(); ++i) {
    VelocityPoint swapped = points[i];
    exchange_velocities(swapped);
    if (is_outlying(fit.residual_of(points[i])) && !is_outlying(fit.residual_of(swapped))) exchanged.push_back(i);
  }
  return exchanged;
}

void exchange_velocities(VelocityPoint& point) {
  std::swap(point.velocity1, point.velocity2);
  std::swap(point.error1, point.error2);
}

Clipping clip_outlying(std::vector<VelocityPoint>& points, bool errors_given, std::size_t set_count,
                       const MassRatioResult& first) {
  Clipping clipping{first, {}, false};
  const std::size_t most = points.size() / 4;
  while (clipping.result.failure == MassRatioFailure::none) {
    const MassRatioFit& fit = clipping.result.fit;
    std::vector<VelocityPoint> kept;
    std::vector<long long> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (is_outlying(fit.residuals[i])) {
        out.push_back(points[i].line);
      } else {
        kept.push_back(points[i]);
      }
    }
    if (out.empty()) break;
    if (clipping.lines.size() + out.size() > most) {
      clipping.stopped_at_a_quarter = true;
      break;
    }
    MassRatioResult next = fit_mass_ratio(kept, errors_given, set_count);
    // A round that leaves a data set too few points to fit is not taken.
    if (next.failure != MassRatioFailure::none) break;
    clipping.lines.insert(clipping.lines.end(), out.begin(), out.end());
    clipping.result = std::move(next);
    points = std::move(kept);
  }
  return clipping;
}

}  // namespace eb_com
