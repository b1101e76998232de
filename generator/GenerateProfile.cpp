/*
 * Turns a parsed program into the output program by formatting the text of each pass direction
 * once and replaying it at every angle. FormatPasses finds the start item, then formats the
 * finishing blocks and any roughing layers into a TProfilePasses. WriteWhole and WriteBody then
 * lay out headers, layers, finishing passes and footer from it. They are templates over the sink,
 * so writing, counting and looking up a line's origin run the same code and agree line for line.
 * The passes must therefore be formatted from the same program and settings they are later written
 * with.
 */
#include "generator/GenerateProfile.h"

#include <algorithm>
#include <cmath>

#include "generator/HeaderFeed.h"
#include "generator/LineOrigin.h"
#include "generator/OutputLayout.h"
#include "generator/RotaryAxis.h"
#include "generator/ToolTravel.h"
#include "shape/PassAngles.h"

namespace tornaline {

namespace {

// The roughing layers' blocks: each is the profile raised to its level, plunged into at the
// start item's start raised alike (no offset is in force there yet).
void FormatLayers(const TParsedProgram &Program, const TGCodeDefinition &StartItem, double TotalAngle,
                  double StepAngle, double ZAxisClearance, TDialect Dialect, const TStock &Stock, bool KeepOrigins,
                  TProfilePasses &Passes) {
  if (!Stock.Given()) return;
  // The check is stored before the return, so a caller can still read the fault when no layers
  // were made.
  Passes.Stock = CheckStock(Program, Stock);
  if (Passes.Stock.Fault != sfNone) return;
  const std::size_t Count = CountPasses(TotalAngle, StepAngle, MaxPasses);
  const TLowestCut Lowest = LowestCut(Program);
  // Both bounds on Count matter below: zero would divide by zero, and more than MaxPasses would
  // make the quotient 0 and the unsigned subtraction wrap round.
  if (Count == 0 || Count > MaxPasses || !Lowest.Found) return;
  // The layers and the finishing passes together stay within the passes a run writes.
  const std::size_t MostLayers = MaxPasses / Count - 1;
  // If MaxPasses were 1000 and Count 300, MostLayers would be 2: two layers and the finishing
  // passes make 900 passes, and a third layer would make 1200.
  const std::vector<double> Levels = LayerLevels(Stock, Lowest.Z, MostLayers);
  // Too many levels drop the roughing altogether, not just the surplus, so Layers holds either the
  // full set or nothing.
  if (Levels.size() > MostLayers) {
    Passes.TooManyLayers = true;
    return;
  }
  Passes.Layers.reserve(Levels.size());
  for (const double Level : Levels) {
    TLayerPasses &Layer = Passes.Layers.emplace_back();
    Layer.Level = Level;
    const TParsedProgram Raised = RaisedProgram(Program, Level);
    TGCodeDefinition Start = StartItem;
    // Only a start below the level is lifted: with a level of 10, a StartY of 4 becomes 10 and one
    // of 12 stays.
    Start.StartY = std::fmax(StartItem.StartY, Level);
    // WriteForwardPass changes this only at a motion line, so it begins at the raised start
    // height, not at 0, which would lie below the layer.
    double ForwardEndZ = Start.StartY;
    WriteForwardBlock(Raised, Start, ZAxisClearance, Layer.Forward, ForwardEndZ, Dialect, &Layer.ForwardNonNumber,
                      KeepOrigins);
    // The reverse block plunges to the depth the forward block left in ForwardEndZ, so it has to
    // come second. With a single pass it stays empty, as the first pass is a forward one.
    if (Count >= 2)
      WriteReverseBlock(Raised, ForwardEndZ, ZAxisClearance, Layer.Reverse, Dialect, &Layer.ReverseNonNumber,
                        KeepOrigins);
  }
}

// Every layer's passes over the angles, alternating within the layer as the finishing passes do;
// a layer that ends with a forward pass goes back to the start point for the next.
template <class TSink>
void WriteLayers(const TParsedProgram &Program, const TProfilePasses &Passes, TSink &Output, double StartX,
                 double TotalAngle, double StepAngle, TDialect Dialect, const TRotaryAxis &Rotary) {
  for (std::size_t Index = 0; Index < Passes.Layers.size() && !Output.Failed(); ++Index) {
    const TLayerPasses &Layer = Passes.Layers[Index];
    Output.Add(LayerCommentLine(Index + 1, Passes.Layers.size(), Layer.Level));
    bool EndsForward = false;
    // Returning false from the callback ends the angles early, so a failed output is not fed the
    // remaining passes.
    ForEachPassAngle(TotalAngle, StepAngle, [&](double PassAngle, bool IsForward) {
      WritePassHeader(Output, PassAngle, IsForward, Dialect, Rotary);
      Output.AddText((IsForward ? Layer.Forward : Layer.Reverse).Text());
      EndsForward = IsForward;
      return !Output.Failed();
    });
    // With three passes the layer runs forward, reverse, forward and ends at the far end, while
    // the next layer opens forward again. The last layer needs the return too, because the
    // finishing passes also open forward.
    if (EndsForward) WriteLayerReturn(Output, Program, StartX, Dialect);
  }
}

// The program after its comment header, to the output or to its count.
template <class TSink>
void WriteBody(const TParsedProgram &Program, const TProfilePasses &Passes, TProblemList &Problems, TSink &Output,
               double TotalAngle, double StepAngle, double ZAxisClearance, const std::string &Header,
               const std::string &Footer, TDialect Dialect, const TRotaryAxis &Rotary) {
  WriteSetUpBlock(Output, Header, ZAxisClearance, Dialect);
  if (Passes.StartItem) {
    const double StartX = StartPointX(Program, *Passes.StartItem);
    WriteStartPoint(Output, StartX, Dialect);
    // The passes' size is known: the file can set its room aside in one go.
    Output.Expect(PassesBytesBound(Passes, TotalAngle, StepAngle));
    WriteLayers(Program, Passes, Output, StartX, TotalAngle, StepAngle, Dialect, Rotary);
    // Layers have already turned the axis, so they count towards the unwind even before a
    // finishing pass is written.
    bool Turned = !Passes.Layers.empty();
    ForEachPassAngle(TotalAngle, StepAngle, [&](double PassAngle, bool IsForward) {
      WritePassHeader(Output, PassAngle, IsForward, Dialect, Rotary);
      Output.AddText((IsForward ? Passes.Forward : Passes.Reverse).Text());
      Turned = true;
      return !Output.Failed();
    });
    if (Turned && Rotary.Unwind) WriteUnwind(Output, Dialect, Rotary);
  } else {
    // A program without a start item still gets its set-up block and footer; only the problem list
    // tells that no pass was written.
    Problems.push_back(etNoMovement);
  }
  WriteFooterBlock(Output, Footer);
}

// The whole program: the comment header, the stock's lines, the body.
template <class TSink>
void WriteWhole(const TParsedProgram &Program, const TProfilePasses &Passes, const TJobSettings &Settings,
                TProblemList &Problems, TSink &Output) {
  for (int Line = 1; Line <= 6; ++Line)
    Output.Add(CommentHeaderLine(Line, Settings.TotalAngle, Settings.StepAngle, Settings.ZAxisClearance));
  for (const std::string &Line : StockHeaderLines(Settings.Stock, Settings.Stepover)) Output.Add(Line);
  WriteBody(Program, Passes, Problems, Output, Settings.TotalAngle, Settings.StepAngle, Settings.ZAxisClearance,
            Settings.Header, Settings.Footer, Settings.Dialect, Settings.Rotary);
}

// Rapids run at the fastest feed of the program, and never slower than the reader's own.
double RapidFeed(const TParsedProgram &Program) {
  // Feeds of 800 and 3000 give 3000; a program that stays at 800 gives 2300.
  double Feed = 2300.0;
  for (const TGCodeDefinition &Item : Program) Feed = std::max(Feed, Item.Feed);
  return Feed;
}

} // namespace

TProfilePasses FormatPasses(const TParsedProgram &Program, double TotalAngle, double StepAngle,
                            double ZAxisClearance, TDialect Dialect, const TStock &Stock, bool KeepOrigins) {
  TProfilePasses Passes;
  Passes.StartItem = FindStartItem(Program);
  if (!Passes.StartItem) return Passes;
  const TGCodeDefinition &StartItem = Program[*Passes.StartItem];
  // The start point line is written by WriteBody and is not part of the Forward block, so it is
  // formatted here only to have it checked for numbers.
  Passes.ForwardNonNumber.Note(StartPointLine(StartPointX(Program, *Passes.StartItem), Dialect), StartItem.Line);
  // A limit of 2 is enough here: all that matters is whether there are no passes, one, or at least
  // two.
  const std::size_t Count = CountPasses(TotalAngle, StepAngle, 2);
  double ForwardEndZ = 0.0;
  if (Count >= 1)
    WriteForwardBlock(Program, StartItem, ZAxisClearance, Passes.Forward, ForwardEndZ, Dialect,
                      &Passes.ForwardNonNumber, KeepOrigins);
  if (Count >= 2)
    WriteReverseBlock(Program, ForwardEndZ, ZAxisClearance, Passes.Reverse, Dialect, &Passes.ReverseNonNumber,
                      KeepOrigins);
  FormatLayers(Program, StartItem, TotalAngle, StepAngle, ZAxisClearance, Dialect, Stock, KeepOrigins, Passes);
  return Passes;
}

// Takes the longer direction for every pass, so it may overshoot: three passes with blocks of 1000
// and 1200 bytes count as 3600 before headers, though the blocks written total 3200. The extra
// bytes of a layer are added once, not per pass.
std::uint64_t PassesBytesBound(const TProfilePasses &Passes, double TotalAngle, double StepAngle) {
  if (!Passes.StartItem) return 0;
  const std::uint64_t Count = CountPasses(TotalAngle, StepAngle, MaxPasses);
  std::uint64_t Bytes = Count * (std::max(Passes.Forward.Size(), Passes.Reverse.Size()) + MostPassHeaderBytes);
  for (const TLayerPasses &Layer : Passes.Layers)
    Bytes += Count * (std::max(Layer.Forward.Size(), Layer.Reverse.Size()) + MostPassHeaderBytes) +
             MostLayerExtraBytes;
  return Bytes;
}

void GenerateProfile(const TParsedProgram &Program, const TProfilePasses &Passes, TProblemList &Problems,
                     TOutputLines &Output, double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect,
                     const TRotaryAxis &Rotary) {
  WriteBody(Program, Passes, Problems, Output, TotalAngle, StepAngle, ZAxisClearance, Header, Footer, Dialect, Rotary);
}

// Formats without origins and drops the passes afterwards; a caller that needs them again should
// format them itself and use the overload above.
void GenerateProfile(const TParsedProgram &Program, TProblemList &Problems, TOutputLines &Output,
                     double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect,
                     const TRotaryAxis &Rotary, const TStock &Stock) {
  GenerateProfile(Program, FormatPasses(Program, TotalAngle, StepAngle, ZAxisClearance, Dialect, Stock), Problems,
                  Output, TotalAngle, StepAngle, ZAxisClearance, Header, Footer, Dialect, Rotary);
}

void WriteProgram(const TParsedProgram &Program, const TProfilePasses &Passes, const TJobSettings &Settings,
                  TProblemList &Problems, TOutputLines &Output) {
  WriteWhole(Program, Passes, Settings, Problems, Output);
}

void WriteProgram(const TParsedProgram &Program, const TProfilePasses &Passes, const TJobSettings &Settings,
                  TProblemList &Problems, TLineSink &Output) {
  WriteWhole(Program, Passes, Settings, Problems, Output);
}

// Runs the full layout through a counting sink, so the cost grows with the number of passes. The
// problem list is local and dropped: a missing start item shows only in Passes.StartItem.
TOutputCount CountProgram(const TParsedProgram &Program, const TProfilePasses &Passes, const TJobSettings &Settings) {
  // Timed from the start point on the clearance plane, at the header's feed: the tool's place
  // before the set-up block is not known, and no figure of the header's other words is taken.
  TToolState Tool{.X = Passes.StartItem ? StartPointX(Program, *Passes.StartItem) : 0.0,
                  .Z = Settings.ZAxisClearance,
                  .Feed = HeaderFeed(Settings.Header).value_or(0.0),
                  .IncrementalCentres = IsGrbl(Settings.Dialect),
                  .Rotary = RotaryLetter(Settings.Dialect, Settings.Rotary)};
  TOutputCount Count(RapidFeed(Program), Tool);
  TProblemList Problems;
  WriteWhole(Program, Passes, Settings, Problems, Count);
  return Count;
}

// Replays the program into a sink that watches for line Number, so headers, layers and repeated
// passes are numbered just as they are written.
std::uint32_t WrittenLineOrigin(const TParsedProgram &Program, const TProfilePasses &Passes,
                                const TJobSettings &Settings, std::uint64_t Number) {
  TLineFinder Finder(Passes, Number);
  TProblemList Problems;
  WriteWhole(Program, Passes, Settings, Problems, Finder);
  return Finder.InputLine();
}

} // namespace tornaline
