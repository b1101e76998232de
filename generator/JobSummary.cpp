#include "generator/JobSummary.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "generator/GenerateProfile.h"
#include "generator/HeaderFeed.h"
#include "generator/OutputLayout.h"
#include "generator/PassAngles.h"
#include "generator/ToolTravel.h"
#include "base/OutputLines.h"

namespace tornaline {

namespace {

std::uint64_t LineBreaks(std::string_view Text) {
  return static_cast<std::uint64_t>(std::count(Text.begin(), Text.end(), '\n'));
}

// Rapids run at the fastest feed of the program, and never slower than the reader's own.
double RapidFeed(const TParsedProgram &Program) {
  double Feed = 2300.0;
  for (const TGCodeDefinition &Item : Program) Feed = std::max(Feed, Item.Feed);
  return Feed;
}

// The lines written once whatever the angles: comment header, set-up, start point, footer.
void CountFixedLines(const TJobSettings &Settings, std::optional<double> StartX, TJobSummary &Summary) {
  TOutputLines Fixed;
  for (int Line = 1; Line <= 6; ++Line)
    Fixed.Add(CommentHeaderLine(Line, Settings.TotalAngle, Settings.StepAngle, Settings.ZAxisClearance));
  WriteSetUpBlock(Fixed, Settings.Header, Settings.ZAxisClearance, Settings.Dialect);
  if (StartX) WriteStartPoint(Fixed, *StartX, Settings.Dialect);
  WriteFooterBlock(Fixed, Settings.Footer);
  Summary.OutputLines += LineBreaks(Fixed.Text());
  Summary.OutputBytes += Fixed.Size();
}

// A block of pass lines, formatted once, with its line count and the time it took last from
// a given tool state: from the third pass on the tool starts each block as it did before.
struct TPassBlock {
  explicit TPassBlock(const TOutputLines &Lines) : Lines(Lines), LineCount(LineBreaks(Lines.Text())) {}
  const TOutputLines &Lines;
  std::uint64_t LineCount = 0;
  bool Timed = false;
  TToolState Before, After;
  double Seconds = 0.0;
};

double BlockSeconds(TPassBlock &Block, double Rapid, TToolState &Tool) {
  if (!Block.Timed || !(Block.Before == Tool)) {
    Block.Before = Tool;
    Block.Seconds = FollowLines(Block.Lines.Text(), Rapid, Tool);
    Block.After = Tool;
    Block.Timed = true;
  }
  Tool = Block.After;
  return Block.Seconds;
}

// The text without its last line: a forward block without its rise to the clearance plane.
std::string_view WithoutLastLine(std::string_view Text) {
  if (Text.size() < 2) return {};
  const std::size_t Break = Text.rfind('\n', Text.size() - 2);
  return Break == std::string_view::npos ? std::string_view() : Text.substr(0, Break + 1);
}

void SetExtent(const TPassBlock &Forward, const TJobSettings &Settings, TJobSummary &Summary) {
  TToolState Tool{.X = Summary.StartX, .Z = Settings.ZAxisClearance,
                  .IncrementalCentres = IsGrbl(Settings.Dialect)};
  TExtent Extent;
  FollowLines(WithoutLastLine(Forward.Lines.Text()), RapidFeed({}), Tool, &Extent);
  Summary.MinX = Extent.MinX;
  Summary.MaxX = Extent.MaxX;
  Summary.MinZ = Extent.MinZ;
  Summary.MaxZ = Extent.MaxZ;
}

void AddPasses(const TParsedProgram &Program, const TJobSettings &Settings, TPassBlock &Forward, TPassBlock &Reverse,
               TJobSummary &Summary) {
  const double Rapid = RapidFeed(Program);
  TToolState Tool{.X = Summary.StartX, .Z = Settings.ZAxisClearance,
                  .Feed = HeaderFeed(Settings.Header).value_or(0.0),
                  .IncrementalCentres = IsGrbl(Settings.Dialect)};
  double PreviousAngle = 0.0;
  std::size_t Passes = 0;
  const bool Ends = ForEachPassAngle(Settings.TotalAngle, Settings.StepAngle, [&](double Angle, bool IsForward) {
    if (++Passes > MaxPasses) return false;
    if (Passes == 1) Summary.FirstAngle = Angle;
    Summary.LastAngle = Angle;
    ++(IsForward ? Summary.ForwardPasses : Summary.ReversePasses);

    TOutputLines Header;
    WritePassHeader(Header, Angle, IsForward, Settings.Dialect, Settings.Rotary);
    Summary.OutputLines += LineBreaks(Header.Text());
    Summary.OutputBytes += Header.Size();
    // Degrees at the rapid rate: a fair guess, the rotary axis having a rate of its own.
    Summary.MachineSeconds += 60.0 * std::fabs(Angle - PreviousAngle) / Rapid;
    PreviousAngle = Angle;

    TPassBlock &Block = IsForward ? Forward : Reverse;
    Summary.OutputLines += Block.LineCount;
    Summary.OutputBytes += Block.Lines.Size();
    Summary.MachineSeconds += BlockSeconds(Block, Rapid, Tool);
    return true;
  });
  if (Passes > 0 && Settings.Rotary.Unwind) {
    TOutputLines Unwind;
    WriteUnwind(Unwind, Settings.Dialect, Settings.Rotary);
    Summary.OutputLines += LineBreaks(Unwind.Text());
    Summary.OutputBytes += Unwind.Size();
    Summary.MachineSeconds += 60.0 * std::fabs(PreviousAngle) / Rapid;
  }
  if (!Ends || Passes > MaxPasses) {
    Summary.TooManyPasses = true;
    Summary.ForwardPasses = Summary.ReversePasses = 0;
    Summary.FirstAngle = Summary.LastAngle = 0.0;
    Summary.OutputLines = Summary.OutputBytes = 0;
    Summary.MachineSeconds = 0.0;
  }
}

} // namespace

TJobSummary SummariseJob(const TParsedProgram &Program, const TJobSettings &Settings) {
  TJobSummary Summary;
  const TProfilePasses Passes =
      FormatPasses(Program, Settings.TotalAngle, Settings.StepAngle, Settings.ZAxisClearance, Settings.Dialect);
  if (!Passes.StartItem) {
    CountFixedLines(Settings, std::nullopt, Summary);
    return Summary;
  }
  const TGCodeDefinition &StartItem = Program[*Passes.StartItem];
  Summary.HasMotion = true;
  Summary.StartX = StartPointX(Program, *Passes.StartItem);
  Summary.StartZ = StartItem.StartY;
  CountFixedLines(Settings, Summary.StartX, Summary);
  TPassBlock Forward(Passes.Forward), Reverse(Passes.Reverse);
  SetExtent(Forward, Settings, Summary);
  AddPasses(Program, Settings, Forward, Reverse, Summary);
  if (!Summary.TooManyPasses)
    Summary.Check = CheckPasses(Program, Passes, Settings.TotalAngle, Settings.StepAngle, Settings.ZAxisClearance,
                                Settings.Dialect);
  return Summary;
}

} // namespace tornaline
