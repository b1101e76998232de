#pragma once
// What must hold of the passes before a run writes a byte of them: every number they hold is
// one, and the clearance plane, where the A axis turns, lies above everything they cut.
#include <cstddef>

#include "generator/GenerateProfile.h"
#include "generator/PassLine.h"
#include "reader/GCodeDefinition.h"
#include "base/ConversionOptions.h"

namespace tornaline {

struct TPassCheck {
  bool Passes = false;        // passes are written; nothing below applies without them
  TNonNumberLine NonNumber;   // in the start point or a pass that is written
  double ZAxisClearance = 0.0;
  double HighestCutZ = 0.0;   // on the machine: the plunge, the ends of feed moves and arcs, the tops of arcs
  bool ClearsProfile = true;  // the clearance plane, as written, lies strictly above HighestCutZ
  TStockCheck Stock;          // where the profile leaves the stock, when one is given
  bool TooManyLayers = false; // the roughing layers would make more passes than a run writes
};

// Checks the passes a run with these fields writes of Program (Passes formatted from it with
// ZAxisClearance and Dialect): the lines that hold no number, and where the lines take the
// machine, followed through their text as a controller follows it (FollowLines), the first
// forward pass and the reverse pass after it, of the finishing passes and of every roughing
// layer. With no start item, no pass or more passes than a run writes, Passes stays false.
TPassCheck CheckPasses(const TParsedProgram &Program, const TProfilePasses &Passes, double TotalAngle,
                       double StepAngle, double ZAxisClearance, TDialect Dialect);

} // namespace tornaline
