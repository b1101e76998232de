#pragma once
// What the command line says on stderr, even without --verbose, when the fragment was not read
// as it is written: one line for each kind of finding that changes the cut, each beginning
// "warning: ". The findings themselves stay for --verbose and --check.
#include <string>

#include "base/ConversionOptions.h"
#include "base/Findings.h"

namespace tornaline {

// The warning lines, each ended by a line break, in a fixed order of kinds; empty when none
// applies. Reading is the reading the findings came from: some kinds are warned of only in the
// exact reading, whose user may not know that the CAM reading takes them.
std::string WarningLines(const TFindings &Findings, TReading Reading);

} // namespace tornaline
