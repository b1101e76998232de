#pragma once
// The cutter: its shape and size. Every shape is one row of data: how high its cutting edge
// stands above its tip at a distance from its axis. The drop cutter and the cut simulation
// both ask only that.
#include <cstdint>

namespace tornaline {

enum TToolShape : std::uint8_t {
  tsNone, // nothing is known of the tool: the fragment is the tip's path
  tsFlat, // flat end mill
  tsBall, // ball end mill
  tsVee,  // V-bit, with its included angle
};

struct TTool {
  TToolShape Shape = tsNone;
  double Diameter = 0; // mm
  double Angle = 90;   // degrees, the V-bit's included angle
};

// Half the diameter; 0 for tsNone.
double ToolRadius(const TTool &Tool);

// How high the edge stands above the tip at distance U from the axis (|U| <= the radius):
// 0 for a flat end mill, r - sqrt(r^2 - U^2) for a ball, |U| / tan(angle / 2) for a V-bit.
double ToolLift(const TTool &Tool, double U);

} // namespace tornaline
