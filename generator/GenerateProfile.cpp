#include "generator/GenerateProfile.h"

#include <cstddef>
#include <optional>

#include "generator/ForwardPass.h"
#include "generator/ReversePass.h"
#include "run/TextNumbers.h"

namespace tornaline {

namespace {

// The first motion that changes Y: the profile starts at its start point. A G0 or G1 that
// only moves X, and the first G0 or G1 (stored with its start equal to its end), never count.
std::optional<std::size_t> FindStartItem(const TParsedProgram &Program) {
  for (std::size_t Index = 0; Index < Program.size(); ++Index) {
    const TGCodeDefinition &Item = Program[Index];
    if (!Item.IsComment && Item.Text == "G" && !(Item.Number >= 4.0) && Item.EndY != Item.StartY) return Index;
  }
  return std::nullopt;
}

// Adds the step to the angle. False when that leaves the angle where it was or takes it
// down: such a step would never end the loop. The run refuses those steps; this keeps a
// direct caller safe as well.
bool AdvanceAngle(double &PassAngle, double StepAngle) {
  const double NextAngle = StepAngle + PassAngle;
  if (!(NextAngle > PassAngle)) return false;
  PassAngle = NextAngle;
  return true;
}

// Room enough for the lines of most items: reserved pages that stay unwritten cost nothing,
// while growing a large text step by step would write twice its size.
std::size_t BlockEstimate(const TParsedProgram &Program) { return 64 * Program.size() + 256; }

void WritePasses(const TParsedProgram &Program, const TGCodeDefinition &StartItem, TOutputLines &Output,
                 double TotalAngle, double StepAngle, const std::string &ClearanceLine) {
  Output.Add("(Go to start point)");
  Output.Add("G0 X" + FixedText(4, StartItem.StartX) + " Y0");
  const double ForwardStartZ = StartItem.StartY;
  double ForwardEndZ = 0.0;

  // Each pass after its two header lines: the plunge, the items, the rise to the clearance
  // plane. None of it depends on the angle, so each direction is formatted once, at its first
  // pass, and repeated.
  TOutputLines ForwardBlock, ReverseBlock;
  double PassAngle = 0.0;
  while (PassAngle < TotalAngle && !Output.Failed()) {
    if (ForwardBlock.Size() == 0) {
      ForwardBlock.Reserve(BlockEstimate(Program));
      ForwardBlock.Add("G1 Z" + FixedText(4, ForwardStartZ));
      WriteForwardPass(Program, ForwardBlock, ForwardEndZ);
      ForwardBlock.Add("(Go to clearance plane)");
      ForwardBlock.Add(ClearanceLine);
    }
    const std::string ForwardAngle = FixedText(4, PassAngle);
    Output.Add("(Forwards Pass at angle " + ForwardAngle + " )");
    Output.Add("G0 A" + ForwardAngle);
    Output.AddText(ForwardBlock.Text());

    if (!AdvanceAngle(PassAngle, StepAngle) || PassAngle >= TotalAngle) break;

    if (ReverseBlock.Size() == 0) {
      // Every reverse pass plunges to where the forward pass before it ended.
      ReverseBlock.Reserve(BlockEstimate(Program));
      ReverseBlock.Add("G1 Z" + FixedText(4, ForwardEndZ));
      WriteReversePass(Program, ReverseBlock);
      ReverseBlock.Add("(Go to clearance plane)");
      ReverseBlock.Add(ClearanceLine);
    }
    const std::string ReverseAngle = FixedText(4, PassAngle);
    Output.Add("(Reverse Pass at angle " + ReverseAngle + " )");
    Output.Add("G0 A" + ReverseAngle);
    Output.AddText(ReverseBlock.Text());

    if (!AdvanceAngle(PassAngle, StepAngle)) break;
  }
}

} // namespace

void GenerateProfile(const TParsedProgram &Program, TProblemList &Problems, TOutputLines &Output,
                     double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer) {
  if (!Header.empty()) {
    Output.Add("(Header)");
    Output.Add(Header);
  }
  Output.Add("(XZ Plane, Metric, Cutter Comp. off, Tool len. comp. off, Vel mode, Abs. Trans., Abs. Arc Crs)");
  Output.Add("G18 G21 G40 G49 G64 G90 G90.1");
  Output.Add("(Go to clearance plane)");
  const std::string ClearanceLine = "G0 Z" + FixedText(4, ZAxisClearance);
  Output.Add(ClearanceLine);

  if (const auto StartItem = FindStartItem(Program))
    WritePasses(Program, Program[*StartItem], Output, TotalAngle, StepAngle, ClearanceLine);
  else
    Problems.push_back(etNoMovement);

  Output.Add("(Footer)");
  Output.Add(Footer);
}

} // namespace tornaline
