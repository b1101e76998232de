/*
 * Counts passes by running the shared angle loop itself, so the count follows the angles it
 * visits.
 */
#include "shape/PassAngles.h"

namespace tornaline {

std::size_t CountPasses(double TotalAngle, double StepAngle, std::size_t Limit) {
  std::size_t Passes = 0;
  const bool Ends = ForEachPassAngle(TotalAngle, StepAngle, [&](double, bool) { return ++Passes <= Limit; });
  return Ends && Passes <= Limit ? Passes : Limit + 1;
}

} // namespace tornaline
