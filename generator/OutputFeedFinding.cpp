#include "generator/HeaderFeed.h"
#include "generator/JobSummary.h"
#include "generator/OutputLayout.h"
#include "generator/RoughingLayer.h"
#include "shape/PassAngles.h"
#include "base/TextNumbers.h"

namespace tornaline {

std::optional<TFinding> OutputFeedFinding(const TParsedProgram &Program, const TJobSettings &Settings) {
  if (HeaderFeed(Settings.Header)) return std::nullopt;
  const auto StartIndex = FindStartItem(Program);
  if (!StartIndex || CountPasses(Settings.TotalAngle, Settings.StepAngle, MaxPasses) == 0) return std::nullopt;
  // A spiral finish alone gives each of its moves its own time; only roughing layers come before it.
  if (Settings.Finish == fnSpiral) {
    const TLowestCut Lowest = LowestCut(Program);
    if (!Lowest.Found || LayerLevels(Settings.Stock, Lowest.Z, 1).empty()) return std::nullopt;
  }
  // Nothing before the plunge of the first pass is a feed move, and nothing before it sets a feed.
  return TFinding{0, "G1 Z" + FixedText(4, Program[*StartIndex].StartY),
                  "the output's first feed move comes before any F word: every controller refuses a feed "
                  "move without a feed, so put one in the header line (for example F300)",
                  fkOutputFeed};
}

} // namespace tornaline
