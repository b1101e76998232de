#include "generator/PassCheck.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "generator/Dialect.h"
#include "generator/OffsetLine.h"
#include "generator/OutputLayout.h"
#include "generator/RoughingLayer.h"
#include "shape/PassAngles.h"
#include "generator/ToolTravel.h"
#include "shape/Motion.h"
#include "base/Truncation.h"

namespace tornaline {

namespace {

// The tool on the machine as the pass lines take it, and the highest point it cuts. The lines
// are those the passes write (ForwardPass, ReversePass, OutputLayout): both dialects move the
// machine alike, LinuxCNC through G52 lines and absolute centres, grbl through its coordinates
// and centres relative to where each arc starts. An arc the controller would refuse is
// marked in Refused, by its index in Program.
struct TCutWalk {
  TDialect Dialect = dlLinuxCnc;
  double X = 0.0, Z = 0.0;
  double HighestZ = -HUGE_VAL;
  std::vector<bool> *Refused = nullptr;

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
  void Arc(const TGCodeDefinition &Item, std::size_t Index, bool Clockwise, double FromX, double FromY, double ToX,
           double ToY, TOffsets Offsets) {
    const double CX = IsGrbl(Dialect) ? X + (Item.CentreX - FromX) : Item.CentreX + Offsets.X;
    const double CZ = IsGrbl(Dialect) ? Z + (Item.CentreY - FromY) : Item.CentreY + Offsets.Y;
    const double EndX = ToX + Offsets.X, EndZ = ToY + Offsets.Y;
    if (!ControllerTakesArc(Dialect, std::hypot(X - CX, Z - CZ), std::hypot(EndX - CX, EndZ - CZ))) {
      if (Refused->size() <= Index) Refused->resize(Index + 1);
      (*Refused)[Index] = true;
    }
    if (const auto Top = ArcTopZ(Clockwise, X, Z, EndX, EndZ, CX, CZ)) Cut(*Top);
    X = EndX;
    Cut(EndZ);
  }
};

// The offsets a motion's coordinates carry on the machine: none on a G53 line, which only a G1
// is.
TOffsets MotionOffsets(const TGCodeDefinition &Item, TOffsets Offsets) {
  return InMachineFrame(Item) ? TOffsets{} : Offsets;
}

// True for an item that writes no motion line: no motion, or a G0 or G1 that moves nowhere.
bool MovesNot(const TGCodeDefinition &Item, int Code) {
  return Code < 0 || (Code <= 1 && Item.StartX == Item.EndX && Item.StartY == Item.EndY);
}

// The arcs of the first forward pass, and the reverse pass after it, that the controller
// refuses, marked in Refused by their index in Program. The forward pass starts at StartX on
// the clearance plane. (How high they cut is followed through the written lines, HighestCut.)
void MarkRefusedArcs(const TParsedProgram &Program, const TGCodeDefinition &StartItem, double StartX,
                     double ZAxisClearance, TDialect Dialect, bool WithReverse, std::vector<bool> &Refused) {
  TCutWalk Walk{Dialect, StartX, ZAxisClearance, -HUGE_VAL, &Refused};
  TOffsets Offsets;
  // One item of a pass, with the offsets in force there: forwards from its start to its end,
  // backwards from its end to its start, an arc then turning the other way. False when it
  // writes no motion line.
  const auto Follow = [&](std::size_t Index, bool Forwards) {
    const TGCodeDefinition &Item = Program[Index];
    if (IsOffsetItem(Item)) Offsets = Forwards ? TOffsets{Item.EndX, Item.EndY} : TOffsets{Item.StartX, Item.StartY};
    const int Code = MotionCode(Item);
    if (MovesNot(Item, Code)) return false;
    const TOffsets On = MotionOffsets(Item, Offsets);
    const double FromX = Forwards ? Item.StartX : Item.EndX, FromY = Forwards ? Item.StartY : Item.EndY;
    const double ToX = Forwards ? Item.EndX : Item.StartX, ToY = Forwards ? Item.EndY : Item.StartY;
    if (Code <= 1) Walk.Line(Item, Code, ToX, ToY, On);
    else Walk.Arc(Item, Index, (Code == 2) == Forwards, FromX, FromY, ToX, ToY, On);
    return true;
  };
  Walk.Cut(StartItem.StartY); // the forward plunge, with no offset in force
  double ForwardEndZ = 0.0;
  for (std::size_t Index = 0; Index < Program.size(); ++Index)
    if (Follow(Index, true)) ForwardEndZ = Program[Index].EndY;
  if (!WithReverse) return;

  // The reverse plunge goes where the forward pass ended, in the frame it left in force.
  Offsets = EndOffsets(Program);
  Walk.Cut(ForwardEndZ + Offsets.Y);
  for (std::size_t Index = Program.size(); Index-- > 0;) Follow(Index, false);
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
  Check.SpiralOffsetLine = Passes.Spiral.OffsetLine;
  Check.SpiralTooManyMoves = Passes.Spiral.TooManyMoves;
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
  // The helix turns the rotary as it cuts: it must stay below the plane where the rotary turns
  // otherwise, from its lead-in on the clearance plane to its rise.
  if (Passes.Spiral.Written) {
    TToolState Tool{.X = StartX, .Z = ZAxisClearance, .IncrementalCentres = IsGrbl(Dialect)};
    TExtent Extent;
    FollowLines(Passes.Spiral.Lead.Text(), 1.0, Tool, &Extent);
    FollowLines(Passes.Spiral.Helix.Text(), 1.0, Tool, &Extent);
    if (Extent.Cuts) Check.HighestCutZ = std::fmax(Check.HighestCutZ, WrittenValue(Extent.MaxCutZ));
  }
  std::vector<bool> Refused;
  // A spiral alone writes no arc of the fragment's.
  if (!Passes.Spiral.Asked || !Passes.Layers.empty())
    MarkRefusedArcs(Program, Program[*Passes.StartItem], StartX, ZAxisClearance, Dialect, Count > 1, Refused);
  Check.Arcs = ArcCheckOf(Program, Refused, Dialect);
  Check.ClearsProfile = WrittenValue(ZAxisClearance) > Check.HighestCutZ;
  return Check;
}

} // namespace tornaline
