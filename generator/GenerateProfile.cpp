#include "generator/GenerateProfile.h"

#include <algorithm>
#include <cstdint>

#include "generator/OutputLayout.h"
#include "generator/PassAngles.h"

namespace tornaline {

namespace {

void WritePasses(const TParsedProgram &Program, std::size_t StartIndex, TOutputLines &Output,
                 double TotalAngle, double StepAngle, double ZAxisClearance, TDialect Dialect) {
  const TGCodeDefinition &StartItem = Program[StartIndex];
  WriteStartPoint(Output, StartPointX(Program, StartIndex));
  // Nothing of a pass after its two header lines depends on the angle: each direction is
  // formatted once and repeated.
  TOutputLines Forward, Reverse;
  double ForwardEndZ = 0.0;
  WriteForwardBlock(Program, StartItem, ZAxisClearance, Forward, ForwardEndZ, Dialect);
  WriteReverseBlock(Program, ForwardEndZ, ZAxisClearance, Reverse, Dialect);
  // The passes' size is known now: the file can set its room aside in one go.
  const std::uint64_t Passes = CountPasses(TotalAngle, StepAngle, MaxPasses);
  Output.Expect(Passes * (std::max(Forward.Size(), Reverse.Size()) + PassHeaderBytes));
  ForEachPassAngle(TotalAngle, StepAngle, [&](double PassAngle, bool IsForward) {
    WritePassHeader(Output, PassAngle, IsForward);
    Output.AddText((IsForward ? Forward : Reverse).Text());
    return !Output.Failed();
  });
}

} // namespace

void GenerateProfile(const TParsedProgram &Program, TProblemList &Problems, TOutputLines &Output,
                     double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect) {
  WriteSetUpBlock(Output, Header, ZAxisClearance, Dialect);
  if (const auto StartItem = FindStartItem(Program))
    WritePasses(Program, *StartItem, Output, TotalAngle, StepAngle, ZAxisClearance, Dialect);
  else
    Problems.push_back(etNoMovement);
  WriteFooterBlock(Output, Footer);
}

} // namespace tornaline
