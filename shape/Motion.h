#pragma once
// The motions of a parsed program as the passes write them, and the turn of an arc: one
// answer for the generator's checks and layers, the tool's travel and the preview.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "reader/GCodeDefinition.h"
#include "base/Truncation.h"

namespace tornaline {

// The code of a motion item (0 to 3: G0 to G3), as the passes truncate it; -1 for any other item.
inline int MotionCode(const TGCodeDefinition &Item) {
  if (ItemLetter(Item) != 'G') return -1;
  const std::int32_t Code = TruncateToInt(Item.Number);
  return Code >= 0 && Code <= 3 ? Code : -1;
}

// True for a motion item that writes a line: an arc, or a G0 or G1 that goes somewhere (the
// first one, stored with its start equal to its end, never does).
inline bool WritesMotion(const TGCodeDefinition &Item, int Code) {
  return Code >= 2 || (Code >= 0 && (Item.StartX != Item.EndX || Item.StartY != Item.EndY));
}

// The Y offset a motion's coordinates carry on the machine: none on a G53 line, which only a
// G1 is (a rapid never carries G53, and an arc that had it is written in the program's frame).
inline double MotionOffsetY(const TGCodeDefinition &Item, int Code, double OffsetY) {
  return Item.MachineCoords && Code == 1 ? 0.0 : OffsetY;
}

constexpr double FullTurn = 2.0 * std::numbers::pi;

// Angle from 0 to below a full turn.
inline double Normalised(double Angle) {
  Angle = std::fmod(Angle, FullTurn);
  return Angle < 0.0 ? Angle + FullTurn : Angle;
}

// How far an arc that starts on the ray at StartAngle has turned, clockwise or not, when it
// reaches the ray at Angle: from 0 to below a full turn.
inline double TurnTo(bool Clockwise, double StartAngle, double Angle) {
  return Clockwise ? Normalised(StartAngle - Angle) : Normalised(Angle - StartAngle);
}

// The sweep of an arc from the ray at StartAngle to the ray at EndAngle: a full turn when it
// is Closed (its end on its start, as each caller decides), else TurnTo the end.
inline double ArcSweep(bool Clockwise, double StartAngle, double EndAngle, bool Closed) {
  return Closed ? FullTurn : TurnTo(Clockwise, StartAngle, EndAngle);
}

} // namespace tornaline
