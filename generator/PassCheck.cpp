#include "generator/PassCheck.h"

#include <cmath>
#include <cstdint>

#include "generator/OutputLayout.h"
#include "generator/RoughingLayer.h"
#include "generator/PassAngles.h"
#include "generator/ToolTravel.h"

namespace tornaline {

namespace {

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
  Check.ClearsProfile = WrittenValue(ZAxisClearance) > Check.HighestCutZ;
  return Check;
}

} // namespace tornaline
