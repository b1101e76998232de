#include "generator/GenerateProfile.h"

#include "generator/OutputLayout.h"
#include "generator/ForwardPass.h"
#include "generator/PassAngles.h"

#include <future>
#include <system_error>

namespace tornaline {

namespace {

void WritePasses(const TParsedProgram &Program, const TGCodeDefinition &StartItem, TOutputLines &Output,
                 double TotalAngle, double StepAngle, double ZAxisClearance, TDialect Dialect) {
  WriteStartPoint(Output, StartItem);
  // Nothing of a pass after its two header lines depends on the angle, so each direction is
  // formatted once, at its first pass, and repeated.
  TOutputLines ForwardBlock, ReverseBlock;
  double ForwardEndZ = 0.0;
  // With a reverse pass to come, its block is formatted on the other core while the forward
  // block is formatted and written. (Declared after the blocks: it waits for its thread before
  // they go.)
  std::future<void> Reverse;
  if (CountPasses(TotalAngle, StepAngle, 1) > 1) {
    const double PlungeZ = ForwardPassEndZ(Program);
    try {
      Reverse = std::async(std::launch::async, [&Program, &ReverseBlock, PlungeZ, ZAxisClearance, Dialect] {
        WriteReverseBlock(Program, PlungeZ, ZAxisClearance, ReverseBlock, Dialect);
      });
    } catch (const std::system_error &) {
      // No thread to be had: the reverse block is formatted at its first pass instead.
    }
  }
  ForEachPassAngle(TotalAngle, StepAngle, [&](double PassAngle, bool Forward) {
    TOutputLines &Block = Forward ? ForwardBlock : ReverseBlock;
    if (!Forward && Reverse.valid()) Reverse.get(); // rethrows what went wrong there
    if (Block.Size() == 0) {
      if (Forward) WriteForwardBlock(Program, StartItem, ZAxisClearance, Block, ForwardEndZ, Dialect);
      else WriteReverseBlock(Program, ForwardEndZ, ZAxisClearance, Block, Dialect);
    }
    WritePassHeader(Output, PassAngle, Forward);
    Output.AddText(Block.Text());
    return !Output.Failed();
  });
}

} // namespace

void GenerateProfile(const TParsedProgram &Program, TProblemList &Problems, TOutputLines &Output,
                     double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect) {
  WriteSetUpBlock(Output, Header, ZAxisClearance, Dialect);
  if (const auto StartItem = FindStartItem(Program))
    WritePasses(Program, Program[*StartItem], Output, TotalAngle, StepAngle, ZAxisClearance, Dialect);
  else
    Problems.push_back(etNoMovement);
  WriteFooterBlock(Output, Footer);
}

} // namespace tornaline
