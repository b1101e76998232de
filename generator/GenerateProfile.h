#pragma once
// The body of the output program: the user's header, the set-up block, the start point, the
// forward and reverse passes over the angles, the footer, in the lines of the chosen
// controllers.
#include <cstddef>
#include <optional>
#include <string>

#include "generator/PassLine.h"
#include "reader/GCodeDefinition.h"
#include "base/ConversionOptions.h"
#include "base/OutputLines.h"
#include "base/ProblemReport.h"

namespace tornaline {

// The lines of a program's passes, formatted before anything is written: nothing of a pass
// after its two header lines depends on the angle, so each direction is formatted once.
struct TProfilePasses {
  std::optional<std::size_t> StartItem; // none: no motion changes Y, and no pass is written
  TOutputLines Forward;                 // the plunge, the items, the rise
  TOutputLines Reverse;                 // the plunge, the items backwards, the rise
  TNonNumberLine ForwardNonNumber;      // in the start point or the forward lines
  TNonNumberLine ReverseNonNumber;      // in the reverse lines
};

// Finds the start item and formats both directions, noting the lines that hold no number.
TProfilePasses FormatPasses(const TParsedProgram &Program, double ZAxisClearance, TDialect Dialect = dlLinuxCnc);

// Appends the output program with Passes, formatted from Program with the same clearance
// and dialect.
void GenerateProfile(const TParsedProgram &Program, const TProfilePasses &Passes, TProblemList &Problems,
                     TOutputLines &Output, double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect = dlLinuxCnc);

// The same, formatting the passes itself.
void GenerateProfile(const TParsedProgram &Program, TProblemList &Problems, TOutputLines &Output,
                     double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect = dlLinuxCnc);

} // namespace tornaline
