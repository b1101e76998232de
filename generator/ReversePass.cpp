#include "generator/ReversePass.h"

#include <cstdint>
#include <string>

#include "generator/Dialect.h"
#include "generator/OffsetLine.h"
#include "generator/PassLine.h"
#include "base/TextNumbers.h"
#include "base/Truncation.h"

namespace tornaline {

namespace {

// The line of a G item into Line, left empty when it writes none. True for a move at a feed
// of its own: the feed in force before it must be set again after it. Offsets is what the
// motion's coordinates carry (grbl: the offsets in force).
bool ReverseGLine(const TGCodeDefinition &Item, TDialect Dialect, TOffsets Offsets, std::string &Line) {
  const bool XDiffers = Item.StartX != Item.EndX;
  const bool YDiffers = Item.StartY != Item.EndY;
  const bool FeedDiffers = Item.PriorFeed != Item.Feed;
  // A G53 line is in the machine's frame, where no offset applies; a rapid never is one.
  const TOffsets Motion = Item.MachineCoords ? TOffsets{} : Offsets;
  const std::int32_t Code = TruncateToInt(Item.Number);
  switch (Code) {
  case 0:
    if (!XDiffers && !YDiffers) return false;
    Line = "G0";
    if (XDiffers) AppendFixed(Line, " X", Item.StartX + Offsets.X);
    if (YDiffers) AppendFixed(Line, " Z", Item.StartY + Offsets.Y);
    return false;
  case 1:
    if (!XDiffers && !YDiffers) return false;
    Line = "G1";
    if (FeedDiffers) AppendFixed(Line, " F", Item.Feed);
    if (XDiffers) AppendFixed(Line, " X", Item.StartX + Motion.X);
    if (YDiffers) AppendFixed(Line, " Z", Item.StartY + Motion.Y);
    if (Item.MachineCoords) Line += " G53";
    return FeedDiffers;
  case 2:
  case 3:
    // Travelled backwards an arc turns the other way, and so does the XZ view: its code stays.
    Line = Code == 2 ? "G2" : "G3";
    if (FeedDiffers) AppendFixed(Line, " F", Item.Feed);
    AppendFixed(Line, " X", Item.StartX + Motion.X);
    AppendFixed(Line, " Z", Item.StartY + Motion.Y);
    // Backwards the arc starts at the item's end.
    AppendCentre(Line, Dialect, Item.CentreX + Motion.X, Item.CentreY + Motion.Y, Item.EndX + Motion.X,
                 Item.EndY + Motion.Y);
    if (Item.MachineCoords) Line += " G53";
    return FeedDiffers;
  case 4:
    Line = "G4";
    AppendFixed(Line, " P", Item.StartX);
    return false;
  case 50:
  case 51:
    // Both restore the factors before the item, and factors of 1 mean no scaling at all.
    if (Item.StartX == 1.0 && Item.StartY == 1.0) {
      Line = "G50";
      return false;
    }
    Line = "G51";
    if (Item.StartX != 1.0) AppendFixed(Line, " X", Item.StartX);
    if (Item.StartY != 1.0) AppendFixed(Line, " Z", Item.StartY);
    return false;
  case 52:
  case 92:
    OffsetLine(Item.StartX, Item.StartY, XDiffers, YDiffers, Line);
    return false;
  case 61:
  case 64:
    Line = TruncateToInt(Item.StartX) != 0 ? "G64" : "G61";
    return false;
  }
  return false;
}

// The state before the item (0, 1 or 2) as one of three codes; nothing for any other value.
void StateLine(double State, const char *Code0, const char *Code1, const char *Code2, std::string &Line) {
  switch (TruncateToInt(State)) {
  case 0: Line = Code0; break;
  case 1: Line = Code1; break;
  case 2: Line = Code2; break;
  }
}

void ReverseMLine(const TGCodeDefinition &Item, std::string &Line) {
  const std::int32_t Code = TruncateToInt(Item.Number);
  if (Code == 3 || Code == 4 || Code == 5) StateLine(Item.StartX, "M3", "M4", "M5", Line);
  else if (Code == 7 || Code == 8 || Code == 9) StateLine(Item.StartX, "M7", "M8", "M9", Line);
  else if (Code == 48 || Code == 49) Line = "M" + GeneralText(Item.Number);
}

// The line of any item other than a comment into Line; true when a feed line must follow.
bool ReverseLine(const TGCodeDefinition &Item, TDialect Dialect, TOffsets Offsets, std::string &Line) {
  const std::string &Letter = Item.Text;
  if (Letter == "F") AppendFixed(Line, "F", Item.PriorFeed);
  else if (Letter == "G") return ReverseGLine(Item, Dialect, Offsets, Line);
  else if (Letter == "M") ReverseMLine(Item, Line);
  else if (Letter == "P") Line = "P" + GeneralText(Item.Number);
  else if (Letter == "R" || Letter == "S" || Letter == "T") Line = Letter + GeneralText(Item.StartX);
  return false;
}

// The lines of one item (none for some); Line is a buffer kept from item to item. Offsets
// follows the G52 and G92 items backwards for grbl, whose lines carry them: before an offset
// item, the offsets before it are in force.
void WriteReverseItem(const TGCodeDefinition &Item, TOutputLines &Lines, TDialect Dialect, TOffsets &Offsets,
                      TNonNumberLine &NonNumber, std::string &Line) {
  if (Item.IsComment) {
    Lines.Add(Item.Text);
    return;
  }
  if (Dialect == dlGrbl && GrblLeavesOut(Item)) {
    if (IsOffsetItem(Item)) Offsets = {Item.StartX, Item.StartY};
    return;
  }
  Line.clear();
  const bool RestoreFeed = ReverseLine(Item, Dialect, Offsets, Line);
  if (!Line.empty()) {
    Lines.Add(Line);
    NonNumber.Note(Line, Item.Line);
  }
  // The items written next ran at the feed before this move.
  if (RestoreFeed) {
    Line.clear();
    AppendFixed(Line, "F", Item.PriorFeed);
    Lines.Add(Line);
    NonNumber.Note(Line, Item.Line);
  }
}

} // namespace

void WriteReversePass(const TParsedProgram &Program, TOutputLines &Lines, TDialect Dialect,
                      TNonNumberLine *NonNumber) {
  std::string Line; // one buffer for every line of the pass
  // A reverse pass starts with the offsets the forward pass left in force.
  TOffsets Offsets = Dialect == dlGrbl ? EndOffsets(Program) : TOffsets{};
  TNonNumberLine Found;
  for (auto Item = Program.rbegin(); Item != Program.rend(); ++Item)
    WriteReverseItem(*Item, Lines, Dialect, Offsets, Found, Line);
  if (NonNumber) NonNumber->Take(Found);
}

} // namespace tornaline
