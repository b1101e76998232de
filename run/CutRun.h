#pragma once
// The cut of a job: the program a run would write, simulated as the controller reads it (the
// same writer that writes the file), and measured against the part it is meant to become.
// The run, the preview, --check, the window's and the page's "As cut" view stand on it.
#include <string>
#include <vector>

#include "generator/GenerateProfile.h"
#include "generator/JobSettings.h"
#include "reader/GCodeDefinition.h"
#include "simulation/CutMeasures.h"
#include "simulation/CutSimulation.h"

namespace tornaline {

struct TJobCut {
  TCutResult Cut;         // the simulated surface, the rapids that would cut, what it cannot follow
  TCutMeasures Measures;  // the surface against the part
  std::vector<TPartPoint> Part; // the part it is meant to become (PartOfJob), which the views colour the surface against
  char Letter = 'A';      // the rotary axis's letter, as the program writes it
  std::string Line;       // "cut: ..." (CutLine); empty when no pass cuts over the part
};

// The part a job is meant to become, radius over X: the feed moves of Outline (the fragment as
// read when it is read as the part's outline, else the program the passes cut), the profile's
// Y its radius, arcs as chords.
std::vector<TPartPoint> PartOfJob(const TParsedProgram &Outline);

// The cut of the program WriteProgram writes from Program (read, scaled, the tool's path in
// place) and Passes (formatted from it with Settings), simulated line by line as it is
// written, with nothing kept of the text but what the simulation needs. Outline: the fragment
// as read when Settings.Outline, else empty (the part is then Program's profile). The stock is
// Settings' stock; without one, the smallest cylinder round the part.
TJobCut CutOfJob(const TParsedProgram &Program, const TParsedProgram &Outline, const TProfilePasses &Passes,
                 const TJobSettings &Settings);

// The same, formatting the passes itself.
TJobCut CutOfJob(const TParsedProgram &Program, const TParsedProgram &Outline, const TJobSettings &Settings);

} // namespace tornaline
