#include "generator/GenerateProfile.h"

#include <algorithm>
#include <cstdint>

#include "generator/OutputLayout.h"
#include "generator/PassAngles.h"

namespace tornaline {

namespace {

void WritePasses(const TProfilePasses &Passes, const TGCodeDefinition &StartItem, TOutputLines &Output,
                 double TotalAngle, double StepAngle) {
  WriteStartPoint(Output, StartItem);
  // The passes' size is known now: the file can set its room aside in one go.
  const std::uint64_t Count = CountPasses(TotalAngle, StepAngle, MaxPasses);
  Output.Expect(Count * (std::max(Passes.Forward.Size(), Passes.Reverse.Size()) + PassHeaderBytes));
  ForEachPassAngle(TotalAngle, StepAngle, [&](double PassAngle, bool IsForward) {
    WritePassHeader(Output, PassAngle, IsForward);
    Output.AddText((IsForward ? Passes.Forward : Passes.Reverse).Text());
    return !Output.Failed();
  });
}

} // namespace

TProfilePasses FormatPasses(const TParsedProgram &Program, double ZAxisClearance, TDialect Dialect) {
  TProfilePasses Passes;
  Passes.StartItem = FindStartItem(Program);
  if (!Passes.StartItem) return Passes;
  const TGCodeDefinition &StartItem = Program[*Passes.StartItem];
  Passes.ForwardNonNumber.Note(StartPointLine(StartItem), StartItem.Line);
  double ForwardEndZ = 0.0;
  WriteForwardBlock(Program, StartItem, ZAxisClearance, Passes.Forward, ForwardEndZ, Dialect,
                    &Passes.ForwardNonNumber);
  WriteReverseBlock(Program, ForwardEndZ, ZAxisClearance, Passes.Reverse, Dialect, &Passes.ReverseNonNumber);
  return Passes;
}

void GenerateProfile(const TParsedProgram &Program, const TProfilePasses &Passes, TProblemList &Problems,
                     TOutputLines &Output, double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect) {
  WriteSetUpBlock(Output, Header, ZAxisClearance, Dialect);
  if (Passes.StartItem)
    WritePasses(Passes, Program[*Passes.StartItem], Output, TotalAngle, StepAngle);
  else
    Problems.push_back(etNoMovement);
  WriteFooterBlock(Output, Footer);
}

void GenerateProfile(const TParsedProgram &Program, TProblemList &Problems, TOutputLines &Output,
                     double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect) {
  GenerateProfile(Program, FormatPasses(Program, ZAxisClearance, Dialect), Problems, Output, TotalAngle, StepAngle,
                  ZAxisClearance, Header, Footer, Dialect);
}

} // namespace tornaline
