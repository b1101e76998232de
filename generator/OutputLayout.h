#pragma once
// The blocks the output program is made of, each written by one function, so that the
// generator and the job summary put together exactly the same text.
#include <cstddef>
#include <optional>
#include <string>

#include "reader/GCodeDefinition.h"
#include "run/ConversionOptions.h"
#include "run/OutputLines.h"

namespace tornaline {

// Room enough for the lines a pass writes for most programs of Items items: reserved pages
// that stay unwritten cost nothing, while growing a large text step by step writes it twice.
std::size_t PassTextEstimate(std::size_t Items);

// The first motion that changes Y: the profile starts at its start point. A G0 or G1 that
// only moves X, and the first G0 or G1 (stored with its start equal to its end), never count.
std::optional<std::size_t> FindStartItem(const TParsedProgram &Program);

// The user's header (when not empty), the set-up lines and the move to the clearance plane.
// The set-up line chooses the arc-centre mode the dialect writes: G90.1, or G91.1 for grbl.
void WriteSetUpBlock(TOutputLines &Output, const std::string &Header, double ZAxisClearance,
                     TDialect Dialect = dlLinuxCnc);

// The move to the start point (X only: Z is at the clearance plane).
void WriteStartPoint(TOutputLines &Output, const TGCodeDefinition &StartItem);

// The comment line and the A move that open every pass.
void WritePassHeader(TOutputLines &Output, double PassAngle, bool Forward);

// True for a G52 or G92 item: its EndY is the Y offset in force after it.
bool IsOffsetItem(const TGCodeDefinition &Item);

// The Y offset in force after the last G52 or G92 item (0 without one): the output Z offset
// that every forward pass leaves behind.
double ForwardEndOffsetZ(const TParsedProgram &Program);

// Everything of a forward pass after its header: the plunge, the items, the rise to the
// clearance plane, written in the frame the pass ends in. ForwardEndZ becomes the plunge
// depth of the reverse passes.
void WriteForwardBlock(const TParsedProgram &Program, const TGCodeDefinition &StartItem, double ZAxisClearance,
                       TOutputLines &Block, double &ForwardEndZ, TDialect Dialect = dlLinuxCnc);

// Everything of a reverse pass after its header: the plunge to ForwardEndZ, the items
// backwards, the rise to the clearance plane.
void WriteReverseBlock(const TParsedProgram &Program, double ForwardEndZ, double ZAxisClearance,
                       TOutputLines &Block, TDialect Dialect = dlLinuxCnc);

// The parts of those blocks around the items' lines: the plunge that opens each, the rise to
// the clearance plane that closes it.
void WriteForwardPlunge(const TGCodeDefinition &StartItem, TOutputLines &Block);
// EndOffsetZ: the program's ForwardEndOffsetZ.
void WriteForwardRise(double EndOffsetZ, double ZAxisClearance, TOutputLines &Block, TDialect Dialect = dlLinuxCnc);
void WriteReversePlunge(double ForwardEndZ, TOutputLines &Block);
void WriteReverseRise(double ZAxisClearance, TOutputLines &Block);

void WriteFooterBlock(TOutputLines &Output, const std::string &Footer);

} // namespace tornaline
