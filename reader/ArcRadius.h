#pragma once
// The centre of an arc given by its radius, in the XY plane: R > 0 the shorter arc, R < 0 the
// longer, the centre to the right of the chord for a clockwise short arc and to its left for a
// counter-clockwise one.
#include <optional>

namespace tornaline {

struct TArcCentre {
  double X = 0.0;
  double Y = 0.0;
};

// Half a chord may exceed |R| by this much, in the file's own unit, or by a millionth of R when
// that is more: what rounding the written numbers can do. Such an arc is a half circle.
constexpr double RadiusTolerance = 0.0005;
constexpr double RadiusRelativeTolerance = 1e-6;

// The centre, or nothing when no arc of that radius joins the two points (R too small beyond
// the tolerance, or the arc ends where it starts). Unit is 25.4 when the numbers came in inches.
std::optional<TArcCentre> CentreFromRadius(double StartX, double StartY, double EndX, double EndY, double Radius,
                                           bool Clockwise, double Unit);

} // namespace tornaline
