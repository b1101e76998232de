#pragma once
// The upper envelope of curves over X: the highest of them at every X, exactly, as pieces of
// the curves themselves. A curve is a line or the upper or lower half of a circle, so the
// envelope of a profile and of a tool's offsets over it is again lines and arcs.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tornaline {

enum TCurveKind : std::uint8_t {
  ckLine,  // Y + Slope (x - X)
  ckUpper, // the upper half of the circle about (X, Y) of radius Radius
  ckLower, // its lower half
};

struct TCurve {
  TCurveKind Kind = ckLine;
  double X = 0.0, Y = 0.0; // a point of the line, or the circle's centre
  double SlopeOrRadius = 0.0;
};

// The curve's height at X; a circle's half is taken at its edge a rounding beyond it.
double CurveHeight(const TCurve &Curve, double X);

// dY/dX at X (infinite at a circle's edge).
double CurveSlope(const TCurve &Curve, double X);

// Curve Curves[Curve] over [X0, X1].
struct TPiece {
  double X0 = 0.0, X1 = 0.0;
  std::uint32_t Curve = 0;
};

// Pieces in increasing X, each starting where the one before ends or further on (a gap: no
// curve there). Where two pieces meet at different heights the envelope is the higher: it
// jumps there.
struct TEnvelope {
  std::vector<TCurve> Curves;
  std::vector<TPiece> Pieces;
};

// The envelope of Candidates, pieces of Curves in any order (those next to each other in X
// together make it quicker). Curves moves into the result.
TEnvelope UpperEnvelope(std::vector<TCurve> Curves, const std::vector<TPiece> &Candidates);

// The envelope's height at X: the highest piece there (NaN where none is).
double EnvelopeHeight(const TEnvelope &Envelope, double X);

// A curve mirrored in the X axis: Y becomes -Y.
TCurve Mirrored(const TCurve &Curve);

// The largest of Upper(x) - Lower(x) over [X0, X1], and where it is: at an end or where both
// curves have the same slope.
struct TLargestDifference {
  double Value = 0.0;
  double X = 0.0;
};
TLargestDifference LargestDifference(const TCurve &Upper, const TCurve &Lower, double X0, double X1);

// The X in (X0, X1) where the curves cross, in increasing order (at most two).
std::size_t Crossings(const TCurve &A, const TCurve &B, double X0, double X1, double (&Found)[2]);

} // namespace tornaline
