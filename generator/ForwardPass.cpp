#include "generator/ForwardPass.h"

#include <string>

#include "generator/PassLine.h"
#include "run/TextNumbers.h"
#include "run/Truncation.h"

namespace tornaline {

namespace {

// The line of a G item, empty when it writes none; a motion line moves ForwardEndZ.
std::string ForwardGLine(const TGCodeDefinition &Item, double &ForwardEndZ) {
  const bool XDiffers = Item.StartX != Item.EndX;
  const bool YDiffers = Item.StartY != Item.EndY;
  const bool FeedDiffers = Item.PriorFeed != Item.Feed;
  std::string Line;
  switch (TruncateToInt(Item.Number)) {
  case 0:
    // A rapid carries no feed and no G53, whatever its input line held.
    if (!XDiffers && !YDiffers) return {};
    Line = "G0";
    if (XDiffers) AppendFixed(Line, " X", Item.EndX);
    if (YDiffers) AppendFixed(Line, " Z", Item.EndY);
    ForwardEndZ = Item.EndY;
    return Line;
  case 1:
    if (!XDiffers && !YDiffers) return {};
    Line = "G1";
    if (FeedDiffers) AppendFixed(Line, " F", Item.Feed);
    if (XDiffers) AppendFixed(Line, " X", Item.EndX);
    if (YDiffers) AppendFixed(Line, " Z", Item.EndY);
    if (Item.MachineCoords) Line += " G53";
    ForwardEndZ = Item.EndY;
    return Line;
  case 2:
  case 3:
    // G18 views the XZ plane from +Y, a mirror image of the input's XY drawing: the turn swaps.
    Line = TruncateToInt(Item.Number) == 2 ? "G3" : "G2";
    if (FeedDiffers) AppendFixed(Line, " F", Item.Feed);
    AppendFixed(Line, " X", Item.EndX);
    AppendFixed(Line, " Z", Item.EndY);
    AppendFixed(Line, " I", Item.CentreX);
    AppendFixed(Line, " K", Item.CentreY);
    if (Item.MachineCoords) Line += " G53";
    ForwardEndZ = Item.EndY;
    return Line;
  case 4:
    // Always with its P word: controllers refuse a G4 without one, even for no dwell at all.
    Line = "G4";
    AppendFixed(Line, " P", Item.StartX);
    return Line;
  case 50:
    return "G50";
  case 51:
    Line = "G51";
    if (XDiffers) AppendFixed(Line, " X", Item.EndX);
    if (YDiffers) AppendFixed(Line, " Z", Item.EndY);
    return Line;
  case 52:
  case 92:
    // The code keeps its fraction: a G92.1 item is written as G92.1.
    Line = "G" + GeneralText(Item.Number);
    if (XDiffers) AppendFixed(Line, " X", Item.EndX);
    if (YDiffers) AppendFixed(Line, " Z", Item.EndY);
    return Line;
  case 61:
    return "G61";
  case 64:
    return "G64";
  }
  return {};
}

std::string ForwardMLine(const TGCodeDefinition &Item) {
  switch (TruncateToInt(Item.Number)) {
  case 3: case 4: case 5: case 7: case 8: case 9: case 48: case 49:
    return "M" + GeneralText(Item.Number);
  }
  return {};
}

std::string ForwardLine(const TGCodeDefinition &Item, double &ForwardEndZ) {
  if (Item.IsComment) return Item.Text;
  const std::string &Letter = Item.Text;
  if (Letter == "F") return "F" + FixedText(4, Item.Feed);
  if (Letter == "G") return ForwardGLine(Item, ForwardEndZ);
  if (Letter == "M") return ForwardMLine(Item);
  if (Letter == "P" || Letter == "R" || Letter == "S" || Letter == "T") return Letter + GeneralText(Item.Number);
  return {};
}

} // namespace

void WriteForwardPass(const TParsedProgram &Program, TOutputLines &Lines, double &ForwardEndZ) {
  for (const TGCodeDefinition &Item : Program) {
    // A comment item always gives its line, even an empty one; other items give none when empty.
    std::string Line = ForwardLine(Item, ForwardEndZ);
    if (Item.IsComment || !Line.empty()) Lines.Add(Line);
  }
}

} // namespace tornaline
