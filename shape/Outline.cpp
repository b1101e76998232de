#include "shape/Outline.h"

#include <algorithm>
#include <cmath>

#include "shape/Motion.h"

namespace tornaline {

namespace {

bool Finite(const TGCodeDefinition &Item) {
  return std::isfinite(Item.StartX) && std::isfinite(Item.StartY) && std::isfinite(Item.EndX) &&
         std::isfinite(Item.EndY) && std::isfinite(Item.CentreX) && std::isfinite(Item.CentreY);
}

// 1 to 3 for a feed move the passes write (a line that goes nowhere writes nothing; an arc back
// to its start is a whole turn), 0 otherwise.
int FeedCode(const TGCodeDefinition &Item) {
  const int Code = MotionCode(Item);
  return Code >= 1 && WritesMotion(Item, Code) && Finite(Item) ? Code : 0;
}

void AppendSpiral(const TGCodeDefinition &Item, bool Clockwise, double R0, double R1, TOutline &Outline) {
  const double A0 = std::atan2(Item.StartY - Item.CentreY, Item.StartX - Item.CentreX);
  double Sweep = std::atan2(Item.EndY - Item.CentreY, Item.EndX - Item.CentreX) - A0;
  if (Clockwise && Sweep >= 0.0) Sweep -= FullTurn;
  if (!Clockwise && Sweep <= 0.0) Sweep += FullTurn;
  const double R = std::fmax(R0, R1);
  const double Step = 2.0 * std::acos(std::fmax(0.0, 1.0 - SpiralChordTolerance / R));
  // A radius so large that no chord angle is left (1 - tolerance / radius rounds to 1), over a
  // spiral that sweeps nothing, asks for 0 / 0 chords: one, the straight way it goes.
  const double Chords = std::ceil(std::fabs(Sweep) / Step);
  const int Count = Chords > 1.0 ? static_cast<int>(std::fmin(Chords, MostSpiralChords)) : 1;
  double X = Item.StartX, Y = Item.StartY;
  for (int I = 1; I <= Count; ++I) {
    const double Share = static_cast<double>(I) / Count;
    const double Angle = A0 + Sweep * Share, Radius = R0 + (R1 - R0) * Share;
    const double NX = I == Count ? Item.EndX : Item.CentreX + Radius * std::cos(Angle);
    const double NY = I == Count ? Item.EndY : Item.CentreY + Radius * std::sin(Angle);
    Outline.push_back({X, Y, NX, NY, false, false, 0.0, 0.0, Item.Line});
    X = NX;
    Y = NY;
  }
}

} // namespace

TOutline OutlineOfProgram(const TParsedProgram &Program) {
  TOutline Outline;
  for (const TGCodeDefinition &Item : Program) {
    const int Code = FeedCode(Item);
    if (Code == 0) continue;
    if (Code == 1) {
      Outline.push_back({Item.StartX, Item.StartY, Item.EndX, Item.EndY, false, false, 0.0, 0.0, Item.Line});
      continue;
    }
    const double R0 = std::hypot(Item.StartX - Item.CentreX, Item.StartY - Item.CentreY);
    const double R1 = std::hypot(Item.EndX - Item.CentreX, Item.EndY - Item.CentreY);
    if (R0 == 0.0 || R1 == 0.0) {
      // No turn can be read from a centre on an end: the straight way, as the preview shows it.
      if (Item.StartX != Item.EndX || Item.StartY != Item.EndY)
        Outline.push_back({Item.StartX, Item.StartY, Item.EndX, Item.EndY, false, false, 0.0, 0.0, Item.Line});
      continue;
    }
    if (std::fabs(R1 - R0) > SpiralTolerance) {
      AppendSpiral(Item, Code == 2, R0, R1, Outline);
      continue;
    }
    Outline.push_back(
        {Item.StartX, Item.StartY, Item.EndX, Item.EndY, true, Code == 2, Item.CentreX, Item.CentreY, Item.Line});
  }
  return Outline;
}

} // namespace tornaline
