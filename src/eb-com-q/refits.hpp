// Which lines are off the line, judged so that one line far off cannot
// hide itself or put the blame on others: the worst lines are set aside
// round by round and every line judged against the line of the lines not
// set aside. Then the fit again after lines are mended or left out: lines
// whose v1 and v2 look exchanged (the usual slip near conjunction, which a
// survey pipeline mends by exchanging them), and the lines off the line
// (--clip).
#pragma once

#include <span>
#include <vector>

#include "eb-com-q/mass_ratio_fit.hpp"

namespace eb_com {

struct Judgement {
  // The fit of every point given, its residuals and outlying lines judged
  // against the line of the points not set aside.
  MassRatioResult fit;
  // The fit of the points not set aside: fit itself where none was.
  MassRatioResult without;
  std::vector<std::size_t> set_aside;  // the points' indices, in the order of the rounds
  bool stopped_at_a_quarter = false;   // a round would have set aside more than a quarter of the points
};

// Each round sets aside the worst point off the line by more than chance
// allows among so many points (and by more than outlier_limit), and those
// more than half as far off as it, until none of the rest is so far off or
// a quarter of the points are set aside.
Judgement judge_lines(std::span<const VelocityPoint> points, bool errors_given, std::size_t set_count,
                      MassRatioResult fit);

// The points set aside whose velocities (and errors), exchanged, lie
// within the line of the others. A point near conjunction, where both
// readings lie near the line, is never one: it is not off the line as
// given.
std::vector<std::size_t> exchanged_points(const Judgement& judgement, std::span<const VelocityPoint> points);

void exchange_velocities(VelocityPoint& point);

// The fit of the points as asked: as read, then with the lines that look
// exchanged exchanged (unswap), then without the lines off the line
// (clip), each list in line order.
struct Refit {
  MassRatioResult result;
  std::vector<VelocityPoint> points;  // those fitted, as fitted
  std::vector<long long> exchanged;   // lines that look exchanged, fitted as given
  std::vector<long long> unswapped;   // lines fitted with v1 and v2 exchanged
  std::vector<long long> clipped;     // lines left out as off the line
  bool clip_stopped = false;          // at a quarter of the points
};
Refit fit_as_asked(std::vector<VelocityPoint> points, bool errors_given, std::size_t set_count, bool unswap, bool clip);

}  // namespace eb_com
