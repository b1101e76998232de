#include "generator/GenerateProfile.h"

#include <algorithm>

#include "generator/OutputLayout.h"
#include "generator/PassAngles.h"

namespace tornaline {

TPassBlocks FormatPassBlocks(const TParsedProgram &Program, double TotalAngle, double StepAngle,
                             double ZAxisClearance, TDialect Dialect) {
  TPassBlocks Blocks;
  const auto StartItem = FindStartItem(Program);
  if (!StartItem) return Blocks;
  Blocks.HasMotion = true;
  const std::size_t Passes = CountPasses(TotalAngle, StepAngle, 2);
  double ForwardEndZ = 0.0;
  if (Passes >= 1)
    WriteForwardBlock(Program, Program[*StartItem], ZAxisClearance, Blocks.Forward, ForwardEndZ, Dialect);
  if (Passes >= 2) WriteReverseBlock(Program, ForwardEndZ, ZAxisClearance, Blocks.Reverse, Dialect);
  return Blocks;
}

std::uint64_t PassesBytesBound(const TPassBlocks &Blocks, double TotalAngle, double StepAngle) {
  if (!Blocks.HasMotion) return 0;
  const std::uint64_t Passes = CountPasses(TotalAngle, StepAngle, MaxPasses);
  return Passes * (std::max(Blocks.Forward.Size(), Blocks.Reverse.Size()) + MostPassHeaderBytes);
}

void GenerateProfile(const TParsedProgram &Program, const TPassBlocks &Blocks, TProblemList &Problems,
                     TOutputLines &Output, double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect) {
  WriteSetUpBlock(Output, Header, ZAxisClearance, Dialect);
  if (Blocks.HasMotion) {
    WriteStartPoint(Output, StartPointX(Program, *FindStartItem(Program)));
    // The passes' size is known: the file can set its room aside in one go.
    Output.Expect(PassesBytesBound(Blocks, TotalAngle, StepAngle));
    ForEachPassAngle(TotalAngle, StepAngle, [&](double PassAngle, bool IsForward) {
      WritePassHeader(Output, PassAngle, IsForward);
      Output.AddText((IsForward ? Blocks.Forward : Blocks.Reverse).Text());
      return !Output.Failed();
    });
  } else {
    Problems.push_back(etNoMovement);
  }
  WriteFooterBlock(Output, Footer);
}

void GenerateProfile(const TParsedProgram &Program, TProblemList &Problems, TOutputLines &Output,
                     double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect) {
  const TPassBlocks Blocks = FormatPassBlocks(Program, TotalAngle, StepAngle, ZAxisClearance, Dialect);
  GenerateProfile(Program, Blocks, Problems, Output, TotalAngle, StepAngle, ZAxisClearance, Header, Footer, Dialect);
}

} // namespace tornaline
