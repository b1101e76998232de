#pragma once
// The part's outline as a fragment draws it: its feed moves, lines and arcs in the input's XY
// drawing, X along the rotary axis and Y the radius. The tool comes from above, so only the
// outline's upper side counts; where the outline turns back, its lower branches lie under it.
#include <cstdint>
#include <vector>

#include "reader/GCodeDefinition.h"

namespace tornaline {

// A line or an arc from (X0, Y0) to (X1, Y1); an arc turns about (CX, CY), clockwise in the
// drawing (G2) or not, and goes all the way round when its ends are the same point. The
// outline is made of them, and so is the tool tip's path over it.
struct TPathElement {
  double X0 = 0.0, Y0 = 0.0, X1 = 0.0, Y1 = 0.0;
  bool Arc = false;
  bool Clockwise = false;
  double CX = 0.0, CY = 0.0;
  std::uint32_t Line = 0; // the input line, from 1
};

using TOutline = std::vector<TPathElement>;

// An arc whose end lies further than this from its start's circle is a spiral: read as chords
// this close to it.
constexpr double SpiralTolerance = 0.0001;
constexpr double SpiralChordTolerance = 0.0002;
// A spiral arc is cut into no more chords than this (a huge one asks for more). A build may allow
// fewer: the fuzzers do, so that each of their millions of runs stays small.
#ifndef TORNALINE_MOST_SPIRAL_CHORDS
#define TORNALINE_MOST_SPIRAL_CHORDS 100000
#endif
constexpr double MostSpiralChords = TORNALINE_MOST_SPIRAL_CHORDS;

// The feed moves of Program (G1, G2, G3 that move) in program order, in the items' own
// coordinates; rapids are no part of the outline. A spiral's chords replace it.
TOutline OutlineOfProgram(const TParsedProgram &Program);

} // namespace tornaline
