#include "generator/OutputLayout.h"

#include <cmath>

#include "generator/ForwardPass.h"
#include "generator/LineSink.h"
#include "generator/LineOrigin.h"
#include "generator/OffsetLine.h"
#include "generator/OutputCount.h"
#include "generator/ReversePass.h"
#include "generator/RotaryAxis.h"
#include "shape/Motion.h"
#include "base/TextNumbers.h"

namespace tornaline {

namespace {

std::string ClearanceLine(double ZAxisClearance) { return "G0 Z" + FixedText(4, ZAxisClearance); }

// Room enough for the lines a pass writes for most programs of Items items: reserved pages
// that stay unwritten cost nothing, while growing a large text step by step writes it twice.
std::size_t PassTextEstimate(std::size_t Items) { return 64 * Items + 256; }

void WriteForwardPlunge(const TGCodeDefinition &StartItem, TOutputLines &Block, TNonNumberLine &NonNumber) {
  const std::string Line = "G1 Z" + FixedText(4, StartItem.StartY);
  Block.Add(Line);
  NonNumber.Note(Line, StartItem.Line);
}

void WriteForwardRise(const TGCodeDefinition *LastOffset, double ZAxisClearance, TOutputLines &Block,
                      TDialect Dialect, TNonNumberLine &NonNumber) {
  Block.Add("(Go to clearance plane)");
  // The A axis must only turn on the clearance plane, in the frame the pass leaves in force.
  const TOffsets InForce = LastOffset ? TOffsets{LastOffset->EndX, LastOffset->EndY} : TOffsets{};
  const std::string Line = ClearanceLine(ClearanceInFrame(ZAxisClearance, Dialect, InForce));
  Block.Add(Line);
  // Two numbers may differ by more than a double holds.
  if (LastOffset) NonNumber.Note(Line, LastOffset->Line);
}

void WriteReversePlunge(double ForwardEndZ, const TGCodeDefinition *LastOffset, TOutputLines &Block,
                        TDialect Dialect, TNonNumberLine &NonNumber) {
  // Every reverse pass plunges to where the forward pass before it ended, in its frame (grbl,
  // given no offset, adds the one left in force); it ends in the frame before the first item,
  // where the offsets are 0.
  const double PlungeZ = IsGrbl(Dialect) && LastOffset ? ForwardEndZ + LastOffset->EndY : ForwardEndZ;
  const std::string Line = "G1 Z" + FixedText(4, PlungeZ);
  Block.Add(Line);
  // ForwardEndZ is a value of the move that set it, and its line holds it; the sum may not be.
  if (LastOffset && std::isfinite(ForwardEndZ)) NonNumber.Note(Line, LastOffset->Line);
}

void WriteReverseRise(double ZAxisClearance, TOutputLines &Block) {
  Block.Add("(Go to clearance plane)");
  Block.Add(ClearanceLine(ZAxisClearance));
}

} // namespace

std::string CommentHeaderLine(int Number, double TotalAngle, double StepAngle, double ZAxisClearance) {
  switch (Number) {
  case 1: return "(Tornaline Created by the Brackenwold Tornaline Program.)";
  case 2: return "(Toolpath program written by the Tornaline developers, free to use and share.)";
  case 3: return "(Note: All dimensions are converted to mm)";
  case 4: return "(Original file Z axis components are all ignored)";
  case 5: return "(The clearance plane at either end of the profile = " + FixedText(4, ZAxisClearance) + ")";
  case 6:
    return "(  Arc Angle = " + GeneralText(TotalAngle) + "\xB0   Step Angle = " + GeneralText(StepAngle) + "\xB0 )";
  }
  return {};
}

template <class TSink>
void WriteSetUpBlock(TSink &Output, const std::string &Header, double ZAxisClearance, TDialect Dialect) {
  if (!Header.empty()) {
    Output.Add("(Header)");
    AddUserLine(Output, Header);
  }
  if (IsGrbl(Dialect)) {
    // grbl controllers refuse G64 and G90.1: they keep their own path mode and take arc
    // centres relative to the start only.
    Output.Add("(XZ Plane, Metric, Cutter Comp. off, Tool len. comp. off, Abs. Trans., Inc. Arc Crs)");
    Output.Add("G18 G21 G40 G49 G90 G91.1");
  } else {
    Output.Add("(XZ Plane, Metric, Cutter Comp. off, Tool len. comp. off, Vel mode, Abs. Trans., Abs. Arc Crs)");
    Output.Add("G18 G21 G40 G49 G64 G90 G90.1");
  }
  Output.Add("(Go to clearance plane)");
  Output.Add(ClearanceLine(ZAxisClearance));
}

std::string StartPointLine(double StartX, TDialect Dialect) {
  // With the rotary on the Y port a Y word would turn it: the output has no linear Y to set.
  return "G0 X" + FixedText(4, StartX) + (HasLinearY(Dialect) ? " Y0" : "");
}

template <class TSink> void WriteStartPoint(TSink &Output, double StartX, TDialect Dialect) {
  Output.Add("(Go to start point)");
  Output.Add(StartPointLine(StartX, Dialect));
}

template <class TSink>
void WritePassHeader(TSink &Output, double PassAngle, bool Forward, TDialect Dialect, const TRotaryAxis &Rotary) {
  const std::string Angle = FixedText(4, PassAngle);
  Output.Add((Forward ? "(Forwards Pass at angle " : "(Reverse Pass at angle ") + Angle + " )");
  Output.Add("G0 " + RotaryWord(Dialect, Rotary, PassAngle));
}

template <class TSink> void WriteUnwind(TSink &Output, TDialect Dialect, const TRotaryAxis &Rotary) {
  Output.Add("(Unwind the rotary axis to angle 0)");
  Output.Add("G0 " + RotaryWord(Dialect, Rotary, 0.0));
}

void WriteForwardBlock(const TParsedProgram &Program, const TGCodeDefinition &StartItem, double ZAxisClearance,
                       TOutputLines &Block, double &ForwardEndZ, TDialect Dialect, TNonNumberLine *NonNumber,
                       bool KeepOrigins) {
  TNonNumberLine Found;
  Block.Reserve(PassTextEstimate(Program.size()));
  if (KeepOrigins) Block.KeepOrigins(Program.size() + 8);
  WriteForwardPlunge(StartItem, Block, Found);
  WriteForwardPass(Program, ZAxisClearance, Block, ForwardEndZ, Dialect, &Found);
  WriteForwardRise(LastOffsetItem(Program), ZAxisClearance, Block, Dialect, Found);
  if (NonNumber) NonNumber->Take(Found);
}

void WriteReverseBlock(const TParsedProgram &Program, double ForwardEndZ, double ZAxisClearance,
                       TOutputLines &Block, TDialect Dialect, TNonNumberLine *NonNumber, bool KeepOrigins) {
  TNonNumberLine Found;
  Block.Reserve(PassTextEstimate(Program.size()));
  if (KeepOrigins) Block.KeepOrigins(Program.size() + 8);
  WriteReversePlunge(ForwardEndZ, IsGrbl(Dialect) ? LastOffsetItem(Program) : nullptr, Block, Dialect, Found);
  WriteReversePass(Program, ZAxisClearance, Block, Dialect, &Found);
  WriteReverseRise(ZAxisClearance, Block);
  if (NonNumber) NonNumber->Take(Found);
}

template <class TSink> void WriteFooterBlock(TSink &Output, const std::string &Footer) {
  Output.Add("(Footer)");
  AddUserLine(Output, Footer);
}

// The program's writer writes to the output, to its count and to the search for a line's origin.
template void WriteSetUpBlock(TOutputLines &, const std::string &, double, TDialect);
template void WriteStartPoint(TOutputLines &, double, TDialect);
template void WritePassHeader(TOutputLines &, double, bool, TDialect, const TRotaryAxis &);
template void WriteUnwind(TOutputLines &, TDialect, const TRotaryAxis &);
template void WriteFooterBlock(TOutputLines &, const std::string &);
template void WriteSetUpBlock(TOutputCount &, const std::string &, double, TDialect);
template void WriteStartPoint(TOutputCount &, double, TDialect);
template void WritePassHeader(TOutputCount &, double, bool, TDialect, const TRotaryAxis &);
template void WriteUnwind(TOutputCount &, TDialect, const TRotaryAxis &);
template void WriteFooterBlock(TOutputCount &, const std::string &);
template void WriteSetUpBlock(TLineSink &, const std::string &, double, TDialect);
template void WriteStartPoint(TLineSink &, double, TDialect);
template void WritePassHeader(TLineSink &, double, bool, TDialect, const TRotaryAxis &);
template void WriteUnwind(TLineSink &, TDialect, const TRotaryAxis &);
template void WriteFooterBlock(TLineSink &, const std::string &);
template void WriteSetUpBlock(TLineFinder &, const std::string &, double, TDialect);
template void WriteStartPoint(TLineFinder &, double, TDialect);
template void WritePassHeader(TLineFinder &, double, bool, TDialect, const TRotaryAxis &);
template void WriteUnwind(TLineFinder &, TDialect, const TRotaryAxis &);
template void WriteFooterBlock(TLineFinder &, const std::string &);

} // namespace tornaline
