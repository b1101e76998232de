/*
 * Finds the arc's centre by stepping from the chord's midpoint at right angles to it, by
 * Pythagoras from radius and half chord.
 */
#include "reader/ArcRadius.h"

#include <algorithm>
#include <cmath>

namespace tornaline {

std::optional<TArcCentre> CentreFromRadius(double StartX, double StartY, double EndX, double EndY, double Radius,
                                           bool Clockwise, double Unit) {
  const double DX = EndX - StartX, DY = EndY - StartY;
  const double Chord = std::hypot(DX, DY);
  const double R = std::fabs(Radius);
  // Written as a negated test so that a NaN chord is turned away too.
  if (!(Chord > 0.0) || !std::isfinite(R)) return std::nullopt;
  const double Half = Chord / 2.0;
  const double Tolerance = std::max(RadiusTolerance * Unit, RadiusRelativeTolerance * R);
  if (Half > R + Tolerance) return std::nullopt;
  // Half may exceed R within the tolerance; the clamp then gives height 0, centre at the midpoint,
  // instead of NaN.
  const double Height = std::sqrt(std::max(0.0, R * R - Half * Half));
  // Left of the chord for a counter-clockwise short arc; a clockwise or a long arc swaps sides.
  const double Side = (Clockwise ? -1.0 : 1.0) * (Radius < 0.0 ? -1.0 : 1.0);
  const double LeftX = -DY / Chord, LeftY = DX / Chord;
  // From (0, 0) to (6, 0) with R 5, Height is 4: counter-clockwise gives (3, 4), clockwise (3,
  // -4).
  return TArcCentre{(StartX + EndX) / 2.0 + Side * Height * LeftX, (StartY + EndY) / 2.0 + Side * Height * LeftY};
}

} // namespace tornaline
