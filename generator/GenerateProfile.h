#pragma once
// The body of the output program: the user's header, the set-up block, the start point, the
// forward and reverse passes over the angles, the footer, in the lines of the chosen
// controllers.
#include <string>

#include "reader/GCodeDefinition.h"
#include "base/ConversionOptions.h"
#include "base/OutputLines.h"
#include "base/ProblemReport.h"

namespace tornaline {

void GenerateProfile(const TParsedProgram &Program, TProblemList &Problems, TOutputLines &Output,
                     double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect = dlLinuxCnc);

} // namespace tornaline
