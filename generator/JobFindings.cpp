#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "generator/Dialect.h"
#include "generator/JobSummary.h"
#include "generator/OutputLayout.h"
#include "shape/PassAngles.h"
#include "base/TextNumbers.h"
#include "base/Truncation.h"

namespace tornaline {

namespace {

// The code as the fragment writes it ("G64", "G92.1", "M48"), or the letter of a P or R word.
std::string CodeOf(const TGCodeDefinition &Item) {
  if (Item.Text == "G" || Item.Text == "M") return Item.Text + GeneralText(Item.Number);
  return Item.Text;
}

// Why grbl controllers are not given a line of this code, and what that changes.
std::string LeftOutReason(const TGCodeDefinition &Item) {
  if (Item.Text == "P" || Item.Text == "R")
    return "grbl controllers refuse a word without a code that takes it; left out";
  switch (TruncateToInt(Item.Number)) {
  case 61: case 64: return "grbl controllers know no path modes; left out";
  case 50: case 51: return "grbl controllers know no scaling; left out";
  case 52: case 92:
    return "grbl controllers are not given offsets; left out, the offset added to the coordinates of the moves "
           "that follow instead";
  }
  return "grbl controllers do not know the code; left out";
}

// An offset item that changes neither offset writes no line for any controller: nothing is lost.
bool WritesNoLineAnyway(const TGCodeDefinition &Item) {
  const std::int32_t Code = Item.Text == "G" ? TruncateToInt(Item.Number) : 0;
  return (Code == 52 || Code == 92) && Item.StartX == Item.EndX && Item.StartY == Item.EndY;
}

struct TLeftOut {
  std::string Code;
  std::size_t Lines = 0;
  std::string Reason;
};

} // namespace

TFindings LeftOutFindings(const TParsedProgram &Program, const TJobSettings &Settings) {
  if (!IsGrbl(Settings.Dialect) || !FindStartItem(Program) ||
      CountPasses(Settings.TotalAngle, Settings.StepAngle, MaxPasses) == 0)
    return {};
  std::vector<TLeftOut> Kinds; // in the order first met
  for (const TGCodeDefinition &Item : Program) {
    if (!GrblLeavesOut(Item) || WritesNoLineAnyway(Item)) continue;
    const std::string Code = CodeOf(Item);
    auto Kind = Kinds.begin();
    while (Kind != Kinds.end() && Kind->Code != Code) ++Kind;
    if (Kind == Kinds.end()) Kind = Kinds.insert(Kinds.end(), {Code, 0, LeftOutReason(Item)});
    ++Kind->Lines;
  }
  TFindings Findings;
  for (const TLeftOut &Kind : Kinds)
    Findings.push_back({0, "",
                        std::to_string(Kind.Lines) + " " + Kind.Code + (Kind.Lines == 1 ? " line: " : " lines: ") +
                            Kind.Reason,
                        fkLeftOutForController});
  return Findings;
}

TFindings JobFindings(const TParsedProgram &Program, const TJobSettings &Settings) {
  TFindings Findings;
  if (!FindStartItem(Program)) Findings.push_back(NoMovementFinding());
  if (auto Feed = OutputFeedFinding(Program, Settings)) Findings.push_back(*Feed);
  for (TFinding &LeftOut : LeftOutFindings(Program, Settings)) Findings.push_back(std::move(LeftOut));
  return Findings;
}

} // namespace tornaline
