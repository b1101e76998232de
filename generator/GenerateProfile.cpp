#include "generator/GenerateProfile.h"

#include <algorithm>

#include "generator/OutputLayout.h"
#include "generator/PassAngles.h"

namespace tornaline {

TProfilePasses FormatPasses(const TParsedProgram &Program, double TotalAngle, double StepAngle,
                            double ZAxisClearance, TDialect Dialect) {
  TProfilePasses Passes;
  Passes.StartItem = FindStartItem(Program);
  if (!Passes.StartItem) return Passes;
  const TGCodeDefinition &StartItem = Program[*Passes.StartItem];
  Passes.ForwardNonNumber.Note(StartPointLine(StartPointX(Program, *Passes.StartItem), Dialect), StartItem.Line);
  const std::size_t Count = CountPasses(TotalAngle, StepAngle, 2);
  double ForwardEndZ = 0.0;
  if (Count >= 1)
    WriteForwardBlock(Program, StartItem, ZAxisClearance, Passes.Forward, ForwardEndZ, Dialect,
                      &Passes.ForwardNonNumber);
  if (Count >= 2)
    WriteReverseBlock(Program, ForwardEndZ, ZAxisClearance, Passes.Reverse, Dialect, &Passes.ReverseNonNumber);
  return Passes;
}

std::uint64_t PassesBytesBound(const TProfilePasses &Passes, double TotalAngle, double StepAngle) {
  if (!Passes.StartItem) return 0;
  const std::uint64_t Count = CountPasses(TotalAngle, StepAngle, MaxPasses);
  return Count * (std::max(Passes.Forward.Size(), Passes.Reverse.Size()) + MostPassHeaderBytes);
}

void GenerateProfile(const TParsedProgram &Program, const TProfilePasses &Passes, TProblemList &Problems,
                     TOutputLines &Output, double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect,
                     const TRotaryAxis &Rotary) {
  WriteSetUpBlock(Output, Header, ZAxisClearance, Dialect);
  if (Passes.StartItem) {
    WriteStartPoint(Output, StartPointX(Program, *Passes.StartItem), Dialect);
    // The passes' size is known: the file can set its room aside in one go.
    Output.Expect(PassesBytesBound(Passes, TotalAngle, StepAngle));
    bool Turned = false;
    ForEachPassAngle(TotalAngle, StepAngle, [&](double PassAngle, bool IsForward) {
      WritePassHeader(Output, PassAngle, IsForward, Dialect, Rotary);
      Output.AddText((IsForward ? Passes.Forward : Passes.Reverse).Text());
      Turned = true;
      return !Output.Failed();
    });
    if (Turned && Rotary.Unwind) WriteUnwind(Output, Dialect, Rotary);
  } else {
    Problems.push_back(etNoMovement);
  }
  WriteFooterBlock(Output, Footer);
}

void GenerateProfile(const TParsedProgram &Program, TProblemList &Problems, TOutputLines &Output,
                     double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect,
                     const TRotaryAxis &Rotary) {
  GenerateProfile(Program, FormatPasses(Program, TotalAngle, StepAngle, ZAxisClearance, Dialect), Problems, Output,
                  TotalAngle, StepAngle, ZAxisClearance, Header, Footer, Dialect, Rotary);
}

} // namespace tornaline
