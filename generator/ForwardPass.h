#pragma once
// One pass along the profile in the direction of the input program: input X becomes output
// X, input Y becomes output Z. Every forward pass of a run writes the same lines.
#include <string>

#include "generator/PassLine.h"
#include "reader/GCodeDefinition.h"
#include "base/ConversionOptions.h"
#include "base/OutputLines.h"

namespace tornaline {

// Appends the lines of every item, first to last. ForwardEndZ becomes the end Y of the last
// motion line written (the plunge depth of the reverse pass that follows); it is left as it
// was when no motion line is written. A rapid that moves along X or towards the axis goes by
// the clearance plane (WritePassRapid). Every dialect leaves out the items LeavesOut names for
// it, and writes an arc without G53; the grbl dialect writes arc centres relative to the
// arc's start and adds the offsets in force to the coordinates. NonNumber, when given, takes
// note of every line that holds no number.
void WriteForwardPass(const TParsedProgram &Program, double ZAxisClearance, TOutputLines &Lines,
                      double &ForwardEndZ, TDialect Dialect = dlLinuxCnc, TNonNumberLine *NonNumber = nullptr);

} // namespace tornaline
