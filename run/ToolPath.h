#pragma once
// The cutter in the job: with the fragment read as the part's outline, its feed moves give way
// to the tool tip's path over them, right after reading, so that every later step (the passes,
// the layers, the dialects, the checks, the summary, the preview) takes the tip path as it
// takes a fragment; without it, the tool only says how far it would cut into the fragment.
#include <string>

#include "base/Findings.h"
#include "generator/JobSettings.h"
#include "reader/GCodeDefinition.h"

namespace tornaline {

// "the 6 mm flat end mill", "the 3 mm ball end mill", "the 6 mm 60 degree V-bit".
std::string ToolName(const TTool &Tool);

// With Settings.Outline: Program's feed moves, from the first to the last, are replaced by the
// tip's path over them (G1, G2, G3 items with the first feed move's line and feed), led in by a
// rapid to the path's start; the findings name where the tool cannot reach the outline. With a
// tool and no outline reading: Program is kept, and one finding says how deep the tool would
// cut into it read as an outline (OutlineChoice: how the shell names the outline choice).
// Nothing, without a tool or without a feed move.
TFindings ApplyTool(TParsedProgram &Program, const TJobSettings &Settings, const std::string &OutlineChoice);

} // namespace tornaline
