#pragma once
// What must hold of the passes before a run writes a byte of them: every number they hold is
// one, and the clearance plane, where the A axis turns, lies above everything they cut.
#include <cstddef>

#include "generator/GenerateProfile.h"
#include "generator/PassLine.h"
#include "reader/GCodeDefinition.h"
#include "base/ConversionOptions.h"

namespace tornaline {

// The arcs of the passes that the chosen controllers refuse: from where the tool starts each
// one (the end of the line before it, on the machine) and from its end, the centre written lies
// at distances that differ by more than the controller takes (ControllerTakesArc).
struct TArcCheck {
  std::size_t Refused = 0;   // arc items refused in the forward or the reverse pass
  std::size_t FirstLine = 0; // the input line of the first of them, in the program's order
  // Every refused arc, taken alone, fits when its centre words are read the other way: as
  // relative to its start (they were read as absolute), or as absolute (read as relative).
  bool FitRelative = false;
  bool FitAbsolute = false;
};

struct TPassCheck {
  bool Passes = false;        // passes are written; nothing below applies without them
  TNonNumberLine NonNumber;   // in the start point or a pass that is written
  double ZAxisClearance = 0.0;
  double HighestCutZ = 0.0;   // on the machine: the plunge, the ends of feed moves and arcs, the tops of arcs
  bool ClearsProfile = true;  // the clearance plane, as written, lies strictly above HighestCutZ
  TStockCheck Stock;          // where the profile leaves the stock, when one is given
  bool TooManyLayers = false; // the roughing layers would make more passes than a run writes
  TArcCheck Arcs;             // in the first forward pass and the reverse pass after it
};

// Checks the passes a run with these fields writes of Program (Passes formatted from it with
// ZAxisClearance and Dialect): the lines that hold no number, and where the lines take the
// machine, followed through their text as a controller follows it (FollowMoves), the first
// forward pass and the reverse pass after it, of the finishing passes and of every roughing
// layer; and the arcs of the finishing passes the controller refuses on the way, each known by
// its item. With no start item, no pass or more passes than a run writes, Passes stays false.
TPassCheck CheckPasses(const TParsedProgram &Program, const TProfilePasses &Passes, double TotalAngle,
                       double StepAngle, double ZAxisClearance, TDialect Dialect);

} // namespace tornaline
