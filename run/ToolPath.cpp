#include "run/ToolPath.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "base/TextNumbers.h"
#include "shape/DropCutter.h"
#include "shape/Outline.h"

namespace tornaline {

namespace {

bool IsFeedMove(const TGCodeDefinition &Item) {
  if (ItemLetter(Item) != 'G' || Item.MachineCoords) return false;
  const bool Motion = Item.Number == 1.0 || Item.Number == 2.0 || Item.Number == 3.0;
  return Motion && (Item.StartX != Item.EndX || Item.StartY != Item.EndY || Item.Number != 1.0);
}

bool IsMotion(const TGCodeDefinition &Item) {
  return ItemLetter(Item) == 'G' && (Item.Number == 0.0 || Item.Number == 1.0 || Item.Number == 2.0 ||
                                     Item.Number == 3.0);
}

// A figure for a sentence: two decimals, as a user reads a depth or a place.
std::string Figure(double Value) { return GeneralText(std::round(Value * 100.0) / 100.0 + 0.0); }

} // namespace

std::string ToolName(const TTool &Tool) {
  const std::string Size = "the " + GeneralText(Tool.Diameter) + " mm ";
  switch (Tool.Shape) {
  case tsFlat: return Size + "flat end mill";
  case tsBall: return Size + "ball end mill";
  case tsVee: return Size + GeneralText(Tool.Angle) + " degree V-bit";
  case tsNone: break;
  }
  return "the tool";
}

TFindings ApplyTool(TParsedProgram &Program, const TJobSettings &Settings, const std::string &OutlineChoice) {
  TFindings Findings;
  if (Settings.Tool.Shape == tsNone) return Findings;
  const TOutline Outline = OutlineOfProgram(Program);
  if (Outline.empty()) return Findings;
  const TDropCutter Drop = DropCutter(Outline, Settings.Tool);
  const std::string Name = ToolName(Settings.Tool);

  if (!Settings.Outline) {
    // The fragment's own path as the tip's: how far the tool would cut into it as an outline.
    const TGouge Gouge = DeepestGouge(Drop, Outline);
    if (Gouge.Found && Gouge.Depth > MaterialLeftThreshold) {
      TFinding Finding;
      Finding.Kind = fkToolCutsIn;
      Finding.Sentence = "read as an outline, " + Name + " would cut up to " + Figure(Gouge.Depth) +
                         " mm into it: " + OutlineChoice;
      Findings.push_back(Finding);
    }
    return Findings;
  }

  std::optional<std::size_t> First, Last;
  for (std::size_t Index = 0; Index < Program.size(); ++Index)
    if (IsFeedMove(Program[Index])) {
      if (!First) First = Index;
      Last = Index;
    }
  const std::vector<TPathElement> Path = TipPath(Drop, peOutline);
  if (!First || Path.empty()) return Findings;

  TParsedProgram Tip;
  Tip.reserve(*First + Path.size() + 2 + (Program.size() - *Last));
  const TGCodeDefinition Model = Program[*First];
  for (std::size_t Index = 0; Index < *First; ++Index) Tip.push_back(Program[Index]);
  // The rapid to the path's start, from wherever the fragment stood (a first rapid, whose start
  // is its end, when it never moved).
  TGCodeDefinition Rapid = Model;
  Rapid.Text = "G";
  Rapid.Number = 0.0;
  Rapid.CentreX = Rapid.CentreY = 0.0;
  Rapid.Feed = Rapid.PriorFeed = Model.PriorFeed;
  bool Moved = false;
  for (const TGCodeDefinition &Item : Tip) Moved = Moved || IsMotion(Item);
  Rapid.StartX = Moved ? Model.StartX : Path.front().X0;
  Rapid.StartY = Moved ? Model.StartY : Path.front().Y0;
  Rapid.EndX = Path.front().X0;
  Rapid.EndY = Path.front().Y0;
  Rapid.StartZ = Rapid.EndZ = Model.StartZ;
  Tip.push_back(Rapid);
  TGCodeDefinition PathModel = Model;
  PathModel.StartZ = PathModel.EndZ = Model.StartZ;
  AppendPathItems(Path, PathModel, Tip);
  // What follows the last feed move but moves nothing: the ends of the program, its M codes.
  for (std::size_t Index = *Last + 1; Index < Program.size(); ++Index)
    if (!IsMotion(Program[Index])) Tip.push_back(Program[Index]);
  Program.swap(Tip);

  for (const TMaterialLeft &Left : MaterialLeft(Outline, Drop, peOutline)) {
    TFinding Finding;
    Finding.Kind = fkMaterialLeft;
    Finding.Sentence = Name + " cannot reach the outline from X " + Figure(Left.FromX) + " to X " +
                       Figure(Left.ToX) + ": up to " + Figure(Left.Most) + " mm is left there (at X " +
                       Figure(Left.AtX) + ")";
    Findings.push_back(Finding);
  }
  return Findings;
}

} // namespace tornaline
