// The fit again after lines are mended or left out: lines whose v1 and v2
// look exchanged (the usual slip near conjunction, which a survey pipeline
// mends by exchanging them), and lines far off the line, left out round by
// round (--clip).
#pragma once

#include <span>
#include <vector>

#include "eb-com-q/mass_ratio_fit.hpp"

namespace eb_com {

// The points more than outlier_limit standard deviations off the line as
// given and within it once their velocities (and errors) are exchanged. A
// point near conjunction, where both readings lie near the line, is never
// one: it is not off the line as given.
std::vector<std::size_t> exchanged_points(const MassRatioFit& fit, std::span<const VelocityPoint> points);

void exchange_velocities(VelocityPoint& point);

struct Clipping {
  MassRatioResult result;             // the last fit kept
  std::vector<long long> lines;       // left out, in the order of the rounds
  bool stopped_at_a_quarter = false;  // a round would have left out more than a quarter of the points
};

// Leaves out the outlying points and fits again, until none is outlying,
// leaving out a quarter of the points at most: a round that would leave
// out more is not taken. points keeps the points of the last fit.
Clipping clip_outlying(std::vector<VelocityPoint>& points, bool errors_given, std::size_t set_count,
                       const MassRatioResult& first);

}  // namespace eb_com
