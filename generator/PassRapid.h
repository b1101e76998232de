#pragma once
// A rapid inside a pass. The fragment's rapids were written for the part as it stood after
// its cuts, while a pass runs through stock it has not cut yet: a rapid that moves along X
// or towards the axis would run through it at the rapid rate.
#include <cstddef>

#include "generator/OffsetLine.h"
#include "generator/PassLine.h"
#include "reader/GCodeDefinition.h"
#include "base/OutputLines.h"

namespace tornaline {

// A rapid as a pass writes it: the axes it moves and where it ends (the offsets it carries
// added), and whether it goes towards the axis.
struct TPassRapid {
  bool MovesX = false;
  bool MovesZ = false;
  bool Lowers = false;
  double X = 0.0; // the end: X and Z words, Z also where the tool stands when it does not move in Z
  double Z = 0.0;
};

// The rapid of a G0 item run forwards (from its start to its end) or backwards, its words
// carrying Carried (grbl: the offsets in force).
TPassRapid ItemRapid(const TGCodeDefinition &Item, bool Forward, TOffsets Carried);

// Appends the lines of Rapid. One that only rises away from the axis is written as it is; any
// other goes by the clearance plane (ClearanceZ, as written where the rapid runs): up to it,
// across, and down again at the feed in force. One that ends on the clearance plane or above
// it rises first, then goes across. Every line is noted in NonNumber for InputLine.
void WritePassRapid(const TPassRapid &Rapid, double ClearanceZ, TOutputLines &Lines, TPassLine &Line,
                    TNonNumberLine &NonNumber, std::size_t InputLine);

} // namespace tornaline
