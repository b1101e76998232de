#pragma once
// From the stock down to the profile: the stock the part is turned from, whether the profile
// lies inside it, and the roughing layers. A layer is the profile raised to the layer's Z
// wherever it lies below it, built as parsed items so the pass writers format it as they
// format the profile.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ConversionOptions.h"
#include "base/OutputLines.h"
#include "generator/JobSettings.h"
#include "generator/PassLine.h"
#include "reader/GCodeDefinition.h"

namespace tornaline {

enum TStockFault : std::uint8_t {
  sfNone,
  sfBelowAxis,  // a motion goes below Z 0, the rotary axis
  sfOutside,    // a motion goes above the stock's radius
};

// The first item, in program order, whose motion leaves the stock, with the Z it reaches on the
// machine.
struct TStockCheck {
  TStockFault Fault = sfNone;
  std::size_t Line = 0; // the input line, from 1
  double Value = 0.0;   // Z on the machine
  double Radius = 0.0;  // the stock's
};

// Where the motions the passes write take the machine's Z (the item's Y with the offset in force)
// against the stock: at 0 or above, at the stock radius or below, the tops and bottoms of arcs
// included. Every controller is given the same machine coordinates: LinuxCNC through G52 lines,
// grbl through its coordinates, and the scaling of G51 is in the items themselves (ApplyScaling).
TStockCheck CheckStock(const TParsedProgram &Program, const TStock &Stock);

// The lowest Z on the machine that the profile's feed moves and arcs reach; Found false without
// one.
struct TLowestCut {
  bool Found = false;
  double Z = 0.0;
};
TLowestCut LowestCut(const TParsedProgram &Program);

// The Z of each roughing layer, from the top: the stock radius less k layer depths while that is
// above Lowest, each raised to the next 0.0001 mm so the written Z is never below it. At most
// Limit + 1 levels are worked out.
std::vector<double> LayerLevels(const TStock &Stock, double Lowest, std::size_t Limit);

// Program with every motion raised to Level (a Z on the machine): lines and arcs are cut where
// they cross it and stay lines and arcs, and the parts below it become moves along X at Level.
// Every other item is kept as it is.
TParsedProgram RaisedProgram(const TParsedProgram &Program, double Level);

// One roughing layer's pass blocks, formatted once as the profile's are.
struct TLayerPasses {
  double Level = 0.0;
  TOutputLines Forward;
  TOutputLines Reverse;
  TNonNumberLine ForwardNonNumber;
  TNonNumberLine ReverseNonNumber;
};

// The comment lines that follow the comment header when a stock is given.
std::vector<std::string> StockHeaderLines(const TStock &Stock, double Stepover);

// The comment opening a layer's passes.
std::string LayerCommentLine(std::size_t Number, std::size_t Count, double Level);

// After a layer whose last pass is a forward one: back to the start point on the clearance
// plane, where the next layer's first forward pass begins. LinuxCNC output first sets the
// offsets the pass left in force back to none, as a reverse pass would.
template <class TSink>
void WriteLayerReturn(TSink &Output, const TParsedProgram &Program, double StartX, TDialect Dialect);

// The most bytes a layer writes besides its passes: its comment and the way back.
constexpr std::size_t MostLayerExtraBytes = 64 + 3 * (32 + 2 * MostFourDecimalChars);

} // namespace tornaline
