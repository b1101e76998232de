#pragma once
// The scaling of G51 carried by the coordinates. No controller the output is written for is
// given G50 or G51 (LinuxCNC has neither, grbl neither): the factors are applied to the motion
// items once, after reading, so the passes, the checks, the summary and the preview all follow
// the same scaled path, as the grbl output carries the offsets in its coordinates.
#include "reader/GCodeDefinition.h"

namespace tornaline {

// Multiplies the X and Y of every motion item by the scale factors in force where it stands:
// its end and centre by those in force at the item, its start by those of the motion before it
// (where the tool is when it begins). A G1 in the machine's frame (G53) is not scaled. An axis
// a motion does not move stays where the tool is. A program with no scaling item is left
// exactly as it is.
void ApplyScaling(TParsedProgram &Program);

} // namespace tornaline
