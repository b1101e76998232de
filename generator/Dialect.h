#pragma once
// What the output dialect changes in the pass lines: which items a grbl controller is not
// given, and how arc centres are written.
#include "reader/GCodeDefinition.h"
#include "base/ConversionOptions.h"
#include "generator/PassLine.h"

namespace tornaline {

// True for an item whose line grbl controllers refuse: path modes (G61, G64), scaling and
// offsets (G50, G51, G52, G92 and their fractions), the override switches M48 and M49, and
// P and R words on their own.
bool GrblLeavesOut(const TGCodeDefinition &Item);

// Appends " I" and " K" for an arc about (CentreX, CentreY) that starts at (FromX, FromY).
// LinuxCNC (G90.1): the centre itself. grbl (G91.1): the centre less the start, both as they
// are written, so the controller finds the very centre the LinuxCNC line gives.
void AppendCentre(TPassLine &Line, TDialect Dialect, double CentreX, double CentreY, double FromX, double FromY);

} // namespace tornaline
