#include "generator/ReversePass.h"

#include <cstdint>
#include <string>

#include "generator/PassLine.h"
#include "run/TextNumbers.h"
#include "run/Truncation.h"

namespace tornaline {

namespace {

// The line of a G item, empty when it writes none.
std::string ReverseGLine(const TGCodeDefinition &Item) {
  const bool XDiffers = Item.StartX != Item.EndX;
  const bool YDiffers = Item.StartY != Item.EndY;
  const bool FeedDiffers = Item.PriorFeed != Item.Feed;
  const std::int32_t Code = TruncateToInt(Item.Number);
  std::string Line;
  switch (Code) {
  case 0:
    if (!XDiffers && !YDiffers) return {};
    Line = "G0";
    if (XDiffers) AppendFixed(Line, " X", Item.StartX);
    if (YDiffers) AppendFixed(Line, " Z", Item.StartY);
    return Line;
  case 1:
  case 2:
  case 3:
    if (Code == 1) {
      if (!XDiffers && !YDiffers) return {};
      Line = "G1";
    } else {
      // Travelled backwards an arc turns the other way; so does the XZ view: its code stays.
      Line = Code == 2 ? "G2" : "G3";
    }
    if (FeedDiffers) AppendFixed(Line, " F", Item.Feed);
    if (Code == 1) {
      if (XDiffers) AppendFixed(Line, " X", Item.StartX);
      if (YDiffers) AppendFixed(Line, " Z", Item.StartY);
    } else {
      AppendFixed(Line, " X", Item.StartX);
      AppendFixed(Line, " Z", Item.StartY);
      AppendFixed(Line, " I", Item.CentreX);
      AppendFixed(Line, " K", Item.CentreY);
    }
    if (Item.MachineCoords) Line += " G53";
    return Line;
  case 4:
    Line = "G4";
    AppendFixed(Line, " P", Item.StartX);
    return Line;
  case 50:
  case 51:
    // Both restore the factors before the item, and no factor other than 1 means no scaling.
    if (Item.StartX == 1.0 && Item.StartY == 1.0) return "G50";
    Line = "G51";
    if (Item.StartX != 1.0) AppendFixed(Line, " X", Item.StartX);
    if (Item.StartY != 1.0) AppendFixed(Line, " Z", Item.StartY);
    return Line;
  case 52:
  case 92:
    Line = "G" + GeneralText(Item.Number);
    if (XDiffers) AppendFixed(Line, " X", Item.StartX);
    if (YDiffers) AppendFixed(Line, " Z", Item.StartY);
    return Line;
  case 61:
  case 64:
    return TruncateToInt(Item.StartX) != 0 ? "G64" : "G61";
  }
  return {};
}

std::string ReverseMLine(const TGCodeDefinition &Item) {
  const std::int32_t Code = TruncateToInt(Item.Number);
  if (Code == 3 || Code == 4 || Code == 5) {
    switch (TruncateToInt(Item.StartX)) {
    case 0: return "M3";
    case 1: return "M4";
    case 2: return "M5";
    }
    return {};
  }
  if (Code == 7 || Code == 8 || Code == 9) {
    switch (TruncateToInt(Item.StartX)) {
    case 0: return "M7";
    case 1: return "M8";
    case 2: return "M9";
    }
    return {};
  }
  if (Code == 48 || Code == 49) return "M" + GeneralText(Item.Number);
  return {};
}

std::string ReverseLine(const TGCodeDefinition &Item) {
  if (Item.IsComment) return Item.Text;
  const std::string &Letter = Item.Text;
  if (Letter == "F") return "F" + FixedText(4, Item.PriorFeed);
  if (Letter == "G") return ReverseGLine(Item);
  if (Letter == "M") return ReverseMLine(Item);
  if (Letter == "P") return "P" + GeneralText(Item.Number);
  if (Letter == "R" || Letter == "S" || Letter == "T") return Letter + GeneralText(Item.StartX);
  return {};
}

// A G1, G2 or G3 item (not a comment).
bool IsFeedMove(const TGCodeDefinition &Item) {
  if (Item.IsComment || Item.Text != "G") return false;
  const std::int32_t Code = TruncateToInt(Item.Number);
  return Code == 1 || Code == 2 || Code == 3;
}

} // namespace

void WriteReversePass(const TParsedProgram &Program, TOutputLines &Lines) {
  for (auto Item = Program.rbegin(); Item != Program.rend(); ++Item) {
    const std::string Line = ReverseLine(*Item);
    if (Item->IsComment || !Line.empty()) Lines.Add(Line);
    // A move at a feed of its own is followed by the feed in force before it: the items
    // written next ran at that feed.
    if (IsFeedMove(*Item) && !Line.empty() && Item->PriorFeed != Item->Feed)
      Lines.Add("F" + FixedText(4, Item->PriorFeed));
  }
}

} // namespace tornaline
