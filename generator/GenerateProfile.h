#pragma once
// The body of the output program: the user's header, the set-up block, the start point, the
// forward and reverse passes over the angles, the footer.
#include <string>

#include "reader/GCodeDefinition.h"
#include "run/OutputLines.h"
#include "run/ProblemReport.h"

namespace tornaline {

void GenerateProfile(const TParsedProgram &Program, TProblemList &Problems, TOutputLines &Output,
                     double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer);

} // namespace tornaline
