#pragma once
// The job a conversion would write, in figures a machinist reads before cutting: passes,
// angles, size of the output, the profile's extent, the start point and the machine time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "reader/GCodeDefinition.h"

namespace tornaline {

struct TJobSettings {
  double TotalAngle = 360.0;
  double StepAngle = 5.0;
  double ZAxisClearance = 10.0;
  std::string Header;
  std::string Footer = "M2";
};

struct TJobSummary {
  bool HasMotion = false;          // a start item exists, so passes are written
  std::size_t ForwardPasses = 0;
  std::size_t ReversePasses = 0;
  double FirstAngle = 0.0;         // A of the first and last pass
  double LastAngle = 0.0;
  std::uint64_t OutputLines = 0;   // the whole output file, comment header included
  std::uint64_t OutputBytes = 0;
  double MinX = 0.0, MaxX = 0.0;   // the profile's extent in output X and Z (arcs included)
  double MinZ = 0.0, MaxZ = 0.0;
  double StartX = 0.0, StartZ = 0.0; // where every forward pass starts
  double MachineSeconds = 0.0;     // estimated time on the machine
};

// Works out the summary without writing anything.
TJobSummary SummariseJob(const TParsedProgram &Program, const TJobSettings &Settings);

// "72 passes, A 0 to 355, 7.2 million lines, 209 MB, about 3 h 40 min".
std::string SummaryText(const TJobSummary &Summary);

} // namespace tornaline
