#pragma once
// The line of a G52 or G92 item. Both are written as G52, the code that sets an offset: a
// controller reads "G92 Z40" as "the tool is now at Z40", which a reverse pass cannot undo.
#include <string>

#include "generator/PassLine.h"

namespace tornaline {

// "G52" with the X offset and the Y offset (as Z) that the line sets, each only when it
// changes. Left empty when neither changes: a bare G52 is refused by controllers (LinuxCNC:
// "All axes missing with g52 or g92"), and it would change nothing.
inline void OffsetLine(double OffsetX, double OffsetY, bool XDiffers, bool YDiffers, TPassLine &Line) {
  if (!XDiffers && !YDiffers) return;
  Line.Set("G52");
  if (XDiffers) Line.AddFixed(" X", OffsetX);
  if (YDiffers) Line.AddFixed(" Z", OffsetY);
}

} // namespace tornaline
