#include "eb-com-q/refits.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "math/distributions.hpp"

namespace eb_com {

Judgement judge_lines(std::span<const VelocityPoint> points, bool errors_given, std::size_t set_count,
                      MassRatioResult fit) {
  Judgement judgement{fit, fit, {}, false};
  if (fit.failure != MassRatioFailure::none) return judgement;
  const std::size_t most = points.size() / 4;
  // Set aside only what chance would not put so far off among so many
  // points (the largest of n deviates passes this once in a hundred files):
  // every one named as off the line, chance's one in 370 included, is
  // then judged against the line of the rest. Setting aside chance's own
  // would shrink the scatter the rest are judged by, and name more.
  const double beyond_chance =
      std::fmax(outlier_limit, math::normal_upper_quantile(0.005 / static_cast<double>(points.size())));
  std::vector<bool> aside(points.size(), false);
  std::vector<VelocityPoint> kept(points.begin(), points.end());
  std::vector<std::size_t> kept_index(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) kept_index[i] = i;
  for (;;) {
    const MassRatioFit& clean = judgement.without.fit;
    // The worst first; with it those as bad as half of it, as many as the
    // quarter leaves room for.
    std::vector<std::size_t> off;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      if (std::fabs(clean.residuals[k]) > beyond_chance) off.push_back(k);
    }
    if (off.empty()) break;
    if (judgement.set_aside.size() == most) {
      judgement.stopped_at_a_quarter = true;
      break;
    }
    std::sort(off.begin(), off.end(), [&](std::size_t a, std::size_t b) {
      return std::fabs(clean.residuals[a]) > std::fabs(clean.residuals[b]);
    });
    const double worst = std::fabs(clean.residuals[off[0]]);
    std::vector<bool> in_round(kept.size(), false);
    std::vector<std::size_t> round;
    for (const std::size_t k : off) {
      if (std::fabs(clean.residuals[k]) <= worst / 2 || judgement.set_aside.size() + round.size() == most) break;
      in_round[k] = true;
      round.push_back(kept_index[k]);
    }
    std::vector<VelocityPoint> rest;
    std::vector<std::size_t> rest_index;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      if (!in_round[k]) rest.push_back(kept[k]), rest_index.push_back(kept_index[k]);
    }
    MassRatioResult next = fit_mass_ratio(rest, errors_given, set_count);
    // A round that leaves a data set too few points to fit is not taken.
    if (next.failure != MassRatioFailure::none) break;
    for (const std::size_t i : round) aside[i] = true;
    judgement.set_aside.insert(judgement.set_aside.end(), round.begin(), round.end());
    judgement.without = std::move(next);
    kept = std::move(rest);
    kept_index = std::move(rest_index);
  }
  if (judgement.set_aside.empty()) return judgement;
  // Each point's deviation from the line of the points kept: theirs as
  // that fit judged them, the others' as readings it was not fitted to.
  MassRatioFit& judged = judgement.fit.fit;
  const MassRatioFit& clean = judgement.without.fit;
  judged.outlying_lines.clear();
  for (std::size_t i = 0, k = 0; i < points.size(); ++i) {
    judged.residuals[i] = aside[i] ? deviation_from(clean, points[i]) : clean.residuals[k++];
    if (is_outlying(judged.residuals[i])) judged.outlying_lines.push_back(points[i].line);
  }
  return judgement;
}

std::vector<std::size_t> exchanged_points(const Judgement& judgement, std::span<const VelocityPoint> points) {
  std::vector<std::size_t> exchanged;
  for (const std::size_t i : judgement.set_aside) {
    VelocityPoint swapped = points[i];
    exchange_velocities(swapped);
    if (!is_outlying(deviation_from(judgement.without.fit, swapped))) exchanged.push_back(i);
  }
  std::sort(exchanged.begin(), exchanged.end());
  return exchanged;
}

void exchange_velocities(VelocityPoint& point) {
  std::swap(point.velocity1, point.velocity2);
  std::swap(point.error1, point.error2);
}

Refit fit_as_asked(std::vector<VelocityPoint> points, bool errors_given, std::size_t set_count, bool unswap,
                   bool clip) {
  const auto judged = [&](std::span<const VelocityPoint> these) {
    return judge_lines(these, errors_given, set_count, fit_mass_ratio(these, errors_given, set_count));
  };
  Refit refit;
  Judgement judgement = judged(points);
  if (judgement.fit.failure == MassRatioFailure::none) {
    for (const std::size_t i : exchanged_points(judgement, points)) {
      (unswap ? refit.unswapped : refit.exchanged).push_back(points[i].line);
      if (unswap) exchange_velocities(points[i]);
    }
    if (!refit.unswapped.empty()) {
      Judgement again = judged(points);
      if (again.fit.failure == MassRatioFailure::none) judgement = std::move(again);
    }
  }
  if (clip && judgement.fit.failure == MassRatioFailure::none) {
    // The lines set aside that the line of the rest still finds off it.
    std::vector<bool> out(points.size(), false);
    for (const std::size_t i : judgement.set_aside) out[i] = is_outlying(judgement.fit.fit.residuals[i]);
    std::vector<VelocityPoint> kept;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (out[i]) {
        refit.clipped.push_back(points[i].line);
      } else {
        kept.push_back(points[i]);
      }
    }
    refit.clip_stopped = judgement.stopped_at_a_quarter;
    if (!refit.clipped.empty()) {
      points = std::move(kept);
      judgement = judged(points);
    }
  }
  refit.result = std::move(judgement.fit);
  refit.points = std::move(points);
  return refit;
}

}  // namespace eb_com
