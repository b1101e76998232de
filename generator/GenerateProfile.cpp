#include "generator/GenerateProfile.h"

#include <string_view>

#include "generator/OutputLayout.h"
#include "generator/PassAngles.h"
#include "generator/PassBodies.h"

namespace tornaline {

namespace {

// One direction's pass after its two header lines: the same text at every pass of that
// direction. With the items' lines ready-made it is sent in three parts, the plunge, those
// lines and the rise; otherwise the whole block is formatted here.
struct TPassText {
  TOutputLines Plunge, Block, Rise;
  std::string_view Items;
  bool Ready = false;

  void SendTo(TOutputLines &Output) const {
    Output.AddText(Plunge.Text());
    Output.AddText(Items);
    Output.AddText(Rise.Text());
  }
};

void WritePasses(const TParsedProgram &Program, const TGCodeDefinition &StartItem, TOutputLines &Output,
                 double TotalAngle, double StepAngle, double ZAxisClearance, TDialect Dialect,
                 const TPassBodies *Bodies) {
  WriteStartPoint(Output, StartItem);
  // Nothing of a pass after its two header lines depends on the angle, so each direction is
  // put together once, at its first pass, and repeated.
  TPassText Forward, Reverse;
  double ForwardEndZ = 0.0;
  ForEachPassAngle(TotalAngle, StepAngle, [&](double PassAngle, bool IsForward) {
    TPassText &Pass = IsForward ? Forward : Reverse;
    if (!Pass.Ready) {
      if (IsForward && Bodies) {
        WriteForwardPlunge(StartItem, Forward.Plunge);
        Forward.Items = Bodies->Forward();
        ForwardEndZ = Bodies->ForwardEndZ();
        WriteForwardRise(Bodies->EndOffsetZ(), ZAxisClearance, Forward.Rise, Dialect);
      } else if (IsForward) {
        WriteForwardBlock(Program, StartItem, ZAxisClearance, Forward.Block, ForwardEndZ, Dialect);
        Forward.Items = Forward.Block.Text();
      } else if (Bodies) {
        WriteReversePlunge(ForwardEndZ, Reverse.Plunge);
        Reverse.Items = Bodies->Reverse();
        WriteReverseRise(ZAxisClearance, Reverse.Rise);
      } else {
        WriteReverseBlock(Program, ForwardEndZ, ZAxisClearance, Reverse.Block, Dialect);
        Reverse.Items = Reverse.Block.Text();
      }
      Pass.Ready = true;
    }
    WritePassHeader(Output, PassAngle, IsForward);
    Pass.SendTo(Output);
    return !Output.Failed();
  });
}

} // namespace

void GenerateProfile(const TParsedProgram &Program, TProblemList &Problems, TOutputLines &Output,
                     double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect,
                     const TPassBodies *Bodies) {
  WriteSetUpBlock(Output, Header, ZAxisClearance, Dialect);
  if (const auto StartItem = FindStartItem(Program))
    WritePasses(Program, Program[*StartItem], Output, TotalAngle, StepAngle, ZAxisClearance, Dialect, Bodies);
  else
    Problems.push_back(etNoMovement);
  WriteFooterBlock(Output, Footer);
}

} // namespace tornaline
