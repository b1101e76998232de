#include "generator/SpiralFinish.h"

#include <cmath>
#include <numbers>

#include "generator/ForwardPass.h"
#include "generator/HeaderFeed.h"
#include "generator/OffsetLine.h"
#include "generator/PassLine.h"
#include "generator/RotaryAxis.h"
#include "generator/ToolTravel.h"
#include "shape/Motion.h"
#include "shape/SpiralPath.h"
#include "base/TextNumbers.h"

namespace tornaline {

namespace {

// A feed move of the helix to (X, Z, Degrees), its words where the written value changes, and
// its time as F = 1 / minutes. The length is taken along the part's surface at the tip's
// radius, the mean of its two ends' distances from the axis (Z 0):
//   sqrt(dX^2 + dZ^2 + (r dtheta)^2),
// which a move of at most 2 degrees keeps within a hair of the true length of its path.
struct THelixWriter {
  TDialect Dialect;
  TRotaryAxis Rotary;
  double Feed;
  double X, Z, Degrees; // as written
  TSpiralPasses &Passes;

  void Move(double ToX, double ToZ, double ToDegrees) {
    const double WX = WrittenValue(ToX), WZ = WrittenValue(ToZ), WDegrees = WrittenValue(ToDegrees);
    const double Radius = (Z + WZ) / 2.0;
    const double Around = Radius * (WDegrees - Degrees) * std::numbers::pi / 180.0;
    const double Length = std::sqrt((WX - X) * (WX - X) + (WZ - Z) * (WZ - Z) + Around * Around);
    if (Length == 0.0) return;
    double Minutes = Length / Feed;
    if (Minutes * 60.0 < HelixLeastSeconds) {
      Minutes = HelixLeastSeconds / 60.0;
      ++Passes.SlowedMoves;
    }
    // A feed next to nothing (a header's F1e-40) gives a move so long that its F is written 0.
    if (!(1.0 / Minutes >= 0.00005)) Passes.FeedTooSmall = true;
    std::string Line = "G1";
    if (WX != X) Line += " X" + FixedText(4, WX);
    if (WZ != Z) Line += " Z" + FixedText(4, WZ);
    if (WDegrees != Degrees) Line += " " + RotaryWord(Dialect, Rotary, WDegrees);
    Line += " F" + FixedText(4, 1.0 / Minutes);
    Passes.Helix.Add(Line);
    ++Passes.Moves;
    X = WX;
    Z = WZ;
    Degrees = WDegrees;
  }
};

// The spindle, coolant and speed lines of the fragment before its first feed move (Before) or
// after its last, as a forward pass writes them: the helix cuts with the spindle the fragment
// starts, and leaves it as the fragment does.
void WriteSettingLines(const TParsedProgram &Program, bool Before, TDialect Dialect, double ZAxisClearance,
                       TOutputLines &Lines) {
  std::size_t First = Program.size(), Last = 0;
  for (std::size_t Index = 0; Index < Program.size(); ++Index) {
    const int Code = MotionCode(Program[Index]);
    if (Code < 1 || !WritesMotion(Program[Index], Code)) continue;
    if (First == Program.size()) First = Index;
    Last = Index;
  }
  TParsedProgram Settings;
  for (std::size_t Index = Before ? 0 : Last + 1; Index < (Before ? First : Program.size()); ++Index) {
    const char Letter = ItemLetter(Program[Index]);
    if (Letter == 'S' || (Letter == 'M' && MotionCode(Program[Index]) < 0)) Settings.push_back(Program[Index]);
  }
  double Unused = 0.0;
  if (!Settings.empty()) WriteForwardPass(Settings, ZAxisClearance, Lines, Unused, Dialect);
}

// "12.5", "3", "0.3333": the turns as the comment gives them.
std::string TurnsText(double Turns) {
  std::string Text = FixedText(4, Turns);
  while (Text.back() == '0') Text.pop_back();
  if (Text.back() == '.') Text.pop_back();
  return Text;
}

} // namespace

double SpiralFeed(const TParsedProgram &Program, const std::string &Header) {
  // An F word stands alone (an F item) or on a feed move; a rapid's feed is the rapids' own.
  for (const TGCodeDefinition &Item : Program) {
    const char Letter = ItemLetter(Item);
    const bool FeedMove = Letter == 'G' && Item.Number >= 1.0 && Item.Number < 4.0;
    if ((Letter == 'F' || FeedMove) && Item.Feed != Item.PriorFeed && Item.Feed > 0.0) return Item.Feed;
  }
  if (const auto Feed = HeaderFeed(Header); Feed && *Feed > 0.0) return *Feed;
  return UnsetFeed;
}

TSpiralPasses FormatSpiral(const TParsedProgram &Program, const TJobSettings &Settings, double StartX) {
  TSpiralPasses Passes;
  if (Settings.Finish != fnSpiral || !(Settings.Pitch > 0.0)) return Passes;
  Passes.Asked = true;
  // The helix follows the profile on the machine: an offset would move it off the part.
  for (const TGCodeDefinition &Item : Program)
    if (IsOffsetItem(Item)) {
      Passes.OffsetLine = Item.Line == 0 ? 1 : Item.Line;
      return Passes;
    }
  Passes.Pitch = Settings.Pitch;
  Passes.Feed = SpiralFeed(Program, Settings.Header);
  // No move lasts more than a minute: F stays 1 or more, its four decimals within 0.005 %.
  const TSpiralPath Path =
      SpiralPath(Program, Settings.Pitch, StartX, Settings.Stock.Radius(), Passes.Feed, MostHelixMoves);
  if (Path.TooManyMoves) {
    Passes.TooManyMoves = true;
    return Passes;
  }
  if (Path.Points.empty()) return Passes;
  Passes.Written = true;
  Passes.Turns = Path.Turns;
  Passes.FromX = Path.FromX;
  Passes.ToX = Path.ToX;
  Passes.LastDegrees = Path.Points.back().Degrees;

  const TDialect Dialect = Settings.Dialect;
  Passes.Lead.Add("(Spiral finishing: " + TurnsText(Path.Turns) + " turns of " + FixedText(4, Settings.Pitch) +
                  " mm from X" + FixedText(4, Path.FromX) + " to X" + FixedText(4, Path.ToX) + ")");
  Passes.Lead.Add("G0 X" + FixedText(4, Path.FromX));
  Passes.Lead.Add("G0 " + RotaryWord(Dialect, Settings.Rotary, 0.0));
  WriteSettingLines(Program, true, Dialect, Settings.ZAxisClearance, Passes.Lead);
  Passes.Lead.Add("G93");

  Passes.Helix.Reserve(48 * Path.Points.size() + 64);
  THelixWriter Writer{Dialect, Settings.Rotary, Passes.Feed, WrittenValue(Path.FromX),
                      WrittenValue(Settings.ZAxisClearance), 0.0, Passes};
  // The plunge from the clearance plane, straight down, as any move of the helix.
  const double Down = Settings.ZAxisClearance - Path.Points.front().Z;
  const double Pieces = std::ceil(std::fabs(Down) / Passes.Feed);
  const int Count = Pieces > 1.0 ? static_cast<int>(std::fmin(Pieces, MostPlungeMoves)) : 1;
  for (int I = 1; I < Count; ++I) Writer.Move(Path.FromX, Settings.ZAxisClearance - Down * I / Count, 0.0);
  for (const TSpiralPoint &Point : Path.Points) Writer.Move(Point.X, Point.Z, Point.Degrees);

  Passes.Tail.Add("G94");
  Passes.Tail.Add("F" + FixedText(4, Passes.Feed));
  Passes.Tail.Add("(Go to clearance plane)");
  Passes.Tail.Add("G0 Z" + FixedText(4, Settings.ZAxisClearance));
  WriteSettingLines(Program, false, Dialect, Settings.ZAxisClearance, Passes.Tail);
  return Passes;
}

} // namespace tornaline
