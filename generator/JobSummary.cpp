#include "generator/JobSummary.h"

#include <string_view>

#include "generator/GenerateProfile.h"
#include "generator/OutputLayout.h"
#include "generator/RotaryAxis.h"
#include "generator/PassLine.h"
#include "shape/PassAngles.h"
#include "generator/ToolTravel.h"

namespace tornaline {

namespace {

// The text without its last line: a forward block without its rise to the clearance plane.
std::string_view WithoutLastLine(std::string_view Text) {
  if (Text.size() < 2) return {};
  const std::size_t Break = Text.rfind('\n', Text.size() - 2);
  return Break == std::string_view::npos ? std::string_view() : Text.substr(0, Break + 1);
}

// The profile's extent: where the forward pass takes the tool from the start point on, line by
// line, but for the rapids that end on the clearance plane: the way a pass's rapids go over the
// part is not the profile.
void SetExtent(const TOutputLines &Forward, const TJobSettings &Settings, TJobSummary &Summary) {
  TToolState Tool{.X = Summary.StartX, .Z = Settings.ZAxisClearance,
                  .IncrementalCentres = IsGrbl(Settings.Dialect)};
  const double Clearance = WrittenValue(Settings.ZAxisClearance);
  TExtent Extent;
  std::string_view Lines = WithoutLastLine(Forward.Text());
  while (!Lines.empty()) {
    const std::size_t Break = Lines.find('\n');
    const std::string_view Line = Lines.substr(0, Break == std::string_view::npos ? Lines.size() : Break + 1);
    Lines.remove_prefix(Line.size());
    TExtent Reached;
    FollowLines(Line, 1.0, Tool, &Reached);
    if (Reached.Empty || (Line.starts_with("G0 ") && WrittenValue(Tool.Z) == Clearance)) continue;
    Extent.Add(Reached.MinX, Reached.MinZ);
    Extent.Add(Reached.MaxX, Reached.MaxZ);
  }
  Summary.MinX = Extent.MinX;
  Summary.MaxX = Extent.MaxX;
  Summary.MinZ = Extent.MinZ;
  Summary.MaxZ = Extent.MaxZ;
}

// The passes over the angles: the finishing ones, and as many in each roughing layer.
void SetPassCounts(const TProfilePasses &Passes, const TJobSettings &Settings, TJobSummary &Summary) {
  std::size_t Finishing = 0;
  ForEachPassAngle(Settings.TotalAngle, Settings.StepAngle, [&](double Angle, bool) {
    ++Finishing;
    Summary.LastAngle = Angle;
    return true;
  });
  Summary.ForwardPasses = (Finishing + 1) / 2;
  Summary.ReversePasses = Finishing / 2;
  Summary.Layers = Passes.Layers.size();
  Summary.RoughingPasses = Summary.Layers * Finishing;
}

} // namespace

TJobSummary SummariseJob(const TParsedProgram &Program, const TJobSettings &Settings) {
  TJobSummary Summary;
  Summary.RotaryLetter = RotaryLetter(Settings.Dialect, Settings.Rotary);
  const TProfilePasses Passes = FormatPasses(Program, Settings);
  if (Passes.StartItem) {
    Summary.HasMotion = true;
    Summary.StartX = StartPointX(Program, *Passes.StartItem);
    Summary.StartZ = Program[*Passes.StartItem].StartY;
    SetExtent(Passes.Forward, Settings, Summary);
    if (CountPasses(Settings.TotalAngle, Settings.StepAngle, MaxPasses) > MaxPasses) {
      Summary.TooManyPasses = true;
      return Summary;
    }
    SetPassCounts(Passes, Settings, Summary);
  }
  const TOutputCount Count = CountProgram(Program, Passes, Settings);
  Summary.OutputLines = Count.Lines();
  Summary.OutputBytes = Count.Bytes();
  Summary.MachineSeconds = Count.Seconds();
  Summary.Spiral = Passes.Spiral.Asked;
  if (Passes.Spiral.Written) {
    Summary.SpiralTurns = Passes.Spiral.Turns;
    Summary.SpiralPitch = Passes.Spiral.Pitch;
    Summary.SpiralLastAngle = Passes.Spiral.LastDegrees;
    Summary.SpiralSeconds = Count.HelixSeconds();
    Summary.SpiralSlowedMoves = Passes.Spiral.SlowedMoves;
  }
  if (Passes.StartItem)
    Summary.Check = CheckPasses(Program, Passes, Settings.TotalAngle, Settings.StepAngle, Settings.ZAxisClearance,
                                Settings.Dialect);
  return Summary;
}

} // namespace tornaline
