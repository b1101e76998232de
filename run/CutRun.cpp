#include "run/CutRun.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/OutputFile.h"
#include "base/ProblemReport.h"
#include "base/TextNumbers.h"
#include "generator/RotaryAxis.h"
#include "generator/ToolTravel.h"
#include "generator/PassCheck.h"
#include "run/ToolPath.h"
#include "shape/Outline.h"
#include "shape/PassAngles.h"
#include "shape/StartPoint.h"
#include "simulation/PartStl.h"
#include "simulation/ScallopStep.h"

namespace tornaline {

namespace {

// An arc of the part is drawn as chords that stray no further than this inside it, mm.
constexpr double PartSagitta = 0.0005;

void AddPoint(std::vector<TPartRadius> &Part, double X, double Radius) {
  if (!Part.empty() && Part.back().X == X && Part.back().Radius == Radius) return;
  Part.push_back({X, Radius});
}

// A run of feed moves starting at (X, Radius): after a gap, the outline parts there.
void StartAt(std::vector<TPartRadius> &Part, double X, double Radius) {
  if (!Part.empty() && !(Part.back().X == X && Part.back().Radius == Radius))
    Part.push_back({X, std::numeric_limits<double>::quiet_NaN()});
  AddPoint(Part, X, Radius);
}

// The points between an arc's ends, as chords.
void AddChords(std::vector<TPartRadius> &Part, const TArcSweep &Sweep, bool Clockwise, double CX, double CY) {
  const double Radius = std::max(Sweep.StartRadius, Sweep.EndRadius);
  const double Chord = Radius > PartSagitta ? 2.0 * std::acos(1.0 - PartSagitta / Radius) : Sweep.Sweep;
  const double Count = std::clamp(std::ceil(Sweep.Sweep / std::max(Chord, 1e-9)), 1.0, 1e5);
  for (double Index = 1.0; Index < Count; ++Index) {
    const double Along = Index / Count;
    const double Angle = Sweep.StartAngle + (Clockwise ? -1.0 : 1.0) * Sweep.Sweep * Along;
    const double R = Sweep.StartRadius + (Sweep.EndRadius - Sweep.StartRadius) * Along;
    AddPoint(Part, CX + R * std::cos(Angle), CY + R * std::sin(Angle));
  }
}

void AddArc(std::vector<TPartRadius> &Part, const TPathElement &Arc) {
  AddChords(Part, ArcSweep(Arc.Clockwise, Arc.X0, Arc.Y0, Arc.X1, Arc.Y1, Arc.CX, Arc.CY), Arc.Clockwise, Arc.CX,
            Arc.CY);
}

// The writer's lines on their way to the simulation, the user's header line's number noted:
// every line before it is one of the comment header's or the set-up block's, added one by one.
class TUserLines final : public TLineSink {
public:
  explicit TUserLines(TLineSink &Feed) : Feed(Feed) {}
  void Add(std::string_view Line) override {
    ++Added;
    Feed.Add(Line);
  }
  void AddText(std::string_view Text) override {
    Counting = false;
    Feed.AddText(Text);
  }
  void AddUserLine(std::string_view Line) override {
    // The first user line before any pass block is the header, unless the header is empty
    // and no pass is written: then it is the footer, which the program's last line names.
    if (Counting && HeaderLine == 0) HeaderLine = Added + 1;
    Counting = false;
    Feed.AddUserLine(Line);
  }
  std::size_t HeaderLine = 0; // none: 0

private:
  TLineSink &Feed;
  std::size_t Added = 0;
  bool Counting = true;
};

TCutSettings CutSettingsOf(const TJobSettings &Settings, std::vector<TPartRadius> Part) {
  TCutSettings Cut;
  Cut.Tool = Settings.Tool;
  Cut.StockRadius = Settings.Stock.Given() ? Settings.Stock.Radius() : 0.0;
  Cut.StepAngle = Settings.StepAngle;
  Cut.Dialect = Settings.Dialect;
  Cut.Rotary = Settings.Rotary;
  Cut.Part = std::move(Part);
  return Cut;
}

} // namespace

std::string RapidCutRefusal(const TRapidCut &Rapid, std::uint32_t InputLine, char Letter, TRapidSource Source) {
  const std::string Output = std::to_string(Rapid.Line);
  const std::string Cut = "a rapid would cut " + FixedText(4, Rapid.Depth) + " mm into the material at " +
                          std::string(1, Letter) + " " + FixedText(4, Rapid.Angle) + ", X " + FixedText(4, Rapid.X);
  std::string Whose;
  switch (Source) {
  case rsHeader: Whose = "The G code header"; break;
  case rsFooter: Whose = "The footer"; break;
  case rsLine: Whose = InputLine > 0 ? "Line " + std::to_string(InputLine) : std::string(); break;
  }
  return (Whose.empty() ? "Output line " + Output + ": " + Cut : Whose + ": " + Cut + "\n(output line " + Output + ")") +
         "\n\nConversion Aborted.";
}

namespace {

double LargestRadius(const std::vector<TPartRadius> &Part) {
  double Largest = 0.0;
  for (const TPartRadius &Point : Part) Largest = std::fmax(Largest, Point.Radius);
  return Largest;
}

// The step down to a ten-thousandth of a degree, as the passes' angles are written: the ridge
// stays at or under the height asked for, and the program's header says the same step wherever
// the step was worked out (the last bits of acos differ from one C library to another).
double ScallopStep(const TJobSettings &Settings, double Radius) {
  const double Outer = Settings.Stock.Given() ? Settings.Stock.Radius() : Radius;
  return std::floor(StepForScallop(Settings.Tool, Radius, Settings.Scallop, Outer) * 1e4) / 1e4;
}

} // namespace

void ApplyScallop(TFieldJob &Job, const TParsedProgram &Program, const TParsedProgram &Outline) {
  TJobSettings &Settings = Job.Settings;
  if (!(Settings.Scallop > 0.0) || Job.Refusal) return;
  const std::vector<TPartRadius> Part = PartOf(Program, Outline, Settings);
  if (Part.empty()) return;
  const double Radius = LargestRadius(Part);
  const double Step = ScallopStep(Settings, Radius);
  if (!(Radius > 0.0)) {
    Job.Refusal = "The scallop height gives no step: the part's largest radius\nis " + FixedText(4, Radius) +
                  " mm, and it must be above 0\n\nConversion Aborted.";
    return;
  }
  if (!(Step > 0.0)) {
    Job.Refusal = "The scallop height is too small: its step is under 0.0001 degrees\n\nConversion Aborted.";
    return;
  }
  Settings.StepAngle = Step;
  if (CountPasses(Settings.TotalAngle, Step, MaxPasses) > MaxPasses)
    Job.Refusal = "The scallop height is too small: its step of " + FixedText(4, Step) +
                  " degrees gives\nmore than a million passes\n\nConversion Aborted.";
}

std::optional<std::string> ScallopNote(const TJobSettings &Settings, const TParsedProgram &Program,
                                       const TParsedProgram &Outline) {
  if (!(Settings.Scallop > 0.0)) return std::nullopt;
  const std::vector<TPartRadius> Part = PartOf(Program, Outline, Settings);
  if (Part.empty()) return std::nullopt;
  const double Radius = LargestRadius(Part);
  const double Step = ScallopStep(Settings, Radius);
  if (!(Step > 0.0)) return std::nullopt;
  return "scallop " + FixedText(4, Settings.Scallop) + " mm for " + ToolName(Settings.Tool) +
         " on the part's largest radius, " + FixedText(4, Radius) + " mm: a step angle of " + FixedText(4, Step) +
         " degrees";
}

bool SimulatesCut(const TJobSettings &Settings) { return Settings.Tool.Shape != tsNone; }

std::string NoStlRefusal() {
  return "No pass cuts the stock: there is no part to write as STL\n\nConversion Aborted.";
}

void WriteStl(const TCutResult &Cut, const std::string &Path) {
  TOutputFile File(Path);
  if (File.Create()) File.Write(PartStl(Cut.Surface, Cut.Exact.get()));
  File.Commit();
}

std::vector<TPartRadius> PartOfPasses(const TProfilePasses &Passes, const TJobSettings &Settings,
                                     const TParsedProgram &Program) {
  std::vector<TPartRadius> Part;
  if (!Passes.StartItem) return Part;
  const char Letter = RotaryLetter(Settings.Dialect, Settings.Rotary);
  TToolState Tool{.X = StartPointX(Program, *Passes.StartItem),
                  .Z = Settings.ZAxisClearance,
                  .IncrementalCentres = IsGrbl(Settings.Dialect),
                  .Rotary = Letter};
  const std::string_view Text = Passes.Forward.Text();
  std::size_t Pos = 0;
  while (Pos < Text.size()) {
    std::size_t End = Text.find('\n', Pos);
    if (End == std::string_view::npos) End = Text.size();
    std::string_view Line = Text.substr(Pos, End - Pos);
    if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
    Pos = End + 1;
    const TToolMove Move = StepTool(ReadLineWords(Line), Tool, Letter);
    if (Move.Kind != mkFeed && Move.Kind != mkArc) continue;
    if (!std::isfinite(Move.X) || !std::isfinite(Move.Z)) continue;
    // The pass's plunges from the clearance plane (its first feed move, and the way down of a
    // rapid the pass sends by the plane) go through the air and the stock: the part starts below.
    if (Move.Kind == mkFeed && Move.FromX == Move.X && Move.FromZ >= Settings.ZAxisClearance) {
      StartAt(Part, Move.X, Move.Z);
      continue;
    }
    StartAt(Part, Move.FromX, Move.FromZ);
    if (Move.Kind == mkArc) {
      const TArcSweep Sweep = ArcSweep(Move.Clockwise, Move.FromX, Move.FromZ, Move.X, Move.Z, Move.CX, Move.CZ);
      AddChords(Part, Sweep, Move.Clockwise, Move.CX, Move.CZ);
    }
    AddPoint(Part, Move.X, Move.Z);
  }
  return Part;
}

std::vector<TPartRadius> PartOfJob(const TParsedProgram &Outline) {
  std::vector<TPartRadius> Part;
  for (const TPathElement &Element : OutlineOfProgram(Outline)) {
    StartAt(Part, Element.X0, Element.Y0);
    if (Element.Arc) AddArc(Part, Element);
    AddPoint(Part, Element.X1, Element.Y1);
  }
  return Part;
}

std::vector<TPartRadius> PartOf(const TParsedProgram &Program, const TParsedProgram &Outline,
                                const TProfilePasses &Passes, const TJobSettings &Settings) {
  if (Settings.Outline && !Outline.empty()) return PartOfJob(Outline);
  // A spiral finish writes no forward pass: the part is the one an indexed pass would follow.
  if (Passes.StartItem && Passes.Forward.Text().empty()) return PartOf(Program, Outline, Settings);
  return PartOfPasses(Passes, Settings, Program);
}

std::vector<TPartRadius> PartOf(const TParsedProgram &Program, const TParsedProgram &Outline,
                                const TJobSettings &Settings) {
  if (Settings.Outline && !Outline.empty()) return PartOfJob(Outline);
  return PartOfPasses(FormatPasses(Program, Settings.TotalAngle, Settings.StepAngle, Settings.ZAxisClearance,
                                   Settings.Dialect, {}),
                      Settings, Program);
}

TJobCut CutOfJob(const TParsedProgram &Program, const TParsedProgram &Outline, const TProfilePasses &Passes,
                 const TJobSettings &Settings) {
  TJobCut Job;
  Job.Letter = RotaryLetter(Settings.Dialect, Settings.Rotary);
  const TCutSettings Cut = CutSettingsOf(Settings, PartOf(Program, Outline, Passes, Settings));
  // Z 0 is the rotary axis: a part that reaches below it was drawn with Z 0 elsewhere (on its
  // top, say), and a cut about the axis says nothing of it.
  for (const TPartRadius &Point : Cut.Part)
    if (Point.Radius < 0.0) return Job;
  TCutFeed Feed(Cut);
  TUserLines Sink(Feed);
  TProblemList Problems;
  WriteProgram(Program, Passes, Settings, Problems, Sink);
  Job.Cut = Feed.Finish();
  // Over the angles the passes turn to: beyond the last of a job under a turn the stock is not
  // meant to be cut.
  double Span = 360.0;
  if (Settings.TotalAngle < 360.0) {
    Span = 0.0;
    ForEachPassAngle(Settings.TotalAngle, Settings.StepAngle, [&](double Angle, bool) {
      Span = Angle;
      return true;
    });
  }
  Job.Span = Span;
  Job.Measures = MeasureCut(Job.Cut.Surface, Cut.Part, Span, Job.Cut.Exact.get());
  Job.Part = Cut.Part;
  // A tip of no known shape cuts a line, not a surface: there is nothing to measure.
  if (Job.Measures.Measured && Settings.Tool.Shape != tsNone) Job.Line = CutLine(Job.Measures, Job.Letter);
  if (Job.Cut.RapidCut) {
    const std::size_t Line = Job.Cut.RapidCut->Line;
    const TRapidSource Source = Line == Job.Cut.Lines ? rsFooter : Line == Sink.HeaderLine ? rsHeader : rsLine;
    // Rare: the passes formatted again, each line noting its input line, to name it.
    if (Source == rsLine)
      Job.RapidInputLine = WrittenLineOrigin(
          Program,
          FormatPasses(Program, Settings.TotalAngle, Settings.StepAngle, Settings.ZAxisClearance, Settings.Dialect,
                       Settings.Stock, true),
          Settings, Line);
    Job.Refusal = RapidCutRefusal(*Job.Cut.RapidCut, Job.RapidInputLine, Job.Letter, Source);
  }
  return Job;
}

TJobCut CutOfJob(const TParsedProgram &Program, const TParsedProgram &Outline, const TJobSettings &Settings) {
  return CutOfJob(Program, Outline, FormatPasses(Program, Settings), Settings);
}

} // namespace tornaline
