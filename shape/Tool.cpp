/*
 * Computes a cutter's edge height over its tip, the same on both sides of the axis.
 */
#include "shape/Tool.h"

#include <cmath>
#include <numbers>

namespace tornaline {

double ToolRadius(const TTool &Tool) { return Tool.Shape == tsNone ? 0.0 : Tool.Diameter / 2; }

double ToolLift(const TTool &Tool, double U) {
  const double R = ToolRadius(Tool);
  const double A = std::fabs(U);
  switch (Tool.Shape) {
  case tsBall:
    // Past the rim the clamp yields R instead of NaN: R 3, U 4 gives 3.
    return R - std::sqrt(std::fmax(0.0, R * R - A * A));
  case tsVee:
    // Pi / 360 both halves the angle and converts it to radians: 90 degrees lifts by |U|.
    return A / std::tan(Tool.Angle * std::numbers::pi / 360);
  case tsFlat:
  case tsNone:
    break;
  }
  return 0.0;
}

} // namespace tornaline
