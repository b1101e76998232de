#include "generator/PassCheck.h"

#include <cmath>
#include <cstdint>

#include "generator/OffsetLine.h"
#include "generator/OutputLayout.h"
#include "generator/RoughingLayer.h"
#include "shape/PassAngles.h"
#include "generator/ToolTravel.h"
#include "base/Truncation.h"

namespace tornaline {

namespace {

// The code of a motion item (0 to 3), as the passes truncate it; -1 for any other item.
int MotionCode(const TGCodeDefinition &Item) {
  if (ItemLetter(Item) != 'G') return -1;
  const std::int32_t Code = TruncateToInt(Item.Number);
  return Code >= 0 && Code <= 3 ? Code : -1;
}

// The tool on the machine as the pass lines take it, and the highest point it cuts. The lines
// are those the passes write (ForwardPass, ReversePass, OutputLayout): both dialects move the
// machine alike, LinuxCNC through G52 lines and absolute centres, grbl through its coordinates
// and centres relative to where each arc starts.
struct TCutWalk {
  TDialect Dialect = dlLinuxCnc;
  double X = 0.0, Z = 0.0;
  double HighestZ = -HUGE_VAL;

  void Cut(double ToZ) {
    Z = ToZ;
    // A height that is no number (an arc of a radius beyond a double) clears no plane.
    HighestZ = std::isnan(ToZ) || std::isnan(HighestZ) ? ToZ + HighestZ : std::fmax(HighestZ, ToZ);
  }

  // A G0 or G1 line to (ToX, ToY) writes X and Z words only for the axes the item moves in:
  // the tool keeps the others where it stands, and a G1 cuts at the height it ends at.
  void Line(const TGCodeDefinition &Item, int Code, double ToX, double ToY, TOffsets Offsets) {
    if (Item.StartX != Item.EndX) X = ToX + Offsets.X;
    if (Item.StartY != Item.EndY) Z = ToY + Offsets.Y;
    if (Code == 1) Cut(Z);
  }

  // An arc from where the tool stands to (ToX, ToY), about the centre written: absolute, or
  // measured from the arc's start as the item has it (FromX, FromY).
  void Arc(const TGCodeDefinition &Item, bool Clockwise, double FromX, double FromY, double ToX, double ToY,
           TOffsets Offsets) {
    const double CX = IsGrbl(Dialect) ? X + (Item.CentreX - FromX) : Item.CentreX + Offsets.X;
    const double CZ = IsGrbl(Dialect) ? Z + (Item.CentreY - FromY) : Item.CentreY + Offsets.Y;
    if (const auto Top = ArcTopZ(Clockwise, X, Z, ToX + Offsets.X, ToY + Offsets.Y, CX, CZ)) Cut(*Top);
    X = ToX + Offsets.X;
    Cut(ToY + Offsets.Y);
  }
};

// The offsets a motion's coordinates carry on the machine: none on a G53 line, which a rapid
// never is.
TOffsets MotionOffsets(const TGCodeDefinition &Item, int Code, TOffsets Offsets) {
  return Item.MachineCoords && Code != 0 ? TOffsets{} : Offsets;
}

// True for an item that writes no motion line: no motion, or a G0 or G1 that moves nowhere.
bool MovesNot(const TGCodeDefinition &Item, int Code) {
  return Code < 0 || (Code <= 1 && Item.StartX == Item.EndX && Item.StartY == Item.EndY);
}

// The highest point the first forward pass, and the reverse pass after it, cut on the machine:
// the plunges, the ends of feed moves and arcs, and the tops of arcs.
double HighestCut(const TParsedProgram &Program, const TGCodeDefinition &StartItem, double ZAxisClearance,
                  TDialect Dialect, bool WithReverse) {
  TCutWalk Walk{Dialect, StartItem.StartX, ZAxisClearance};
  Walk.Cut(StartItem.StartY); // the forward plunge, with no offset in force
  TOffsets Offsets;
  double ForwardEndZ = 0.0;
  for (const TGCodeDefinition &Item : Program) {
    if (IsOffsetItem(Item)) Offsets = {Item.EndX, Item.EndY};
    const int Code = MotionCode(Item);
    if (MovesNot(Item, Code)) continue;
    const TOffsets On = MotionOffsets(Item, Code, Offsets);
    if (Code <= 1) Walk.Line(Item, Code, Item.EndX, Item.EndY, On);
    else Walk.Arc(Item, Code == 2, Item.StartX, Item.StartY, Item.EndX, Item.EndY, On);
    ForwardEndZ = Item.EndY;
  }
  if (!WithReverse) return Walk.HighestZ;

  // The reverse plunge goes where the forward pass ended, in the frame it left in force; each
  // item then runs from its end to its start, an arc the other way round.
  Offsets = EndOffsets(Program);
  Walk.Cut(ForwardEndZ + Offsets.Y);
  for (auto Item = Program.rbegin(); Item != Program.rend(); ++Item) {
    if (IsOffsetItem(*Item)) Offsets = {Item->StartX, Item->StartY};
    const int Code = MotionCode(*Item);
    if (MovesNot(*Item, Code)) continue;
    const TOffsets On = MotionOffsets(*Item, Code, Offsets);
    if (Code <= 1) Walk.Line(*Item, Code, Item->StartX, Item->StartY, On);
    else Walk.Arc(*Item, Code == 3, Item->EndX, Item->EndY, Item->StartX, Item->StartY, On);
  }
  return Walk.HighestZ;
}

} // namespace

TPassCheck CheckPasses(const TParsedProgram &Program, const TProfilePasses &Passes, double TotalAngle,
                       double StepAngle, double ZAxisClearance, TDialect Dialect) {
  TPassCheck Check;
  Check.ZAxisClearance = ZAxisClearance;
  const std::uint64_t Count = CountPasses(TotalAngle, StepAngle, MaxPasses);
  if (!Passes.StartItem || Count == 0 || Count > MaxPasses) return Check;
  Check.Passes = true;
  Check.NonNumber = Passes.ForwardNonNumber;
  if (Count > 1) Check.NonNumber.Take(Passes.ReverseNonNumber);
  for (const TLayerPasses &Layer : Passes.Layers) {
    Check.NonNumber.Take(Layer.ForwardNonNumber);
    if (Count > 1) Check.NonNumber.Take(Layer.ReverseNonNumber);
  }
  Check.Stock = Passes.Stock;
  Check.TooManyLayers = Passes.TooManyLayers;
  if (Check.NonNumber.Found) return Check;
  // Compared as written: a cut at 9.99996 is a cut at Z10.0000.
  Check.HighestCutZ =
      WrittenValue(HighestCut(Program, Program[*Passes.StartItem], ZAxisClearance, Dialect, Count > 1));
  const double StartX = StartPointX(Program, *Passes.StartItem);
  for (const TLayerPasses &Layer : Passes.Layers)
    Check.HighestCutZ =
        std::fmax(Check.HighestCutZ, WrittenValue(LayerHighestCut(Layer, StartX, ZAxisClearance, Dialect, Count > 1)));
  Check.ClearsProfile = WrittenValue(ZAxisClearance) > Check.HighestCutZ;
  return Check;
}

} // namespace tornaline
