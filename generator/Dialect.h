#pragma once
// What the output dialect changes in the pass lines: which items the chosen controllers are
// not given (one table, read by the passes and by the findings that say so), and how arc
// centres are written.
#include <cstddef>

#include "reader/GCodeDefinition.h"
#include "base/ConversionOptions.h"
#include "generator/PassLine.h"

namespace tornaline {

// Why the chosen controllers are not given the line of Item, as its finding says it ("grbl
// controllers know no path modes; left out"); nothing when they are given it. LinuxCNC and
// Mach: P and R words on their own, scaling (G50, G51, whose factors the coordinates carry
// instead). grbl controllers besides: path modes (G61, G64), offsets (G52, G92 and their
// fractions, carried by the coordinates), the override switches M48 and M49. (Stock grbl 1.1's
// mist coolant is a line, not an item: TakesMistCoolant.)
const char *LeftOutReason(const TGCodeDefinition &Item, TDialect Dialect);

// The same as LeftOutReason != nullptr; the motions, most of every program, are passed at once.
inline bool LeavesOut(const TGCodeDefinition &Item, TDialect Dialect) {
  if (!Item.IsComment && Item.Text.size() == 1 && Item.Text[0] == 'G' && Item.Number >= 0.0 && Item.Number < 48.0)
    return false;
  return LeftOutReason(Item, Dialect) != nullptr;
}

// False for stock grbl 1.1, whose default build has no mist coolant (error 20): no "M7" line is
// written for it, neither an M7's own nor where a reverse pass sets mist coolant back (an M8
// or M9 after an M7); the other coolant lines stay.
inline bool TakesMistCoolant(TDialect Dialect) { return Dialect != dlGrblY; }

// The finding's reason for the M7 lines left out.
const char *MistCoolantReason();

// True for a motion whose G53 the line carries: controllers take G53 on G0 and G1 only, and
// a rapid never carries it, so only a G1 is cut in the machine's frame. An arc with G53 is
// written in the program's frame without it.
bool InMachineFrame(const TGCodeDefinition &Item);

// True for an arc item whose G53 the output leaves out.
bool ArcLosesMachineFrame(const TGCodeDefinition &Item);

// True when the chosen controllers take an arc whose centre lies StartRadius from where the
// tool starts it and EndRadius from its end (mm). grbl: a difference of up to 0.005 mm, or of
// up to 0.5 mm and 0.1 % of the start's radius. LinuxCNC, as its interpreter measures it: up
// to 0.0283 mm, or up to 2.83 mm and 0.1 % of the larger radius. Neither takes a radius of
// next to nothing (LinuxCNC: "Zero-radius arc"; grbl would divide by it).
bool ControllerTakesArc(TDialect Dialect, double StartRadius, double EndRadius);

// Appends " I" and " K" for an arc about (CentreX, CentreY) that starts at (FromX, FromY).
// LinuxCNC (G90.1): the centre itself. grbl (G91.1): the centre less the start, both as they
// are written, so the controller finds the very centre the LinuxCNC line gives.
void AppendCentre(TPassLine &Line, TDialect Dialect, double CentreX, double CentreY, double FromX, double FromY);

} // namespace tornaline
