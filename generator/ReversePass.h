#pragma once
// One pass along the profile backwards: each motion ends at its item's start, each arc keeps
// its centre and turns the other way, and each setting goes back to its value before the item.
#include "reader/GCodeDefinition.h"
#include "run/OutputLines.h"

namespace tornaline {

// Appends the lines of every item, last to first.
void WriteReversePass(const TParsedProgram &Program, TOutputLines &Lines);

} // namespace tornaline
