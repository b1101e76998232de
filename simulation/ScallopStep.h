#pragma once
// The step between passes that a finish asks for: the ridge a tool leaves between two passes
// on a turned radius, and the largest step that keeps it low enough.
#include "shape/Tool.h"

namespace tornaline {

// The largest step angle, in degrees, between two passes of Tool along a turned radius Radius
// (mm) whose ridge stands at most Scallop mm above it, the stock's outer radius Outer. In
// closed form, phi half the step and rho the tool's radius: a ball leaves (r + rho) cos phi -
// sqrt(rho^2 - (r + rho)^2 sin^2 phi) - r, a flat end mill r (1 / cos phi - 1), a V-bit
// r / (cos phi - k sin phi) - r (k its rise per mm from its axis). No step is larger than the
// one at which two passes meet at the tool's rim, nor than the one at which the walls of
// their grooves (a tool's radius beside each pass's axis) part below Outer: past either, a
// wedge of the stock stands between the passes. A point (no tool known) cuts nothing between
// its passes: 0.
double StepForScallop(const TTool &Tool, double Radius, double Scallop, double Outer);

} // namespace tornaline
