#pragma once
// The findings worth saying even to a user who asked for none, in one table: those that call
// for the CAM reading (the command line's "warning: " lines, the window's banner) and those of
// lines the chosen controller refuses, which no reading of the fragment can leave out without
// changing the path (a warning each, exit status 2 on the command line, the window's and the
// page's problem report). The findings themselves stay for --verbose and --check.
#include <cstddef>
#include <string>
#include <vector>

#include "base/ConversionOptions.h"
#include "base/Findings.h"

namespace tornaline {

// How a shell asks for the other reading, in its own words: the command line's options, the
// window's and the page's tick box. Each shell keeps its own (cli/, app/, web/).
struct TReadingChoice {
  std::string CamOutput; // after a warning of what the exact reading passed over ("" where a banner says it)
  std::string TryCam;    // "try --reading cam": for arcs whose centres fit as relative
  std::string TryExact;  // "try --reading exact": for arcs whose centres fit as absolute
};

// The command line's warning lines, each beginning "warning: " and ended by a line break, in
// a fixed order of kinds; empty when none applies. Reading is the reading the findings came
// from: some kinds are warned of only in the exact reading, whose user may not know that the
// CAM reading takes them. Their hints are in Choice's words.
std::string WarningLines(const TFindings &Findings, TReading Reading, const TReadingChoice &Choice);

// True when the findings say that the controller refuses a line of the output: an arc whose
// two radii differ, a feed move before any feed.
bool ControllerRefuses(const TFindings &Findings);

// The lines the controller refuses, for the window's and the page's problem report: "The
// controller refuses lines of the output:" and a tab-indented line each, the hint in Choice's
// words; empty when it refuses none.
std::string RefusedLinesReport(const TFindings &Findings, TReading Reading, const TReadingChoice &Choice);

// The same lines without the heading or the tabs, one sentence each, for the window's banner.
std::vector<std::string> RefusedLineSentences(const TFindings &Findings, TReading Reading,
                                              const TReadingChoice &Choice);

// What the window's banner counts of the kinds that call for the CAM reading: the count (the
// words or arcs the findings stand for, the same count the warning and the findings' tally
// give) and the short name of the kind for that count, in the table's order.
struct TCamHintPart {
  std::size_t Count = 0;
  std::string Name; // "axis words no G0 to G3 takes", "arc given by R"
};
std::vector<TCamHintPart> CamHintParts(const TFindings &Findings, TReading Reading);

// The sentence the window's preview and the page show above the findings when the exact reading
// passed over axis words, met arcs given by R or words run together (all of which the CAM
// reading takes), for example "This looks like CAM output, which the exact reading does not
// follow: it met 82 axis words no G0 to G3 takes."; empty otherwise.
std::string CamReadingSentence(const TFindings &Findings, TReading Reading);

} // namespace tornaline
