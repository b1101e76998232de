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

// The arcs of the first forward pass, and the reverse pass after it, that the controller
// refuses, followed through their lines as the controller reads them from the start point on
// the clearance plane: from where the tool stands to the arc's end, the centre written lies at
// distances that differ by more than the controller takes. Each arc is marked in Refused by the
// index in Program of its item, the arc items that write a line in order (each writes one arc
// line a pass; the reverse pass writes them last to first); its input line is the line's origin.
void MarkRefusedArcs(const TParsedProgram &Program, const TProfilePasses &Passes, double StartX,
                     double ZAxisClearance, TDialect Dialect, bool WithReverse, std::vector<bool> &Refused) {
  std::vector<std::size_t> ArcItems;
  for (std::size_t Index = 0; Index < Program.size(); ++Index)
    if (MotionCode(Program[Index]) >= 2 && !LeavesOut(Program[Index], Dialect)) ArcItems.push_back(Index);
  TToolState Tool{.X = StartX, .Z = ZAxisClearance, .IncrementalCentres = IsGrbl(Dialect)};
  const auto Follow = [&](const TOutputLines &Block, bool Forwards) {
    std::size_t Arc = 0;
    FollowMoves(Block.Text(), Tool, [&](std::size_t, const TLineWords &, const TToolMove &Move) {
      if (Move.Kind != mkArc) return;
      const std::size_t Ordinal = Arc++;
      if (ControllerTakesArc(Dialect, std::hypot(Move.FromX - Move.CX, Move.FromZ - Move.CZ),
                             std::hypot(Move.X - Move.CX, Move.Z - Move.CZ)) ||
          Ordinal >= ArcItems.size())
        return;
      const std::size_t Item = ArcItems[Forwards ? Ordinal : ArcItems.size() - 1 - Ordinal];
      if (Refused.size() <= Item) Refused.resize(Item + 1);
      Refused[Item] = true;
    });
  };
  Follow(Passes.Forward, true);
  if (WithReverse) Follow(Passes.Reverse, false);
}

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

// The highest point a pass block and the reverse one after it (WithReverse) cut on the
// machine, followed through their lines from the start point on the clearance plane: the
// plunges, the ends of feed moves and arcs, the tops of arcs.
double HighestCut(const TOutputLines &Forward, const TOutputLines &Reverse, double StartX, double ZAxisClearance,
                  TDialect Dialect, bool WithReverse) {
  TToolState Tool{.X = StartX, .Z = ZAxisClearance, .IncrementalCentres = IsGrbl(Dialect)};
  TExtent Extent;
  FollowLines(Forward.Text(), 1.0, Tool, &Extent);
  if (WithReverse) FollowLines(Reverse.Text(), 1.0, Tool, &Extent);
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
  Check.HighestCutZ =
      WrittenValue(HighestCut(Passes.Forward, Passes.Reverse, StartX, ZAxisClearance, Dialect, Count > 1));
  for (const TLayerPasses &Layer : Passes.Layers)
    Check.HighestCutZ = std::fmax(
        Check.HighestCutZ,
        WrittenValue(HighestCut(Layer.Forward, Layer.Reverse, StartX, ZAxisClearance, Dialect, Count > 1)));
  std::vector<bool> Refused;
  MarkRefusedArcs(Program, Passes, StartX, ZAxisClearance, Dialect, Count > 1, Refused);
  Check.Arcs = ArcCheckOf(Program, Refused, Dialect);
  Check.ClearsProfile = WrittenValue(ZAxisClearance) > Check.HighestCutZ;
  return Check;
}

} // namespace tornaline
