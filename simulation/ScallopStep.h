#pragma once
// The step between passes that a finish asks for: the ridge a tool leaves between two passes
// on a turned radius, and the largest step that keeps it low enough.
#include "shape/Tool.h"

namespace tornaline {

// The largest step angle, in degrees, between two passes of Tool along a turned radius Radius
// (mm) whose ridge stands at most Scallop mm above it. In closed form, phi half the step and
// rho the tool's radius: a ball leaves (r + rho) cos phi - sqrt(rho^2 - (r + rho)^2 sin^2 phi)
// - r, a flat end mill r (1 / cos phi - 1), a V-bit r / (cos phi - k sin phi) - r (k its
// rise per mm from its axis). Past the step at which two passes meet at the tool's rim, the
// walls of their grooves leave the stock standing between them: no ridge height is kept, so
// no step is larger. A point (no tool known) cuts nothing between its passes: 0.
double StepForScallop(const TTool &Tool, double Radius, double Scallop);

} // namespace tornaline
