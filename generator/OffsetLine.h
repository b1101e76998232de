#pragma once
// The offsets of G52 and G92 items. LinuxCNC is given them as G52 lines; grbl controllers are
// given none, so their lines carry the offsets in their coordinates instead.
#include <string>

#include "generator/PassLine.h"
#include "reader/GCodeDefinition.h"
#include "base/ConversionOptions.h"
#include "base/Truncation.h"

namespace tornaline {

// "G52" with the X offset and the Y offset (as Z) that the line sets, each only when it
// changes. Both codes are written as G52, the code that sets an offset: a controller reads
// "G92 Z40" as "the tool is now at Z40", which a reverse pass cannot undo. Left empty when
// neither changes: a bare G52 is refused by controllers (LinuxCNC: "All axes missing with g52
// or g92"), and it would change nothing.
inline void OffsetLine(double OffsetX, double OffsetY, bool XDiffers, bool YDiffers, TPassLine &Line) {
  if (!XDiffers && !YDiffers) return;
  Line.Set("G52");
  if (XDiffers) Line.AddFixed(" X", OffsetX);
  if (YDiffers) Line.AddFixed(" Z", OffsetY);
}

// True for a G52 or G92 item: StartX, StartY hold the X and Y offsets before it, EndX, EndY
// those after it.
inline bool IsOffsetItem(const TGCodeDefinition &Item) {
  if (ItemLetter(Item) != 'G') return false;
  const std::int32_t Code = TruncateToInt(Item.Number);
  return Code == 52 || Code == 92;
}

// The X and Y offsets in force at one point of a pass (output X and Z).
struct TOffsets {
  double X = 0.0;
  double Y = 0.0;
};

// The clearance plane as a pass writes its Z where the offsets InForce are in force: with a
// Z offset d set by a G52 line (LinuxCNC), Z clearance - d is the plane on the machine; grbl
// is given no offset, its Z words are the machine's.
inline double ClearanceInFrame(double ZAxisClearance, TDialect Dialect, TOffsets InForce) {
  return !IsGrbl(Dialect) && InForce.Y != 0.0 ? ZAxisClearance - InForce.Y : ZAxisClearance;
}

// The last G52 or G92 item; nothing without one.
inline const TGCodeDefinition *LastOffsetItem(const TParsedProgram &Program) {
  for (auto Item = Program.rbegin(); Item != Program.rend(); ++Item)
    if (IsOffsetItem(*Item)) return &*Item;
  return nullptr;
}

// The offsets in force after the last G52 or G92 item (none without one): those every
// forward pass leaves behind.
inline TOffsets EndOffsets(const TParsedProgram &Program) {
  const TGCodeDefinition *Last = LastOffsetItem(Program);
  return Last ? TOffsets{Last->EndX, Last->EndY} : TOffsets{};
}

} // namespace tornaline
