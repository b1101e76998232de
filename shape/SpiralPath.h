#pragma once
// The helix of spiral finishing: the rotary turns one way while X advances a pitch a turn and
// the tip's Z follows the profile as a function of X, the highest of it wherever the profile
// turns back (its upper envelope), in straight moves of X, Z and the rotary together.
//
// A controller moves X, Z and the rotary in proportion along each move, so the tip runs the
// exact helix along X and the rotary; only Z leaves the profile, between the ends of a move,
// by as much as the profile strays from the chord. Each move turns the rotary at most
// HelixMostDegrees and keeps its chord within HelixTolerance of the profile; each is as long
// as both allow, so none is shorter than the profile's bends ask for.
#include <cstddef>
#include <vector>

#include "reader/GCodeDefinition.h"

namespace tornaline {

constexpr double HelixMostDegrees = 2.0;
// 0.01 mm, less what the four-decimal words may add at each end.
constexpr double HelixTolerance = 0.0099;

// A point of the helix: X and Z on the machine (Z 0 on the rotary axis) and the rotary's turn
// from the helix's start, in degrees, never decreasing.
struct TSpiralPoint {
  double X = 0.0, Z = 0.0, Degrees = 0.0;
};

struct TSpiralPath {
  std::vector<TSpiralPoint> Points; // the plunge's end first; empty without a feed move
  double FromX = 0.0, ToX = 0.0;    // where it starts and ends along X
  double Turns = 0.0;               // |ToX - FromX| / pitch
  bool TooManyMoves = false;        // it would take more than the moves allowed: no points
};

// The helix over the profile of Program's feed moves (lines and arcs, as the passes write them),
// from the end of the profile nearer StartX to the other. Where no feed move lies over an X (the
// fragment's rapids along X), the tip runs at StockRadius, above anything to cut. A move straight
// up or down (a step of the profile) is cut into pieces of at most MostLength mm. With more than
// MostMoves moves (by the rotary's bound alone, or points of the path), TooManyMoves and no points.
TSpiralPath SpiralPath(const TParsedProgram &Program, double Pitch, double StartX, double StockRadius,
                       double MostLength, std::size_t MostMoves);

} // namespace tornaline
