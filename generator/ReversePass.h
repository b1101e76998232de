#pragma once
// One pass along the profile backwards: each motion ends at its item's start, each arc keeps
// its centre and turns the other way, and each setting goes back to its value before the item.
#include <string>

#include "reader/GCodeDefinition.h"
#include "base/ConversionOptions.h"
#include "base/OutputLines.h"

namespace tornaline {

// Appends the lines of every item, last to first. The grbl dialect leaves out what the
// forward pass leaves out, and writes arc centres relative to the item's end, where the arc
// now starts.
void WriteReversePass(const TParsedProgram &Program, TOutputLines &Lines, TDialect Dialect = dlLinuxCnc);

} // namespace tornaline
