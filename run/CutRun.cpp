#include "run/CutRun.h"

#include <algorithm>
#include <cmath>

#include "base/ProblemReport.h"
#include "generator/RotaryAxis.h"
#include "generator/ToolTravel.h"
#include "shape/Outline.h"

namespace tornaline {

namespace {

// An arc of the part is drawn as chords that stray no further than this inside it, mm.
constexpr double PartSagitta = 0.0005;

void AddPoint(std::vector<TPartPoint> &Part, double X, double Radius) {
  if (!Part.empty() && Part.back().X == X && Part.back().Radius == Radius) return;
  Part.push_back({X, Radius});
}

void AddArc(std::vector<TPartPoint> &Part, const TPathElement &Arc) {
  const TArcSweep Sweep = ArcSweep(Arc.Clockwise, Arc.X0, Arc.Y0, Arc.X1, Arc.Y1, Arc.CX, Arc.CY);
  const double Radius = std::max(Sweep.StartRadius, Sweep.EndRadius);
  const double Chord = Radius > PartSagitta ? 2.0 * std::acos(1.0 - PartSagitta / Radius) : Sweep.Sweep;
  const double Count = std::clamp(std::ceil(Sweep.Sweep / std::max(Chord, 1e-9)), 1.0, 1e5);
  for (double Index = 1.0; Index < Count; ++Index) {
    const double Along = Index / Count;
    const double Angle = Sweep.StartAngle + (Arc.Clockwise ? -1.0 : 1.0) * Sweep.Sweep * Along;
    const double R = Sweep.StartRadius + (Sweep.EndRadius - Sweep.StartRadius) * Along;
    AddPoint(Part, Arc.CX + R * std::cos(Angle), Arc.CY + R * std::sin(Angle));
  }
}

TCutSettings CutSettingsOf(const TJobSettings &Settings, std::vector<TPartPoint> Part) {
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

std::vector<TPartPoint> PartOfJob(const TParsedProgram &Outline) {
  std::vector<TPartPoint> Part;
  for (const TPathElement &Element : OutlineOfProgram(Outline)) {
    AddPoint(Part, Element.X0, Element.Y0);
    if (Element.Arc) AddArc(Part, Element);
    AddPoint(Part, Element.X1, Element.Y1);
  }
  return Part;
}

TJobCut CutOfJob(const TParsedProgram &Program, const TParsedProgram &Outline, const TProfilePasses &Passes,
                 const TJobSettings &Settings) {
  TJobCut Job;
  Job.Letter = RotaryLetter(Settings.Dialect, Settings.Rotary);
  const TCutSettings Cut = CutSettingsOf(Settings, PartOfJob(Outline.empty() ? Program : Outline));
  TCutFeed Feed(Cut);
  TProblemList Problems;
  WriteProgram(Program, Passes, Settings, Problems, Feed);
  Job.Cut = Feed.Finish();
  Job.Measures = MeasureCut(Job.Cut.Surface, Cut.Part);
  Job.Part = Cut.Part;
  if (Job.Measures.Measured) Job.Line = CutLine(Job.Measures, Job.Letter);
  return Job;
}

TJobCut CutOfJob(const TParsedProgram &Program, const TParsedProgram &Outline, const TJobSettings &Settings) {
  const TProfilePasses Passes = FormatPasses(Program, Settings.TotalAngle, Settings.StepAngle,
                                             Settings.ZAxisClearance, Settings.Dialect, Settings.Stock);
  return CutOfJob(Program, Outline, Passes, Settings);
}

} // namespace tornaline
