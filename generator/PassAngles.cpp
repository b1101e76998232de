/*
 * Counts the passes by the repeated addition itself: total 360 and step 5 give 72, the last at
 * 355.
 */
#include "generator/PassAngles.h"

namespace tornaline {

std::size_t CountPasses(double TotalAngle, double StepAngle, std::size_t Limit) {
  std::size_t Passes = 0;
  for (double PassAngle = 0.0; PassAngle < TotalAngle; PassAngle = StepAngle + PassAngle)
    if (++Passes > Limit) break;
  return Passes;
}

} // namespace tornaline
