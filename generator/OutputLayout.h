#pragma once
// The blocks the output program is made of, each written by one function. The blocks that
// stand once in a program are written to either sink of the program's writer: the output
// (TOutputLines) or its count (TOutputCount).
#include <cstddef>
#include <optional>
#include <string>

#include "shape/StartPoint.h"
#include "generator/PassLine.h"
#include "reader/GCodeDefinition.h"
#include "base/ConversionOptions.h"
#include "base/OutputLines.h"
#include "base/TextNumbers.h"

namespace tornaline {

// The user's header (when not empty), the set-up lines and the move to the clearance plane.
// The set-up line chooses the arc-centre mode the dialect writes: G90.1, or G91.1 for grbl.
template <class TSink>
void WriteSetUpBlock(TSink &Output, const std::string &Header, double ZAxisClearance,
                     TDialect Dialect = dlLinuxCnc);

// The comment and the move to the start point (X, and Y0 where Y is a linear axis: Z is at the
// clearance plane).
template <class TSink> void WriteStartPoint(TSink &Output, double StartX, TDialect Dialect = dlLinuxCnc);
// The move alone.
std::string StartPointLine(double StartX, TDialect Dialect = dlLinuxCnc);

// The six comment lines at the top of every output, by Number from 1.
std::string CommentHeaderLine(int Number, double TotalAngle, double StepAngle, double ZAxisClearance);

// The most a pass's two header lines take: the longer comment (23 bytes), two angle texts of
// at most MostFourDecimalChars, " )", "G0 A" and two line breaks.
constexpr std::size_t MostPassHeaderBytes = 23 + 2 * MostFourDecimalChars + 2 + 4 + 4;

// The comment line and the rotary move that open every pass. The comment keeps the pass angle
// as it is on the part; the rotary word is written for the controller.
template <class TSink>
void WritePassHeader(TSink &Output, double PassAngle, bool Forward, TDialect Dialect = dlLinuxCnc,
                     const TRotaryAxis &Rotary = {});

// The comment and the rotary move back to angle 0, written after the last pass, whose rise
// left the tool at the clearance plane.
template <class TSink> void WriteUnwind(TSink &Output, TDialect Dialect, const TRotaryAxis &Rotary);

// Everything of a forward pass after its header: the plunge, the items, the rise to the
// clearance plane, written in the frame the pass ends in. ForwardEndZ becomes the plunge
// depth of the reverse passes. NonNumber, when given, takes note of the lines that hold no
// number, each by the input line of the item it comes from. With KeepOrigins the block keeps
// the input line of each of its lines (TOutputLines::OriginOf): the plunge and the rise are its
// own, 0.
void WriteForwardBlock(const TParsedProgram &Program, const TGCodeDefinition &StartItem, double ZAxisClearance,
                       TOutputLines &Block, double &ForwardEndZ, TDialect Dialect = dlLinuxCnc,
                       TNonNumberLine *NonNumber = nullptr, bool KeepOrigins = false);

// Everything of a reverse pass after its header: the plunge to ForwardEndZ, the items
// backwards, the rise to the clearance plane. Its lines' origins are kept as the forward block's.
void WriteReverseBlock(const TParsedProgram &Program, double ForwardEndZ, double ZAxisClearance,
                       TOutputLines &Block, TDialect Dialect = dlLinuxCnc, TNonNumberLine *NonNumber = nullptr,
                       bool KeepOrigins = false);

template <class TSink> void WriteFooterBlock(TSink &Output, const std::string &Footer);

} // namespace tornaline
