#pragma once
// The job a conversion would write, in figures a machinist reads before cutting: passes,
// angles, size of the output, the profile's extent, the start point and the machine time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "generator/JobSettings.h"
#include "generator/PassCheck.h"
#include "generator/RoughingLayer.h"
#include "reader/GCodeDefinition.h"
#include "base/ConversionOptions.h"
#include "base/Findings.h"
#include "base/TextNumbers.h"

namespace tornaline {

struct TJobSummary {
  bool HasMotion = false;          // a start item exists, so passes are written
  bool TooManyPasses = false;      // the step never brings A to the total within the passes a
                                   // run allows: the run refuses it, and no figure below but
                                   // the extent and the start point is worked out
  std::size_t ForwardPasses = 0;
  std::size_t ReversePasses = 0;
  std::size_t Layers = 0;          // roughing layers, each of as many passes as the finishing
  std::size_t RoughingPasses = 0;  // their passes, in all
  double FirstAngle = 0.0;         // the rotary's angle at the first and last pass
  double LastAngle = 0.0;
  char RotaryLetter = 'A';         // the letter the passes turn the rotary with: A, B or Y
  std::uint64_t OutputLines = 0;   // the whole output file, comment header included
  std::uint64_t OutputBytes = 0;
  double MinX = 0.0, MaxX = 0.0;   // the profile's extent in output X and Z (arcs included)
  double MinZ = 0.0, MaxZ = 0.0;
  double StartX = 0.0, StartZ = 0.0; // where every forward pass starts
  double MachineSeconds = 0.0;     // estimated time on the machine
  // Spiral finishing, in place of the finishing passes: the helix's turns, its pitch, the
  // rotary's angle at its end and the time of its moves in inverse time (their F's sum), and
  // how many of them the least time of a move slows below the feed asked.
  bool Spiral = false;             // spiral finishing asked for (no helix without a feed move: no turns)
  double SpiralTurns = 0.0, SpiralPitch = 0.0, SpiralLastAngle = 0.0, SpiralSeconds = 0.0;
  std::size_t SpiralSlowedMoves = 0;
  TPassCheck Check;                // what a run checks of the passes before it writes them
};

// Works out the summary without writing anything: the sizes and the time are the count of the
// program's writer (CountProgram), the extent and the check those of the passes it formats.
TJobSummary SummariseJob(const TParsedProgram &Program, const TJobSettings &Settings);

// "72 passes, A 0 to 355, 7.2 million lines, 209 MB, about 3 h 40 min", then the profile's
// extent and start point. With spiral finishing the passes are the roughing layers', and the
// helix follows them: "a spiral of 12.5 turns at 2 mm a turn, A 0 to 4500, its moves 4 min 10 s".
std::string SummaryText(const TJobSummary &Summary);

// The output's first feed move is the plunge of the first pass: without an F word in the
// header no feed is in force there, and controllers refuse it. Nothing when the header sets a
// feed or no pass is written. The finding has line 0: it concerns the output.
std::optional<TFinding> OutputFeedFinding(const TParsedProgram &Program, const TJobSettings &Settings);

// One finding for each code whose lines the chosen controllers would refuse and the output
// leaves out ("3 G64 lines: grbl controllers know no path modes; left out", "1 arc with G53:
// ..."), in the order the codes are first met. Nothing when no pass is written. Line 0: each
// finding counts the lines of one code, wherever in the fragment they stand.
TFindings LeftOutFindings(const TParsedProgram &Program, const TJobSettings &Settings);

// The arcs of Check (the passes' check with these settings) that the controller refuses, in
// one finding at the line of the first, counting them; nothing when there are none. Its kind
// says whether they fit with their centres read the other way.
std::optional<TFinding> ArcRadiiFinding(const TPassCheck &Check, TDialect Dialect);

// What the controller refuses of the output and no reading can leave out without changing the
// path: no feed at the first feed move, arcs of two radii. A run gathers these whether or not
// it gathers the other findings.
TFindings ControllerFindings(const TParsedProgram &Program, const TJobSettings &Settings, const TPassCheck &Check);

// The findings about the job as a whole, shown after those of the lines: no movement, the
// controller's refusals, the lines left out for the controller. Check is the passes' check
// with the same settings (the summary's).
TFindings JobFindings(const TParsedProgram &Program, const TJobSettings &Settings, const TPassCheck &Check);

// True for a finding JobFindings gives: the fields decide it, not the lines.
bool IsJobFinding(const TFinding &Finding);

} // namespace tornaline
