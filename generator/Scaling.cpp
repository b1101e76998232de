/*
 * Rewrites the parsed items in place in one walk, carrying along the factors in force and the
 * point where the last motion ended. The scaling items stay in the program, so a second call would
 * scale it again.
 */
#include "generator/Scaling.h"

#include <algorithm>
#include <cstdint>

#include "generator/Dialect.h"
#include "base/Truncation.h"

namespace tornaline {

namespace {

bool IsScalingItem(const TGCodeDefinition &Item) {
  if (ItemLetter(Item) != 'G') return false;
  const std::int32_t Code = TruncateToInt(Item.Number);
  return Code == 50 || Code == 51;
}

int MotionCode(const TGCodeDefinition &Item) {
  if (ItemLetter(Item) != 'G') return -1;
  const std::int32_t Code = TruncateToInt(Item.Number);
  return Code >= 0 && Code <= 3 ? Code : -1;
}

struct TFactors {
  double X = 1.0;
  double Y = 1.0;
};

} // namespace

void ApplyScaling(TParsedProgram &Program) {
  if (std::none_of(Program.begin(), Program.end(), IsScalingItem)) return;
  TFactors Scale;
  bool Moved = false;    // a motion came before: the tool stands at its end
  double ToolX = 0.0, ToolY = 0.0;
  for (TGCodeDefinition &Item : Program) {
    if (IsScalingItem(Item)) {
      // G50 comes here too: its factors are read from the item, not reset to 1.
      Scale = {Item.EndX, Item.EndY};
      continue;
    }
    const int Code = MotionCode(Item);
    if (Code < 0) continue;
    const TFactors Factors = InMachineFrame(Item) ? TFactors{} : Scale;
    // Judged on the unscaled coordinates, before both ends are overwritten below.
    const bool MovesX = Item.StartX != Item.EndX;
    const bool MovesY = Item.StartY != Item.EndY;
    // If X factor 2 comes into force with the tool at X10, a move from 10 to 15 becomes 10 to 30.
    const double StartX = Moved ? ToolX : Item.StartX * Factors.X;
    const double StartY = Moved ? ToolY : Item.StartY * Factors.Y;
    Item.CentreX *= Factors.X;
    Item.CentreY *= Factors.Y;
    // An axis the motion does not move stays where the tool stands: a full circle stays closed.
    Item.EndX = MovesX ? Item.EndX * Factors.X : StartX;
    Item.EndY = MovesY ? Item.EndY * Factors.Y : StartY;
    Item.StartX = StartX;
    Item.StartY = StartY;
    ToolX = Item.EndX;
    ToolY = Item.EndY;
    Moved = true;
  }
}

} // namespace tornaline
