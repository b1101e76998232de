#pragma once
// The cut of a job: the program a run would write, simulated as the controller reads it (the
// same writer that writes the file), and measured against the part it is meant to become.
// The run, the preview, --check, the window's and the page's "As cut" view stand on it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generator/GenerateProfile.h"
#include "generator/JobSettings.h"
#include "reader/GCodeDefinition.h"
#include "run/JobFields.h"
#include "simulation/CutMeasures.h"
#include "simulation/CutSimulation.h"

namespace tornaline {

struct TJobCut {
  TCutResult Cut;         // the simulated surface, the rapids that would cut, what it cannot follow
  TCutMeasures Measures;  // the surface against the part
  std::vector<TPartRadius> Part; // the part it is meant to become (PartOfJob), which the views colour the surface against
  double Span = 360.0; // degrees from 0 of the angles the passes turn to: beyond, the stock is not meant to be cut
  char Letter = 'A';      // the rotary axis's letter, as the program writes it
  std::string Line;       // "cut: ..." (CutLine); empty without a tool or when no pass cuts over the part
  // The first rapid that would cut: the input line it was written for (0: a line of the
  // passes' own layout), and the run's refusal that names it. None: no rapid cuts.
  std::uint32_t RapidInputLine = 0;
  std::optional<std::string> Refusal;
};

// Where a written line comes from: the fragment's line or the passes' own layout, the user's
// header line or footer line.
enum TRapidSource : std::uint8_t { rsLine, rsHeader, rsFooter };

// The refusal of a rapid that would cut: "Line 7: a rapid would cut 1.0000 mm into the
// material at A 5.0000, X 20.0000" and "(output line 93)" below; "The footer: ..." and "The G
// code header: ..." for the user's lines; "Output line 93: ..." for the passes' own (InputLine 0).
std::string RapidCutRefusal(const TRapidCut &Rapid, std::uint32_t InputLine, char Letter,
                            TRapidSource Source = rsLine);

// The part a job is meant to become, radius over X: with the fragment read as the part's
// outline, that outline (Outline, the fragment as read: its feed moves, Y the radius, arcs as
// chords); else the path the tool's tip takes in the first forward pass as the controller
// reads its written lines (Passes.Forward: offsets and dialect as written).
std::vector<TPartRadius> PartOfJob(const TParsedProgram &Outline);
std::vector<TPartRadius> PartOfPasses(const TProfilePasses &Passes, const TJobSettings &Settings,
                                     const TParsedProgram &Program);
std::vector<TPartRadius> PartOf(const TParsedProgram &Program, const TParsedProgram &Outline,
                                const TProfilePasses &Passes, const TJobSettings &Settings);
// The same, formatting the forward pass itself.
std::vector<TPartRadius> PartOf(const TParsedProgram &Program, const TParsedProgram &Outline,
                                const TJobSettings &Settings);

// With a scallop height (Job.Settings.Scallop): the step angle it asks for (StepForScallop) for
// the job's tool on the largest radius of the part (PartOf: Outline, the fragment as read when
// it is read as the outline, else Program's forward pass), the stock's
// radius, or without a stock that radius, as the outer one; or, where that step gives no pass
// or more than a run writes, the refusal in Job.Refusal. Nothing when the fields are refused
// already or the part has no point.
void ApplyScallop(TFieldJob &Job, const TParsedProgram &Program, const TParsedProgram &Outline);

// "scallop 0.0500 mm for the 6 mm ball end mill on the part's largest radius, 20.0000 mm: a
// step angle of 5.7296 degrees"; nothing without a scallop height or a part.
std::optional<std::string> ScallopNote(const TJobSettings &Settings, const TParsedProgram &Program,
                                       const TParsedProgram &Outline);

// True when a job's cut is simulated: with a tool. A tip of no known shape cuts lines, not a
// surface, and nothing would be measured of it; its jobs (the program of today) are written as
// fast as before, their rapids never checked.
bool SimulatesCut(const TJobSettings &Settings);

// The refusal of an STL file asked for where no pass cuts anything: there is no part to write.
std::string NoStlRefusal();

// Writes the cut as a binary STL (PartStl, filled in from its rays) to Path the way the output is written: into a
// temporary file beside it, moved into place only when whole and never over an existing file.
// Raises TRunError "Cannot create file <Path>" when it cannot.
void WriteStl(const TCutResult &Cut, const std::string &Path);

// The cut of the program WriteProgram writes from Program (read, scaled, the tool's path in
// place) and Passes (formatted from it with Settings), simulated line by line as it is
// written, with nothing kept of the text but what the simulation needs. Outline: the fragment
// as read when Settings.Outline, else empty (the part is then Program's profile). The stock is
// Settings' stock; without one, the smallest cylinder round the part. A part that reaches below
// the rotary axis (Z 0) is not simulated: the cut is left empty.
TJobCut CutOfJob(const TParsedProgram &Program, const TParsedProgram &Outline, const TProfilePasses &Passes,
                 const TJobSettings &Settings);

// The same, formatting the passes itself.
TJobCut CutOfJob(const TParsedProgram &Program, const TParsedProgram &Outline, const TJobSettings &Settings);

} // namespace tornaline
