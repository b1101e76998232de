#include "generator/PassCheck.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "generator/Dialect.h"
#include "generator/OutputLayout.h"
#include "generator/RoughingLayer.h"
#include "shape/PassAngles.h"
#include "generator/ToolTravel.h"
#include "shape/Motion.h"
#include "base/Truncation.h"

namespace tornaline {

namespace {

// True when the controller takes the arc of Item about (CentreX, CentreY) from its own start.
bool FitsWithCentre(const TGCodeDefinition &Item, TDialect Dialect, double CentreX, double CentreY) {
  return ControllerTakesArc(Dialect, std::hypot(Item.StartX - CentreX, Item.StartY - CentreY),
                            std::hypot(Item.EndX - CentreX, Item.EndY - CentreY));
}

// What the walks marked, in the program's order: how many, the first, and whether each
// would fit with its centre words read the other way.
TArcCheck ArcCheckOf(const TParsedProgram &Program, const std::vector<bool> &Refused, TDialect Dialect) {
  TArcCheck Check;
  Check.FitRelative = Check.FitAbsolute = true;
  for (std::size_t Index = 0; Index < Refused.size(); ++Index) {
    if (!Refused[Index]) continue;
    const TGCodeDefinition &Item = Program[Index];
    if (Check.Refused++ == 0) Check.FirstLine = Item.Line;
    // Read as absolute, a relative centre is the centre less the start; read as relative, an
    // absolute one is the start plus the centre.
    Check.FitRelative = Check.FitRelative &&
                        FitsWithCentre(Item, Dialect, Item.StartX + Item.CentreX, Item.StartY + Item.CentreY);
    Check.FitAbsolute = Check.FitAbsolute &&
                        FitsWithCentre(Item, Dialect, Item.CentreX - Item.StartX, Item.CentreY - Item.StartY);
  }
  if (Check.Refused == 0) Check.FitRelative = Check.FitAbsolute = false;
  return Check;
}

// The arc items that write a line, in order: each writes one arc line a pass, the reverse pass
// last to first.
std::vector<std::size_t> WrittenArcItems(const TParsedProgram &Program, TDialect Dialect) {
  std::vector<std::size_t> Items;
  for (std::size_t Index = 0; Index < Program.size(); ++Index)
    if (MotionCode(Program[Index]) >= 2 && !LeavesOut(Program[Index], Dialect)) Items.push_back(Index);
  return Items;
}

// A pass block and the reverse one after it (WithReverse), followed through their lines as the
// controller reads them from the start point on the clearance plane: the highest point they cut
// on the machine (the plunges, the ends of feed moves and arcs, the tops of arcs), and, given
// ArcItems (WrittenArcItems of the block's program), the arcs the controller refuses, marked in
// Refused by their items: from where the tool stands to the arc's end, the centre written lies
// at distances that differ by more than the controller takes.
double FollowPasses(const TOutputLines &Forward, const TOutputLines &Reverse, double StartX, double ZAxisClearance,
                    TDialect Dialect, bool WithReverse, const std::vector<std::size_t> *ArcItems = nullptr,
                    std::vector<bool> *Refused = nullptr) {
  TToolState Tool{.X = StartX, .Z = ZAxisClearance, .IncrementalCentres = IsGrbl(Dialect)};
  TExtent Extent;
  const auto Follow = [&](const TOutputLines &Block, bool Forwards) {
    std::size_t Arc = 0;
    FollowMoves(Block.Text(), Tool, [&](std::size_t, const TLineWords &Words, const TToolMove &Move) {
      LineSeconds(Words, Move, 1.0, Tool, &Extent);
      if (!ArcItems || Move.Kind != mkArc) return;
      const std::size_t Ordinal = Arc++;
      if (Ordinal >= ArcItems->size() ||
          ControllerTakesArc(Dialect, std::hypot(Move.FromX - Move.CX, Move.FromZ - Move.CZ),
                             std::hypot(Move.X - Move.CX, Move.Z - Move.CZ)))
        return;
      const std::size_t Item = (*ArcItems)[Forwards ? Ordinal : ArcItems->size() - 1 - Ordinal];
      if (Refused->size() <= Item) Refused->resize(Item + 1);
      (*Refused)[Item] = true;
    });
  };
  Follow(Forward, true);
  if (WithReverse) Follow(Reverse, false);
  return Extent.Cuts ? Extent.MaxCutZ : -HUGE_VAL;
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
  // Compared as written: a cut at 9.99996 is a cut at Z10.0000. Every layer starts where the
  // finishing passes start.
  const double StartX = StartPointX(Program, *Passes.StartItem);
  // The arcs are those of the finishing passes, each known by its item.
  const std::vector<std::size_t> ArcItems = WrittenArcItems(Program, Dialect);
  std::vector<bool> Refused;
  Check.HighestCutZ = WrittenValue(FollowPasses(Passes.Forward, Passes.Reverse, StartX, ZAxisClearance, Dialect,
                                                Count > 1, &ArcItems, &Refused));
  for (const TLayerPasses &Layer : Passes.Layers)
    Check.HighestCutZ = std::fmax(
        Check.HighestCutZ,
        WrittenValue(FollowPasses(Layer.Forward, Layer.Reverse, StartX, ZAxisClearance, Dialect, Count > 1)));
  Check.Arcs = ArcCheckOf(Program, Refused, Dialect);
  Check.ClearsProfile = WrittenValue(ZAxisClearance) > Check.HighestCutZ;
  return Check;
}

} // namespace tornaline
