#pragma once
// The angles of the passes: from 0, the step added after every pass in double precision,
// while the angle stays below the total. Forward passes and reverse passes alternate,
// beginning with a forward pass.
#include <cstddef>

namespace tornaline {

// More passes than any real job needs (a thousandth of a degree all the way round, and more):
// the bound only keeps a step that never reaches the total from writing passes for ever.
constexpr std::size_t MaxPasses = 1000000;

// Calls Pass(Angle, Forward) for each pass in order; Pass returns false to stop early.
// Returns false when the loop stopped because adding the step no longer raised the angle
// (a negative, zero or vanishing step): such a loop would never reach the total.
template <class TPass> bool ForEachPassAngle(double TotalAngle, double StepAngle, TPass &&Pass) {
  double PassAngle = 0.0;
  bool Forward = true;
  while (PassAngle < TotalAngle) {
    if (!Pass(PassAngle, Forward)) return true;
    const double NextAngle = StepAngle + PassAngle;
    if (!(NextAngle > PassAngle)) return false;
    PassAngle = NextAngle;
    Forward = !Forward;
  }
  return true;
}

// Number of passes the angle loop writes, counting no further than Limit + 1, so a step that
// never lets the angle reach the total gives Limit + 1 instead of looping without end.
std::size_t CountPasses(double TotalAngle, double StepAngle, std::size_t Limit);

} // namespace tornaline
