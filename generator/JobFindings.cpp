#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generator/Dialect.h"
#include "generator/JobSummary.h"
#include "generator/OutputLayout.h"
#include "generator/OffsetLine.h"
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

// An offset item that changes neither offset writes no line for any controller: nothing is lost.
bool WritesNoLineAnyway(const TGCodeDefinition &Item) {
  return IsOffsetItem(Item) && Item.StartX == Item.EndX && Item.StartY == Item.EndY;
}

// A coolant item with a line of mist coolant ("M7") in either pass: an M7 forwards, and any
// coolant item after an M7 backwards, set back to what was on before it.
bool WritesMist(const TGCodeDefinition &Item) {
  if (ItemLetter(Item) != 'M') return false;
  const std::int32_t Code = TruncateToInt(Item.Number);
  return Code == 7 || ((Code == 8 || Code == 9) && TruncateToInt(Item.StartX) == 0);
}

struct TLeftOut {
  std::string Code;
  std::size_t Lines = 0;
  std::string Reason;
};

// Counts one more line of Code, a kind met for the first time going last.
void Count(std::vector<TLeftOut> &Kinds, const std::string &Code, const char *Reason) {
  auto Kind = Kinds.begin();
  while (Kind != Kinds.end() && Kind->Code != Code) ++Kind;
  if (Kind == Kinds.end()) Kind = Kinds.insert(Kinds.end(), {Code, 0, Reason});
  ++Kind->Lines;
}

// "3 G64 lines", "1 P line"; an arc's G53 is a word left out of its line.
std::string CountedCode(const TLeftOut &Kind) {
  if (Kind.Code == "G53") return std::to_string(Kind.Lines) + (Kind.Lines == 1 ? " arc with G53" : " arcs with G53");
  return std::to_string(Kind.Lines) + " " + Kind.Code + (Kind.Lines == 1 ? " line" : " lines");
}

const char *const ArcG53Reason =
    "controllers take G53 on G0 and G1 only; the G53 left out, the arc cut in the program's frame";

} // namespace

TFindings LeftOutFindings(const TParsedProgram &Program, const TJobSettings &Settings) {
  if (!FindStartItem(Program) || CountPasses(Settings.TotalAngle, Settings.StepAngle, MaxPasses) == 0) return {};
  std::vector<TLeftOut> Kinds; // in the order first met
  for (const TGCodeDefinition &Item : Program) {
    if (LeavesOut(Item, Settings.Dialect)) {
      if (!WritesNoLineAnyway(Item)) Count(Kinds, CodeOf(Item), LeftOutReason(Item, Settings.Dialect));
    } else if (!TakesMistCoolant(Settings.Dialect) && WritesMist(Item)) {
      Count(Kinds, "M7", MistCoolantReason());
    } else if (ArcLosesMachineFrame(Item)) {
      Count(Kinds, "G53", ArcG53Reason);
    }
  }
  TFindings Findings;
  for (const TLeftOut &Kind : Kinds)
    Findings.push_back({0, "", CountedCode(Kind) + ": " + Kind.Reason, fkLeftOutForController});
  return Findings;
}

std::optional<TFinding> ArcRadiiFinding(const TPassCheck &Check, TDialect Dialect) {
  const TArcCheck &Arcs = Check.Arcs;
  if (!Check.Passes || Arcs.Refused == 0) return std::nullopt;
  const std::string Controller = IsGrbl(Dialect) ? "grbl" : "LinuxCNC";
  std::string Sentence =
      (Arcs.Refused == 1 ? std::string("an arc") : "the first of " + std::to_string(Arcs.Refused) + " arcs") +
      " whose two radii, from the centre to where the tool starts and to the end, differ by more than " +
      Controller + " takes: it refuses the arc and stops";
  TFindingKind Kind = fkArcRadii;
  if (Arcs.FitRelative) {
    Kind = fkArcCentresRelative;
    Sentence += "; read as relative to each arc's start, the centres fit";
  } else if (Arcs.FitAbsolute) {
    Kind = fkArcCentresAbsolute;
    Sentence += "; read as absolute, the centres fit";
  }
  return TFinding{Arcs.FirstLine, "", Sentence, Kind, Arcs.Refused};
}

TFindings ControllerFindings(const TParsedProgram &Program, const TJobSettings &Settings, const TPassCheck &Check) {
  TFindings Findings;
  if (auto Feed = OutputFeedFinding(Program, Settings)) Findings.push_back(*Feed);
  if (auto Arcs = ArcRadiiFinding(Check, Settings.Dialect)) Findings.push_back(*Arcs);
  return Findings;
}

TFindings JobFindings(const TParsedProgram &Program, const TJobSettings &Settings, const TPassCheck &Check) {
  TFindings Findings;
  if (!FindStartItem(Program)) Findings.push_back(NoMovementFinding());
  for (TFinding &Refused : ControllerFindings(Program, Settings, Check)) Findings.push_back(std::move(Refused));
  for (TFinding &LeftOut : LeftOutFindings(Program, Settings)) Findings.push_back(std::move(LeftOut));
  return Findings;
}

bool IsJobFinding(const TFinding &Finding) {
  switch (Finding.Kind) {
  case fkNoMovement: case fkOutputFeed: case fkArcRadii: case fkArcCentresRelative: case fkArcCentresAbsolute:
  case fkLeftOutForController:
    return true;
  default:
    return false;
  }
}

} // namespace tornaline
