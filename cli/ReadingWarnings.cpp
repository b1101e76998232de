/*
 * Boils the findings of a reading down to at most one warning line a kind. A fixed table pairs
 * each kind with a function that words its line, and WarningLines walks that table, not the
 * findings, so the order of rows sets the order of output. A kind with no row is passed over
 * silently.
 */
#include "cli/ReadingWarnings.h"

#include <cstddef>

namespace tornaline {

namespace {

const char *const TryCamReading = "; this looks like CAM output: try --reading cam";

// "1 axis word that ... was" or "82 axis words that ... were".
std::string Counted(std::size_t Count, const char *One, const char *Many) {
  return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

struct TWarning {
  TFindingKind Kind;
  // Set on the rows whose text ends in the hint to try the CAM reading, which would be pointless
  // advice in any reading but the exact one.
  bool ExactReadingOnly;
  // The line after "warning: ", from the words of the kind counted and the first finding.
  std::string (*Text)(std::size_t Count, const TFinding &First);
};

// One row a kind, in the order the lines are printed.
const TWarning Warnings[] = {
    {fkAxisWordsPassedOver, true,
     [](std::size_t Count, const TFinding &) {
       return Counted(Count, "axis word that no G0, G1, G2 or G3 takes was",
                      "axis words that no G0, G1, G2 or G3 takes were") +
              " passed over" + TryCamReading;
     }},
    {fkArcRadius, true,
     [](std::size_t Count, const TFinding &) {
       return Counted(Count, "arc was", "arcs were") + " given by R, which the exact reading does not take" +
              TryCamReading;
     }},
    {fkWordsRunTogether, true,
     [](std::size_t Count, const TFinding &) {
       return Counted(Count, "word was", "words were") +
              " not read as written (words run together, a tab, an expression)" + TryCamReading;
     }},
    {fkStoppedAtNul, false,
     [](std::size_t, const TFinding &First) {
       return "the reading stopped at a NUL byte on line " + std::to_string(First.Line) + ": " + First.Sentence;
     }},
};

} // namespace

std::string WarningLines(const TFindings &Findings, TReading Reading) {
  std::string Lines;
  for (const TWarning &Warning : Warnings) {
    if (Warning.ExactReadingOnly && Reading != rdExact) continue;
    std::size_t Count = 0;
    // Points into Findings, so nothing is copied; still null after the loop when the kind did not
    // occur.
    const TFinding *First = nullptr;
    for (const TFinding &Finding : Findings) {
      if (Finding.Kind != Warning.Kind) continue;
      if (!First) First = &Finding;
      // One finding can stand for several occurrences: two arc findings with counts 2 and 3 give
      // "5 arcs were".
      Count += Finding.Count;
    }
    if (First) Lines += "warning: " + Warning.Text(Count, *First) + "\n";
  }
  return Lines;
}

} // namespace tornaline
