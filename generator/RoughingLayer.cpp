#include "generator/RoughingLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "generator/Dialect.h"
#include "generator/LineSink.h"
#include "generator/LineOrigin.h"
#include "generator/OffsetLine.h"
#include "generator/OutputCount.h"
#include "generator/OutputLayout.h"
#include "shape/Motion.h"
#include "base/TextNumbers.h"
#include "base/Truncation.h"

namespace tornaline {

namespace {

// An arc of the input's XY drawing: G2 turns clockwise, G3 the other way; a start equal to its
// end is a whole turn. Its points lie on the start's radius, the last one on the end.
struct TItemArc {
  bool Clockwise = false;
  double CX = 0.0, CY = 0.0, Radius = 0.0, A0 = 0.0, Sweep = 0.0;

  explicit TItemArc(const TGCodeDefinition &Item)
      : Clockwise(TruncateToInt(Item.Number) == 2), CX(Item.CentreX), CY(Item.CentreY),
        Radius(std::hypot(Item.StartX - Item.CentreX, Item.StartY - Item.CentreY)),
        A0(std::atan2(Item.StartY - Item.CentreY, Item.StartX - Item.CentreX)) {
    const double A1 = std::atan2(Item.EndY - Item.CentreY, Item.EndX - Item.CentreX);
    Sweep = ArcSweep(Clockwise, A0, A1, Item.StartX == Item.EndX && Item.StartY == Item.EndY);
  }
  // How far along the sweep the ray at Angle lies.
  double Along(double Angle) const { return TurnTo(Clockwise, A0, Angle); }
  double AngleAt(double Along) const { return Clockwise ? A0 - Along : A0 + Along; }
  bool Passes(double Angle) const { return Along(Angle) <= Sweep; }
};

// The lowest and highest Y of a motion item, in its own coordinates.
void ItemHeights(const TGCodeDefinition &Item, int Code, double &Low, double &High) {
  Low = std::fmin(Item.StartY, Item.EndY);
  High = std::fmax(Item.StartY, Item.EndY);
  if (Code < 2) return;
  const TItemArc Arc(Item);
  if (Arc.Passes(std::numbers::pi / 2.0)) High = std::fmax(High, Arc.CY + Arc.Radius);
  if (Arc.Passes(-std::numbers::pi / 2.0)) Low = std::fmin(Low, Arc.CY - Arc.Radius);
}

// Walks the motion items that write a line, each with the Y offset it is cut with.
template <class TVisit> void ForEachMotion(const TParsedProgram &Program, TVisit &&Visit) {
  double OffsetY = 0.0;
  for (const TGCodeDefinition &Item : Program) {
    if (IsOffsetItem(Item)) OffsetY = Item.EndY;
    const int Code = MotionCode(Item);
    if (!WritesMotion(Item, Code)) continue;
    if (!Visit(Item, Code, MotionOffsetY(Item, Code, OffsetY))) return;
  }
}

// One piece of a motion: the item with new ends (and a new code when an arc's piece becomes a
// move along the layer). Only the first piece sets the item's feed.
TGCodeDefinition Piece(const TGCodeDefinition &Item, bool First, double X0, double Y0, double X1, double Y1) {
  TGCodeDefinition Cut = Item;
  Cut.StartX = X0;
  Cut.StartY = Y0;
  Cut.EndX = X1;
  Cut.EndY = Y1;
  if (!First) Cut.PriorFeed = Cut.Feed;
  return Cut;
}

TGCodeDefinition LevelPiece(const TGCodeDefinition &Item, bool First, double X0, double X1, double Level) {
  TGCodeDefinition Cut = Piece(Item, First, X0, Level, X1, Level);
  if (MotionCode(Item) >= 2) {
    Cut.Number = 1.0;
    Cut.CentreX = Cut.CentreY = 0.0;
  }
  return Cut;
}

// A line (or an arc the layer cannot be worked out for) raised to Level, in its own coordinates.
void RaiseLine(const TGCodeDefinition &Item, double Level, TParsedProgram &Raised) {
  const double Y0 = Item.StartY, Y1 = Item.EndY;
  if (Y0 >= Level && Y1 >= Level) {
    Raised.push_back(Item);
    return;
  }
  if (Y0 <= Level && Y1 <= Level) {
    Raised.push_back(LevelPiece(Item, true, Item.StartX, Item.EndX, Level));
    return;
  }
  // One end above, one below: the crossing splits the move, Y there the level itself.
  const double Share = (Level - Y0) / (Y1 - Y0);
  const double X = Item.StartX + (Item.EndX - Item.StartX) * Share;
  if (Y0 > Level) {
    Raised.push_back(Piece(Item, true, Item.StartX, Y0, X, Level));
    Raised.push_back(LevelPiece(Item, false, X, Item.EndX, Level));
  } else {
    Raised.push_back(LevelPiece(Item, true, Item.StartX, X, Level));
    Raised.push_back(Piece(Item, false, X, Level, Item.EndX, Y1));
  }
}

void RaiseArc(const TGCodeDefinition &Item, double Level, TParsedProgram &Raised) {
  const TItemArc Arc(Item);
  const double EndRadius = std::hypot(Item.EndX - Item.CentreX, Item.EndY - Item.CentreY);
  if (!(Arc.Radius > 0.0) || !(EndRadius > 0.0) || !std::isfinite(Arc.Sweep)) {
    // No turn can be read from a centre on an end: the straight way, as the preview shows it.
    RaiseLine(Item, Level, Raised);
    return;
  }
  // The points along the sweep where the arc crosses the level, in order.
  double Crossings[2];
  int Count = 0;
  const double Sine = (Level - Arc.CY) / Arc.Radius;
  if (Sine > -1.0 && Sine < 1.0) {
    const double Angle = std::asin(Sine);
    // A crossing within a millionth of a millimetre of an end is that end: the rounding of asin and atan2, which
    // differs between C libraries, must not decide whether a piece too short to write exists.
    constexpr double Touch = 1e-6; // mm
    for (const double Ray : {Angle, std::numbers::pi - Angle}) {
      const double Along = Arc.Along(Ray);
      if (Along * Arc.Radius > Touch && (Arc.Sweep - Along) * Arc.Radius > Touch) Crossings[Count++] = Along;
    }
    if (Count == 2 && Crossings[1] < Crossings[0]) std::swap(Crossings[0], Crossings[1]);
  }
  // Breakpoints: the start, the crossings, the end; each piece between two is wholly above the
  // level or wholly below it, as its middle is.
  double Along[4] = {0.0};
  double X[4] = {Item.StartX}, Y[4] = {Item.StartY};
  int Points = 1;
  for (int I = 0; I < Count; ++I, ++Points) {
    Along[Points] = Crossings[I];
    X[Points] = Arc.CX + Arc.Radius * std::cos(Arc.AngleAt(Crossings[I]));
    Y[Points] = Level;
  }
  Along[Points] = Arc.Sweep;
  X[Points] = Item.EndX;
  Y[Points] = Item.EndY;
  ++Points;
  for (int I = 0; I + 1 < Points; ++I) {
    // A piece lies on one side of the level, touching it at most: its side is that of whichever
    // of its ends and middle lies farthest from it (an arc whose top just touches the level is below).
    const double Middle = Arc.CY + Arc.Radius * std::sin(Arc.AngleAt((Along[I] + Along[I + 1]) / 2.0));
    double Side = Middle - Level;
    for (const double End : {Y[I], Y[I + 1]})
      if (std::fabs(End - Level) > std::fabs(Side)) Side = End - Level;
    if (Side >= 0.0 && Count > 0) Raised.push_back(Piece(Item, I == 0, X[I], Y[I], X[I + 1], Y[I + 1]));
    else if (Side >= 0.0) Raised.push_back(Item);
    else Raised.push_back(LevelPiece(Item, I == 0, X[I], X[I + 1], Level));
  }
}

} // namespace

TStockCheck CheckStock(const TParsedProgram &Program, const TStock &Stock) {
  TStockCheck Check;
  Check.Radius = Stock.Radius();
  if (!Stock.Given()) return Check;
  // Compared as written: a profile at 20.00001 on a stock of radius 20 is cut at Z20.0000.
  const double Radius = WrittenValue(Stock.Radius());
  ForEachMotion(Program, [&](const TGCodeDefinition &Item, int Code, double OffsetY) {
    double Low = 0.0, High = 0.0;
    ItemHeights(Item, Code, Low, High);
    Low = WrittenValue(Low + OffsetY);
    High = WrittenValue(High + OffsetY);
    if (!(Low >= 0.0)) Check = {sfBelowAxis, Item.Line, Low, Stock.Radius()};
    else if (!(High <= Radius)) Check = {sfOutside, Item.Line, High, Stock.Radius()};
    return Check.Fault == sfNone;
  });
  return Check;
}

TLowestCut LowestCut(const TParsedProgram &Program) {
  TLowestCut Lowest;
  ForEachMotion(Program, [&](const TGCodeDefinition &Item, int Code, double OffsetY) {
    if (Code == 0) return true;
    double Low = 0.0, High = 0.0;
    ItemHeights(Item, Code, Low, High);
    Lowest.Z = Lowest.Found ? std::fmin(Lowest.Z, Low + OffsetY) : Low + OffsetY;
    Lowest.Found = true;
    return true;
  });
  return Lowest;
}

std::vector<double> LayerLevels(const TStock &Stock, double Lowest, std::size_t Limit) {
  std::vector<double> Levels;
  if (!Stock.Given() || !(Stock.LayerDepth > 0.0)) return Levels;
  for (std::size_t K = 1; Levels.size() <= Limit; ++K) {
    const double Z = Stock.Radius() - static_cast<double>(K) * Stock.LayerDepth;
    if (!(Z > Lowest)) break;
    // Up to the next 0.0001 mm: the written Z of the layer is never below it.
    const double Written = std::ceil(Z * 1e4 - 1e-6) / 1e4;
    Levels.push_back(Written >= Z ? Written : Written + 1e-4);
  }
  return Levels;
}

TParsedProgram RaisedProgram(const TParsedProgram &Program, double Level) {
  TParsedProgram Raised;
  Raised.reserve(Program.size() + Program.size() / 4 + 8);
  double OffsetY = 0.0;
  // Where the last piece left the tool on the machine; none before the first.
  double ToolZ = std::numeric_limits<double>::quiet_NaN();
  for (const TGCodeDefinition &Item : Program) {
    if (IsOffsetItem(Item)) OffsetY = Item.EndY;
    const int Code = MotionCode(Item);
    if (Code < 0) {
      Raised.push_back(Item);
      continue;
    }
    // The level in the item's own coordinates: the machine's Z less the offset in force.
    const double ItemOffset = MotionOffsetY(Item, Code, OffsetY);
    const double ItemLevel = Level - ItemOffset;
    const std::size_t First = Raised.size();
    if (!WritesMotion(Item, Code)) {
      // A move that goes nowhere (the first one) stays one, at the level where it is below it.
      TGCodeDefinition Kept = Item;
      Kept.StartY = std::fmax(Kept.StartY, ItemLevel);
      Kept.EndY = std::fmax(Kept.EndY, ItemLevel);
      Raised.push_back(Kept);
    } else if (Code >= 2) {
      RaiseArc(Item, ItemLevel, Raised);
    } else {
      RaiseLine(Item, ItemLevel, Raised);
    }
    if (!WritesMotion(Item, Code)) continue;
    // An offset changed since the last piece moves the frame under the tool: a line that writes
    // no Z word would stay where the tool is, so it starts there and descends to its end.
    TGCodeDefinition &Start = Raised[First];
    const double ToolY = ToolZ - ItemOffset;
    if (MotionCode(Start) <= 1 && std::isfinite(ToolY) && ToolY != Start.StartY) Start.StartY = ToolY;
    ToolZ = Raised.back().EndY + ItemOffset;
  }
  return Raised;
}

std::vector<std::string> StockHeaderLines(const TStock &Stock, double Stepover) {
  std::vector<std::string> Lines;
  if (!Stock.Given()) return Lines;
  Lines.push_back("(Stock diameter = " + FixedText(4, Stock.Diameter) + " mm, the rotary axis at Z 0)");
  Lines.push_back(Stock.LayerDepth > 0.0 ? "(Roughing layers " + FixedText(4, Stock.LayerDepth) + " mm deep)"
                                         : std::string("(No roughing layers)"));
  if (Stepover > 0.0) Lines.push_back("(Stepover at the stock surface = " + FixedText(4, Stepover) + " mm)");
  return Lines;
}

std::string LayerCommentLine(std::size_t Number, std::size_t Count, double Level) {
  return "(Roughing layer " + std::to_string(Number) + " of " + std::to_string(Count) + " at Z " +
         FixedText(4, Level) + " )";
}

template <class TSink>
void WriteLayerReturn(TSink &Output, const TParsedProgram &Program, double StartX, TDialect Dialect) {
  // grbl is given no offset: its lines carry them.
  const TGCodeDefinition *Last = IsGrbl(Dialect) ? nullptr : LastOffsetItem(Program);
  if (Last) {
    TPassLine Line;
    OffsetLine(0.0, 0.0, Last->EndX != 0.0, Last->EndY != 0.0, Line);
    if (!Line.Empty()) Output.Add(Line.Text());
  }
  WriteStartPoint(Output, StartX, Dialect);
}

// Written to the output, to its count and to the search for a line's origin.
template void WriteLayerReturn(TOutputLines &, const TParsedProgram &, double, TDialect);
template void WriteLayerReturn(TOutputCount &, const TParsedProgram &, double, TDialect);
template void WriteLayerReturn(TLineSink &, const TParsedProgram &, double, TDialect);
template void WriteLayerReturn(TLineFinder &, const TParsedProgram &, double, TDialect);

} // namespace tornaline
