#pragma once
// The tool swept along one straight piece of its tip's path, met by a ray from the rotary axis.
//
// The tool's axis points at the rotary axis (the machine's Z, Z 0 on the rotary axis). The
// stock is seen as radii: from the rotary axis outwards at an angle Psi from the tool's axis,
// in the plane across the rotary axis at some X. A point of that ray at radius r stands at
// Y = r sin Psi beside the tool's axis and at Z = r cos Psi: the tool, symmetric about its
// axis, is met at Psi as at -Psi. The tool is solid upwards from its edge (the shank above
// it), so the tool swept along a piece is a convex body, and a ray meets it in one stretch of
// radii: from its entry (what the piece cuts the stock down to) to where it leaves it.
//
// The sums are exact for every tool, in 3D: a flat end mill at Psi cuts the radius
// z / cos Psi where its flat reaches; a ball's body along a piece is a capsule about the path
// of its centre; a V-bit's is bounded by its end cones and the planes that touch the cone
// along the piece. A tip below the rotary axis is taken at the axis.
#include <cstdint>

#include "shape/Tool.h"

namespace tornaline {

// One straight piece of the tip's path, on the machine, Z from the rotary axis.
struct TPathPiece {
  double X0 = 0.0, Z0 = 0.0, X1 = 0.0, Z1 = 0.0;
  bool operator==(const TPathPiece &) const = default;
};

// The tool as the sums need it. tsNone, or any tool of no diameter, is a point.
struct TToolBody {
  TToolShape Shape = tsNone;
  double Radius = 0.0;
  double Slope = 0.0; // a V-bit's edge: its rise per mm from the axis, 1 / tan(angle / 2)
};
TToolBody ToolBodyOf(const TTool &Tool);

// The sine of the largest angle from the tool's axis at which a tool with its tip at Z
// still meets a ray from the rotary axis: 0 for a point, 1 at the axis.
double ReachSine(const TToolBody &Tool, double Z);

// The least radius at which the ray at X, at the angle of sine Sin (>= 0) and cosine Cos
// (> 0), meets the tool swept along Piece; +infinity when it misses it.
double RayEntry(const TToolBody &Tool, const TPathPiece &Piece, double X, double Sin, double Cos);

// True when the point at X, Y (>= 0) beside the tool's axis and Z lies in the tool swept along
// Piece, its surface within Slack mm counted in.
bool SweptHolds(const TToolBody &Tool, const TPathPiece &Piece, double X, double Y, double Z, double Slack);

} // namespace tornaline
