#include "simulation/ScallopStep.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tornaline {

double StepForScallop(const TTool &Tool, double Radius, double Scallop, double Outer) {
  const double Rho = ToolRadius(Tool), R = Radius, H = std::max(Scallop, 0.0);
  if (!(Rho > 0.0) || !(R > 0.0)) return 0.0;
  const auto Acos = [](double Value) { return std::acos(std::clamp(Value, -1.0, 1.0)); };
  double Half = 0.0, Rim = 0.0;
  switch (Tool.Shape) {
  case tsBall: {
    // The ridge is where two balls of radius rho about centres r + rho from the axis meet:
    // a triangle of sides r + h, r + rho and rho.
    const double Centre = R + Rho, Ridge = R + H;
    Half = Acos((Ridge * Ridge + Centre * Centre - Rho * Rho) / (2.0 * Ridge * Centre));
    Rim = std::atan(Rho / Centre);
    break;
  }
  case tsFlat:
    Half = Acos(R / (R + H));
    Rim = std::atan(Rho / R);
    break;
  case tsVee: {
    const double K = ToolLift(Tool, 1.0);
    Half = Acos(R / ((R + H) * std::sqrt(1.0 + K * K))) - std::atan(K);
    Rim = std::atan(Rho / (R + K * Rho));
    break;
  }
  case tsNone:
    return 0.0;
  }
  const double Walls = std::asin(std::min(Rho / std::max(Outer, R), 1.0));
  return 2.0 * std::clamp(Half, 0.0, std::min(Rim, Walls)) * 180.0 / std::numbers::pi;
}

} // namespace tornaline
