#pragma once
// The body of the output program: the user's header, the set-up block, the start point, the
// forward and reverse passes over the angles, the footer, in the lines of the chosen
// controllers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ConversionOptions.h"
#include "base/OutputLines.h"
#include "base/ProblemReport.h"
#include "generator/JobSettings.h"
#include "generator/LineSink.h"
#include "generator/OutputCount.h"
#include "generator/PassLine.h"
#include "generator/RoughingLayer.h"
#include "reader/GCodeDefinition.h"

namespace tornaline {

// The lines of a program's passes, formatted before anything is written: nothing of a pass
// after its two header lines depends on the angle, so each direction is formatted once.
struct TProfilePasses {
  std::optional<std::size_t> StartItem; // none: no motion changes Y, and no pass is written
  TOutputLines Forward;                 // the plunge, the items, the rise (when a pass is written)
  TOutputLines Reverse;                 // the plunge, the items backwards, the rise (from the second pass on)
  TNonNumberLine ForwardNonNumber;      // in the start point or the forward lines
  TNonNumberLine ReverseNonNumber;      // in the reverse lines
  // With a stock: where the profile leaves it, and the roughing layers from the top down (none
  // when it leaves the stock, or when they would be more than a run writes: TooManyLayers).
  TStockCheck Stock;
  bool TooManyLayers = false;
  std::vector<TLayerPasses> Layers;
};

// Finds the start item and formats the directions the angles call for, noting the lines that
// hold no number; with a stock, the roughing layers' as well. With KeepOrigins every block keeps
// the input line of each of its lines, for WrittenLineOrigin (a few per cent of a run's time and
// four bytes a line: only what names the lines asks for them).
TProfilePasses FormatPasses(const TParsedProgram &Program, double TotalAngle, double StepAngle,
                            double ZAxisClearance, TDialect Dialect = dlLinuxCnc, const TStock &Stock = {},
                            bool KeepOrigins = false);

// The most bytes the passes over the angles write, their header lines included.
std::uint64_t PassesBytesBound(const TProfilePasses &Passes, double TotalAngle, double StepAngle);

// Appends the output program after its comment header with Passes, formatted from Program
// with the same fields.
void GenerateProfile(const TParsedProgram &Program, const TProfilePasses &Passes, TProblemList &Problems,
                     TOutputLines &Output, double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect = dlLinuxCnc,
                     const TRotaryAxis &Rotary = {});

// The same, formatting the passes itself.
void GenerateProfile(const TParsedProgram &Program, TProblemList &Problems, TOutputLines &Output,
                     double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer, TDialect Dialect = dlLinuxCnc,
                     const TRotaryAxis &Rotary = {}, const TStock &Stock = {});

// The whole output program, its comment header and the stock's lines first, with Passes
// formatted from Program with the settings' fields. The one writer of the program: the count
// below comes from it too.
void WriteProgram(const TParsedProgram &Program, const TProfilePasses &Passes, const TJobSettings &Settings,
                  TProblemList &Problems, TOutputLines &Output);

// The same program handed to another reader of its lines as it is written.
void WriteProgram(const TParsedProgram &Program, const TProfilePasses &Passes, const TJobSettings &Settings,
                  TProblemList &Problems, TLineSink &Output);

// The same program counted instead of written: its lines, its bytes and the machine's time
// over it. The angles must give no more than MaxPasses passes.
TOutputCount CountProgram(const TParsedProgram &Program, const TProfilePasses &Passes, const TJobSettings &Settings);

// The input line that the program's line Number (from 1, as WriteProgram writes it with the
// same Passes and settings, formatted with KeepOrigins) was written for; 0 for the layout's own lines (the comment header,
// the set-up block, the start point, each pass's header, plunge and rise, a layer's way back,
// the footer) and beyond the program's end. Within one pass block the same answer is
// Block.OriginOf(index) on the block itself (Passes.Forward, Passes.Reverse, a layer's): the
// way for anything that follows a block's lines once for every pass it stands in.
std::uint32_t WrittenLineOrigin(const TParsedProgram &Program, const TProfilePasses &Passes,
                                const TJobSettings &Settings, std::uint64_t Number);

} // namespace tornaline
