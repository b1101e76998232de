#pragma once
// One pass along the profile backwards: each motion ends where the forward tool stood before
// its item (its start, with the offsets of the motion before where a G52 or G92 came between),
// each arc keeps its centre on the machine and turns the other way, and each setting goes back
// to its value before the item.
#include <string>

#include "generator/PassLine.h"
#include "reader/GCodeDefinition.h"
#include "base/ConversionOptions.h"
#include "base/OutputLines.h"

namespace tornaline {

// Appends the lines of every item, last to first. A rapid that moves along X or towards the
// axis goes by the clearance plane, as in the forward pass. It leaves out what the forward pass
// leaves out, and a mist coolant line where the controller has none; the grbl dialect writes
// arc centres relative to the item's end, where the arc now starts, and adds the offsets in
// force to the coordinates. NonNumber, when given, takes note of every line that holds no number.
void WriteReversePass(const TParsedProgram &Program, double ZAxisClearance, TOutputLines &Lines,
                      TDialect Dialect = dlLinuxCnc, TNonNumberLine *NonNumber = nullptr);

} // namespace tornaline
