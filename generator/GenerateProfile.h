#pragma once
// The body of the output program: the user's header, the set-up block, the start point, the
// forward and reverse passes over the angles, the footer, in the lines of the chosen
// controllers.
#include <cstdint>
#include <string>

#include "base/ConversionOptions.h"
#include "base/OutputLines.h"
#include "base/ProblemReport.h"
#include "reader/GCodeDefinition.h"

namespace tornaline {

// What every pass of a direction writes after its two header lines: nothing of it depends on
// the angle, so each direction is formatted once and repeated.
struct TPassBlocks {
  bool HasMotion = false; // a motion changes Y: there are passes to write
  TOutputLines Forward, Reverse;
};

// Formats the blocks the angles call for: none without passes or without a motion that
// changes Y, the reverse block only from the second pass on.
TPassBlocks FormatPassBlocks(const TParsedProgram &Program, double TotalAngle, double StepAngle,
                             double ZAxisClearance, TDialect Dialect = dlLinuxCnc);

// The most bytes the passes over the angles write, their header lines included.
std::uint64_t PassesBytesBound(const TPassBlocks &Blocks, double TotalAngle, double StepAngle);

// Writes the body with the blocks of the program's passes (FormatPassBlocks of the same program
// and fields).
void GenerateProfile(const TParsedProgram &Program, const TPassBlocks &Blocks, TProblemList &Problems,
                     TOutputLines &Output, double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect = dlLinuxCnc);

// The same, formatting the blocks itself.
void GenerateProfile(const TParsedProgram &Program, TProblemList &Problems, TOutputLines &Output,
                     double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect = dlLinuxCnc);

} // namespace tornaline
