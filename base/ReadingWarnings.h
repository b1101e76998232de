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

// The sentence the window's preview and the page show above the findings when the exact reading
// passed over axis words, met arcs given by R or words run together (all of which the CAM
// reading takes), for example "This looks like CAM output, which the exact reading does not
// follow: it met 82 axis words no G0 to G3 takes."; empty otherwise.
std::string CamReadingSentence(const TFindings &Findings, TReading Reading);

} // namespace tornaline
