#include "generator/JobSummary.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "generator/GenerateProfile.h"
#include "generator/HeaderFeed.h"
#include "generator/OutputLayout.h"
#include "shape/PassAngles.h"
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
  for (const std::string &Line : StockHeaderLines(Settings.Stock, Settings.Stepover)) Fixed.Add(Line);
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

// The passes of one layer, or the finishing passes, over the angles; false when the step never
// brings A to the total within the passes a run writes.
bool AddPassesOver(const TJobSettings &Settings, double Rapid, TPassBlock &Forward, TPassBlock &Reverse,
                   TToolState &Tool, double &PreviousAngle, std::size_t &Passes, bool &EndsForward,
                   TJobSummary &Summary) {
  const bool Ends = ForEachPassAngle(Settings.TotalAngle, Settings.StepAngle, [&](double Angle, bool IsForward) {
    if (++Passes > MaxPasses) return false;
    if (Passes == 1) Summary.FirstAngle = Angle;
    Summary.LastAngle = Angle;
    EndsForward = IsForward;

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
  return Ends && Passes <= MaxPasses;
}

// Lines that are written once where they stand (a layer's comment, the way back to the start).
void AddLines(const TOutputLines &Lines, double Rapid, TToolState &Tool, TJobSummary &Summary) {
  Summary.OutputLines += LineBreaks(Lines.Text());
  Summary.OutputBytes += Lines.Size();
  Summary.MachineSeconds += FollowLines(Lines.Text(), Rapid, Tool);
}

void AddPasses(const TParsedProgram &Program, const TProfilePasses &ProfilePasses, const TJobSettings &Settings,
               TPassBlock &Forward, TPassBlock &Reverse, TJobSummary &Summary) {
  const double Rapid = RapidFeed(Program);
  TToolState Tool{.X = Summary.StartX, .Z = Settings.ZAxisClearance,
                  .Feed = HeaderFeed(Settings.Header).value_or(0.0),
                  .IncrementalCentres = IsGrbl(Settings.Dialect)};
  double PreviousAngle = 0.0;
  std::size_t Passes = 0;
  bool Ends = true;
  for (std::size_t Index = 0; Index < ProfilePasses.Layers.size() && Ends; ++Index) {
    const TLayerPasses &Layer = ProfilePasses.Layers[Index];
    TOutputLines Comment;
    Comment.Add(LayerCommentLine(Index + 1, ProfilePasses.Layers.size(), Layer.Level));
    AddLines(Comment, Rapid, Tool, Summary);
    TPassBlock LayerForward(Layer.Forward), LayerReverse(Layer.Reverse);
    bool EndsForward = false;
    Ends = AddPassesOver(Settings, Rapid, LayerForward, LayerReverse, Tool, PreviousAngle, Passes, EndsForward,
                         Summary);
    if (EndsForward) {
      TOutputLines Back;
      WriteLayerReturn(Back, Program, Summary.StartX, Settings.Dialect);
      AddLines(Back, Rapid, Tool, Summary);
    }
  }
  Summary.Layers = ProfilePasses.Layers.size();
  Summary.RoughingPasses = Passes;
  Summary.ForwardPasses = Summary.ReversePasses = 0;
  const std::size_t RoughingPasses = Passes;
  bool EndsForward = false;
  if (Ends) Ends = AddPassesOver(Settings, Rapid, Forward, Reverse, Tool, PreviousAngle, Passes, EndsForward, Summary);
  const std::size_t Finishing = Passes - RoughingPasses;
  Summary.ForwardPasses = (Finishing + 1) / 2;
  Summary.ReversePasses = Finishing / 2;
  if (Ends && Passes > 0 && Settings.Rotary.Unwind) {
    TOutputLines Unwind;
    WriteUnwind(Unwind, Settings.Dialect, Settings.Rotary);
    Summary.OutputLines += LineBreaks(Unwind.Text());
    Summary.OutputBytes += Unwind.Size();
    Summary.MachineSeconds += 60.0 * std::fabs(PreviousAngle) / Rapid;
  }
  if (!Ends) {
    Summary.TooManyPasses = true;
    Summary.ForwardPasses = Summary.ReversePasses = 0;
    Summary.Layers = Summary.RoughingPasses = 0;
    Summary.FirstAngle = Summary.LastAngle = 0.0;
    Summary.OutputLines = Summary.OutputBytes = 0;
    Summary.MachineSeconds = 0.0;
  }
}

} // namespace

TJobSummary SummariseJob(const TParsedProgram &Program, const TJobSettings &Settings) {
  TJobSummary Summary;
  const TProfilePasses Passes = FormatPasses(Program, Settings.TotalAngle, Settings.StepAngle,
                                             Settings.ZAxisClearance, Settings.Dialect, Settings.Stock);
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
  AddPasses(Program, Passes, Settings, Forward, Reverse, Summary);
  if (!Summary.TooManyPasses)
    Summary.Check = CheckPasses(Program, Passes, Settings.TotalAngle, Settings.StepAngle, Settings.ZAxisClearance,
                                Settings.Dialect);
  return Summary;
}

} // namespace tornaline
